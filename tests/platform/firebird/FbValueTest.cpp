// Exact reading of integer, NUMERIC and decimal-text values at any scale.

#include "platform/firebird/FbError.h"
#include "platform/firebird/FbValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using platform::fb::Error;
using platform::fb::Value;

namespace {

// A Value here is a whole number times ten to its scale, and asScaled gives the count of units of
// the asked scale: -125 at scale -1 is -12.5, which becomes -13 at scale 0, while -12.4 becomes
// -12. Null, empty and non-numeric text read as 0 without throwing.
TEST(FbValue, ScaledReadingIsExactAndRoundsHalfAwayFromZero) {
  struct Caso {
    Value valor;
    // The power of ten of the unit asked for: -2 counts hundredths, 0 whole units.
    int escala;
    std::int64_t esperado;
  } casos[] = {
      {Value::integer(123456789012345679LL, -2), -2, 123456789012345679LL},
      {Value::integer(123456789012345679LL, -2), 0, 1234567890123457LL},
      {Value::integer(12345678901234567LL, -3), -4, 123456789012345670LL},
      {Value::integer(-125, -1), 0, -13},
      {Value::integer(-124, -1), 0, -12},
      {Value::integer(125, -1), 0, 13},
      {Value::integer(INT64_MAX, -4), -4, INT64_MAX},
      {Value::integer(INT64_MIN, -4), 0, -922337203685478LL},
      {Value::integer(INT64_MAX, -19), 0, 1},
      {Value::integer(INT64_MAX, -20), 0, 0},
      {Value::integer(7, 2), 0, 700},
      {Value::text(" 1234567890123456.79 "), -2, 123456789012345679LL},
      {Value::text("-0.00005"), -4, -1},
      {Value::text("9007199254740993"), 0, 9007199254740993LL},
      {Value::text("1e3"), 0, 1000},
      {Value::text("x"), -4, 0},
      {Value::text(""), 0, 0},
      {Value::real(0.125), -2, 13},
      {Value::real(-2.5), 0, -3},
      {Value::null(), -4, 0},
  };
  for (const Caso& c : casos) {
    // Several rows expect 0, so the value and scale name the one that failed.
    SCOPED_TRACE(c.valor.asString() + " @" + std::to_string(c.escala));
    EXPECT_EQ(c.valor.asScaled(c.escala), c.esperado);
  }
}

TEST(FbValue, ValuesBeyondSixtyFourBitsThrowInsteadOfWrapping) {
  // Two more decimals multiply the stored number by 100, to about 1.2e19, past the 9.2e18 that
  // fits.
  EXPECT_THROW(Value::integer(123456789012345679LL, -2).asScaled(-4), Error);
  EXPECT_THROW(Value::integer(INT64_MAX, 1).asInt64(), Error);
  EXPECT_THROW(Value::real(1e300).asInt64(), Error);
  EXPECT_THROW(Value::text("99999999999999999999").asInt64(), Error);
  // Text has no such limit: the same value that asInt64 refuses is written out in full.
  EXPECT_EQ(Value::integer(INT64_MAX, 1).asString(), "92233720368547758070");
}

TEST(FbValue, NumbersCompareExactlyAcrossScales) {
  EXPECT_TRUE(Value::sameNumber(Value::integer(15, -1), Value::integer(1500, -3)));
  // These neighbours at 2^53 become equal once converted to double, so the comparison must stay in
  // integers.
  EXPECT_FALSE(Value::sameNumber(Value::integer(9007199254740993LL), Value::integer(9007199254740992LL)));
  // Bringing both to scale -4 would multiply INT64_MAX by 10000, beyond 64 bits.
  EXPECT_FALSE(Value::sameNumber(Value::integer(INT64_MAX, 0), Value::integer(1, -4)));
  EXPECT_TRUE(Value::sameNumber(Value::integer(25, -2), Value::real(0.25)));
  EXPECT_EQ(Value::integer(12345678, -4).asDouble(), 1234.5678);
}

} // namespace
