/*
 * Combines a text box with a popup table and keeps one current row, linhaAtual_, that typing, list
 * keys and mouse clicks all move. Keys reach TeclaDoTexto first, whether the list is open or
 * closed, because the popup's event filter sends its keys to the text box. Closing the list with a
 * pick copies the row's shown field into the text and reports through OnCloseUp. New rows reset
 * the current row and reapply the style and button rules.
 */
#include "vesk2010/ui/edicao/VeskLookupCombo.h"

#include <QApplication>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

namespace vesk {

namespace {
// A pause longer than this starts a new search in drop-down list style.
constexpr int kPausaBusca = 700;
} // namespace

// The text box: its keys pass the combo's filters first, and its entry
// remembers the text for Esc.
class TVeskLookupCombo::TEditLookup : public QLineEdit {
public:
  explicit TEditLookup(TVeskLookupCombo* combo) : QLineEdit(combo), combo_(combo) {}

protected:
  void focusInEvent(QFocusEvent* e) override {
    // Focus coming back from a popup, or arriving while the list is open, is not a new entry.
    // Storing the text then would make Esc restore a later text than the one the user found.
    if (e->reason() != Qt::PopupFocusReason && !combo_->ListaAberta()) combo_->textoEntrada_ = text();
    QLineEdit::focusInEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (combo_->TeclaDoTexto(e)) return;
    QLineEdit::keyPressEvent(e);
  }
private:
  TVeskLookupCombo* combo_;
  friend class TVeskLookupCombo;
};

// The combo's filters as the text box's own: a paste passes them (the
// programs' paste rule asks the box), as typing does.
class TVeskLookupCombo::TFiltroLookup : public QValidator {
public:
  explicit TFiltroLookup(TVeskLookupCombo* combo) : QValidator(combo), combo_(combo) {}
  // Answers Invalid instead of Intermediate, so the box refuses the edit outright and keeps its
  // old text.
  State validate(QString& texto, int&) const override {
    return combo_->AceitaTexto(combo_->edit_->text(), texto) ? Acceptable : Invalid;
  }

private:
  TVeskLookupCombo* combo_;
};

TVeskLookupCombo::TVeskLookupCombo(QWidget* parent) : QFrame(parent), modelo_(new TModeloLinhas(this)) {
  setFrameShape(QFrame::NoFrame);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  edit_ = new TEditLookup(this);
  edit_->setObjectName(QStringLiteral("Texto"));
  edit_->setAcceptDrops(false);
  edit_->setValidator(new TFiltroLookup(this));
  botao_ = new QToolButton(this);
  botao_->setObjectName(QStringLiteral("Botao"));
  botao_->setArrowType(Qt::DownArrow);
  // The button takes no focus, so a click on it leaves the keyboard with the text box.
  botao_->setFocusPolicy(Qt::NoFocus);
  botao_->setAutoRaise(false);
  l->addWidget(edit_, 1);
  l->addWidget(botao_);
  setFocusProxy(edit_);
  setFocusPolicy(Qt::StrongFocus);

  popup_ = new QFrame(this, Qt::Popup);
  popup_->setObjectName(QStringLiteral("ListaLookup"));
  popup_->setFrameShape(QFrame::Box);
  auto* lp = new QHBoxLayout(popup_);
  lp->setContentsMargins(1, 1, 1, 1);
  lista_ = new QTableView(popup_);
  lista_->setModel(modelo_);
  lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista_->setSelectionMode(QAbstractItemView::SingleSelection);
  lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lista_->horizontalHeader()->hide();
  lista_->verticalHeader()->hide();
  lista_->setShowGrid(false);
  lista_->setFocusPolicy(Qt::NoFocus);
  lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lista_->verticalHeader()->setDefaultSectionSize(lista_->fontMetrics().height() + 4);
  lp->addWidget(lista_);
  popup_->installEventFilter(this);
  // Mouse events of a table arrive at its viewport, not at the table, so the filter for picking a
  // row goes there.
  lista_->viewport()->installEventFilter(this);

  busca_ = new QTimer(this);
  busca_->setSingleShot(true);
  busca_->setInterval(kPausaBusca);
  connect(busca_, &QTimer::timeout, this, [this] { digitado_.clear(); });

  connect(botao_, &QToolButton::clicked, this, [this] {
    if (ListaAberta()) {
      FechaLista(false);
      return;
    }
    // Focus moves before the list opens, so focusInEvent still sees it closed and stores the text
    // for Esc.
    edit_->setFocus(Qt::MouseFocusReason);
    AbreLista();
  });
  // textEdited comes from user edits only, not from setText, which is why DefineTexto does not
  // reach OnChange.
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    if (estilo_ == TEstilo::DropDown && ListaAberta()) Localiza(CampoBusca(), edit_->text(), true);
    if (OnChange) OnChange();
  });
  AplicaRegrasLista();
}

