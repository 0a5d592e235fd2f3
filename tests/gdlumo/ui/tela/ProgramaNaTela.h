#pragma once
// The whole program on a data folder of its own, for tests that look at its
// windows on the screen: the rows a test needs are stored first, then the
// program starts as the clerk starts it.
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ProgramaGDLumo.h"
#include "gdlumo/ui/ugMultInst.h"
#include "platform/windows/Dialogs.h"
#include "platform/processes/SingleInstance.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace gdlumo_test {

class ProgramaNaTela : public ::testing::Test {
protected:
  void SetUp() override {
    gdlumo::ParametrosPrograma() = gdlumo::TParametrosPrograma{};
    platform::InstanceGuard::setFolder(guardas.path());
  }
  void TearDown() override {
    gdlumo::LiberaGuardasInstancia();
    platform::InstanceGuard::setFolder({});
  }

  void insere(const char* tabela, const std::vector<limpa::Linha>& linhas) {
    platform::table::Table t(banco, tabela);
    t.open();
    for (const limpa::Linha& l : linhas) {
      t.insert();
      for (const auto& [campo, valor] : l) t.setValue(campo, valor);
      t.post();
    }
  }
  // Starts the program over the rows stored.
  void Inicia() {
    ASSERT_FALSE(programa.Inicia().has_value());
    QApplication::processEvents();
  }

  PastaPrograma pasta;
  platform::table::Database banco{"GDLUMO", pasta.dados()};
  testsupport::TempDir guardas;
  platform::ScriptedDialogs dialogos;
  gdlumo::TProgramaGDLumo programa;
};

} // namespace gdlumo_test
