#pragma once
// What every field rule shares. A rule is a stateless function named
// Valida... that takes the stored texts of one or more fields and answers a
// four-character message number, "0000" for an acceptable value, or "X" for
// a digit field longer than its width (no message number; callers treat it
// as any other refusal). Text arguments are trimmed of blanks and control
// characters unless a rule says otherwise. Rules that look codes up read the
// code tables of the program-wide TdmGDLumo by their primary key.

#include "gdlumo/data/regras/Argumentos.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::table {
class Table;
}

namespace gdlumo {

class TdmGDLumo;

// The base year of this edition: the year the declaration covers.
inline constexpr int AnoBaseRegras = 2009;

// Consistency run, before each contribution check: with the file variant an
// empty text is a defect ("0030"); blanks count as content.
std::string ValidaPreenchimento(std::string_view texto, VarianteArquivo variante);
// The company's own-use text (untrimmed): printable without quotes, empty
// included; else "0020".
std::string ValidaTextoUso(std::string_view texto);

// Shared by the rules.
namespace regras {

inline bool Aceito(std::string_view resposta) { return resposta == "0000"; }

// The code-table module the rules read; a missing one is a table that cannot
// be read (platform::table::TableError).
TdmGDLumo& Tabelas();

// Key search on the table's primary index (restored first when a caller left
// another one current); the row found stays current.
bool BuscaCodigo(platform::table::Table& tabela, std::string_view codigo);

// The row of that key made current: kept when it already is (the rules of
// one record look the same code up one after another), else BuscaCodigo.
bool PosicionaCodigo(platform::table::Table& tabela, std::string_view campoChave, std::string_view codigo);

// A digit text (trimmed) as a count of cents; nullopt for anything else.
// Beyond 18 digits it saturates, far above every limit.
std::optional<long long> Centavos(std::string_view texto);

// An amount as the stored tables or the forms give it is zero: empty, all
// zeros, or a decimal-comma text ("0,00", "0.000,00") of value 0. A text
// that is no amount is not zero.
bool ValorZero(std::string_view texto);

// The minimum wage of the month in cents: 41500 for month 1 (or below),
// 46500 from month 2 on.
long long SalarioMinimo(int mes);

// Upper case of the letters a-z only, as the name comparisons read them.
std::string Maiusculas(std::string_view texto);

} // namespace regras

} // namespace gdlumo
