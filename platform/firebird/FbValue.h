#pragma once
// One value going to or coming from the engine: a parameter or a column.
// Texts are CP1252 bytes (the connection's character set is WIN1252).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::fb {

struct DateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

class Value {
public:
  enum class Kind { Null, Integer, Double, Text, Date, Time, Timestamp };

  Value() = default;
  static Value null() { return {}; }
  static Value integer(std::int64_t v, int scale = 0);  // value * 10^scale (scale <= 0: NUMERIC)
  static Value real(double v);
  static Value text(std::string_view v);
  static Value boolean(bool v) { return integer(v ? 1 : 0); }
  static Value date(int year, int month, int day);
  static Value time(int hour, int minute, int second);
  static Value timestamp(const DateTime& dt);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  // An integer or NUMERIC value is kept exactly: mantissa * 10^scale.
  std::int64_t mantissa() const { return kind_ == Kind::Integer ? int_ : 0; }
  int scale() const { return scale_; }

  // Conversions; a null reads as 0, 0.0 or "". A text that is no number reads
  // as 0 (asInt64, asScaled) so that a stray blank never throws in a loader.
  // The value as a count of 10^scale units, exactly for integers, NUMERICs
  // and decimal texts; fewer decimals round half away from zero. A value
  // that does not fit in 64 bits at that scale throws Error.
  std::int64_t asScaled(int scale) const;
  std::int64_t asInt64() const { return asScaled(0); }
  int asInt() const { return static_cast<int>(asInt64()); }
  double asDouble() const;
  bool asBool() const;  // non-zero number, or text "T"/"1"/"S"/"TRUE"
  // Numbers plainly; dates as "dd/MM/yyyy", times "hh:nn:ss", timestamps
  // "dd/MM/yyyy hh:nn:ss".
  std::string asString() const;
  DateTime asDateTime() const;  // dates and timestamps; zero fields otherwise

  // Whether two numbers are equal; integers and NUMERICs compare exactly
  // whatever their scales, a real number within 1e-9.
  static bool sameNumber(const Value& a, const Value& b);

private:
  // The statement reads a fetched row into the values of the previous one,
  // keeping their text buffers.
  friend class Statement;

  Kind kind_ = Kind::Null;
  std::int64_t int_ = 0;
  int scale_ = 0;
  double double_ = 0;
  std::string text_;
  DateTime dt_;
};

} // namespace platform::fb
