#pragma once
// A declaration's database file removed, moved or replaced while its
// connection had it open (a file manager, a synchronising tool): the engine
// went on saving into the file it has open, which a removed file keeps only
// as long as something holds it open. Its data are written back where the
// program looks for them, or, where that folder cannot take them, where the
// clerk is told they are; a removed file is held open until a copy of it
// exists and was read back.
//
// This is the one writer into the data folder that does not go through its
// door (TPastaDados) and so does not ask the gate: the engine then holds the
// only copy of the data, and a door kept shut by a restore left unfinished
// must not cost the clerk a declaration.

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbFilePlace.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vesk {

// What became of a declaration's file and where its data went.
struct TArquivoRecuperado {
  // A place tried for the data: the name written, or the last name tried
  // there, and why the data could not be written there (system error
  // number; 0 when they were, and read back).
  struct Tentativa {
    std::filesystem::path destino;
    int erro = 0;
  };
  std::filesystem::path arquivo;  // the declaration's file, by the name it was opened by
  platform::fb::FilePlace lugar;  // where that file stood
  std::vector<Tentativa> tentativas;  // in order; the last one took the data when Gravado
  // The file, held open while its data are written nowhere else and it has
  // no name left.
  platform::fb::KeptFile aberto;

  bool Gravado() const { return !tentativas.empty() && tentativas.back().erro == 0; }
  // The file has no name left: its data exist only as long as it is held
  // open (by the connection, or by aberto).
  bool UnicaCopia() const { return lugar.state == platform::fb::FilePlace::State::Removed; }
  // One message for the clerk (CP1252): the file (in drive-letter form),
  // what happened to it, where the data could not be written and why, and
  // where they are.
  std::string Mensagem() const;
};

// The places, in order, that may take the data of the declaration's file
// arquivo: its folder (the data folder); then, for data that nothing else
// holds under a name the clerk can be told, the program folder and the
// user's folder (drive C:). A folder comes once.
std::vector<std::filesystem::path> LugaresDosDados(const std::filesystem::path& arquivo, bool outros);

// Writes the data r.aberto holds to the first place that takes them: in the
// data folder under the file's own name when that is free, else beside it
// under NomeRecuperado; when the data folder cannot take them and the file
// has no other name the clerk can be told (removed, or moved no one knows
// where), in the program folder, then in the user's folder, under the
// file's name or NomeRecuperado. Each copy is read back before it counts.
// Once one does, r.aberto lets go of the file; otherwise it keeps it.
void GravaDados(TArquivoRecuperado& r);

// While the connection still has its file open: the engine's pages are
// written to the file and a copy of it made (GravaDados). The connection
// goes on.
TArquivoRecuperado PreservaArquivo(platform::fb::Database& banco);

// The connection ends as fim says (a normal end commits what it holds, so
// that the file it had open holds everything saved), and its file is
// copied as GravaDados copies it. lugar: where the file stands
// (Database::filePlace), not at its name. preservado: what PreservaArquivo
// made of this connection's file, when it made a copy: that copy is
// compared with the file as the end left it and made anew when it differs;
// one that cannot be brought up to date so counts for nothing, and the file
// is copied as GravaDados copies it.
TArquivoRecuperado RecuperaArquivo(platform::fb::Database& banco, const platform::fb::FilePlace& lugar,
                                   platform::fb::Database::EndAction fim,
                                   const TArquivoRecuperado* preservado = nullptr);

// The n-th name in the folder of arquivo for the data of a declaration
// whose file lost its place: "<name>.recuperado", "<name>.1.recuperado",
// ... None ends in ".FDB", so that nothing that looks through the data
// folder for declaration databases takes it for one.
std::filesystem::path NomeRecuperado(const std::filesystem::path& arquivo, int n);

} // namespace vesk
