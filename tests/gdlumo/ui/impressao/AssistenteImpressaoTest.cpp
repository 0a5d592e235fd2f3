// The print wizard over the stored declaration: the report statement (every
// ticked establishment, also one without links; only the ticked links in
// Parcial; names with apostrophes; thousands of keys), the rules of its last
// page, and a run through the pages to the preview.
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/impressao/AssistenteImpressao.h"
#include "gdlumo/ui/relatorios/RelatoriosTeste.h"
#include "platform/report/PreviewWindow.h"

#include <QGroupBox>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace gdlumo_test;
using gdlumo::OrdemImpressao;
using gdlumo::TChaveImpressao;
using gdlumo::TEmpregadoImpressao;

namespace {

const std::string kObra = "00111222333444";  // a CEI without links, prefix "01"
const std::string kLoja = "11222333000181";  // D'AVILA, two links without PIS
// Longer than the 30 characters its item shows: the key keeps it whole.
const std::string kJoana = "JOANA D'ARC DOS SANTOS PEREIRA DA SILVA";

class AssistenteImpressao : public RelatoriosTeste {
protected:
  void SetUp() override {
    preencheDeclaracao();
    Linha loja = gdlumo::teste::estabelecimentoPadrao(kLoja, "00");
    loja["NoRazaoEstabelecimento"] = "MERCEARIA D'AVILA";
    insere("Bd8emp", {loja});
    Linha joana = gdlumo::teste::vinculoPadrao("00000000000", kJoana, kLoja, "00");
    Linha outra = gdlumo::teste::vinculoPadrao("00000000000", "JOANA DA SILVA", kLoja, "00");
    outra["TxUsoEmpregado"] = "matr 99";
    insere("Bd8vinc", {joana, outra});
  }

  // The rows of the statement: registration, prefix and name of the link.
  std::vector<std::string> linhas(platform::table::Query& q) {
    q.open();
    std::vector<std::string> r;
    for (q.first(); !q.eof(); q.next()) {
      // NoEmpregado is a link column only; a row without a link has it null.
      r.push_back(q.value("CoCgcCeiEstabelecimento") + "/" + q.value("NuPrefixoEstabelecimento") + " " +
                  q.value("NoEmpregado"));
    }
    return r;
  }

  static void clica(QListWidget* lista, int linha) {
    const QRect r = lista->visualItemRect(lista->item(linha));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, r.center().y()));
  }
  static std::vector<int> marcados(QListWidget* lista) {
    std::vector<int> r;
    for (int i = 0; i < lista->count(); ++i)
      if (lista->item(i)->checkState() == Qt::Checked) r.push_back(i);
    return r;
  }
  // The item of the establishment list for a registration.
  static int linhaDe(QListWidget* lista, const char* texto) {
    for (int i = 0; i < lista->count(); ++i)
      if (lista->item(i)->text().contains(texto)) return i;
    return -1;
  }
};

TEST_F(AssistenteImpressao, StatementKeepsEstablishmentsWithoutLinksAndOnlyTheTickedLinks) {
  const std::vector<TChaveImpressao> tres{
      {gdlumo::teste::kInscricao, "00"}, {kObra, "01"}, {kLoja, "00"}};
  auto& q = modulo.qrConsulta();

  // Total: every link of the three, and the CEI without links once.
  gdlumo::MontaConsultaImpressao(q, gdlumo::TabelasDeclaracao(), "2009", OrdemImpressao::Nome, tres, nullptr);
  EXPECT_EQ(linhas(q), (std::vector<std::string>{
                           "00111222333444/01 ",
                           "11222333000181/00 " + kJoana,
                           "11222333000181/00 JOANA DA SILVA",
                           "12345678000195/00 JOSE DA SILVA",
                           "12345678000195/00 MARIA SOUZA",
                       }));
  // The columns of responsible, establishment and link, as a plain join has them.
  platform::table::Query todas(banco());
  todas.setSql({"select * from BD8Resp Responsavel, BD8Emp Empresa, BD8Vinc Vinculo"});
  todas.open();
  EXPECT_EQ(q.fieldNames(), todas.fieldNames());
  EXPECT_EQ(q.sqlText().find("D'AVILA"), std::string::npos);  // keys travel as rows, not as text

  // Parcial: a link without PIS is told apart by its name.
  const std::vector<TEmpregadoImpressao> joana{{"00000000000", "01022005", kJoana, ""}};
  gdlumo::MontaConsultaImpressao(q, gdlumo::TabelasDeclaracao(), "2009", OrdemImpressao::Pis, {{kLoja, "00"}},
                                 &joana);
  EXPECT_EQ(linhas(q), std::vector<std::string>{"11222333000181/00 " + kJoana});
  // Another year selects nothing.
  gdlumo::MontaConsultaImpressao(q, gdlumo::TabelasDeclaracao(), "2008", OrdemImpressao::Pis, tres, nullptr);
  EXPECT_TRUE(linhas(q).empty());
}

