// A rebuild lays the shipped tables into a data folder the program has used:
// the tables are made by the build's own program and laid by the build's own
// rule (cmake/LayDataFile.cmake). What the user changed there stays, what the
// user left alone follows the new data files, what went missing comes back.
#include "platform/table/Database.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace platform::table;

namespace {

int executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

class ReconstrucaoTabelasTest : public ::testing::Test {
protected:
  // The tables a build makes from a folder of data files.
  fs::path constroi(const fs::path& dadosOficiais, const char* nome) {
    const fs::path saida = pasta / nome;
    EXPECT_EQ(executa("ASAN_OPTIONS=detect_leaks=0 '" MKTABLES "' '" +
                      (testsupport::sourceDir() / "gdlumo/tables/tabelas.def").string() + "' '" +
                      dadosOficiais.string() + "' '" + (pasta / nome).string() + "-preparados' '" + saida.string() +
                      "'"),
              0);
    return saida;
  }
  void lanca(const fs::path& tabelas) {
    ASSERT_EQ(executa("'" CMAKE_COMMAND "' -DSOURCE='" + tabelas.string() + "' -DFOLDER='" + dados().string() +
                      "' -P '" + (testsupport::sourceDir() / "cmake/LayDataFile.cmake").string() + "'"),
              0);
  }
  fs::path dados() const { return pasta / "programa" / "dados"; }

  bool temCodigo(const char* tabela, const char* campo, const std::string& codigo) {
    Database banco("GDLUMO", dados());
    Query q(banco);
    q.setSql({std::string("select ") + campo + " from " + tabela + " where " + campo + " = '" + codigo + "'"});
    q.open();
    const bool achou = q.recordCount() > 0;
    q.close();
    return achou;
  }

  testsupport::TempDir pasta;
};

TEST_F(ReconstrucaoTabelasTest, TheUsersTablesStayAndTheUntouchedOnesFollowTheBuild) {
  lanca(constroi(testsupport::sourceDir() / "gdlumo/tables/dados", "primeira"));
  ASSERT_TRUE(fs::exists(dados() / "bd8emp.db"));
  ASSERT_TRUE(fs::exists(dados() / "tb8cbo.db"));

  // The user stores an establishment; a restore brings back a union table
  // with a registration of its own.
  {
    Database banco("GDLUMO", dados());
    Table emp(banco, "Bd8emp");
    emp.open();
    emp.insert();
    emp.setValue("AnBase", "2009");
    emp.setValue("CoCgcCeiEstabelecimento", "11222333000181");
    emp.setValue("NuPrefixoEstabelecimento", "00");
    emp.post();
    emp.close();
    Table sindicatos(banco, "tbSindic");
    sindicatos.open();
    sindicatos.insert();
    sindicatos.setValue("CoCnpjCentrSindical", "33444555000172");
    sindicatos.post();
    sindicatos.close();
  }

  // The next build has a new occupation in its data files.
  const fs::path novos = pasta / "dados-novos";
  fs::copy(testsupport::sourceDir() / "gdlumo/tables/dados", novos);
  testsupport::writeFile(novos / "tb8cbo.txt",
                         testsupport::readFile(novos / "tb8cbo.txt") + "999991\tOcupacao de teste\t0\t0\n");
  const fs::path segunda = constroi(novos, "segunda");
  fs::remove(dados() / "tb8munic.db");  // lost meanwhile
  lanca(segunda);

  EXPECT_TRUE(temCodigo("Bd8emp", "CoCgcCeiEstabelecimento", "11222333000181"));
  EXPECT_TRUE(temCodigo("tbSindic", "CoCnpjCentrSindical", "33444555000172"));
  EXPECT_TRUE(temCodigo("tb8cbo", "CoCbo", "999991"));
  EXPECT_TRUE(temCodigo("tb8cbo", "CoCbo", "111105"));
  ASSERT_TRUE(fs::exists(dados() / "tb8munic.db"));
  EXPECT_EQ(testsupport::readFile(dados() / "tb8munic.db"), testsupport::readFile(segunda / "tb8munic.db"));

  // A table with the journal of an unfinished write beside it may hold the
  // user's data: kept until the write is over.
  const fs::path terceira = constroi(testsupport::sourceDir() / "gdlumo/tables/dados", "terceira");
  testsupport::writeFile(dados() / "tb8cbo.db-journal", "");
  lanca(terceira);
  EXPECT_TRUE(temCodigo("tb8cbo", "CoCbo", "999991"));
  fs::remove(dados() / "tb8cbo.db-journal");
  lanca(terceira);
  EXPECT_FALSE(temCodigo("tb8cbo", "CoCbo", "999991"));
  EXPECT_TRUE(temCodigo("Bd8emp", "CoCgcCeiEstabelecimento", "11222333000181"));

  // A table a restore brought back under its old spelling is that table:
  // kept, and no second file beside it.
  fs::rename(dados() / "tb8cbo.db", dados() / "TB8CBO.DB");
  fs::remove(dados() / ".tb8cbo.db.laid");
  lanca(segunda);
  EXPECT_FALSE(fs::exists(dados() / "tb8cbo.db"));
  EXPECT_FALSE(temCodigo("TB8CBO", "CoCbo", "999991"));
}

} // namespace
