// The unpacking dialog over real delivery files packed by the compression
// library: the text and receipt settings land in the data folder byte for
// byte, stale files of another case are gone, a truncated file and a second
// call while the dialog is open answer false.

#include "support/TestSupport.h"
#include "ui/support/ModalTeste.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/wizards/impressao/DescomprimeDeclaracao.h"
#include "wizards/EntregasTeste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace vesk;
using testsupport::QuandoAbrir;
namespace fs = std::filesystem;

class DescomprimeDeclaracaoTest : public testsupport::ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    // The program folder on C:, as the library takes drive-letter paths.
    fs::create_directories(C() / "VESK" / "DADOS");
    platform::setProgramFolder(C() / "VESK");
  }
  fs::path Dados() const { return C() / "VESK" / "DADOS"; }
  std::set<std::string> NomesDados() const {
    std::set<std::string> nomes;
    for (const auto& e : fs::directory_iterator(Dados())) nomes.insert(e.path().filename().string());
    return nomes;
  }
};

TEST_F(DescomprimeDeclaracaoTest, UnpacksTextAndReceiptByteForByteReplacingEverySpelling) {
  const std::string entrega = CriaEntrega("12345678000195", "0000000001");
  const std::string texto = testsupport::readFile(C() / "DADOS" / "Declar.txt");
  // What was packed: the settings as written before the library amended
  // them, the text behind the header record the library puts first.
  const std::string recibo = "[Declarante]\r\nNR_DECLAR=0000000001\r\n[Declaracao]\r\nCRC=0123456789\r\n";
  // Stale files under other spellings would be read as the new text.
  Grava(Dados() / "declar.TXT", "VELHO");
  Grava(Dados() / "Declar.txt", "VELHO");
  Grava(Dados() / "Recibo.ini", "VELHO");
  int progressoMaximo = -1;
  QuandoAbrir<TFoDescomprimeDeclaracao>([&](TFoDescomprimeDeclaracao* d) {
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Descomprimindo declaração..."));
    EXPECT_EQ(d->objectName(), "FoDescomprimeDeclaracao");
    EXPECT_TRUE(d->Timer1()->isActive());
    // A second call while the dialog is open is refused at once.
    EXPECT_FALSE(DescomprimeDeclaracao(entrega));
    QObject::connect(d, &QDialog::finished, [&, d] { progressoMaximo = static_cast<int>(d->Gauge1()->Progress()); });
  });
  ASSERT_TRUE(DescomprimeDeclaracao(entrega));
  EXPECT_EQ(progressoMaximo, 100);
  const auto nomes = NomesDados();
  ASSERT_EQ(nomes.size(), 2u);
  std::string lidoTexto, lidoRecibo;
  for (const auto& n : nomes) {
    const QString baixo = QString::fromStdString(n).toLower();
    if (baixo == "declar.txt") lidoTexto = testsupport::readFile(Dados() / n);
    if (baixo == "recibo.ini") lidoRecibo = testsupport::readFile(Dados() / n);
  }
  ASSERT_GT(lidoTexto.size(), texto.size());
  EXPECT_EQ(lidoTexto.substr(0, 12), "VESK    2010");
  EXPECT_EQ(lidoTexto.substr(lidoTexto.size() - texto.size()), texto);
  EXPECT_EQ(lidoRecibo, recibo);
}

TEST_F(DescomprimeDeclaracaoTest, TruncatedFileAnswersFalse) {
  const std::string entrega = CriaEntrega("12345678000195", "0000000001");
  const fs::path local = platform::toLocalPath(entrega);
  std::string conteudo = testsupport::readFile(local);
  Grava(local, conteudo.substr(0, conteudo.size() / 2));
  EXPECT_FALSE(DescomprimeDeclaracao(entrega));
  // The dialog is gone: the next call runs again.
  EXPECT_FALSE(DescomprimeDeclaracao(entrega));
}

} // namespace
