/*
 * Builds the page area and button strip that wizards share, and drives their states. Avançar and
 * Concluir both enter Navega, which asks the current state for its successor, records the way back
 * and runs that successor, repeating while Prosseguir holds. Voltar only shows the earlier page
 * again, and every form of cancelling ends in done(). IndiceAtual is the shared position: 1 to
 * QtdEstados name states, while 0 and -1 end the modal run. Two busy flags keep clicks that arrive
 * while a step pumps events from starting a second step or a second cancel.
 */
#include "vesk2010/wizards/FormAssist.h"

#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "vesk2010/ui/Janelas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Clears a busy flag on every way out, an exception included.
struct Ocupa {
  // Test the flag before creating one of these: a nested guard on the same flag would clear it
  // when the inner one ends, while the outer step is still running.
  explicit Ocupa(bool& flag) : flag_(flag) { flag_ = true; }
  ~Ocupa() { flag_ = false; }
  bool& flag_;
};

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(QString::fromLatin1(nome));
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  b->setFont(f);
  b->setMinimumSize(84, 25);
  return b;
}

} // namespace

// ------------------------------------------------------------------ states

TEstado::TEstado(TFormAssist* dono, int pagina) : Dono(dono), Pagina(pagina) {}

void TEstado::MostraPagina() { Dono->MostraPagina(Pagina); }

// The error flag is read after the page is shown, so an error set by MostraPagina already holds
// back the work of this same run.
void TEstado::Executa() {
  MostraPagina();
  if (SemErro())
    Entra();
  else
    AguardaErro();
}

TEstadoAssist::TEstadoAssist(TFormAssist* dono, int pagina, int numero, TDecisao decide)
    : TEstado(dono, pagina), numero_(numero), decide_(std::move(decide)) {}

void TEstadoAssist::Entra() { Dono->ExecutaEstado(numero_); }

TEstadoAssist::TDecisao TEstadoAssist::Vai(int proximo, bool prossegue) {
  // A successor of 0 or -1 never passes on, whatever prossegue says: Vai(0, true) stores 0 and
  // answers false, so the engine closes the form once and the loop ends.
  return [proximo, prossegue](TEstadoAssist& estado, int) {
    estado.DefineProximo(proximo);
    return prossegue && proximo > 0;
  };
}

// -------------------------------------------------------------------- form

