/*
 * Drives a search dialog made of a number box, a name box, an optional row of letter buttons and a
 * result grid. Typing, pressing a letter or leaving a box leads to Pesquisa, with the criteria in
 * the two boxes and in letra1_ and letra2_. While code empties the boxes, silencio_ mutes their
 * change signals, so that one action runs one search. Focus changes pass from focoMudou to saiu
 * one event-loop turn later, and saiu decides whether to search and where the focus goes next.
 * MontaPesquisa must run before the methods that touch the boxes.
 */
#include "gdlumo/ui/listas/TListaPesquisa.h"

#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "platform/text/Cp1252.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace gdlumo {

TListaPesquisa::TListaPesquisa(QWidget* parent) : TDialogoCadeia(parent) {
  convencoes_ = new TConvencoesFormulario(this);
  connect(qApp, &QApplication::focusChanged, this, &TListaPesquisa::focoMudou);
}

// The focus signal is cut first: QObject would drop it only at the end of destruction, and a focus
// change while the child widgets go would reach focoMudou on a partly destroyed dialog.
TListaPesquisa::~TListaPesquisa() { disconnect(qApp, nullptr, this, nullptr); }

void TListaPesquisa::MontaPesquisa(TCaixaMascara* numero, QLineEdit* nome, QTableView* grade) {
  numero_ = numero;
  nome_ = nome;
  grade_ = grade;
  grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade_->setSelectionMode(QAbstractItemView::SingleSelection);
  grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the next control instead of walking through its cells.
  grade_->setTabKeyNavigation(false);
  grade_->setWordWrap(false);
  grade_->verticalHeader()->hide();
  grade_->verticalHeader()->setDefaultSectionSize(grade_->fontMetrics().height() + 6);
  grade_->installEventFilter(this);
  numero_->installEventFilter(this);
  nome_->installEventFilter(this);
  convencoes_->EnterProprio(grade_);
  NaoPesquisaAoIrPara(grade_);
  connect(grade_, &QTableView::doubleClicked, this, [this] { AbreLinha(); });
  auto aoMudar = [this] {
    if (!silencio_) Pesquisa();
  };
  connect(numero_, &QLineEdit::textChanged, this, aoMudar);
  connect(nome_, &QLineEdit::textChanged, this, aoMudar);
}

QWidget* TListaPesquisa::CriaPainelLetras(QWidget* pai) {
  auto* painel = new QWidget(pai);
  painel->setObjectName(QStringLiteral("pnLetras"));
  auto* linha = new QHBoxLayout(painel);
  linha->setContentsMargins(0, 0, 0, 0);
  linha->setSpacing(2);
  letras_ = new QButtonGroup(this);
  letras_->setExclusive(true);
  const char* const rotulos[] = {"Todos", "A",  "B",  "C",  "D", "EF", "GH", "IJ", "KL",
                                 "M",     "N",  "O",  "PQ", "RS", "TU", "VW", "X",  "YZ"};
  for (const char* rotulo : rotulos) {
    auto* b = new QToolButton(painel);
    b->setText(QString::fromLatin1(rotulo));
    b->setObjectName(QStringLiteral("sbLetra") + b->text());
    b->setCheckable(true);
    b->setAutoRaise(false);
    // Without focus of their own, the letters can be clicked without the click itself counting as
    // leaving a box.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(b->text().size() > 2 ? 48 : 30);
    letras_->addButton(b);
    linha->addWidget(b);
    if (!todos_) {
      todos_ = b;
      todos_->setChecked(true);
      connect(b, &QToolButton::clicked, this, &TListaPesquisa::PressionaTodos);
    } else {
      connect(b, &QToolButton::clicked, this, [this, b] { PressionaLetra(b->text()); });
    }
  }
  linha->addStretch();
  return painel;
}

QToolButton* TListaPesquisa::btLetra(const QString& rotulo) const {
  if (!letras_) return nullptr;
  for (QAbstractButton* b : letras_->buttons())
    if (b->text() == rotulo) return static_cast<QToolButton*>(b);
  return nullptr;
}

int TListaPesquisa::LinhaAtual() const {
  if (!grade_ || !grade_->selectionModel()) return -1;
  // The row the clerk sees chosen is the selected one: the current index
  // alone (a row deselected, the keyboard's focus frame) chooses nothing.
  const QModelIndexList escolhidas = grade_->selectionModel()->selectedRows();
  if (escolhidas.size() != 1) return -1;
  return escolhidas.first().row();
}

// Only resets the criteria; the caller runs the search afterwards. Unmuted, the two clears could
// each start a search, the first with the old name and letters still in place.
void TListaPesquisa::Esvazia() {
  silencio_ = true;
  numero_->clear();
  nome_->clear();
  silencio_ = false;
  letra1_.clear();
  letra2_.clear();
  if (todos_) todos_->setChecked(true);
}

