#include "vesk2010/ui/edicao/VeskCustomGrid.h"

#include "platform/forms/Dragging.h"
#include "platform/forms/FocusRouting.h"
#include "platform/keys/PasteRule.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/ui/edicao/VeskCustomEdit.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>
#include <QtMath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace vesk {

// Asks the grid for every cell: the cells hold nothing themselves.
class TModeloGrade : public QAbstractTableModel {
public:
  explicit TModeloGrade(TVeskCustomGrid* grade) : QAbstractTableModel(grade), grade_(grade) {}
  int rowCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : grade_->linhas_; }
  int columnCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : grade_->colunas_; }
  QVariant data(const QModelIndex& i, int papel) const override {
    if (papel == Qt::DisplayRole) return grade_->ObtemTextoCelula(i.column(), i.row());
    if (papel == Qt::EditRole) return grade_->ObtemTextoEdicao(i.column(), i.row());
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grade_->PodeEditar(i.column(), i.row())) f |= Qt::ItemIsEditable;
    return f;
  }
  void Recria(const std::function<void()>& muda) {
    beginResetModel();
    muda();
    endResetModel();
  }

private:
  TVeskCustomGrid* grade_;
};

// Paints through the grid's styles and makes its in-place editors; the grid
// alone decides when an editor's text is stored.
class TDelegadoGrade : public QStyledItemDelegate {
public:
  explicit TDelegadoGrade(TVeskCustomGrid* grade) : QStyledItemDelegate(grade), grade_(grade) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
    grade_->PintaCelula(p, i.column(), i.row(), opcao.rect);
  }
  QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override {
    TVeskCustomInplaceEdit* e = grade_->monetario_ ? new TVeskInplaceEditMonetario(grade_, pai)
                                                   : new TVeskCustomInplaceEdit(grade_, pai);
    grade_->editor_ = e;
    return e;
  }
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    e->setText(i.data(Qt::EditRole).toString());
    e->selectAll();
  }
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcao, const QModelIndex&) const override {
    editor->setGeometry(opcao.rect);
  }

protected:
  bool eventFilter(QObject*, QEvent*) override { return false; }

private:
  TVeskCustomGrid* grade_;
};

namespace {
constexpr int kDistanciaArrasto = 12;

// Hide time-out of a hint: 70 ms a character plus 200 ms, at least 1300 ms.
int TempoDica(const QString& dica) { return std::max(1300, 70 * static_cast<int>(dica.size()) + 200); }
} // namespace

// ---------------------------------------------------------------- editors

TVeskCustomInplaceEdit::TVeskCustomInplaceEdit(TVeskCustomGrid* grid, QWidget* parent)
    : QLineEdit(parent), grid_(grid) {
  setFrame(false);
  if (grid->EditLimit() > 0) setMaxLength(grid->EditLimit());
  if (grid->monetario_) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    platform::keyboard::setPasteKind(this, platform::keyboard::PasteKind::Money);
  }
  platform::keyboard::setFieldName(this, grid->NomeCelula(grid->Col(), grid->Row()));
}

bool TVeskCustomInplaceEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    bool grade = false;
    switch (k->key()) {
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Escape: grade = true; break;
      case Qt::Key_Left: grade = cursorPosition() == 0 && !hasSelectedText(); break;
      case Qt::Key_Right: grade = cursorPosition() == text().size() && !hasSelectedText(); break;
      default: break;
    }
    if (grade && grid_->TeclaDoEditor(k)) return true;
  }
  return QLineEdit::event(event);
}

void TVeskInplaceEditMonetario::keyPressEvent(QKeyEvent* event) {
  const QString texto = event->text();
  const bool comando = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (comando || texto.size() != 1 || texto[0].unicode() < 32) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  QChar c = texto[0];
  const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
  const TFiltroNumerico r = FiltraNumerico(text(), inicio, static_cast<int>(selectedText().size()), c);
  if (r == TFiltroNumerico::Recusa) return;
  insert(QString(c));
  if (r != TFiltroNumerico::AceitaEAvanca) return;
  // On to the next cell as a Tab would go, after the digit; a Tab the clerk
  // presses right after it does not move again.
  QPointer<TVeskCustomInplaceEdit> editor = this;
  platform::forms::advanceByItself(this, [editor] {
    if (!editor) return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(editor, &tab);
  });
}

void TVeskInplaceEditMonetario::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
    event->accept();
    QMimeData* dados = nullptr;
    try {
      dados = CriaDragMonetario(text());
    } catch (const TErro& erro) {
      erro.Mostra();
      return;
    }
    platform::forms::startDrag(this, dados);
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void TVeskInplaceEditMonetario::dragEnterEvent(QDragEnterEvent* event) {
  QString valor;
  if (LeDragMonetario(event->mimeData(), valor))
    event->acceptProposedAction();
  else
    QLineEdit::dragEnterEvent(event);
}