TVeskLookupCombo::~TVeskLookupCombo() = default;

// --- the list -------------------------------------------------------------------------

void TVeskLookupCombo::DefineColunas(std::vector<TModeloLinhas::Coluna> colunas) {
  modelo_->DefineColunas(std::move(colunas));
}

void TVeskLookupCombo::DefineLinhas(std::vector<QStringList> linhas) {
  modelo_->DefineLinhas(std::move(linhas));
  // The old index would point at an unrelated row of the new list. The text in the box is left as
  // it is.
  linhaAtual_ = -1;
  AplicaRegrasLista();
}

void TVeskLookupCombo::DefineLinhaAtual(int linha) {
  // Anything outside 0 to count - 1 becomes -1: with 10 rows, 9 is kept and 10 clears the
  // selection.
  linhaAtual_ = linha >= 0 && linha < modelo_->Quantidade() ? linha : -1;
  if (linhaAtual_ < 0) {
    lista_->clearSelection();
    return;
  }
  lista_->selectRow(linhaAtual_);
  lista_->scrollTo(modelo_->index(linhaAtual_, 0));
}

bool TVeskLookupCombo::Localiza(const QString& campo, const QString& texto, bool parcial) {
  const int linha = modelo_->Localiza(campo, texto, parcial);
  // A failed search also passes here, so it clears the current row instead of leaving the previous
  // one.
  DefineLinhaAtual(linha);
  return linha >= 0;
}

QString TVeskLookupCombo::CampoExibido() const {
  if (!campoExibido_.isEmpty()) return campoExibido_;
  return modelo_->Colunas().empty() ? QString() : modelo_->Colunas().front().campo;
}

// The fallbacks chain: search field, then shown field, then first column, and an empty name when
// there are no columns.
QString TVeskLookupCombo::CampoBusca() const { return campoBusca_.isEmpty() ? CampoExibido() : campoBusca_; }

// --- style, button, filters ---------------------------------------------------------------

void TVeskLookupCombo::DefineEstilo(TEstilo estilo) {
  estilo_ = estilo;
  // Read-only stops the box's own editing; in this style typed characters still reach
  // BuscaDigitada, since TeclaDoTexto sees them first.
  edit_->setReadOnly(estilo == TEstilo::DropDownList);
}

void TVeskLookupCombo::DefineEstiloPorLista(bool porLista) {
  estiloPorLista_ = porLista;
  AplicaRegrasLista();
}

void TVeskLookupCombo::DefineBotaoPorLista(bool porLista) {
  botaoPorLista_ = porLista;
  AplicaRegrasLista();
}

bool TVeskLookupCombo::BotaoVisivel() const { return !botao_->isHidden(); }

void TVeskLookupCombo::AplicaRegrasLista() {
  if (estiloPorLista_) DefineEstilo(modelo_->Vazio() ? TEstilo::DropDown : TEstilo::DropDownList);
  botao_->setHidden(botaoPorLista_ && modelo_->Vazio());
  // AbreLista refuses to open while the button is hidden, so a list already open is closed under
  // the same rule.
  if (botao_->isHidden() && ListaAberta()) FechaLista(false);
}

bool TVeskLookupCombo::AceitaTexto(const QString& atual, const QString& novo) const {
  (void)atual;
  // The check is on the whole resulting text, not the added part. With a limit of 5, five
  // characters pass and six fail; with "0123456789" allowed, "12A" is refused.
  if (novo.size() > tamanhoMaximo_) return false;
  if (permitidos_.isEmpty()) return true;
  for (QChar c : novo)
    if (!permitidos_.contains(c)) return false;
  return true;
}

// --- text ---------------------------------------------------------------------------------

