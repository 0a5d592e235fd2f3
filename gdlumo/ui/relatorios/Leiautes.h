#pragma once
// The layouts of the report projects, one per report name, and what they
// share: the module and the running project (parameters, datasets, message
// texts), the common page header (program, year, title, the layout's column
// headings) and the footer with the version.

#include "gdlumo/ui/relatorios/GradeRelatorio.h"

#include <memory>
#include <string>
#include <string_view>

namespace gdlumo {

class TDadosRelatorio;
class TProjetoRelatorios;
class TdmRaveRelatorios;

struct TContextoLeiaute {
  TdmRaveRelatorios& modulo;
  const TProjetoRelatorios& projeto;

  // A parameter of the running project ("" when not set).
  std::string Parametro(std::string_view nome) const;
};

// The layout of a report name (without regard to case); null for a name no
// layout has.
std::unique_ptr<TGradeRelatorio> CriaLeiaute(std::string_view relatorio, const TContextoLeiaute& contexto);

std::unique_ptr<TGradeRelatorio> CriaRelProtocolo(const TContextoLeiaute& contexto);
std::unique_ptr<TGradeRelatorio> CriaRelEtiqueta(const TContextoLeiaute& contexto);
std::unique_ptr<TGradeRelatorio> CriaRelCartela(const TContextoLeiaute& contexto);
std::unique_ptr<TGradeRelatorio> CriaRelTransmissao(const TContextoLeiaute& contexto);
std::unique_ptr<TGradeRelatorio> CriaRelDeclaracao(const TContextoLeiaute& contexto, bool completo);
std::unique_ptr<TGradeRelatorio> CriaRelErros(const TContextoLeiaute& contexto);
std::unique_ptr<TGradeRelatorio> CriaRelErrosEstrutura(const TContextoLeiaute& contexto);
std::unique_ptr<TGradeRelatorio> CriaRelImportacao(const TContextoLeiaute& contexto);

// The common page: "GDLUMO - Gerador de Declaração LUMO" and the year at
// the top, the title centred below, the layout's own header lines after a
// rule; the version in the footer. Texts are CP1252.
class TLeiauteLumo : public TGradeRelatorio {
public:
  TLeiauteLumo(const TContextoLeiaute& contexto, std::string titulo, std::string ano, std::string versao,
               QPageLayout::Orientation orientacao = QPageLayout::Portrait);

protected:
  void CabecalhoPagina(TBloco& bloco) final;
  std::string Rodape() const override;
  // The layout's lines under the title (a subtitle, the context of the
  // block about to print, column headings), from `linha` on.
  virtual void CabecalhoProprio(TBloco& bloco, int linha) { (void)bloco, (void)linha; }

  TdmRaveRelatorios& Modulo() const { return contexto_.modulo; }
  std::string Parametro(std::string_view nome) const { return contexto_.Parametro(nome); }

  // "label: value" from `coluna` on, cut at `largura` characters; the
  // value starts `larguraRotulo` columns after the label when given, so
  // that a column of cells lines up, else one blank after it.
  static void Celula(TBloco& bloco, int linha, int coluna, int largura, std::string_view rotulo,
                     std::string_view valor, int larguraRotulo = 0, EstiloTexto estilo = EstiloTexto::Normal);
  // The same with the value wrapped at blanks onto the lines below; answers
  // the lines it took (one at least).
  static int CelulaLonga(TBloco& bloco, int linha, int coluna, int largura, std::string_view rotulo,
                         std::string_view valor, int larguraRotulo);

private:
  static int ColunaValor(int coluna, size_t tamanhoRotulo, int larguraRotulo);

  TContextoLeiaute contexto_;
  std::string titulo_;
  std::string ano_;
  std::string versao_;
};

// The display text of a field, or its stored text where the display has
// none (a registration that does not fit its type is printed as stored).
std::string TextoOuValor(const TDadosRelatorio& dados, std::string_view campo);
// "Sim" for "1", "Não" for "2", anything else as stored (CP1252).
std::string SimNao(std::string_view indicador);

} // namespace gdlumo