void TVeskInplaceEditMonetario::dragMoveEvent(QDragMoveEvent* event) {
  QString valor;
  if (LeDragMonetario(event->mimeData(), valor))
    event->acceptProposedAction();
  else
    QLineEdit::dragMoveEvent(event);
}

void TVeskInplaceEditMonetario::dropEvent(QDropEvent* event) {
  QString valor;
  if (LeDragMonetario(event->mimeData(), valor)) {
    event->acceptProposedAction();
    setText(valor);
    return;
  }
  QLineEdit::dropEvent(event);
}

// ------------------------------------------------------------------- grid

TVeskCustomGrid::TVeskCustomGrid(QWidget* parent) : QTableView(parent), modelo_(new TModeloGrade(this)) {
  setModel(modelo_);
  setItemDelegate(new TDelegadoGrade(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(64 + 1);  // cell and grid line
  verticalHeader()->setDefaultSectionSize(24 + 1);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectItems);
  setEditTriggers(NoEditTriggers);
  setTabKeyNavigation(false);
  setShowGrid(true);
  setWordWrap(false);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  setAutoScroll(false);
  setFocusPolicy(Qt::StrongFocus);
  SelecionaCelula(fixasColunas_, fixasLinhas_);
  platform::forms::setExitHandler(this, [this] { return Sai(); });
}

TVeskCustomGrid::~TVeskCustomGrid() = default;

void TVeskCustomGrid::MudouTamanho() {
  AjustaLayout();
  viewport()->update();
}

void TVeskCustomGrid::DefineColCount(int colunas) {
  if (colunas == colunas_) return;
  const int c = Col(), r = Row();
  static_cast<TModeloGrade*>(modelo_)->Recria([&] { colunas_ = colunas; });
  SelecionaCelula(std::min(c, colunas_ - 1), r);
  MudouTamanho();
}

void TVeskCustomGrid::DefineRowCount(int linhas) {
  if (linhas == linhas_) return;
  const int c = Col(), r = Row();
  static_cast<TModeloGrade*>(modelo_)->Recria([&] { linhas_ = linhas; });
  SelecionaCelula(c, std::min(r, linhas_ - 1));
  MudouTamanho();
}

void TVeskCustomGrid::DefineFixedCols(int n) {
  fixasColunas_ = n;
  if (Col() < n) SelecionaCelula(n, Row());
  viewport()->update();
}

void TVeskCustomGrid::DefineFixedRows(int n) {
  fixasLinhas_ = n;
  if (Row() < n) SelecionaCelula(Col(), n);
  viewport()->update();
}

int TVeskCustomGrid::Col() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() : fixasColunas_;
}

int TVeskCustomGrid::Row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : fixasLinhas_;
}

// Texts are drawn three pixels in from either side of their cell.
int TVeskCustomGrid::LarguraTexto(const QString& texto) const {
  return QFontMetrics(font()).horizontalAdvance(texto) + 6;
}

void TVeskCustomGrid::DefineDefaultRowHeight(int altura) {
  verticalHeader()->setDefaultSectionSize(altura + GridLineWidth());
  for (int r = 0; r < linhas_; ++r) DefineRowHeight(r, altura);
}

void TVeskCustomGrid::DefineMultiLinha(bool multi) {
  multiLinha_ = multi;
  // The caption form may change the layout (a caption row with room for
  // two lines).
  MudouTamanho();
}

void TVeskCustomGrid::Repinta() { viewport()->update(); }

void TVeskCustomGrid::RepintaCelula(int col, int row) { viewport()->update(visualRect(modelo_->index(row, col))); }

void TVeskCustomGrid::SelecionaCelula(int col, int row) {
  GravaEditor();
  const QModelIndex i = modelo_->index(row, col);
  if (!i.isValid()) return;
  selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  scrollTo(i);
}

bool TVeskCustomGrid::CelulaEditavel(int col, int row) const { return col >= fixasColunas_ && row >= fixasLinhas_; }

QString TVeskCustomGrid::ObtemTextoCelula(int, int) const { return {}; }

void TVeskCustomGrid::AtribuiTextoCelula(int, int, const QString&) {}

QString TVeskCustomGrid::ObtemTextoEdicao(int col, int row) const { return ObtemTextoCelula(col, row); }

void TVeskCustomGrid::GravaTextoEdicao(int col, int row, const QString& texto) { AtribuiTextoCelula(col, row, texto); }

void TVeskCustomGrid::ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const {
  esquerda = fixasColunas_;
  topo = fixasLinhas_;
  direita = colunas_ - 1;
  base = linhas_ - 1;
}

bool TVeskCustomGrid::ValidaLinha(int) { return true; }

