// The head-office change wizard over a real catalogue: the list of company
// declarations after 2004 with its type-ahead, the checks of the typed order
// number and check digits (every failed one leaves Avançar and Concluir
// disabled), the result page and the save, with the catalogue and the file
// names after each case.

#include "ManutencaoTeste.h"

#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/wizards/manutencao/AssistAlteracao.h"
#include "vesk2010/wizards/manutencao/GradeCatalogo.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace testsupport;
using namespace manutencaoteste;
using vesk::TFoAssistAlteracao;

namespace {

std::string Cnpj(const std::string& base12) { return base12 + vesk::TNi::CalculaDVCnpj(base12); }

const std::string kFilial = Cnpj("112223330002");  // the declaration whose head office changes
const std::string kMatriz = Cnpj("112223330001");
const std::string kOutra = Cnpj("112223330003");   // catalogued for the same year
const std::string kFundo = Cnpj("998887770001");   // a fund of the declarant's annex

class Alteracao : public ::testing::Test {
protected:
  void SetUp() override {
    arquivo = CriaDeclaracao(bancos.Dados(), kFilial.c_str(), "2009", "EMPRESA FILIAL", 0, true);
    CriaDeclaracao(bancos.Dados(), kOutra.c_str(), "2009", "OUTRA UNIDADE");
    CriaDeclaracao(bancos.Dados(), kMatriz.c_str(), "2008", "EMPRESA DE 2008");
    CriaDeclaracao(bancos.Dados(), "11144477735", "2009", "PESSOA FISICA");
    CriaDeclaracao(bancos.Dados(), Cnpj("556667770001").c_str(), "2004", "EMPRESA DE 2004");
    // A fund of the declarant's annex.
    platform::fb::Database db((bancos.Dados() / arquivo).string());
    db.setParams({"user_name=sysdba", "password=tulipbark"});
    db.connect();
    {
      Transaction t(&db);
      Query q(&t);
      q.setSql("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES (2, 0, '2', '" +
               kFundo.substr(0, 12) + "', 'FUNDO')");
      q.execute();
      t.commit();
    }
    db.disconnect(platform::fb::Database::EndAction::Commit);
    vesk.DefineErros(&erros);
  }
  void TearDown() override {
    assistente.reset();
    catalogo.reset();
  }

  TFoAssistAlteracao& Abre() {
    catalogo = std::make_unique<vesk::TColecaoVesk>();
    assistente = std::make_unique<TFoAssistAlteracao>(nullptr, *catalogo, vesk);
    MostraAtiva(assistente.get());
    return *assistente;
  }

  // From the notice to the edit page of the declaration of that number.
  TFoAssistAlteracao& NaEdicao(const std::string& ni) {
    TFoAssistAlteracao& a = Abre();
    Clica(a.BtnAvancar());
    const auto& linhas = a.DBGrDeclaracao()->Linhas();
    for (std::size_t i = 0; i < linhas.size(); ++i)
      if (linhas[i].numero == ni.substr(0, 12)) a.DBGrDeclaracao()->Posiciona(static_cast<int>(i));
    Clica(a.BtnAvancar());
    EXPECT_EQ(a.PaginaAtual, 3);
    return a;
  }

  void Digita6(TFoAssistAlteracao& a, const char* texto) {
    a.DeCpfCnpj2()->setFocus();
    a.DeCpfCnpj2()->selectAll();
    Digita(a.DeCpfCnpj2(), QString::fromLatin1(texto));
  }
  // Pasted over the whole field: one change from what it held.
  void Cola6(TFoAssistAlteracao& a, const std::string& texto) {
    Copia(QString::fromStdString(texto));
    a.DeCpfCnpj2()->setFocus();
    a.DeCpfCnpj2()->selectAll();
    Tecla(a.DeCpfCnpj2(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a.DeCpfCnpj2()->text(), QString::fromStdString(texto));
  }

  std::map<std::string, std::string> Catalogo(const std::string& ni12) {
    return BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(),
                                     "select NR_PF_PJ, ARQUIVO from VESKS where NR_PF_PJ = '" + ni12 + "'");
  }

