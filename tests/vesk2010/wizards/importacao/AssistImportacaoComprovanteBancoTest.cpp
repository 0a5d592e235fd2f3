// The import wizard's income-statement road, offscreen on a real program
// folder: the list of declarations and its type-ahead, the preview of the
// statements, the import into the proofs with rejected lines, its counts,
// the rejected-statement report the entry routine shows (and message 182
// without a printer), and Cancel during the import.
#include "ImportacaoTeste.h"

#include "platform/printing/PrintJob.h"
#include "platform/report/PreviewWindow.h"
#include "support/PdfRedirection.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/edicao/VeskGridImpCompr.h"
#include "vesk2010/ui/support/ModalTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace importacaoteste;
using testsupport::Clica;
using testsupport::Cpf;

namespace {

using B = std::vector<bool>;

std::string Ajusta(std::string texto, std::size_t largura) {
  texto.resize(largura, ' ');
  return texto;
}

// A statement line: the CPF, the retirement amount (cents) and the
// complementary information; 421 columns unless cut to largura.
std::string Declarada(const std::string& cpf, std::int64_t aposentadoria, const std::string& informacao,
                      std::size_t largura = 421) {
  std::string valor = std::to_string(aposentadoria);
  std::string l = Ajusta(cpf, 56) + std::string(15 - valor.size(), '0') + valor;
  for (int i = 0; i < 5; ++i) l += std::string(15, '0');
  l += Ajusta("", 60) + std::string(15, '0') + Ajusta(informacao, 200);
  l.resize(largura, ' ');
  return l;
}

// The catalogue holds a company of 2009 with salaries for Cpf(1) and Cpf(2);
// the statements name Cpf(1), a person the declaration lacks and a line cut
// short, with a blank line between.
struct Comprovantes {
  Comprovantes() {
    vesk::TErros erros;
    vesk::TVesk v;
    v.DefineErros(&erros);
    p.Cataloga(v, textoteste::kCnpj, "2009");
    for (int i : {1, 2})
      EXPECT_TRUE(vesk::TColecaoVeskItem::Gravado(
          testsupport::GravaItemDe(v, nullptr, "0561", Cpf(i), {{"I", 1, 500000}, {"T", 1, 10000}})));
    v.LiberaColecoes();
    Grava(Arquivo(), {Declarada(Cpf(1), 123456, "PAGO EM DINHEIRO"), "", Declarada(Cpf(9), 100, "NAO CONSTA"),
                      Declarada(Cpf(2), 100, "CURTA", 150)});
  }
  fs::path Arquivo() const { return p.Entrada() / "comprovantes.txt"; }

  // The wizard taken to page 9 over this file.
  void AtePagina9(Assistente& w) {
    w.Arquivo(Arquivo(), true);
    w.Avanca();
    ASSERT_EQ(w.a.PaginaAtual, 8);
    w.Avanca();
    ASSERT_EQ(w.a.PaginaAtual, 9);
  }

  Programa p;
};

} // namespace