bool TVeskCustomGrid::AceitaArrasto(int col, int row) const { return CelulaEditavel(col, row); }

bool TVeskCustomGrid::CelulaNoPonto(QPoint ponto, int& col, int& row) const {
  const QModelIndex i = indexAt(ponto);
  if (!i.isValid()) return false;
  col = i.column();
  row = i.row();
  return true;
}

void TVeskCustomGrid::ObtemDica(QString& dica, bool& podeMostrar, TInfoDica& info) {
  int c = 0, r = 0;
  if (!CelulaNoPonto(info.ponto, c, r)) return;
  info.areaCursor = visualRect(modelo_->index(r, c)).adjusted(-1, -1, 1, 1);
  // An amount cut short in its cell is given whole.
  if (cortadas_.contains(QPoint(c, r))) {
    dica = ObtemTextoCelula(c, r);
    podeMostrar = true;
  }
  if (OnHint) OnHint(c, r, dica, podeMostrar);
}

QString TVeskCustomGrid::TextoExibido(int col, int row) const {
  const auto it = cortadas_.constFind(QPoint(col, row));
  return it != cortadas_.constEnd() ? *it : ObtemTextoCelula(col, row);
}

// ---------------------------------------------------------- editing cycle

bool TVeskCustomGrid::AbreEditor() {
  if (editor_) return true;
  if (!PodeEditar(Col(), Row())) return false;
  linhaPosta_ = false;
  edit(currentIndex());
  return editor_ != nullptr;
}

QString TVeskCustomGrid::NomeCelula(int col, int row) const {
  QStringList partes;
  if (fixasLinhas_ > 0 && col >= fixasColunas_) partes << ObtemTextoCelula(col, 0);
  if (fixasColunas_ > 0 && row >= fixasLinhas_) partes << ObtemTextoCelula(0, row);
  for (QString& p : partes) p = p.simplified();
  partes.removeAll(QString());
  return partes.join(QStringLiteral(", "));
}

bool TVeskCustomGrid::GravaEditor() {
  if (!editor_) return true;
  TVeskCustomInplaceEdit* e = editor_;
  const QString texto = e->text();
  const int c = Col(), r = Row();
  editor_ = nullptr;
  closeEditor(e, QAbstractItemDelegate::NoHint);
  try {
    GravaTextoEdicao(c, r, texto);
  } catch (const TErro& erro) {
    Repinta();
    erro.Mostra();
    return false;
  }
  Repinta();
  return true;
}

void TVeskCustomGrid::CancelaEditor() {
  if (!editor_) return;
  TVeskCustomInplaceEdit* e = editor_;
  editor_ = nullptr;
  closeEditor(e, QAbstractItemDelegate::RevertModelCache);
}

bool TVeskCustomGrid::ConfirmaEdicao() {
  GravaEditor();
  if (!linhaPosta_) ValidaLinha(Row());
  return true;
}

// A row is checked when it is left: not the one an exit put the cursor back
// on, before the clerk moved or typed there, whose warnings would otherwise
// show again each time the focus passes (its page shown again, a click on
// another row).
bool TVeskCustomGrid::PodeSelecionar(int col, int row) {
  if (!GravaEditor()) return false;
  if (!CelulaEditavel(col, row)) return false;
  if (row != Row() && !Reposicionando && !linhaPosta_) return ValidaLinha(Row());
  return true;
}

bool TVeskCustomGrid::VaiPara(int col, int row) {
  if (col == Col() && row == Row()) return true;
  if (!PodeSelecionar(col, row)) return false;
  const QModelIndex i = modelo_->index(row, col);
  selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  scrollTo(i);
  linhaPosta_ = false;
  return true;
}

void TVeskCustomGrid::MoveCursor(TDirecao direcao) {
  int L = 0, T = 0, R = 0, B = 0;
  ObtemAreaNavegacao(L, T, R, B);
  if (R < L || B < T) return;
  const int c0 = Col(), r0 = Row();
  int c = c0, r = r0;
  const int passos = (R - L + 1) * (B - T + 1) + 1;
  for (int i = 0; i < passos; ++i) {
    switch (direcao) {
      case Proximo:
        if (++c > R) {
          c = L;
          if (++r > B) r = T;
        }
        break;
      case Anterior:
        if (--c < L) {
          c = R;
          if (--r < T) r = B;
        }
        break;
      case Abaixo:
        if (++r > B) {
          r = T;
          if (++c > R) c = L;
        }
        break;
      case Acima:
        if (--r < T) {
          r = B;
          if (--c < L) c = R;
        }
        break;
    }
    if (CelulaEditavel(c, r) || (c == c0 && r == r0)) break;
  }
  VaiPara(c, r);
}

