#pragma once
// What the two read-only preview grids share: the cell texts are kept by the
// grid itself (rows 0 to 20, row 0 showing the column titles), each column
// has its title and alignment, nothing can be edited, and the user widens
// or narrows a column by dragging the edge of its title.

#include "vesk2010/ui/edicao/VeskCustomGrid.h"

#include <array>
#include <vector>

namespace vesk {

class TVeskGridImp : public TVeskCustomGrid {
  Q_OBJECT
public:
  static constexpr int MaxLinhas = 21;  // rows 0 to 20

  virtual QString Titulo(int col) const = 0;
  virtual int Alinhamento(int col) const = 0;

  // Row 0: the column's title; other rows: the text stored for the cell.
  QString ObtemTextoCelula(int col, int row) const override;
  // Stores the text of a data row; rows past 20 or columns past the table
  // are not kept.
  void AtribuiTextoCelula(int col, int row, const QString& texto) override;
  void DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) override;

protected:
  TVeskGridImp(int colunasCelulas, int colunas, int linhas, QWidget* parent);
  // Widens a column to show its whole title (the titles are drawn bold).
  void AjustaAoTitulo(int col);
  int ColunasCelulas() const { return static_cast<int>(celulas_.size()); }

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  // The column whose right edge is under the point of the title row, or -1.
  int BordaTitulo(QPoint ponto) const;

  std::vector<std::array<QString, MaxLinhas>> celulas_;  // by column
  int redimensionando_ = -1;
  int inicioX_ = 0;
  int larguraInicial_ = 0;
};

} // namespace vesk
