#pragma once
// The base of every value grid: cells hold nothing themselves, a descendant
// answers each cell's text from the model and stores each typed text back.
// The base gives what all of them share: the drawing styles, keyboard
// navigation over the cells that may be edited, a row check when the cursor
// leaves a row, copy and paste of one cell, the money in-place editor, drag
// and drop of money values, and cell hints.

#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QPair>
#include <QStaticText>
#include <QStringList>
#include <QPointer>
#include <QTableView>
#include <functional>

class QAbstractTableModel;
class QMimeData;
class QPainter;

namespace vesk {

class TVeskCustomGrid;

// The in-place editor: Enter, Tab and the keys that leave the cell go to
// the grid.
class TVeskCustomInplaceEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TVeskCustomInplaceEdit(TVeskCustomGrid* grid, QWidget* parent);

protected:
  bool event(QEvent* event) override;
  TVeskCustomGrid* Grade() const { return grid_; }

private:
  TVeskCustomGrid* grid_;
};

// The money editor: the money filter of the edits; after the second decimal
// digit the cursor goes on to the next cell. Shift + left button drags its
// value; a dragged value dropped on it replaces its text.
class TVeskInplaceEditMonetario : public TVeskCustomInplaceEdit {
  Q_OBJECT
public:
  using TVeskCustomInplaceEdit::TVeskCustomInplaceEdit;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// State of a cell being drawn.
struct TEstadoCelula {
  bool focada = false;  // the current cell of a focused grid
  bool fixa = false;    // in a fixed row or column
};

// Where a hint shows and for how long.
struct TInfoDica {
  QPoint ponto;        // the hit-test point, in the grid's viewport
  QRect areaCursor;    // moving out of it asks for the hint again
  int tempoOculta = 0; // milliseconds until the hint hides
};

class TVeskCustomGrid : public QTableView {
  Q_OBJECT
public:
  enum TDirecao { Proximo = 1, Anterior = 2, Abaixo = 3, Acima = 4 };
  enum TAlinhamento { Esquerda = 0, Direita = 1, Centro = 2 };
  using TEventoDica = std::function<void(int ACol, int ARow, QString& Value, bool& CanShow)>;

  explicit TVeskCustomGrid(QWidget* parent = nullptr);
  ~TVeskCustomGrid() override;

  // Size and fixed part, as the grid's descendants set them.
  int ColCount() const { return colunas_; }
  int RowCount() const { return linhas_; }
  void DefineColCount(int colunas);
  void DefineRowCount(int linhas);
  int FixedCols() const { return fixasColunas_; }
  int FixedRows() const { return fixasLinhas_; }
  void DefineFixedCols(int n);
  void DefineFixedRows(int n);
  int Col() const;
  int Row() const;
  // Widths and heights of the cells themselves: the grid line after each
  // cell comes on top, as the grids' layout arithmetic counts it.
  int ColWidth(int col) const { return columnWidth(col) - GridLineWidth(); }
  void DefineColWidth(int col, int largura) { setColumnWidth(col, largura + GridLineWidth()); }
  int RowHeight(int row) const { return rowHeight(row) - GridLineWidth(); }
  void DefineRowHeight(int row, int altura) { setRowHeight(row, altura + GridLineWidth()); }
  void DefineDefaultRowHeight(int altura);
  int GridLineWidth() const { return showGrid() ? 1 : 0; }
  // The width of a cell that shows the text whole at the grid's font.
  int LarguraTexto(const QString& texto) const;

  int EditLimit() const { return editLimit_; }
  void DefineEditLimit(int limite) { editLimit_ = limite; }
  bool ReadOnly() const { return readOnly_; }
  void DefineReadOnly(bool somenteLeitura) { readOnly_ = somenteLeitura; }
  bool MultiLinha() const { return multiLinha_; }
  void DefineMultiLinha(bool multi);

  std::function<void(QObject* sender)> OnPressEnter;  // Enter on the last cell
  std::function<void(QObject* sender)> OnExit;
  TEventoDica OnHint;

  // Closes the in-place editor (storing its text) and checks the current
  // row, unless an exit put the cursor back there and the clerk has not
  // moved or typed since; windows call it before they move on. Always true.
  bool ConfirmaEdicao();
  // Puts the cursor on one cell, with no check.
  void SelecionaCelula(int col, int row);
  // Moves the cursor over the cells that may be edited.
  void MoveCursor(TDirecao direcao);
  // Repaints every cell (the model changed).
  void Repinta();
  void RepintaCelula(int col, int row);
  // The in-place editor when it is open.
  QLineEdit* Editor() const { return editor_; }
  // Opens the in-place editor on the current cell, when it may be edited.
  bool AbreEditor();
  // A cell as a box names it: its column's caption and its row's.
  QString NomeCelula(int col, int row) const;

  // Operations of the descendants.
  virtual bool CelulaEditavel(int col, int row) const;
  virtual QString ObtemTextoCelula(int col, int row) const;
  virtual void AtribuiTextoCelula(int col, int row, const QString& texto);
  virtual void AjustaLayout() {}
  virtual void DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r);
  virtual void ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const;
  virtual bool ValidaLinha(int row);
  virtual void ObtemDica(QString& dica, bool& podeMostrar, TInfoDica& info);
  // The text the in-place editor starts with (and copy takes).
  virtual QString ObtemTextoEdicao(int col, int row) const;
  // Stores the editor's text of a cell (descendants add what follows).
  virtual void GravaTextoEdicao(int col, int row, const QString& texto);
  // Whether a dragged money value may be dropped on the cell.
  virtual bool AceitaArrasto(int col, int row) const;

