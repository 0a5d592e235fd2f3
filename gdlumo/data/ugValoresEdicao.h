#pragma once
// The value boxes of the data-entry forms (the establishment's union
// contributions, the employee's salary, months and rescission values): the
// stored cents shown as an amount, the text the user edits, and the cents
// taken back from what the box holds. Also the zero-padded counters the
// forms show as plain numbers. Texts are CP1252.

#include <string>
#include <string_view>

namespace gdlumo {

// Stored cents as the box shows them: an empty or all-zero value is
// "0000000,00", another is zero-padded to nine digits and split as seven
// digits, ",", two digits; then FormataValor (thousands points, leading
// blanks).
std::string FormataValorExibicao(std::string_view centavos);

// The box's text as the user edits it: trimmed and without points; an empty
// text stays empty.
std::string PreparaValorEdicao(std::string_view texto);

// The box's text as cents: trimmed, every '.' and ',' removed, left-padded
// with '0' to nine characters. A longer text keeps its length, so that the
// caller can refuse it.
std::string ConverteValorCentavos(std::string_view texto);
// The same for the eight-digit fields (the employee's union and rescission
// values).
std::string ConverteValorCentavosOito(std::string_view texto);

// A zero-padded counter as the box shows it: equal to the zero pattern
// ("000000", "000") or empty gives an empty text, another number loses its
// leading zeros, anything else stays as it is.
std::string NormalizaNumero(std::string_view valor, std::string_view zeros);

} // namespace gdlumo
