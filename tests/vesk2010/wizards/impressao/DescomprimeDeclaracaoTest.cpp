// The unpacking dialog over real delivery files packed by the compression
// library: the text and receipt settings land in a work folder of their own
// byte for byte, never in the data folder, which stays as it was whatever
// the file holds; the folder goes with them; a truncated file and a second
// call while the dialog is open answer false.

#include "support/ChildProcess.h"
#include "support/ConteinerTeste.h"
#include "support/TestSupport.h"
#include "ui/support/ModalTeste.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/wizards/impressao/DescomprimeDeclaracao.h"
#include "wizards/EntregasTeste.h"

#include "platform/windows/Dialogs.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace vesk;
using testsupport::QuandoAbrir;
namespace fs = std::filesystem;

class DescomprimeDeclaracaoTest : public testsupport::ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    // The program folder on C:, as the library takes drive-letter paths,
    // with the files a delivery file might try to replace.
    fs::create_directories(C() / "VESK" / "DADOS");
    platform::setProgramFolder(C() / "VESK");
    for (const char* n : {"Vesk.FDB", "VESK2010112223330001812009.FDB", "VESK2010PD.FDB", "Vesk.ini", ".Vesk.FDB.laid",
                          "Recibo.ini", "declar.TXT"})
      Grava(Dados() / n, std::string("antes: ") + n);
    Grava(C() / "VESK" / "Vesk2010.ini", "[Programa]\r\n");
  }
  fs::path Dados() const { return C() / "VESK" / "DADOS"; }

  platform::ScriptedDialogs dialogs;
};

TEST_F(DescomprimeDeclaracaoTest, UnpacksIntoAFolderOfItsOwnAndTheDataFolderStaysAsItWas) {
  const std::string entrega = CriaEntrega("12345678000195", "0000000001");
  const std::string texto = testsupport::readFile(C() / "DADOS" / "Declar.txt");
  // What was packed: the settings as written before the library amended
  // them, the text behind the header record the library puts first.
  const std::string recibo = "[Declarante]\r\nNR_DECLAR=0000000001\r\n[Declaracao]\r\nCRC=0123456789\r\n";
  const auto programa = testsupport::RetratoPasta(C() / "VESK");
  int progressoMaximo = -1;
  TPastaDados::TDescompactacao pasta;
  QuandoAbrir<TFoDescomprimeDeclaracao>([&](TFoDescomprimeDeclaracao* d) {
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Descomprimindo declaração..."));
    EXPECT_EQ(d->objectName(), "FoDescomprimeDeclaracao");
    EXPECT_TRUE(d->Timer1()->isActive());
    // A second call while the dialog is open is refused at once.
    TPastaDados::TDescompactacao outra;
    EXPECT_FALSE(DescomprimeDeclaracao(entrega, outra));
    QObject::connect(d, &QDialog::finished, [&, d] { progressoMaximo = static_cast<int>(d->Gauge1()->Progress()); });
  });
  ASSERT_TRUE(DescomprimeDeclaracao(entrega, pasta)) << dialogs.texts().join("|").toStdString();
  EXPECT_EQ(progressoMaximo, 100);
  const fs::path lido = pasta.Entrada("DECLAR.TXT");
  ASSERT_FALSE(lido.empty());
  EXPECT_FALSE(fs::canonical(lido).string().starts_with(fs::canonical(Dados()).string()));
  const std::string lidoTexto = testsupport::readFile(lido);
  ASSERT_GT(lidoTexto.size(), texto.size());
  EXPECT_EQ(lidoTexto.substr(0, 12), "VESK    2010");
  EXPECT_EQ(lidoTexto.substr(lidoTexto.size() - texto.size()), texto);
  EXPECT_EQ(testsupport::readFile(pasta.Entrada("RECIBO.INI")), recibo);
  // The data folder never saw it; once read, the work folder goes.
  auto agora = testsupport::RetratoPasta(C() / "VESK");
  std::erase_if(agora, [](const auto& e) { return e.first.starts_with(".descompactacao"); });
  EXPECT_EQ(agora, programa);
  EXPECT_TRUE(pasta.Remove());
  EXPECT_EQ(testsupport::RetratoPasta(C() / "VESK"), programa);
}

TEST_F(DescomprimeDeclaracaoTest, TruncatedFileAnswersFalse) {
  const std::string entrega = CriaEntrega("12345678000195", "0000000001");
  const fs::path local = platform::toLocalPath(entrega);
  std::string conteudo = testsupport::readFile(local);
  Grava(local, conteudo.substr(0, conteudo.size() / 2));
  const auto programa = testsupport::RetratoPasta(C() / "VESK");
  TPastaDados::TDescompactacao pasta;
  EXPECT_FALSE(DescomprimeDeclaracao(entrega, pasta));
  EXPECT_TRUE(dialogs.texts().join("|").contains(QString::fromUtf8("está danificado ou não foi gravado por este programa")))
      << dialogs.texts().join("|").toStdString();
  // The dialog is gone: the next call runs again.
  EXPECT_FALSE(DescomprimeDeclaracao(entrega, pasta));
  EXPECT_EQ(testsupport::RetratoPasta(C() / "VESK"), programa);
}

