// The print wizard of recorded delivery files over a drive table holding
// three delivery files packed by the compression library, one of them with
// its receipt: the receipts list only that one, readable, the other reports
// every file, and Vesk.ini keeps the choice.

#include "platform/files/IniFile.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/impressao/AssistRelatorios.h"
#include "vesk2010/wizards/impressao/AssistRelatoriosAnalisa.h"
#include "vesk2010/wizards/impressao/OpcoesRelatorio.h"
#include "wizards/EntregasTeste.h"
#include "wizards/PesquisaTeste.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace vesk;
using testsupport::Clica;
using testsupport::QuandoAbrir;

class RelatoriosAnalisa : public testsupport::ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    entregas = {CriaEntrega("12345678000195", "1"), CriaEntrega("11222333000181", "2"),
                CriaEntrega("11144477735", "3")};
    Grava(platform::toLocalPath(entregas[1].substr(0, entregas[1].size() - 3) + "REC"), "RECIBO");
    janela.Mostra();
  }

  // Selects every row of the finder and goes on.
  static void EscolheTodas(TFoAssistRelatoriosAnalisa* a, int linhas) {
    QTableWidget* g = a->FrPesquisaDeclaracoes1()->DbgGeradas();
    ASSERT_EQ(g->rowCount(), linhas);
    EXPECT_FALSE(a->BtnAvancar()->isEnabled());
    EXPECT_FALSE(a->BtnRetornar()->isEnabled());
    for (int i = 0; i < linhas; ++i)
      Clica(g->viewport(), g->visualRect(g->model()->index(i, TFrPesquisaDeclaracoes::ColArquivo)).center());
    EXPECT_TRUE(a->BtnAvancar()->isEnabled());
    Clica(a->BtnAvancar());
  }

  testsupport::JanelaTeste janela;
  std::vector<std::string> entregas;
  std::vector<std::string> arquivos;
  TVesk vesk;
};

TEST_F(RelatoriosAnalisa, ReceiptsListOnlyTransmittedFiles) {
  QuandoAbrir<TFoAssistRelatoriosAnalisa>([&](TFoAssistRelatoriosAnalisa* a) {
    EXPECT_EQ(a->windowTitle(), "Recibo de entrega");
    // The receipt's number and the kind whole, the files told apart; on
    // this screen, narrower than any a clerk has, the list scrolls sideways
    // rather than squeeze the file's name, its folder and the declarant's.
    EXPECT_FALSE(a->FrPesquisaDeclaracoes1()->DbgGeradas()->isColumnHidden(TFrPesquisaDeclaracoes::ColRecibo));
    testsupport::ListaLegivel(a, a->FrPesquisaDeclaracoes1()->DbgGeradas(), false);
    EscolheTodas(a, 1);
  });
  EXPECT_EQ(ExecutaAssistRelatoriosAnalisa(arquivos, vesk, 2), CodigoRelatorio::Recibos);
  EXPECT_EQ(arquivos, std::vector<std::string>{entregas[1]});
  platform::IniFile ini(TOpcoesRelatorio::Arquivo());
  EXPECT_EQ(ini.read("Relatorio", "Base"), "Recibo");
  EXPECT_EQ(ini.read("Relatorio", "Tipo"), "ListaBeneficiario");
  EXPECT_EQ(ini.read("Relatorio", "Impressao"), "Visualizar");
}

TEST_F(RelatoriosAnalisa, EveryOtherReportListsAllFilesAndHandsThemOver) {
  QuandoAbrir<TFoAssistRelatoriosAnalisa>([&](TFoAssistRelatoriosAnalisa* a) {
    EXPECT_EQ(a->windowTitle(), QString::fromUtf8("Imprimir - Lista de beneficiários"));
    EXPECT_EQ(a->focusWidget(), a->FrPesquisaDeclaracoes1()->DbgGeradas());  // ready for picking
    EscolheTodas(a, 3);
  });
  EXPECT_EQ(ExecutaAssistRelatoriosAnalisa(arquivos, vesk, 3), CodigoRelatorio::ListaBeneficiarios);
  std::vector<std::string> esperados = entregas, obtidos = arquivos;
  std::sort(esperados.begin(), esperados.end());
  std::sort(obtidos.begin(), obtidos.end());
  EXPECT_EQ(obtidos, esperados);

  // Direct printing, analytic totals; Cancelar answers 0 and still writes.
  TOpcoesRelatorio::Grava("Relatorio", "Impressao", "Imprimir");
  arquivos.clear();
  QuandoAbrir<TFoAssistRelatoriosAnalisa>([&](TFoAssistRelatoriosAnalisa* a) { EscolheTodas(a, 3); });
  EXPECT_EQ(ExecutaAssistRelatoriosAnalisa(arquivos, vesk, 4), CodigoRelatorio::TotaisCodigoAnalitico + 1);
  QuandoAbrir<TFoAssistRelatoriosAnalisa>([&](TFoAssistRelatoriosAnalisa* a) { Clica(a->CancelBtn()); });
  EXPECT_EQ(ExecutaAssistRelatoriosAnalisa(arquivos, vesk, 5), 0);
  platform::IniFile ini(TOpcoesRelatorio::Arquivo());
  EXPECT_EQ(ini.read("Relatorio", "Tipo"), "TotaisCodigo");
  EXPECT_EQ(ini.read("Relatorio", "Detalhamento"), "Sintetico");
  EXPECT_EQ(ini.read("Relatorio", "Base"), "Demais");
  EXPECT_EQ(ini.read("Relatorio", "Impressao"), "Imprimir");
}

// The caption and help context of each print code, on the window, its four
// buttons and the finder's page.
TEST_F(RelatoriosAnalisa, EachPrintCodeGivesItsCaptionAndHelpContext) {
  struct Caso {
    int codigo;
    const char* titulo;
    int contexto;
  };
  const std::vector<Caso> casos{{1, "Imprimir - Declaração completa", 12600},
                                {2, "Recibo de entrega", 105},
                                {3, "Imprimir - Lista de beneficiários", 12650},
                                {4, "Totais por código - Analítico", 12655},
                                {5, "Totais por código - Sintético", 12660}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    QuandoAbrir<TFoAssistRelatoriosAnalisa>([&](TFoAssistRelatoriosAnalisa* a) {
      EXPECT_EQ(a->windowTitle(), QString::fromUtf8(c.titulo));
      EXPECT_EQ(a->property("ContextoAjuda").toInt(), c.contexto);
      for (QWidget* b : {a->BtnRetornar(), a->BtnAvancar(), a->BtnOK(), a->CancelBtn()})
        EXPECT_EQ(b->property("ContextoAjuda").toInt(), c.contexto) << b->objectName().toStdString();
      EXPECT_EQ(ObtemContextoAjuda(a->FrPesquisaDeclaracoes1()->DbgGeradas()), c.contexto);
      Clica(a->CancelBtn());
    });
    EXPECT_EQ(ExecutaAssistRelatoriosAnalisa(arquivos, vesk, c.codigo), 0);
  }
}

} // namespace
