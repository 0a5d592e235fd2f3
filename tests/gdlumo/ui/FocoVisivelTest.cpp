// The focus in sight, in the windows of the program's style where the clerk
// lost it: every stop of the establishment form met by Tab and by
// Shift+Tab, the form after a click on a page's tab, and the check lists
// of the recording and retification wizards' choice pages. The keys go to
// the window as the window system gives them; what "shows the focus" means
// is in MarcaFoco.h.
#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/ui/EstiloPrograma.h"
#include "gdlumo/ui/MarcaFoco.h"
#include "gdlumo/ui/estabelecimento/EstabTeste.h"
#include "gdlumo/ui/gravacao/TPaginaGravacao.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"
#include "gdlumo/ui/gravacao/TfmRetifDecl02.h"

#include <QListWidget>
#include <QTabBar>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace estab_teste;
using marca_foco::Nome;
using marca_foco::SemMarca;

namespace {

class FocoVisivel : public ::testing::Test, public FormularioEstab {
protected:
  FocoVisivel() { gdlumo::AplicaEstiloPrograma(); }
  ~FocoVisivel() override {
    outra.reset();
    QApplication::setStyle(QStringLiteral("Fusion"));
  }

  // Walks the window's focus chain with Tab (or Shift+Tab) from where the
  // focus is, checking each stop, until the walk comes round to a stop met
  // before; answers how many stops it met.
  int Percorre(QWidget* janela, Qt::KeyboardModifiers teclado) {
    std::map<QWidget*, int> vistos;
    for (int passo = 0; passo < 150; ++passo) {
      QWidget* f = foco();
      if (!f || !janela->isAncestorOf(f)) {
        ADD_FAILURE() << "the focus left the window after " << passo << " stops";
        break;
      }
      if (++vistos[f] > 1) break;
      const std::string falta = SemMarca(f);
      EXPECT_EQ(falta, "") << "stop " << passo;
      testsupport::TeclaComoOSistema(janela, Qt::Key_Tab, teclado);
    }
    return static_cast<int>(vistos.size());
  }

  std::unique_ptr<gdlumo::TdmDadosResp> resp;
  QListWidget oculta;
  std::unique_ptr<QWidget> outra;
};

// Forward and back through every stop, from the top of the form and from
// the first control of the last page: each is a control that shows the
// focus, never a panel, a group or a tab stop that draws nothing. A walk
// ends where it comes round.
TEST_F(FocoVisivel, EveryStopOfTheEstablishmentFormShowsTheFocus) {
  Grava();
  Abre();
  const struct {
    const char* inicio;
    Qt::KeyboardModifiers teclado;
    int paradas;
  // (The key and the locked boxes are read, not stops of Tab.)
  } percursos[] = {{"deUsoEmpresa", {}, 35}, {"deUsoEmpresa", Qt::ShiftModifier, 10},
                   {"dbrCentralizada", Qt::ShiftModifier, 2}};
  for (const auto& p : percursos) {
    SCOPED_TRACE(std::string(p.teclado == Qt::ShiftModifier ? "Shift+Tab from " : "Tab from ") + p.inicio);
    QWidget* inicio = controle<QWidget>(p.inicio);
    if (auto* g = qobject_cast<gdlumo::TGrupoEscolha*>(inicio)) inicio = g->BotaoAtual();
    ativaPaginaDe(inicio);
    Foca(inicio);
    ASSERT_EQ(foco(), inicio);
    EXPECT_GT(Percorre(janela.get(), p.teclado), p.paradas);
  }
  EXPECT_TRUE(mensagens.numeros.empty());
}

// A click on another page's tab leaves the focus on the tabs, and the
// current tab shows it.
TEST_F(FocoVisivel, AClickOnAPageTabLeavesTheFocusInSight) {
  Grava();
  Abre();
  Foca(controle("deUsoEmpresa"));
  for (int aba : {1, 4, 0}) {
    SCOPED_TRACE(aba);
    ClicaAbaNaTela(aba);
    ASSERT_EQ(pagina(), aba);
    ASSERT_NE(foco(), nullptr);
    EXPECT_EQ(SemMarca(foco()), "");
  }
}

// The establishments' check list of both wizards' choice pages, entered
// with Tab: the list and its current row show the focus.
TEST_F(FocoVisivel, TheWizardsChoiceListsShowTheFocus) {
  Grava();
  resp = std::make_unique<gdlumo::TdmDadosResp>(programa.dados());
  resp->AnoBase = QStringLiteral("2009");
  for (bool retificacao : {false, true}) {
    SCOPED_TRACE(retificacao ? "retification" : "recording");
    ASSERT_EQ(gdlumo::ConsultaEmpresasAno(*resp), 1);
    QListWidget* lista = nullptr;
    if (retificacao) {
      auto p = std::make_unique<gdlumo::TfmRetifDecl02>(*resp);
      lista = p->clEmpresas();
      outra = std::move(p);
    } else {
      auto p = std::make_unique<gdlumo::TfmGravaDecl02>(*resp, &oculta);
      lista = p->clEmpresas();
      outra = std::move(p);
    }
    Mostra(*outra);
    ASSERT_GT(lista->count(), 0);
    QWidget* antes = lista->previousInFocusChain();
    while (!(antes->focusPolicy() & Qt::TabFocus) || !antes->isVisible() || !antes->isEnabled())
      antes = antes->previousInFocusChain();
    Foca(antes);
    testsupport::TeclaComoOSistema(outra.get(), Qt::Key_Tab);
    ASSERT_EQ(foco(), lista) << (foco() ? Nome(foco()) : std::string("nothing"));
    ASSERT_TRUE(lista->currentIndex().isValid());
    EXPECT_EQ(SemMarca(lista), "");
    outra.reset();
  }
  EXPECT_TRUE(mensagens.numeros.empty());
}

} // namespace
