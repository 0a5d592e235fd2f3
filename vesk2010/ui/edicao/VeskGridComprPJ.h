#pragma once
// The monthly lines of a legal-entity beneficiary's income proof: month,
// withholding code, nature of the income, income and tax. Only the nature is
// typed; a text equal to the code's short description stores none (the line
// goes on showing that description).

#include "vesk2010/ui/edicao/VeskCustomGrid.h"

namespace vesk {

class TComprovantePJ;

class TVeskGridComprPJ : public TVeskCustomGrid {
  Q_OBJECT
public:
  explicit TVeskGridComprPJ(QWidget* parent = nullptr);

  // The proof shown (not owned; nullptr for none); then Atualiza.
  void DefineComprovante(TComprovantePJ* comprovante);
  TComprovantePJ* Comprovante() const { return comprovante_; }
  // One row per monthly line under the caption row; a proof without lines
  // hides the grid.
  void Atualiza();

  bool CelulaEditavel(int col, int row) const override;
  QString ObtemTextoCelula(int col, int row) const override;
  void AtribuiTextoCelula(int col, int row, const QString& texto) override;
  void AjustaLayout() override;
  void DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) override;
  void ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const override;

protected:
  void changeEvent(QEvent* evento) override;

private:
  TComprovantePJ* comprovante_ = nullptr;
};

} // namespace vesk
