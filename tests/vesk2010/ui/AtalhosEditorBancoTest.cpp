// The editor's Alt shortcuts in the main window on a fixture declaration:
// pages by letter (not where a page is off, never with a refused field),
// the record buttons of the beneficiaries and fund pages, keys consumed or
// passed on as the table says (seen by a filter that stands after the
// shortcuts, where the menus and mnemonics would see them), keypad digits
// discarded, the income-proof page's letters kept from the menus, Alt+F4.

#include "ferramentas/FerramentasTeste.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace vesk;
using namespace testsupport;
using namespace ferramentasteste;

namespace {

using P = TFrDeclaracao;

// Sees whether an Alt key of the main window passes the shortcuts: it is
// installed before the main window, so it looks after them.
class Sonda : public QObject {
public:
  Sonda() { qApp->installEventFilter(this); }
  bool passou = false;

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::ShortcutOverride || !o->isWidgetType()) return false;
    // The Alt key's own press goes on: it does not count.
    auto* tecla = static_cast<QKeyEvent*>(e);
    if ((tecla->modifiers() & Qt::AltModifier) && tecla->key() != Qt::Key_Alt &&
        static_cast<QWidget*>(o)->window()->objectName() == QLatin1String("TVesk2010"))
      passou = true;
    return false;
  }
};

class Atalhos : public Principal {
protected:
  void SetUp() override {
    Principal::SetUp();
    sonda = std::make_unique<Sonda>();
  }
  void TearDown() override {
    Principal::TearDown();
    sonda.reset();
  }
  TFrBeneficiarios& Frame(P::Pagina p) { return *static_cast<TFrBeneficiarios*>(principal->FrDeclaracao()->Frame(p)); }
  P::Pagina Pagina() { return principal->FrDeclaracao()->PaginaAtiva(); }
  // Alt with the key on the focused control; true when it went on.
  bool Alt(int tecla, Qt::KeyboardModifiers mais = {}) {
    sonda->passou = false;
    QWidget* alvo = Focado() ? Focado() : principal.get();
    Tecla(alvo, tecla, Qt::AltModifier | mais);
    return sonda->passou;
  }
  void VaiPara(P::Pagina p) {
    TBarraFichas* fichas = principal->FrDeclaracao()->Fichas();
    QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(p).center());
    Processa();
  }
  std::unique_ptr<Sonda> sonda;
};

} // namespace

TEST_F(Atalhos, LettersChoosePagesAsTheirTabsDoAndGoOn) {
  Abre();
  principal->FrDeclaracao()->Frame(P::TsInformacoes)->FocaInicial();
  Processa();
  struct Caso {
    int tecla;
    P::Pagina pagina;
  };
  for (const Caso& c : {Caso{Qt::Key_B, P::TsBeneficiariosVesk}, Caso{Qt::Key_U, P::TsFundos},
                        Caso{Qt::Key_J, P::TsAdvogado}, Caso{Qt::Key_C, P::TsComprovante},
                        Caso{Qt::Key_R, P::TsResumo}, Caso{Qt::Key_I, P::TsInformacoes}}) {
    SCOPED_TRACE(c.pagina);
    EXPECT_TRUE(Alt(c.tecla));
    EXPECT_EQ(Pagina(), c.pagina);
  }
  // The page's change event ran: the beneficiaries page focuses its code.
  EXPECT_TRUE(Alt(Qt::Key_B));
  EXPECT_EQ(Focado(), Frame(P::TsBeneficiariosVesk).DblcCodRet()->Edit());
  EXPECT_EQ(principal->FrDeclaracao()->PgDeclaracao()->property("ContextoAjuda").toInt(), 12010);
  // A page that is off is not chosen.
  principal->FrDeclaracao()->HabilitaFundos(false);
  VaiPara(P::TsBeneficiariosVesk);
  EXPECT_TRUE(Alt(Qt::Key_U));
  EXPECT_EQ(Pagina(), P::TsBeneficiariosVesk);
  // Keypad digits are discarded wherever the focus is.
  EXPECT_FALSE(Alt(Qt::Key_5, Qt::KeypadModifier));
  EXPECT_EQ(Pagina(), P::TsBeneficiariosVesk);
  EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Atalhos, ARefusedFieldKeepsThePageAndTakesTheKey) {
  Abre();
  auto& informacoes = *static_cast<TFrInformacoesVesk*>(principal->FrDeclaracao()->Frame(P::TsInformacoes));
  Foca(informacoes.DeNome());
  informacoes.DeNome()->selectAll();
  Digita(informacoes.DeNome(), QStringLiteral("EMPRESA # TESTE"));
  ASSERT_EQ(Focado(), informacoes.DeNome());
  dialogos.clear();
  EXPECT_FALSE(Alt(Qt::Key_R));
  EXPECT_EQ(Pagina(), P::TsInformacoes);
  EXPECT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.texts().value(0), platform::cp1252ToQString(TErro::FormataMensagem(147, " # ")));
  EXPECT_EQ(Focado(), informacoes.DeNome());
}

