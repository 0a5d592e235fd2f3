/*
 * Keeps a single search window, tracked by janela and mirrored in JanelasPrincipais, around the
 * search frame. AbrePesquisa creates or brings back the window; closing it and the main window's
 * close query both end in FechaPesquisa.
 */
#include "vesk2010/ui/ferramentas/FPesquisar.h"

#include "platform/windows/WindowFrame.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/ferramentas/FPesquisarVesk.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace vesk {

namespace {

QPointer<TFoPesquisar> janela;  // the open window, if any

} // namespace

TFoPesquisar* FoPesquisar() { return janela; }

void AbrePesquisa(TVesk& vesk, TPosicionaCampo posiciona, QWidget* principal) {
  if (!janela) {
    janela = new TFoPesquisar(principal);
    JanelasPrincipais::FoPesquisar = janela.data();
    // Done for a new window only; one already open keeps the declaration and call-back it was
    // given.
    janela->Frame()->Inicializa(vesk, std::move(posiciona));
  }
  janela->setWindowState(janela->windowState() & ~Qt::WindowMinimized);
  janela->show();
  janela->raise();
  janela->activateWindow();
}

// Both pointers are cleared first, so a repeated call returns at once. Deletion is deferred
// because the caller may be the window's own closeEvent.
void FechaPesquisa() {
  if (!janela) return;
  TFoPesquisar* j = janela;
  janela = nullptr;
  JanelasPrincipais::FoPesquisar = nullptr;
  j->Frame()->Finaliza();
  j->hide();
  j->deleteLater();
}

TFoPesquisar::TFoPesquisar(QWidget* principal) : QWidget(nullptr), principal_(principal) {
  // A window of its own that goes with the main window.
  if (principal) connect(principal, &QObject::destroyed, this, [this] { delete this; });
  setObjectName(QStringLiteral("FoPesquisar"));
  setWindowTitle(QStringLiteral("Pesquisar"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  DefineContextoAjuda(this, 11070);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TFrPesquisarVesk(this);
  layout->addWidget(frame_);
  resize(595, 292);
}

// Clears the pointers only if they still mean this window, since a newer one may have been opened
// before the deferred deletion.
TFoPesquisar::~TFoPesquisar() {
  if (janela == this) {
    janela = nullptr;
    JanelasPrincipais::FoPesquisar = nullptr;
  }
}

bool TFoPesquisar::PodeFechar() {
  FechaPesquisa();
  return true;
}

void TFoPesquisar::closeEvent(QCloseEvent* evento) {
  FechaPesquisa();
  evento->accept();
}

void TFoPesquisar::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Spontaneous shows come from the window system, such as a restore, and must not move the
  // window.
  if (evento->spontaneous()) return;
  if (!focusWidget()) frame_->FocaInicial();
  if (!principal_) return;
  // At the foot of the main window, centred across it.
  const QRect p = principal_->frameGeometry();
  // Its own frame may not be known yet: the main window's stands for it.
  const QSize tamanho = size().grownBy(platform::windowFrame(this, principal_));
  move(p.left() + (p.width() - tamanho.width()) / 2, p.top() + p.height() - tamanho.height() - 12);
}

} // namespace vesk
