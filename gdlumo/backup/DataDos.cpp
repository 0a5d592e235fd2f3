/*
 * Converts between time_t and the packed date, and reads or sets a file's modification time in
 * that form. Both directions go through local time, so a value read back under another time zone
 * names another moment. Seconds are kept in steps of two: 10:30:45 comes back as 10:30:44.
 */
#include "gdlumo/backup/DataDos.h"

#include <sys/stat.h>
#include <sys/time.h>

namespace gdlumo {

std::int32_t DataDosDeTempo(std::time_t tempo) {
  std::tm partes{};
  // A moment that localtime_r cannot break down also gives the lower bound.
  if (!localtime_r(&tempo, &partes) || partes.tm_year < 80) return static_cast<std::int32_t>((1u << 5 | 1u) << 16);
  if (partes.tm_year > 207) return static_cast<std::int32_t>(((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u));
  // 15 March 2024 10:30:45 gives date 0x586F and time 0x53D6. From 2044 on the top bit is set and
  // the result is negative, so dates must be compared as unsigned.
  const auto data = static_cast<std::uint32_t>((partes.tm_year - 80) << 9 | (partes.tm_mon + 1) << 5 | partes.tm_mday);
  const auto hora = static_cast<std::uint32_t>(partes.tm_hour << 11 | partes.tm_min << 5 | partes.tm_sec / 2);
  return static_cast<std::int32_t>(data << 16 | hora);
}

std::optional<std::time_t> TempoDeDataDos(std::int32_t dataDos) {
  const auto valor = static_cast<std::uint32_t>(dataDos);
  const int dia = static_cast<int>((valor >> 16) & 0x1F);
  const int mes = static_cast<int>((valor >> 21) & 0x0F);
  const int ano = static_cast<int>((valor >> 25) & 0x7F) + 1980;
  const int segundos = static_cast<int>(valor & 0x1F) * 2;
  const int minutos = static_cast<int>((valor >> 5) & 0x3F);
  const int horas = static_cast<int>((valor >> 11) & 0x1F);
  if (dia < 1 || mes < 1 || mes > 12 || horas > 23 || minutos > 59 || segundos > 59) return std::nullopt;
  std::tm partes{};
  partes.tm_year = ano - 1900;
  partes.tm_mon = mes - 1;
  partes.tm_mday = dia;
  partes.tm_hour = horas;
  partes.tm_min = minutos;
  partes.tm_sec = segundos;
  // Lets mktime decide whether daylight saving applied.
  partes.tm_isdst = -1;
  const std::time_t tempo = std::mktime(&partes);
  // A day past the end of its month (31 February) would roll into the next.
  if (tempo == static_cast<std::time_t>(-1) || partes.tm_mday != dia) return std::nullopt;
  return tempo;
}

std::optional<std::int32_t> DataDosDoArquivo(const std::filesystem::path& arquivo) {
  struct stat info {};
  if (::stat(arquivo.c_str(), &info) != 0) return std::nullopt;
  return DataDosDeTempo(info.st_mtime);
}

bool AplicaDataDos(const std::filesystem::path& arquivo, std::int32_t dataDos) {
  const auto tempo = TempoDeDataDos(dataDos);
  if (!tempo) return false;
  // Sets the access time too.
  struct timeval tempos[2] = {{*tempo, 0}, {*tempo, 0}};
  return ::utimes(arquivo.c_str(), tempos) == 0;
}

} // namespace gdlumo
