/*
 * Builds the whole XML list in memory, one element per pending issue, and hands it to the data
 * folder in a single call whose answer goes back to the caller. Bytes from 0x80 up pass unchanged,
 * so the rows' texts must already be in the encoding the prolog declares.
 */
#include "vesk2010/ui/ferramentas/ArquivoVerifica.h"

#include <string>

namespace vesk {

namespace {

void Atributo(std::string& saida, const char* nome, const std::string& valor) {
  saida += ' ';
  saida += nome;
  saida += "=\"";
  for (unsigned char c : valor) {
    switch (c) {
      case '&': saida += "&amp;"; break;
      case '<': saida += "&lt;"; break;
      case '>': saida += "&gt;"; break;
      case '"': saida += "&quot;"; break;
      default:
        // The unsigned loop variable keeps accented bytes out of this branch. A line feed leaves
        // as &#10;, because an XML reader turns a raw one inside an attribute into a space.
        if (c < 0x20)
          saida += "&#" + std::to_string(c) + ";";
        else
          saida += static_cast<char>(c);
    }
  }
  saida += '"';
}

} // namespace

std::filesystem::path ArquivoVerifica() { return TPastaDados::Arquivo("Verifica.xml").caminho; }

TPastaDados::TResposta GravaListaVerifica(const std::vector<LinhaPendencia>& linhas) {
  std::string texto = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Verifica>\r\n";
  texto.reserve(texto.size() + linhas.size() * 120);
  for (const LinhaPendencia& l : linhas) {
    texto += "<Linha";
    Atributo(texto, "DESCRICAO", l.descricao.substr(0, TamanhoDescricaoPendencia));
    Atributo(texto, "A_QUEM_PERTENCE", l.aQuemPertence);
    Atributo(texto, "QUEM_EH", l.quemEh);
    Atributo(texto, "GRAVIDADE", std::to_string(l.gravidade));
    Atributo(texto, "OBJETO", std::to_string(l.objeto));
    texto += "/>\r\n";
  }
  texto += "</Verifica>\r\n";
  return TPastaDados::EscreveTexto("Verifica.xml", texto);
}

} // namespace vesk