bool TVeskCustomGrid::Sai() {
  if (OnExit) OnExit(this);
  GravaEditor();
  if (!linhaPosta_) ValidaLinha(Row());
  int L = 0, T = 0, R = 0, B = 0;
  ObtemAreaNavegacao(L, T, R, B);
  Reposicionando = true;
  VaiPara(L, T);
  Reposicionando = false;
  linhaPosta_ = true;
  return true;
}

// ------------------------------------------------------------------- keys

bool TVeskCustomGrid::TeclaDoEditor(QKeyEvent* event) {
  const int tecla = event->key();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  if (tecla == Qt::Key_Escape) {
    if (!editor_) return false;
    CancelaEditor();
    setFocus(Qt::OtherFocusReason);
    return true;
  }
  int L = 0, T = 0, R = 0, B = 0;
  ObtemAreaNavegacao(L, T, R, B);
  const bool tab = tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab;
  const bool volta = tecla == Qt::Key_Backtab || (tecla == Qt::Key_Tab && shift);
  const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  // Tab past either end of the area leaves the grid.
  if (tab && ((!volta && Row() == B && Col() == R) || (volta && Row() == T && Col() == L))) {
    platform::forms::focusNextControl(this, !volta);
    return true;
  }
  if (enter && Row() == B && Col() == R && OnPressEnter) {
    MoveCursor(Proximo);
    OnPressEnter(this);
    return true;
  }
  if (volta)
    MoveCursor(Anterior);
  else if (tab || enter || tecla == Qt::Key_Right)
    MoveCursor(Proximo);
  else if (tecla == Qt::Key_Left)
    MoveCursor(Anterior);
  else if (tecla == Qt::Key_Up)
    MoveCursor(Acima);
  else if (tecla == Qt::Key_Down)
    MoveCursor(Abaixo);
  else
    return false;
  return true;
}

void TVeskCustomGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    event->accept();
    if (AbreEditor()) {
      QPointer<QLineEdit> editor = editor_.data();
      QMetaObject::invokeMethod(
          editor, [editor] { platform::keyboard::pasteInto(editor); }, Qt::QueuedConnection);
    }
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    event->accept();
    const int c = Col(), r = Row();
    QApplication::clipboard()->setText(PodeEditar(c, r) ? ObtemTextoEdicao(c, r) : ObtemTextoCelula(c, r));
    return;
  }
  if (TeclaDoEditor(event)) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_F2) {
    event->accept();
    AbreEditor();
    return;
  }
  const QString texto = event->text();
  const bool comando = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!comando && texto.size() == 1 && texto[0].unicode() >= 32) {
    event->accept();
    if (AbreEditor()) QApplication::sendEvent(editor_.data(), event);
    return;
  }
  QTableView::keyPressEvent(event);
}

bool TVeskCustomGrid::focusNextPrevChild(bool) { return false; }

QModelIndex TVeskCustomGrid::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) {
  const QModelIndex alvo = QTableView::moveCursor(acao, modificadores);
  if (!alvo.isValid() || alvo == currentIndex()) return currentIndex();
  if (!PodeSelecionar(alvo.column(), alvo.row())) return currentIndex();
  linhaPosta_ = false;
  return alvo;
}

// ------------------------------------------------------------------ mouse

void TVeskCustomGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint ponto = event->position().toPoint();
  arrastoPendente_ = false;
  int c = 0, r = 0;
  if (!CelulaNoPonto(ponto, c, r)) return;
  if (event->button() != Qt::LeftButton) return;
  arrastoPendente_ = monetario_ && !readOnly_;
  inicioArrasto_ = ponto;
  clicouAtual_ = c == Col() && r == Row();
  if (!clicouAtual_) VaiPara(c, r);
}

void TVeskCustomGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!arrastoPendente_) return;
  const QPoint d = event->position().toPoint() - inicioArrasto_;
  if (qAbs(d.x()) < kDistanciaArrasto && qAbs(d.y()) < kDistanciaArrasto) return;
  arrastoPendente_ = false;
  int c = 0, r = 0;
  if (!CelulaNoPonto(inicioArrasto_, c, r) || c < fixasColunas_ || r < fixasLinhas_) return;
  QMimeData* dados = nullptr;
  try {
    dados = CriaDragMonetario(ObtemTextoCelula(c, r));
  } catch (const TErro& erro) {
    erro.Mostra();
    return;
  }
  platform::forms::startDrag(this, dados);
}

void TVeskCustomGrid::mouseReleaseEvent(QMouseEvent* event) {
  const bool clique = event->button() == Qt::LeftButton && clicouAtual_ && (arrastoPendente_ || !monetario_ || readOnly_);
  arrastoPendente_ = false;
  clicouAtual_ = false;
  int c = 0, r = 0;
  if (clique && CelulaNoPonto(event->position().toPoint(), c, r) && c == Col() && r == Row()) AbreEditor();
}

void TVeskCustomGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  int c = 0, r = 0;
  if (event->button() == Qt::LeftButton && CelulaNoPonto(event->position().toPoint(), c, r) && c == Col() &&
      r == Row())
    AbreEditor();
}

// ---------------------------------------------------------- drag and drop

bool TVeskCustomGrid::DropMonetario(QDropEvent* event, bool soltar) {
  QString valor;
  if (!monetario_ || readOnly_ || !LeDragMonetario(event->mimeData(), valor)) return false;
  int c = 0, r = 0;
  if (!CelulaNoPonto(event->position().toPoint(), c, r) || !AceitaArrasto(c, r)) return false;
  if (!soltar) return true;
  try {
    GravaTextoEdicao(c, r, valor);
  } catch (const TErro& erro) {
    erro.Mostra();
  }
  RepintaCelula(c, r);
  ValidaLinha(r);
  return true;
}

void TVeskCustomGrid::dragEnterEvent(QDragEnterEvent* event) {
  if (DropMonetario(event, false))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TVeskCustomGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (DropMonetario(event, false))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TVeskCustomGrid::dropEvent(QDropEvent* event) {
  if (DropMonetario(event, false)) {
    event->acceptProposedAction();
    DropMonetario(event, true);
  } else {
    event->ignore();
  }
}

// ------------------------------------------------------------ hints, size

bool TVeskCustomGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* ajuda = static_cast<QHelpEvent*>(event);
    QString dica = toolTip();
    bool podeMostrar = true;
    TInfoDica info;
    info.ponto = ajuda->pos();
    ObtemDica(dica, podeMostrar, info);
    info.tempoOculta = TempoDica(dica);
    if (podeMostrar && !dica.isEmpty())
      QToolTip::showText(ajuda->globalPos(), dica, viewport(), info.areaCursor, info.tempoOculta);
    else
      QToolTip::hideText();
    return true;
  }
  return QTableView::viewportEvent(event);
}

void TVeskCustomGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  AjustaLayout();
}

// ------------------------------------------------------------- fixed part

int TVeskCustomGrid::AlturaFixa() const {
  const int n = std::min(fixasLinhas_, linhas_);
  return n > 0 ? verticalHeader()->sectionPosition(n - 1) + verticalHeader()->sectionSize(n - 1) : 0;
}

int TVeskCustomGrid::LarguraFixa() const {
  const int n = std::min(fixasColunas_, colunas_);
  return n > 0 ? horizontalHeader()->sectionPosition(n - 1) + horizontalHeader()->sectionSize(n - 1) : 0;
}

namespace {
// The fixed section at an unscrolled position, or -1.
int SecaoFixa(const QHeaderView* cabecalho, int fixas, int posicao) {
  for (int i = 0; i < fixas && i < cabecalho->count(); ++i) {
    const int inicio = cabecalho->sectionPosition(i);
    if (posicao >= inicio && posicao < inicio + cabecalho->sectionSize(i)) return i;
  }
  return -1;
}
} // namespace

QModelIndex TVeskCustomGrid::indexAt(const QPoint& ponto) const {
  const bool linhaFixa = ponto.y() < AlturaFixa();
  const bool colunaFixa = ponto.x() < LarguraFixa();
  if (!linhaFixa && !colunaFixa) return QTableView::indexAt(ponto);
  const int r = linhaFixa ? SecaoFixa(verticalHeader(), fixasLinhas_, ponto.y()) : rowAt(ponto.y());
  const int c = colunaFixa ? SecaoFixa(horizontalHeader(), fixasColunas_, ponto.x()) : columnAt(ponto.x());
  return r < 0 || c < 0 ? QModelIndex() : modelo_->index(r, c);
}

QRect TVeskCustomGrid::visualRect(const QModelIndex& indice) const {
  QRect r = QTableView::visualRect(indice);
  if (!r.isValid()) return r;
  if (indice.row() < fixasLinhas_) r.moveTop(verticalHeader()->sectionPosition(indice.row()));
  if (indice.column() < fixasColunas_) r.moveLeft(horizontalHeader()->sectionPosition(indice.column()));
  return r;
}

void TVeskCustomGrid::scrollTo(const QModelIndex& indice, ScrollHint dica) {
  QTableView::scrollTo(indice, dica);
  if (!indice.isValid()) return;
  // What lies under the fixed part is not visible: scroll back until it is not.
  QScrollBar* v = verticalScrollBar();
  while (indice.row() >= fixasLinhas_ && v->value() > v->minimum() &&
         QTableView::visualRect(indice).top() < AlturaFixa())
    v->setValue(v->value() - 1);
  QScrollBar* h = horizontalScrollBar();
  while (indice.column() >= fixasColunas_ && h->value() > h->minimum() &&
         QTableView::visualRect(indice).left() < LarguraFixa())
    h->setValue(h->value() - 1);
}

void TVeskCustomGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The fixed part would move with the scrolled picture: paint it all again.
  if (fixasLinhas_ > 0 || fixasColunas_ > 0) viewport()->update();
}

void TVeskCustomGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const int altura = AlturaFixa(), largura = LarguraFixa();
  if (horizontalOffset() == 0 && verticalOffset() == 0) return;  // already in place
  if (altura == 0 && largura == 0) return;
  QPainter p(viewport());
  QStyleOptionViewItem opcao;
  initViewItemOption(&opcao);
  const QColor linha = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &opcao, this)));
  const int grade = showGrid() ? 1 : 0;
  const int w = viewport()->width(), h = viewport()->height();
  auto pinta = [&](int c, int r) {
    QRect celula = visualRect(modelo_->index(r, c));
    celula.setSize(celula.size() - QSize(grade, grade));
    PintaCelula(&p, c, r, celula);
  };
  // Fixed columns beside the visible rows, then the fixed rows over them.
  if (largura > 0) {
    p.fillRect(0, altura, largura, h - altura, linha);
    for (int r = std::max(rowAt(altura), fixasLinhas_); r >= 0 && r < linhas_ && rowViewportPosition(r) < h; ++r)
      for (int c = 0; c < fixasColunas_; ++c) pinta(c, r);
  }
  if (altura > 0) {
    p.fillRect(0, 0, w, altura, linha);
    const int primeira = std::max(columnAt(largura), fixasColunas_);
    for (int r = 0; r < fixasLinhas_; ++r) {
      for (int c = primeira; c >= 0 && c < colunas_ && columnViewportPosition(c) < w; ++c) pinta(c, r);
      for (int c = 0; c < fixasColunas_; ++c) pinta(c, r);
    }
  }
}

// ---------------------------------------------------------------- drawing

void TVeskCustomGrid::PintaCelula(QPainter* painter, int col, int row, const QRect& r) {
  QPainter* anterior = canvas_;
  const QPoint celulaAnterior = celulaPintada_;
  canvas_ = painter;
  celulaPintada_ = QPoint(col, row);
  cortadas_.remove(celulaPintada_);
  painter->save();
  painter->setFont(font());
  TEstadoCelula estado;
  estado.focada = col == Col() && row == Row() && hasFocus();
  estado.fixa = col < fixasColunas_ || row < fixasLinhas_;
  DesenhaCelula(col, row, estado, r);
  painter->restore();
  canvas_ = anterior;
  celulaPintada_ = celulaAnterior;
}

void TVeskCustomGrid::DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) {
  const QString texto = ObtemTextoCelula(col, row);
  if (estado.focada)
    DesenhaCelulaSelecionada(r, Esquerda, texto);
  else if (row < fixasLinhas_)
    DesenhaCelulaTitulo(r, Esquerda, texto);
  else if (estado.fixa)
    DesenhaCelulaFixa(r, Centro, texto);
  else
    DesenhaCelulaNormal(r, Esquerda, texto);
}

namespace {
int PosicaoX(const QRect& r, int alinhamento, int largura) {
  switch (alinhamento) {
    case TVeskCustomGrid::Direita: return r.left() + r.width() - largura - 3;
    case TVeskCustomGrid::Centro: return r.left() + r.width() / 2 - largura / 2;
    default: return r.left() + 3;
  }
}
} // namespace

void TVeskCustomGrid::DesenhaCelulaSelecionada(const QRect& r, int alinhamento, const QString& texto) {
  canvas_->fillRect(r, palette().color(QPalette::Highlight));
  canvas_->setPen(palette().color(QPalette::HighlightedText));
  EscreveTexto(r, alinhamento, texto);
}

void TVeskCustomGrid::DesenhaCelulaTitulo(const QRect& r, int alinhamento, const QString& texto) {
  canvas_->fillRect(r, QColor(0, 0, 255));
  QFont fonte = font();
  fonte.setBold(true);
  fonte.setPointSize(9);
  canvas_->setPen(Qt::white);
  const QStringList linhas = AjustaTitulo(fonte, texto, r);
  canvas_->setFont(fonte);
  if (linhas.isEmpty()) {
    EscreveTextoMultiLinha(r, alinhamento, texto);
  } else {
    const QFontMetrics m(fonte);
    int y = r.top() + (r.height() - static_cast<int>(linhas.size()) * m.height()) / 2;
    canvas_->save();
    canvas_->setClipRect(r);
    for (const QString& linha : linhas) {
      canvas_->drawText(PosicaoX(r, alinhamento, m.horizontalAdvance(linha)), y + m.ascent(), linha);
      y += m.height();
    }
    canvas_->restore();
  }
  DesenhaMoldura(r, palette().color(QPalette::Light), palette().color(QPalette::Dark));
}

