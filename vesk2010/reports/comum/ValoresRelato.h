#pragma once
// Amounts as the reports print them: sums of monthly values taken exactly in
// the money's fixed point, then rounded to cents half away from zero.

#include "vesk2010/model/valores/Monetario.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace vesk {

// A sum past what the money type holds: the report ends with the message
// instead of printing a wrong figure.
class TErroTotalizacao : public std::runtime_error {
public:
  TErroTotalizacao() : std::runtime_error("Erro na totalização dos valores.") {}
};

// Ten-thousandths, checked against overflow.
std::int64_t SomaValores(std::int64_t a, std::int64_t b);

// The sum of months de..ate (1 to 13) of one series.
std::int64_t SomaMeses(const std::function<const TMonetario&(int)>& serie, int de = 1, int ate = 13);

// "1.234,56": rounded to cents, half away from zero.
QString TextoValor(std::int64_t valor);

} // namespace vesk
