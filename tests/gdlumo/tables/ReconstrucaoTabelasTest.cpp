// A rebuild lays the shipped tables into a data folder the program has used:
// the tables are made by the build's own program and laid by the build's own
// rule (gdlumo/tables/LancaTabelas.cmake). What the user changed there stays,
// what the user left alone follows the new data files, whatever the program
// rewrote without changing a row ("Indexar Arquivos"), and what went missing
// comes back.
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/TfmGeraIndice.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::table;

namespace {

int executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// A line of a data file, changed.
struct Mudanca {
  const char* arquivo;
  std::string antes, depois;
};

const std::map<std::string, std::string> kEstabelecimento = {
    {"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", "11222333000181"}, {"NuPrefixoEstabelecimento", "00"}};

class ReconstrucaoTabelasTest : public ::testing::Test {
protected:
  // The tables a build makes from a folder of data files (and a table script).
  fs::path constroi(const fs::path& dadosOficiais, const char* nome,
                    const fs::path& script = testsupport::sourceDir() / "gdlumo/tables/tabelas.def") {
    const fs::path saida = pasta / nome;
    EXPECT_EQ(executa("ASAN_OPTIONS=detect_leaks=0 '" MKTABLES "' '" + script.string() + "' '" +
                      dadosOficiais.string() + "' '" + (pasta / nome).string() + "-preparados' '" + saida.string() +
                      "'"),
              0);
    return saida;
  }
  // Lays them as the build does; what the build printed.
  std::string lanca(const fs::path& tabelas) {
    const fs::path saida = pasta / "lancamento.txt";
    EXPECT_EQ(std::system(("'" CMAKE_COMMAND "' -DSOURCE='" + tabelas.string() + "' -DFOLDER='" + dados().string() +
                           "' -DCONTENT='" CONTEUDO "' -P '" +
                           (testsupport::sourceDir() / "gdlumo/tables/LancaTabelas.cmake").string() + "' >'" +
                           saida.string() + "' 2>&1")
                              .c_str()),
              0);
    return testsupport::readFile(saida);
  }
  fs::path dados() const { return pasta / "programa" / "dados"; }

  // The data files of the repository with some lines changed.
  fs::path dadosCom(const char* nome, const std::vector<Mudanca>& mudancas) {
    const fs::path novos = pasta / nome;
    fs::copy(testsupport::sourceDir() / "gdlumo/tables/dados", novos);
    for (const Mudanca& m : mudancas) {
      std::string texto = testsupport::readFile(novos / m.arquivo);
      const auto onde = texto.find(m.antes);
      EXPECT_NE(onde, std::string::npos) << m.antes;
      if (onde != std::string::npos) texto.replace(onde, m.antes.size(), m.depois);
      testsupport::writeFile(novos / m.arquivo, texto);
    }
    return novos;
  }
  static bool mesmo(const fs::path& a, const fs::path& b) { return testsupport::readFile(a) == testsupport::readFile(b); }

  // Ferramentas > "Indexar Arquivos" > "Iniciar" in the program on that folder.
  void reindexa() {
    const fs::path anterior = platform::programFolder();
    platform::setProgramFolder(pasta / "programa");
    {
      platform::ScriptedDialogs dialogos;
      gdlumo::TdmGDLumo codigos(dados());
      gdlumo::TdmEntradaDados entrada(dados());
      gdlumo::TfmGeraIndice janela;
      janela.Inicia();
      EXPECT_EQ(dialogos.texts().join("|").toStdString(), "Arquivos indexados com sucesso.");
    }
    platform::setProgramFolder(anterior);
  }

  void insere(const char* tabela, const std::map<std::string, std::string>& linha) {
    const Database banco("GDLUMO", dados());
    Table t(banco, tabela);
    t.open();
    t.insert();
    for (const auto& [campo, valor] : linha) t.setValue(campo, valor);
    t.post();
    t.close();
  }

  std::string valor(const char* tabela, const char* campo, const char* chave, const std::string& codigo) {
    Database banco("GDLUMO", dados());
    Query q(banco);
    q.setSql({std::string("select ") + campo + " from " + tabela + " where " + chave + " = '" + codigo + "'"});
    q.open();
    std::string v = q.eof() ? "<none>" : q.value(campo);
    q.close();
    return v;
  }

  bool temCodigo(const char* tabela, const char* campo, const std::string& codigo) {
    return valor(tabela, campo, campo, codigo) != "<none>";
  }

