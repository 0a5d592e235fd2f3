#pragma once
// Money as the receipt settings carry it: rounded to cents, "," before the
// decimals, no thousands separator, no trailing decimal zeros, never in
// exponent notation (1234,5 for 1,234.50; 1234 for 1,234.00; 0 for zero).

#include <cstdint>
#include <string>

namespace vesk {

// valor: ten-thousandths (TMonetario's scale).
std::string ValorRecibo(std::int64_t valor);

} // namespace vesk
