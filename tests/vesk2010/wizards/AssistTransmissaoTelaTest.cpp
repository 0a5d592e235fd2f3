// The transmission wizard over the main window maximized, on the screen
// sizes a clerk has: real delivery files of four declarations (one
// declarant's files in two folders, declarants of long names, the longest
// name a delivery file gets), read in the list of files as the list paints
// them.
#include "EntregasTeste.h"
#include "PesquisaTeste.h"

#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/AssistTransmissao.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"

#include <QPushButton>
#include <QTableWidget>

#include <functional>

using namespace testsupport;
using vesk::TFoAssistTransmissao;

namespace {

class TransmissaoNaTela : public ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    janela.setWindowState(Qt::WindowMaximized);
    janela.Mostra();
    vesk::JanelasPrincipais::Principal = &janela;
    const std::string longo = "COMERCIAL DE MATERIAIS DE CONSTRUCAO SANTA MARIA DO MONTE LTDA";
    CriaEntrega("10000000000011", "1", "0123456789", {}, longo);
    CriaEntrega("10000000000011", "2", "0123456789", "A:", longo);
    RenomeiaEntrega(CriaEntrega("11144477735", "3", "0123456789", {}, "MARIA APARECIDA DOS SANTOS OLIVEIRA"),
                    "RETIF-ESPOLIOSAIDA");
    CriaEntrega("11222333000181", "4", "0123456789", {}, "EMPRESA TESTE LTDA");
  }
  void TearDown() override {
    vesk::JanelasPrincipais::Principal = nullptr;
    ComUnidades::TearDown();
  }

  // The wizard opened by the main window's command, on its list of files.
  void NaLista(const std::function<void(TFoAssistTransmissao*, QTableWidget*)>& confere) {
    bool visto = false;
    QuandoAbrir<TFoAssistTransmissao>([&](TFoAssistTransmissao* a) {
      Clica(a->BtnAvancar());
      EXPECT_EQ(a->PaginaAtual, 2);
      QTableWidget* g = a->FrPesquisaDeclaracoes()->DbgGeradas();
      EXPECT_EQ(g->rowCount(), 4);
      EXPECT_TRUE(g->isColumnHidden(vesk::TFrPesquisaDeclaracoes::ColRecibo));
      confere(a, g);
      visto = true;
      Clica(a->CancelBtn());
    });
    vesk::ExecutaAssistTransmissao(&janela, nullptr);
    EXPECT_TRUE(visto);
  }

  JanelaTeste janela;
};

} // namespace

TEST_F(TransmissaoNaTela, TheFilesCanBeToldApartWithinTheWizard) {
  NaLista([](TFoAssistTransmissao* a, QTableWidget* g) { ListaLegivel(a, g); });
}

TEST_F(TransmissaoNaTela, MaximisedTheListFollowsTheWizard) {
  NaLista([](TFoAssistTransmissao* a, QTableWidget* g) { ListaSegueAJanelaMaximizada(a, g); });
}

TEST_F(TransmissaoNaTela, EveryColumnWidensByDraggingItsBorder) {
  NaLista([](TFoAssistTransmissao* a, QTableWidget* g) { ColunasAlargamAoArrastar(a, g); });
}
