/*
 * Holds one database value as a tagged variant and converts it between exact decimals, doubles,
 * text and dates. The factories set the kind and the member that goes with it; the conversions
 * branch on the kind and answer zero, false or empty for kinds they cannot read. Exact numbers
 * stay a 64-bit mantissa with a power-of-ten scale, which rescale changes without passing through
 * a double. Decimal texts join that path through parseDecimal; other numeric texts and doubles go
 * through roundedReal, which throws instead of overflowing.
 */
#include "platform/firebird/FbValue.h"


#include "platform/text/Text.h"
#include "platform/firebird/FbError.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::fb {

namespace {
double powerOfTen(int exponent) { return std::pow(10.0, exponent); }

constexpr std::int64_t kPowersOfTen[] = {1LL,
                                         10LL,
                                         100LL,
                                         1000LL,
                                         10000LL,
                                         100000LL,
                                         1000000LL,
                                         10000000LL,
                                         100000000LL,
                                         1000000000LL,
                                         10000000000LL,
                                         100000000000LL,
                                         1000000000000LL,
                                         10000000000000LL,
                                         100000000000000LL,
                                         1000000000000000LL,
                                         10000000000000000LL,
                                         100000000000000000LL,
                                         1000000000000000000LL};
// 10^18 is the largest power of ten that fits in 64 bits, so it ends the table and bounds the
// indexes into it.
constexpr int kMaxPower = 18;

// m * 10^(from - to) in out, exactly when more decimals are asked for, rounded
// half away from zero when fewer; false when the result does not fit.
bool rescale(std::int64_t m, int from, int to, std::int64_t& out) {
  // Zero fits at any scale, so it must leave before the range test below, which would refuse it
  // for more than 18 added places.
  if (from == to || m == 0) {
    out = m;
    return true;
  }
  if (to < from) {
    const int k = from - to;
    if (k > kMaxPower) return false;
    // On overflow out holds a wrapped value, so callers use it only when the answer is true.
    return !__builtin_mul_overflow(m, kPowersOfTen[k], &out);
  }
  const int k = to - from;
  // |m| < 9.3e18: from 20 places down nothing is left; at 19 only a half.
  if (k >= 20) {
    out = 0;
    return true;
  }
  // 10^19 is not in the table. Half of it is 5e18: a mantissa that large rounds to one unit, a
  // smaller one to zero.
  if (k == 19) {
    const bool half = m >= 5000000000000000000LL || m <= -5000000000000000000LL;
    out = half ? (m > 0 ? 1 : -1) : 0;
    return true;
  }
  const std::int64_t d = kPowersOfTen[k];
  std::int64_t q = m / d;
  const std::int64_t r = m % d;
  // The remainder has the sign of m. For -125 from scale -2 to -1, q is -12 and r is -5; 5 * 2
  // reaches 10, so q becomes -13. Doubling cannot overflow, as r stays below 10^18.
  if ((r < 0 ? -r : r) * 2 >= d) q += m > 0 ? 1 : -1;
  out = q;
  return true;
}

// A plain decimal text ("-123.4500"): its exact mantissa and scale. False for
// anything else, or when the digits do not fit in 64 bits.
bool parseDecimal(const std::string& t, std::int64_t& mantissa, int& scale) {
  size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) ++i;
  std::int64_t m = 0;
  int places = 0;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    // Each digit is added with the number's own sign, so the lowest 64-bit value, which has no
    // positive counterpart, can still be read.
    if (__builtin_mul_overflow(m, 10, &m) || __builtin_add_overflow(m, negative ? -(c - '0') : c - '0', &m))
      return false;
    if (point) ++places;
  }
  if (!digits) return false;
  mantissa = m;
  scale = -places;
  return true;
}

// The bound sits just under 2^63, about 9.223e18, so llround gets a value it can represent;
// infinities and NaN throw too.
std::int64_t roundedReal(double x, const Value& v) {
  if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) throw Error("Valor fora do alcance de um inteiro: " + v.asString());
  return std::llround(x);
}

std::string twoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string dateText(const DateTime& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
  return buf;
}

std::string timeText(const DateTime& d) {
  return twoDigits(d.hour) + ":" + twoDigits(d.minute) + ":" + twoDigits(d.second);
}

// Texts of CHAR columns keep their padding; numbers read through them ignore it.
std::string trimmed(std::string_view s) { return std::string(platform::trim(s)); }
} // namespace

Value Value::integer(std::int64_t v, int scale) {
  Value r;
  r.kind_ = Kind::Integer;
  r.int_ = v;
  r.scale_ = scale;
  return r;
}

Value Value::real(double v) {
  Value r;
  r.kind_ = Kind::Double;
  r.double_ = v;
  return r;
}

Value Value::text(std::string_view v) {
  Value r;
  r.kind_ = Kind::Text;
  r.text_ = std::string(v);
  return r;
}

Value Value::date(int year, int month, int day) {
  Value r;
  r.kind_ = Kind::Date;
  r.dt_ = DateTime{year, month, day, 0, 0, 0};
  return r;
}