TEST_F(AssistenteImpressao, ThousandsOfTickedLinksFitInOneStatement) {
  std::vector<Linha> muitos;
  std::vector<TEmpregadoImpressao> marcados;
  for (int i = 0; i < 9000; ++i) {
    char pis[12];
    std::snprintf(pis, sizeof pis, "%011d", 10000000 + i);
    muitos.push_back(gdlumo::teste::vinculoPadrao(pis, "EMPREGADO " + std::to_string(i), kObra, "01"));
    if (i % 9000 != 8999) marcados.push_back({pis, "01022005", "EMPREGADO " + std::to_string(i), ""});
  }
  insere("Bd8vinc", muitos);
  auto& q = modulo.qrConsulta();
  gdlumo::MontaConsultaImpressao(q, gdlumo::TabelasDeclaracao(), "2009", OrdemImpressao::Pis, {{kObra, "01"}},
                                 &marcados);
  q.open();
  EXPECT_EQ(q.recordCount(), 8999);

  // The last page lists the first 8,001 and warns.
  gdlumo::TAssistenteImpressao assistente(nullptr, gdlumo::TabelasDeclaracao(), "2009");
  gdlumo::TfmRelatorio01* p = assistente.Pagina4();
  p->show();
  clica(p->clbEmpresas(), linhaDe(p->clbEmpresas(), "11122.23334-44"));
  p->rbImprimParcial()->click();
  EXPECT_EQ(p->clbEmpregados()->count(), 8001);
  ASSERT_EQ(dialogos.texts().size(), 1);
  EXPECT_EQ(dialogos.texts()[0], QString::fromUtf8("Pode ocorrer problemas na visualização dos dados na tela,\r"
                                                   "devido a quantidade de empregados cadastrados."));
  p->hide();
}

TEST(ItensImpressao, LayoutsByOrderAndReadBack) {
  const TEmpregadoImpressao e{"12056412545", "01022005", "JOSE DA SILVA", "matr 77"};
  EXPECT_EQ(gdlumo::ItemEmpregado(e, OrdemImpressao::Pis),
            "120.56412.54.5  01/02/2005  JOSE DA SILVA                   matr 77");
  EXPECT_EQ(gdlumo::ItemEmpregado(e, OrdemImpressao::Nome),
            "JOSE DA SILVA                   120.56412.54.5  01/02/2005  matr 77");
  EXPECT_EQ(gdlumo::ItemEmpregado(e, OrdemImpressao::UsoEmpresa),
            "matr 77        120.56412.54.5  01/02/2005  JOSE DA SILVA");
  const std::string item = gdlumo::ItemEstabelecimento({"00111222333444", "01", "OBRA", "3"});
  EXPECT_EQ(item, "11122.23334-44        01    OBRA");
  EXPECT_EQ(gdlumo::InscricaoDoItem(item), "00111222333444");
  EXPECT_EQ(gdlumo::PrefixoDoItem(item), "01");
}

