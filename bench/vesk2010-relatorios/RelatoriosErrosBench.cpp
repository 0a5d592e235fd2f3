// The two reports of an import's error files over N problems (default
// 10,000): the import and analysis error report (every record type in turn,
// each line of 730 columns with its value table) and the report of rejected
// income statements (lines of 421 columns). Each is generated into pages as
// the preview does it and written to a PDF file as a print to PDF does it;
// prints the pages and both times (the aim: under 30 s for the whole).
// Run from the optimised build:
//   build/release/bench/vesk2010-relatorios/vesk2010_relatorios_erros_bench [N]

#include "bench/comum/BenchVesk.h"
#include "platform/report/ReportOutput.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/reports/erros/FoErrosImportCompr.h"
#include "vesk2010/reports/erros/FoRelatoErrosImp.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using namespace vesk;

namespace {

double Segundos(Relogio::time_point desde) { return std::chrono::duration<double>(Relogio::now() - desde).count(); }

std::string Numero(long n, std::size_t largura) {
  std::string t = std::to_string(n);
  return std::string(largura > t.size() ? largura - t.size() : 0, '0') + t;
}

// Line i of a declaration text: the types in turn, beneficiary lines with
// their 39 values.
std::string LinhaTexto(long i) {
  static const char kTipos[] = "1245789";
  std::string l(730, ' ');
  const char tipo = kTipos[i % 7];
  l.replace(0, 8, Numero(i + 1, 8));
  l[8] = tipo;
  l.replace(9, 14, "11222333000181");
  l.replace(23, 4, "0561");
  l[27] = '1';
  l.replace(28, 14, "000" + benchvesk::Cpf(i));
  l.replace(42, 20, "BENEFICIARIO " + Numero(i, 7));
  for (int k = 0; k < 39; ++k) l.replace(static_cast<std::size_t>(102 + 15 * k), 15, Numero(i * 39 + k, 15));
  return l;
}

std::string LinhaComprovante(long i) {
  std::string l = benchvesk::Cpf(i);
  l.resize(56, ' ');
  for (int k = 0; k < 6; ++k) l += Numero(i + k, 15);
  l += "BOLSA DE ESTUDO" + std::string(45, ' ');
  l += Numero(i, 15);
  l += "Valores informados pela fonte pagadora " + std::to_string(i);
  return l;
}

void Grava(const std::string& nome, long n, std::string (*linha)(long)) {
  std::ofstream dsc(TArquivosErro::Pasta() / (nome + ".dsc"), std::ios::binary);
  std::ofstream txt(TArquivosErro::Pasta() / (nome + ".txt"), std::ios::binary);
  for (long i = 0; i < n; ++i) {
    dsc << "Linha: " << i + 1 << " - Valor fora do padrao no campo " << i % 13 << " do registro.\r\n";
    txt << linha(i) << "\r\n";
  }
}

// Generation and PDF of one report; answers the seconds of both.
double Mede(const char* nome, platform::report::Report& relatorio, const fs::path& pdf) {
  auto inicio = Relogio::now();
  relatorio.prepare();
  const double geracao = Segundos(inicio);
  const auto paginas = relatorio.pageStore();
  inicio = Relogio::now();
  platform::report::writePdf(*paginas, QString::fromStdString(pdf.string()), relatorio.title(), 1, paginas->count());
  const double escrita = Segundos(inicio);
  std::cout << nome << ": " << paginas->count() << " pages generated in " << geracao << " s, PDF written in " << escrita
            << " s (" << fs::file_size(pdf) / (1024 * 1024) << " MiB), total " << geracao + escrita << " s\n";
  return geracao + escrita;
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long n = argc > 1 ? std::atol(argv[1]) : 10000;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  fs::create_directories(programa / "DADOS" / "ErroImp");
  platform::setProgramFolder(programa);
  Grava("112223330", n, LinhaTexto);
  Grava("11144477", n, LinhaComprovante);
  AnoRegistroTipo1() = "2009";
  {
    TFoRelatoErrosImp relato(true);
    relato.TotalLinhas = static_cast<int>(n);
    if (!relato.AbreArquivos("112223330")) return 1;
    Mede("import and analysis errors", relato.Relatorio, programa / "erros.pdf");
  }
  {
    TFoErrosImportCompr relato(static_cast<int>(n));
    if (!relato.AbreArquivos("11144477")) return 1;
    Mede("rejected income statements", relato.Relatorio, programa / "comprovantes.pdf");
  }
  std::cout << "peak memory: " << benchvesk::PicoMemoriaKb() / 1024 << " MiB\n";
  return 0;
}
