#pragma once
// A program folder whose "dados" holds every shipped table made from the
// repository's table script and data files, as the build makes them: the
// data files converted into a staging folder first.
#include "gdlumo/tables/DadosOficiais.h"
#include "platform/files/Paths.h"
#include "platform/table/TableScript.h"
#include "support/TestSupport.h"

#include <filesystem>

namespace gdlumo_test {

class PastaPrograma {
public:
  PastaPrograma() {
    std::filesystem::create_directories(dados());
    auto tabelas = platform::table::readTableScript(script());
    gdlumo::tabelas::PreparaDados(testsupport::sourceDir() / "gdlumo/tables/dados", dir_.path() / "oficiais");
    platform::table::buildTables(platform::table::Database("GDLUMO", dados()), tabelas, dir_.path() / "oficiais");
    anterior_ = platform::programFolder();
    platform::setProgramFolder(dir_.path());
  }
  ~PastaPrograma() { platform::setProgramFolder(anterior_); }

  std::filesystem::path pasta() const { return dir_.path(); }
  std::filesystem::path dados() const { return dir_.path() / "dados"; }
  static std::filesystem::path script() { return testsupport::sourceDir() / "gdlumo/tables/tabelas.def"; }

private:
  testsupport::TempDir dir_;
  std::filesystem::path anterior_;
};

} // namespace gdlumo_test
