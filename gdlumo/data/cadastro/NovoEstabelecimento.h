#pragma once
// The row of a new establishment as the new-declaration window writes it:
// the values it starts with, the search for its key (taken already, or the
// same number under another prefix) and the copy of the other prefix's data.
// Texts are CP1252; the row is a cursor on Bd8emp in insert state.

#include "platform/table/Database.h"
#include "platform/table/Table.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gdlumo {

// The stored form of a number or linked CEI: trimmed and left-padded with
// zeros to 14 characters.
std::string InscricaoArmazenada(std::string_view numero);

// The values of a new establishment's other fields (an empty address, zero
// codes and counters, no contributions, not closing in the year, pending
// data entry "0"), and its number and linked CEI in their stored form.
void AplicaPadroesNovoEstabelecimento(platform::table::Table& linha);

// The kind (InInscrEstabelecimento) of the establishment stored under that
// key, or nullopt when the key is free.
std::optional<std::string> TipoDaChaveExistente(const platform::table::Database& banco, std::string_view anoBase,
                                                std::string_view numero, std::string_view prefixo);

// Every field of the first establishment stored with that number under any
// prefix, or nullopt when there is none.
std::optional<std::map<std::string, std::string>> EstabelecimentoOutroPrefixo(const platform::table::Database& banco,
                                                                             std::string_view anoBase,
                                                                             std::string_view numero);

// Copies the other prefix's data into the row: all of it (its address,
// activity, contacts, size, meal programme and unions, counters zeroed and
// pending data entry "0"), or only the name, activity and legal nature. The
// number becomes numero in both cases.
void CopiaOutroPrefixo(platform::table::Table& linha, const std::map<std::string, std::string>& outro,
                       std::string_view numero, bool completa);

} // namespace gdlumo
