#pragma once
// What the print commands of the main window decide before they call a
// report: the printer checks, the choice between the plain and the
// split-deduction layout by calendar year, and what a declaration text says
// of its year and special situation.

#include <filesystem>
#include <string>
#include <string_view>

namespace vesk {

// A printer is installed (or jobs go to PDF files) and there is a default
// printer.
bool ImpressoraPronta();
// Message 182, as information.
void AvisaSemImpressora();
// The warning when the default printer does not answer; the print goes on.
void AvisaEstadoImpressora();

// The split-deduction layout for the year text ano and the special-situation
// flag: after "2007" always, before never, in "2007" unless the declaration
// is in the special situation. Compared as text, as the years are stored.
bool LeiauteDividido(std::string_view ano, bool situacaoEspecial);

// What a declaration text (header record first, then the declarant's record)
// tells the layout rule and whether it holds anything to print.
struct CabecalhoTexto {
  std::string ano;          // columns 28 to 31 of the declarant's record
  bool especial = false;    // column 33 of that record is "2"
  bool temDados = false;    // at least three lines
};
// Reads the text's first lines. A text that cannot be read has no data.
CabecalhoTexto LeCabecalhoTexto(const std::filesystem::path& arquivo);

} // namespace vesk
