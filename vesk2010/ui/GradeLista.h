#pragma once
// A list of the program in a grid of one line a row, as the clerk reads it:
// its columns fitted to the grid's width whenever that changes (the columns
// whose values may be cut share what the others leave, never less than a
// readable width), every column widened or narrowed by dragging the border
// of its title (a width so chosen stays through later fits; a list wider
// than its grid scrolls sideways), titles too wide for their column ending
// in "…" and whole as their tool tip, and a cell whose text is cut showing
// it whole as its tool tip (the list's own hint elsewhere). Tab leaves it.
// The lists of catalogued declarations and the list of delivery files are
// built on it.

#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>
#include <map>
#include <vector>

namespace vesk {

// Cuts a text too long for its cell as told (at its end, in its middle) and
// shows it whole as the cell's tool tip; a cell shown whole keeps the tool
// tip it has, or leaves the list's.
class TDelegadoCorte : public QStyledItemDelegate {
public:
  explicit TDelegadoCorte(Qt::TextElideMode corte, QObject* pai = nullptr)
      : QStyledItemDelegate(pai), corte_(corte) {}

  // Whether the cell's text, as the cell is painted now, is cut.
  bool Cortado(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const;

  bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcao,
                 const QModelIndex& indice) override;

protected:
  void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;

private:
  Qt::TextElideMode corte_;
};

class TGradeLista : public QTableWidget {
public:
  // What the fit asks of a column: whether its values may be cut, and the
  // width of its widest value (as LarguraCelula measures it).
  struct Medida {
    bool cortavel = false;
    int valores = 0;
  };

  TGradeLista(int linhas, int colunas, QWidget* pai = nullptr);

  // Set by the owner: the column's measure; amostra asks for the widest a
  // value can be rather than the widest of the rows shown.
  std::function<Medida(int coluna, bool amostra)> Mede;

  // The titles, each whole as its tool tip.
  void DefineTitulos(const QStringList& titulos);
  // Hides or shows a column; its width is not taken for one the user chose.
  void MostraColuna(int coluna, bool mostra);

  // The width a cell of this grid needs for the text (with the tick box
  // when marca, with the picture when given), as the grid's delegate
  // measures it, and its height.
  QSize TamanhoCelula(const QString& texto, bool marca = false, const QIcon& figura = {}) const;
  int LarguraCelula(const QString& texto, bool marca = false, const QIcon& figura = {}) const {
    return TamanhoCelula(texto, marca, figura).width();
  }
  // The least a column that may be cut is given: a few capitals.
  int LarguraLegivel() const;
  // The column with its title and widest value whole.
  int LarguraNatural(int coluna, bool amostra = false) const;
  // The grid's width with every shown column whole, its frame, row titles
  // and vertical scroll bar.
  int LarguraInteira(bool amostra = false) const;

  // The columns the user sized keep their width. Of the others, the ones
  // that may not be cut get their widest values and titles whole; those
  // that may be cut share the rest, each given what its longest value asks
  // while there is room, never less than a readable width. When that does
  // not fit, the titles of the others are cut (their values stay whole);
  // when even that does not fit, the list scrolls sideways.
  std::vector<int> Larguras(int disponivel) const;
  void AjustaColunas();

protected:
  // Also when a scroll bar comes or goes and only the viewport changes.
  void resizeEvent(QResizeEvent* evento) override;

private:
  bool ajustando_ = false;
  int larguraAjustada_ = -1;       // the grid's width the columns were fitted to
  std::map<int, int> escolhidas_;  // column -> the width the user dragged it to
};

} // namespace vesk
