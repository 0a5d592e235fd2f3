#pragma once
// What the calendar year and the special situation decide for a declaration:
// the layout version of its text, whether the year is after 2005, and whether
// the rules from calendar year 2007 on apply.

#include <cstdint>
#include <string_view>

namespace vesk {

class TRegrasAno {
public:
  // A year outside 2004-2009 (2004-2010 in a special situation) keeps the
  // version it had.
  void CalculaVersaoLeiaute(std::string_view ano, bool situacaoEspecial);
  void CalculaRegras2007(std::string_view ano, bool situacaoEspecial);

  std::uint8_t VersaoLeiaute() const { return versaoLeiaute_; }
  bool AnoApos2005() const { return anoApos2005_; }
  bool Regras2007() const { return regras2007_; }

private:
  std::uint8_t versaoLeiaute_ = 0;
  bool anoApos2005_ = false;
  bool regras2007_ = false;
};

} // namespace vesk
