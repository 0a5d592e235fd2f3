#pragma once
// The file operations the restore, the repair and the backup build on when
// they move, replace or remove the clerk's files: each either happens whole
// and on the disk, or not at all, and never over a file that is there.
//
// Names are local paths; texts for the clerk are CP1252.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// Renames a file or folder, never over one that is there (EEXIST then).
// False with errno set.
bool RenomeiaSemSubstituir(const std::filesystem::path& de, const std::filesystem::path& para);

// Moves a file within one disk, replacing the destination. Tests put a
// failing one in place; an empty function restores the plain rename.
using TMoveArquivo = std::function<bool(const std::filesystem::path& de, const std::filesystem::path& para)>;
void DefineMoveArquivo(TMoveArquivo move);
bool MoveArquivo(const std::filesystem::path& de, const std::filesystem::path& para);
// True while a move of its own was given (tests make moves fail with it).
bool MoveArquivoDefinido();
// A move into or out of the clerk's folders, never over a file that is
// there: RenomeiaSemSubstituir, or the move the tests gave (which fails
// with EIO).
bool MoveSemSubstituir(const std::filesystem::path& de, const std::filesystem::path& para);

// After each change made to a folder by these operations, the work folders
// and marks (a file made, renamed or removed): tests end a run between two.
void DefineAposOperacao(std::function<void()> aposOperacao);
void Operou();

// Flushes a folder's entries (a file made, moved or removed in it) to the
// disk; false when the system refuses.
bool SincronizaPasta(const std::filesystem::path& pasta);

// The room left on the device for what this program's own work writes (its
// copies, journals and marks): past it, writing fails as on a full device.
// nullopt: the device's own. For tests.
void DefineEspacoLivre(std::optional<std::uintmax_t> bytes);

// For what goes through the one writer (platform::AtomicFile): false with
// ENOSPC when the room DefineEspacoLivre left is short of bytes (then none
// is left), else that room counts them down.
bool ReservaEspaco(std::size_t bytes);

// What a file holds: its size and SHA-256 (hex).
struct TConteudo {
  std::uintmax_t tamanho = 0;
  std::string soma;
  bool operator==(const TConteudo&) const = default;
};
std::optional<TConteudo> ConteudoDoArquivo(const std::filesystem::path& arquivo);
// The SHA-256 (hex) of a text.
std::string SomaDoTexto(std::string_view texto);

// A copy of a plain file (never through a link), made new (never over a file
// that is there), with the file's permissions and, where this process may
// give them, its owner and group, on the disk before this answers; its
// content on the way. A failed copy leaves nothing; false with errno set.
bool CopiaNoDisco(const std::filesystem::path& de, const std::filesystem::path& para, TConteudo& conteudo);

// The whole text through the one writer (platform::AtomicFile): beside the
// file, on the disk, then renamed over it and the folder flushed, so that
// the file is always one this program wrote whole, the old text or the new,
// and what a kill leaves beside it is recorded and removed at the next
// start. False with errno set: nothing changed, unless the folder's flush
// failed after the rename (the new text is in place then, but a power loss
// may still bring the old one back; the caller goes no further on it).
bool GravaInteiro(const std::filesystem::path& arquivo, std::string_view texto);

// Random bytes in hex, for names and tokens no other run has; empty when
// the system gives none.
std::string TextoAleatorio(std::size_t bytes);

// Whether the path names a folder itself, not a link to one.
bool PastaSimples(const std::filesystem::path& pasta);
// Whether two existing paths are on one file system (renames work between
// them).
bool MesmoSistemaDeArquivos(const std::filesystem::path& a, const std::filesystem::path& b);

// Removes a folder and everything in it, never following a link; false when
// something stays (errno says why).
bool RemoveArvore(const std::filesystem::path& pasta);

} // namespace vesk
