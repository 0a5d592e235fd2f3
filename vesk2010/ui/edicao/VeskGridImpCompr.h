#pragma once
// Preview of the lines of an income-statement text: one row per line, one
// column per field of the line, money in its display form. The import
// wizard shows a sample of the file in it before importing.

#include "vesk2010/ui/edicao/VeskGridImp.h"

#include <memory>
#include <string_view>

namespace vesk {

class TRegistroComprovante;

class TVeskGridImpCompr : public TVeskGridImp {
  Q_OBJECT
public:
  static constexpr int Colunas = 13;

  explicit TVeskGridImpCompr(QWidget* parent = nullptr);
  ~TVeskGridImpCompr() override;

  QString Titulo(int col) const override;
  int Alinhamento(int col) const override;
  // Shows a line (CP1252) of the file in a data row (1 to 20); the grid grows
  // to show the row, up to 21 rows.
  void AdicionaLinha(int row, std::string_view linha);

private:
  std::unique_ptr<TRegistroComprovante> registro_;
};

} // namespace vesk
