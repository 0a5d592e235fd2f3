// The transmission wizard over the main window maximized, on the screen
// sizes a clerk has: files of one declarant in two folders and declarants of
// long names, told apart in the list of files within the wizard.
#include "EntregasTeste.h"
#include "PesquisaTeste.h"

#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/AssistTransmissao.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"

#include <QPushButton>
#include <QTableWidget>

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
  }
  void TearDown() override {
    vesk::JanelasPrincipais::Principal = nullptr;
    ComUnidades::TearDown();
  }

  JanelaTeste janela;
};

} // namespace

TEST_F(TransmissaoNaTela, TheFilesCanBeToldApartWithinTheWizard) {
  CriaEntrega("10000000000011", "1", "0123456789", {},
              "COMERCIAL DE MATERIAIS DE CONSTRUCAO SANTA MARIA DO MONTE LTDA");
  CriaEntrega("10000000000011", "2", "0123456789", "A:", "COMERCIAL DE MATERIAIS DE CONSTRUCAO SANTA MARIA DO MONTE LTDA");
  CriaEntrega("11144477735", "3", "0123456789", {}, "MARIA APARECIDA DOS SANTOS OLIVEIRA");
  bool visto = false;
  QuandoAbrir<TFoAssistTransmissao>([&](TFoAssistTransmissao* a) {
    Clica(a->BtnAvancar());
    EXPECT_EQ(a->PaginaAtual, 2);
    QTableWidget* g = a->FrPesquisaDeclaracoes()->DbgGeradas();
    EXPECT_EQ(g->rowCount(), 3);
    ListaLegivel(a, g);
    visto = true;
    Clica(a->CancelBtn());
  });
  vesk::ExecutaAssistTransmissao(&janela, nullptr);
  EXPECT_TRUE(visto);
}
