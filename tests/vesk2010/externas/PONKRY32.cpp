// The tests' signature library, with the exports the program calls: VA5
// answers 1 exactly when the receipt number is the one the tests'
// transmission library issues for that declarant, declaration CRC and
// reception moment.

#include "ReciboExterno.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string DoisDigitos(int v) {
  char t[8];
  std::snprintf(t, sizeof t, "%02d", v);
  return t;
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t VA5(const char* recibo, const char* ni,
                                                                     const char* crc, std::int32_t dia,
                                                                     std::int32_t mes, std::int32_t ano,
                                                                     std::int32_t hora, std::int32_t minuto,
                                                                     std::int32_t segundo) {
  if (!recibo || !ni || !crc) return 0;
  char ano4[8];
  std::snprintf(ano4, sizeof ano4, "%04d", ano);
  const std::string data = DoisDigitos(dia) + "/" + DoisDigitos(mes) + "/" + ano4;
  const std::string horario = DoisDigitos(hora) + ":" + DoisDigitos(minuto) + ":" + DoisDigitos(segundo);
  return externas::NumeroRecibo(ni, crc, data, horario) == recibo ? 1 : 0;
}
