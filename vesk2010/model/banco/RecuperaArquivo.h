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
  // Where the copy that took the data, when not under the file's own name,
  // is recorded (CopiasGuardadas.h); empty when it is not, the system's
  // error of the last record tried in erroRegistro.
  std::filesystem::path registro;
  int erroRegistro = 0;
  // Another file has the declaration's name now, and the data are not in
  // it.
  bool nomeOcupado = false;
  // A copy made earlier that could not be brought up to date: where it is,
  // without the last changes (under another name, or, when it could not be
  // renamed, still under the declaration's name: anteriorNoNome).
  std::filesystem::path anterior;
  bool anteriorNoNome = false;

  bool Gravado() const { return !tentativas.empty() && tentativas.back().erro == 0; }
  // The data were written, but not under the file's own name: nobody finds
  // them there unless told.
  bool ForaDoNome() const { return Gravado() && tentativas.back().destino != arquivo; }
  // The data were written in a folder the system may empty.
  bool NumaPastaTemporaria() const;
  // The file has no name left: its data exist only as long as it is held
  // open (by the connection, or by aberto).
  bool UnicaCopia() const { return lugar.state == platform::fb::FilePlace::State::Removed; }
  // One message for the clerk (CP1252): the file (in drive-letter form),
  // what happened to it, where the data could not be written and why, and
  // where they are.
  std::string Mensagem() const;
};

// The program is ending (DefineFimDoPrograma): nobody may be left to free
// a place for data no place took, so more places are tried.
void DefineFimDoPrograma(bool fim);
bool FimDoPrograma();

// The places, in order, that may take the data of the declaration's file
// arquivo: its folder (the data folder); then, for data that nothing else
// holds under a name the clerk can be told, the program folder and the
// user's folder (drive C:), and, once the program ends, the user's
// temporary folder and the database engine's. A folder comes once.
std::vector<std::filesystem::path> LugaresDosDados(const std::filesystem::path& arquivo, bool outros);

// The user's temporary folder or the database engine's: what is left there
// may be emptied by the system (at the next restart on many).
bool PastaTemporaria(const std::filesystem::path& pasta);

// Writes the data r.aberto holds to the first place that takes them: in the
// data folder under the file's own name when that is free, else beside it
// under NomeRecuperado; when the data folder cannot take them and the file
// has no other name the clerk can be told (removed, or moved no one knows
// where), in the other places of LugaresDosDados, under the file's name or
// NomeRecuperado. Each copy is read back before it counts. Once one does,
// r.aberto lets go of the file; otherwise it keeps it. A copy that is not
// under the file's own name is recorded (CopiasGuardadas.h); one that is
// makes the record forget the earlier ones.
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
// is copied as GravaDados copies it. Such a copy under the declaration's
// name would be opened as the declaration, without its last changes: it is
// renamed NomeAnterior first (r.anterior), and when that fails the message
// says which file is which.
TArquivoRecuperado RecuperaArquivo(platform::fb::Database& banco, const platform::fb::FilePlace& lugar,
                                   platform::fb::Database::EndAction fim,
                                   const TArquivoRecuperado* preservado = nullptr);

// The n-th name in the folder of arquivo for the data of a declaration
// whose file lost its place: "<name>.recuperado", "<name>.1.recuperado",
// ... None ends in ".FDB", so that nothing that looks through the data
// folder for declaration databases takes it for one.
std::filesystem::path NomeRecuperado(const std::filesystem::path& arquivo, int n);

// The n-th name in the folder of arquivo for an older copy of its data set
// aside: "<stem> anterior<ext>", "<stem> anterior 2<ext>", ...
std::filesystem::path NomeAnterior(const std::filesystem::path& arquivo, int n);

} // namespace vesk
