#pragma once
// The month grid of an item whose columns are its series in order, and the
// grid of the tax compensated by court decision built on it.

#include "vesk2010/ui/edicao/VeskGridMensal.h"

namespace vesk {

class TMonetario;

class TVeskGridMeses : public TVeskGridMensal {
  Q_OBJECT
public:
  // 590 x 269, 4 columns, 15 rows (the thirteenth salary on).
  explicit TVeskGridMeses(QWidget* parent = nullptr);
};

// Columns: "Mês", the month's tax withheld, compensated for the calendar
// year, compensated for previous years, and the month's total (tax plus
// both compensations). Only the two compensations are typed.
class TVeskGridCompensacao : public TVeskGridMeses {
  Q_OBJECT
public:
  explicit TVeskGridCompensacao(QWidget* parent = nullptr);

  QString ObtemValor(int serie, int mes, bool exibicao) const override;
  void AtribuiValor(int serie, int mes, const QString& texto) override;
  QString ObtemTotal(int serie) const override;
  QString ObtemTituloColuna(int serie) const override;

  bool CelulaEditavel(int col, int row) const override;
  void ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const override;
  void DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) override;

protected:
  void ValidaMes(TVeskItemGridValida& validador, const TVeskItem& item, int mes) override;

private:
  TMonetario* Valor(int serie, int mes) const;
};

} // namespace vesk