TEST_F(Atalhos, RecordKeysPressTheEnabledButtonsOfThePage) {
  Abre();
  VaiPara(P::TsBeneficiariosVesk);
  TFrBeneficiarios& b = Frame(P::TsBeneficiariosVesk);
  auto chave = [&] { return b.Item() ? b.Item()->VeskItemDk() : std::string("?"); };
  // Beneficiaries: consumed.
  EXPECT_FALSE(Alt(Qt::Key_Home));
  ASSERT_TRUE(b.BbNext()->isEnabled());
  const std::string primeira = chave();
  EXPECT_FALSE(Alt(Qt::Key_PageDown));
  const std::string segunda = chave();
  EXPECT_NE(segunda, primeira);
  EXPECT_FALSE(Alt(Qt::Key_Right));
  EXPECT_NE(chave(), segunda);
  EXPECT_FALSE(Alt(Qt::Key_Left));
  EXPECT_EQ(chave(), segunda);
  EXPECT_FALSE(Alt(Qt::Key_End));
  EXPECT_FALSE(b.BbNext()->isEnabled());
  EXPECT_FALSE(Alt(Qt::Key_Home));
  EXPECT_EQ(chave(), primeira);
  // New and undo.
  EXPECT_FALSE(Alt(Qt::Key_Plus, Qt::KeypadModifier));
  EXPECT_TRUE(chave().empty());
  EXPECT_FALSE(Alt(Qt::Key_Backspace));
  EXPECT_FALSE(Alt(Qt::Key_Insert));
  EXPECT_TRUE(chave().empty());

  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();
}

