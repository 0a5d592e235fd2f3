#pragma once
// The record of the copies of declaration files kept away from their name:
// the data of a file removed or moved while open, written where a place
// took them when the data folder could not (the program folder, C:, a
// temporary folder at the end). Each such copy is named in the record, in
// the program folder or, when that refuses, in the user's folder C:; when
// both refuse, beside the copy and in the user's data folder
// ($XDG_DATA_HOME/suite), so that the next start and the open of that
// declaration say where the data are and offer to put them back under the
// declaration's name.
//
// Paths are local; texts for the clerk are CP1252.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

struct TCopiaGuardada {
  std::filesystem::path declaracao;  // the declaration's file, at its name in the data folder
  std::filesystem::path copia;       // where its data were kept
  std::int64_t quando = 0;           // when, to tell the newest (nanoseconds)
};

// The record files, in the order they are tried: the program folder's,
// then C:'s. Then those the start also reads: the user's data folder's and
// the temporary folders' (where a copy may have been left, with its record
// beside it).
std::vector<std::filesystem::path> RegistrosDeCopias();

// The user's data folder of the suite: $XDG_DATA_HOME/suite, or
// ~/.local/share/suite; empty when neither can be told.
std::filesystem::path PastaDadosUsuario();

// Names copia as the copy of declaracao's data, in place of any earlier
// one: the record file that took it (the first, when the program folder
// and C: refused and it went beside the copy and to the user's data
// folder), or empty when none did (the system's error in erro). Written
// whole and flushed.
std::filesystem::path RegistraCopia(const std::filesystem::path& declaracao, const std::filesystem::path& copia,
                                   int& erro);

// The data of declaracao are at its name again: the record forgets its
// copies, where it can.
void EsqueceCopias(const std::filesystem::path& declaracao);

// What the records say of the declarations of the data folder pasta: the
// newest copy of each (those of a copy certainly no longer there are left
// out), and each record that could not be read, with why.
struct TCopiasDaPasta {
  std::vector<TCopiaGuardada> copias;
  std::vector<std::pair<std::filesystem::path, int>> ilegiveis;
};
TCopiasDaPasta CopiasGuardadas(const std::filesystem::path& pasta);

// The clerk is told where the data of the copy are kept and asked whether
// to put them back under the declaration's name. "Sim": the copy goes to
// the data folder under that name (a file there keeps another name,
// NomeAnterior), read back and checked by the database engine; then the
// record forgets it. "Não": nothing changes. True when the data are back.
bool OfereceDevolucao(const TCopiaGuardada& copia);

// The start: each declaration of the data folder whose data the record
// keeps elsewhere is offered back (OfereceDevolucao); a record that could
// not be read is said.
void OfereceCopiasGuardadas();

// The newest copy the records keep of declaracao's data, if any.
std::optional<TCopiaGuardada> CopiaGuardadaDe(const std::filesystem::path& declaracao);

} // namespace vesk