TEST_F(AssistenteImpressao, LastPageRules) {
  gdlumo::TAssistenteImpressao assistente(nullptr, gdlumo::TabelasDeclaracao(), "2009");
  gdlumo::TfmRelatorio01* p = assistente.Pagina4();
  p->show();
  QListWidget* empresas = p->clbEmpresas();
  QListWidget* empregados = p->clbEmpregados();
  ASSERT_EQ(empresas->count(), 3);
  const int padaria = linhaDe(empresas, "12.345.678/0001-95");
  const int loja = linhaDe(empresas, "11.222.333/0001-81");

  // Nothing ticked.
  p->bbVisualizar()->click();
  EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8("É necessário selecionar uma empresa antes de imprimir"));

  // Two ticked, then Parcial: refused, Total again, no employees.
  clica(empresas, padaria);
  clica(empresas, loja);
  p->rbImprimParcial()->click();
  EXPECT_EQ(dialogos.texts().back(),
            QString::fromUtf8("Não pode imprimir mais de um estabelecimento parcial por vez."));
  EXPECT_TRUE(p->rbImprimTotal()->isChecked());
  EXPECT_EQ(empregados->count(), 0);

  // One ticked, then Parcial: its links, none ticked.
  clica(empresas, loja);
  p->rbImprimParcial()->click();
  EXPECT_TRUE(p->rbImprimParcial()->isChecked());
  ASSERT_EQ(empregados->count(), 2);
  EXPECT_TRUE(empregados->item(0)->text().startsWith("120.56412.54.5  01/02/2005  JOSE DA SILVA"));
  EXPECT_TRUE(marcados(empregados).empty());
  p->bbVisualizar()->click();
  EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8("É necessário selecionar um empregado antes de imprimir"));

  // Ticking another establishment unticks the first and lists its links.
  clica(empresas, loja);
  EXPECT_EQ(marcados(empresas), std::vector<int>{loja});
  ASSERT_EQ(empregados->count(), 2);
  EXPECT_TRUE(empregados->item(1)->text().contains("JOANA DA SILVA"));
  p->rbSelecaoTodos()->click();
  EXPECT_EQ(marcados(empregados).size(), 2u);
  p->rbSelecaoLimpar()->click();
  EXPECT_TRUE(marcados(empregados).empty());
  clica(empregados, 0);
  ASSERT_TRUE(p->MontaConsulta());
  EXPECT_EQ(linhas(modulo.qrConsulta()), std::vector<std::string>{"11222333000181/00 " + kJoana});

  // Total empties the employees.
  p->rbImprimTotal()->click();
  EXPECT_EQ(empregados->count(), 0);
  p->hide();
}

