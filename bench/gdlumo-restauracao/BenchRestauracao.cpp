// Restoring an archive of 200 MB of declaration tables (a links table of
// random rows, the establishments and the responsible row) through the
// restore window, driven by scripted answers: the engine's restore into the
// work folder, the check of every table, the upgrade's look at their
// columns and the replacement of the program's tables. Then, in the same
// run, the engine's restore of the same archive alone, into a folder that
// holds the tables of its previous run (as the window replaces the
// program's tables) and into an empty folder. Each is run three times,
// alternately, each after the writes of the one before went to disk; the
// best times and the ratios are printed.
#include "gdlumo/backup/TBackupFile.h"
#include "gdlumo/ui/backup/TfmRestore00.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using platform::table::Database;
using platform::table::Table;

namespace {

constexpr std::uint64_t kTotal = 200ull << 20;

std::string digitos(std::mt19937_64& g, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + g() % 10);
  return s;
}

// The three tables, the links one grown until the three reach 200 MB.
std::uint64_t PreparaTabelas(const fs::path& dados) {
  const Database banco("GDLUMO", dados);
  for (const auto& t : platform::table::readTableScript(GDLUMO_TABLE_SCRIPT))
    if (t.name == "Bd8emp" || t.name == "Bd8vinc" || t.name == "bd8resp") banco.createTable(t.name, t.structure);
  std::mt19937_64 g(7);
  Table emp(banco, "Bd8emp"), vinc(banco, "Bd8vinc"), resp(banco, "bd8resp");
  emp.open();
  vinc.open();
  resp.open();
  resp.insert();
  resp.setValue("NoResponsavelArquivo", "RESPONSAVEL");
  resp.post();
  emp.beginBatch(5'000);
  vinc.beginBatch(20'000);
  std::uint64_t tamanho = 0;
  for (int e = 0; tamanho < kTotal; ++e) {
    const std::string inscricao = digitos(g, 14);
    emp.insert();
    emp.setValue("AnBase", "2009");
    emp.setValue("CoCgcCeiEstabelecimento", inscricao);
    emp.setValue("NuPrefixoEstabelecimento", "00");
    emp.setValue("NoRazaoEstabelecimento", "EMPRESA " + digitos(g, 12));
    emp.post();
    for (int i = 0; i < 200; ++i) {
      vinc.insert();
      vinc.setValue("AnBase", "2009");
      vinc.setValue("CoCgcCeiEstabelecimento", inscricao);
      vinc.setValue("NuPrefixoEstabelecimento", "00");
      vinc.setValue("CoPisPasepEmpregado", digitos(g, 11));
      vinc.setValue("DaAdmissaoEmpregado", "0102" + std::to_string(1990 + g() % 20));
      vinc.setValue("NoEmpregado", "EMPREGADO " + digitos(g, 20));
      vinc.setValue("CoCbo", digitos(g, 6));
      vinc.setValue("VaSalContratualEmpregado", digitos(g, 9));
      vinc.setValue("TxtCBO", "OCUPACAO " + digitos(g, 30));
      vinc.post();
    }
    if (e % 50 == 0) {
      vinc.endBatch();
      vinc.beginBatch(20'000);
      tamanho = 0;
      for (const char* t : {"bd8emp.db", "bd8vinc.db", "bd8resp.db"}) tamanho += fs::file_size(dados / t);
    }
  }
  emp.endBatch();
  vinc.endBatch();
  tamanho = 0;
  for (const char* t : {"bd8emp.db", "bd8vinc.db", "bd8resp.db"}) tamanho += fs::file_size(dados / t);
  return tamanho;
}

double Segundos(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir tmp;
  const fs::path raiz = tmp.path().toStdString();
  const fs::path dados = raiz / "dados";
  fs::create_directories(dados);
  platform::setProgramFolder(raiz);
  platform::DriveTable::instance().set({{'C', {raiz, platform::DriveType::Fixed, 0}}});

  const std::uint64_t bytes = PreparaTabelas(dados);
  const fs::path arquivo = raiz / "Lumo2009_backup.bkp";
  {
    gdlumo::TBackupFile motor;
    motor.setBackupTitle("Lumo2009");
    if (!motor.Backup({(dados / "bd8*.db").string()}, arquivo.string())) {
      std::fprintf(stderr, "backup failed\n");
      return 1;
    }
  }
  std::printf("tables: %.1f MB, archive: %.1f MB\n", static_cast<double>(bytes) / (1 << 20),
              static_cast<double>(fs::file_size(arquivo)) / (1 << 20));

  double janela = 1e9, motorSobre = 1e9, motorVazia = 1e9;
  const auto restauraSo = [&](const fs::path& destino, double& melhor) {
    gdlumo::TBackupFile motor;
    ::sync();
    const auto inicio = std::chrono::steady_clock::now();
    const bool ok = motor.Restore(arquivo.string(), destino.string());
    melhor = std::min(melhor, Segundos(std::chrono::steady_clock::now() - inicio));
    return ok;
  };
  for (int vez = 0; vez < 3; ++vez) {
    {
      platform::ScriptedDialogs dialogos;
      gdlumo::TfmRestore00 restauracao;
      restauracao.show();
      dialogos.answer(platform::Result::Yes);
      dialogos.answerFile(QString::fromStdString(arquivo.string()));
      ::sync();
      const auto inicio = std::chrono::steady_clock::now();
      restauracao.bbAction()->click();
      janela = std::min(janela, Segundos(std::chrono::steady_clock::now() - inicio));
      if (dialogos.texts().value(1) != QString::fromUtf8("Restauração da cópia bem sucedida.")) {
        std::fprintf(stderr, "restore through the window failed: %s\n",
                     dialogos.texts().join(" | ").toUtf8().constData());
        return 1;
      }
    }
    const fs::path sobre = raiz / "motor", vazia = raiz / "vazia";
    fs::create_directories(sobre);
    fs::remove_all(vazia);
    fs::create_directories(vazia);
    if (!restauraSo(sobre, motorSobre) || !restauraSo(vazia, motorVazia)) {
      std::fprintf(stderr, "engine restore failed\n");
      return 1;
    }
  }
  std::printf("restore through the window:              %.3f s\n", janela);
  std::printf("engine restore alone, over its tables:   %.3f s  ratio %.2f (bound 1.20)\n", motorSobre,
              janela / motorSobre);
  std::printf("engine restore alone, into empty folder: %.3f s  ratio %.2f\n", motorVazia, janela / motorVazia);
  return 0;
}
