#pragma once
// Display formats of registrations, PIS, dates, months, telephones and
// amounts. Amounts are shown with "." thousands and "," decimals, never
// through the system's locale, and left-padded with blanks by the length of
// the formatted text so that columns line up on screen and paper.

#include <string>
#include <string_view>

namespace gdlumo {

// Type "1" CNPJ 99.999.999/9999-99, "3" CEI 99999.99999-99 (a 12-character
// CEI first gets "00" in front); other types unchanged.
std::string FormataCnpjCei(std::string_view numero, std::string_view tipo);
// As FormataCnpjCei, and type "4" CPF 999.999.999-99 (11 characters first get
// "000" in front).
std::string FormataCnpjCeiCpf(std::string_view numero, std::string_view tipo);
std::string FormataPis(std::string_view pis);        // 999.99999.99.9
std::string FormataData(std::string_view ddmmyyyy);  // dd/mm/yyyy
// "Janeiro" .. "Dezembro" for 1 to 12, "Totalização" for 99, else empty.
std::string ObtemNomeMes(std::string_view mes);
std::string FormataTelefone(std::string_view digitos);

// A number with a decimal comma (points are dropped); "Erro" when it is not
// a number.
std::string FormataValor(std::string_view valor);
std::string FormataValorTotal(std::string_view valor);
// Nine (eight) digits in cents; a text that is not all digits comes back
// trimmed and unchanged.
std::string FormataValorNoveDigitos(std::string_view digitos);
std::string FormataValorOitoDigitos(std::string_view digitos);
// Digits in cents of a field; empty or all zeros show as zero.
std::string FormataValorCampo(std::string_view digitos);

} // namespace gdlumo
