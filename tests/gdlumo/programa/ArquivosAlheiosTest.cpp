// The files a clerk or another program leaves beside the program's own
// (support/ArquivosAlheios.h), planted around the target of each writer,
// backup, restore and start clean-up of the program, each run to its end
// in a child program (EscritorFilhoMain.cpp) on real files, and the take-back
// of a restore killed in its swap: none of them
// may be deleted, replaced or changed in mode, owner or links, and each
// writer must have said it wrote.
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "platform/table/Table.h"
#include "support/ArquivosAlheios.h"
#include "support/MortesNaPasta.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ArquivosAlheiosGdlumo : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(discoC.path());
    gdlumo::teste::insereLinhas(banco, "bd8resp", {gdlumo::teste::responsavelPadrao()});
    gdlumo::teste::insereLinhas(banco, "Bd8emp", {gdlumo::teste::estabelecimentoPadrao()});
    std::vector<gdlumo::teste::Linha> vinculos;
    for (int i = 0; i < 20; ++i) {
      char pis[12];
      std::snprintf(pis, sizeof pis, "%011d", 10000000 + i);
      vinculos.push_back(gdlumo::teste::vinculoPadrao(pis, "EMPREGADO " + std::to_string(i)));
    }
    gdlumo::teste::insereLinhas(banco, "Bd8vinc", vinculos);
    // The work tables a retification records from: copies of the stored ones.
    for (const char* nome : {"bd8resp", "Bd8emp", "Bd8vinc"}) {
      const std::string trabalho = std::string("Te8") + (nome + 3);
      banco.deleteTable(trabalho);
      banco.createTable(trabalho, banco.structure(nome));
      gdlumo::teste::insereLinhas(banco, trabalho, gdlumo::teste::linhasDe(banco, nome));
    }
  }

  // The child runs the writer to its end: its exit code.
  // Killed instead at the vez-th change of a file of the data folder, when
  // vez is given. The boxes it showed go to caixas().
  int executa(const std::string& escritor, const fs::path& argumento, int vez = 0) {
    const testsupport::FimDoFilho f = testsupport::ExecutaFilho(
        {ESCRITOR_FILHO, escritor, programa.pasta().string(), discoC.path().string(), argumento.string()},
        vez ? programa.dados() : fs::path(), vez, {}, vez ? "muda *" : "*",
        {"QT_QPA_PLATFORM=offscreen", "ESCRITOR_CAIXAS=" + (saida.path() / "caixas.txt").string()});
    return f.morto ? -1 : f.codigo;
  }
  std::string caixas() const { return testsupport::readFile(saida.path() / "caixas.txt"); }

  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  testsupport::TempDir discoC;
  testsupport::TempDir saida;
};

TEST_F(ArquivosAlheiosGdlumo, NoOperationTouchesAFileItDidNotMake) {
  const fs::path transmite = programa.pasta() / "Transmite";
  const fs::path copias = programa.pasta() / "copias";
  const fs::path saida = programa.pasta() / "saida";
  for (const fs::path& p : {transmite, copias, saida}) fs::create_directories(p);
  const fs::path copia = copias / "Lumo2009_backup.bkp";
  const fs::path inicio = discoC.path() / "inicio.txt";
  struct Operacao {
    const char* escritor;
    fs::path argumento;  // the file the child is given
    fs::path pasta;      // where the fixture is planted
    std::string alvo;    // around the name of the file written there
    bool escreve = true; // the file named alvo is there after it
  };
  const Operacao operacoes[] = {
      {"declaracao", {}, transmite, "Lumo2009_123456780001950001G.dec"},
      {"retificacao", {}, transmite, "Lumo2009_123456780001950001R.dec"},
      {"resumo", saida / "Resumo.pdf", saida, "Resumo.pdf"},
      {"copia", copia, copias, "Lumo2009_backup.bkp"},
      {"restauracao", copia, programa.dados(), "bd8vinc.db"},
      {"inicio", inicio, programa.dados(), "bd8vinc.db", false},
      {"entrega", {}, discoC.path(), "Lumonet.ini"},
      {"pendentes", {}, programa.pasta(), "GDLumoPendentes.ini"},
      {"oferece", {}, programa.pasta(), "GDLumoPendentes.ini"},
      {"estrutura", {}, programa.dados(), "R01TXZZZ.$$$"},
  };
  for (const Operacao& o : operacoes) {
    SCOPED_TRACE(o.escritor);
    const testsupport::ArquivosAlheios alheios(o.pasta, o.alvo);
    EXPECT_EQ(executa(o.escritor, o.argumento), 0);
    if (o.escreve) {
      EXPECT_TRUE(fs::exists(o.pasta / o.alvo)) << o.alvo << " was not written";
    }
    EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
    std::error_code ec;
    for (const fs::path& p : alheios.Todos()) fs::remove(p, ec);
    fs::remove_all(o.pasta / "compartilhada", ec);
  }
}

