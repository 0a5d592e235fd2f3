// The shipped tables as the build makes them: every table of the start
// check, the codes the rules name, the messages the program shows and the
// public code lists they carry.
#include "gdlumo/data/DmGDLumo.h"
#include "platform/files/Paths.h"
#include "platform/table/Query.h"
#include "TabelasGDLumo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

using namespace platform::table;

namespace {

// The 25 table files the program checks at start, as it spells them.
const char* const kTabelasIniciais[] = {
    "BD8EMP.DB",   "BD8VINC.DB",  "BD8RESP.DB",  "TB8BASE.DB",  "TB8CBO.DB",   "TB8CNAE.DB",  "TB8DESL.DB",
    "TB8FXCEP.DB", "TB8INSTR.DB", "TB8MSG.DB",   "TB8MUNIC.DB", "TB8NACIO.DB", "TB8RACA.DB",  "TB8TPADM.DB",
    "TB8TPSAL.DB", "TBUF.DB",     "TBUFCEP.DB",  "TB8VINC.DB",  "TB8AFAST.DB", "tbEmpreg.db", "tbSindic.db",
    "tbTrab.db",   "PISINDEV.db", "TB8NATJU.DB", "tbDefi.DB"};

// The build's program folders: SUITE_DIST_DIR, else the one named in the
// cache of the build folder that holds this test.
std::filesystem::path pastaDistribuicao() {
  if (const char* dist = std::getenv("SUITE_DIST_DIR"); dist && *dist) return dist;
  for (auto pasta = platform::programFolder(); !pasta.empty() && pasta != pasta.root_path();
       pasta = pasta.parent_path()) {
    std::ifstream cache(pasta / "CMakeCache.txt");
    for (std::string linha; std::getline(cache, linha);)
      if (linha.rfind("SUITE_DIST_DIR:", 0) == 0) return linha.substr(linha.find('=') + 1);
  }
  return {};
}

TEST(TabelasDistribuidas, TheBuildLaysEveryTableOfTheStartCheck) {
  auto dist = pastaDistribuicao();
  ASSERT_FALSE(dist.empty()) << "no build folder with SUITE_DIST_DIR";
  auto dados = dist / "gdlumo" / "dados";
  for (const char* nome : kTabelasIniciais)
    EXPECT_TRUE(platform::existsNoCase(dados / nome)) << nome << " missing in " << dados;
}

class TabelasDoScript : public ::testing::Test {
protected:
  gdlumo_test::PastaPrograma programa;
  Database banco{"GDLUMO", programa.dados()};

