#pragma once
// Test fixtures over the two databases the build lays into the program's
// data folder: each test gets a program folder of its own with fresh copies.

#include "platform/files/Paths.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "support/TestSupport.h"
#include "vesk2010/model/banco/Colecao.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace bancosteste {

namespace fs = std::filesystem;

// The data folder laid out by the build: SUITE_DIST_DIR when the test runs
// with it, else the "dist" folder of the build tree this test belongs to.
inline fs::path pastaDadosConstruida() {
  if (const char* d = std::getenv("SUITE_DIST_DIR"); d && *d) {
    const fs::path p = fs::path(d) / "vesk2010" / "DADOS";
    if (fs::exists(p / "Vesk.FDB")) return p;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    const fs::path candidata = p / "dist" / "vesk2010" / "DADOS";
    if (fs::exists(candidata / "Vesk.FDB")) return candidata;
  }
  return {};
}

// A program folder with copies of both shipped databases in DADOS; the
// process-wide connections and flags start afresh and are closed at the end.
class ProgramaComBancos : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path origem = pastaDadosConstruida();
    ASSERT_FALSE(origem.empty()) << "the build has not laid out the databases";
    anterior = platform::programFolder();
    fs::create_directories(dados());
    fs::copy_file(origem / "Vesk.FDB", dados() / "Vesk.FDB");
    fs::copy_file(origem / "VESK2010PD.FDB", dados() / "VESK2010PD.FDB");
    platform::setProgramFolder(dir.path());
    reinicia();
  }

  void TearDown() override {
    reinicia();
    platform::setProgramFolder(anterior);
  }

  static void reinicia() {
    vesk::TColecao::FechaConexoes();
    vesk::TColecao::DefineBancoControleInutilizavel(false);
    vesk::TColecao::DefineBancoDeclaracaoInutilizavel(false);
    vesk::TColecao::DefineEncerramento(nullptr);
  }

  fs::path dados() const { return dir.path() / "DADOS"; }

  // Runs statements on a database file through a connection of its own.
  static void executa(const fs::path& arquivo, std::initializer_list<const char*> comandos) {
    platform::fb::Database db(arquivo.string());
    db.connect();
    platform::fb::Transaction t(&db);
    for (const char* c : comandos) {
      platform::fb::Query q(&t);
      q.setSql(c);
      q.execute();
    }
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }

  testsupport::TempDir dir;
  fs::path anterior;
};

} // namespace bancosteste
