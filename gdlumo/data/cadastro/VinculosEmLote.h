#pragma once
// What the three bulk wizards write over the links of one establishment:
// deleting the ticked links, moving them to a new establishment, and setting
// one bond code on every link. Each is one transaction over Bd8emp and
// Bd8vinc, with the establishment's pending-operation mark (InOpcaoAberta
// "4", "3" or "5") written first and cleared last inside it: a procedure that
// fails at any point (an engine error, a table held by someone else, the
// program ended) leaves both tables as they were, and no mark behind.
//
// A ticked link is found by its whole key (TVinculoMarcado, see ugListas.h),
// so exactly the ticked links go, whatever other links of the worker share
// PIS, admission and name. The establishments' counters
// (NuVinculosEstabelecimento, NuEstrangeirosEstabelec) are counted again from
// Bd8vinc. Values always travel bound.
//
// Also here: the questions the wizards ask before they write.

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "gdlumo/data/ugListas.h"
#include "platform/table/Database.h"

#include <optional>
#include <string>
#include <vector>

namespace gdlumo {

// Deletes the ticked links of the establishment that are still stored (one
// gone meanwhile is skipped and not counted) and counts its links again.
// Answers how many were deleted.
long long ExcluiVinculosMarcados(const platform::table::Database& banco, const TChaveEstabelecimento& estabelecimento,
                                 const std::vector<TVinculoMarcado>& marcados);

struct TDestinoTransferencia {
  TChaveEstabelecimento chave;  // the year is the source's
  std::string tipoInscricao;    // "1" CNPJ, "3" CEI
};

enum class ResultadoTransferencia { Concluida, DestinoExiste };

// Creates the target establishment (its registration, prefix and type, the
// rest zeros or empty) and moves the ticked links to it: registration,
// prefix, the target's type and the linked CEI "00000000000000" in one
// statement, so that the target's employee list, which selects by all of
// them, shows them. Both establishments' counters are counted again. A
// target already stored changes nothing (DestinoExiste). `movidos`, when
// given, receives the number of links moved.
ResultadoTransferencia TransfereVinculos(const platform::table::Database& banco, const TChaveEstabelecimento& origem,
                                         const TDestinoTransferencia& destino,
                                         const std::vector<TVinculoMarcado>& marcados, long long* movidos = nullptr);

enum class ResultadoAlteracaoVinculo { Concluida, SemVinculos };

// Sets CoVinculo on every link of the establishment; with no link left,
// nothing is written (SemVinculos).
ResultadoAlteracaoVinculo AlteraCodigoVinculo(const platform::table::Database& banco,
                                              const TChaveEstabelecimento& estabelecimento, const std::string& codigo);

// Questions asked before writing.
long long ContaVinculosEstabelecimento(const platform::table::Database& banco, const TChaveEstabelecimento& chave);
bool ExisteEstabelecimento(const platform::table::Database& banco, const TChaveEstabelecimento& chave);
// CoCgcVinculado and InInscrEstabelecimento of the row; nullopt without it.
std::optional<std::string> CeiVinculadoEstabelecimento(const platform::table::Database& banco,
                                                       const TChaveEstabelecimento& chave);
std::optional<std::string> TipoInscricaoEstabelecimento(const platform::table::Database& banco,
                                                        const TChaveEstabelecimento& chave);
// The name of the last row in key order (any year and prefix) of that
// registration that has one; "" when none has.
std::string NomeEstabelecimentoInscricao(const platform::table::Database& banco, const std::string& inscricao);

} // namespace gdlumo