  std::set<std::string> codigos(const char* tabela, const char* campo) {
    std::set<std::string> out;
    Table t(banco, tabela);
    t.open();
    for (t.first(); !t.eof(); t.next()) out.insert(t.value(campo));
    return out;
  }
};

TEST_F(TabelasDoScript, ScriptMakesTheTwentyFiveTablesWithTheirKeys) {
  auto tabelas = readTableScript(gdlumo_test::PastaPrograma::script());
  EXPECT_EQ(tabelas.size(), 25u);
  for (const char* nome : kTabelasIniciais) EXPECT_TRUE(banco.tableExists(nome)) << nome;
  EXPECT_EQ(banco.structure("Bd8emp").fields.size(), 56u);
  EXPECT_EQ(banco.structure("Bd8vinc").fields.size(), 100u);
  EXPECT_EQ(banco.structure("bd8resp").fields.size(), 27u);
  EXPECT_TRUE(banco.structure("bd8resp").indexes.empty());
  EXPECT_TRUE(banco.structure("tbUfCep").indexes.empty());
  EXPECT_EQ(banco.structure("Bd8vinc").primaryIndex()->fields.size(), 11u);
  auto uf = banco.structure("TbUf");
  EXPECT_EQ(uf.primaryIndex()->fields, (std::vector<std::string>{"CoUf", "SgUf"}));
  ASSERT_NE(uf.index("ISgUf"), nullptr);
  EXPECT_TRUE(uf.index("ISgUf")->caseInsensitive);
  // Every code table but the state ranges has a primary index "Main".
  for (const auto& t : tabelas) {
    if (!t.keep && t.name != "tbUfCep") {
      EXPECT_NE(t.structure.index("Main"), nullptr) << t.name;
    }
  }
  // The declaration tables ship empty.
  for (const char* nome : {"Bd8emp", "Bd8vinc", "bd8resp"}) {
    Table t(banco, nome);
    t.open();
    EXPECT_TRUE(t.isEmpty()) << nome;
  }
}

TEST_F(TabelasDoScript, ARebuildKeepsTheDeclarationTables) {
  {
    Table t(banco, "Bd8emp");
    t.open();
    t.insert();
    t.setValue("AnBase", "2009");
    t.post();
  }
  buildTables(banco, readTableScript(gdlumo_test::PastaPrograma::script()),
              testsupport::sourceDir() / "gdlumo/tables/dados");
  Table t(banco, "Bd8emp");
  t.open();
  EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(TabelasDoScript, EveryCodeNamedByARuleIsInItsTable) {
  struct Caso {
    const char* tabela;
    const char* campo;
    std::vector<std::string> exigidos;
  };
  const Caso casos[] = {
      {"tb8vinc", "CoVinculo",
       {"10", "15", "20", "25", "30", "31", "35", "40", "50", "55", "60", "65", "70", "75", "80", "90", "95", "96",
        "97"}},
      {"tb8DESL", "CoCausaDesligamento",
       {"11", "21", "30", "31", "60", "70", "71", "72", "73", "74", "75", "76", "78", "79", "80"}},
      {"tb8Afast", "CoAfastamento", {"10", "20", "30", "40", "50", "60", "70"}},
      {"tb8NATJU", "CoNaturezaJuridica", {"1015", "1031", "1040", "1074", "1104", "1139", "1163"}},
      // The withdrawn occupations the rule refuses with "3747" need no row:
      // it answers them before it reads the table.
      {"tb8cbo", "CoCbo", {"111105", "111110", "111230", "111235", "111240", "111245", "111250", "111255"}},
      {"tb8Cnae", "CoCnae", {"8112500"}},
      {"tb8NACIO", "CoNacionalidade", {"10", "20"}},
      {"tb8INSTR", "CoInstrucao", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"}},
      {"tb8TPSAL", "CoTipoSalarioContratual", {"1"}},
      {"TB8base", "MeDataBase", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}},
  };
  for (const auto& caso : casos) {
    auto presentes = codigos(caso.tabela, caso.campo);
    for (const auto& codigo : caso.exigidos)
      EXPECT_TRUE(presentes.count(codigo)) << caso.tabela << " lacks " << codigo;
  }
  // Codes are zero-padded to their field's width; the occupations' families
  // have their own four digits.
  for (const auto& [tabela, campo] : std::vector<std::pair<const char*, const char*>>{
           {"tb8vinc", "CoVinculo"}, {"tb8cbo", "CoCbo"}, {"tb8Cnae", "CoCnae"}, {"tb8NATJU", "CoNaturezaJuridica"},
           {"tb8INSTR", "CoInstrucao"}, {"tb8DESL", "CoCausaDesligamento"}, {"tb8Afast", "CoAfastamento"}})
    for (const auto& codigo : codigos(tabela, campo))
      if (std::string(tabela) != "tb8cbo" || codigo.size() != 4) {
        EXPECT_EQ(static_cast<int>(codigo.size()), banco.structure(tabela).field(campo)->size) << tabela << " " << codigo;
      }
}

// The data rows of a data file of the repository (no comment, no header).
long LinhasDeDados(const char* arquivo) {
  std::ifstream in(testsupport::sourceDir() / "gdlumo/tables/dados" / arquivo);
  long linhas = 0;
  bool cabecalho = true;
  for (std::string linha; std::getline(in, linha);) {
    if (linha.empty() || linha[0] == '#') continue;
    if (cabecalho) cabecalho = false;
    else ++linhas;
  }
  return linhas;
}

TEST_F(TabelasDoScript, OccupationsAndActivitiesAreTheWholePublicLists) {
  // Every occupation of the classification's list, every family, every
  // activity subclass, each once.
  struct Contagem {
    const char* sql;
    long esperado;
  };
  const Contagem contagens[] = {
      {"select count(*) as n from tb8cbo where length(CoCbo) = 6", 2643},
      {"select count(*) as n from tb8cbo where length(CoCbo) = 4", 622},
      {"select count(*) as n from tb8cbo", LinhasDeDados("tb8cbo.txt")},
      {"select count(*) as n from tb8Cnae where length(CoCnae) = 7", 1358},
      {"select count(*) as n from tb8Cnae", LinhasDeDados("tb8cnae.txt")},
      // Every occupation under a family of the table.
      {"select count(*) as n from tb8cbo o where length(o.CoCbo) = 6 and"
       " substr(o.CoCbo, 1, 4) not in (select CoCbo from tb8cbo where length(CoCbo) = 4)",
       0},
      // Every code carries its own title, never empty nor a generic
      // "citada" text; the register's "not informed" mark is no activity.
      {"select count(*) as n from tb8cbo where trim(NoCbo) = '' or NoCbo like '%citada%'", 0},
      {"select count(*) as n from tb8Cnae where trim(NoCnae) = '' or CoCnae = '8888888'", 0},
  };
  Query q(banco);
  for (const auto& c : contagens) {
    q.setSql({c.sql});
    q.open();
    EXPECT_EQ(q.intValue("n"), c.esperado) << c.sql;
  }
  // Titles keep their accents (the table's text is CP1252 through the layer).
  const std::pair<const char*, const char*> titulos[] = {
      {"848305", "Padeiro"},
      {"421125", "Operador de caixa"},
      {"8483", "PADEIROS,CONFEITEIROS E AFINS"},
      {"223405", "Farmac\xEAutico"},
      {"773410", "Operador de m\xE1quina de cortina d'\xE1gua (produ\xE7\xE3o de m\xF3veis)"},
  };
  Table cbo(banco, "tb8cbo");
  cbo.open();
  for (const auto& [codigo, titulo] : titulos) {
    ASSERT_TRUE(cbo.findKey({codigo})) << codigo;
    EXPECT_EQ(cbo.value("NoCbo"), titulo) << codigo;
  }
  Table cnae(banco, "tb8Cnae");
  cnae.open();
  ASSERT_TRUE(cnae.findKey({"4721102"}));
  EXPECT_EQ(cnae.value("NoCnae"), "Padaria e confeitaria com predomin\xE2ncia de revenda");
}

TEST_F(TabelasDoScript, SchoolingMarksOnlyWhereTheLawReservesTheOccupation) {
  struct Caso {
    const char* cbo;
    bool analfabeto; // InCriticaAna: not open to an illiterate
    bool superior;   // InCriticaCbo: complete higher education
  };
  const Caso casos[] = {
      {"848305", false, false}, // baker
      {"421125", false, false}, // cashier
      {"411005", false, false}, // office assistant
      {"252105", false, false}, // administrator
      {"261125", true, false},  // journalist
      {"231340", true, false},  // mathematics teacher
      {"261525", false, false}, // poet
      {"412110", true, false},  // data-entry operator
      {"225125", true, true},   // physician
      {"241005", true, true},   // lawyer
      {"252210", true, true},   // accountant
      {"214205", true, true},   // civil engineer
      {"214280", false, false}, // technologist in building
      {"111325", true, true},   // judge
      {"111305", false, false}, // minister of the supreme court
      {"111105", false, false}, // senator
  };
  Table cbo(banco, "tb8cbo");
  cbo.open();
  for (const auto& c : casos) {
    ASSERT_TRUE(cbo.findKey({c.cbo})) << c.cbo;
    EXPECT_EQ(cbo.fieldByName("InCriticaAna").asBoolean(), c.analfabeto) << c.cbo;
    EXPECT_EQ(cbo.fieldByName("InCriticaCbo").asBoolean(), c.superior) << c.cbo;
  }
  // A family is a heading: never marked.
  for (cbo.first(); !cbo.eof(); cbo.next())
    if (cbo.value("CoCbo").size() == 4) {
      EXPECT_FALSE(cbo.fieldByName("InCriticaAna").asBoolean() || cbo.fieldByName("InCriticaCbo").asBoolean())
          << cbo.value("CoCbo");
    }
}

TEST_F(TabelasDoScript, EveryMessageTheProgramUsesHasARowOfAKnownKind) {
  std::ifstream lista(testsupport::sourceDir() / "gdlumo/tables/mensagens-usadas.txt");
  ASSERT_TRUE(lista.good());
  Table msg(banco, "tb8MSG");
  msg.open();
  int lidos = 0;
  for (std::string linha; std::getline(lista, linha);) {
    if (linha.empty() || linha[0] == '#') continue;
    ++lidos;
    ASSERT_TRUE(msg.findKey({linha})) << "no message " << linha;
    std::string tipo = msg.value("TpMensagem");
    EXPECT_TRUE(tipo == "CNF" || tipo == "WAR" || tipo == "INF" || tipo == "ERR") << linha << " " << tipo;
    EXPECT_FALSE(msg.value("TxMensagem").empty()) << linha;
  }
  EXPECT_GT(lidos, 0);
  // Questions are the ones whose answer the forms compare with "mrNo".
  for (const char* pergunta : {"1001", "1005", "1050", "3532", "3699"}) {
    ASSERT_TRUE(msg.findKey({pergunta}));
    EXPECT_EQ(msg.value("TpMensagem"), "CNF") << pergunta;
  }
}

TEST_F(TabelasDoScript, StatesMunicipalitiesAndPostalRangesAgree) {
  auto ufs = codigos("TbUf", "CoUf");
  EXPECT_EQ(ufs.size(), 27u);
  Query q(banco);
  q.setSql({"select count(*) as n from tb8MUNIC where length(CoMunicipio) = 7"});
  q.open();
  EXPECT_EQ(q.intValue("n"), 5570);
  // Every municipality belongs to a state, has its postal ranges, and every
  // state has a range of its own.
  q.setSql({"select count(*) as n from tb8MUNIC m where length(m.CoMunicipio) = 7 and",
            "(substr(m.CoMunicipio, 1, 2) not in (select CoUf from TbUf)",
            " or m.CoMunicipio not in (select CoMunicipio from tb8FXCEP))"});
  q.open();
  EXPECT_EQ(q.intValue("n"), 0);
  q.setSql({"select count(*) as n from TbUf where CoUf not in (select CoUf from tbUfCep)",
            "or CoUf not in (select CoMunicipio from tb8MUNIC)"});
  q.open();
  EXPECT_EQ(q.intValue("n"), 0);
}

} // namespace
