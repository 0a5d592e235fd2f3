#pragma once
// The exempt portion of pensions paid to beneficiaries aged 65 or more (box 4
// line 01 of an individual's income proof): an amount with the ceiling of its
// calendar year.

#include "vesk2010/model/valores/Monetario.h"

#include <string>

namespace vesk {

class TMonetarioMais65 : public TMonetario {
public:
  // The calendar year as 4-character text; compared as text.
  void DefineAno(std::string ano) { ano_ = std::move(ano); }
  const std::string& Ano() const { return ano_; }

  // The year's ceiling (191 to 197), then the ceiling of every amount (188).
  // Only the strict text setter checks; AtribuiValor does not.
  void ValidaMaximo(std::int64_t valor) const override;

  // The year's ceiling in ten-thousandths with its message, or false when the
  // year has none of its own.
  static bool Teto(const std::string& ano, std::int64_t& teto, std::uint16_t& mensagem);

private:
  std::string ano_;
};

} // namespace vesk