  // Keys the in-place editor hands over; true when the grid took the key.
  bool TeclaDoEditor(QKeyEvent* event);

  // Drawing styles, on the canvas of the cell being drawn.
  QPainter* Canvas() const { return canvas_; }
  void DesenhaCelulaSelecionada(const QRect& r, int alinhamento, const QString& texto);
  void DesenhaCelulaTitulo(const QRect& r, int alinhamento, const QString& texto);
  void DesenhaCelulaFixa(const QRect& r, int alinhamento, const QString& texto);
  void DesenhaCelulaTotalTitulo(const QRect& r, int alinhamento, const QString& texto);
  void DesenhaCelulaTotal(const QRect& r, int alinhamento, const QString& texto);
  void DesenhaCelulaNormal(const QRect& r, int alinhamento, const QString& texto);
  void DesenhaMoldura(const QRect& r, const QColor& primeira, const QColor& segunda);
  void EscreveTexto(const QRect& r, int alinhamento, const QString& texto);
  void EscreveTextoMultiLinha(const QRect& r, int alinhamento, const QString& texto);
  // The lines and the font (changed in place) a caption needs to fit the
  // cell; empty when it fits as given.
  QStringList AjustaTitulo(QFont& fonte, const QString& texto, const QRect& r) const;
  // Paints one cell on a painter (the delegate, and pictures for checks).
  void PintaCelula(QPainter* painter, int col, int row, const QRect& r);
  // The text as last drawn in the cell: an amount too wide for its cell
  // even at the smallest readable size ends in "…" there (the hint then
  // holds it whole); otherwise the cell's text.
  QString TextoExibido(int col, int row) const;
  // The smallest size an amount is drawn at, in points (a font given in
  // pixels: kMenorPixels).
  static constexpr qreal kMenorPontos = 7;
  static constexpr int kMenorPixels = 9;

protected:
  // Monetario: the money editor and drag and drop of money values.
  bool Monetario() const { return monetario_; }
  void DefineMonetario(bool monetario) { monetario_ = monetario; }

  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;
  // Fixed rows and columns stay in place while the rest scrolls: they are
  // painted over the scrolled cells, and positions inside them answer for
  // the fixed cells.
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

public:
  QModelIndex indexAt(const QPoint& ponto) const override;
  QRect visualRect(const QModelIndex& indice) const override;
  void scrollTo(const QModelIndex& indice, ScrollHint dica = EnsureVisible) override;

private:
  friend class TDelegadoGrade;
  friend class TVeskCustomInplaceEdit;
  friend class TModeloGrade;
  // Moves the cursor when the cell may be selected: the editor is closed
  // (its text stored) and the row left is checked.
  bool VaiPara(int col, int row);
  bool PodeSelecionar(int col, int row);
  bool PodeEditar(int col, int row) const { return !readOnly_ && CelulaEditavel(col, row); }
  // Closes the editor storing its text; false when the value refused it
  // (the message is shown, the value keeps what it had).
  bool GravaEditor();
  void CancelaEditor();
  bool Sai();
  bool DropMonetario(QDropEvent* event, bool soltar);
  void MudouTamanho();
  bool CelulaNoPonto(QPoint ponto, int& col, int& row) const;
  QStringList CalculaTitulo(QFont& fonte, const QString& texto, const QRect& r) const;
  // Height of the fixed rows and width of the fixed columns, grid lines included.
  int AlturaFixa() const;
  int LarguraFixa() const;

  QAbstractTableModel* modelo_;
  QPainter* canvas_ = nullptr;
  QPointer<TVeskCustomInplaceEdit> editor_;
  int colunas_ = 5;
  int linhas_ = 5;
  int fixasColunas_ = 1;
  int fixasLinhas_ = 1;
  int editLimit_ = 0;
  bool readOnly_ = false;
  bool multiLinha_ = false;
  bool monetario_ = false;
  bool Reposicionando = false;
  // The cursor was put back on the first cell by an exit and the clerk has
  // not moved or typed since: leaving its row checks nothing.
  bool linhaPosta_ = false;
  bool arrastoPendente_ = false;
  bool clicouAtual_ = false;
  QPoint inicioArrasto_;
  mutable QHash<QString, QPair<QFont, QStringList>> titulosAjustados_;
  struct TTextoPronto {
    QStaticText texto;
    int largura = 0, altura = 0;
  };
  QHash<QString, TTextoPronto> textos_;  // laid-out cell texts, by font and text
  QPoint celulaPintada_{-1, -1};          // the cell PintaCelula is drawing
  QHash<QPoint, QString> cortadas_;       // cells whose amount was cut short: the text drawn
  const TTextoPronto& TextoPronto(const QFont& fonte, const QString& texto);
  void DesenhaTextoPronto(const QRect& r, int alinhamento, const TTextoPronto& pronto);
};

} // namespace vesk
