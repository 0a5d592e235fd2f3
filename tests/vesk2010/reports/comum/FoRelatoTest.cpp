// The report frame: slices of 500 pages in the preview with page numbers
// running on, the same report printed in one run, progress, and the texts
// of the common page header.
#include "BancosVesk.h"
#include "ReportTestSupport.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/PreviewWindow.h"
#include "support/TestSupport.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/reports/comum/FoRelato.h"

#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vesk;
using platform::report::BandType;

namespace {

// A sliced list of numbered rows on the frame, with the common footer.
class RelatoLista : public TFoRelato {
public:
  explicit RelatoLista(int linhas) : TFoRelato(QStringLiteral("Lista")), linhas_(linhas) {
    Relatorio.addBand(BandType::Detail, 50)
        .addLabel(QStringLiteral("Linha"), {0, 5, 800, 40}, [this] { return QStringLiteral("Linha %1").arg(atual_); });
    MontaRodape([] { return QStringLiteral("11.222.333/0001-81"); });
    Relatorio.beforePrint = [this] {
      // The counter goes back to 0 in the first run alone. A later slice runs beforePrint again
      // with PrimeiraImpressao already false, so it keeps atual_ and continues with the next row
      // instead of repeating row 1.
      if (PrimeiraImpressao) {
        atual_ = 0;
        ContadorDados = 0;
        PrimeiraImpressao = false;
      }
      InicioGeracao(true);
    };
    Relatorio.needData = [this] {
      // The slice's end is tested before the counter moves. With atual_ at n, the slice stops at
      // row n and the next one starts at n + 1; a test after the increment would lose a row
      // between two slices.
      if (FimDaFatia()) return false;
      const bool mais = atual_ < linhas_;
      if (mais) ++atual_;
      Progresso(mais);
      return mais;
    };
    TotalDados = linhas_;
  }

private:
  int linhas_;
  int atual_ = 0;
};

// The footer's page number is the last text placed on a page, so the back of the list gives it.
// Pages count from 1, and the page must hold at least one text.
QString UltimoTexto(const platform::report::PageStore& paginas, int pagina) {
  return paginas.page(pagina).texts.back().text;
}

TEST(FoRelato, PreviewShowsSlicesOf500PagesNumberedOnAndADirectPrintRunsThrough) {
  constexpr int kLinhas = 40000;  // 700 to 900 pages on A4 or Letter
  std::vector<int> paginasPorFatia;
  std::vector<int> primeiraLinha, ultimaLinha;
  QStringList rodapesIniciais;
  {
    RelatoLista relato(kLinhas);
    // Executa(true) does not come back until the preview is closed, so a timer started beforehand
    // reads each slice and works the buttons from inside that call.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* janela = platform::report::PreviewWindow::current();
      // A tick that finds no window, or a slice still being generated, does nothing; reading then
      // would record a partial page count.
      if (!janela || !janela->generationEnded()) return;
      auto* proximas = janela->findChild<QToolButton*>("ProximasPaginas");
      const auto& paginas = *janela->view().pageStore();
      paginasPorFatia.push_back(paginas.count());
      // mid(6) skips "Linha ", so "Linha 57" gives 57.
      primeiraLinha.push_back(paginas.page(1).texts.front().text.mid(6).toInt());
      ultimaLinha.push_back(paginas.page(paginas.count()).texts.front().text.mid(6).toInt());
      // The page's last row is found by overwriting the value at each row text; the prefix test
      // keeps the footer texts out.
      for (const auto& t : paginas.page(paginas.count()).texts)
        if (t.text.startsWith("Linha ")) ultimaLinha.back() = t.text.mid(6).toInt();
      rodapesIniciais << UltimoTexto(paginas, 1);
      if (proximas->isEnabled())
        proximas->click();
      else
        janela->closeButton();
    });
    vigia.start(10);
    relato.Executa(true);
    EXPECT_EQ(relato.Relatorio.progress(), 100);
  }
  ASSERT_EQ(paginasPorFatia.size(), 2u);
  EXPECT_EQ(paginasPorFatia[0], 500);
  EXPECT_GT(paginasPorFatia[1], 100);
  EXPECT_EQ(rodapesIniciais, (QStringList{"Página 1", "Página 501"}));
  // The walk goes on where the slice ended, to the last row.
  EXPECT_EQ(primeiraLinha, (std::vector<int>{1, ultimaLinha[0] + 1}));
  EXPECT_EQ(ultimaLinha[1], kLinhas);

  // Printed directly, the same report runs to the end in one pass.
  testsupport::TempDir pasta;
  // qgetenv gives a null array for an unset variable and an empty one for a variable set to
  // nothing, so isNull below can restore either state.
  const QByteArray antes = qgetenv(platform::kPrintToPdfVariable);
  qputenv(platform::kPrintToPdfVariable, QByteArray::fromStdString((pasta / "lista.pdf").string()));
  // A fresh object is needed, since the previewed one has spent its PrimeiraImpressao and stands
  // at its last row.
  RelatoLista direto(kLinhas);
  direto.Executa(false);
  if (antes.isNull())
    qunsetenv(platform::kPrintToPdfVariable);
  else
    qputenv(platform::kPrintToPdfVariable, antes);
  // Without the slice's break, its last page needs no page of its own.
  const QString pdf = QString::fromStdString((pasta / "lista.pdf").string());
  const int paginas = reporttest::pdfPageCount(pdf);
  EXPECT_NEAR(paginas, paginasPorFatia[0] + paginasPorFatia[1], 1);
  const QString ultima = reporttest::run("pdftotext", {"-f", QString::number(paginas), "-l", QString::number(paginas),
                                                       "-layout", pdf, "-"});
  EXPECT_TRUE(ultima.contains(QString("Linha %1").arg(kLinhas))) << ultima.toStdString();
  EXPECT_TRUE(ultima.contains(QString("Página %1").arg(paginas)));
  EXPECT_EQ(direto.Relatorio.progress(), 100);
}

