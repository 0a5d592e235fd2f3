/*
 * Checks ValidaData on day-month-year texts of exactly eight digits: 29 February passes in 2000
 * and 2024 but fails in 1900 and 2023, and year 0000, blanks and separators are refused.
 */
#include "gdlumo/data/ugDatas.h"

#include <gtest/gtest.h>

using namespace gdlumo;

TEST(ugDatas, CalendarDates) {
  const struct { const char* data; bool valida; } casos[] = {
      {"28022023", true},  {"29022023", false}, {"29022024", true},  {"29021900", false}, {"29022000", true},
      {"31042024", false}, {"30042024", true},  {"31122024", true},  {"00012024", false}, {"01002024", false},
      {"01132024", false}, {"01010000", false}, {"31129999", true},  {"2902202", false},  {"290220245", false},
      {" 1012024", false}, {"01/01/24", false}, {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ValidaData(c.data), c.valida) << c.data;
}