// A delivery file with a third entry named like a file of the data folder:
// the library refuses the current kind, and from a file of an earlier year,
// which it unpacks whole, only the text and the receipt settings are ever
// taken. The data folder and the program folder stay byte for byte.
TEST_F(DescomprimeDeclaracaoTest, AnEntryOfAnyOtherNameLeavesTheDataFolderAsItWas) {
  const std::string entrega = CriaEntrega("12345678000195", "0000000001");
  const fs::path local = platform::toLocalPath(entrega);
  const testsupport::Conteiner base = testsupport::Conteiner::Le(testsupport::readFile(local));
  const auto programa = testsupport::RetratoPasta(C() / "VESK");
  // The library's own tests try every name; here a few, each read twice.
  for (const std::string& nome : {std::string("Vesk.FDB"), std::string("VESK2010112223330001812009.FDB"),
                                  std::string(".Vesk.FDB.laid"), testsupport::cp("DECLARAÇÃO.TXT")}) {
    SCOPED_TRACE(nome);
    testsupport::Conteiner m = base;
    m.pecas.push_back(testsupport::Conteiner::PecaDe(C(), nome, "catalogo falso, de 40 bytes ou pouco mais"));
    m.somaTotal();
    Grava(local, m.Monta());
    dialogs.clear();
    TPastaDados::TDescompactacao pasta;
    EXPECT_FALSE(DescomprimeDeclaracao(entrega, pasta));
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains(QString::fromUtf8("danificado ou não foi gravado por este programa")));
    EXPECT_EQ(testsupport::RetratoPasta(C() / "VESK"), programa);

    const std::string antigo = C().string() + "/ANTIGO.DEC";
    std::vector<testsupport::Conteiner::Peca> pecas = {base.pecas[0], m.pecas.back()};
    pecas[0].nomeia("RECIBO.INI");
    Grava(antigo, testsupport::Conteiner::Legado(pecas));
    dialogs.clear();
    EXPECT_FALSE(DescomprimeDeclaracao("C:\\ANTIGO.DEC", pasta));
    EXPECT_EQ(dialogs.texts(), QStringList{platform::cp1252ToQString(
                                   testsupport::cp("O arquivo C:\\ANTIGO.DEC contém o arquivo \"") + nome +
                                   testsupport::cp("\", que não faz parte de uma declaração gravada para entrega. Nada "
                                                   "dele foi usado."))});
    EXPECT_EQ(testsupport::RetratoPasta(C() / "VESK"), programa);
  }
}

// The work folder goes with what the unpacking made there, and with
// nothing else: a file that came into it from elsewhere stays, named, with
// the folder. A folder a killed run left goes at the next unpacking the
// same way: the files of a delivery file go, the clerk's stay.
TEST_F(DescomprimeDeclaracaoTest, TheWorkFolderGoesWithWhatTheUnpackingMadeAndNothingElse) {
  if (testsupport::ChildProcess::ranAlone()) return;
  const std::string entrega = CriaEntrega("12345678000195", "0000000001");
  const auto antes = testsupport::RetratoPasta(C() / "VESK");
  const auto sobra = [&] {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(C() / "VESK"))
      if (e.path().filename().string().find("descompactacao") != std::string::npos) r.push_back(e.path());
    return r;
  };
  {
    TPastaDados::TDescompactacao pasta;
    ASSERT_TRUE(DescomprimeDeclaracao(entrega, pasta)) << dialogs.texts().join("|").toStdString();
    Grava(pasta.Entrada("DECLAR.TXT").parent_path() / "notas.txt", "do clerk");
    EXPECT_FALSE(pasta.Remove());
  }
  auto ficou = sobra();
  ASSERT_EQ(ficou.size(), 1u);
  std::set<std::string> nomes;
  for (const auto& e : fs::directory_iterator(ficou[0])) nomes.insert(e.path().filename().string());
  EXPECT_EQ(nomes, (std::set<std::string>{"descompactacao.marca", "notas.txt"}));
  fs::remove_all(ficou[0]);

  // Killed with the text unpacked; the clerk puts a file there afterwards.
  const testsupport::ChildProcess::End fim = testsupport::ChildProcess::run([&] {
    TPastaDados::TDescompactacao pasta;
    std::string motivo;
    if (!pasta.Cria(motivo)) return 1;
    if (pasta.Descompacta([&](const char* d) { return DescomprimirVesk(entrega.c_str(), d, nullptr); }) != 1) return 2;
    testsupport::ChildProcess::stopHere();
    return 0;
  });
  ASSERT_TRUE(fim.killed);
  ficou = sobra();
  ASSERT_EQ(ficou.size(), 1u);
  Grava(ficou[0] / "notas.txt", "do clerk");
  TPastaDados::TDescompactacao pasta;
  ASSERT_TRUE(DescomprimeDeclaracao(entrega, pasta));
  EXPECT_TRUE(pasta.Remove());
  ficou = sobra();
  ASSERT_EQ(ficou.size(), 1u);
  nomes.clear();
  for (const auto& e : fs::directory_iterator(ficou[0])) nomes.insert(e.path().filename().string());
  EXPECT_EQ(nomes, (std::set<std::string>{"descompactacao.marca", "notas.txt"}));
  fs::remove_all(ficou[0]);
  EXPECT_EQ(testsupport::RetratoPasta(C() / "VESK"), antes);
}

} // namespace