  testsupport::TempDir pasta;
};

TEST_F(ReconstrucaoTabelasTest, TheUsersTablesStayAndTheUntouchedOnesFollowTheBuild) {
  lanca(constroi(testsupport::sourceDir() / "gdlumo/tables/dados", "primeira"));
  ASSERT_TRUE(fs::exists(dados() / "bd8emp.db"));
  ASSERT_TRUE(fs::exists(dados() / "tb8cbo.db"));

  // The user stores an establishment; a restore brings back a union table
  // with a registration of its own.
  insere("Bd8emp", kEstabelecimento);
  insere("tbSindic", {{"CoCnpjCentrSindical", "33444555000172"}});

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
  EXPECT_TRUE(mesmo(dados() / "tb8munic.db", segunda / "tb8munic.db"));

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

// The three cases below start alike: a folder laid by a build, where the
// clerk stored an establishment and then ran "Indexar Arquivos", which
// rewrites the table files without changing a row.
class ReindexadaTest : public ReconstrucaoTabelasTest {
protected:
  void SetUp() override {
    lanca(constroi(testsupport::sourceDir() / "gdlumo/tables/dados", "primeira"));
    insere("Bd8emp", kEstabelecimento);
    const std::string antes = testsupport::readFile(dados() / "tb8cnae.db");
    reindexa();
    ASSERT_FALSE(testsupport::readFile(dados() / "tb8cnae.db") == antes) << "the reindex no longer rewrites the file";
  }
};

const Mudanca kArroz{"tb8cnae.txt", "Cultivo de arroz\n", "Cultivo de arroz irrigado\n"};

TEST_F(ReindexadaTest, ANewerShippedTableIsLaid) {
  const std::string saida = lanca(constroi(dadosCom("dados-novos", {kArroz}), "segunda"));
  EXPECT_EQ(valor("tb8cnae", "NoCnae", "CoCnae", "0111301"), "Cultivo de arroz irrigado") << saida;
  EXPECT_EQ(saida.find("Kept"), std::string::npos) << saida;
}

TEST_F(ReindexadaTest, ATableChangedByARowIsKeptAndNamed) {
  const Database banco("GDLUMO", dados());
  Table cnae(banco, "tb8cnae");
  cnae.open();
  ASSERT_TRUE(cnae.findKey({"0111302"}));
  cnae.edit();
  cnae.setValue("NoCnae", "Milho da casa");
  cnae.post();
  cnae.close();
  const fs::path segunda =
      constroi(dadosCom("dados-novos", {kArroz, {"tb8cbo.txt", "\tInCriticaCbo\n", "\tInCriticaCbo\n999991\tOcupacao nova\t0\t0\n"}}),
               "segunda");
  const std::string saida = lanca(segunda);
  EXPECT_EQ(valor("tb8cnae", "NoCnae", "CoCnae", "0111302"), "Milho da casa");
  EXPECT_EQ(valor("tb8cnae", "NoCnae", "CoCnae", "0111301"), "Cultivo de arroz");
  EXPECT_NE(saida.find("Kept " + (dados() / "tb8cnae.db").string()), std::string::npos) << saida;
  // Another table, reindexed alike and unchanged, follows the build.
  EXPECT_TRUE(mesmo(dados() / "tb8cbo.db", segunda / "tb8cbo.db"));
  EXPECT_EQ(valor("tb8cbo", "NoCbo", "CoCbo", "999991"), "Ocupacao nova") << saida;
}

// Whatever changed in the build's own declaration tables, the clerk's stay:
// with rows, reindexed and still empty (employees), untouched (the
// responsible person, which the reindex leaves as it is).
TEST_F(ReindexadaTest, TheClerksDataTablesAreLeftAlone) {
  std::map<std::string, std::string> antes;
  for (const char* t : {"bd8emp.db", "bd8vinc.db", "bd8resp.db"}) antes[t] = testsupport::readFile(dados() / t);
  const fs::path script = pasta / "tabelas.def";
  std::string definicoes = testsupport::readFile(testsupport::sourceDir() / "gdlumo/tables/tabelas.def");
  for (const char* tabela : {"table Bd8emp keep\n", "table Bd8vinc keep\n", "table bd8resp keep\n"}) {
    const auto onde = definicoes.find(tabela);
    ASSERT_NE(onde, std::string::npos) << tabela;
    definicoes.insert(onde + std::string(tabela).size(), "  field CoNovo 3\n");
  }
  testsupport::writeFile(script, definicoes);
  const fs::path segunda = constroi(testsupport::sourceDir() / "gdlumo/tables/dados", "segunda", script);
  ASSERT_FALSE(mesmo(segunda / "bd8resp.db", pasta / "primeira" / "bd8resp.db"));
  ASSERT_TRUE(mesmo(dados() / "bd8resp.db", pasta / "primeira" / "bd8resp.db"));
  const std::string saida = lanca(segunda);
  for (const auto& [tabela, conteudo] : antes)
    EXPECT_TRUE(testsupport::readFile(dados() / tabela) == conteudo) << tabela << "\n" << saida;
  EXPECT_EQ(valor("Bd8emp", "AnBase", "CoCgcCeiEstabelecimento", "11222333000181"), "2009");
}

} // namespace
