#pragma once
// The last line of a text file, read from the file's end: a declaration file
// of fifty thousand records is not read whole only to find its trailer.
#include <filesystem>
#include <optional>
#include <string>

namespace gdlumo {

// The last line without its line break (CR LF, LF or CR); trailing line
// breaks are passed over, so a file that ends with one still gives its last
// record. An empty file gives an empty text. nullopt when the file cannot be
// opened or read.
std::optional<std::string> UltimaLinha(const std::filesystem::path& arquivo);

// The record count of a trailer: characters 30 to 35 (six digits) of a line
// longer than 35 characters; nullopt for a line that does not meet that.
std::optional<long> TotalRegistrosTrailer(const std::string& linha);

} // namespace gdlumo
