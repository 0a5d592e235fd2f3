// The pieces under the restore window: which files belong to the declaration
// tables, the volume size, putting restored tables in place all or none, and
// the upgrade of old tables one column at a time.
#include "CopiaTeste.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/ui/backup/CopiaSeguranca.h"
#include "gdlumo/ui/backup/InstalacaoTabelas.h"
#include "support/TestSupport.h"

#include <algorithm>

using namespace gdlumo;
using namespace gdlumo_test;
using platform::table::Database;

namespace {

TEST(CopiaTabelasLumo, FilesOfTheThreeTables) {
  struct Caso {
    const char* nome;
    const char* tabela; // "" none
    bool dasTabelas;
  } casos[] = {
      {"bd8emp.db", "bd8emp", true},     {"Bd8Vinc.DB", "bd8vinc", true}, {"BD8RESP.DB", "bd8resp", true},
      {"bd8emp.PX", "", true},           {"bd8vinc", "", true},           {"bd8emp.db-journal", "", true},
      {"tb8msg.db", "", false},          {"bd8empx.db", "", false},       {"xbd8emp.db", "", false},
      {"bd8emp.db.bak", "", true},       {"Lumo2009_backup.bkp", "", false},
  };
  for (const auto& c : casos) {
    const auto tabela = TabelaDoArquivo(c.nome);
    EXPECT_EQ(tabela.value_or(""), c.tabela) << c.nome;
    EXPECT_EQ(ArquivoDasTabelas(c.nome), c.dasTabelas) << c.nome;
  }
}

TEST(CopiaTabelasLumo, VolumeSizeFollowsTheFreeSpace) {
  EXPECT_EQ(TamanhoVolume(1'457'664), 1'437'664);
  EXPECT_EQ(TamanhoVolume(2'000'000'000), 1'999'980'000);
  EXPECT_EQ(TamanhoVolume(2'000'000'001), 2'000'000'000);
  EXPECT_EQ(TamanhoVolume(500'000'000'000ull), 2'000'000'000);
  EXPECT_EQ(TamanhoVolume(30'000), 10'000);
  EXPECT_EQ(TamanhoVolume(0), -20'000);
}

// A rename of the swap that fails at a chosen step, as a full or failing
// disk would.
class InstalacaoFalha : public TInstalacaoTabelas {
public:
  InstalacaoFalha(const Database& dados, int falha) : TInstalacaoTabelas(dados), falha_(falha) {}
  int renomeacoes = 0;

protected:
  bool Renomeia(const fs::path& de, const fs::path& para) override {
    if (++renomeacoes == falha_) {
      errno = EIO;
      return false;
    }
    return TInstalacaoTabelas::Renomeia(de, para);
  }

private:
  int falha_;
};

class InstalacaoTabelasTest : public CopiaTeste {
protected:
  void SetUp() override {
    Preenche(dados, 2, 3, "ANTIGO");
    fs::create_directories(programa.pasta() / "novas");
    for (const char* t : {"bd8emp.db", "bd8vinc.db", "bd8resp.db"})
      fs::copy_file(programa.dados() / t, programa.pasta() / "novas" / t);
    Preenche(novas, 4, 1, "NOVO");
  }
  // What the installation left in the data folder: hidden files, its work
  // folder.
  std::vector<std::string> Ocultos() const {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(programa.dados()))
      if ((e.path().filename().string()[0] == '.' && e.path().extension() != ".laid") ||
          e.path().filename() == "Work")
        nomes.push_back(e.path().filename().string());
    return nomes;
  }
  Database novas{"NOVAS", programa.pasta() / "novas"};
};

// The cursors of the data modules read the new tables afterwards.
TEST_F(InstalacaoTabelasTest, ReplacesEveryTableAndReopensTheCursors) {
  const auto esperadas = [&] {
    std::map<std::string, Linhas> m;
    for (const char* t : {"Bd8emp", "Bd8vinc", "bd8resp"}) m[t] = LinhasDe(novas, t);
    return m;
  }();
  TdmEntradaDados entrada(programa.dados());
  entrada.ta8Empresa.open();
  entrada.ta8Empreg.open();
  ASSERT_EQ(entrada.ta8Empresa.recordCount(), 2);
  {
    TInstalacaoTabelas instalacao(dados);
    for (const char* t : {"bd8emp", "bd8vinc", "bd8resp"})
      ASSERT_TRUE(instalacao.Prepara(novas.tableFile(t), t)) << t;
    ASSERT_TRUE(instalacao.Confirma());
  }
  EXPECT_EQ(Declaracoes(), esperadas);
  ASSERT_TRUE(entrada.ta8Empresa.active());
  EXPECT_EQ(entrada.ta8Empresa.recordCount(), 4);
  EXPECT_EQ(entrada.ta8Empreg.recordCount(), 4);
  EXPECT_TRUE(Ocultos().empty());
}

// A restored table keeps who may read and write the clerk's table: it takes
// the mode of the one it replaces.
TEST_F(InstalacaoTabelasTest, ARestoredTableTakesTheModeOfTheOneItReplaces) {
  fs::permissions(dados.tableFile("bd8emp"), fs::perms(0640));
  fs::permissions(dados.tableFile("bd8vinc"), fs::perms(0600));
  for (const char* t : {"bd8emp", "bd8vinc", "bd8resp"}) fs::permissions(novas.tableFile(t), fs::perms(0644));
  const Linhas esperadas = LinhasDe(novas, "Bd8emp");
  {
    TInstalacaoTabelas instalacao(dados);
    for (const char* t : {"bd8emp", "bd8vinc", "bd8resp"})
      ASSERT_TRUE(instalacao.Prepara(novas.tableFile(t), t)) << t;
    ASSERT_TRUE(instalacao.Confirma());
  }
  EXPECT_EQ(fs::status(dados.tableFile("bd8emp")).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(dados.tableFile("bd8vinc")).permissions(), fs::perms(0600));
  EXPECT_EQ(LinhasDe(dados, "Bd8emp"), esperadas);
}

// Whichever rename fails, the old tables are all back under their names and
// nothing gathered stays behind.
TEST_F(InstalacaoTabelasTest, AFailingRenameBringsEveryOldTableBack) {
  const auto antes = Declaracoes();
  TdmEntradaDados entrada(programa.dados());
  entrada.ta8Empresa.open();
  // Each old table set aside, then its new one put in: six renames.
  for (int passo = 1; passo <= 6; ++passo) {
    {
      InstalacaoFalha instalacao(dados, passo);
      for (const char* t : {"bd8emp", "bd8vinc", "bd8resp"}) {
        fs::copy_file(novas.tableFile(t), programa.pasta() / "copia.db", fs::copy_options::overwrite_existing);
        ASSERT_TRUE(instalacao.Prepara(programa.pasta() / "copia.db", t));
      }
      EXPECT_FALSE(instalacao.Confirma()) << passo;
      EXPECT_EQ(instalacao.Resultado(), TTrocaTabelas::Resultado::Desfeita) << passo;
    }
    EXPECT_EQ(Declaracoes(), antes) << passo;
    EXPECT_TRUE(Ocultos().empty()) << passo;
    EXPECT_TRUE(entrada.ta8Empresa.active());
    EXPECT_EQ(entrada.ta8Empresa.recordCount(), 2);
  }
  InstalacaoFalha instalacao(dados, 0);
  for (const char* t : {"bd8emp", "bd8vinc", "bd8resp"}) ASSERT_TRUE(instalacao.Prepara(novas.tableFile(t), t));
  ASSERT_TRUE(instalacao.Confirma());
  EXPECT_EQ(instalacao.renomeacoes, 6);
  EXPECT_EQ(LinhasDe(dados, "Bd8emp").size(), 4u);
  EXPECT_TRUE(Ocultos().empty());
}

// Tables of older versions lack ten columns; each is added on its own, so a
// table that got part of them is completed and a table absent is left out.
TEST(AtualizaTabelasAntigas, AddsEachMissingColumnOnItsOwn) {
  testsupport::TempDir dir;
  Database banco("GDLUMO", dir.path());
  const char* novasVinc[] = {"TxtCBO",        "TxtVinculo",   "TxtAdmisao", "TxtRaca",
                             "TxtDesligamento", "TxtInstrucao", "TxtSalario", "TxtNacionalidade"};
  for (const auto& t : platform::table::readTableScript(PastaPrograma::script())) {
    if (t.name != "Bd8emp" && t.name != "Bd8vinc") continue;
    auto estrutura = t.structure;
    // The establishments already got their first new column.
    std::erase_if(estrutura.fields, [&](const auto& f) {
      return f.name == "TxtNatJur" || std::find(std::begin(novasVinc), std::end(novasVinc), f.name) != std::end(novasVinc);
    });
    banco.createTable(t.name, estrutura);
  }
  {
    platform::table::Table vinc(banco, "Bd8vinc");
    vinc.open();
    vinc.insert();
    vinc.setValue("NoEmpregado", "ANTIGO");
    vinc.post();
  }
  EXPECT_EQ(AtualizaTabelasAntigas(banco), 9);
  const auto vinc = banco.structure("Bd8vinc");
  for (const char* c : novasVinc) EXPECT_NE(vinc.field(c), nullptr) << c;
  EXPECT_EQ(vinc.field("TxtSalario")->size, 10);
  EXPECT_EQ(vinc.field("TxtNacionalidade")->size, 30);
  EXPECT_EQ(banco.structure("Bd8emp").field("TxtNatJur")->size, 200);
  EXPECT_EQ(LinhasDe(banco, "Bd8vinc").size(), 1u);
  EXPECT_EQ(AtualizaTabelasAntigas(banco), 0);
}

} // namespace
