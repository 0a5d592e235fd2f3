/*
 * Checks the lower and upper salary limits, which change between month 1 and the later months of
 * the base year.
 */
#include "gdlumo/data/ugSalarioMinimo.h"

#include <gtest/gtest.h>

using namespace gdlumo;

TEST(ugSalarioMinimo, ThresholdsOfTheBaseYear) {
  // Month 1 has limits 41500 and 6225000, later months 46500 and 6975000, each upper one 150 times
  // the lower. Twenty digits still compare as above; text that is no number fails both tests.
  const struct { const char* valor; const char* mes; bool abaixo; bool acima; } casos[] = {
      {"41499", "1", true, false},     {"41500", "1", false, false},  {"41499", "01", true, false},
      {"41499", "0", true, false},     {"46499", "2", true, false},   {"46500", "2", false, false},
      {"000046499", "12", true, false}, {"6975000", "12", false, true}, {"6974999", "12", false, false},
      {"6225000", "1", false, true},   {"6224999", "1", false, false}, {"6225000", "2", false, false},
      {"99999999999999999999", "3", false, true},
      {"abc", "1", false, false},      {"41499", "x", false, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(AbaixoSalarioMinimo(c.valor, c.mes), c.abaixo) << c.valor << "/" << c.mes;
    EXPECT_EQ(AcimaLimiteSalario(c.valor, c.mes), c.acima) << c.valor << "/" << c.mes;
  }
}