TEST(AssistImportacaoComprovante, StatementsComeIntoTheProofsOfTheChosenDeclaration) {
  Comprovantes c;
  Assistente w(c.p);
  TFoAssistImportacao& a = w.a;
  w.Arquivo(c.Arquivo(), true);
  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 8);
  EXPECT_EQ(w.Botoes(), (B{true, true, true, true}));
  QTableWidget* lista = a.DBGrDeclaracao();
  ASSERT_EQ(lista->rowCount(), 1);
  EXPECT_EQ(lista->item(0, 0)->text(), u("11.222.333/0001-81"));
  EXPECT_EQ(lista->item(0, 1)->text(), u("EMPRESA TESTE"));
  EXPECT_EQ(lista->item(0, 2)->text(), u("2009"));

  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 9);
  vesk::TVeskGridImpCompr* grade = a.GrdImpCompr();
  EXPECT_EQ(grade->RowCount(), 4);  // three statements under the titles
  EXPECT_EQ(grade->ObtemTextoCelula(0, 1).toStdString(), Cpf(1));
  EXPECT_EQ(grade->ObtemTextoCelula(4, 1), u("1234,56"));
  EXPECT_EQ(grade->ObtemTextoCelula(0, 2).toStdString(), Cpf(9));
  for (int col : {1, 2, 3}) EXPECT_TRUE(grade->isColumnHidden(col)) << col;
  EXPECT_FALSE(grade->isColumnHidden(4));

  w.Avanca();
  ASSERT_EQ(a.PaginaAtual, 11);
  EXPECT_EQ(a.LblComprImportados()->text(), u("1"));
  EXPECT_EQ(a.LblComprRejeitados()->text(), u("2"));
  EXPECT_EQ(a.QtdComprovantesRejeitados, 2);
  EXPECT_EQ(a.NomeArquivoErroImportacao, "11222333");
  EXPECT_TRUE(a.MostraRelErroCompr()->isVisible());
  EXPECT_TRUE(a.MostraRelErroCompr()->isChecked());
  EXPECT_EQ(w.Botoes(), (B{false, false, true, true}));
  EXPECT_EQ(a.BtnOK()->text(), u("&Fechar"));
  EXPECT_EQ(a.Gauge2()->Progress(), a.Gauge2()->MaxValue());

  const auto prova = Programa::Le("SELECT Q4L1, INFO_COMPL FROM COMPROV_PF WHERE NR_PF = '" + Cpf(1).substr(0, 9) + "'");
  EXPECT_EQ(prova.at("Q4L1"), "1234.5600");
  EXPECT_EQ(prova.at("INFO_COMPL"), "PAGO EM DINHEIRO");
  EXPECT_EQ(Programa::Conta("SELECT COUNT(*) AS N FROM COMPROV_PF"), 1);
  const std::string achados = Achados(a);
  EXPECT_NE(achados.find("Linha: 3 - "), std::string::npos) << achados;
  EXPECT_NE(achados.find("Linha: 4 - "), std::string::npos) << achados;
}

// Typing a number over the list moves to the first individual whose number
// starts with it, else the first company, else the first masked number.
TEST(AssistImportacaoComprovante, TypeAheadOverTheListOfDeclarations) {
  Programa p;
  for (const auto& [ni, ano] : std::vector<std::pair<std::string, const char*>>{
           {textoteste::kCnpj, "2009"}, {Filial("0002"), "2008"}, {textoteste::kCpfBeneficiario, "2009"}}) {
    vesk::TErros erros;
    vesk::TVesk v;
    v.DefineErros(&erros);
    p.Cataloga(v, ni, ano, vesk::TNi::TipoPorTamanho(ni) == vesk::TiposNi::Cpf ? "FULANO DE TAL" : "EMPRESA TESTE");
  }
  // A declaration before 2004 is not offered.
  {
    platform::fb::Transaction t(vesk::TColecao::ObtemBancoControle());
    platform::fb::Query q(&t);
    q.setSql(std::string("UPDATE VESKS SET AN_RETENCA = '2003' WHERE NR_PF_PJ = '112223330002'"));
    q.execute();
    t.commit();
  }
  testsupport::writeFile(p.Entrada() / "x.txt", "x\r\n");
  Assistente w(p);
  w.Arquivo(p.Entrada() / "x.txt", true);
  w.Avanca();
  ASSERT_EQ(w.a.PaginaAtual, 8);
  QTableWidget* lista = w.a.DBGrDeclaracao();
  ASSERT_EQ(lista->rowCount(), 2);
  EXPECT_EQ(lista->item(0, 0)->text(), u("111.444.777-35"));
  EXPECT_EQ(lista->item(1, 0)->text(), u("11.222.333/0001-81"));
  struct Caso {
    const char* digitado;
    int linha;
  };
  for (const Caso& c : {Caso{"112", 1}, Caso{"111", 0}, Caso{"11.2", 1}, Caso{"9", 1}}) {
    SCOPED_TRACE(c.digitado);
    testsupport::Foca(lista);
    testsupport::Digita(lista, u(c.digitado));
    // The search runs once the keys have been quiet for a while, on a timer
    // that a busy machine delays: waited for until the row comes (a search
    // that finds nothing leaves the row, past that while).
    QTest::qWait(950);
    for (int i = 0; i < 500 && lista->currentRow() != c.linha; ++i) QTest::qWait(10);
    EXPECT_EQ(lista->currentRow(), c.linha);
  }
}

