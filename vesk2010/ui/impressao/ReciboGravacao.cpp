/*
 * Runs the printing that follows a written delivery file; the receipt settings are read from the
 * work folder, which has to last until the receipt is printed.
 */
#include "vesk2010/ui/impressao/ReciboGravacao.h"

#include "platform/printing/PrintJob.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/model/trabalho/PastaGravacao.h"
#include "vesk2010/reports/erros/FoRelatoErrosImp.h"
#include "vesk2010/reports/recibo/FoRelatoRecibo.h"
#include "vesk2010/ui/impressao/RegrasImpressao.h"

#include <vector>

namespace vesk {

// With a null trabalho the path is empty, and listaRecibo still passes it on as one empty string.
std::filesystem::path ReciboDaGravacao(const TPastaGravacao* trabalho) {
  return trabalho ? trabalho->Feito(TArquivoVesk::NomeRecibo) : std::filesystem::path();
}

namespace {

// The receipt settings the writing left in its work folder: one receipt.
std::vector<std::string> listaRecibo(const TPastaGravacao* trabalho) { return {ReciboDaGravacao(trabalho).string()}; }

} // namespace

void ImprimeReciboGravacao(const std::string& arquivoGravado, const TPastaGravacao* trabalho) {
  if (!ImpressoraPronta()) {
    AvisaSemImpressora();
    return;
  }
  AvisaEstadoImpressora();
  ImprimeRelatoRecibo(listaRecibo(trabalho), true, arquivoGravado);
}

void ConcluiGravacaoAnalise(const GravacaoAnalise& g) {
  // An installed printer is enough here; ImpressoraPronta would also require a default one.
  if (!platform::printingAvailable()) {
    AvisaSemImpressora();
    return;
  }
  // An approved run never reaches the error report; an unapproved one cancelled with 0 errors
  // prints nothing unless the report was asked for.
  if (g.aprovada) {
    if (g.imprimirRecibo) ImprimeRelatoRecibo(listaRecibo(g.trabalho.get()), true, g.arquivoGravado);
  } else if (g.relatorioPedido || (g.cancelada && g.quantidadeErros > 0)) {
    ImprimeRelatoErrosImp(g.quantidadeErros, g.arquivoErros, "A", g.posterior2005);
  }
}

} // namespace vesk
