/*
 * Shows an item's withheld tax, its two compensations and the month's total in a month grid, and
 * lets only the compensations be typed. Valor finds the amount behind a cell for both reading and
 * writing, so the grid keeps no copy, while the totals row reads the item's own total fields. The
 * column number serves as the series number throughout.
 */
#include "vesk2010/ui/edicao/VeskGridMeses.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/itens/VeskItemGridValida.h"

namespace vesk {

TVeskGridMeses::TVeskGridMeses(QWidget* parent) : TVeskGridMensal(4, false, parent) { Inicia(); }

// ------------------------------------------------------------ compensation

namespace {
enum SerieCompensacao { Imposto = 1, AnoAtual = 2, AnosAnteriores = 3, TotalMes = 4 };

// The display form is for drawing, the plain form for the cell editor.
QString Texto(const TMonetario& valor, bool exibicao) {
  return platform::cp1252ToQString(exibicao ? valor.ObtemTextoFormatado() : valor.ObtemTexto());
}
} // namespace

TVeskGridCompensacao::TVeskGridCompensacao(QWidget* parent) : TVeskGridMeses(parent) {
  DefineColCount(5);
  // The parent's constructor has already run Inicia, but for 4 columns and without this class's
  // overrides. The second call shares the width among 5 columns and puts the cursor on the first
  // compensation column.
  Inicia();
}

QString TVeskGridCompensacao::ObtemTituloColuna(int serie) const {
  static const char* const kTitulos[] = {"Mês", "Imposto Retido", "Ano Calendário", "Anos Anteriores", "Total"};
  return serie >= 0 && serie <= 4 ? QString::fromUtf8(kTitulos[serie]) : QString();
}

TMonetario* TVeskGridCompensacao::Valor(int serie, int mes) const {
  TVeskItem* item = Item();
  if (!item) return nullptr;
  switch (serie) {
    case Imposto: return &item->Rendimentos().ImpostoRetido(mes);
    case AnoAtual: return &item->Compensacao().CompensadoAnoAtual(mes);
    case AnosAnteriores: return &item->Compensacao().CompensadoAnosAnteriores(mes);
    case TotalMes: return &item->ObtemTotalMes(mes);
    default: return nullptr;
  }
}

QString TVeskGridCompensacao::ObtemValor(int serie, int mes, bool exibicao) const {
  const TMonetario* valor = Valor(serie, mes);
  return valor ? Texto(*valor, exibicao) : QStringLiteral("0,00");
}

void TVeskGridCompensacao::AtribuiValor(int serie, int mes, const QString& texto) {
  // Valor also returns the withheld tax and the month's total, so this test is what keeps a text
  // from being written into them.
  if (serie != AnoAtual && serie != AnosAnteriores) return;
  if (TMonetario* valor = Valor(serie, mes)) valor->AtribuiTexto(CortaDecimais(texto));
}

QString TVeskGridCompensacao::ObtemTotal(int serie) const {
  TVeskItem* item = Item();
  if (!item) return QStringLiteral("0,00");
  switch (serie) {
    case Imposto: return Texto(item->Rendimentos().TotalImposto, true);
    case AnoAtual: return Texto(item->Compensacao().TotalAnoAtual, true);
    case AnosAnteriores: return Texto(item->Compensacao().TotalAnosAnteriores, true);
    case TotalMes: return Texto(item->TotalAno(), true);
    default: return {};
  }
}

// The tax and the month's total are shown, never typed.
bool TVeskGridCompensacao::CelulaEditavel(int col, int row) const {
  return (col == AnoAtual || col == AnosAnteriores) && TVeskGridMeses::CelulaEditavel(col, row);
}

void TVeskGridCompensacao::ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const {
  // The inherited call comes first because it sets the rows, including the step up when the
  // thirteenth salary is off; only the columns are then narrowed to the two typed ones.
  TVeskGridMeses::ObtemAreaNavegacao(esquerda, topo, direita, base);
  esquerda = AnoAtual;
  direita = AnosAnteriores;
}

void TVeskGridCompensacao::DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) {
  // The two columns that cannot be typed look like fixed cells, except in the caption and totals
  // rows, which keep their usual drawing.
  if (!estado.focada && (col == Imposto || col == TotalMes) && row != 0 && row != kLinhaTotais)
    DesenhaCelulaFixa(r, Direita, ObtemTextoCelula(col, row));
  else
    TVeskGridMeses::DesenhaCelula(col, row, estado, r);
}

void TVeskGridCompensacao::ValidaMes(TVeskItemGridValida& validador, const TVeskItem& item, int mes) {
  validador.ValidaMesCompensacao(item, mes);
}

} // namespace vesk
