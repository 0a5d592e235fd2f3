#pragma once
// Display texts of the printed reports: the stored field texts (digits
// without masks, dates DDMMYYYY or DDMM, money as digits in cents) turned
// into what the reports print. Texts are CP1252.
//
// Each function takes the fields of the same row that it depends on (the
// registration's type, the establishment's closing date), so a row prints
// the same whatever order its fields are read in, and nothing of one row or
// one run carries over to the next.
//
// An empty answer is "no text": the report prints nothing there, or the
// stored value where its layout says so. A value that is not what its field
// holds (not all digits, or digits of the wrong length) gets no text or "-",
// never a number it does not hold.

#include <string>
#include <string_view>

namespace gdlumo {

// A registration by its type: "1" CNPJ (14 digits), "3" CEI (12 digits, or
// 14 with "00" in front), "4" CPF (11 digits, or 14 with "000" in front);
// any other type, or digits that do not fit the type, no text. Serves the
// establishment's registration with the establishment's type and the
// responsible's with the responsible's type.
std::string DisplayCGCCei(std::string_view valor, std::string_view tipo);
// A CPF, as type "4" above.
std::string DisplayCPF(std::string_view valor);
// Linked CEI: blank or all zeros a single blank, else the CEI form.
std::string DisplayCeiVinculado(std::string_view valor);
// A union's CNPJ: blank or all zeros a single blank, else the CNPJ form.
std::string DisplayCNPJ(std::string_view valor);

// Closing date of the protocol: blank or "00000000" a single blank,
// otherwise DD/MM/YYYY.
std::string DisplayDataEncerramentoProtocolo(std::string_view valor);
// Closing date of the establishment report: not eight digits or all zeros
// "-", otherwise DD/MM/YYYY.
std::string DisplayDataEncerramento(std::string_view valor);
// Dismissal date (DDMM): not four digits or all zeros "-", otherwise
// DD/MM/ and the year: the year of the establishment's closing date when
// that is the year after the base year, else the base year.
std::string DisplayDataDeslig(std::string_view valor, std::string_view dataEncerramento, int anoBase);
// An absence's start or end (DDMM): all zeros "-", four digits DD/MM,
// anything else no text.
std::string DisplayDatas(std::string_view valor);

// Money in cents (nine digits, or eight for the employee's global values):
// "#,###,##0.00" with "." thousands and "," decimals; not all digits, no
// text.
std::string DisplayRemuneracao(std::string_view valor);
std::string DisplayValorTotal(std::string_view valor);

// A count or number without its leading zeros; all zeros "-".
std::string DisplayTrim(std::string_view valor);
// A meal-programme percentage: all zeros "0%", digits without leading
// zeros and "%", anything else no text.
std::string DisplayTrimPAT(std::string_view valor);
// Municipality code: blank or "0000000" a single blank, seven digits
// 99-99999, anything else no text.
std::string DisplayCodMunicipio(std::string_view valor);
// A name that holds only "0000" or "00000000000" prints a single blank;
// any other name gets no text (the layout prints it as stored).
std::string DisplayBranco(std::string_view valor);

// A text stored without the literals of its edit mask ("99999-999;0;_")
// shown with them: the characters fill the mask's places in order, missing
// ones as blanks. A blank value shows nothing; a mask that stores its
// literals (";1") shows the value as stored.
std::string AplicaMascaraExibicao(std::string_view valor, std::string_view mascara);

} // namespace gdlumo
