#include "gdlumo/ui/fim/FimGDLumo.h"

#include "gdlumo/ui/fim/DigitadoNaJanela.h"
#include "gdlumo/ui/fim/FormularioNoFim.h"
#include "gdlumo/ui/fim/FormulariosPendentes.h"
#include "platform/end/EndSignals.h"
#include "platform/end/ProcessEnd.h"
#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

QWidget* Janela(IFormularioNoFim* f) { return dynamic_cast<QWidget*>(f); }

// The data-entry forms up, innermost first.
std::vector<IFormularioNoFim*> FormulariosAbertos() {
  std::vector<IFormularioNoFim*> abertos;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<IFormularioNoFim*>(w); f && f->AbertoNoFim()) abertos.push_back(f);
  std::stable_sort(abertos.begin(), abertos.end(),
                   [](const IFormularioNoFim* a, const IFormularioNoFim* b) { return a->OrdemNoFim() > b->OrdemNoFim(); });
  return abertos;
}

// Those holding typing an end would lose.
std::vector<IFormularioNoFim*> ComDigitacao(const std::vector<IFormularioNoFim*>& abertos) {
  std::vector<IFormularioNoFim*> r;
  for (IFormularioNoFim* f : abertos)
    if (f->DigitadoNoFim()) r.push_back(f);
  return r;
}

// "a", "a" e "b", "a", "b" e "c".
QString Nomes(const std::vector<QString>& nomes) {
  QString r;
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    if (i > 0) r += i + 1 == nomes.size() ? u(" e ") : u(", ");
    r += QLatin1Char('"') + nomes[i] + QLatin1Char('"');
  }
  return r;
}

QString Nomes(const std::vector<IFormularioNoFim*>& formularios) {
  std::vector<QString> nomes;
  for (const IFormularioNoFim* f : formularios) nomes.push_back(f->NomeNoFim());
  return Nomes(nomes);
}

QString Nomes(const std::vector<QWidget*>& janelas) {
  std::vector<QString> nomes;
  for (const QWidget* w : janelas) nomes.push_back(w->windowTitle());
  return Nomes(nomes);
}

// What happens to the typing meanwhile, said after what the end waits for.
QString Ate(bool guardado) {
  return guardado ? u(" Até lá, o que foi digitado está guardado e será oferecido de volta no próximo início, se o "
                      "programa for encerrado antes.")
                  : u(" O que foi digitado não pôde ser guardado: se o programa for encerrado antes, será perdido.");
}

// A box or another window over the windows holding typing (a check's
// refusal, a question, a pick window): the clerk is in the middle of it.
QWidget* JanelaSobre(QWidget* modal, const std::vector<IFormularioNoFim*>& digitados,
                     const std::vector<QWidget*>& naoGuardadas) {
  if (!modal || dynamic_cast<IFormularioNoFim*>(modal)) return nullptr;
  const bool abaixo = !digitados.empty() ||
                      std::any_of(naoGuardadas.begin(), naoGuardadas.end(), [modal](QWidget* w) { return w != modal; });
  return abaixo ? modal : nullptr;
}

// A window's store, whatever it throws (a silent abort is a refusal).
FimDaJanela Guarda(IFormularioNoFim& formulario) {
  try {
    return formulario.GuardaNoFim();
  } catch (...) {
    return FimDaJanela::Recusado;
  }
}

// The boxes of the forms' stores at an end the clerk can answer: a warning
// lets the store go on (it is not waited for, or the session that ends
// would find the program waiting and kill it, the form unsaved); any other
// box says the program was asked to close and what it waits for.
class AvisosDoFim : public platform::Dialogs {
public:
  explicit AvisosDoFim(bool guardado) : guardado_(guardado) { platform::setDialogs(this); }
  ~AvisosDoFim() override { platform::setDialogs(anterior_); }
  AvisosDoFim(const AvisosDoFim&) = delete;
  AvisosDoFim& operator=(const AvisosDoFim&) = delete;

  void Janela(const QString& nome) { janela_ = nome; }

  int message(const platform::MessageRequest& r) override {
    if (r.type == platform::DialogType::Warning && r.buttons == platform::Button::Ok) return platform::Result::Ok;
    platform::MessageRequest dito = r;
    // A question or a notice waits for its answer; anything else says what
    // to put right.
    const bool resposta =
        r.type == platform::DialogType::Confirmation || r.type == platform::DialogType::Information;
    const QString espera =
        resposta
            ? u("O programa foi solicitado a encerrar. Para gravar o que foi digitado em \"%1\" e encerrar, ele "
                "aguarda esta resposta.")
            : u("O programa foi solicitado a encerrar. Para gravar o que foi digitado em \"%1\" e encerrar, ele "
                "aguarda que você corrija o que esta mensagem indica e confirme a janela.");
    dito.text = r.text + u("\n\n") + espera.arg(janela_) + Ate(guardado_);
    return anterior_->message(dito);
  }
  std::optional<QString> chooseFile(const platform::FileRequest& r) override { return anterior_->chooseFile(r); }
  void beep() override { anterior_->beep(); }
  std::unique_ptr<platform::Wait> beginWait(const QString& texto) override { return anterior_->beginWait(texto); }

private:
  platform::Dialogs* anterior_ = &platform::dialogs();
  bool guardado_;
  QString janela_;
};

