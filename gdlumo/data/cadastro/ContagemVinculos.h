#pragma once
// The counters an establishment's row keeps of its links
// (NuVinculosEstabelecimento, six digits; NuEstrangeirosEstabelec, five
// digits, the links whose nationality is not "10"), counted again after a
// link goes, and the removal of a link without PIS from the employee list.

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "gdlumo/data/cadastro/PesquisaVinculos.h"
#include "platform/table/Database.h"
#include "platform/table/Transaction.h"

#include <optional>

namespace gdlumo {

// Counts the links into the establishment's row inside the transaction
// (which holds bd8emp and bd8vinc); answers the number of links.
long long RecontaVinculos(platform::table::Transaction& transacao, const TChaveEstabelecimento& chave);

// Deletes the link without PIS that a row of the employee list shows (the
// first in key order with the row's admission, name, dismissal and
// occupation, under the listed establishment's linked CEI and kind) and
// counts the establishment's links again, in one transaction. nullopt when
// there is no such link; else the links left. ExisteVinculoSemPis only
// looks for it.
bool ExisteVinculoSemPis(const platform::table::Database& banco, const TContextoEstabelecimento& estabelecimento,
                         const LinhaVinculo& linha);
std::optional<long long> ExcluiVinculoSemPis(const platform::table::Database& banco,
                                             const TContextoEstabelecimento& estabelecimento,
                                             const LinhaVinculo& linha);

} // namespace gdlumo
