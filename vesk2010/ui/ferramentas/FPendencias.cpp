#include "vesk2010/ui/ferramentas/FPendencias.h"

#include "platform/windows/WindowFrame.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace vesk {

namespace {

QPointer<TFoPendencias> janela;  // the open window, if any

} // namespace

TFoPendencias* FoPendencias() { return janela; }

void ExibePendencias(TVesk& vesk, TPosicionaCampo aoLocalizar, QWidget* principal) {
  if (!janela) {
    janela = new TFoPendencias(vesk, principal);
    JanelasPrincipais::FoPendencias = janela.data();
    janela->Frame()->AoLocalizar = std::move(aoLocalizar);
  }
  janela->DefineDeclaracao(vesk);
  janela->setWindowState(janela->windowState() & ~Qt::WindowMinimized);
  janela->show();
  janela->raise();
  janela->activateWindow();
  janela->Timer1()->start();
}

void FechaPendencias() {
  if (!janela) return;
  TFoPendencias* j = janela;
  janela = nullptr;
  JanelasPrincipais::FoPendencias = nullptr;
  j->hide();
  j->deleteLater();
}

TFoPendencias::TFoPendencias(TVesk& vesk, QWidget* principal)
    : QWidget(nullptr), vesk_(&vesk), principal_(principal) {
  // A window of its own (see the header); it goes with the main window.
  if (principal) connect(principal, &QObject::destroyed, this, [this] { delete this; });
  setObjectName(QStringLiteral("FoPendencias"));
  setWindowTitle(QStringLiteral("Verificação de pendências"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  DefineContextoAjuda(this, 11050);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TFrVeskVerifica(this);
  frame_->PermiteLocalizar = true;
  frame_->SetaModoJanela(true);
  layout->addWidget(frame_);
  resize(610, 222);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(100);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  timer2_ = new QTimer(this);
  timer2_->setObjectName(QStringLiteral("Timer2"));
  timer2_->setInterval(100);
  connect(timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });
  // Key preview: the window sees its keys before its controls and menus.
  qApp->installEventFilter(this);
}

TFoPendencias::~TFoPendencias() {
  if (janela == this) {
    janela = nullptr;
    JanelasPrincipais::FoPendencias = nullptr;
  }
}

void TFoPendencias::Timer1Timer() {
  timer1_->stop();
  if (frame_->Executando()) return;
  frame_->ListaChaves = {vesk_->ObtemAnoCalendario() + vesk_->ObtemContribuinte().ObtemNiSemDV()};
  QPointer<QWidget> principal = principal_;
  if (principal) principal->setEnabled(false);
  struct Religa {
    QPointer<QWidget>& p;
    ~Religa() {
      if (p) p->setEnabled(true);
    }
  } religa{principal};
  int contador = 0;
  frame_->Executa(contador);
}

bool TFoPendencias::FormCloseQuery() {
  frame_->SetaInterrompida(true);
  if (frame_->Concluida() && !frame_->Executando()) {
    FechaPendencias();
    return true;
  }
  timer2_->start();
  return false;
}

bool TFoPendencias::PodeFechar() { return FormCloseQuery(); }

void TFoPendencias::Timer2Timer() {
  if (!frame_->Concluida() || frame_->Executando()) return;
  timer2_->stop();
  close();
}

void TFoPendencias::closeEvent(QCloseEvent* evento) {
  if (FormCloseQuery())
    evento->accept();
  else
    evento->ignore();
}

void TFoPendencias::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (evento->spontaneous() || !principal_) return;
  // At the foot of the main window, centred across it, and whole on the
  // screen (a main window that fills the screen or reaches past its foot
  // would take this one past it). Until the window system has framed this
  // window its frame is not known: the main window's, framed by the same
  // system, stands for it.
  const QRect p = principal_->frameGeometry();
  const double ppp = screen() ? screen()->logicalDotsPerInch() : 96.0;
  const QMargins moldura = platform::windowFrame(this, principal_);
  QRect janela(QPoint(), size().grownBy(moldura));
  janela.moveTo(p.left() + (p.width() - janela.width()) / 2,
                p.top() + p.height() - janela.height() - static_cast<int>(std::trunc(12 * ppp / 96)));
  if (const QScreen* tela = principal_->screen())
    platform::placeFrameInside(this, janela, tela->availableGeometry(), moldura);
  else
    platform::moveFrameTo(this, janela.topLeft(), moldura);
}

// While a modal window is open (the report's preview, the print dialog, a
// message) this window does not keep itself above the others: the modal
// one, opened from it or over it, stands above it and comes forward when
// clicked. The window system is told directly, so that this window stays
// shown where it is.
void TFoPendencias::AcompanhaModais(const QWidget* fechando) {
  bool modal = false;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w != fechando && w->isVisible() && w->isModal()) modal = true;
  if (QWindow* janela = windowHandle())
    janela->setFlag(Qt::WindowStaysOnTopHint, !modal && windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The chord is the Alt letter of a button of this window that can be
// pressed.
bool TFoPendencias::LetraPropria(const QKeyEvent* tecla) const {
  const QKeySequence acorde(tecla->keyCombination());
  for (const QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == acorde) return true;
  return false;
}

bool TFoPendencias::eventFilter(QObject* objeto, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if (tipo == QEvent::Show || tipo == QEvent::Hide) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (w && w != this && w->isWindow() && w->isModal()) AcompanhaModais(tipo == QEvent::Hide ? w : nullptr);
    return false;
  }
  if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride) return false;
  auto* w = qobject_cast<QWidget*>(objeto);
  if (!w || w->window() != this) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  const bool alt = tecla->modifiers() & Qt::AltModifier;
  if (alt && tecla->key() == Qt::Key_F4) {
    evento->accept();
    if (tipo == QEvent::KeyPress) close();
    return true;
  }
  // Alt shortcuts do nothing here, but the window's own Alt letters.
  if (alt && !LetraPropria(tecla)) {
    evento->accept();
    return true;
  }
  return false;
}

} // namespace vesk