Value Value::time(int hour, int minute, int second) {
  Value r;
  r.kind_ = Kind::Time;
  r.dt_ = DateTime{0, 0, 0, hour, minute, second};
  return r;
}

Value Value::timestamp(const DateTime& dt) {
  Value r;
  r.kind_ = Kind::Timestamp;
  r.dt_ = dt;
  return r;
}

std::int64_t Value::asScaled(int scale) const {
  switch (kind_) {
  case Kind::Integer: {
    std::int64_t out = 0;
    if (!rescale(int_, scale_, scale, out)) throw Error("Valor fora do alcance de um inteiro: " + asString());
    return out;
  }
  case Kind::Double:
    return roundedReal(double_ * powerOfTen(-scale), *this);
  case Kind::Text: {
    const std::string t = trimmed(text_);
    if (t.empty()) return 0;
    std::int64_t m = 0;
    int s = 0;
    // Goes back in as an Integer so that a decimal text rounds and overflows like a NUMERIC:
    // "12.345" at scale -2 is 12345 with scale -3, giving 1235.
    if (parseDecimal(t, m, s)) return integer(m, s).asScaled(scale);
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    // Reached by forms such as "1e3" and by digits too many for 64 bits. Unless strtod consumed
    // the whole text, it reads as 0.
    return (end && *end == '\0') ? roundedReal(d * powerOfTen(-scale), *this) : 0;
  }
  default:
    return 0;
  }
}

bool Value::sameNumber(const Value& a, const Value& b) {
  if (a.kind_ == Kind::Integer && b.kind_ == Kind::Integer) {
    // Both at the finer scale; one that does not fit there differs from the
    // other, which does.
    const int scale = a.scale_ < b.scale_ ? a.scale_ : b.scale_;
    std::int64_t x = 0, y = 0;
    return rescale(a.int_, a.scale_, scale, x) && rescale(b.int_, b.scale_, scale, y) && x == y;
  }
  // Nulls and dates read as 0.0 here and so equal zero; a caller that must tell them apart checks
  // the kind first.
  return std::fabs(a.asDouble() - b.asDouble()) < 1e-9;
}

double Value::asDouble() const {
  switch (kind_) {
  case Kind::Integer:
    // Dividing by an exact power of ten rounds once, so 1234.5678 reads as
    // the double nearest to it.
    if (scale_ == 0) return static_cast<double>(int_);
    // 10^22 is the largest power of ten a double holds exactly; finer scales and positive ones
    // multiply instead.
    if (scale_ < 0 && scale_ >= -22) return static_cast<double>(int_) / powerOfTen(-scale_);
    return static_cast<double>(int_) * powerOfTen(scale_);
  case Kind::Double:
    return double_;
  case Kind::Text: {
    const std::string t = trimmed(text_);
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    return (end && *end == '\0') ? d : 0.0;
  }
  default:
    return 0.0;
  }
}

bool Value::asBool() const {
  if (kind_ == Kind::Text) {
    return platform::isTrueText(text_);
  }
  if (kind_ == Kind::Double) return double_ != 0.0;
  return kind_ == Kind::Integer && int_ != 0;
}

std::string Value::asString() const {
  switch (kind_) {
  case Kind::Null:
    return {};
  case Kind::Text:
    return text_;
  case Kind::Integer: {
    // 12 with scale 3 gives "12000"; zero skips the padding so that it does not read "0000".
    if (scale_ >= 0) return int_ == 0 ? "0" : std::to_string(int_) + std::string(static_cast<size_t>(scale_), '0');
    // Exact decimal text of a NUMERIC, "." as separator.
    const bool negative = int_ < 0;
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing; the 1 is given back
    // once unsigned.
    const unsigned long long magnitude =
        negative ? static_cast<unsigned long long>(-(int_ + 1)) + 1ULL : static_cast<unsigned long long>(int_);
    const std::string digits = std::to_string(magnitude);
    const size_t places = static_cast<size_t>(-scale_);
    // Leading zeros leave at least one digit before the point. For -5 with scale -2, digits is
    // "5", padding 2 and whole 1, giving "-0.05".
    const size_t padding = digits.size() <= places ? places - digits.size() + 1 : 0;
    const size_t whole = digits.size() + padding - places;
    std::string out;
    out.reserve(digits.size() + padding + 2);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size() + padding; ++i) {
      if (i == whole) out.push_back('.');
      out.push_back(i < padding ? '0' : digits[i - padding]);
    }
    return out;
  }
  case Kind::Double: {
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", double_);
    return buf;
  }
  case Kind::Date:
    return dateText(dt_);
  case Kind::Time:
    return timeText(dt_);
  case Kind::Timestamp:
    return dateText(dt_) + " " + timeText(dt_);
  }
  return {};
}

DateTime Value::asDateTime() const {
  // A time comes back as well, with its year, month and day at zero.
  if (kind_ == Kind::Date || kind_ == Kind::Timestamp || kind_ == Kind::Time) return dt_;
  return {};
}

} // namespace platform::fb
