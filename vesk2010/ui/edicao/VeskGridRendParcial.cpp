/*
 * Shows the partial-income lines of an income proof as a five-column grid and lets the two
 * compensable columns be typed. No cell text is kept here: painting and editing read the proof
 * through ObtemTextoCelula and ObtemTextoEdicao, so a change shows after a repaint. A typed value
 * goes to the proof, which adjusts the line, and then the grid repaints. Atualiza must run after
 * the number of lines changes, because it sets the row count and hides or shows the grid with its
 * label.
 */
#include "vesk2010/ui/edicao/VeskGridRendParcial.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"

namespace vesk {

namespace {
enum Coluna { Codigo = 0, RendimentoExclusivo = 1, ImpostoExclusivo = 2, RendimentoCompensavel = 3, ImpostoCompensavel = 4 };
constexpr int kLinhasTitulo = 2;

QString Texto(const TMonetario& valor) { return platform::cp1252ToQString(valor.ObtemTextoFormatado()); }
} // namespace

TVeskGridRendParcial::TVeskGridRendParcial(QWidget* parent) : TVeskCustomGrid(parent) {
  resize(590, 269);
  DefineColCount(5);
  // Two caption rows and one data row, so that the cell selected at the end of the constructor,
  // column 3 of row 2, exists.
  DefineRowCount(3);
  DefineFixedCols(3);
  DefineFixedRows(kLinhasTitulo);
  DefineDefaultRowHeight(19);
  DefineMonetario(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MesclaTitulos();
  AjustaLayout();
  SelecionaCelula(RendimentoCompensavel, kLinhasTitulo);
}

// The caption rows: "Código" over both, each part over its two columns.
void TVeskGridRendParcial::MesclaTitulos() {
  clearSpans();
  setSpan(0, Codigo, 2, 1);
  setSpan(0, RendimentoExclusivo, 1, 2);
  setSpan(0, RendimentoCompensavel, 1, 2);
}

void TVeskGridRendParcial::DefineComprovante(TComprovantePF* comprovante) {
  comprovante_ = comprovante;
  Atualiza();
}

void TVeskGridRendParcial::DefineRotulo(QWidget* rotulo) {
  rotulo_ = rotulo;
  MostraRotulo();
}

void TVeskGridRendParcial::MostraRotulo() {
  // isHidden() is already false after show() even if the window itself is not visible yet;
  // isVisible() would wrongly hide the label then.
  if (rotulo_) rotulo_->setVisible(!isHidden());
}

void TVeskGridRendParcial::Atualiza() {
  // Four lines give 6 rows; no proof or no lines gives 2, which is below 3 and hides the grid.
  DefineRowCount(kLinhasTitulo + (comprovante_ ? comprovante_->QuantidadeRendimentosParciais() : 0));
  if (RowCount() < 3) {
    hide();
  } else {
    DefineFixedRows(kLinhasTitulo);
    MesclaTitulos();
    show();
  }
  MostraRotulo();
  Repinta();
}

QString TVeskGridRendParcial::ObtemTextoCelula(int col, int row) const {
  if (row == 0) {
    // Merged captions are repeated per column, so a lookup by either column of a pair finds its
    // text.
    static const char* const kTitulos[] = {"Código", "Parcela de Tributação Exclusiva", "Parcela de Tributação Exclusiva",
                                           "Parcela Compensável", "Parcela Compensável"};
    return col >= 0 && col <= 4 ? QString::fromUtf8(kTitulos[col]) : QString();
  }
  if (row == 1) {
    static const char* const kTitulos[] = {"Código", "Rendimento", "Imposto Retido", "Rendimento", "Imposto Retido"};
    return col >= 0 && col <= 4 ? QString::fromUtf8(kTitulos[col]) : QString();
  }
  const int indice = row - kLinhasTitulo;
  if (!comprovante_ || indice >= comprovante_->QuantidadeRendimentosParciais()) return {};
  const TRendimentoParcial& linha = comprovante_->RendimentoParcial(indice);
  switch (col) {
    case Codigo: return platform::cp1252ToQString(linha.Codigo());
    case RendimentoExclusivo: return Texto(linha.RendimentoRestante);
    case ImpostoExclusivo: return Texto(linha.ImpostoRestante);
    case RendimentoCompensavel: return Texto(linha.RendimentoCompensavel);
    case ImpostoCompensavel: return Texto(linha.ImpostoCompensavel);
    default: return {};
  }
}

// Gives the unformatted text for the editor, unlike ObtemTextoCelula. Cells outside the
// compensable columns or without a line give "0,00".
QString TVeskGridRendParcial::ObtemTextoEdicao(int col, int row) const {
  const int indice = row - kLinhasTitulo;
  if (!comprovante_ || indice < 0 || indice >= comprovante_->QuantidadeRendimentosParciais())
    return QStringLiteral("0,00");
  const TRendimentoParcial& linha = comprovante_->RendimentoParcial(indice);
  if (col == RendimentoCompensavel) return platform::cp1252ToQString(linha.RendimentoCompensavel.ObtemTexto());
  if (col == ImpostoCompensavel) return platform::cp1252ToQString(linha.ImpostoCompensavel.ObtemTexto());
  return QStringLiteral("0,00");
}

void TVeskGridRendParcial::AtribuiTextoCelula(int col, int row, const QString& texto) {
  const int indice = row - kLinhasTitulo;
  if (!comprovante_ || indice < 0 || indice >= comprovante_->QuantidadeRendimentosParciais()) return;
  TRendimentoParcial& linha = comprovante_->RendimentoParcial(indice);
  const std::string t = platform::qstringToCp1252(texto);
  if (col == RendimentoCompensavel)
    linha.RendimentoCompensavel.AtribuiTexto(t);
  else if (col == ImpostoCompensavel)
    linha.ImpostoCompensavel.AtribuiTexto(t);
  else
    return;
  // Runs after the typed value is stored, since it works on the line itself. The whole grid is
  // then repainted, so an adjusted amount replaces the typed one.
  comprovante_->AjustaRendimentoParcial(indice);
  Repinta();
}

void TVeskGridRendParcial::DesenhaTitulo(int col, int row, const QRect& r) {
  DesenhaCelulaTitulo(r, Centro, ObtemTextoCelula(col, row));
}

void TVeskGridRendParcial::DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) {
  const QString texto = ObtemTextoCelula(col, row);
  // The order decides the style: captions first, then the focused cell, whatever its column, and
  // only then the column's own look.
  if (row < kLinhasTitulo)
    DesenhaTitulo(col, row, r);
  else if (estado.focada)
    DesenhaCelulaSelecionada(r, Direita, texto);
  else if (col == Codigo)
    DesenhaCelulaFixa(r, Centro, texto);
  else if (col == RendimentoCompensavel || col == ImpostoCompensavel)
    DesenhaCelulaNormal(r, Direita, texto);
  else
    DesenhaCelulaFixa(r, Direita, texto);
}

void TVeskGridRendParcial::AjustaLayout() {
  if (ColCount() != 5) return;
  DefineColWidth(Codigo, 50);
  // At a width of 590, w is 532 and each amount column gets 133. At 600, w is 542: three columns
  // get 135 and the first takes the remaining 137, so the division loses no pixel.
  const int w = width() - 50 - 5 - 3;
  for (int c = ImpostoExclusivo; c <= ImpostoCompensavel; ++c) DefineColWidth(c, w / 4);
  DefineColWidth(RendimentoExclusivo, w - 3 * (w / 4));
}

} // namespace vesk
