#pragma once
// Preview of the beneficiary lines of a declaration text, column by column:
// the import and analysis wizards show a sample of the file in it before
// they read the whole file.

#include "vesk2010/ui/edicao/VeskGridImp.h"

namespace vesk {

class TVeskGridImpDecl : public TVeskGridImp {
  Q_OBJECT
public:
  static constexpr int Colunas = 48;

  explicit TVeskGridImpDecl(QWidget* parent = nullptr);

  QString Titulo(int col) const override;
  int Alinhamento(int col) const override;
  // Widths of the first seven columns (only while the grid has all 48).
  void AjustaColunas();
  // Empties every cell of rows 1 to 20.
  void Limpa();
};

} // namespace vesk
