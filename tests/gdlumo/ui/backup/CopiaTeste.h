#pragma once
// A program folder with the shipped tables and declarations of its own, the
// drive table pointing C: at it, scripted dialogs that can change the disk
// when a volume is asked for, and the backup and restore windows driven
// through their buttons.
#include "gdlumo/backup/TBackupFile.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/ui/backup/TfmBackup00.h"
#include "gdlumo/ui/backup/TfmRestore00.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace gdlumo_test {

namespace fs = std::filesystem;
using Linhas = std::vector<std::vector<std::string>>;

// Every row of a table in key order, every field.
inline Linhas LinhasDe(const platform::table::Database& banco, const std::string& tabela) {
  platform::table::Table t(banco, tabela);
  t.open();
  Linhas linhas;
  for (t.first(); !t.eof(); t.next()) {
    std::vector<std::string> linha;
    for (int i = 0; i < t.fieldCount(); ++i) linha.push_back(t.field(i).asString());
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

// Runs its action when a box with a text beginning so is shown.
class DialogosComDisco : public platform::ScriptedDialogs {
public:
  std::function<void(const QString&)> aoMostrar;
  int message(const platform::MessageRequest& pedido) override {
    if (aoMostrar) aoMostrar(pedido.text);
    return ScriptedDialogs::message(pedido);
  }
};

class CopiaTeste : public ::testing::Test {
protected:
  CopiaTeste() {
    platform::DriveTable::instance().set({{'C', {programa.pasta(), platform::DriveType::Fixed, 0}}});
  }
  ~CopiaTeste() override { platform::DriveTable::instance().reset(); }

  // n establishments of 2009 with v links each and the responsible row; the
  // mark makes one filling differ from another.
  static void Preenche(const platform::table::Database& banco, int n, int v, const std::string& marca) {
    platform::table::Table emp(banco, "Bd8emp"), vinc(banco, "Bd8vinc"), resp(banco, "bd8resp");
    emp.open();
    vinc.open();
    resp.open();
    emp.emptyTable();
    vinc.emptyTable();
    resp.emptyTable();
    vinc.beginBatch();
    for (int e = 0; e < n; ++e) {
      const std::string inscricao = std::to_string(11222333000100LL + e);
      emp.insert();
      emp.setValue("AnBase", "2009");
      emp.setValue("CoCgcCeiEstabelecimento", inscricao);
      emp.setValue("NuPrefixoEstabelecimento", "00");
      emp.setValue("NoRazaoEstabelecimento", testsupport::cp("PADARIA SÃO JOÃO ") + marca);
      emp.post();
      for (int i = 0; i < v; ++i) {
        vinc.insert();
        vinc.setValue("AnBase", "2009");
        vinc.setValue("CoCgcCeiEstabelecimento", inscricao);
        vinc.setValue("NuPrefixoEstabelecimento", "00");
        vinc.setValue("CoPisPasepEmpregado", std::to_string(12000000000LL + e * 1000 + i));
        vinc.setValue("DaAdmissaoEmpregado", "01022005");
        vinc.setValue("NoEmpregado", testsupport::cp("JOSÉ DA CONCEIÇÃO ") + marca + " " + std::to_string(i));
        vinc.post();
      }
    }
    vinc.endBatch();
    resp.insert();
    resp.setValue("NoResponsavelArquivo", testsupport::cp("MARIA CONTÁBIL ") + marca);
    resp.post();
  }

  std::map<std::string, Linhas> Declaracoes() const {
    std::map<std::string, Linhas> m;
    for (const char* t : {"Bd8emp", "Bd8vinc", "bd8resp"}) m[t] = LinhasDe(dados, t);
    return m;
  }
  Linhas Mensagens() const { return LinhasDe(dados, "tb8MSG"); }

  // Iniciar of the backup window with this archive chosen.
  void Grava(const fs::path& arquivo) {
    gdlumo::TfmBackup00 janela;
    janela.show();
    dialogos.answerFile(QString::fromStdString(arquivo.string()));
    janela.bbAction()->click();
    EXPECT_FALSE(janela.isVisible());
  }
  // Iniciar of the restore window: Yes, then this archive.
  void Restaura(const fs::path& arquivo, gdlumo::TfmRestore00* janela = nullptr) {
    gdlumo::TfmRestore00 propria;
    if (!janela) janela = &propria;
    janela->show();
    dialogos.answer(platform::Result::Yes);
    dialogos.answerFile(QString::fromStdString(arquivo.string()));
    janela->bbAction()->click();
    EXPECT_FALSE(janela->isVisible());
  }

  // An archive written by the engine alone from files of a folder.
  static void Arquiva(const std::vector<fs::path>& arquivos, const fs::path& arquivo,
                      const std::string& titulo = "Lumo2009") {
    gdlumo::TBackupFile motor;
    motor.setBackupTitle(titulo);
    std::vector<std::string> lista;
    for (const auto& a : arquivos) lista.push_back(a.string());
    ASSERT_TRUE(motor.Backup(lista, arquivo.string()));
  }

  // A slow disk under the window's engine until the flag is set: a run
  // lasts long enough for the window's events to be handled while it goes on.
  static void DiscoLento(gdlumo::TJanelaCopia& janela, const bool& ate) {
    janela.Motor().OnProgress = [&ate, andamento = janela.Motor().OnProgress](
                                    gdlumo::TBackupFile& motor, const std::string& nome, int percentual, bool& continua) {
      andamento(motor, nome, percentual, continua);
      if (!ate) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }

  bool TrabalhoExiste() const { return fs::exists(programa.dados() / "Work"); }

  PastaPrograma programa;
  platform::table::Database dados{"GDLUMO", programa.dados()};
  DialogosComDisco dialogos;
};

} // namespace gdlumo_test