// A caption that does not fit its cell in the captions' font is drawn
// narrower (the font's condensed widths), then smaller, its words wrapped
// onto as many lines as the cell's height holds: the largest size at which
// every line fits. Empty when it fits as it is (it is then drawn as the
// grid lays its captions out).
QStringList TVeskCustomGrid::AjustaTitulo(QFont& fonte, const QString& texto, const QRect& r) const {
  // Captions are drawn on every repaint: each one's fit is worked out once.
  const QString chave = texto + QChar(0x1F) + QString::number(r.width()) + QChar('x') + QString::number(r.height()) +
                        (multiLinha_ ? QStringLiteral("m") : QStringLiteral("s")) + fonte.key();
  if (const auto it = titulosAjustados_.constFind(chave); it != titulosAjustados_.constEnd()) {
    if (!it->second.isEmpty()) fonte = it->first;
    return it->second;
  }
  const QStringList linhas = CalculaTitulo(fonte, texto, r);
  titulosAjustados_.insert(chave, {fonte, linhas});
  return linhas;
}

QStringList TVeskCustomGrid::CalculaTitulo(QFont& fonte, const QString& texto, const QRect& r) const {
  const QStringList dadas = multiLinha_ ? texto.split('\r') : QStringList{texto};
  const int largura = r.width() - 4, altura = r.height() - 2;
  auto larguras = [&](const QFontMetrics& m, const QStringList& linhas) {
    for (const QString& l : linhas)
      if (m.horizontalAdvance(l.trimmed()) > largura) return false;
    return true;
  };
  if (larguras(QFontMetrics(fonte), dadas)) return {};
  QStringList quebradas;
  QFont f = fonte;
  for (double pontos = fonte.pointSizeF(); pontos >= 6; pontos -= 0.5) {
    for (int largo : {QFont::SemiCondensed, QFont::Condensed}) {
      f = fonte;
      f.setPointSizeF(pontos);
      f.setStretch(largo);
      const QFontMetrics m(f);
      quebradas.clear();
      for (const QString& dada : dadas) {
        QString atual;
        for (const QString& palavra : dada.split(' ', Qt::SkipEmptyParts)) {
          const QString junto = atual.isEmpty() ? palavra : atual + ' ' + palavra;
          if (!atual.isEmpty() && m.horizontalAdvance(junto) > largura) {
            quebradas << atual;
            atual = palavra;
          } else {
            atual = junto;
          }
        }
        if (!atual.isEmpty()) quebradas << atual;
      }
      if (larguras(m, quebradas) && static_cast<int>(quebradas.size()) * m.height() <= altura) {
        fonte = f;
        return quebradas;
      }
    }
  }
  fonte = f;
  return quebradas;
}

void TVeskCustomGrid::DesenhaCelulaFixa(const QRect& r, int alinhamento, const QString& texto) {
  canvas_->fillRect(r, palette().color(QPalette::Button));
  canvas_->setPen(palette().color(QPalette::WindowText));
  EscreveTexto(r, alinhamento, texto);
  DesenhaMoldura(r, palette().color(QPalette::Light), palette().color(QPalette::Dark));
}

void TVeskCustomGrid::DesenhaCelulaTotalTitulo(const QRect& r, int alinhamento, const QString& texto) {
  canvas_->fillRect(r, palette().color(QPalette::Button));
  QFont fonte = canvas_->font();
  fonte.setBold(true);
  canvas_->setFont(fonte);
  canvas_->setPen(palette().color(QPalette::WindowText));
  EscreveTextoMultiLinha(r, alinhamento, texto);
}

void TVeskCustomGrid::DesenhaCelulaTotal(const QRect& r, int alinhamento, const QString& texto) {
  canvas_->fillRect(r, palette().color(QPalette::Button));
  QFont fonte = canvas_->font();
  fonte.setBold(true);
  canvas_->setFont(fonte);
  canvas_->setPen(palette().color(QPalette::WindowText));
  EscreveTexto(r, alinhamento, texto);
  DesenhaMoldura(r.adjusted(1, 2, -1, -2), palette().color(QPalette::Dark), palette().color(QPalette::Light));
}

void TVeskCustomGrid::DesenhaCelulaNormal(const QRect& r, int alinhamento, const QString& texto) {
  canvas_->fillRect(r, palette().color(QPalette::Base));
  canvas_->setPen(palette().color(QPalette::Text));
  EscreveTexto(r, alinhamento, texto);
}