  BancosVesk bancos;
  std::string arquivo;
  vesk::TErros erros;
  vesk::TVesk vesk;
  std::unique_ptr<vesk::TColecaoVesk> catalogo;
  std::unique_ptr<TFoAssistAlteracao> assistente;
};

TEST_F(Alteracao, TheListHoldsTheCompaniesAfter2004AndFindsWhatIsTyped) {
  TFoAssistAlteracao& a = Abre();
  EXPECT_EQ(a.windowTitle(), QStringLiteral("Alteração de indicação de matriz do CNPJ"));
  EXPECT_EQ(a.PaginaAtual, 1);
  EXPECT_FALSE(a.BtnRetornar()->isEnabled());
  EXPECT_TRUE(a.BtnAvancar()->isEnabled());
  EXPECT_FALSE(a.BtnOK()->isEnabled());
  EXPECT_TRUE(a.CancelBtn()->isEnabled());
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.PaginaAtual, 2);
  vesk::TGradeCatalogo* g = a.DBGrDeclaracao();
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("11.222.333/0001-") + QString::fromStdString(kMatriz.substr(12)));
  EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("EMPRESA DE 2008"));
  EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("2008"));
  EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("EMPRESA FILIAL"));
  EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral("OUTRA UNIDADE"));
  EXPECT_EQ(Focado(), g);
  EXPECT_TRUE(a.BtnRetornar()->isEnabled());
  EXPECT_TRUE(a.BtnAvancar()->isEnabled());
  EXPECT_FALSE(a.BtnOK()->isEnabled());

  // The start of a listed number, then a pause: the cursor goes there.
  EXPECT_EQ(g->currentRow(), 0);
  QTest::keyClicks(g, QStringLiteral("1122233300"));
  Processa();
  EXPECT_EQ(g->currentRow(), 0);
  QTest::keyClicks(g, QStringLiteral("03"));
  QTest::qWait(1100);
  EXPECT_EQ(g->currentRow(), 2);
}

TEST_F(Alteracao, WithoutACompanyAfter2004OnlyCancelRemains) {
  {
    platform::fb::Database db((bancos.Dados() / "Vesk.FDB").string());
    db.setParams({"user_name=sysdba", "password=tulipbark"});
    db.connect();
    Transaction t(&db);
    Query q(&t);
    q.setSql("DELETE FROM VESKS WHERE IN_PF_PJ = '2' AND AN_RETENCA > 2004");
    q.execute();
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }
  TFoAssistAlteracao& a = Abre();
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.DBGrDeclaracao()->rowCount(), 0);
  EXPECT_FALSE(a.BtnRetornar()->isEnabled());
  EXPECT_FALSE(a.BtnAvancar()->isEnabled());
  EXPECT_FALSE(a.BtnOK()->isEnabled());
  EXPECT_TRUE(a.CancelBtn()->isEnabled());
  EXPECT_EQ(Focado(), a.CancelBtn());
  Clica(a.CancelBtn());
  EXPECT_EQ(a.result(), QDialog::Rejected);
}

// Each typed order number and check digits, from the edit page of the
// declaration of order 0002 (a fund administrator), after a valid entry had
// enabled Avançar: what is shown, whether Avançar is enabled, and that
// nothing changed in the catalogue or the data folder.
TEST_F(Alteracao, EveryFailedCheckOfTheTypedNumberLeavesNothingToGoOnWith) {
  const std::string dvMatriz = kMatriz.substr(12);
  const std::string dvErrado = std::string(1, static_cast<char>('0' + (dvMatriz[0] - '0' + 1) % 10)) + dvMatriz[1];
  struct Caso {
    std::string digitado;
    std::string mensagem;  // empty: none
    bool avanca;
  } casos[] = {
      {"0001" + dvMatriz, "", true},
      // The loaded number typed again: nothing happens.
      {kFilial.substr(8), "", false},
      {"0001" + dvMatriz.substr(0, 1), "", false},  // five characters
      {"0001" + dvErrado, "CNPJ inválido: 11.222.333/0001-" + dvErrado, false},
      {kOutra.substr(8), "CNPJ 11.222.333/0003-" + kOutra.substr(12) + " já cadastrado na base de dados.", false},
  };
  TFoAssistAlteracao& a = NaEdicao(kFilial);
  EXPECT_EQ(a.DeCpfCnpj1()->text(), QStringLiteral("11222333"));
  EXPECT_EQ(a.DeCpfCnpj2()->text(), QString::fromStdString(kFilial.substr(8)));
  EXPECT_EQ(a.DeAnoRet()->text(), QStringLiteral("2009"));
  EXPECT_EQ(a.DeNome()->text(), QStringLiteral("EMPRESA FILIAL"));
  EXPECT_EQ(a.DeCpfCnpjOriginal()->text(), QString::fromStdString(TFoAssistAlteracao::DevolveFormatadoNi(kFilial)));
  EXPECT_EQ(Focado(), a.DeCpfCnpj2());
  EXPECT_FALSE(a.BtnAvancar()->isEnabled());
  const auto arquivosAntes = Arquivos(bancos.Dados());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    // A valid entry first, then the case in one change.
    Digita6(a, ("0001" + dvMatriz).c_str());
    ASSERT_TRUE(a.BtnAvancar()->isEnabled());
    bancos.dialogos.clear();
    Cola6(a, c.digitado);
    const QStringList textos = bancos.dialogos.texts();
    if (c.mensagem.empty()) EXPECT_TRUE(textos.isEmpty()) << textos.join('\n').toStdString();
    else EXPECT_TRUE(textos.contains(QString::fromStdString(c.mensagem))) << textos.join('\n').toStdString();
    EXPECT_EQ(a.BtnAvancar()->isEnabled(), c.avanca);
    EXPECT_FALSE(a.BtnOK()->isEnabled());
    EXPECT_EQ(a.PaginaAtual, 3);
  }
  EXPECT_EQ(vesk.ObtemContribuinte().ObtemNi(), kFilial);  // set back after the number of another declaration
  EXPECT_EQ(Catalogo(kFilial.substr(0, 12)).at("ARQUIVO"), arquivo);
  EXPECT_EQ(Arquivos(bancos.Dados()), arquivosAntes);
}