void TListaPesquisa::PressionaTodos() {
  Esvazia();
  Pesquisa();
  FocoRegra2();
}

void TListaPesquisa::PressionaLetra(const QString& rotulo) {
  silencio_ = true;
  numero_->clear();
  nome_->clear();
  silencio_ = false;
  std::string letras = platform::qstringToCp1252(rotulo);
  // "EF" gives "E" and "F"; "M" gives "M" and an empty second letter.
  letra1_ = letras.substr(0, 1);
  letra2_ = letras.size() > 1 ? letras.substr(1, 1) : std::string();
  // Needed when the call does not come from a click; setChecked emits no clicked signal, so this
  // does not call the method again.
  if (QToolButton* b = btLetra(rotulo)) b->setChecked(true);
  Pesquisa();
  FocoRegra3();
}

void TListaPesquisa::FocoRegra1() { numero_->setFocus(Qt::OtherFocusReason); }

void TListaPesquisa::FocoRegra2() {
  if (numero_->Valor().trimmed().isEmpty()) nome_->setFocus(Qt::OtherFocusReason);
  else FocoRegra3();
}

void TListaPesquisa::PosicionaNoInicio(int linha) {
  // Must come before the limits below, which would turn zero rows into index -1. With 5 rows, 9
  // chooses row 4 and -1 chooses row 0.
  if (QuantidadeLinhas() == 0) return;
  if (linha < 0) linha = 0;
  if (linha >= QuantidadeLinhas()) linha = QuantidadeLinhas() - 1;
  QModelIndex indice = grade_->model()->index(linha, 0);
  // Selects the whole row besides making it current, because LinhaAtual looks at the selection
  // alone.
  grade_->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
  grade_->scrollTo(indice);
}

bool TListaPesquisa::eventFilter(QObject* objeto, QEvent* evento) {
  // Remembers how the box was entered, for saiu to read later. Shift+Tab has a reason of its own
  // and the FocoRegra methods use OtherFocusReason, so only a forward Tab sets it.
  if ((objeto == numero_ || objeto == nome_) && evento->type() == QEvent::FocusIn)
    entradaPorTab_ = static_cast<QFocusEvent*>(evento)->reason() == Qt::TabFocusReason;
  if (objeto == grade_ && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // The numeric pad's Enter carries the keypad flag: it opens the row too.
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
        (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      AbreLinha();
      // The key stops here, so the grid does not handle it as well; Enter with Ctrl, Shift or Alt
      // passes on.
      return true;
    }
  }
  return TDialogoCadeia::eventFilter(objeto, evento);
}

// A widget inside a listed one counts too, and null entries are skipped.
bool TListaPesquisa::semPesquisaPara(QWidget* destino) const {
  for (const auto& c : semPesquisa_)
    if (c && (c == destino || c->isAncestorOf(destino))) return true;
  return false;
}

void TListaPesquisa::focoMudou(QWidget* antigo, QWidget* novo) {
  // The signal covers the whole application, so everything but a departure from one of the two
  // boxes is dropped. The last test serves the time before MontaPesquisa, when a null antigo would
  // equal the unset box.
  if (!isVisible() || novo == antigo || (antigo != numero_ && antigo != nome_) || !numero_) return;
  // Where the focus went is known once the pending events have run.
  QPointer<QWidget> caixa = antigo;
  // Having this as context cancels the call if the dialog goes first, and the QPointer covers the
  // box itself.
  QTimer::singleShot(0, this, [this, caixa] {
    if (caixa) saiu(caixa);
  });
}

void TListaPesquisa::saiu(QWidget* caixa) {
  QWidget* destino = QApplication::focusWidget();
  // Nothing is searched or moved when the focus went to another window, returned to the same box
  // or reached a listed widget.
  if (!isVisible() || !destino || destino == caixa || !isAncestorOf(destino) || semPesquisaPara(destino)) return;
  if ((destino == numero_ || destino == nome_) && !entradaPorTab_) {
    // The clerk went into the other box (a click, Shift+Tab): it keeps the
    // focus and the list follows what is typed there. A name left behind
    // goes, with the letters, as "Todos" would take them.
    if (caixa == nome_ && !nome_->text().trimmed().isEmpty()) {
      silencio_ = true;
      nome_->clear();
      silencio_ = false;
      letra1_.clear();
      letra2_.clear();
      if (todos_) todos_->setChecked(true);
    }
    Pesquisa();
    return;
  }
  // Tab from an empty number box lands on the name and FocoRegra2 leaves it there; with a number
  // typed, FocoRegra3 moves the focus on.
  if (caixa == numero_) {
    Pesquisa();
    FocoRegra2();
  } else if (!nome_->text().trimmed().isEmpty()) {
    // A typed name does not outlast its box on this path: both boxes and the letters are emptied
    // and the search runs again without them.
    PressionaTodos();
  } else {
    Pesquisa();
    FocoRegra3();
  }
}

} // namespace gdlumo
