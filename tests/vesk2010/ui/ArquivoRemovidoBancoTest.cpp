// The declaration's file removed while the declaration is open in the main
// window, as `rm` or a file manager removes it: a month typed and the grid
// left, or the declaration closed, gives one box that names the file as its
// drive names it, says that it was removed and where the data are; the
// declaration closes, and opened again it shows the month.

#include "ferramentas/FerramentasTeste.h"
#include "support/UnidadeNaPasta.h"

#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QTest>

#include <cstdint>
#include <filesystem>
#include <string>

using namespace vesk;
using namespace testsupport;
using namespace ferramentasteste;

namespace {

using P = TFrDeclaracao;

class ArquivoRemovido : public Principal {
protected:
  TVesk2010& Abre() {
    TVesk2010& w = Principal::Abre();
    arquivo_ = bancos.Dados() / w.ObtemDeclaracao().Arquivo;
    item_ = Declaracao("SELECT VESK_ITEM_DK FROM VESK_ITENS WHERE TRIB_TRIBU = '0561' AND E_NR_PF_PJ = '" +
                       Cpf(1).substr(0, 9) + "'")["VESK_ITEM_DK"];
    EXPECT_FALSE(item_.empty());
    return w;
  }

  TFrBeneficiarios& Beneficiarios() {
    return *static_cast<TFrBeneficiarios*>(principal->FrDeclaracao()->Frame(P::TsBeneficiariosVesk));
  }
  TVeskCustomGrid* Grade() { return Beneficiarios().DgrRendimentosDeducoes(); }

  void VaiPara(P::Pagina p) {
    TBarraFichas* fichas = principal->FrDeclaracao()->Fichas();
    QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(p).center());
    Processa();
  }

  // The cell of January's income of JOSE DA SILVA's 0561, focused.
  void VaiParaJaneiro() {
    VaiPara(P::TsBeneficiariosVesk);
    Beneficiarios().PosicionaItem(item_);
    Processa();
    Foca(Grade());
    Grade()->SelecionaCelula(1, 1);
    Processa();
  }
  // A value typed there, the cell's editor left open.
  void DigitaJaneiro(const char* valor) {
    Digita(Grade(), QString::fromLatin1(valor));
    ASSERT_EQ(Focado(), Grade()->Editor());
  }

  // The declaration opened again as the clerk opens it; January's income of
  // the item in cents, as its database holds it then.
  std::int64_t JaneiroReaberto() {
    TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(ferramentasteste::kDeclarante);
    v.AtribuiAnoCalendario("2009");
    if (!principal->ObtemColecaoVesk().AbreDeclaracao(v) || !principal->AbrirDeclaracao()) return -1;
    Processa();
    const std::string valor =
        Declaracao("SELECT CAST(REND_01 * 100 AS BIGINT) AS V FROM VESK_ITENS WHERE VESK_ITEM_DK = " + item_)["V"];
    return valor.empty() ? -1 : std::stoll(valor);
  }

  // The declaration is closed once the box and the handler around it have
  // returned: the events are let run until it is, or for a minute.
  bool Fechada() const {
    return QTest::qWaitFor([&] { return !principal->DeclaracaoAberta(); }, 60000);
  }

  // The one box: the file as drive D: names it, removed, the data back
  // under its name, the declaration closed.
  void UmaCaixa() {
    const std::string nome = "D:\\DADOS\\" + arquivo_.filename().string();
    ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
    EXPECT_EQ(dialogos.texts()[0].toStdString(),
              "O arquivo da declaração " + nome +
                  " foi apagado enquanto a declaração estava aberta.\nOs dados da declaração, com tudo o que foi "
                  "gravado, foram recuperados em " + nome + ".\nA declaração foi fechada.");
  }

  UnidadeNaPasta unidade{'D', bancos.Dados().parent_path()};
  std::filesystem::path arquivo_;
  std::string item_;
};

} // namespace

// The clerk at the cell when the file is removed, then a month typed and
// the grid left.
TEST_F(ArquivoRemovido, AMonthTypedAfterwardsIsKeptAndTheDeclarationCloses) {
  Abre();
  VaiParaJaneiro();
  ASSERT_TRUE(std::filesystem::remove(arquivo_));
  dialogos.clear();
  DigitaJaneiro("654");
  VaiPara(P::TsInformacoes);
  EXPECT_TRUE(Fechada());
  UmaCaixa();
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_EQ(JaneiroReaberto(), 654 * 100);
  EXPECT_EQ(dialogos.texts().size(), 1);
}

// "&Fechar" (Ctrl+F) after the file was removed: with a month still in the
// cell's editor (saved on the way out), or with everything saved before.
class FechaArquivoRemovido : public ArquivoRemovido, public ::testing::WithParamInterface<bool> {};

TEST_P(FechaArquivoRemovido, KeepsWhatWasTyped) {
  const bool pendente = GetParam();
  Abre();
  VaiParaJaneiro();
  if (!pendente) {
    DigitaJaneiro("321");
    VaiPara(P::TsInformacoes);
  }
  ASSERT_TRUE(std::filesystem::remove(arquivo_));
  dialogos.clear();
  if (pendente) DigitaJaneiro("432");
  Tecla(Focado(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(Fechada());
  UmaCaixa();
  EXPECT_EQ(JaneiroReaberto(), (pendente ? 432 : 321) * 100);
  EXPECT_EQ(dialogos.texts().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(ComOuSemMesPendente, FechaArquivoRemovido, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caso) {
                           return std::string(caso.param ? "MesPendente" : "TudoSalvo");
                         });
