#include "gdlumo/data/analise/SituacaoAnalise.h"

#include "gdlumo/data/analise/AnalisaDeclaracao.h"

namespace gdlumo {

std::string SituacaoAnalise(int resultado) {
  const int ambos = AnaliseComErros | AnaliseComAvisos;
  if (resultado == 0) return std::string(1, SituacaoSemOcorrencias);
  if (resultado == ambos) return std::string(1, SituacaoErrosEAvisos);
  if (resultado & AnaliseComErros) return std::string(1, SituacaoSoErros);
  if (resultado & AnaliseComAvisos) return std::string(1, SituacaoSoAvisos);
  // Bits the run never answers alone: nothing to show but the clean page.
  return std::string(1, SituacaoSemOcorrencias);
}

} // namespace gdlumo
