/*
 * Lays out a 48-column preview of declaration lines, with captions that name a field or its
 * character positions. The constructor fits the columns from 7 on to their titles and gives the
 * first seven fixed widths. The texts are kept by the base grid, and Limpa empties them without
 * touching the caption row.
 */
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"

namespace vesk {

TVeskGridImpDecl::TVeskGridImpDecl(QWidget* parent) : TVeskGridImp(Colunas, Colunas, 20, parent) {
  setObjectName(QStringLiteral("grdImpDecl"));
  for (int c = 7; c < Colunas; ++c) AjustaAoTitulo(c);
  AjustaColunas();
}

QString TVeskGridImpDecl::Titulo(int col) const {
  static const char* const kPrimeiras[] = {"Ordem", "Tipo", "CPF/CNPJ", "Cód.", "T.Ben.", "CPF/CNPJ",
                                           "Nome/Nome Empresarial", "Pos. 103 a 117"};
  if (col >= 0 && col <= 7) return QString::fromUtf8(kPrimeiras[col]);
  // Column 8 gives "118 a 132" and column 45 gives "673 a 687", so the single positions 688 and
  // 689 follow without a gap.
  if (col >= 8 && col <= 45) {
    // The next 15-character values, each 15 positions further on.
    const int inicio = 118 + 15 * (col - 8);
    return QStringLiteral("%1 a %2").arg(inicio).arg(inicio + 14);
  }
  if (col == 46) return QStringLiteral("688");
  if (col == 47) return QStringLiteral("689");
  return {};
}

int TVeskGridImpDecl::Alinhamento(int col) const {
  switch (col) {
    case 0:
    case 1:
    case 3:
    case 4: return Centro;
    case 2:
    case 5:
    case 6: return Esquerda;
    default: return Direita;
  }
}

void TVeskGridImpDecl::AjustaColunas() {
  if (ColCount() != Colunas) return;
  const int larguras[] = {50, 25, 86, 32, 37, 86, 180};
  for (int c = 0; c < 7; ++c) DefineColWidth(c, larguras[c]);
}

void TVeskGridImpDecl::Limpa() {
  for (int c = 0; c < Colunas; ++c)
    for (int r = 1; r < MaxLinhas; ++r) AtribuiTextoCelula(c, r, QString());
  Repinta();
}

} // namespace vesk
