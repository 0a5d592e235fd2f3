#pragma once
// The sample of a declaration text that the import wizard shows before it
// reads the whole file: the first beneficiary lines (record types 2, 5 and
// 8), each split column by column into a row of the preview grid. Court-annex
// lines of a text laid out for 2007 or later carry the process number first,
// so their fields stand three columns further on.

#include <array>
#include <string>
#include <string_view>

namespace vesk {

class ArquivoTexto;
class TVeskGridImpDecl;

// The 48 cells (CP1252) of one beneficiary line. anoLeiaute: the layout
// year of the text (four characters, blanks when unknown).
std::array<std::string, 48> CelulasAmostra(std::string_view linha, std::string_view anoLeiaute);
// The same cells, the line read in the process layout of the court annex
// (the number three columns longer, everything after it three further on)
// or in the base layout.
std::array<std::string, 48> CelulasBeneficiario(std::string_view linha, bool leiauteProcesso);

struct TAmostraDeclaracao {
  int linhas = 0;          // preview rows written
  std::string anoLeiaute;  // layout year the rows were split by
  bool erroLeitura = false;
};

// Fills the grid from the start of the open text: at most 19 rows, 18 when
// the first line is the delivery header or the declarant record. The layout
// year is columns 37-40 of the declarant record (of the first line when the
// text has no declarant record before it and does not start with the
// delivery header, whose columns 37-40 hold something else). anoLeiaute
// comes in as the year known so far. Stops at an unreadable line
// (erroLeitura).
TAmostraDeclaracao PreencheAmostra(ArquivoTexto& texto, TVeskGridImpDecl& grade, std::string anoLeiaute);

} // namespace vesk
