/*
 * Shows the monthly income lines of one comprovante as a grid under a title row, where only the
 * nature column can be edited. Nothing is cached here: each cell's text is read from the
 * comprovante when asked for, and a typed nature is written straight back to it. The row count is
 * taken only in Atualiza, so that must run again after lines are added or removed. Column widths
 * follow the texts and are recomputed when those, the font or the comprovante change.
 */
#include "vesk2010/ui/edicao/VeskGridComprPJ.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/comprovantes/ValoresBanco.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace vesk {

namespace {
enum Coluna { Mes = 0, Codigo = 1, Natureza = 2, Rendimento = 3, Imposto = 4 };
} // namespace

TVeskGridComprPJ::TVeskGridComprPJ(QWidget* parent) : TVeskCustomGrid(parent) {
  resize(590, 269);
  DefineFixedCols(0);
  DefineFixedRows(1);
  DefineColCount(5);
  DefineRowCount(2);
  // The stored nature of the income holds this many characters.
  DefineEditLimit(static_cast<int>(comprovantes::kTamanhoNatureza));
  AjustaLayout();
  SelecionaCelula(Natureza, 1);
}

void TVeskGridComprPJ::DefineComprovante(TComprovantePJ* comprovante) {
  comprovante_ = comprovante;
  Atualiza();
}

void TVeskGridComprPJ::Atualiza() {
  // One row more than the lines, for the titles: 12 lines give 13 rows. With no comprovante or no
  // lines only the title row is left, and the grid hides.
  DefineRowCount(comprovante_ ? comprovante_->QuantidadeRendimentosMensais() + 1 : 1);
  AjustaLayout();
  if (RowCount() < 2) {
    hide();
  } else {
    DefineFixedRows(1);
    // The cursor keeps its row and returns to the one editable column.
    SelecionaCelula(Natureza, Row());
    show();
  }
  Repinta();
}

bool TVeskGridComprPJ::CelulaEditavel(int col, int row) const { return col == Natureza && row >= 1; }

void TVeskGridComprPJ::ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const {
  // Left and right are the same column, so keyboard navigation runs only up and down, from the
  // first line to the last.
  esquerda = direita = Natureza;
  topo = 1;
  base = RowCount() - 1;
}

QString TVeskGridComprPJ::ObtemTextoCelula(int col, int row) const {
  if (row == 0) {
    static const char* const kTitulos[] = {"Mês", "Código", "Natureza do Rendimento", "Rendimento", "Imposto"};
    return col >= 0 && col <= 4 ? QString::fromUtf8(kTitulos[col]) : QString();
  }
  if (!comprovante_ || row - 1 >= comprovante_->QuantidadeRendimentosMensais()) return {};
  const TRendimentoMensalPJ& linha = comprovante_->RendimentoMensal(row - 1);
  switch (col) {
    case Mes: {
      static const char* const kMeses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                           "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
      return linha.Mes() >= 1 && linha.Mes() <= 12 ? QString::fromLatin1(kMeses[linha.Mes() - 1]) : QString();
    }
    case Codigo: return platform::cp1252ToQString(linha.Codigo());
    case Natureza: return platform::cp1252ToQString(linha.Descricao());
    case Rendimento: return platform::cp1252ToQString(linha.Rendimento.ObtemTextoFormatado());
    case Imposto: return platform::cp1252ToQString(linha.Imposto.ObtemTextoFormatado());
    default: return {};
  }
}

void TVeskGridComprPJ::AtribuiTextoCelula(int col, int row, const QString& texto) {
  if (!comprovante_ || col != Natureza || row < 1 || row - 1 >= comprovante_->QuantidadeRendimentosMensais()) return;
  comprovante_->RendimentoMensal(row - 1).DefineDescricao(platform::qstringToCp1252(texto));
  // The new nature may be longer than the column, so the widths are measured again.
  AjustaLayout();
}

void TVeskGridComprPJ::changeEvent(QEvent* evento) {
  TVeskCustomGrid::changeEvent(evento);
  if (evento->type() == QEvent::FontChange) AjustaLayout();
}

void TVeskGridComprPJ::DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) {
  // The other columns can't be edited and take the look of fixed cells, unless the focus is on
  // them.
  if (estado.focada || row == 0 || col == Natureza) {
    TVeskCustomGrid::DesenhaCelula(col, row, estado, r);
    return;
  }
  const QString texto = ObtemTextoCelula(col, row);
  if (col == Rendimento || col == Imposto)
    DesenhaCelulaFixa(r, Direita, texto);
  else
    DesenhaCelulaFixa(r, Centro, texto);
}

// Each column shows its longest text whole at the grid's font, and is never
// narrower than its place in the grid: the nature takes what the others
// leave of the grid's width. Wider texts bring the horizontal scroll bar
// instead of being cut.
void TVeskGridComprPJ::AjustaLayout() {
  if (ColCount() != 5) return;
  // Sets the column to its widest text or the minimum, whichever is larger, and returns that width
  // for the sum below. Titles are not measured, as the loop starts at row 1.
  auto larga = [this](int col, int minima) {
    int largura = minima;
    for (int row = 1; row < RowCount(); ++row) largura = std::max(largura, LarguraTexto(ObtemTextoCelula(col, row)));
    DefineColWidth(col, largura);
    return largura;
  };
  const int outras = larga(Mes, 34) + larga(Codigo, 44) + larga(Rendimento, 100) + larga(Imposto, 80);
  // Rows taller than the client area bring the vertical scroll bar.
  const int alturaCliente = height() - 2 * frameWidth();
  // Every row is counted at the title row's height.
  const bool rolagem = RowHeight(0) * RowCount() > alturaCliente;
  // With all the others at their minimums they take 258; a grid 590 wide then leaves the nature
  // 324 without a scroll bar, while with one 307 is left and the floor of 320 applies.
  larga(Natureza, std::max(320, width() - outras - (rolagem ? 25 : 8)));
}

} // namespace vesk