QString TVeskLookupCombo::Texto() const { return edit_->text(); }
void TVeskLookupCombo::SelecionaTudo() { edit_->selectAll(); }
QLineEdit* TVeskLookupCombo::Edit() const { return edit_; }

void TVeskLookupCombo::DefineTexto(const QString& texto) {
  edit_->setText(texto);
  edit_->setModified(false);
}

// --- the drop-down ---------------------------------------------------------------------------

bool TVeskLookupCombo::ListaAberta() const { return popup_->isVisible(); }

void TVeskLookupCombo::AbreLista() {
  if (ListaAberta() || !isEnabled() || botao_->isHidden() || modelo_->Vazio()) return;
  // The hook runs before anything is measured, so a row it positions on or rows it loads are
  // reflected in the size and selection below.
  if (OnDropDown) OnDropDown();
  const QFontMetrics fm(lista_->font());
  const int caractere = std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
  int largura = 0;
  for (int c = 0; c < modelo_->columnCount(); ++c) {
    // A column of no width holds a field the list carries but does not show.
    const int caracteres = modelo_->Colunas()[static_cast<std::size_t>(c)].largura;
    lista_->setColumnHidden(c, caracteres <= 0);
    if (caracteres <= 0) continue;
    // Column widths are given in characters: 10 characters at 7 pixels make 78 pixels with the
    // padding.
    const int w = caractere * caracteres + 8;
    lista_->setColumnWidth(c, w);
    largura += w;
  }
  // The list is at least as wide as the combo, and leaves room for the scroll bar even if it is
  // not needed.
  largura = std::max(largura + lista_->verticalScrollBar()->sizeHint().width() + 4, width());
  const int alturaLinha = lista_->verticalHeader()->defaultSectionSize();
  // With 8 visible rows, a list of 3 opens 3 high and a list of 20 opens 8 high and scrolls.
  const int linhas = std::min(linhasVisiveis_, modelo_->Quantidade());
  popup_->resize(largura, alturaLinha * linhas + 4);
  QPoint ponto = mapToGlobal(QPoint(0, height()));
  if (QScreen* tela = screen()) {
    const QRect area = tela->availableGeometry();
    // If the list would pass the bottom of the screen's usable area, it opens above the combo
    // instead. The next step moves it left when it would pass the right edge.
    if (ponto.y() + popup_->height() > area.bottom()) ponto.setY(mapToGlobal(QPoint()).y() - popup_->height());
    ponto.setX(std::min(ponto.x(), area.right() - popup_->width()));
  }
  popup_->move(ponto);
  popup_->show();
  // Repeated once the popup has its final size, so that scrolling brings the current row into
  // view.
  if (linhaAtual_ >= 0) DefineLinhaAtual(linhaAtual_);
}

void TVeskLookupCombo::FechaLista(bool escolher) {
  if (!ListaAberta()) return;
  // Asking for a pick without a current row counts as closing without one: the text stays and
  // OnCloseUp gets false. A pick does not call OnChange, so a window learns of it from OnCloseUp.
  const bool escolheu = escolher && linhaAtual_ >= 0;
  popup_->hide();
  if (escolheu) {
    DefineTexto(modelo_->Valor(linhaAtual_, CampoExibido()));
    edit_->selectAll();
  }
  if (OnCloseUp) OnCloseUp(escolheu);
}

void TVeskLookupCombo::Escolhe(int linha) {
  DefineLinhaAtual(linha);
  FechaLista(true);
}

// Typing in drop-down list style: the burst typed so far finds its row.
void TVeskLookupCombo::BuscaDigitada(const QString& c) {
  digitado_ += c;
  // Restarts the timer, so the pause counts from the last key and not from the first one of the
  // burst.
  busca_->start();
  const int linha = modelo_->Localiza(CampoBusca(), digitado_, true);
  if (linha < 0) {
    // A character that matches nothing is dropped from the burst. After "SA", a failing "X" leaves
    // "SA", so the next key can still continue the search, and the current row stays.
    digitado_.chop(c.size());
    QApplication::beep();
    return;
  }
  DefineLinhaAtual(linha);
  // With the list open only the row moves; the text follows when the list closes with a pick.
  if (ListaAberta()) return;
  DefineTexto(modelo_->Valor(linha, CampoExibido()));
  edit_->selectAll();
  if (OnChange) OnChange();
}

