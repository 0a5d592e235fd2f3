#pragma once
// A code and its description are one fact. Beside several codes the
// declaration tables keep the code's description (Bd8vinc's TxtVinculo
// beside CoVinculo, Bd8emp's TxtCnae beside CoCnae2, ...), which the printed
// declaration and other programs reading the tables show. It is always the
// name the code table gives that code, cut to the column's width, or
// nothing when the table has no such code: every write of a code writes its
// description from the code table in the same transaction
// (DescreveCodigos), and a folder whose tables hold another text (written by
// an older version, or by hand) is mended when the program opens it
// (CorrigeDescricoes).

#include "platform/table/Database.h"
#include "platform/table/Transaction.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gdlumo {

struct TDescricaoCodigo {
  const char* tabela;         // the declaration table ("Bd8vinc")
  const char* campoCodigo;    // its code column ("CoVinculo")
  const char* campoTexto;     // its description column ("TxtVinculo")
  int largura;                // the description column's width
  const char* tabelaCodigos;  // the code table ("tb8vinc")
  const char* codigo;         // the code table's code column
  const char* nome;           // the code table's name column
};

extern const std::array<TDescricaoCodigo, 10> kDescricoesCodigos;

// The code tables the descriptions of that declaration table come from: a
// transaction that calls DescreveCodigos holds them besides its own.
std::vector<std::string> TabelasCodigos(std::string_view tabela);

// Gives the rows of the table that `onde` selects (an SQL condition with ?
// marks for `valores`; empty: every row) the descriptions of their codes.
// Answers the number of rows whose descriptions changed.
long long DescreveCodigos(platform::table::Transaction& transacao, std::string_view tabela, std::string_view onde = {},
                          const std::vector<std::string>& valores = {});

struct TCorrecaoDescricoes {
  long long estabelecimentos = 0;
  long long vinculos = 0;
  bool operator==(const TCorrecaoDescricoes&) const = default;
};

// Mends every row of Bd8emp and Bd8vinc whose descriptions are not its
// codes', each table in one transaction; a table the folder lacks is left
// out. Counts the rows that held another text; blank descriptions are
// filled uncounted. Throws TableError when a table cannot be written.
TCorrecaoDescricoes CorrigeDescricoes(const platform::table::Database& banco);

// What the clerk is told of a mending ("" when nothing was mended).
std::string AvisoCorrecaoDescricoes(const TCorrecaoDescricoes& correcao);

// CorrigeDescricoes with the clerk told what was mended; nothing is said
// when nothing was. Tables that cannot be written now are mended at a later
// opening.
void CorrigeDescricoesAvisando(const platform::table::Database& banco);

} // namespace gdlumo
