// Build step: makes the shipped tables of the data folder from the table
// script and its data files. Declaration tables already there are kept.
// The data files are first written into a staging folder with the names the
// rules compare converted (DadosOficiais.h); the tables are made from there.
// Every table is then checked as a file from outside would be, so a table
// that any SQLite tool would find damaged never ships.
//   gdlumo_mktables SCRIPT DATA_FOLDER STAGING_FOLDER OUTPUT_FOLDER
#include "gdlumo/tables/DadosOficiais.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/table/TableScript.h"

#include <cstdio>
#include <filesystem>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SCRIPT DATA_FOLDER STAGING_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  try {
    std::filesystem::path output = argv[4];
    if (!platform::ensureFolder(output)) {
      std::fprintf(stderr, "cannot create %s\n", argv[4]);
      return 1;
    }
    platform::table::Database database("GDLUMO", output);
    auto tables = platform::table::readTableScript(argv[1]);
    gdlumo::tabelas::PreparaDados(argv[2], argv[3]);
    platform::table::buildTables(database, tables, argv[3]);
    for (const auto& table : tables) database.verifyTable(table.name);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gdlumo_mktables: %s\n", e.what());
    return 1;
  }
  return 0;
}
