#pragma once
// Minimum-wage thresholds of the base year, in cents: 41500 in January,
// 46500 from February on. Both arguments are decimal digit texts that the
// caller has already tested with EhNumerico; any other text is neither below
// nor above.

#include <string_view>

namespace gdlumo {

bool AbaixoSalarioMinimo(std::string_view valorCentavos, std::string_view mes);
// At or above 150 minimum wages of that month.
bool AcimaLimiteSalario(std::string_view valorCentavos, std::string_view mes);

} // namespace gdlumo
