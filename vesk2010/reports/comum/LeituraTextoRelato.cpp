/*
 * Walks a declaration text line by line, with one line of read-ahead. Proxima hands out either the
 * line a record reader left in LinhaAtual or a fresh one, and Devolvida, called after each such
 * reader, decides which.
 */
#include "vesk2010/reports/comum/LeituraTextoRelato.h"

namespace vesk {

bool TLeituraTextoRelato::Abre(const std::filesystem::path& arquivo) {
  LinhaAtual.clear();
  NumeroLinha = 0;
  LerProximaLinha = true;
  MaisDados = true;
  ErroLeitura = false;
  return AbreArquivoTexto(arquivo_, arquivo);
}

bool TLeituraTextoRelato::FimTexto() {
  if (ErroLeitura) return true;
  return FimArquivo(arquivo_, ErroLeitura);
}

bool TLeituraTextoRelato::ProcuraDeclarante() {
  while (!FimTexto()) {
    if (!LeLinha(arquivo_, LinhaAtual)) {
      // Called for its side effect: it records the read error in ErroLeitura.
      if (arquivo_.Falhou()) FimTexto();
      return false;
    }
    ++NumeroLinha;
    if (LinhaAtual.rfind("VESK", 0) == 0) continue;
    if (LinhaAtual.size() >= 9 && LinhaAtual[8] == '1') return true;
  }
  return false;
}

bool TLeituraTextoRelato::Proxima() {
  if (!LerProximaLinha) {
    LerProximaLinha = true;
    return true;
  }
  if (FimTexto() || !LeLinha(arquivo_, LinhaAtual)) {
    if (arquivo_.Falhou()) FimTexto();
    LinhaAtual.clear();
    return false;
  }
  ++NumeroLinha;
  return true;
}

void TLeituraTextoRelato::Devolvida() {
  LerProximaLinha = false;
  if (!pendente_) {
    // The reader met the end of the text: nothing waits in the buffer.
    MaisDados = false;
    LinhaAtual.clear();
    FimTexto();
  }
}

char TLeituraTextoRelato::Tipo() const {
  if (LinhaAtual.rfind("VESK", 0) == 0) return 'V';
  return LinhaAtual.size() >= 9 ? LinhaAtual[8] : ' ';
}

} // namespace vesk
