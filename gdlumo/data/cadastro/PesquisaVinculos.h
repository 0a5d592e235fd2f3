#pragma once
// The employee list's query on Bd8vinc: the links of one establishment
// (base year, number, linked CEI, kind and prefix), narrowed by the
// beginning of the PIS or of the name, or by one or two initial letters.
// Every value is bound. Rows come in key order (PIS, admission, name...).

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "platform/table/Database.h"

#include <string>
#include <vector>

namespace gdlumo {

struct LinhaVinculo {
  std::string pis;
  std::string nome;
  std::string admissao;     // DDMMYYYY
  std::string desligamento; // DDMM
  std::string nascimento;   // DDMMYYYY
  std::string cbo;
  std::string sequencial;   // NuSequencialRegistro, part of the link's key
};

struct FiltroVinculos {
  std::string inicioPis;  // trimmed; empty: any
  std::string inicioNome; // trimmed; empty: the letters, if any
  std::string letra1;
  std::string letra2;
};

std::vector<LinhaVinculo> PesquisaVinculos(const platform::table::Database& banco,
                                           const TContextoEstabelecimento& estabelecimento,
                                           const FiltroVinculos& filtro);

} // namespace gdlumo
