#include "vesk2010/ui/impressao/ReciboGravacao.h"

#include "platform/printing/PrintJob.h"
#include "vesk2010/reports/erros/FoRelatoErrosImp.h"
#include "vesk2010/reports/recibo/FoRelatoRecibo.h"
#include "vesk2010/ui/impressao/RegrasImpressao.h"

#include <vector>

namespace vesk {

namespace {

// The receipt settings the writing left in the data folder: one receipt
// (the printing reads them through the data folder's door).
std::vector<std::string> listaRecibo() { return {"Recibo.ini"}; }

} // namespace

void ImprimeReciboGravacao(const std::string& arquivoGravado) {
  if (!ImpressoraPronta()) {
    AvisaSemImpressora();
    return;
  }
  AvisaEstadoImpressora();
  ImprimeRelatoRecibo(listaRecibo(), true, arquivoGravado);
}

void ConcluiGravacaoAnalise(const GravacaoAnalise& g) {
  struct Limpa {
    ~Limpa() { ApagaArquivosTrabalho(); }
  } limpa;
  if (!platform::printingAvailable()) {
    AvisaSemImpressora();
    return;
  }
  if (g.aprovada) {
    if (g.imprimirRecibo) ImprimeRelatoRecibo(listaRecibo(), true, g.arquivoGravado);
  } else if (g.relatorioPedido || (g.cancelada && g.quantidadeErros > 0)) {
    ImprimeRelatoErrosImp(g.quantidadeErros, g.arquivoErros, "A", g.posterior2005);
  }
}

} // namespace vesk
