// The declaration editor's page-change veto, with the mouse on the tabs: a
// company's declaration without a nature stays on its first page only while
// that page has a nature field the user can reach; and its pages following
// what is stored while the declaration is open.
#include "support/JanelaTeste.h"

#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/FDeclaracao.h"

#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testsupport;
using vesk::TFrDeclaracao;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// A header page with the nature box, as the header frame has it.
class PaginaComNatureza : public vesk::TPaginaEditor {
public:
  PaginaComNatureza() : TPaginaEditor(u("Informações")) {
    natureza = new QComboBox(this);
    natureza->setObjectName(QStringLiteral("CbTipoDeclarante"));
    layout()->addWidget(natureza);
  }
  QComboBox* natureza;
};

class FDeclaracaoTest : public ::testing::Test {
protected:
  void SetUp() override {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi("11222333000181");
    vesk.AtribuiAnoCalendario("2009");
    editor = new TFrDeclaracao(&janela);
    janela.setLayout(new QVBoxLayout);
    janela.layout()->addWidget(editor);
    editor->DefineDeclaracao(&vesk);
    editor->Abre({}, &janela);
    editor->setEnabled(true);
    editor->PgDeclaracao()->setEnabled(true);
    editor->show();
    janela.Mostra();
  }

  // A click on a tab; answers the page shown afterwards.
  TFrDeclaracao::Pagina clica(TFrDeclaracao::Pagina pagina) {
    QTest::mouseClick(editor->Fichas(), Qt::LeftButton, Qt::NoModifier, editor->Fichas()->tabRect(pagina).center());
    Processa();
    return editor->PaginaAtiva();
  }

  JanelaTeste janela;
  vesk::TErros erros;
  vesk::TVesk vesk;
  TFrDeclaracao* editor = nullptr;
};

TEST_F(FDeclaracaoTest, ACompanyWithoutANatureLeavesTheFirstPageUnlessThePageTakesIt) {
  const QString mensagem14 = u("Selecione a natureza do declarante");
  ASSERT_TRUE(!vesk.ObtemNatureza() || vesk.ObtemNatureza()->Descricao().empty());

  // The header page without a nature field: nothing to choose, no veto.
  EXPECT_EQ(clica(TFrDeclaracao::TsBeneficiariosVesk), TFrDeclaracao::TsBeneficiariosVesk);
  EXPECT_EQ(clica(TFrDeclaracao::TsInformacoes), TFrDeclaracao::TsInformacoes);
  EXPECT_TRUE(janela.Mensagens().isEmpty());

  // With the field: the page is kept and message 14 shown.
  auto* pagina = new PaginaComNatureza;
  editor->DefineFrame(TFrDeclaracao::TsInformacoes, pagina);
  Processa();
  EXPECT_EQ(clica(TFrDeclaracao::TsResumo), TFrDeclaracao::TsInformacoes);
  EXPECT_EQ(janela.Mensagens(), QStringList{mensagem14});

  // A field the user cannot reach does not hold the user there.
  pagina->natureza->setEnabled(false);
  EXPECT_EQ(clica(TFrDeclaracao::TsResumo), TFrDeclaracao::TsResumo);
  EXPECT_TRUE(janela.Mensagens().isEmpty());
  pagina->natureza->setEnabled(true);
  EXPECT_EQ(clica(TFrDeclaracao::TsInformacoes), TFrDeclaracao::TsInformacoes);

  // A nature chosen: the user goes on.
  vesk.CarregaNatureza(vesk.EntradaNatureza(0));
  EXPECT_EQ(clica(TFrDeclaracao::TsBeneficiariosVesk), TFrDeclaracao::TsBeneficiariosVesk);
  EXPECT_TRUE(janela.Mensagens().isEmpty());

  // An individual is never asked.
  editor->AtivaPagina(TFrDeclaracao::TsInformacoes);
  vesk.CarregaNatureza(nullptr);
  vesk.ObtemContribuinte().AtribuiNi("52998224725");
  EXPECT_EQ(clica(TFrDeclaracao::TsBeneficiariosVesk), TFrDeclaracao::TsBeneficiariosVesk);
  EXPECT_TRUE(janela.Mensagens().isEmpty());
}

} // namespace

namespace {

// A page that counts how often it read the declaration's data again.
class PaginaContada : public vesk::TPaginaEditor {
public:
  PaginaContada() : TPaginaEditor(u("Resumo")) {}
  void Inicializa(vesk::TVesk&, vesk::TColecaoVesk*, int, bool) override { inicializado_ = true; }
  void AtualizaDados() override { ++releituras; }
  void Entra() { MarcaAtualizada(); }
  int releituras = 0;
};

} // namespace

// What is stored while a page is hidden is read again by it once when it is
// shown; a page on screen, or one that read it again on its own entry, reads
// nothing more; after the declaration closed nothing reaches the page.
TEST_F(FDeclaracaoTest, AHiddenPageReadsAgainWhatWasStoredWhenItIsShown) {
  auto* pagina = new PaginaContada;
  editor->DefineFrame(TFrDeclaracao::TsResumo, pagina);
  editor->Abre({}, &janela);
  Processa();
  vesk::TDadosGravados& dados = vesk.DadosGravados();
  ASSERT_EQ(editor->PaginaAtiva(), TFrDeclaracao::TsInformacoes);

  dados.Registra();
  dados.Registra();
  EXPECT_EQ(pagina->releituras, 0);
  ASSERT_EQ(clica(TFrDeclaracao::TsResumo), TFrDeclaracao::TsResumo);
  EXPECT_EQ(pagina->releituras, 1);

  dados.Registra();  // stored from the page on screen
  clica(TFrDeclaracao::TsInformacoes);
  clica(TFrDeclaracao::TsResumo);
  EXPECT_EQ(pagina->releituras, 1);

  clica(TFrDeclaracao::TsInformacoes);
  dados.Registra();
  editor->AtivaPagina(TFrDeclaracao::TsResumo);
  pagina->Entra();
  Processa();
  EXPECT_EQ(pagina->releituras, 1);

  clica(TFrDeclaracao::TsInformacoes);
  editor->Fecha();
  dados.Registra();
  EXPECT_EQ(vesk.DadosGravados().QuantidadeObservadores(), 0u);
  EXPECT_EQ(pagina->releituras, 1);
}
