// The consistency run, in a file of its own: its header and the structure
// checker's both name a result AnaliseInterrompida.
#include "Consistencia.h"

#include "gdlumo/data/analise/AnalisaDeclaracao.h"

namespace gdlumo_test {

int ExecutaConsistencia(const std::filesystem::path& pastaBanco) {
  gdlumo::ParametrosAnalise p;
  p.pastaBanco = pastaBanco;
  p.ano = "2009";
  p.consisteResponsavel = true;
  return gdlumo::AnalisaDeclaracao(p);
}

} // namespace gdlumo_test
