#pragma once
// Deleting an establishment with all its links, as one transaction over
// Bd8emp and Bd8vinc: a deletion that fails at any point (an engine error, a
// table held by someone else, the program ended) leaves both tables as they
// were. The links go one by one in key order so that a progress bar can
// follow: its maximum is the number of links + 1 (1 without links), position
// 1 once the establishment's row is gone, then one step per link.

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "platform/table/Database.h"

#include <functional>

namespace gdlumo {

// (position, maximum); may throw to stop the deletion, which then changes
// nothing.
using ProgressoExclusao = std::function<void(long long posicao, long long maximo)>;

// Answers the number of links deleted.
long long ExcluiEstabelecimento(const platform::table::Database& banco, const TChaveEstabelecimento& chave,
                                const ProgressoExclusao& progresso = {});

} // namespace gdlumo