TEST_F(Alteracao, ANumberUsedByAFundOfTheAnnexIsRefused) {
  // The fund's number under the declarant's root.
  const std::string fundo = kMatriz;
  {
    platform::fb::Database db((bancos.Dados() / arquivo).string());
    db.setParams({"user_name=sysdba", "password=tulipbark"});
    db.connect();
    Transaction t(&db);
    Query q(&t);
    q.setSql("UPDATE FONTES SET NR_PF_PJ = '" + fundo.substr(0, 12) + "' WHERE FONTE_DK = 2");
    q.execute();
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }
  TFoAssistAlteracao& a = NaEdicao(kFilial);
  Digita6(a, fundo.substr(8).c_str());
  EXPECT_TRUE(bancos.dialogos.texts().contains(QStringLiteral("CNPJ já utilizado em fundo ou clube de investimentos")))
      << bancos.dialogos.texts().join('\n').toStdString();
  EXPECT_FALSE(a.BtnAvancar()->isEnabled());
  EXPECT_EQ(Focado(), a.DeCpfCnpj2());
}

TEST_F(Alteracao, TheNewHeadOfficeIsSavedOnTheResultPage) {
  TFoAssistAlteracao& a = NaEdicao(kFilial);
  Digita6(a, kMatriz.substr(8).c_str());
  ASSERT_TRUE(a.BtnAvancar()->isEnabled());
  EXPECT_FALSE(a.BtnOK()->isEnabled());
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.PaginaAtual, 4);
  EXPECT_EQ(a.DeCPFCNPJNovo()->text(), QString::fromStdString(TFoAssistAlteracao::DevolveFormatadoNi(kMatriz)));
  EXPECT_EQ(a.DeNomeNovo()->text(), QStringLiteral("EMPRESA FILIAL"));
  EXPECT_EQ(a.LabelBase()->text(), QStringLiteral("Base de dados alterada com sucesso."));
  EXPECT_FALSE(a.BtnRetornar()->isEnabled());
  EXPECT_FALSE(a.BtnAvancar()->isEnabled());
  EXPECT_FALSE(a.CancelBtn()->isEnabled());
  EXPECT_TRUE(a.BtnOK()->isEnabled());
  EXPECT_EQ(Focado(), a.BtnOK());
  // The catalogue has the new number and file name; the file keeps its
  // name until the main window renames it.
  const std::string novo = "VESK2010" + kMatriz + "2009.FDB";
  EXPECT_TRUE(Catalogo(kFilial.substr(0, 12)).empty());
  EXPECT_EQ(Catalogo(kMatriz.substr(0, 12)).at("ARQUIVO"), novo);
  EXPECT_EQ(vesk.ArquivoTrocado, 1);
  EXPECT_EQ(vesk.ArquivoAnterior, arquivo);
  EXPECT_TRUE(fs::exists(bancos.Dados() / arquivo));
  EXPECT_FALSE(fs::exists(bancos.Dados() / novo));
  Clica(a.BtnOK());
  EXPECT_EQ(a.result(), QDialog::Accepted);
}

TEST_F(Alteracao, AFailedSaveShowsTheErrorLineInRed) {
  TFoAssistAlteracao& a = NaEdicao(kFilial);
  Digita6(a, kMatriz.substr(8).c_str());
  ASSERT_TRUE(a.BtnAvancar()->isEnabled());
  // The control database fails before the save.
  vesk::TColecao::DefineBancoControleInutilizavel(true);
  Clica(a.BtnAvancar());
  vesk::TColecao::DefineBancoControleInutilizavel(false);
  EXPECT_EQ(a.PaginaAtual, 4);
  EXPECT_EQ(a.LabelBase()->text(), QStringLiteral("Erro: Base de dados não foi alterada."));
  EXPECT_TRUE(a.LabelBase()->styleSheet().contains(QStringLiteral("#FF0000")));
  EXPECT_EQ(vesk.ArquivoTrocado, 0);
  EXPECT_EQ(Catalogo(kFilial.substr(0, 12)).at("ARQUIVO"), arquivo);
  Clica(a.BtnOK());
  EXPECT_EQ(a.result(), QDialog::Accepted);
}

TEST(AssistAlteracao, DevolveFormatadoNiMasksFourteenCharacters) {
  EXPECT_EQ(TFoAssistAlteracao::DevolveFormatadoNi("11222333000181"), "11.222.333/0001-81");
  EXPECT_EQ(TFoAssistAlteracao::DevolveFormatadoNi("1122233300018"), "1122233300018");
  EXPECT_EQ(TFoAssistAlteracao::DevolveFormatadoNi(""), "");
}

} // namespace
