/*
 * Runs AnalisaDeclaracao over the loaded file's tables and reduces its bits to what the page
 * needs: whether the run was interrupted and, if not, its situation. Progress goes to the page's
 * bar through an adapter that exists only during the call.
 */
#include "gdlumo/ui/analise/ConsistenciaArquivo.h"

#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/data/analise/SituacaoAnalise.h"

#include <QProgressBar>

namespace gdlumo {

namespace {

class BarraDaPagina : public BarraProgresso {
public:
  explicit BarraDaPagina(QProgressBar* barra) : barra_(barra) {}
  void defineFaixa(int minimo, int maximo) override { barra_->setRange(minimo, maximo); }
  void definePosicao(int posicao) override { barra_->setValue(posicao); }

private:
  QProgressBar* barra_;
};

} // namespace

ResultadoConsistencia ConsisteArquivoCarregado(QProgressBar* barra, const std::filesystem::path& pastaBanco) {
  BarraDaPagina gauge(barra);
  ParametrosAnalise parametros;
  parametros.barra = &gauge;
  parametros.pastaBanco = pastaBanco;
  parametros.doArquivo = true;
  parametros.consisteResponsavel = true;
  parametros.varianteArquivo = true;
  const int resultado = AnalisaDeclaracao(parametros);
  ResultadoConsistencia r;
  r.interrompida = (resultado & AnaliseInterrompida) != 0;
  // An interrupted run leaves situacao empty, since its partial result says nothing about the
  // file.
  if (!r.interrompida) r.situacao = SituacaoAnalise(resultado);
  return r;
}

void InterrompeConsistencia() { InterrompeAnalise(); }

} // namespace gdlumo
