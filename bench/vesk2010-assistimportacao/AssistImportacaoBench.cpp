// The import of a declaration text of N beneficiaries (default 100,000,
// shaped as bench/vesk2010-importacao's) through the import wizard, driven
// offscreen through its pages, against TImportacaoArquivo::ImportaArquivo
// called directly with the declaration and the choices the wizard prepared
// on its pages, in the same run: each import goes into a new declaration of
// a program folder of its own; the two ways take turns, four times each, and
// the fastest of each is compared, by the clock and by processor time, which
// a busy machine disturbs less (the wizard pumps events, moves its gauge and
// reads the error files for its summary page). Run from the optimised build:
//   build/release/bench/vesk2010-assistimportacao/vesk2010_assistimportacao_bench [N]

#include "bench/comum/TextoBench.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/layout/analise/ImportacaoArquivo.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/wizards/importacao/AssistImportacao.h"

#include <QApplication>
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
  long armazenados = 0;
  std::uint16_t numero = 999;
};

// A program folder of its own for one import, drive C: on it.
bool Pasta(const fs::path& pasta) {
  if (!PreparaPrograma(pasta)) return false;
  platform::DriveTable::instance().set({{'C', platform::Drive{pasta, platform::DriveType::Fixed, 0}}});
  return true;
}

long Armazenados() {
  platform::fb::Transaction leitura(vesk::TColecao::ObtemBancoDeclaracao());
  platform::fb::Query conta(&leitura);
  conta.setSql("SELECT COUNT(*) FROM VESK_ITENS");
  conta.open();
  const long n = static_cast<long>(conta.field(0).asInt64());
  conta.close();
  leitura.commit();
  return n;
}

// The wizard over the text, taken to the preview (page 5): the declarant
// page filled from the file and confirmed as it stands.
bool AtePrevia(vesk::TFoAssistImportacao& a, const fs::path& texto) {
  a.BtnAvancar()->click();
  a.EdArquivo()->setText(QString::fromStdString(texto.string()));
  a.BtnAvancar()->click();
  a.BtnAvancar()->click();
  return a.PaginaAtual == 5;
}

// direta: ImportaArquivo with the wizard's declaration and choices; else
// Avançar on the preview, which runs the import and shows the summary.
Rodada Importa(const fs::path& pasta, const fs::path& texto, bool direta) {
  Rodada r;
  if (!Pasta(pasta)) return r;
  {
    vesk::TColecaoVesk catalogo;
    vesk::TFoAssistImportacao a(nullptr);
    if (!a.Prepara(catalogo, "")) {
      std::cerr << "the list of declarations could not be read\n";
      return r;
    }
    a.show();
    if (!AtePrevia(a, texto)) {
      std::cerr << "the wizard stopped on page " << a.PaginaAtual << "\n";
      return r;
    }
    const double cpu = SegundosCpu();
    const auto inicio = Relogio::now();
    if (direta) {
      // What the run of page 6 does before it calls the import.
      vesk::TVesk& v = a.DeclaracaoTrabalho();
      v.CalculaRegras2007();
      v.DefineOperacao(1);
      vesk::TArquivoVesk driver;
      vesk::TImportacaoArquivo importacao(driver);
      platform::CancelFlag cancelar;
      vesk::TParametrosImportacao p;
      p.decisao = &a;
      p.anoAssistente = a.Importa.Ano;
      vesk::TContadoresImportacao contadores;
      std::string nome;
      r.numero = importacao.ImportaArquivo(cancelar, catalogo, {}, nome, texto, v, contadores, p);
    } else {
      a.BtnAvancar()->click();
      r.numero = a.PaginaAtual == 7 ? a.ResultadoImportacao : 999;
    }
    r.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
    r.cpu = SegundosCpu() - cpu;
    r.armazenados = Armazenados();
    a.hide();
  }
  vesk::TColecao::FechaConexoes();
  // The next round's databases need the room.
  std::error_code ec;
  fs::remove_all(pasta, ec);
  return r;
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir raiz;
  const fs::path base = raiz.path().toStdString();
  platform::ScriptedDialogs dialogos;

  const fs::path texto = base / "Texto.txt";
  {
    if (!Pasta(base / "escrita")) return 1;
    const auto inicio = Relogio::now();
    if (!EscreveTexto(texto, n)) {
      std::cerr << "the writers failed\n";
      return 1;
    }
    std::cout << "text of " << n << " beneficiaries: " << static_cast<double>(fs::file_size(texto)) / (1024.0 * 1024.0)
              << " MiB written in " << std::chrono::duration<double>(Relogio::now() - inicio).count()
              << " s (setup)\n";
    vesk::TColecao::FechaConexoes();
  }

  double melhor[2] = {1e30, 1e30}, melhorCpu[2] = {1e30, 1e30};
  // Direct, wizard, wizard, direct, ...: neither way always runs first.
  const bool ordem[] = {true, false, false, true, true, false, false, true};
  for (int i = 0; i < 8; ++i) {
    const bool direta = ordem[i];
    const Rodada r = Importa(base / ("rodada" + std::to_string(i)), texto, direta);
    std::cout << (direta ? "ImportaArquivo directly: " : "through the wizard:       ") << "answered " << r.numero
              << ", " << r.armazenados << " items stored in " << r.segundos << " s (processor " << r.cpu
              << " s): " << static_cast<double>(r.armazenados) / r.segundos << " items/s\n";
    if (r.numero != 0 || r.armazenados != n) {
      for (const QString& t : dialogos.texts()) std::cerr << "message: " << t.toStdString() << "\n";
      return 1;
    }
    const int k = direta ? 0 : 1;
    melhor[k] = std::min(melhor[k], r.segundos);
    melhorCpu[k] = std::min(melhorCpu[k], r.cpu);
  }
  std::cout << "wizard / direct (fastest of each): " << melhor[1] / melhor[0] << " by the clock, "
            << melhorCpu[1] / melhorCpu[0] << " by processor time\n";
  for (const QString& t : dialogos.texts()) std::cout << "message: " << t.toStdString() << "\n";
  return 0;
}