// True means the key is used up; false lets the text box handle it. The order matters: an open
// list gets Esc and Enter before their closed-list meanings are tried.
bool TVeskLookupCombo::TeclaDoTexto(QKeyEvent* e) {
  const bool alt = e->modifiers() & Qt::AltModifier;
  if ((e->key() == Qt::Key_Down && alt) || e->key() == Qt::Key_F4) {
    if (ListaAberta()) FechaLista(true);
    else AbreLista();
    return true;
  }
  if (ListaAberta() && TeclaDaLista(e)) return true;
  switch (e->key()) {
    case Qt::Key_Escape:
      // With nothing to undo, Esc is not used up here and goes on to the text box.
      if (edit_->text() == textoEntrada_) return false;
      edit_->setText(textoEntrada_);
      edit_->selectAll();
      if (OnChange) OnChange();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!OnPressEnter) return false;
      OnPressEnter();
      return true;
    default: break;
  }
  const QString t = e->text();
  const bool comando = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Only a single character from code 32 up, without Ctrl, Alt or Meta, counts as typing.
  // Backspace (8) and shortcuts such as Ctrl+V go on to the box.
  if (t.size() != 1 || t[0].unicode() < 32 || comando) return false;
  if (estilo_ == TEstilo::DropDownList) {
    BuscaDigitada(t);
    return true;
  }
  // Builds the text the key would produce, replacing any selection: "12345" with "23" selected and
  // "9" typed gives "1945".
  const QString novo = edit_->text().left(edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition()) +
                       t + edit_->text().mid(edit_->hasSelectedText() ? edit_->selectionEnd() : edit_->cursorPosition());
  if (!AceitaTexto(edit_->text(), novo)) return true;
  return false;
}

bool TVeskLookupCombo::TeclaDaLista(QKeyEvent* e) {
  const int n = modelo_->Quantidade();
  // A page is one row less than the visible rows, so one row stays as a reference: 8 visible rows
  // move by 7.
  const int pagina = std::max(1, linhasVisiveis_ - 1);
  int alvo = linhaAtual_;
  switch (e->key()) {
    case Qt::Key_Down: alvo = linhaAtual_ < 0 ? 0 : linhaAtual_ + 1; break;
    case Qt::Key_Up: alvo = linhaAtual_ < 0 ? 0 : linhaAtual_ - 1; break;
    case Qt::Key_PageDown: alvo = linhaAtual_ + pagina; break;
    case Qt::Key_PageUp: alvo = linhaAtual_ - pagina; break;
    case Qt::Key_Home:
      // In drop-down style the text is editable, so Home and End stay with its cursor.
      if (estilo_ == TEstilo::DropDown) return false;
      alvo = 0;
      break;
    case Qt::Key_End:
      if (estilo_ == TEstilo::DropDown) return false;
      alvo = n - 1;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: FechaLista(true); return true;
    case Qt::Key_Escape: FechaLista(false); return true;
    case Qt::Key_Tab:
    // Closes the list but returns false, so Tab still goes on to move the focus.
    case Qt::Key_Backtab: FechaLista(false); return false;
    default: return false;
  }
  // Moves past either end stop there: with 10 rows, Down on row 9 asks for 10 and stays on 9.
  DefineLinhaAtual(std::clamp(alvo, 0, n - 1));
  return true;
}

bool TVeskLookupCombo::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == popup_) {
    switch (evento->type()) {
      case QEvent::KeyPress:
        // The list never takes the focus: its keys are the box's.
        QApplication::sendEvent(edit_, evento);
        return true;
      case QEvent::MouseButtonPress: {
        // A press outside the list closes it, as any drop-down does.
        auto* m = static_cast<QMouseEvent*>(evento);
        if (!popup_->rect().contains(m->position().toPoint())) {
          FechaLista(false);
          return true;
        }
        break;
      }
      default: break;
    }
  } else if (objeto == lista_->viewport() && evento->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(evento);
    const QModelIndex i = lista_->indexAt(m->position().toPoint());
    // The space below the last row gives an invalid index, so releasing the button there picks
    // nothing and leaves the list open.
    if (i.isValid() && m->button() == Qt::LeftButton) {
      Escolhe(i.row());
      return true;
    }
  }
  return QFrame::eventFilter(objeto, evento);
}

} // namespace vesk
