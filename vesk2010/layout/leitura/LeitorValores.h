#pragma once
// The value readers of the beneficiary lines (record types 2, 5 and 8): they
// move the 39 amounts of one line into an item and describe every amount they
// refuse in one message text, column by column and month by month.
//
// Variant flags record which line variants the current beneficiary group has
// already read; a variant met twice is a duplicate.

#include <array>
#include <string>
#include <string_view>

namespace vesk {

class TVeskItem;

// "0", "1", "2", "3" (marker in one column).
using TVariantesAnterior = std::array<bool, 4>;
// "00", "01", "02", "1 ", "20", "21", "22", "3 " (marker in two columns).
using TVariantes2007 = std::array<bool, 8>;

// Type 2 and 5 lines with a one-column marker (688). tipoDeclarante is the
// kind of the source whose number is in columns 10-23 (1 CPF, 2 CNPJ).
// mensagem starts empty and receives every finding.
void LeValoresLeiauteAnterior(std::string_view linha, int tipoDeclarante, std::string& mensagem, TVeskItem& item,
                              TVariantesAnterior& lidas);
// Type 2 lines with the two-column marker (688-689) of the itemised
// deductions.
void LeValoresLeiaute2007(std::string_view linha, int tipoDeclarante, std::string& mensagem, TVeskItem& item,
                          TVariantes2007& lidas);
// Process-form type 8 lines, one-column indicator (691).
void CarregaValoresProcesso(std::string_view linha, std::string& mensagem, TVeskItem& item,
                            TVariantesAnterior& lidas);
// Process-form type 8 lines, two-column indicator (691-692).
void CarregaValoresDeducoesProcesso(std::string_view linha, std::string& mensagem, TVeskItem& item,
                                    TVariantes2007& lidas);

// Index of a two-column marker among the eight variants, -1 for none.
int IndiceVariante2007(char a, char b);
// Index of a one-column marker ("0" or blank, "1", "2", "3"), -1 for none.
int IndiceVarianteAnterior(char a, bool brancoEhPrincipal);

} // namespace vesk
