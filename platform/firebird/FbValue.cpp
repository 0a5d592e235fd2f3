#include "platform/firebird/FbValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::fb {

namespace {
double powerOfTen(int exponent) { return std::pow(10.0, exponent); }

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
std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}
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

std::int64_t Value::asInt64() const {
  switch (kind_) {
  case Kind::Integer: {
    if (scale_ == 0) return int_;
    return std::llround(static_cast<double>(int_) * powerOfTen(scale_));
  }
  case Kind::Double:
    return std::llround(double_);
  case Kind::Text: {
    const std::string t = trimmed(text_);
    if (t.empty()) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (end && *end == '\0') return v;
    const double d = std::strtod(t.c_str(), &end);
    return (end && *end == '\0') ? std::llround(d) : 0;
  }
  default:
    return 0;
  }
}

double Value::asDouble() const {
  switch (kind_) {
  case Kind::Integer:
    return scale_ == 0 ? static_cast<double>(int_) : static_cast<double>(int_) * powerOfTen(scale_);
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
    const std::string t = trimmed(text_);
    return t == "T" || t == "t" || t == "1" || t == "S" || t == "s" || t == "TRUE" || t == "true";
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
    if (scale_ >= 0) {
      std::int64_t v = int_;
      for (int i = 0; i < scale_; ++i) v *= 10;
      return std::to_string(v);
    }
    // Exact decimal text of a NUMERIC, "." as separator.
    const bool negative = int_ < 0;
    const unsigned long long magnitude =
        negative ? static_cast<unsigned long long>(-(int_ + 1)) + 1ULL : static_cast<unsigned long long>(int_);
    const std::string digits = std::to_string(magnitude);
    const size_t places = static_cast<size_t>(-scale_);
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
  if (kind_ == Kind::Date || kind_ == Kind::Timestamp || kind_ == Kind::Time) return dt_;
  return {};
}

} // namespace platform::fb
