#pragma once
// The establishment list's query on Bd8emp: the establishments of one year,
// narrowed by the beginning of the number or of the name, or by one or two
// initial letters. Every value is bound, never pasted into the statement.
// Rows come in key order (number, prefix).

#include "platform/table/Database.h"

#include <string>
#include <vector>

namespace gdlumo {

struct LinhaEstabelecimento {
  std::string anoBase;
  std::string inscricao;     // CoCgcCeiEstabelecimento
  std::string prefixo;
  std::string razaoSocial;
  std::string tipoInscricao; // InInscrEstabelecimento
  std::string vinculos;      // NuVinculosEstabelecimento
  std::string ceiVinculado;  // CoCgcVinculado
};

struct FiltroEstabelecimentos {
  std::string anoBase;
  std::string inicioNumero; // trimmed; empty: any
  std::string inicioNome;   // trimmed; empty: the letters, if any
  // Initial letters (one character each); used when no name is given. With
  // letra1 set and letra2 empty only names beginning with letra1 come.
  std::string letra1;
  std::string letra2;
};

std::vector<LinhaEstabelecimento> PesquisaEstabelecimentos(const platform::table::Database& banco,
                                                           const FiltroEstabelecimentos& filtro);

} // namespace gdlumo
