/*
 * Picks the layout object for a report name and gives the layouts their common page: header,
 * footer text and "label: value" cells. CabecalhoPagina writes the shared lines of a page and then
 * hands over to the layout's own CabecalhoProprio for those below the rule. Both cell helpers
 * place the value through ColunaValor, so one-line and wrapped cells with the same label width
 * line up.
 */
#include "gdlumo/ui/relatorios/Leiautes.h"

#include "gdlumo/ui/relatorios/DadosRelatorio.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/text/Cp1252.h"
#include "platform/table/TableTypes.h"

#include <algorithm>

namespace gdlumo {

std::string TContextoLeiaute::Parametro(std::string_view nome) const { return projeto.Parametro(nome); }

std::unique_ptr<TGradeRelatorio> CriaLeiaute(std::string_view relatorio, const TContextoLeiaute& contexto) {
  using platform::table::sameName;
  if (sameName(relatorio, "rptProtocolo")) return CriaRelProtocolo(contexto);
  if (sameName(relatorio, "rptEtiqueta")) return CriaRelEtiqueta(contexto);
  if (sameName(relatorio, "Cartela")) return CriaRelCartela(contexto);
  if (sameName(relatorio, "Transmissao")) return CriaRelTransmissao(contexto);
  if (sameName(relatorio, "RelatorioCompleto")) return CriaRelDeclaracao(contexto, true);
  if (sameName(relatorio, "RelatorioResumido")) return CriaRelDeclaracao(contexto, false);
  if (sameName(relatorio, "rptErros")) return CriaRelErros(contexto);
  if (sameName(relatorio, "rptErrosEstrutura")) return CriaRelErrosEstrutura(contexto);
  if (sameName(relatorio, "rptImportacao")) return CriaRelImportacao(contexto);
  return nullptr;
}

// The base class is built before the members, so titulo is still whole when it is converted for
// the base and is moved into titulo_ only afterwards.
TLeiauteLumo::TLeiauteLumo(const TContextoLeiaute& contexto, std::string titulo, std::string ano, std::string versao,
                           QPageLayout::Orientation orientacao)
    : TGradeRelatorio(platform::cp1252ToQString(titulo), orientacao), contexto_(contexto),
      titulo_(std::move(titulo)), ano_(std::move(ano)), versao_(std::move(versao)) {}

void TLeiauteLumo::CabecalhoPagina(TBloco& bloco) {
  static const std::string programa = platform::utf8ToCp1252("GDLUMO - Gerador de Declaração LUMO");
  bloco.Texto(0, 0, programa, EstiloTexto::Negrito);
  if (!ano_.empty()) bloco.TextoDireita(0, Colunas() - 1, "Ano-base: " + ano_, EstiloTexto::Negrito);
  bloco.TextoCentro(2, titulo_, EstiloTexto::Titulo);
  bloco.Traco(3);
  CabecalhoProprio(bloco, 4);
  // A blank line between the header and the page's first block.
  bloco.DefineLinhas(bloco.Linhas() + 1);
}

std::string TLeiauteLumo::Rodape() const {
  static const std::string versao = platform::utf8ToCp1252("Versão ");
  return versao_.empty() ? std::string() : versao + versao_;
}

void TLeiauteLumo::Celula(TBloco& bloco, int linha, int coluna, int largura, std::string_view rotulo,
                          std::string_view valor, int larguraRotulo, EstiloTexto estilo) {
  std::string texto(rotulo);
  texto += ':';
  bloco.Texto(linha, coluna, Ajusta(texto, largura));
  // Ajusta trims only the right end, so leading blanks would push the value out of its column.
  std::string_view v = valor;
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  const int colunaValor = ColunaValor(coluna, texto.size(), larguraRotulo);
  // The value gets what is left of the cell: from column 36 with width 35 and the value at 56, 36
  // + 35 - 56 = 15 characters.
  bloco.Texto(linha, colunaValor, Ajusta(v, coluna + largura - colunaValor), estilo);
}

int TLeiauteLumo::CelulaLonga(TBloco& bloco, int linha, int coluna, int largura, std::string_view rotulo,
                              std::string_view valor, int larguraRotulo) {
  std::string texto(rotulo);
  texto += ':';
  bloco.Texto(linha, coluna, Ajusta(texto, largura));
  const int colunaValor = ColunaValor(coluna, texto.size(), larguraRotulo);
  const std::vector<std::string> linhas = QuebraLinhas(valor, coluna + largura - colunaValor);
  for (size_t i = 0; i < linhas.size(); ++i) bloco.Texto(linha + static_cast<int>(i), colunaValor, linhas[i]);
  // An empty value still takes the label's line, so callers that add the result to their line
  // number do not overwrite it.
  return std::max<int>(1, static_cast<int>(linhas.size()));
}

// The label's size includes its colon. From column 36, "CPF:" with label width 20 puts the value
// at 56, and with width 0 at 36 + 5 = 41.
int TLeiauteLumo::ColunaValor(int coluna, size_t tamanhoRotulo, int larguraRotulo) {
  // A label longer than its column still keeps a blank before its value.
  return coluna + std::max(larguraRotulo, static_cast<int>(tamanhoRotulo) + 1);
}

std::string TextoOuValor(const TDadosRelatorio& dados, std::string_view campo) {
  std::string texto = dados.Texto(campo);
  return texto.empty() ? dados.Valor(campo) : texto;
}

std::string SimNao(std::string_view indicador) {
  if (indicador == "1") return "Sim";
  // E3 is ã in CP1252; the escape ends before the o, which is not a hex digit.
  if (indicador == "2") return "N\xE3o";
  return std::string(indicador);
}

} // namespace gdlumo
