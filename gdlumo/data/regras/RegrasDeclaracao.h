#pragma once
// Rules of the responsible record's fields that describe the declaration:
// generation and retification dates, the CREA number a retification
// carries, and the age of the person responsible. Dates are DDMMYYYY and
// measured against the base year B (AnoBaseRegras): a declaration of year B
// is generated, and a retification dated, within B+1.

#include "gdlumo/data/regras/Argumentos.h"

#include <string>
#include <string_view>

namespace gdlumo {

std::string ValidaDataGeracao(std::string_view data);  // DaGeracao
std::string ValidaDataRetificacao(bool retificacao, std::string_view data);
// The person responsible is older than 17 in the base year.
std::string ValidaNascimentoResponsavel(std::string_view data);
// CoCrea, 12 digits; all zeros stands for none. Run after
// ValidaCreaObrigatorio answered "0000".
std::string ValidaCrea(std::string_view crea);
// A retification carries a CREA, a first declaration none.
std::string ValidaCreaObrigatorio(std::string_view crea, TipoDeclaracao tipo);
// Which rule of the two above the CREA fails, in a sentence for the clerk
// to read after their message (CP1252); empty when it fails none, or when
// the message says it all (a CREA missing or not allowed).
std::string RegraCrea(std::string_view crea, TipoDeclaracao tipo);

} // namespace gdlumo