// A restore of the tables killed in the middle of its swap (a table set
// aside), the fixture then planted beside the tables, in the run's folder
// and among the tables it set aside: the start that takes the swap back
// leaves every one of them as it was.
TEST_F(ArquivosAlheiosGdlumo, TheTakeBackOfAKilledRestoreTouchesNoFileItDidNotMake) {
  const fs::path copia = discoC.path() / "Lumo2009_backup.bkp";
  ASSERT_EQ(executa("copia", copia), 0);
  const fs::path inicio = discoC.path() / "inicio.txt";
  const auto anteriores = [&]() -> fs::path {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(programa.dados() / "Work", ec))
      if (fs::is_directory(e.path() / "anteriores") && !fs::is_empty(e.path() / "anteriores")) return e.path() / "anteriores";
    return {};
  };
  fs::path separados;
  for (int vez = 1; vez <= 60 && separados.empty(); ++vez) {
    ASSERT_EQ(executa("restaura", copia, vez), -1) << "the restore ended by itself before any table was set aside";
    separados = anteriores();
    if (separados.empty()) {
      ASSERT_EQ(executa("inicio", inicio), 0) << testsupport::readFile(inicio);
    }
  }
  ASSERT_FALSE(separados.empty()) << "no kill left a table set aside";
  std::string separado;
  for (const auto& e : fs::directory_iterator(separados)) separado = e.path().filename().string();
  const testsupport::ArquivosAlheios naPasta(programa.dados(), "bd8vinc.db");
  const testsupport::ArquivosAlheios naCorrida(separados.parent_path(), "bd8vinc.db");
  const testsupport::ArquivosAlheios nosSeparados(separados, separado);
  EXPECT_EQ(executa("inicio", inicio), 0) << testsupport::readFile(inicio);
  EXPECT_TRUE(testsupport::readFile(inicio).find("Nada foi restaurado") != std::string::npos)
      << testsupport::readFile(inicio);
  EXPECT_TRUE(fs::exists(programa.dados() / separado)) << separado << " was not put back";
  EXPECT_EQ(naPasta.Mudancas(), std::vector<std::string>{});
  EXPECT_EQ(naCorrida.Mudancas(), std::vector<std::string>{});
  EXPECT_EQ(nosSeparados.Mudancas(), std::vector<std::string>{});
}

// A table with a second name, or one the data folder reaches through a
// link, is not set aside by a restore, which would split its names or
// remove the link: the restore says it did not restore, and the table is
// as it was.
TEST_F(ArquivosAlheiosGdlumo, ARestoreDoesNotSplitALinkedTable) {
  const fs::path copia = discoC.path() / "Lumo2009_backup.bkp";
  ASSERT_EQ(executa("copia", copia), 0);
  const fs::path tabela = programa.dados() / "bd8vinc.db", fora = discoC.path() / "fora" / "bd8vinc.db";
  fs::create_directories(fora.parent_path());
  struct Caso {
    const char* nome;
    std::function<void()> liga, desliga;
  };
  const Caso casos[] = {
      {"a second name", [&] { fs::create_hard_link(tabela, fora); }, [&] { fs::remove(fora); }},
      {"a link", [&] { fs::rename(tabela, fora), fs::create_symlink(fora, tabela); },
       [&] { fs::remove(tabela), fs::rename(fora, tabela); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.liga();
    const std::string antes = testsupport::readFile(fora);
    const fs::file_status tipo = fs::symlink_status(tabela);
    EXPECT_EQ(executa("restaura", copia), 1);
    EXPECT_NE(caixas().find("Nada foi restaurado: o arquivo " + tabela.string() + " "), std::string::npos)
        << caixas();
    EXPECT_EQ(fs::symlink_status(tabela).type(), tipo.type());
    EXPECT_TRUE(fs::equivalent(tabela, fora));
    EXPECT_EQ(testsupport::readFile(fora), antes);
    caso.desliga();
  }
}

} // namespace