// The tool button's run: page 1, summary, by name, Total of every
// establishment, the preview; the same statement to a PDF.
TEST_F(AssistenteImpressao, RunThroughThePagesToThePreviewAndPdf) {
  using assistentes_teste::Roteiro;
  gdlumo::ParametrosPrograma().ReciboConsulta = "5901234567";
  gdlumo::TAssistenteImpressao assistente(nullptr, gdlumo::TabelasDeclaracao(), "2009");
  Roteiro roteiro;
  roteiro.em<gdlumo::TfmRelatorio03>("page 1", [](gdlumo::TfmRelatorio03* p) {
    EXPECT_TRUE(p->rbDeclaracao()->isChecked());
    p->btAvancar()->click();
  });
  roteiro.em<gdlumo::TfmRelatorio02>("page 2", [](gdlumo::TfmRelatorio02* p) {
    EXPECT_EQ(p->lblAno()->text(), QString::fromUtf8("Ano-Base da declaração 2009"));
    EXPECT_TRUE(p->btVoltar()->isVisible());
    p->rbRelatorioResum()->click();
    p->btAvancar()->click();
  });
  roteiro.em<gdlumo::TfmRelatorio00>("page 3", [](gdlumo::TfmRelatorio00* p) {
    p->rgOrdemRelat(1)->click();
    p->btAvancar()->click();
  });
  bool previa = false;
  roteiro.em<gdlumo::TfmRelatorio01>("page 4", [this](gdlumo::TfmRelatorio01* p) {
    for (int i = 0; i < p->clbEmpresas()->count(); ++i) clica(p->clbEmpresas(), i);
    p->bbVisualizar()->click();
  });
  roteiro.quando(
      "preview", [] { auto* w = platform::report::PreviewWindow::current(); return w && w->generationEnded(); },
      [&] {
        previa = true;
        platform::report::PreviewWindow::current()->closeButton();
      },
      true);
  roteiro.em<gdlumo::TfmRelatorio01>("cancel", [](gdlumo::TfmRelatorio01* p) { p->btCancelar()->click(); });
  assistente.ExecutaInicio();
  EXPECT_TRUE(roteiro.concluido());
  EXPECT_TRUE(previa);
  EXPECT_EQ(gdlumo::ParametrosPrograma().ReciboConsulta, " ");
  EXPECT_FALSE(assistente.Estado().completo);

  // The statement the wizard left, to a PDF: the CEI without links gets its
  // page, the apostrophes print as typed.
  const auto paginas = emPdf("RvProject2", "RelatorioResumido",
                             {{"Versao", "2009.01.00"},
                              {"AnoBase", "2009"},
                              {"Classificacao", "Nome do empregado"},
                              {"TipoRelatorio", assistente.Estado().titulo},
                              {"CoCrea", " "}});
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_EQ(paginas[0].at(4), "Inscrição: 11122.23334-44 Prefixo: 01");
  EXPECT_TRUE(paginas[0].contains("Nenhum empregado declarado neste estabelecimento."));
  const QString loja = paginas[1].join('\n');
  EXPECT_TRUE(loja.contains("MERCEARIA D'AVILA"));
  const QStringList lista = paginas[1].mid(paginas[1].indexOf("EMPREGADOS") + 2, 3);
  EXPECT_EQ(lista, (QStringList{"000.00000.00.0 JOANA D'ARC DOS SANTOS PEREIRA DA 01/02/2005 - 848310 900,00 matr 77",
                                "SILVA", "000.00000.00.0 JOANA DA SILVA 01/02/2005 - 848310 900,00 matr 99"}));
}

// The main window's tool button with no declaration stored: only the
// protocol is offered, and Avançar hands over to the transmission window in
// print mode; the menu's "Declaração" opens on the declaration page.
TEST_F(AssistenteImpressao, MainWindowCommands) {
  using assistentes_teste::Roteiro;
  gdlumo::TfmGDLUMO janela;
  gdlumo::ParametrosPrograma().SemDeclaracoes = true;
  bool protocolo = false;
  gdlumo::DefineAberturaImpressaoProtocolo([&](QWidget*) { protocolo = gdlumo::ParametrosPrograma().ImpressaoProtocolo; });
  Roteiro roteiro;
  roteiro.em<gdlumo::TfmRelatorio03>("page 1", [](gdlumo::TfmRelatorio03* p) {
    EXPECT_FALSE(p->rbDeclaracao()->isEnabled());
    EXPECT_TRUE(p->rbProtocolo()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), p->btAvancar());
    p->btAvancar()->click();
  });
  EXPECT_TRUE(janela.ExecutaComando(gdlumo::Comando::Relatorio));
  EXPECT_TRUE(roteiro.concluido());
  EXPECT_TRUE(protocolo);
  gdlumo::DefineAberturaImpressaoProtocolo({});

  janela.ControlaBotoes();  // establishments of the base year are stored
  Roteiro menu;
  menu.em<gdlumo::TfmRelatorio02>("declaration page", [](gdlumo::TfmRelatorio02* p) {
    EXPECT_FALSE(p->btVoltar()->isVisible());
    p->btCancelar()->click();
  });
  EXPECT_TRUE(janela.ExecutaComando(gdlumo::Comando::ImprimirDeclaracao));
  EXPECT_TRUE(menu.concluido());
}

} // namespace
