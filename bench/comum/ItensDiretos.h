#pragma once
// Items written straight into a declaration file's VESK_ITENS with one
// prepared INSERT, for the benchmarks where only the file's size and shape
// matter (or that measure the engine alone): the statement, and the values
// of item i (income and tax withheld every month; deductions and social
// security too when asked).

#include "platform/firebird/FbQuery.h"

#include <cstdint>
#include <string>

namespace benchvesk {

inline std::string InsercaoItens() {
  std::string colunas = "VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ", valores = "?, ?, ?, ?, ?";
  for (const char* s : {"REND", "DED", "PREV", "PRIV", "DEP", "PENS", "IRRF"})
    for (int m = 1; m <= 13; ++m) {
      colunas += std::string(", ") + s + (m < 10 ? "_0" : "_") + std::to_string(m);
      valores += ", ?";
    }
  return "INSERT INTO VESK_ITENS (" + colunas + ") VALUES (" + valores + ")";
}

inline void ValoresItem(platform::fb::Query& insere, long i, bool deducoes) {
  static const char* const kCodigos[] = {"0561", "0588", "3208"};
  insere.setParam(0, platform::fb::Value::integer(i + 1));
  insere.setParam(1, platform::fb::Value::integer(1));
  insere.setParam(2, platform::fb::Value::text(kCodigos[i % 3]));
  insere.setParam(3, platform::fb::Value::text("1"));
  insere.setParam(4, platform::fb::Value::text(std::to_string(100000000 + i)));
  for (int s = 0; s < 7; ++s)
    for (int m = 1; m <= 13; ++m) {
      std::int64_t v = 0;
      if (m <= 12 && s == 0) v = (1000 + i % 997) * 10000;
      if (m <= 12 && s == 6) v = (100 + i % 89) * 10000;
      if (deducoes && m <= 12 && (s == 1 || s == 2)) v = 110 * 10000;
      insere.setParam(5 + 13 * s + m - 1, platform::fb::Value::integer(v, -4));
    }
}

} // namespace benchvesk
