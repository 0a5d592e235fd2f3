// The two wizards that print delivery receipts ("Imprimir - Recibo de
// entrega" of the print menu and the analyser's "Recibo de entrega") over
// the main window maximized, on the screen sizes a clerk has: real
// transmitted files of four declarations (one declarant's files in two
// folders, declarants of long names, the longest name a delivery file
// gets), read in the list of files as the list paints them.

#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/impressao/AssistRelatorios.h"
#include "vesk2010/wizards/impressao/AssistRelatoriosAnalisa.h"
#include "wizards/EntregasTeste.h"
#include "wizards/PesquisaTeste.h"
#include "vesk2010/db/BancosVesk.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace vesk;
using testsupport::Clica;
using testsupport::QuandoAbrir;

class RecibosNaTela : public testsupport::ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    platform::setProgramFolder(bancos.Dados().parent_path());
    const std::string longo = "COMERCIAL DE MATERIAIS DE CONSTRUCAO SANTA MARIA DO MONTE LTDA";
    for (const std::string& entrega :
         {CriaEntrega("10000000000011", "1", "0123456789", {}, longo),
          CriaEntrega("10000000000011", "2", "0123456789", "A:", longo),
          testsupport::RenomeiaEntrega(
              CriaEntrega("11144477735", "3", "0123456789", {}, "MARIA APARECIDA DOS SANTOS OLIVEIRA"),
              "RETIF-ESPOLIOSAIDA"),
          CriaEntrega("11222333000181", "4", "0123456789", {}, "EMPRESA TESTE LTDA")})
      Grava(platform::toLocalPath(entrega.substr(0, entrega.size() - 3) + "REC"), "RECIBO");
    colecao = std::make_unique<TColecaoVesk>();
    janela.setWindowState(Qt::WindowMaximized);
    janela.Mostra();
    JanelasPrincipais::Principal = &janela;
    TipoImpressao = 0;
  }
  void TearDown() override {
    TipoImpressao = 0;
    JanelasPrincipais::Principal = nullptr;
    colecao.reset();
    ComUnidades::TearDown();
  }

  void NasListas(const std::function<void(QWidget*, QTableWidget*)>& confere);

  testsupport::BancosVesk bancos;
  testsupport::JanelaTeste janela;
  std::unique_ptr<TColecaoVesk> colecao;
  TVesk vesk;
  std::vector<std::string> arquivos;
  std::string ni;
};

// Both wizards opened as the clerk opens them, on their list of files.
void RecibosNaTela::NasListas(const std::function<void(QWidget*, QTableWidget*)>& confere) {
  int vistas = 0;
  const auto lista = [&](QWidget* a, TFrPesquisaDeclaracoes* pesquisa) {
    QTableWidget* g = pesquisa->DbgGeradas();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->rowCount(), 4);
    EXPECT_FALSE(g->isColumnHidden(TFrPesquisaDeclaracoes::ColRecibo));
    confere(a, g);
    ++vistas;
  };
  QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios* a) {
    EXPECT_EQ(a->windowTitle(), "Imprimir - Recibo de entrega");
    Clica(a->BtnAvancar());  // past the instructions
    lista(a, a->FrPesquisaDeclaracoes1());
    Clica(a->CancelBtn());
  });
  TipoImpressao = 2;
  EXPECT_EQ(ExecutaAssistRelatorios(arquivos, vesk, *colecao, "Recibo de entrega", ni, nullptr), 0);
  QuandoAbrir<TFoAssistRelatoriosAnalisa>([&](TFoAssistRelatoriosAnalisa* a) {
    EXPECT_EQ(a->windowTitle(), "Recibo de entrega");
    lista(a, a->FrPesquisaDeclaracoes1());
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(ExecutaAssistRelatoriosAnalisa(arquivos, vesk, 2), 0);
  EXPECT_EQ(vistas, 2);
}

TEST_F(RecibosNaTela, BothWizardsTellTheFilesApart) {
  NasListas([](QWidget* a, QTableWidget* g) { testsupport::ListaLegivel(a, g); });
}

TEST_F(RecibosNaTela, MaximisedTheListFollowsTheWizard) {
  NasListas([](QWidget* a, QTableWidget* g) { testsupport::ListaSegueAJanelaMaximizada(a, g); });
}

TEST_F(RecibosNaTela, EveryColumnWidensByDraggingItsBorder) {
  NasListas([](QWidget* a, QTableWidget* g) { testsupport::ColunasAlargamAoArrastar(a, g); });
}

} // namespace
