#pragma once
// The cross check of municipality code, CEP and state that the address blocks
// of the forms run when a municipality is chosen. The forms copy `nome` and
// `uf` into the record's municipality-name and state fields whatever the
// answer, so a name chosen here is the one ValidaNomeMunicipio later finds.
//
// `estado` answers:
//   "0" code valid; CEP empty, zero or within the municipality's ranges
//   "1" code refused by ValidaMunicipio (nome and uf left as passed)
//   "2" CEP outside the municipality's ranges but within the state's; the
//       municipality has its own CEP (mensagem: the municipality CEP rule's)
//   "3" CEP outside the municipality's and the state's ranges (mensagem: the
//       state CEP rule's)
//   "4" CEP outside the municipality's ranges but within the state's; the
//       municipality has no CEP of its own (mensagem "0000")
#include "gdlumo/data/regras/Argumentos.h"

#include <string>

namespace gdlumo {

void CriticaMunicipio(campo::Municipio codigo, std::string& nome, std::string& uf, campo::Cep cep,
                      std::string& mensagem, std::string& estado);

} // namespace gdlumo
