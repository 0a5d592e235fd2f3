// Packed DOS dates of the archive entries.
#include "gdlumo/backup/DataDos.h"

#include <gtest/gtest.h>

namespace {

using namespace gdlumo;

TEST(DataDos, PacksLocalTimeAndReadsItBack) {
  std::tm partes{};
  partes.tm_year = 2009 - 1900;
  partes.tm_mon = 5;
  partes.tm_mday = 10;
  partes.tm_hour = 14;
  partes.tm_min = 30;
  partes.tm_sec = 21;  // two-second steps: stored as 20
  // With -1, mktime works out itself whether daylight saving applies on that day. A fixed 0 could
  // move the hour away from the 14 packed below.
  partes.tm_isdst = -1;
  const std::time_t tempo = std::mktime(&partes);
  const std::int32_t esperado = static_cast<std::int32_t>((29u << 9 | 6u << 5 | 10u) << 16 | (14u << 11 | 30u << 5 | 10u));
  EXPECT_EQ(DataDosDeTempo(tempo), esperado);
  // Reading back gives 14:30:20, one second short of the 21 that went in, hence tempo - 1.
  EXPECT_EQ(TempoDeDataDos(esperado), tempo - 1);
  // Before 1980 there is no packed date: the first day stands in.
  EXPECT_EQ(DataDosDeTempo(0), static_cast<std::int32_t>((1u << 5 | 1u) << 16));
}

TEST(DataDos, RefusesPackedValuesThatAreNoDate) {
  // Packs without range checks. Each bad value still fits its bit field (month 13 in four bits,
  // hour 24 in five), so it arrives as itself and does not spill into a neighbour.
  const auto data = [](unsigned ano, unsigned mes, unsigned dia, unsigned hora = 0, unsigned minuto = 0, unsigned seg2 = 0) {
    return static_cast<std::int32_t>(((ano - 1980) << 9 | mes << 5 | dia) << 16 | (hora << 11 | minuto << 5 | seg2));
  };
  EXPECT_TRUE(TempoDeDataDos(data(2009, 2, 28)).has_value());
  for (const std::int32_t invalida : {0, data(2009, 0, 1), data(2009, 13, 1), data(2009, 1, 0), data(2009, 2, 31),
                                      data(2009, 1, 1, 24), data(2009, 1, 1, 0, 60), data(2009, 1, 1, 0, 0, 30)})
    EXPECT_FALSE(TempoDeDataDos(invalida).has_value()) << std::hex << invalida;
}

} // namespace