void TVeskCustomGrid::DesenhaMoldura(const QRect& r, const QColor& primeira, const QColor& segunda) {
  canvas_->save();
  canvas_->setPen(primeira);
  canvas_->drawLine(r.bottomLeft(), r.topLeft());
  canvas_->drawLine(r.topLeft(), r.topRight());
  canvas_->setPen(segunda);
  canvas_->drawLine(QPoint(r.left() + 1, r.bottom()), r.bottomRight());
  canvas_->drawLine(r.bottomRight(), QPoint(r.right(), r.top() + 1));
  canvas_->restore();
}


// A grid draws every cell on each repaint, mostly the same few texts
// ("0,00"): each text is laid out once per font and drawn from that layout,
// clipped only when it is wider than its cell.
const TVeskCustomGrid::TTextoPronto& TVeskCustomGrid::TextoPronto(const QFont& fonte, const QString& texto) {
  const QString chave = fonte.key() + QChar(0x1F) + texto;
  auto it = textos_.find(chave);
  if (it == textos_.end()) {
    if (textos_.size() > 4096) textos_.clear();
    TTextoPronto pronto;
    pronto.texto = QStaticText(texto);
    pronto.texto.setTextFormat(Qt::PlainText);
    pronto.texto.setPerformanceHint(QStaticText::AggressiveCaching);
    pronto.texto.prepare(QTransform(), fonte);
    pronto.largura = qCeil(pronto.texto.size().width());
    pronto.altura = QFontMetrics(fonte).height();
    it = textos_.insert(chave, pronto);
  }
  return *it;
}

void TVeskCustomGrid::EscreveTexto(const QRect& r, int alinhamento, const QString& texto) {
  const TTextoPronto* it = &TextoPronto(canvas_->font(), texto);
  // An amount wider than its cell (a large total in a narrow column) is
  // drawn in a smaller size of the font instead of losing its first digits,
  // which would read as another amount. Below a readable size it keeps that
  // size and its first digits, ending in "…"; the cell's hint holds it whole.
  const int livre = r.width() - 6;
  if (alinhamento == Direita && it->largura > livre && livre > 0) {
    QFont menor = canvas_->font();
    const bool pontos = menor.pointSizeF() > 0;
    qreal tamanho = pontos ? menor.pointSizeF() : menor.pixelSize();
    const qreal minimo = std::min(tamanho, pontos ? kMenorPontos : qreal(kMenorPixels));
    while (it->largura > livre && tamanho > minimo) {
      tamanho = std::max(minimo, std::min(tamanho - 0.25, std::floor(tamanho * livre / it->largura * 4) / 4));
      if (pontos)
        menor.setPointSizeF(tamanho);
      else
        menor.setPixelSize(static_cast<int>(tamanho));
      it = &TextoPronto(menor, texto);
    }
    if (it->largura > livre) {
      const QString cortado = QFontMetrics(menor).elidedText(texto, Qt::ElideRight, livre);
      it = &TextoPronto(menor, cortado);
      if (celulaPintada_.x() >= 0) cortadas_.insert(celulaPintada_, cortado);
    }
    canvas_->save();
    canvas_->setFont(menor);
    DesenhaTextoPronto(r, alinhamento, *it);
    canvas_->restore();
    return;
  }
  DesenhaTextoPronto(r, alinhamento, *it);
}

void TVeskCustomGrid::DesenhaTextoPronto(const QRect& r, int alinhamento, const TTextoPronto& pronto) {
  const int x = PosicaoX(r, alinhamento, pronto.largura);
  const int y = r.top() + r.height() / 2 - pronto.altura / 2;
  const bool corta = pronto.largura > r.width() - 3 || pronto.altura > r.height();
  if (corta) {
    canvas_->save();
    canvas_->setClipRect(r);
  }
  canvas_->drawStaticText(QPoint(x, y), pronto.texto);
  if (corta) canvas_->restore();
}

void TVeskCustomGrid::EscreveTextoMultiLinha(const QRect& r, int alinhamento, const QString& texto) {
  if (!multiLinha_) {
    EscreveTexto(r, alinhamento, texto);
    return;
  }
  const QStringList linhas = texto.split('\r');
  const int n = static_cast<int>(linhas.size());
  const QFontMetrics m(canvas_->font());
  int passo = 0, y = 0;
  if (n == 2) {
    passo = (r.height() - 6) / n;
    y = r.top() + passo / 2 - m.height() / 2 + 3;
  } else {
    passo = r.height() / n;
    y = r.top() + passo / 2 - m.height() / 2;
  }
  canvas_->save();
  canvas_->setClipRect(r);
  for (const QString& linha : linhas) {
    const QString t = linha.trimmed();
    canvas_->drawText(PosicaoX(r, alinhamento, m.horizontalAdvance(t)), y + m.ascent(), t);
    y += passo;
  }
  canvas_->restore();
}

} // namespace vesk