TEST_F(Atalhos, OnTheFundPageTheKeysGoOnAndTheIdentificationPanelHasItsOwnButtons) {
  Abre("2009", [](TVesk& v) {
    const std::string fundoDk = Beneficiarios(v).first;
    TAnexoFC fundo(v, 0);
    fundo.DefineFonteDk(fundoDk);
    ObtemAnexos(v).Carrega(fundo);
    Grava(v, &fundo, "6800", Cpf(11), "BRUNO FUNDISTA");
    LiberaAnexos(v);
  });
  TFrBeneficiarios& f = Frame(P::TsFundos);
  VaiPara(P::TsFundos);
  // The first entry starts a new fund; its undo goes back to the stored one.
  if (f.NovoAnexoPendente()) {
    QTest::mouseClick(f.BbDesfazerFundo(), Qt::LeftButton);
    Processa();
  }
  Foca(f.DblcCodRet()->Edit());
  EXPECT_TRUE(Alt(Qt::Key_Home));
  const std::string antes = f.Item() ? f.Item()->VeskItemDk() : std::string();
  ASSERT_TRUE(f.BbNext()->isEnabled());
  EXPECT_TRUE(Alt(Qt::Key_PageDown));
  ASSERT_TRUE(f.Item());
  EXPECT_NE(f.Item()->VeskItemDk(), antes);
  // On the identification panel the fund's own buttons, elsewhere the
  // item's; consumed.
  std::map<QString, int> cliques;
  for (QToolButton* b : {f.BbAddFundo(), f.BbDeleteFundo(), f.BbDesfazerFundo(), f.BbAdd(), f.BbDelete(), f.BbDesfazer()})
    QObject::connect(b, &QToolButton::clicked, [&cliques, b] { ++cliques[b->objectName()]; });
  // The item's New first: the fund's buttons below really act on the fund.
  Foca(f.DblcCodRet()->Edit());
  EXPECT_FALSE(Alt(Qt::Key_Insert));
  EXPECT_EQ(cliques, (std::map<QString, int>{{"BbAdd", 1}}));
  EXPECT_TRUE(f.Item()->VeskItemDk().empty());
  cliques.clear();
  Foca(f.DblcFundos()->Edit());
  ASSERT_TRUE(f.PnIdentificacaoFundo()->isAncestorOf(Focado()));
  dialogos.answer(platform::Result::No);  // the deletion's question
  for (int tecla : {Qt::Key_Insert, Qt::Key_Backspace, Qt::Key_Delete}) EXPECT_FALSE(Alt(tecla));
  EXPECT_EQ(cliques, (std::map<QString, int>{{"BbAddFundo", 1}, {"BbDesfazerFundo", 1}, {"BbDeleteFundo", 1}}));
  EXPECT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join('|').toStdString();
}

TEST_F(Atalhos, DeleteWithItsButtonDisabledDoesNothingAndIsConsumed) {
  // No item of the declarant's own: the page stands on a new one.
  Abre("2009", [](TVesk& v) {
    TAnexoFC fundo(v, 0);
    GravaFonteAnexo(v, fundo, kFundo, "FUNDO TESTE");
    Grava(v, &fundo, "6800", Cpf(3), "ANA PAULA COSTA");
    LiberaAnexos(v);
  });
  VaiPara(P::TsBeneficiariosVesk);
  TFrBeneficiarios& b = Frame(P::TsBeneficiariosVesk);
  ASSERT_FALSE(b.BbDelete()->isEnabled());
  EXPECT_FALSE(Alt(Qt::Key_Delete));
  EXPECT_FALSE(Alt(Qt::Key_Minus, Qt::KeypadModifier));
  EXPECT_EQ(Declaracao("SELECT COUNT(*) AS N FROM VESK_ITENS")["N"], "1");
  EXPECT_EQ(Pagina(), P::TsBeneficiariosVesk);
  EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Atalhos, TheProofPagesLettersNeverOpenTheAnalysersMenu) {
  Abre();
  principal->Acao(Comando::actHabilitarAnalisador)->trigger();
  ASSERT_TRUE(principal->MenuAnalisador()->menuAction()->isVisible());
  EXPECT_TRUE(Alt(Qt::Key_C));
  ASSERT_EQ(Pagina(), P::TsComprovante);
  for (int tecla : {Qt::Key_N, Qt::Key_M, Qt::Key_L}) EXPECT_FALSE(Alt(tecla));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(principal->menuBar()->activeAction(), nullptr);
  // Elsewhere Alt+N is the analyser's, as before.
  VaiPara(P::TsInformacoes);
  EXPECT_TRUE(Alt(Qt::Key_N));
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}

TEST_F(Atalhos, AltF4AsksToCloseAsUsual) {
  Abre();
  dialogos.answer(platform::Result::No);
  EXPECT_TRUE(Alt(Qt::Key_F4));
  ASSERT_EQ(dialogos.texts(), QStringList{platform::cp1252ToQString(TErro::ObtemMensagem(42))});
  EXPECT_TRUE(principal->isVisible());
  EXPECT_TRUE(principal->DeclaracaoAberta());
}