// No one can answer a box any more: each counts as unanswered.
class SemDialogos : public platform::Dialogs {
public:
  SemDialogos() { platform::setDialogs(this); }
  ~SemDialogos() override { platform::setDialogs(anterior_); }
  SemDialogos(const SemDialogos&) = delete;
  SemDialogos& operator=(const SemDialogos&) = delete;
  int message(const platform::MessageRequest&) override { return platform::Result::None; }
  std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }

private:
  platform::Dialogs* anterior_ = &platform::dialogs();
};

// A line for the clerk who started the program from a terminal.
void Diz(const QString& linha) {
  const QByteArray texto = (linha + QLatin1Char('\n')).toUtf8();
  std::fwrite(texto.constData(), 1, static_cast<std::size_t>(texto.size()), stderr);
  std::fflush(stderr);
}

} // namespace

TFimGDLumo::TFimGDLumo() {
  // The windows shown, followed from the start.
  if (QCoreApplication* aplicacao = QCoreApplication::instance()) aplicacao->installEventFilter(this);
}

TFimGDLumo::~TFimGDLumo() {
  if (QCoreApplication* aplicacao = QCoreApplication::instance()) aplicacao->removeEventFilter(this);
}

void TFimGDLumo::Escuta(platform::HeldEndSignals* retidos) {
  pedidos_ = std::make_unique<platform::EndRequests>([this] { Pedido(); }, platform::endBounds::insistence);
  pedidos_->listen(retidos);
}

bool TFimGDLumo::eventFilter(QObject* objeto, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if (tipo != QEvent::Show && tipo != QEvent::Hide) return false;
  auto* w = qobject_cast<QWidget*>(objeto);
  if (!w || !w->isWindow()) return false;
  // A display that went hides every window: what they showed, in the
  // order they came, is what the clerk left.
  if (tipo == QEvent::Show || !platform::displayGone())
    std::erase_if(mostradas_, [w](const QPointer<QWidget>& m) { return !m || m == w; });
  if (tipo == QEvent::Show) mostradas_.emplace_back(w);
  if (aguardando_ && tipo != QEvent::Show &&
      std::any_of(aguardadas_.begin(), aguardadas_.end(), [w](const QPointer<QWidget>& a) { return a == w; }))
    QTimer::singleShot(0, this, &TFimGDLumo::Retoma);
  return false;
}

QWidget* TFimGDLumo::Modal() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // The display gone, no window is active any more: the one on top is the
  // modal one shown last.
  if (platform::displayGone())
    for (auto w = mostradas_.rbegin(); w != mostradas_.rend(); ++w)
      if (*w && (*w)->isModal()) return *w;
  return nullptr;
}

std::vector<QWidget*> TFimGDLumo::JanelasNaoGuardadas() const {
  std::vector<QWidget*> r;
  for (const QPointer<QWidget>& w : mostradas_)
    if (w && !dynamic_cast<IFormularioNoFim*>(w.data()) && DigitadoNaJanela(w)) r.push_back(w);
  return r;
}

bool TFimGDLumo::MantemDigitado() {
  std::vector<TFormularioPendente> pendentes;
  for (IFormularioNoFim* f : ComDigitacao(FormulariosAbertos())) pendentes.push_back(f->Pendente());
  return GuardaDestaExecucao(pendentes);
}

void TFimGDLumo::Pedido() { Pede(true); }

void TFimGDLumo::Pede(bool deFora) {
  // A box of the end is up: what the windows hold now is kept again, and
  // the end goes on waiting for the clerk.
  if (guardando_) {
    MantemDigitado();
    return;
  }
  const QScopedValueRollback<bool> guardando(guardando_, true);
  ParaDeAguardar();
  // Keep first: on the disk before anything is asked or shown.
  const bool guardado = MantemDigitado();
  const std::vector<IFormularioNoFim*> digitados = ComDigitacao(FormulariosAbertos());

  if (QWidget* sobre = JanelaSobre(Modal(), digitados, JanelasNaoGuardadas())) {
    // Told once per request from outside; the end waits for that window.
    if (deFora) {
      const platform::EndRequests::ClerkAnswers respondendo;
      const QString janela = sobre->windowTitle();
      const QString texto =
          digitados.empty()
              ? u("O programa foi solicitado a encerrar e aguarda que você conclua a janela aberta (\"%1\") para "
                  "encerrar.")
                    .arg(janela)
              : u("O programa foi solicitado a encerrar. Para gravar o que foi digitado em %2 e encerrar, ele aguarda "
                  "que você conclua a janela aberta (\"%1\").")
                        .arg(janela, Nomes(digitados)) +
                    Ate(guardado);
      platform::showMessage(texto, platform::DialogType::Information, platform::Button::Ok);
    }
    Aguarda({sobre});
    if (pedidos_) pedidos_->resume();
    return;
  }

  {
    // A check's box waits for the clerk: no bound while it is up.
    const platform::EndRequests::ClerkAnswers respondendo;
    AvisosDoFim avisos(guardado);
    for (IFormularioNoFim* f : FormulariosAbertos()) {
      if (!f->AbertoNoFim()) continue;  // closed by the one before
      avisos.Janela(f->NomeNoFim());
      if (Guarda(*f) == FimDaJanela::Recusado) {
        MantemDigitado();
        Aguarda({Janela(f)});
        if (pedidos_) pedidos_->resume();
        return;
      }
    }
  }
  // What was stored is forgotten; what a window keeps by design stays.
  MantemDigitado();

  if (const std::vector<QWidget*> perdidas = JanelasNaoGuardadas(); !perdidas.empty()) {
    const platform::EndRequests::ClerkAnswers respondendo;
    platform::MessageRequest r;
    r.text = u("O programa foi solicitado a encerrar. O que foi digitado em %1 não pode ser guardado e será perdido. "
               "Deseja encerrar o programa assim mesmo?")
                 .arg(Nomes(perdidas));
    r.type = platform::DialogType::Confirmation;
    r.buttons = platform::Button::Yes | platform::Button::No;
    r.defaultButton = platform::Button::No;
    if (platform::dialogs().message(r) != platform::Result::Yes) {
      Desiste();
      return;
    }
  }
  encerrar_ = true;
  platform::requestEnd();
}

