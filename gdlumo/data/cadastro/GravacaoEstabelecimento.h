#pragma once
// The save of the establishment form as one transaction over Bd8emp and
// Bd8vinc: the links of a declaration that became one without employees go,
// the row takes the form's values and its counters are counted again, and a
// changed linked CEI is copied into the establishment's links of the same
// inscription kind. A save that fails at any point (an engine error, a table
// held by someone else, a link rewrite that would duplicate a key, the row
// gone meanwhile) leaves both tables as they were.

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "platform/table/Database.h"

#include <map>
#include <optional>
#include <string>

namespace gdlumo {

struct GravacaoEstabelecimento {
  // Fields of the row and their values (CP1252 as stored); the key and the
  // two counters are not among them.
  std::map<std::string, std::string> campos;
  // The declaration is without employees and the user confirmed: its links
  // are deleted first.
  bool excluiVinculos = false;
  // CoCgcVinculado as the form loaded it; when campos holds another one the
  // links are rewritten.
  std::string ceiVinculadoAnterior;
  // InInscrEstabelecimento of the links that are rewritten.
  std::string tipoInscricaoVinculos;
};

// The counters written: NuVinculosEstabelecimento (six digits) and
// NuEstrangeirosEstabelec (five).
struct ContagemEstabelecimento {
  std::string vinculos;
  std::string estrangeiros;
};

// nullopt when the row is not stored (nothing is written).
std::optional<ContagemEstabelecimento> GravaEstabelecimento(const platform::table::Database& banco,
                                                            const TChaveEstabelecimento& chave,
                                                            const GravacaoEstabelecimento& gravacao);

// Whether any establishment is stored, of any year.
bool ExisteEstabelecimento(const platform::table::Database& banco);

} // namespace gdlumo
