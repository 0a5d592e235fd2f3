#pragma once
// Dates of files in the packed DOS form that backup archives store: the date
// in the high 16 bits (years since 1980, month, day), the time in the low 16
// bits (hours, minutes, seconds / 2), local time.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>

namespace gdlumo {

// Packed form of a moment; moments before 1980 give 1 January 1980, after
// 2107 the last day of 2107.
std::int32_t DataDosDeTempo(std::time_t tempo);
// The moment of a packed date, or nullopt when it is no valid date.
std::optional<std::time_t> TempoDeDataDos(std::int32_t dataDos);

// Date of a file's last change in the packed form; nullopt when it has none.
std::optional<std::int32_t> DataDosDoArquivo(const std::filesystem::path& arquivo);
// Sets a file's last change to a packed date; false when the date is not
// valid or the file cannot be changed.
bool AplicaDataDos(const std::filesystem::path& arquivo, std::int32_t dataDos);

} // namespace gdlumo
