#pragma once
// The save and the delete of the employee form, each one transaction over
// Bd8vinc and Bd8emp: the link is written (a new row, or the stored row
// rewritten under the key it was loaded with) or deleted, and the
// establishment's counters are counted again. A save that fails (another
// stored link with the same eleven key fields, the establishment or the
// link gone meanwhile, an engine error) leaves both tables as they were.

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "platform/table/Database.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gdlumo {

// The eleven fields of Bd8vinc's primary key, in key order.
extern const std::array<const char*, 11> kCamposChaveVinculo;

// The key of the link ChaveVinculo names, in key order.
std::vector<std::string> ValoresChave(const TChaveVinculo& chave);

enum class SituacaoGravacao {
  Gravado,
  ChaveDuplicada,     // another stored link has the same key: nothing written
  SemEstabelecimento, // the establishment is not stored: nothing written
  SemVinculo,         // the stored link is gone: nothing written
};

struct ResultadoGravacao {
  SituacaoGravacao situacao = SituacaoGravacao::Gravado;
  // The establishment's counters after it (when Gravado).
  long long vinculos = 0;
  long long estrangeiros = 0;
};

// campos: every field of the link (CP1252 as stored). anterior: the key the
// stored link was loaded with; nullopt writes a new link.
ResultadoGravacao GravaVinculo(const platform::table::Database& banco, const TChaveEstabelecimento& estabelecimento,
                               const std::map<std::string, std::string>& campos,
                               const std::optional<std::vector<std::string>>& anterior);

// Deletes the link stored under that key (nothing when there is none) and
// counts the establishment's links again.
ResultadoGravacao ExcluiVinculo(const platform::table::Database& banco, const TChaveEstabelecimento& estabelecimento,
                                const std::vector<std::string>& chave);

} // namespace gdlumo
