// The finder of recorded delivery files over 1,000 delivery files in 100
// year folders (20 declarants, 5 years each, 10 files a year, a receipt
// beside every other one) on drive C:, with a diskette in A: and an empty
// drive E:. Times the search alone, the search with the list written to
// Geradas.xml, and the finder frame (search, file, grid of 1,000 rows), each
// the best of five runs, in the three modes.
//   build/release/bench/vesk2010-pesquisa/vesk2010_pesquisa_bench [files a folder]

#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/PesquisaDeclaracoes.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Fixed-width header: fields fill positions 1 to 124, blanks pad to 374, and CR LF makes 376
// bytes. The number must have at most 14 digits, as a longer one would wrap the unsigned padding
// count. Every third n (0, 3, 6) gets flag "1".
std::string Cabecalho(const std::string& ni, const std::string& ano, int n) {
  std::string r = "VESK    2010" + ano + "2080" + (n % 3 ? "0" : "1") + ni + std::string(14 - ni.size(), ' ') +
                  (ni.size() == 11 ? "1" : "2") + "100";
  std::string nome = "DECLARANTE NUMERO " + ni;
  nome.resize(60, ' ');
  r += nome + "  " + std::to_string(1000000000 + n) + "1" + std::string(11, ' ') + "0";
  r.resize(374, ' ');
  return r + "\r\n";
}

// Runs the work five times and keeps the shortest time in seconds, so the work must be repeatable.
// 1e9 only has to exceed any real run.
double Melhor(const std::function<void()>& trabalho) {
  double melhor = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto inicio = std::chrono::steady_clock::now();
    trabalho();
    melhor = std::min(melhor, std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
  }
  return melhor;
}

} // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform plugin when constructed; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // An argument that is not a number gives 0, and so empty year folders.
  const int porPasta = argc > 1 ? std::atoi(argv[1]) : 10;
  QTemporaryDir pasta;
  const fs::path raiz = pasta.path().toStdString();
  for (const char* p : {"c", "a", "e", "prog/DADOS"}) fs::create_directories(raiz / p);
  platform::DriveTable::instance().set({{'A', platform::Drive{raiz / "a", platform::DriveType::Removable, 0}},
                                        {'C', platform::Drive{raiz / "c", platform::DriveType::Fixed, 0}},
                                        {'E', platform::Drive{raiz / "e", platform::DriveType::Removable, 0}}});
  platform::setProgramFolder(raiz / "prog");

  const std::string corpo(4096, 'x');
  int arquivos = 0, pastas = 0;
  for (int d = 0; d < 20; ++d) {
    // Odd d gives 11 digits (d = 1: 10000007919), even d gives 14 (d = 2: 10000000209458);
    // Cabecalho tells the two kinds apart by that length.
    const std::string ni = d % 2 ? std::to_string(10000000000LL + d * 7919) : std::to_string(10000000000000LL + d * 104729);
    for (int a = 0; a < 5; ++a) {
      const std::string ano = std::to_string(2005 + a);
      const fs::path p = raiz / "c" / "Declaracoes Gravadas OZT" / "Vesk2010" / ni / ano;
      fs::create_directories(p);
      ++pastas;
      for (int n = 0; n < porPasta; ++n) {
        const std::string base = p / (ni + "-VESK-2010-" + ano + "-ORIGI-NORMAL" + std::to_string(n));
        // The running total, not n, numbers the header, so no two files on C: share that number.
        // The temporary stream closes at the end of the statement, before any search.
        std::ofstream(base + ".dec", std::ios::binary) << Cabecalho(ni, ano, arquivos) << corpo;
        if (n % 2) std::ofstream(base + ".REC", std::ios::binary) << "HC";
        ++arquivos;
      }
    }
  }
  // Same number and year as the d = 0, 2009 folder on C:, but on the diskette, and not counted in
  // the total printed below.
  std::ofstream(raiz / "a" / ("10000000000000-VESK-2010-2009-ORIGI-NORMAL.dec"), std::ios::binary)
      << Cabecalho("10000000000000", "2009", 0);
  std::cout << arquivos << " delivery files in " << pastas << " year folders on C:\n";

  for (std::uint8_t modo : {0, 1, 2}) {
    vesk::TPesquisaDeclaracoes pesquisa;
    pesquisa.Modo = modo;
    std::size_t achadas = 0;
    const double so = Melhor([&] { achadas = pesquisa.Pesquisa().size(); });
    // Searches again inside the timing, so the cost of writing the list is this figure less the
    // search alone.
    const double comXml = Melhor([&] {
      const auto linhas = pesquisa.Pesquisa();
      vesk::TPesquisaDeclaracoes::GravaGeradas(linhas);
    });
    // Built and set to its mode outside the timing; the five runs share this frame and list.
    vesk::TFrPesquisaDeclaracoes frame;
    frame.SetaModo(modo);
    std::vector<std::string> lista;
    const double janela = Melhor([&] { frame.Pesquisa(lista); });
    // Without the int cast the 8-bit mode would print as a character. Seconds times 1000 give
    // milliseconds.
    std::cout << "mode " << int(modo) << ": " << achadas << " found; search " << so * 1000 << " ms, with Geradas.xml "
              << comXml * 1000 << " ms, finder frame " << janela * 1000 << " ms\n";
  }
  return 0;
}
