/*
 * Counts the bytes recorded in the current file and answers when the next record needs a new one;
 * the caller reports each opening and each record.
 */
#include "gdlumo/file/OrcamentoArquivo.h"

#include "gdlumo/file/RegistrosDeclaracao.h"

#include <algorithm>

namespace gdlumo {

namespace {
constexpr std::int64_t kFolga = 3'552;
constexpr std::int64_t kFolgaComEmpregados = 4'104;
} // namespace

OrcamentoArquivo::OrcamentoArquivo(std::int64_t capacidade)
    : capacidade_(std::min(capacidade, kCapacidadePastaEntrega)), usados_(capacidade_ - kFolga) {}

bool OrcamentoArquivo::novoArquivoAntesEstabelecimento(bool declaraEmpregados) const {
  return usados_ >= capacidade_ - kFolga || (declaraEmpregados && usados_ >= capacidade_ - kFolgaComEmpregados);
}

// With lines of 552 bytes the default limit of 27,598,656 is reached after 49,998 records.
bool OrcamentoArquivo::novoArquivoAntesVinculo() const { return usados_ >= capacidade_ - kFolga; }

void OrcamentoArquivo::registroGravado() { usados_ += kTamanhoLinha; }

} // namespace gdlumo
