// The pending-forms record at an end: each run replaces its own entries as
// its end goes on (what a form stored meanwhile is forgotten), leaving what
// other runs kept; a record it cannot read is never written over.
#include "gdlumo/ui/fim/FormulariosPendentes.h"
#include "platform/files/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gdlumo::TFormularioPendente;

class RegistroDoFim : public ::testing::Test {
protected:
  void SetUp() override {
    anterior_ = platform::programFolder();
    platform::setProgramFolder(programa_.path());
    if (const char* d = std::getenv("XDG_DATA_HOME")) dados_ = d;
    ::setenv("XDG_DATA_HOME", usuario_.path().c_str(), 1);
  }
  void TearDown() override {
    platform::setProgramFolder(anterior_);
    if (dados_) ::setenv("XDG_DATA_HOME", dados_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }

  static TFormularioPendente Resp(const std::string& nome) { return {"Responsavel", {}, {{"deNome", nome}}}; }

  testsupport::TempDir programa_;
  testsupport::TempDir usuario_;
  fs::path anterior_;
  std::optional<std::string> dados_;
};

TEST_F(RegistroDoFim, EachEndOfThisRunReplacesItsOwnEntriesAndLeavesTheOthers) {
  ASSERT_TRUE(gdlumo::GuardaPendentes({Resp("DE OUTRA EXECUCAO")}));
  ASSERT_TRUE(gdlumo::GuardaDestaExecucao({Resp("ANTES DA CRITICA"), {"NovaDeclaracao", {}, {{"deRazao", "X"}}}}));
  EXPECT_EQ(gdlumo::LePendentes(),
            (std::vector<TFormularioPendente>{Resp("DE OUTRA EXECUCAO"), Resp("ANTES DA CRITICA"),
                                              {"NovaDeclaracao", {}, {{"deRazao", "X"}}}}));
  // The form stored meanwhile: only what is left stays.
  ASSERT_TRUE(gdlumo::GuardaDestaExecucao({{"NovaDeclaracao", {}, {{"deRazao", "X"}}}}));
  EXPECT_EQ(gdlumo::LePendentes(), (std::vector<TFormularioPendente>{
                                       Resp("DE OUTRA EXECUCAO"), {"NovaDeclaracao", {}, {{"deRazao", "X"}}}}));
  ASSERT_TRUE(gdlumo::GuardaDestaExecucao({}));
  EXPECT_EQ(gdlumo::LePendentes(), std::vector<TFormularioPendente>{Resp("DE OUTRA EXECUCAO")});
}

TEST_F(RegistroDoFim, ARunThatKeepsNothingWritesNoRecord) {
  ASSERT_TRUE(gdlumo::GuardaDestaExecucao({}));
  for (const fs::path& r : gdlumo::RegistrosPendentes()) EXPECT_FALSE(fs::exists(r)) << r;
}

// The program folder's record cannot be read (here a folder stands in its
// place): it is left as it is, and the user's data folder takes the entries.
TEST_F(RegistroDoFim, ARecordThatCannotBeReadIsLeftAndTheNextPlaceTakesThem) {
  const std::vector<fs::path> registros = gdlumo::RegistrosPendentes();
  ASSERT_EQ(registros.size(), 2u);
  ASSERT_EQ(registros[0].parent_path(), programa_.path());
  fs::create_directory(registros[0]);
  testsupport::writeFile(registros[0] / "dentro", "do outro");
  ASSERT_TRUE(gdlumo::GuardaDestaExecucao({Resp("CONTABIL EXATA")}));
  EXPECT_TRUE(fs::is_directory(registros[0]));
  EXPECT_EQ(testsupport::readFile(registros[0] / "dentro"), "do outro");
  EXPECT_EQ(gdlumo::LePendentes(), std::vector<TFormularioPendente>{Resp("CONTABIL EXATA")});
  ASSERT_TRUE(gdlumo::GuardaDestaExecucao({}));
  EXPECT_TRUE(gdlumo::LePendentes().empty());
}

} // namespace
