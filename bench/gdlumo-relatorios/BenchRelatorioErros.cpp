// "rptErros" over a consistency log of 100,000 rows (1,000 establishments,
// each with 4 rows of its own and 24 links of 4 rows), rendered to a PDF
// file through the report module; then, in the same run, a plain list
// report of the engine with the same number of pages, generated and
// written the same way. Prints both times and their ratio.
#include "bench/comum/BenchCadastro.h"
#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/windows/Dialogs.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace platform::report;

namespace {

using benchcadastro::comZeros;

// Fills a work table with 1,000 x (1 + 24) x 4 = 100,000 log rows, renders the error report from
// it to a PDF, and then produces a list of the same page count with the report engine for
// comparison. The order matters: paginasDoPdf() counts the pages of the first PDF, and that count
// decides how many rows Lista supplies. Both timings cover the writing of the file, while the
// table set-up is timed and printed apart.
constexpr int Estabelecimentos = 1000;
constexpr int VinculosPorEstabelecimento = 24;
constexpr int LinhasPorRegistro = 4;

long long preencheLog(const platform::table::Database& banco) {
  gdlumo::CriaTabelaTrabalho(banco, "Te8ErrWa", gdlumo::EstruturaTe8ErrWa());
  platform::table::Table log(banco, "Te8ErrWa");
  log.open();
  log.beginBatch();
  // Message and field-label numbers of the shipped table.
  const std::pair<const char*, const char*> ocorrencias[] = {
      {"0040", "1628"}, {"0214", "1630"}, {"0315", "1642"}, {"3648", "1634"}, {"0150", "1624"},
      {"0361", "1618"}, {"0020", "1604"}, {"0260", "1637"}};
  long long sequencial = 0;
  for (int e = 0; e < Estabelecimentos; ++e) {
    const std::string inscricao = comZeros(11222333000100LL + e, 14);
    // Pass -1 writes the establishment's own rows, of type 1 and without the employee fields;
    // passes 0 to 23 write the links.
    for (int v = -1; v < VinculosPorEstabelecimento; ++v) {
      for (int r = 0; r < LinhasPorRegistro; ++r) {
        const auto& [mensagem, rotulo] = ocorrencias[(sequencial + r) % 8];
        log.append();
        log.setValue("errwar", "err");
        log.setValue("tiporegistro", v < 0 ? "1" : "2");
        log.setValue("retorno", mensagem);
        log.setValue("lbl", rotulo);
        log.setValue("Conteudo", "CONTEUDO " + std::to_string(sequencial));
        log.setValue("inscricao", inscricao);
        log.setValue("tipoinscricao", "1");
        log.setValue("prefixo", "00");
        log.setValue("razaosocial", "EMPRESA DE TESTE NUMERO " + std::to_string(e));
        if (v >= 0) {
          // Each establishment gets a block of 100 numbers, so they stay distinct while there are
          // at most 100 links in each: e = 1, v = 0 gives 12000000100.
          log.setValue("copispasep", comZeros(12000000000LL + e * 100 + v, 11));
          log.setValue("DaAdmissao", "01022005");
          log.setValue("noempregado", "EMPREGADO " + std::to_string(v) + " DA EMPRESA " + std::to_string(e));
          log.setValue("usoempresa", "MATR " + std::to_string(v));
        }
        log.setValue("Sequencial", comZeros(++sequencial, 6));
        log.post();
      }
    }
  }
  log.endBatch();
  return sequencial;
}

// Returns -1 when the file cannot be opened. The line break in the searched text keeps the page
// tree's "/Type /Pages" out of the count.
int paginasDoPdf(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // Each page object of the writer's PDF says "/Type /Page" on a line.
  return static_cast<int>(f.readAll().count("/Type /Page\n"));
}

// The engine's list report: page header, 40 rows of six fields a page,
// page footer with the page number.
struct Lista {
  // The label and report callbacks hold this, so the object must stay where it was built and not
  // be copied or moved.
  explicit Lista(int paginas) : report("Lista") {
    const double w = report.bandWidth();
    Band& header = report.addBand(BandType::PageHeader, 200);
    header.addLabel("t", {0, 0, w, 80}, "Relação de beneficiários").font = sansFont(14, true);
    header.addLabel("a", {0, 100, 800, 40}, "Ano-calendário: 2009");
    header.addLine({0, 195, w, 0});
    Band& row = report.addBand(BandType::Detail, 60);
    // Pads to three digits and starts over each thousand: rows 7 and 1,007 both print
    // 007.444.777-35.
    row.addLabel("ni", {0, 10, 300, 40}, [this] { return QString("%1.444.777-35").arg(n % 1000, 3, 10, QChar('0')); });
    row.addLabel("nome", {320, 10, 700, 40}, [this] { return QString("BENEFICIÁRIO NÚMERO %1").arg(n); });
    row.addLabel("cod", {1030, 10, 100, 40}, "0561");
    row.addLabel("rend", {1140, 10, 250, 40}, [this] { return QString("%1,00").arg(n * 7 % 100000); }, Align::Right);
    row.addLabel("ded", {1400, 10, 200, 40}, [this] { return QString("%1,50").arg(n % 9000); }, Align::Right);
    row.addLabel("irrf", {1610, 10, 200, 40}, [this] { return QString("%1,25").arg(n % 7000); }, Align::Right);
    Band& footer = report.addBand(BandType::PageFooter, 100);
    footer.addLine({0, 10, w, 0});
    footer.addLabel("p", {w - 300, 30, 300, 40}, [this] { return QString("Página %1").arg(report.pageNumber()); },
                    Align::Right);
    // The height left for rows, after taking off the margins and the 200 and 100 of the header and
    // footer bands; these figures and the 60 of the row have to follow the bands above. A room of
    // 2,430 would give 40 rows, the half row being cut off, and so 400 rows for 10 pages.
    const double room = PageStore(report.paper(), report.orientation()).pageSize().height() -
                        report.margins().top() - report.margins().bottom() - 200 - 100;
    linhas = paginas * static_cast<int>(room / 60);
    // n goes up before the row is printed, so rows run from 1 to linhas. A page count of -1 makes
    // linhas negative and the list ends at once.
    report.needData = [this] {
      if (n >= linhas) return false;
      ++n;
      return true;
    };
    // Without this a second run would find n already at linhas and supply no rows.
    report.beforePrint = [this] { n = 0; };
  }
  Report report;
  int linhas = 0;
  int n = 0;
};

double segundos(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::filesystem::path dados(dir.path().toStdString());
  platform::table::Database banco("GDLUMO", dados);
  auto inicio = std::chrono::steady_clock::now();
  platform::table::buildTables(banco, platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
  const long long linhas = preencheLog(banco);
  std::printf("set-up (shipped tables and the log): %.1f s\n", segundos(std::chrono::steady_clock::now() - inicio));
  platform::ScriptedDialogs dialogos;

  gdlumo::TdmRaveRelatorios modulo(dados);
  const QString erros = dir.filePath("erros.pdf");
  inicio = std::chrono::steady_clock::now();
  modulo.DefineDestino(gdlumo::DestinoRelatorio::ArquivoPdf, erros.toStdString());
  modulo.SelecionaErros(gdlumo::SeveridadeErros::Erros);
  modulo.rvprjErro().DefineParametro("AnoBase1", "2009");
  modulo.rvprjErro().DefineParametro("Versao", "2009.01.00");
  const bool feito = modulo.rvprjErro().ExecutaRelatorio("rptErros");
  // Closes the report before the clock is read and before its PDF is opened to count pages.
  modulo.rvprjErro().Fecha();
  const double relatorio = segundos(std::chrono::steady_clock::now() - inicio);
  const int paginas = paginasDoPdf(erros);

  inicio = std::chrono::steady_clock::now();
  Lista lista(paginas);
  lista.report.prepare();
  const auto store = lista.report.pageStore();
  const QString listaPdf = dir.filePath("lista.pdf");
  writePdf(*store, listaPdf, "Lista", 1, store->count());
  const double motor = segundos(std::chrono::steady_clock::now() - inicio);

  std::printf("rptErros: %lld log rows, %d pages, %s, %zu boxes: %.2f s\n", linhas, paginas,
              feito ? "written" : "FAILED", dialogos.shown().size(), relatorio);
  std::printf("engine's list report: %d pages: %.2f s\n", paginasDoPdf(listaPdf), motor);
  // Prints 0.00 if the engine's time came out as zero, which avoids dividing by it.
  std::printf("ratio: %.2f\n", motor > 0 ? relatorio / motor : 0.0);
  return 0;
}
