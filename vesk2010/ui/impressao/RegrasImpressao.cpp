/*
 * Holds the checks made before a report runs: the printer's state, and the layout rule, whose year
 * and special flag LeCabecalhoTexto can take from a declaration text.
 */
#include "vesk2010/ui/impressao/RegrasImpressao.h"

#include "platform/text/Cp1252.h"
#include "platform/printing/PrintJob.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <system_error>

namespace vesk {

namespace fs = std::filesystem;

bool ImpressoraPronta() { return platform::printingAvailable() && !ImpressoraPadrao().empty(); }

void AvisaSemImpressora() { TErro::MostraMensagem(TErro::ObtemMensagem(182), TipoDialogo::Informacao); }

void AvisaEstadoImpressora() {
  if (ImpressoraIndisponivel())
    TErro::MostraMensagem(
        platform::utf8ToCp1252("Atenção! Erro ao checar comunicação com a impressora. Pode ocorrer erro na impressão."),
        TipoDialogo::Aviso);
}

bool LeiauteDividido(std::string_view ano, bool situacaoEspecial) {
  if (ano == "2007") return !situacaoEspecial;
  // Compared character by character, "2010" sorts after "2007" and gives true, while an empty year
  // sorts before it and gives false.
  return ano > std::string_view("2007");
}

CabecalhoTexto LeCabecalhoTexto(const fs::path& arquivo) {
  CabecalhoTexto c;
  ArquivoTexto texto;
  if (!AbreArquivoTexto(texto, arquivo)) return c;
  std::string linha;
  int linhas = 0;
  // The count is tested first, so reading stops at the third line, which is enough for temDados.
  while (linhas < 3 && LeLinha(texto, linha)) {
    ++linhas;
    if (linhas != 2) continue;
    // Offsets count from zero: the year fills 27 to 30, so a line under 31 characters leaves ano
    // empty.
    if (linha.size() >= 31) c.ano = linha.substr(27, 4);
    c.especial = linha.size() >= 33 && linha[32] == '2';
  }
  c.temDados = linhas >= 3;
  return c;
}

} // namespace vesk
