#pragma once
// A declaration's database file removed, moved or replaced while its
// connection had it open (a file manager, a synchronising tool): the engine
// went on saving into the file it has open, which a removed file keeps only
// as long as the connection lasts. Its data are written back where the
// program looks for them, and the clerk is told what happened and where the
// data are.

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbFilePlace.h"

#include <filesystem>
#include <string>

namespace vesk {

// What became of a declaration's file and where its data went.
struct TArquivoRecuperado {
  std::filesystem::path arquivo;        // the declaration's file, by the name it was opened by
  platform::fb::FilePlace lugar;        // where that file stood
  std::filesystem::path destino;        // where the data were written, or the last place tried
  int erro = 0;                         // why they could not be written there (system error number)

  bool Gravado() const { return erro == 0 && !destino.empty(); }
  // One message for the clerk (CP1252): the file (in drive-letter form),
  // what happened to it, and where the data are.
  std::string Mensagem() const;
};

// The connection ends as fim says (a normal end commits what it holds, so
// that the file it had open holds everything saved); that file is then
// copied back under its own name when the name is free, else (or when that
// fails) beside it under NomeRecuperado. lugar: where the file stands
// (Database::filePlace), not at its name.
TArquivoRecuperado RecuperaArquivo(platform::fb::Database& banco, const platform::fb::FilePlace& lugar,
                                   platform::fb::Database::EndAction fim);

// The n-th name beside arquivo for the data of a declaration whose file
// lost its place: "<name>.recuperado", "<name>.1.recuperado", ... None ends
// in ".FDB", so that nothing that looks through the data folder for
// declaration databases takes it for one.
std::filesystem::path NomeRecuperado(const std::filesystem::path& arquivo, int n);

} // namespace vesk