void TFimGDLumo::Aguarda(const std::vector<QWidget*>& janelas) {
  aguardadas_.clear();
  for (QWidget* w : janelas)
    if (w) aguardadas_.emplace_back(w);
  aguardando_ = !aguardadas_.empty();
}

void TFimGDLumo::ParaDeAguardar() {
  aguardando_ = false;
  aguardadas_.clear();
}

void TFimGDLumo::Retoma() {
  if (!aguardando_ || platform::endRequested() || platform::displayGone()) return;
  // Still there (a window that hid to open another): the end waits on.
  if (std::any_of(aguardadas_.begin(), aguardadas_.end(),
                  [](const QPointer<QWidget>& a) { return a && a->isVisible(); }))
    return;
  ParaDeAguardar();
  Pede(false);
}

void TFimGDLumo::Desiste() {
  GuardaDestaExecucao({});
  if (pedidos_) pedidos_->resume();
}

void TFimGDLumo::FimNormal() {
  if (!encerrar_) GuardaDestaExecucao({});
}

void TFimGDLumo::SemTela() {
  platform::boundEnd(platform::endBounds::noDisplay);
  if (pedidos_) pedidos_->markEnding();
  Diz(u("A conexão com a tela foi perdida: o programa será encerrado."));
  const SemDialogos semDialogos;
  const std::vector<IFormularioNoFim*> abertos = FormulariosAbertos();
  const std::vector<IFormularioNoFim*> digitados = ComDigitacao(abertos);
  const std::vector<QWidget*> perdidas = JanelasNaoGuardadas();
  // A window under a box is in the middle of a check: it is not entered
  // again, only what it shows is kept.
  const bool ocupados = guardando_ || JanelaSobre(Modal(), digitados, perdidas);
  // Keep first: what each shows, before a store moves anything.
  std::vector<TFormularioPendente> pendentes;
  for (IFormularioNoFim* f : digitados) pendentes.push_back(f->Pendente());
  bool guardado = GuardaDestaExecucao(pendentes);
  std::vector<TFormularioPendente> restantes;
  std::vector<QString> gravadas, guardadas;
  for (std::size_t i = 0; i < digitados.size(); ++i) {
    IFormularioNoFim& f = *digitados[i];
    const QString nome = f.NomeNoFim();
    if (!ocupados && f.AbertoNoFim() && Guarda(f) == FimDaJanela::Gravado) {
      gravadas.push_back(nome);
      continue;
    }
    restantes.push_back(pendentes[i]);
    guardadas.push_back(nome);
  }
  // The untyped forms store what they hold as well (nothing, mostly).
  if (!ocupados)
    for (IFormularioNoFim* f : abertos)
      if (f->AbertoNoFim() && std::find(digitados.begin(), digitados.end(), f) == digitados.end()) Guarda(*f);
  // Those stored are forgotten; should that fail, the record still holds
  // them all.
  if (restantes.size() != pendentes.size()) guardado = GuardaDestaExecucao(restantes) || guardado;
  if (!gravadas.empty()) Diz(u("O que foi digitado em %1 foi gravado.").arg(Nomes(gravadas)));
  if (!guardadas.empty())
    Diz(guardado ? u("O que foi digitado em %1 foi guardado e será oferecido de volta no próximo início do programa.")
                       .arg(Nomes(guardadas))
                 : u("O que foi digitado em %1 não pôde ser guardado.").arg(Nomes(guardadas)));
  if (!perdidas.empty()) Diz(u("O que foi digitado em %1 não pode ser guardado e foi perdido.").arg(Nomes(perdidas)));
  ::_exit(platform::kEndCutShort);
}

} // namespace gdlumo