TEST(FoRelato, TypeAndEventLineOfTheCommonHeader) {
  struct Caso {
    const char* ni;
    std::uint8_t situacao;
    const char* data;
    int tipoEvento;
    const char* tipo;
    const char* evento;
    const char* textoTipo;
  } casos[] = {
      {"52998224725", 0, "15/03/2009", 1, "O", "", "Tipo: Original"},
      {"52998224725", 1, "15/03/2009", 1, "R", "Data do evento: 15/03/2009 - Encerramento de espólio",
       "Tipo: Retificadora"},
      {"52998224725", 1, "01/07/2009", 2, "O", "Data do evento: 01/07/2009 - Saída definitiva do país",
       "Tipo: Original"},
      {"11222333000181", 1, "30/12/1899", 1, "R", "Data do evento:  - Extinção", "Tipo: Retificadora"},
  };
  // The same situation and event code read "Encerramento de espólio" for the 11-digit NI and
  // "Extinção" for the 14-digit one. Situation 0 gives an empty line although a date is set, and
  // 30/12/1899 leaves the date's place blank.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.evento);
    TErros erros;
    TVesk v;
    v.DefineErros(&erros);
    v.ObtemContribuinte().AtribuiNi(c.ni);
    v.CarregaSituacaoEspecial(c.situacao);
    v.DefineDataEvento(c.data);
    v.TipoEvento = static_cast<std::int16_t>(c.tipoEvento);
    v.CarregaTipoDeclaracao(c.tipo);
    EXPECT_EQ(TFoRelato::TextoEvento(v, " - ").toStdString(), c.evento);
    EXPECT_EQ(TFoRelato::TextoTipo(v).toStdString(), c.textoTipo);
  }
}

TEST(FoRelato, TextFeedEstimatesItsLinesAndFindsTheDeclarantRecord) {
  testsupport::TempDir pasta;
  // The record type is the ninth character, after an eight-digit number. A type-2 record comes
  // first, so the search has to skip it.
  const std::string linha2 = "00000002" + std::string("2") + std::string(721, 'x');
  const std::string linha1 = "00000003" + std::string("1") + std::string(721, 'y');
  testsupport::writeFile(pasta / "Declar.txt", "VESK2010 cabecalho\r\n" + linha2 + "\r\n" + linha1 + "\r\n" +
                                                   linha2 + "\r\n" + std::string(5000, 'z'));
  // The estimate comes from the file's size, not from its line breaks: 20 bytes of header, three
  // records of 730 characters plus CR LF, and 5000 bytes make 7216, and 7216 / 750 gives 9 in
  // integer division.
  EXPECT_EQ(TotalDadosTexto(pasta / "Declar.txt"), (20 + 3 * 732 + 5000) / 750);
  ArquivoTexto texto;
  ASSERT_TRUE(AbreArquivoTexto(texto, pasta / "Declar.txt"));
  std::string lida;
  ASSERT_TRUE(LeRegistroDeclarante(texto, lida));
  EXPECT_EQ(lida, linha1);
  EXPECT_FALSE(LeRegistroDeclarante(texto, lida));  // no second one
  texto.Fecha();

  platform::ScriptedDialogs dialogos;
  dialogos.setDefaultAnswer(platform::Result::No);
  EXPECT_EQ(TotalDadosTexto(pasta / "Falta.txt"), -1);
}

TEST(FoRelato, DatabaseFeedLoadsItsOwnCopyWithTheItemTotal) {
  testsupport::BancosVesk bancos;
  TErros erros;
  TVesk origem;
  origem.DefineErros(&erros);
  std::string arquivo;
  {
    TColecaoVesk colecao;
    origem.ObtemContribuinte().AtribuiNi("11222333000181");
    origem.ObtemContribuinte().Nome.CarregaNome("EMPRESA ALFA LTDA");
    origem.AtribuiAnoCalendario("2009");
    colecao.IncluiDeclaracao(origem);
    arquivo = origem.Arquivo;
  }
  // The collection's connections are closed before the test opens the same database file by
  // itself.
  TColecao::FechaConexoes();
  {
    platform::fb::Database banco((bancos.Dados() / arquivo).string());
    banco.addParam("user_name=sysdba");
    banco.addParam(std::string("password=") + TColecao::SenhaBanco);
    banco.connect();
    platform::fb::Transaction t(&banco);
    platform::fb::Query q(&t);
    // 42 is set in the database alone, not in origem, so the total checked below can only come
    // from what the copy loads.
    q.setSql("update RESUMOS set TOT_BENEF = 42 where E_FONTE_DK = 1");
    q.execute();
    t.commit();
    banco.disconnect(platform::fb::Database::EndAction::Commit);
  }
  TColecaoVesk colecao;
  TDeclaracaoRelato copia;
  ASSERT_TRUE(copia.Carrega(origem, colecao));
  EXPECT_EQ(copia.Declaracao().ObtemContribuinte().Nome.ObtemTexto(), "EMPRESA ALFA LTDA");
  EXPECT_NE(&copia.Declaracao(), &origem);
  EXPECT_EQ(copia.QuantidadeItens(), 42);
}

} // namespace
