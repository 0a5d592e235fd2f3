/*
 * Fills a preview grid from raw text lines. AdicionaLinha hands each line to one record object,
 * made at the first call and used again, then copies its 13 fields into the cells of the row,
 * converted from CP1252. The base grid stores and draws them with the titles and alignments given
 * here.
 */
#include "vesk2010/ui/edicao/VeskGridImpCompr.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/leitura/RegistroComprovante.h"

namespace vesk {

TVeskGridImpCompr::TVeskGridImpCompr(QWidget* parent) : TVeskGridImp(Colunas, Colunas, 2, parent) {
  setObjectName(QStringLiteral("grdImpCompr"));
  for (int c = 0; c < Colunas; ++c) AjustaAoTitulo(c);
}

// Defined here because unique_ptr needs the complete record type to delete it.
TVeskGridImpCompr::~TVeskGridImpCompr() = default;

QString TVeskGridImpCompr::Titulo(int col) const {
  static const char* const kTitulos[Colunas] = {
      "Beneficiario", "Prev.Oficial", "Prev.Privada", "Pensão Alim.",   "Aposentad.",
      "Diárias",      "Invalidez",    "Lucro de PJ",  "Titular Micro", "Indeniz.",
      "Desc. Outros Rend. Isentos",   "Outros Isentos", "Informações Complementares"};
  return col >= 0 && col < Colunas ? QString::fromUtf8(kTitulos[col]) : QString();
}

int TVeskGridImpCompr::Alinhamento(int col) const {
  return col == 0 || col == 10 || col == 12 ? Esquerda : Direita;
}

void TVeskGridImpCompr::AdicionaLinha(int row, std::string_view linha) {
  if (row < 1 || row >= MaxLinhas) return;
  if (!registro_) registro_ = std::make_unique<TRegistroComprovante>();
  registro_->AtribuiLinha(linha);
  for (int campo = 1; campo <= Colunas; ++campo) {
    std::string texto;  // fields 2 to 4 have no place in the line and stay empty
    registro_->ObtemCampoValor(campo, texto);
    AtribuiTextoCelula(campo - 1, row, platform::cp1252ToQString(texto));
  }
  // The count includes the caption row, so row 5 needs 6 rows; filling a lower row again does not
  // shrink the grid.
  if (row + 1 >= RowCount() && row + 1 <= MaxLinhas) DefineRowCount(row + 1);
  RepintaCelula(0, row);
  Repinta();
}

} // namespace vesk
