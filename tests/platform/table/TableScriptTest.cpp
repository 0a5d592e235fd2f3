// Shipped tables made from a script and data files: a fault in either stops
// the build with the file and line, instead of shipping a wrong table.
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::table;
using testsupport::cp;

namespace {

// Every test writes a script to t.def, parses it with readTableScript and, where rows matter,
// passes the tables to buildTables along with the directory that holds uf.txt. Built tables go to
// the dados subdirectory the database points at, apart from these inputs. Faults must arrive as a
// TableError whose text contains the expected fragment.
class TableScriptTest : public ::testing::Test {
protected:
  // Must stay declared before db, whose initializer uses it; on teardown the database then goes
  // before the directory.
  testsupport::TempDir dir;
  Database db{"GDLUMO", dir / "dados"};

  void SetUp() override { std::filesystem::create_directories(dir / "dados"); }

  std::vector<ScriptTable> script(const std::string& text) {
    testsupport::writeFile(dir / "t.def", text);
    return readTableScript(dir / "t.def");
  }
};

const char* const kScript =
    "# a comment\n"
    "table TbUf\n"
    "  field CoUf 2\n"
    "  field SgUf 2\n"
    "  field NoUf 19\n"
    "  field Ativo bool\n"
    "  index Main primary CoUf;SgUf\n"
    "  index ISgUf nocase SgUf\n"
    "  data uf.txt\n"
    "table Bd8emp keep\n"
    "  field AnBase 4\n";

TEST_F(TableScriptTest, BuildsTablesAndLoadsConvertedRows) {
  // The heading puts SgUf before CoUf, unlike the script, so values must be matched to fields by
  // name. The PA row ends in an empty Ativo and a carriage return, which must not count as a
  // value: the field is expected null.
  testsupport::writeFile(dir / "uf.txt", "# states\nSgUf\tCoUf\tNoUf\tAtivo\nSP\t35\tSão Paulo\t1\nPA\t15\tPará\t\r\n");
  auto tables = script(kScript);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_TRUE(tables[1].keep);
  EXPECT_TRUE(tables[0].structure.index("ISgUf")->caseInsensitive);
  buildTables(db, tables, dir.path());
  Table uf(db, "tbuf");
  uf.open();
  ASSERT_EQ(uf.recordCount(), 2);
  // Rows come in key order, not file order: 15 is first though 35 was loaded before it.
  EXPECT_EQ(uf.value("CoUf"), "15");
  EXPECT_EQ(uf.value("NoUf"), cp("Pará"));
  EXPECT_TRUE(uf.fieldByName("Ativo").isNull());
  uf.next();
  EXPECT_TRUE(uf.fieldByName("Ativo").asBoolean());
}

TEST_F(TableScriptTest, ScriptFaultsNameTheLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"field A 2\n", ":1:"},
      {"table T\n  field A 0\n", "bad field size"},
      {"table T\n  field A 2\n  field a 3\n", "twice"},
      {"table T\n  field A 2\n  index Main primary B\n", "unknown field B"},
      {"table T\n  field A 2\n  index Main unique A\n", "bad index kind"},
      {"table T sometimes\n", "table NAME [keep]"},
      {"table T\n  colour blue\n", ":2: unknown word colour"},
  };
  for (const auto& c : cases) {
    try {
      script(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST_F(TableScriptTest, DataFaultsStopTheLoad) {
  auto tables = script(kScript);
  struct Case {
    const char* data;
    const char* expected;
  };
  const Case cases[] = {
      {"CoUf\tSgUf\tNoUf\n35\tSP\tSão Paulo\n35\tSP\tDuplicado\n", ":3: duplicate key"},
      {"CoUf\tSgUf\tNoUf\n350\tSP\tSão Paulo\n", "CoUf longer than 2"},
      {"CoUf\tSgUf\tNoUf\n35\tSP\tSão Paulo \xe2\x82\xac\xe2\x88\x9e\n", "outside CP1252"},
      {"CoUf\tSgUf\tCapital\n", "no field Capital"},
      {"CoUf\tSgUf\tNoUf\n35\tSP\n", "expected 3 values"},
  };
  for (const auto& c : cases) {
    testsupport::writeFile(dir / "uf.txt", c.data);
    try {
      buildTables(db, tables, dir.path());
      ADD_FAILURE() << "accepted: " << c.data;
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

} // namespace