TFormAssist::TFormAssist(QWidget* dono) : QDialog(dono) {
  setObjectName(QStringLiteral("FormAssist"));
  setWindowTitle(QStringLiteral("FormAssist"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pnPaginas_ = new QStackedWidget(this);
  pnPaginas_->setObjectName(QStringLiteral("PnPaginas"));
  layout->addWidget(pnPaginas_, 1);

  pnInferior_ = new QWidget(this);
  pnInferior_->setObjectName(QStringLiteral("PnInferior"));
  // The strip keeps its height and the page area has the stretch, so extra height goes to the
  // pages.
  pnInferior_->setFixedHeight(41);
  auto* inferior = new QVBoxLayout(pnInferior_);
  inferior->setContentsMargins(0, 0, 0, 0);
  inferior->setSpacing(0);
  auto* bvlPadrao = new QFrame(pnInferior_);
  bvlPadrao->setObjectName(QStringLiteral("bvlPadrao"));
  bvlPadrao->setFrameShape(QFrame::HLine);
  bvlPadrao->setFrameShadow(QFrame::Sunken);
  inferior->addWidget(bvlPadrao);
  auto* linha = new QHBoxLayout;
  linha->setContentsMargins(8, 4, 8, 6);
  inferior->addLayout(linha, 1);

  auto* pnEsquerda = new QWidget(pnInferior_);
  pnEsquerda->setObjectName(QStringLiteral("PnEsquerda"));
  auto* le = new QHBoxLayout(pnEsquerda);
  le->setContentsMargins(0, 0, 0, 0);
  cancelBtn_ = botao(u("&Cancelar"), "CancelBtn", pnEsquerda);
  cancelBtn_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  le->addWidget(cancelBtn_);
  linha->addWidget(pnEsquerda, 0, Qt::AlignBottom);
  linha->addStretch(1);

  auto* pnDireita = new QWidget(pnInferior_);
  pnDireita->setObjectName(QStringLiteral("PnDireita"));
  auto* ld = new QHBoxLayout(pnDireita);
  ld->setContentsMargins(0, 0, 0, 0);
  btnRetornar_ = botao(u("&Voltar"), "BtnRetornar", pnDireita);
  btnRetornar_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  btnRetornar_->setEnabled(false);
  btnAvancar_ = botao(u("&Avançar"), "BtnAvancar", pnDireita);
  btnAvancar_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  btnAvancar_->setLayoutDirection(Qt::RightToLeft);  // the glyph on the right
  btnAvancar_->setDefault(true);
  btnOK_ = botao(u("C&oncluir"), "BtnOK", pnDireita);
  for (QPushButton* b : {btnRetornar_, btnAvancar_, btnOK_}) ld->addWidget(b);
  linha->addWidget(pnDireita, 0, Qt::AlignBottom);
  layout->addWidget(pnInferior_);

  connect(btnRetornar_, &QPushButton::clicked, this, [this] { BtnRetornarClick(); });
  connect(btnAvancar_, &QPushButton::clicked, this, [this] { BtnAvancarClick(); });
  connect(btnOK_, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  // The question about typed data is asked here, in reject and in closeEvent, not inside
  // CancelBtnClick: code that calls that method directly cancels without asking. The call is
  // virtual, so a wizard's override stops its work first.
  connect(cancelBtn_, &QPushButton::clicked, this, [this] {
    if (PodeAbandonar()) CancelBtnClick();
  });
  resize(524, 240);
}

TFormAssist::~TFormAssist() = default;

int TFormAssist::AdicionaPainel(QWidget* painel) {
  // The limit is tested before the count moves, so a refused page leaves the form as it was. The
  // count is raised before it is used as index, which leaves entry 0 empty.
  if (qtdPaineis_ >= MaxEstados) throw std::length_error("a wizard has at most 15 pages");
  paineis_[static_cast<std::size_t>(++qtdPaineis_)] = painel;
  pnPaginas_->addWidget(painel);
  if (qtdPaineis_ == 1) pnPaginas_->setCurrentWidget(painel);
  return qtdPaineis_;
}

QWidget* TFormAssist::Painel(int n) const {
  return n >= 1 && n <= qtdPaineis_ ? paineis_[static_cast<std::size_t>(n)] : nullptr;
}

TEstado* TFormAssist::Estado(int indice) const {
  // Answers null for 0, -1 and indexes above the count. Navega and BtnRetornarClick rely on this
  // to recognise that there is no state to ask or to go back to.
  return indice >= 1 && indice <= QtdEstados ? estados_[static_cast<std::size_t>(indice)].get() : nullptr;
}

void TFormAssist::AdicionaEstado(std::unique_ptr<TEstado> estado) {
  if (QtdEstados >= MaxEstados) throw std::length_error("a wizard has at most 15 states");
  estados_[static_cast<std::size_t>(++QtdEstados)] = std::move(estado);
}

bool TFormAssist::PodeSair(int) { return true; }

void TFormAssist::SetaErroEstadoAtual(bool erro) {
  // Before the first state has run there is no current state, and the call has no effect.
  if (EstadoAtual) EstadoAtual->SetaErro(erro);
}

void TFormAssist::TrocaPainel(int n) {
  QWidget* novo = Painel(n);
  // An unregistered page number changes nothing: the page shown and PaginaAtual stay in step.
  if (!novo) return;
  if (QWidget* atual = Painel(PaginaAtual); atual && atual != novo) atual->hide();
  pnPaginas_->setCurrentWidget(novo);
  novo->show();
  PaginaAtual = n;
}

void TFormAssist::PaginaInicial() {
  // Undoes the caption and glyph set by PaginaFinal, but does not enable Avançar, Concluir or
  // Cancelar again; a wizard returning here from a final page must do that itself.
  btnRetornar_->setEnabled(false);
  btnOK_->setText(u("C&oncluir"));
  btnOK_->setIcon(QIcon());
}

void TFormAssist::PaginaFinal() {
  btnRetornar_->setEnabled(false);
  btnAvancar_->setEnabled(false);
  // With Cancelar off, Esc and the title bar's close take their other branch and answer Rejected
  // without a question, whereas Fechar goes through the state's Decide.
  cancelBtn_->setEnabled(false);
  btnOK_->setEnabled(true);
  btnOK_->setText(u("&Fechar"));
  btnOK_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}

void TFormAssist::FocaBotoes() { FocaPrimeiroBotao(btnAvancar_, btnOK_, btnRetornar_, cancelBtn_); }

void TFormAssist::DefineContextoAjudaBotoes(int contexto) {
  for (QPushButton* b : {btnRetornar_, btnAvancar_, btnOK_, cancelBtn_}) DefineContextoAjuda(b, contexto);
}

// ------------------------------------------------------------ navigation

void TFormAssist::ExecutaEstadoAtual() {
  // The cancel is tested before the index, so it wins over any successor a state chose, even 0.
  if (Cancelado || IndiceAtual == -1) {
    done(QDialog::Rejected);
  } else if (IndiceAtual == 0) {
    done(QDialog::Accepted);
  } else if (IndiceAtual >= 1 && IndiceAtual <= QtdEstados) {
    // Set before the work starts, so that SetaErroEstadoAtual called from within it reaches the
    // state that is running.
    EstadoAtual = Estado(IndiceAtual);
    EstadoAtual->Executa();
  }
  // Above the count: nothing happens and the page stays.
}

void TFormAssist::Navega(int botao) {
  // Clicks made while a step pumps events are dropped here, not queued.
  if (OcupadoNavegacao) return;
  Ocupa ocupado(OcupadoNavegacao);
  do {
    // No state at the index (finished, cancelled or above the count): the
    // button has nothing to ask.
    TEstado* estado = Estado(IndiceAtual);
    // Asked again for each state passed through, so a page skipped by Prosseguir can still stop
    // the run.
    if (!estado || !PodeSair(IndiceAtual)) break;
    Prosseguir = estado->Decide(botao);
    const int anterior = IndiceAtual;
    IndiceAtual = estado->ObtemProximo();
    // The way back is recorded on arrival, passed states included: going 1, 2, 3 with 2 passing
    // straight on, Voltar on 3 shows the page of 2. The loop condition is read after the work has
    // run, so that work can clear Prosseguir to stay on its page.
    if (TEstado* novo = Estado(IndiceAtual)) novo->SetaAnterior(anterior);
    ExecutaEstadoAtual();
  } while (Prosseguir);
}

void TFormAssist::BtnRetornarClick() {
  if (OcupadoNavegacao) return;
  Ocupa ocupado(OcupadoNavegacao);
  TEstado* estado = Estado(IndiceAtual);
  if (!estado) return;
  // Only an earlier state of this wizard can be shown again.
  TEstado* anterior = Estado(estado->ObtemAnterior());
  if (!anterior) return;
  // Only the index and the page go back; the earlier state's work is not run again. State 1
  // normally has 0 as its predecessor and so never gets this far.
  IndiceAtual = estado->ObtemAnterior();
  anterior->MostraPagina();
}

void TFormAssist::CancelBtnClick() {
  if (OcupadoCancelamento) return;
  Ocupa ocupado(OcupadoCancelamento);
  // Set before the state is run, because ExecutaEstadoAtual then closes with Rejected whatever the
  // index is. Navigation's flag is not tested: a cancel must act while a step is working.
  Cancelado = true;
  ExecutaEstadoAtual();
}

// What the clerk typed in the wizard is given up only once they say so;
// after "Não" the keyboard is back where it was.
bool TFormAssist::PodeAbandonar() {
  // While a step runs, the cancel goes ahead without a question, even if something was typed.
  if (!digitado_ || OcupadoCancelamento || OcupadoNavegacao) return true;
  // The message pumps events, during which the focused widget could be destroyed; the guarded
  // pointer then becomes null instead of dangling.
  QPointer<QWidget> foco = QApplication::focusWidget();
  const int resposta = platform::showMessage(u("As informações não salvas serão perdidas. Deseja sair?"),
                                             platform::DialogType::Confirmation,
                                             platform::Button::Yes | platform::Button::No);
  // At the program's end no question is shown, and the wizard goes.
  if (resposta == platform::Result::Yes || platform::endRequested()) return true;
  if (foco && foco->window() == this) foco->setFocus(Qt::OtherFocusReason);
  return false;
}

// Esc: the Cancelar button while it can be pressed; otherwise the wizard
// closes as its close box closes it.
void TFormAssist::reject() {
  // A hidden Cancelar counts as not pressable here, while closeEvent looks only at whether it is
  // enabled.
  if (cancelBtn_->isEnabled() && cancelBtn_->isVisible()) {
    if (PodeAbandonar()) CancelBtnClick();
  } else if (!OcupadoNavegacao) {
    done(QDialog::Rejected);
  }
}

void TFormAssist::closeEvent(QCloseEvent* evento) {
  // The title bar's close: the Cancelar button while it can be pressed;
  // otherwise the wizard closes as cancelled unless a step is running.
  evento->ignore();
  // The event itself has been refused, so the form goes only through done(), which gives the modal
  // run its result; after "Não" it simply stays open.
  if (cancelBtn_->isEnabled()) {
    if (PodeAbandonar()) CancelBtnClick();
  } else if (!OcupadoNavegacao) {
    done(QDialog::Rejected);
  }
}

void TFormAssist::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_F1 && evento->modifiers() == Qt::NoModifier) {
    platform::showHelp(ObtemContextoAjuda(QApplication::focusWidget() ? QApplication::focusWidget() : this));
    return;
  }
  // The base class must get the other keys: it turns Enter into a click on the default button and
  // Esc into reject().
  QDialog::keyPressEvent(evento);
}

void TFormAssist::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Every page is built by now: what the clerk types in any of them counts.
  if (!vigiaDigitacao_) {
    vigiaDigitacao_ = true;
    // textEdited fires for the user's typing but not for setText, so values a wizard fills in do
    // not count. Fields created after the first showing are not watched, and digitado_ stays set
    // even if the text is typed back.
    for (QLineEdit* campo : findChildren<QLineEdit*>())
      connect(campo, &QLineEdit::textEdited, this, [this] { digitado_ = true; });
  }
  // The first page was set up while the form was hidden.
  FocaBotoes();
}

int ExecutaModal(TFormAssist& assistente) {
  const int resultado = assistente.exec();
  std::error_code erro;
  // The error code overload keeps a failed change of folder from throwing, so the modal result
  // still reaches the caller.
  std::filesystem::current_path(platform::programFolder(), erro);
  return resultado;
}

} // namespace vesk
