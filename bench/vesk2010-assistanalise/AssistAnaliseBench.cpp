// The analysis of a declaration text of N beneficiaries (default 200,000,
// shaped as bench/vesk2010-importacao's) through the analyse-and-write
// wizard, driven offscreen through its pages, against
// TAnaliseArquivo::AnalisaArquivo called directly with the declaration the
// wizard read from the text's first lines, in the same run. The two ways
// take turns, four times each, and the fastest of each is compared, by the
// clock and by processor time, which a busy machine disturbs less (the
// wizard pumps events and moves its gauge and counters). Run from the
// optimised build:
//   build/release/bench/vesk2010-assistanalise/vesk2010_assistanalise_bench [N]

#include "bench/comum/TextoBench.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "vesk2010/layout/analise/AnaliseArquivo.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/wizards/analise/AssistGeraAnalise.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using namespace benchvesk;

namespace {

struct Rodada {
  double segundos = 0;
  double cpu = 0;
  bool valido = false;
  vesk::TContadoresAnalise contadores;
};

// direta: AnalisaArquivo with the wizard's declaration; else Avançar on the
// sample page, which runs the analysis and shows the counts.
Rodada Analisa(const fs::path& texto, bool direta) {
  Rodada r;
  vesk::TFoAssistGeraAnalise a(nullptr);
  a.show();
  a.DBLCUF()->setEditText(QStringLiteral("DF"));
  a.BtnAvancar()->click();
  a.EdArquivo()->setText(QString::fromStdString(texto.string()));
  a.BtnAvancar()->click();
  a.BtnAvancar()->click();
  if (a.PaginaAtual != 4) {
    std::cerr << "the wizard stopped on page " << a.PaginaAtual << "\n";
    return r;
  }
  const double cpu = SegundosCpu();
  const auto inicio = Relogio::now();
  if (direta) {
    vesk::TArquivoVesk driver;
    vesk::TAnaliseArquivo analise(driver);
    platform::CancelFlag cancelar;
    std::string nome;
    r.valido = analise.AnalisaArquivo(cancelar, {}, nome, texto, a.Declaracao(), r.contadores, true);
  } else {
    a.BtnAvancar()->click();
    r.valido = a.PaginaAtual == 6;
    r.contadores = a.Contadores;
  }
  r.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
  r.cpu = SegundosCpu() - cpu;
  a.hide();
  return r;
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 200000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir raiz;
  const fs::path base = raiz.path().toStdString();
  platform::ScriptedDialogs dialogos;
  if (!PreparaPrograma(base)) return 1;
  platform::DriveTable::instance().set({{'C', platform::Drive{base, platform::DriveType::Fixed, 0}}});

  const fs::path texto = base / "Texto.txt";
  const auto inicio = Relogio::now();
  if (!EscreveTexto(texto, n)) {
    std::cerr << "the writers failed\n";
    return 1;
  }
  std::cout << "text of " << n << " beneficiaries: " << static_cast<double>(fs::file_size(texto)) / (1024.0 * 1024.0)
            << " MiB written in " << std::chrono::duration<double>(Relogio::now() - inicio).count()
            << " s (setup)\n";

  double melhor[2] = {1e30, 1e30}, melhorCpu[2] = {1e30, 1e30};
  // Direct, wizard, wizard, direct, ...: neither way always runs first.
  const bool ordem[] = {true, false, false, true, true, false, false, true};
  for (int i = 0; i < 8; ++i) {
    const bool direta = ordem[i];
    const Rodada r = Analisa(texto, direta);
    const int lidos = r.contadores.beneficiariosAceitos;
    std::cout << (direta ? "AnalisaArquivo directly: " : "through the wizard:      ") << (r.valido ? "passed" : "FAILED")
              << ", " << lidos << " beneficiaries, " << r.contadores.erros << " errors, " << r.contadores.avisos
              << " warnings in " << r.segundos << " s (processor " << r.cpu << " s): " << lidos / r.segundos
              << " beneficiaries/s\n";
    if (!r.valido || lidos != n) {
      for (const QString& t : dialogos.texts()) std::cerr << "message: " << t.toStdString() << "\n";
      return 1;
    }
    const int k = direta ? 0 : 1;
    melhor[k] = std::min(melhor[k], r.segundos);
    melhorCpu[k] = std::min(melhorCpu[k], r.cpu);
  }
  std::cout << "wizard / direct (fastest of each): " << melhor[1] / melhor[0] << " by the clock, "
            << melhorCpu[1] / melhorCpu[0] << " by processor time\n";
  vesk::TColecao::FechaConexoes();
  return 0;
}
