/*
 * Runs the calculator window as a front over the shared object that Calculadora() returns. Typed
 * keys, calculator buttons and pasted characters act on that object first, and Atualiza then
 * copies its state to the display, the marks and the tape, so the widgets do no arithmetic of
 * their own. A value leaves as money drag data, either in a mouse drag or as a drop delivered to
 * the main window's field, and comes in by a drop on the display. The open window is tracked by
 * janela, and closing it does not touch the calculator object.
 */
#include "vesk2010/ui/ferramentas/FCalcula.h"

#include "platform/text/Cp1252.h"
#include "platform/forms/Dragging.h"
#include "platform/keys/KeyboardRules.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/edicao/VeskCustomEdit.h"
#include "vesk2010/ui/ferramentas/CLEDLabel.h"
#include "vesk2010/ui/ferramentas/Calculadora.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextOption>

#include <memory>

namespace vesk {

namespace {
QString u(const char* t) { return QString::fromUtf8(t); }

// A QPointer turns null by itself when the window is destroyed, so going down with the main window
// leaves no stale address here.
QPointer<TFoCalcula> janela;  // the open window, if any

// A drag of the display starts after the mouse moved this far.
constexpr int kDistanciaArrasto = 20;

// Marks start hidden; Atualiza alone decides which of them shows.
QLabel* Marca(const QString& texto, QWidget* pai, QRect geometria) {
  auto* l = new QLabel(texto, pai);
  l->setGeometry(geometria);
  l->setAlignment(Qt::AlignCenter);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->hide();
  return l;
}
} // namespace

TFoCalcula* FoCalcula() { return janela; }

void ExecutaCalculadora(QWidget* dono) {
  if (!janela) {
    janela = new TFoCalcula(dono);
    // The state is drawn before the first show, so the window does not appear with the
    // constructor's placeholder "0".
    janela->Mostra(false);
    janela->show();
  }
  // Opened to be typed into: it takes the keyboard from the window below.
  janela->raise();
  janela->activateWindow();
  janela->setFocus(Qt::ActiveWindowFocusReason);
}

TFoCalcula::TFoCalcula(QWidget* dono) : QWidget(nullptr), dono_(dono) {
  // A window of its own, so that a disabled main window leaves it usable;
  // it goes with the main window all the same.
  if (dono) connect(dono, &QObject::destroyed, this, [this] { delete this; });
  setObjectName(QStringLiteral("FoCalcula"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(u("Calculadora"));
  // Esc is the calculator's own key (it clears the entry).
  platform::keyboard::setEscapeStays(this);
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  DefineContextoAjuda(this, 11080);
  // The children below sit at fixed coordinates made for this size: across, 4 + 215 + 4 = 223;
  // down, the keys begin at 150 and end at 318, inside 320. A change to one area must be carried
  // to the others.
  setFixedSize(223, 320);
  setFocusPolicy(Qt::StrongFocus);

  MeFita = new QPlainTextEdit(this);
  MeFita->setObjectName(QStringLiteral("MeFita"));
  MeFita->setReadOnly(true);
  // A tape that took the focus would also take the typing away from keyPressEvent.
  MeFita->setFocusPolicy(Qt::NoFocus);
  MeFita->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MeFita->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  MeFita->setFont(courier);
  MeFita->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
  MeFita->setGeometry(4, 4, 215, 64);

  PaDisplay = new QFrame(this);
  PaDisplay->setObjectName(QStringLiteral("PaDisplay"));
  PaDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PaDisplay->setAutoFillBackground(true);
  PaDisplay->setBackgroundRole(QPalette::Base);
  PaDisplay->setToolTip(u("Clique e arraste com mouse o valor do visor para o campo onde se deseja transportar o valor."));
  PaDisplay->setGeometry(4, 71, 215, 52);
  LlDisplay = new TCLEDLabel(PaDisplay);
  LlDisplay->setObjectName(QStringLiteral("LlDisplay"));
  LlDisplay->setGeometry(3, 3, 209, 30);
  LlDisplay->DefineBorderGap(1);
  LlDisplay->DefineOnColor(palette().color(QPalette::Text));
  LlDisplay->DefineBackGroundColor(palette().color(QPalette::Base));
  LlDisplay->DefineOffColor(palette().color(QPalette::Base));
  LlDisplay->DefineText(QStringLiteral("0"));
  // The display alone takes drops; the filter installed below also covers the panel and the marks,
  // so that a drag out can start anywhere on them.
  LlDisplay->setAcceptDrops(true);
  LbMemoria = Marca(QStringLiteral("M"), PaDisplay, QRect(5, 33, 16, 16));
  LbSom = Marca(QStringLiteral("+"), PaDisplay, QRect(120, 33, 20, 16));
  LbSub = Marca(QStringLiteral("--"), PaDisplay, QRect(142, 33, 20, 16));
  LbMult = Marca(QStringLiteral("x"), PaDisplay, QRect(164, 33, 20, 16));
  LbDiv = Marca(QStringLiteral("/"), PaDisplay, QRect(186, 33, 20, 16));
  for (QWidget* w : std::initializer_list<QWidget*>{PaDisplay, LlDisplay, LbMemoria, LbSom, LbSub, LbMult, LbDiv})
    w->installEventFilter(this);

  PaCasasDecimais = new QFrame(this);
  PaCasasDecimais->setObjectName(QStringLiteral("PaCasasDecimais"));
  PaCasasDecimais->setGeometry(4, 125, 215, 24);
  auto* casas = new QHBoxLayout(PaCasasDecimais);
  casas->setContentsMargins(4, 0, 4, 0);
  RbFixa2 = new QRadioButton(QStringLiteral("0,00"), PaCasasDecimais);
  RbFixa4 = new QRadioButton(QStringLiteral("0,0000"), PaCasasDecimais);
  RbLivre = new QRadioButton(u("&Livre"), PaCasasDecimais);
  RbFixa2->setChecked(true);
  auto* grupo = new QButtonGroup(this);
  for (QRadioButton* r : {RbFixa2, RbFixa4, RbLivre}) {
    r->setFocusPolicy(Qt::NoFocus);
    casas->addWidget(r);
    grupo->addButton(r);
    // Connected to clicked, which a change made by code does not emit; only the clerk's choice
    // gets here.
    connect(r, &QRadioButton::clicked, this, [this, r] {
      Calculadora().DefineCasasDecimais(r == RbFixa2   ? TCalculadora::TCasasDecimais::Fixa2
                                        : r == RbFixa4 ? TCalculadora::TCasasDecimais::Fixa4
                                                       : TCalculadora::TCasasDecimais::Livre);
      Atualiza();
    });
  }
  // Since setChecked emits no clicked, the calculator object is told directly. It may still hold
  // the choice of an earlier window, while the new radio buttons show two places.
  Calculadora().DefineCasasDecimais(TCalculadora::TCasasDecimais::Fixa2);

  auto* teclas = new QWidget(this);
  teclas->setGeometry(2, 150, 219, 168);
  auto* grade = new QGridLayout(teclas);
  grade->setContentsMargins(2, 2, 2, 2);
  grade->setSpacing(2);
  for (int d = 0; d <= 9; ++d) {
    Bt[static_cast<std::size_t>(d)] = Botao(QString::number(d), "Bt");
    // Replaces the shared name "Bt" given by Botao, so each digit can be found as Bt0 to Bt9.
    Bt[static_cast<std::size_t>(d)]->setObjectName(QStringLiteral("Bt%1").arg(d));
    connect(Bt[static_cast<std::size_t>(d)], &QPushButton::clicked, this, [this, d] {
      Calculadora().Numero(d);
      Atualiza();
    });
  }
  BtVirgula = Botao(QStringLiteral(","), "BtVirgula");
  BtDiv = Botao(QStringLiteral("/"), "BtDiv");
  BtMul = Botao(QStringLiteral("x"), "BtMul");
  BtSub = Botao(QStringLiteral("--"), "BtSub");
  BtSom = Botao(QStringLiteral("+"), "BtSom");
  BtRes = Botao(QStringLiteral("="), "BtRes");
  BtAC = Botao(QStringLiteral("AC"), "BtAC");
  BtCE = Botao(QStringLiteral("CE"), "BtCE");
  BtSinal = Botao(QStringLiteral("+/--"), "BtSinal");
  BtMC = Botao(QStringLiteral("MC"), "BtMC");
  BtMR = Botao(QStringLiteral("MR"), "BtMR");
  BtMSub = Botao(QStringLiteral("M--"), "BtMSub");
  BtMSom = Botao(QStringLiteral("M+"), "BtMSom");
  BtTransportar = Botao(u("&Transportar"), "BtTransportar");
  BtTransportar->setToolTip(
      u("Após acionar este botão, clique no campo para onde o valor do visor deve ser transportado."));

  // Joins a button to a calculator action without arguments, always followed by Atualiza; without
  // it the screen would keep the old value.
  auto liga = [this](QPushButton* b, void (TCalculadora::*acao)()) {
    connect(b, &QPushButton::clicked, this, [this, acao] {
      (Calculadora().*acao)();
      Atualiza();
    });
  };
  // An operation and a memory command take their character from the caption.
  for (QPushButton* b : {BtDiv, BtMul, BtSub, BtSom})
    connect(b, &QPushButton::clicked, this, [this, b] {
      // The first character is the operation, so the caption "--" gives '-' and "x" gives 'x'.
      // Changing a caption changes what the key does.
      Calculadora().Operacao(static_cast<char>(b->text().at(0).toLatin1()));
      Atualiza();
    });
  for (QPushButton* b : {BtMSub, BtMSom})
    connect(b, &QPushButton::clicked, this, [this, b] {
      // Here the sign is the second character: "M--" gives '-' and "M+" gives '+'.
      Calculadora().OperacaoMemoria(static_cast<char>(b->text().at(1).toLatin1()));
      Atualiza();
    });
  liga(BtVirgula, &TCalculadora::Virgula);
  liga(BtRes, &TCalculadora::Resultado);
  liga(BtAC, &TCalculadora::LimpaTudo);
  liga(BtCE, &TCalculadora::Limpa);
  liga(BtSinal, &TCalculadora::TrocaSinal);
  liga(BtMC, &TCalculadora::LimpaMemoria);
  liga(BtMR, &TCalculadora::RecuperaMemoria);
  connect(BtTransportar, &QPushButton::clicked, this, [this] { BtTransportarClick(); });
  // The filter sees the mouse press before clicked is emitted, which lets BtTransportarClick tell
  // a mouse click from Alt+T.
  BtTransportar->installEventFilter(this);

  // The place in the table is the place in the grid. The two null cells are covered by neighbours:
  // 0 is two columns wide and takes column 1 of the last row, and "=" is two rows high and takes
  // its last column.
  QPushButton* const linhas[5][5] = {{BtMC, BtMR, BtMSub, BtMSom, BtAC},
                                     {Bt[7], Bt[8], Bt[9], BtDiv, BtCE},
                                     {Bt[4], Bt[5], Bt[6], BtMul, BtSinal},
                                     {Bt[1], Bt[2], Bt[3], BtSub, BtRes},
                                     {Bt[0], nullptr, BtVirgula, BtSom, nullptr}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      QPushButton* b = linhas[r][c];
      if (!b) continue;
      const int altura = b == BtRes ? 2 : 1;
      const int largura = b == Bt[0] ? 2 : 1;
      grade->addWidget(b, r, c, altura, largura);
    }
  grade->addWidget(BtTransportar, 5, 0, 1, 5);
}

TFoCalcula::~TFoCalcula() = default;

// The button is born as a child of the window and moves to the key panel when the grid takes it.
// The expanding policy makes it fill its cell, including the cells it spans.
QPushButton* TFoCalcula::Botao(const QString& legenda, const char* nome) {
  auto* b = new QPushButton(legenda, this);
  b->setObjectName(QString::fromLatin1(nome));
  // The keyboard belongs to the calculator, not to the key last clicked.
  b->setFocusPolicy(Qt::NoFocus);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  b->setMinimumSize(10, 10);
  return b;
}

// Places the window on its first show only, so that a later show leaves it where the clerk moved
// it. With the main window's centre at (500, 400), the 223 x 320 window goes to (389, 240).
void TFoCalcula::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (posicionada_) return;
  posicionada_ = true;
  // Centred on the main window.
  if (dono_) move(dono_->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  setFocus(Qt::OtherFocusReason);
}

// Called after each change of the calculator object. The marks are recomputed from it every time,
// so at most one operation mark is visible, while tape lines are only appended to those already
// there.
void TFoCalcula::Atualiza() {
  TCalculadora& c = Calculadora();
  LlDisplay->DefineText(QString::fromLatin1(c.Visor()));
  LlDisplay->DefineOnColor(c.VisorNegativo() ? QColor(255, 0, 0) : QColor(Qt::black));
  LlDisplay->DefineErro(c.VisorErro());
  LbMemoria->setVisible(c.MarcaMemoria());
  LbSom->setVisible(c.MarcaOperacao() == '+');
  LbSub->setVisible(c.MarcaOperacao() == '-');
  LbMult->setVisible(c.MarcaOperacao() == 'x');
  LbDiv->setVisible(c.MarcaOperacao() == '/');
  for (const std::string& linha : c.RetiraFita()) MeFita->appendPlainText(QString::fromLatin1(linha));
}

void TFoCalcula::Mostra(bool digitando) {
  Calculadora().Mostra(digitando);
  Atualiza();
}

// The one way in for characters, typed or pasted, so both are treated alike.
void TFoCalcula::FormKeyPress(char tecla) {
  Calculadora().Tecla(tecla);
  Atualiza();
}

void TFoCalcula::CopiaVisor() { QApplication::clipboard()->setText(QString::fromLatin1(Calculadora().Entrada())); }

// Plays the clipboard as keystrokes, in order: "12,5" becomes four calls, for '1', '2', ',' and
// '5'. Characters outside ASCII are skipped, and an empty clipboard does nothing.
void TFoCalcula::ColaVisor() {
  const QString texto = QApplication::clipboard()->text();
  for (QChar c : texto)
    if (c.unicode() < 128) FormKeyPress(static_cast<char>(c.unicode()));
}

// Copy and paste are tested first, then the keys with a control character of their own, then
// printable text.
void TFoCalcula::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopiaVisor();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    ColaVisor();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Backspace: FormKeyPress('\b'); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: FormKeyPress('\r'); return;
    case Qt::Key_Escape: FormKeyPress('\x1b'); return;
    default: break;
  }
  const QString texto = event->text();
  // Takes a single character from 32 to 127. Ctrl and Alt chords are left out so that they are not
  // typed into the entry.
  if (texto.size() == 1 && texto[0].unicode() >= 32 && texto[0].unicode() < 128 &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    FormKeyPress(static_cast<char>(texto[0].unicode()));
    return;
  }
  QWidget::keyPressEvent(event);
}

// The pointer is cleared at once because WA_DeleteOnClose deletes the window later; a request to
// open in between must create a new one.
void TFoCalcula::closeEvent(QCloseEvent* event) {
  // Closing is always allowed; the tape goes, the state stays.
  janela = nullptr;
  event->accept();
}

// A click carries the value by the mouse (the drag ends on the field
// clicked); by keys (Alt+T) it goes to the field the clerk was in in the
// main window, as a drop there, and the keyboard goes back to that field.
void TFoCalcula::BtTransportarClick() {
  const bool mouse = transportePeloMouse_;
  // Used up by this click, so that a later Alt+T is not taken for a mouse click.
  transportePeloMouse_ = false;
  if (mouse) LlDisplayStartDrag();
  else TransportaParaCampo();
}

void TFoCalcula::TransportaParaCampo() {
  std::string texto;
  // False means there is no value to carry, and the command ends without a message.
  if (!Calculadora().TextoTransporte(texto)) return;
  std::unique_ptr<QMimeData> dados;
  try {
    dados.reset(CriaDragMonetario(QString::fromLatin1(texto)));
  } catch (const TErro& erro) {
    erro.Mostra();
    return;
  }
  // focusWidget gives the child that last had the focus in the main window, even while the
  // calculator is the active one. The QPointer notices if handling the drop destroys that field.
  QPointer<QWidget> campo = dono_ ? dono_->focusWidget() : nullptr;
  QWidget* alvo = campo;
  QPoint ponto = campo ? campo->rect().center() : QPoint();
  // An item view receives its drops on the viewport, so the drop is aimed there, at the middle of
  // the current cell.
  if (auto* grade = qobject_cast<QAbstractItemView*>(campo.data())) {
    alvo = grade->viewport();
    ponto = grade->visualRect(grade->currentIndex()).center();
  }
  // Covers both no field at all and a field that refused the drop; the focus then stays as it is.
  if (!alvo || !platform::forms::deliverDrop(alvo, dados.get(), ponto)) {
    platform::showMessage(u("O valor do visor vai para o campo de valor onde o cursor estava na janela principal: "
                            "deixe o cursor num campo de valor e acione Transportar (Alt+T) outra vez."),
                          platform::DialogType::Information);
    return;
  }
  if (dono_ && campo) {
    dono_->activateWindow();
    campo->setFocus(Qt::OtherFocusReason);
  }
}

// Builds the drag data as TransportaParaCampo does, but hands it to a real drag that the mouse
// finishes.
void TFoCalcula::LlDisplayStartDrag() {
  std::string texto;
  if (!Calculadora().TextoTransporte(texto)) return;
  QMimeData* dados = nullptr;
  try {
    dados = CriaDragMonetario(QString::fromLatin1(texto));
  } catch (const TErro& erro) {
    erro.Mostra();
    return;
  }
  platform::forms::startDrag(LlDisplay, dados);
}

bool TFoCalcula::eventFilter(QObject* objeto, QEvent* event) {
  if (objeto == BtTransportar) {
    // Only noted: returning false lets the button handle the press as usual.
    if (event->type() == QEvent::MouseButtonPress) transportePeloMouse_ = true;
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      // Only the left button arms a drag; pressing another one disarms it.
      arrastoPendente_ = m->button() == Qt::LeftButton;
      inicioArrasto_ = m->globalPosition().toPoint();
      break;
    }
    case QEvent::MouseMove: {
      if (!arrastoPendente_) break;
      const QPoint d = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - inicioArrasto_;
      // Twenty pixels on either axis are enough: a move of (5, 20) starts the drag, one of (19,
      // 19) does not.
      if (qAbs(d.x()) < kDistanciaArrasto && qAbs(d.y()) < kDistanciaArrasto) break;
      // Disarmed before the drag starts, so that further moves do not start a second one.
      arrastoPendente_ = false;
      LlDisplayStartDrag();
      return true;
    }
    case QEvent::MouseButtonRelease: arrastoPendente_ = false; break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      if (objeto != LlDisplay) break;
      auto* d = static_cast<QDragMoveEvent*>(event);
      QString valor;
      if (LeDragMonetario(d->mimeData(), valor))
        d->acceptProposedAction();
      else
        d->ignore();
      return true;
    }
    case QEvent::Drop: {
      if (objeto != LlDisplay) break;
      auto* d = static_cast<QDropEvent*>(event);
      QString valor;
      // Data without a money value is consumed here without being accepted.
      if (!LeDragMonetario(d->mimeData(), valor)) return true;
      d->acceptProposedAction();
      TMonetario m;
      try {
        m.AtribuiTexto(platform::qstringToCp1252(valor));
      } catch (const TErro& erro) {
        // Text that cannot be read as money is reported, and the calculator keeps its value.
        erro.Mostra();
        return true;
      }
      Calculadora().RecebeValor(m.Valor(), m.ObtemTexto());
      Atualiza();
      return true;
    }
    default: break;
  }
  // Events that only updated the drag state go on to their widget.
  return QWidget::eventFilter(objeto, event);
}

} // namespace vesk
