#pragma once
// The labour-registry program running in-process for a test: a program
// folder with the shipped tables, its own instance guards, drive C: a
// folder of the test's, and the main window started over the rows the
// test lays first. The responsible row keeps the tips window off: it is
// modal and has its own tests.
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/ui/backup/CopiaTeste.h"
#include "gdlumo/ui/ProgramaGDLumo.h"
#include "gdlumo/ui/ugMultInst.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/processes/SingleInstance.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace programa_teste {

using Linha = std::map<std::string, std::string>;

class ProgramaEmExecucao : public ::testing::Test {
protected:
  void SetUp() override {
    platform::InstanceGuard::setFolder(guardas.path());
    platform::DriveTable::instance().set({{'C', {discoC.path(), platform::DriveType::Fixed, 0}}});
    Preenche();
    ASSERT_FALSE(sistema.Inicia().has_value()) << dialogos.texts().join("|").toStdString();
    mensagens.emplace();
  }
  void TearDown() override {
    mensagens.reset();
    gdlumo::LiberaGuardasInstancia();
    platform::InstanceGuard::setFolder({});
    platform::DriveTable::instance().reset();
  }

  // The rows the tables hold when the program starts.
  virtual void Preenche() { insere("bd8resp", {{{"InDicas", "True"}}}); }

  void insere(const char* tabela, const std::vector<Linha>& linhas) {
    platform::table::Table t(banco, tabela);
    t.open();
    for (const auto& l : linhas) {
      t.insert();
      for (const auto& [campo, valor] : l) t.setValue(campo, valor);
      t.post();
    }
  }

  // The declaration as stored: every row of the three tables.
  std::map<std::string, gdlumo_test::Linhas> Declaracao() const {
    std::map<std::string, gdlumo_test::Linhas> m;
    for (const char* t : {"Bd8emp", "Bd8vinc", "bd8resp"}) m[t] = gdlumo_test::LinhasDe(banco, t);
    return m;
  }

  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  testsupport::TempDir guardas;
  testsupport::TempDir discoC;
  platform::ScriptedDialogs dialogos;
  gdlumo::TProgramaGDLumo sistema;
  std::optional<cadastro_teste::MensagensGravadas> mensagens;
};

} // namespace programa_teste