// The entry routine shows the report of the rejected statements when asked
// (and a printer is there), message 182 without one; Cancel during the
// import stops it, and nothing is counted or reported.
TEST(AssistImportacaoComprovante, TheReportOfRejectedStatementsAndCancel) {
  Comprovantes c;
  auto importa = [&](bool relatorio) {
    testsupport::QuandoAbrir<TFoAssistImportacao>([&, relatorio](TFoAssistImportacao* a) {
      Clica(a->BtnAvancar());
      a->RBComprovante()->setChecked(true);
      a->EdArquivo()->setText(QString::fromStdString(c.Arquivo().string()));
      Clica(a->BtnAvancar());
      Clica(a->BtnAvancar());
      Clica(a->BtnAvancar());
      EXPECT_EQ(a->PaginaAtual, 11);
      a->MostraRelErroCompr()->setChecked(relatorio);
      Clica(a->BtnOK());
    });
    std::string nome = "ANTERIOR";
    bool mostrar = true;
    int erros = -1;
    // Income statements: no declaration imported, no report of the
    // declaration import.
    EXPECT_FALSE(vesk::ExecutaAssistImportacao(nome, *c.p.catalogo, mostrar, erros, nullptr));
    EXPECT_EQ(nome, "ANTERIOR");
    EXPECT_FALSE(mostrar);
  };
  const fs::path pdf = c.p.Pasta() / "relatorio.pdf";
  {
    testsupport::PdfRedirection impressora(QString::fromStdString(pdf.string()));
    QString titulo;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->generationEnded() || !titulo.isEmpty()) return;
      titulo = janela->windowTitle();
      janela->closeButton();
    });
    vigia.start(10);
    importa(true);
    EXPECT_EQ(titulo, u("Visualizar Impressão"));
    EXPECT_TRUE(c.p.bancos.dialogos.shown().empty()) << c.p.bancos.dialogos.texts().join("|").toStdString();
    // The report removes the pair once it was shown.
    EXPECT_FALSE(fs::exists(vesk::TArquivosErro::Pasta() / "11222333.dsc"));
    // Not asked for: no report.
    titulo.clear();
    importa(false);
    EXPECT_EQ(titulo, QString());
  }
  if (!platform::printingAvailable()) {
    testsupport::PdfRedirection semImpressora{QString()};
    c.p.bancos.dialogos.clear();
    importa(true);
    ASSERT_EQ(c.p.bancos.dialogos.shown().size(), 1u);
    EXPECT_EQ(c.p.bancos.dialogos.shown()[0].text, platform::cp1252ToQString(vesk::TErro::ObtemMensagem(182)));
    EXPECT_EQ(c.p.bancos.dialogos.shown()[0].type, platform::DialogType::Information);
  }

  // Cancelar on page 10.
  Assistente w(c.p);
  c.AtePagina9(w);
  Quando(&w.a, [&] { return w.a.PaginaAtual == 10; }, [&] { Clica(w.a.CancelBtn()); });
  w.Avanca();
  EXPECT_EQ(w.a.result(), QDialog::Rejected);
  EXPECT_EQ(w.a.ComprovanteEmCurso(), nullptr);
  EXPECT_EQ(w.a.QtdComprovantesRejeitados, 0);
  EXPECT_TRUE(w.a.MostraRelErroCompr()->isHidden());
  EXPECT_EQ(w.a.LblComprImportados()->text(), u("0"));
}
