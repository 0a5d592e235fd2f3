// Replacing a table file under open cursors: they are closed, the file is
// renamed over, and they open again on the new file with their index and
// range; cursors of other tables and folders are left alone.
#include "platform/table/ClosedCursors.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace platform::table;
namespace fs = std::filesystem;

namespace {

TableStructure estrutura() {
  return TableStructure{{{"Codigo", FieldType::Text, 4}, {"Nome", FieldType::Text, 20}},
                        {{"Main", {"Codigo"}, true, false}, {"INome", {"Nome"}, false, true}}};
}

void preenche(const Database& db, const std::string& tabela, std::vector<std::pair<std::string, std::string>> linhas) {
  db.createTable(tabela, estrutura());
  Table t(db, tabela);
  t.open();
  for (const auto& [codigo, nome] : linhas) {
    t.insert();
    t.setValue("Codigo", codigo);
    t.setValue("Nome", nome);
    t.post();
  }
}

std::vector<std::string> nomes(Table& t) {
  std::vector<std::string> out;
  for (t.first(); !t.eof(); t.next()) out.push_back(t.value("Nome"));
  return out;
}

class ClosedCursorsTest : public ::testing::Test {
protected:
  testsupport::TempDir dir;
  Database dados{"GDLUMO", dir / "dados"};
  Database novos{"NOVOS", dir / "novos"};

  void SetUp() override {
    fs::create_directories(dir / "dados");
    fs::create_directories(dir / "novos");
    preenche(dados, "Bd8emp", {{"0001", "ANTIGO"}});
    preenche(dados, "tb8MSG", {{"0001", "MENSAGEM"}});
    preenche(novos, "Bd8emp", {{"0002", "BETA"}, {"0001", "ALFA"}, {"0003", "GAMA"}});
  }
  void substitui() { fs::rename(dir / "novos" / "bd8emp.db", dir / "dados" / "bd8emp.db"); }
};

// Without closing, a cursor would go on reading the file it opened; closed
// and opened again it reads the new one, in the order it had chosen.
TEST_F(ClosedCursorsTest, CursorsOfTheTableReadTheNewFileOnTheirIndex) {
  Database outroNome("OUTRO", dir / "dados" / ".");
  Table porNome(outroNome, "BD8EMP.DB");
  porNome.open();
  porNome.setIndexName("INome");
  Table mensagens(dados, "tb8msg");
  mensagens.open();
  Table fechada(dados, "Bd8emp");
  {
    ClosedCursors fechados(dados, {"Bd8emp.DB", "bd8vinc.DB"});
    EXPECT_EQ(fechados.count(), 1u);
    EXPECT_FALSE(porNome.active());
    EXPECT_TRUE(mensagens.active());
    substitui();
    fechados.reopen();
  }
  ASSERT_TRUE(porNome.active());
  EXPECT_EQ(porNome.indexName(), "INome");
  EXPECT_EQ(nomes(porNome), (std::vector<std::string>{"ALFA", "BETA", "GAMA"}));
  EXPECT_FALSE(fechada.active());
  EXPECT_EQ(nomes(mensagens), (std::vector<std::string>{"MENSAGEM"}));
}

// A cursor destroyed while closed is not touched again; the others open
// again when the guard goes, without an explicit reopen.
TEST_F(ClosedCursorsTest, DestroyedCursorsAreSkippedAndTheGuardReopens) {
  auto efemera = std::make_unique<Table>(dados, "bd8emp");
  efemera->open();
  Table exclusiva(dados, "bd8emp");
  exclusiva.open(OpenMode::Exclusive);
  {
    ClosedCursors fechados(dados, {"bd8emp"});
    EXPECT_EQ(fechados.count(), 2u);
    efemera.reset();
    substitui();
  }
  ASSERT_TRUE(exclusiva.active());
  EXPECT_EQ(nomes(exclusiva), (std::vector<std::string>{"ALFA", "BETA", "GAMA"}));
  // Still exclusive: another cursor cannot take the table.
  Table outra(dados, "bd8emp");
  EXPECT_THROW(outra.open(OpenMode::Exclusive), TableBusy);
}

} // namespace
