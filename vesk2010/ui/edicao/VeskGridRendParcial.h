#pragma once
// The partial-income lines of an individual's income proof, one per item
// whose code is taxed partly at source: the part taxed exclusively at source
// (income and tax) and the compensable part, which the user types. A typed
// value is kept within the item's totals and the row shows what was kept.

#include "vesk2010/ui/edicao/VeskCustomGrid.h"

#include <QPointer>

namespace vesk {

class TComprovantePF;

class TVeskGridRendParcial : public TVeskCustomGrid {
  Q_OBJECT
public:
  explicit TVeskGridRendParcial(QWidget* parent = nullptr);

  // The proof shown (not owned; nullptr for none); then Atualiza.
  void DefineComprovante(TComprovantePF* comprovante);
  TComprovantePF* Comprovante() const { return comprovante_; }
  // One row per partial-income line under the two caption rows; a proof
  // without lines hides the grid, and its label with it.
  void Atualiza();
  // The label above the grid ("Informe a parcela compensável ..."): shown
  // exactly while the grid is.
  void DefineRotulo(QWidget* rotulo);

  QString ObtemTextoCelula(int col, int row) const override;
  QString ObtemTextoEdicao(int col, int row) const override;
  void AtribuiTextoCelula(int col, int row, const QString& texto) override;
  void AjustaLayout() override;
  void DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) override;
  // The caption rows: one style on the merged rectangles.
  void DesenhaTitulo(int col, int row, const QRect& r);

private:
  void MostraRotulo();
  void MesclaTitulos();
  TComprovantePF* comprovante_ = nullptr;
  QPointer<QWidget> rotulo_;
};

} // namespace vesk
