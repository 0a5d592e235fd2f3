#include "gdlumo/ui/ConvencoesFormulario.h"

#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "platform/forms/FocusRouting.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace gdlumo {

void Aborta() { throw AbortoSilencioso(); }

bool EhEnter(const QKeyEvent* tecla) {
  return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
         (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool EhBotaoComando(const QWidget* controle) {
  return qobject_cast<const QPushButton*>(controle) || qobject_cast<const QToolButton*>(controle);
}

namespace {

// A box of several lines the clerk types into keeps Enter for its new line;
// one that only shows a text (a code's description) is a field like any
// other.
bool guardaEnter(const QObject* controle) {
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(controle)) return !memo->isReadOnly();
  if (auto* memo = qobject_cast<const QTextEdit*>(controle)) return !memo->isReadOnly();
  return false;
}

// The key rule of EnterComoNosFormularios: Enter once the focused control
// left it to its window (the application has pressed a focused button
// already).
class TEnterComoTab : public QObject {
public:
  explicit TEnterComoTab(QWidget* janela) : QObject(janela), janela_(janela) { qApp->installEventFilter(this); }
  ~TEnterComoTab() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::KeyPress || objeto != janela_) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !janela_->isAncestorOf(foco) || !EhEnter(tecla) || guardaEnter(foco) || EhBotaoComando(foco))
      return false;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(foco, &tab);
    return true;
  }

private:
  QWidget* janela_;
};

} // namespace

void EnterComoNosFormularios(QWidget* janela) { new TEnterComoTab(janela); }

VerificacaoCampo PorMensagem(std::function<std::string()> regra) {
  return [regra = std::move(regra)] {
    std::string numero = regra();
    if (numero == "0000") return true;
    MostraMensagemCodigo(numero);
    return false;
  };
}

TConvencoesFormulario::TConvencoesFormulario(QWidget* janela) : QObject(janela), janela_(janela) {
  // A button clicked while the field left shows a notice still clicks, and
  // the press that a refused check interrupted is dropped.
  platform::forms::installApplicationClickFilter();
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &TConvencoesFormulario::focoMudou);
}

TConvencoesFormulario::~TConvencoesFormulario() { qApp->removeEventFilter(this); }

void TConvencoesFormulario::DefinePaginas(QTabWidget* paginas) {
  paginas_ = paginas;
  if (!paginas) return;
  // A page changed by a key (its Alt letter, Ctrl+PgUp, Ctrl+PgDn) takes the
  // keyboard to its first field.
  connect(paginas, &QTabWidget::currentChanged, this, [this](int) {
    if (!paginaPorTecla_) return;
    paginaPorTecla_ = false;
    focaPrimeiroDaPagina();
  });
  // A click on a tab takes the focus, as the page control did: the field
  // left is checked before the gate answers the click.
  paginas->tabBar()->setFocusPolicy(Qt::StrongFocus);
  // The tabs are a stop where the form's tab order puts them; the page
  // control around them is none (left in the chain after the form's last
  // field, it would send Tab from there back to the tabs).
  paginas->setFocusProxy(nullptr);
  paginas->setFocusPolicy(Qt::NoFocus);
}

void TConvencoesFormulario::BotaoEscolha(QWidget* campo, QWidget* botao) {
  IsentaDestino(botao);
  botoesEscolha_.emplace_back(campo, botao);
}

void TConvencoesFormulario::Verificacao(QWidget* campo, VerificacaoCampo verifica) {
  campos_.push_back({campo, std::move(verifica)});
}

TConvencoesFormulario::Campo* TConvencoesFormulario::campoDe(QWidget* w) {
  for (Campo& c : campos_)
    if (c.widget && w && (c.widget == w || c.widget->isAncestorOf(w))) return &c;
  return nullptr;
}

bool TConvencoesFormulario::daJanela(const QObject* objeto) const {
  auto* w = qobject_cast<const QWidget*>(objeto);
  return w && (w == janela_ || janela_->isAncestorOf(w));
}

int TConvencoesFormulario::paginaDe(const QWidget* w) const {
  if (!paginas_ || !w) return -1;
  for (int i = 0; i < paginas_->count(); ++i)
    if (paginas_->widget(i)->isAncestorOf(w)) return i;
  return -1;
}

bool TConvencoesFormulario::isentaDestino(QWidget* antigo, QWidget* novo) const {
  if (!novo || !daJanela(novo)) return true; // another window, a message box
  if (!antigo->isVisible()) return true;        // its page was put away
  if (novo == cancelar_ || novo == excluir_ || novo == ajuda_) return true;
  for (const auto& isento : isentos_)
    if (isento && (novo == isento || isento->isAncestorOf(novo))) return true;
  int de = paginaDe(antigo), para = paginaDe(novo);
  return de >= 0 && para >= 0 && de != para;
}

void TConvencoesFormulario::recusa(QWidget* campo) {
  if (!mantemPermissao_) permiteMudarPagina_ = false;
  mantemPermissao_ = false;
  verificando_ = true;
  int pagina = paginaDe(campo);
  if (pagina >= 0) paginas_->setCurrentIndex(pagina);
  campo->setFocus(Qt::OtherFocusReason);
  // What the clerk types next replaces the refused value.
  if (auto* caixa = qobject_cast<QLineEdit*>(campo)) caixa->selectAll();
  verificando_ = false;
}

bool TConvencoesFormulario::VerificaCampo(QWidget* campo) {
  Campo* c = campoDe(campo);
  if (!c || !c->verifica) return true;
  QPointer<QWidget> alvo = c->widget;
  bool aceito;
  focoRecusa_ = nullptr;
  mantemPermissao_ = false;
  // This check decides the next page change: an accepted value lets it
  // through, a refusal or a notice lowers the gate again.
  permiteMudarPagina_ = true;
  verificando_ = true;
  try {
    aceito = c->verifica();
  } catch (...) {
    verificando_ = false;
    throw;
  }
  verificando_ = false;
  if (!aceito && focoRecusa_) alvo = focoRecusa_;
  focoRecusa_ = nullptr;
  if (!aceito && alvo) recusa(alvo);
  return aceito;
}

void TConvencoesFormulario::RecusaEm(QWidget* controle) {
  if (verificando_) focoRecusa_ = controle;
  else if (controle) controle->setFocus(Qt::OtherFocusReason);
}

bool TConvencoesFormulario::VerificaTodos() {
  for (size_t i = 0; i < campos_.size(); ++i)
    if (campos_[i].widget && !VerificaCampo(campos_[i].widget)) return false;
  return true;
}

void TConvencoesFormulario::VoltaAoCampo() {
  // The window's own focus: the box that asked may still be giving the
  // keyboard back.
  QWidget* foco = janela_->focusWidget();
  if (foco && !EhBotaoComando(foco)) return;
  if (!ultimoCampo_ || !ultimoCampo_->isVisible() || !ultimoCampo_->isEnabled()) return;
  ultimoCampo_->setFocus(Qt::OtherFocusReason);
  if (auto* caixa = qobject_cast<QLineEdit*>(ultimoCampo_.data())) caixa->selectAll();
}

void TConvencoesFormulario::focoMudou(QWidget* antigo, QWidget* novo) {
  if (novo && daJanela(novo) && !EhBotaoComando(novo) && !(paginas_ && novo == paginas_->tabBar()))
    ultimoCampo_ = novo;
  if (verificando_ || suspenso_ || !janela_->isVisible() || !daJanela(antigo)) return;
  // Leaving a field's pick button is leaving the field.
  for (const auto& [campo, botao] : botoesEscolha_)
    if (campo && botao == antigo && novo != campo && !isentaDestino(campo, novo)) {
      if (!VerificaCampo(campo)) platform::forms::dropFocusPress(janela_);
      return;
    }
  Campo* c = campoDe(antigo);
  if (c && !isentaDestino(antigo, novo) && !VerificaCampo(c->widget)) {
    // The press that moved the focus, if one did, clicks nothing.
    platform::forms::dropFocusPress(janela_);
    return;
  }
  if (Recuando() && QApplication::focusWidget() == novo) voltaPaginaAnterior(antigo, novo);
}

bool TConvencoesFormulario::SegueAdiante() const {
  return !Recuando() && !(paginas_ && QApplication::focusWidget() == paginas_->tabBar());
}

void TConvencoesFormulario::MarcaPassagem(QWidget* controle) { controle->setProperty("passagem", true); }

// Shift+Tab left the first field of a page (the focus went to the tabs or
// out of the pages): the last field of the nearest page before that has
// one, its page brought forward. Shift+Tab from a control after the pages
// (the form's buttons) goes to the last field of the last page, as Tab
// came from there.
void TConvencoesFormulario::voltaPaginaAnterior(QWidget* antigo, QWidget* novo) {
  if (!encadeadas_ || !paginas_) return;
  const int de = paginaDe(antigo);
  const int para = paginaDe(novo);
  int ultima;
  if (de > 0 && de == paginas_->currentIndex() && para != de) ultima = de - 1;
  else if (de < 0 && antigo != paginas_->tabBar() && para >= 0 && depoisDasPaginas(antigo)) ultima = paginas_->count() - 1;
  else return;
  for (int p = ultima; p >= 0; --p) {
    if (!paginas_->isTabEnabled(p)) continue;
    QWidget* pagina = paginas_->widget(p);
    QWidget* ultimo = nullptr;
    for (QWidget* w = janela_->nextInFocusChain(); w && w != janela_; w = w->nextInFocusChain())
      if (pagina->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() &&
          w->isVisibleTo(pagina) && !w->property("passagem").toBool())
        ultimo = w;
    if (!ultimo) continue;
    if (ultimo == novo) return;
    paginas_->setCurrentIndex(p);
    ultimo->setFocus(Qt::BacktabFocusReason);
    return;
  }
}

// The control comes after every page's fields in the tab order.
bool TConvencoesFormulario::depoisDasPaginas(QWidget* controle) const {
  bool depois = false;
  for (QWidget* w = janela_->nextInFocusChain(); w && w != janela_; w = w->nextInFocusChain()) {
    if (w == controle) return depois;
    if (paginaDe(w) >= 0) depois = true;
  }
  return false;
}

// The field the keyboard is in, checked before a key takes the clerk to
// another page; false: refused (its box shown, the keyboard kept there).
bool TConvencoesFormulario::campoDeixadoPorTecla() {
  if (suspenso_) return true;
  QWidget* foco = QApplication::focusWidget();
  Campo* c = daJanela(foco) ? campoDe(foco) : nullptr;
  return !c || VerificaCampo(c->widget);
}

void TConvencoesFormulario::focaPrimeiroDaPagina() {
  QWidget* pagina = paginas_ ? paginas_->currentWidget() : nullptr;
  if (!pagina) return;
  QWidget* foco = QApplication::focusWidget();
  if (foco && pagina->isAncestorOf(foco)) return;
  for (QWidget* w = janela_->nextInFocusChain(); w && w != janela_; w = w->nextInFocusChain())
    if (pagina->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->focusProxy() && !w->property("passagem").toBool()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

// Ctrl+PgUp and Ctrl+PgDn: the page before or after (enabled pages only).
void TConvencoesFormulario::mudaPaginaPorTecla(int passo) {
  if (!paginas_ || !campoDeixadoPorTecla()) return;
  int i = paginas_->currentIndex();
  for (int n = 0; n < paginas_->count(); ++n) {
    i = (i + passo + paginas_->count()) % paginas_->count();
    if (paginas_->isTabEnabled(i) && paginas_->isTabVisible(i)) break;
  }
  if (i == paginas_->currentIndex()) return;
  paginaPorTecla_ = true;
  paginas_->setCurrentIndex(i);
  paginaPorTecla_ = false;
}

bool TConvencoesFormulario::eventFilter(QObject* objeto, QEvent* evento) {
  switch (evento->type()) {
  case QEvent::Shortcut:
    // A page's Alt letter: the field left is checked first.
    if (paginas_ && objeto == paginas_->tabBar()) {
      if (!campoDeixadoPorTecla()) return true;
      paginaPorTecla_ = true;
    }
    break;
  case QEvent::FocusIn:
    // Sent before the focus change is told: the checks of that change, and
    // the control entered, know how the focus moved.
    if (daJanela(objeto)) razaoFoco_ = static_cast<QFocusEvent*>(evento)->reason();
    break;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    if (!daJanela(objeto)) break;
    razaoFoco_ = Qt::OtherFocusReason; // a new move of the clerk's
    paginaPorTecla_ = false;
    auto* w = static_cast<QWidget*>(objeto);
    if (paginas_ && w == paginas_->tabBar()) {
      auto* m = static_cast<QMouseEvent*>(evento);
      int aba = paginas_->tabBar()->tabAt(m->position().toPoint());
      if (aba >= 0 && aba != paginas_->currentIndex() && !permiteMudarPagina_) {
        permiteMudarPagina_ = true; // refused once
        return true;
      }
    }
    break;
  }
  case QEvent::KeyPress: {
    if (!daJanela(objeto) || objeto != QApplication::focusWidget()) break;
    razaoFoco_ = Qt::OtherFocusReason; // a new move of the clerk's
    auto* k = static_cast<QKeyEvent*>(evento);
    auto* w = static_cast<QWidget*>(objeto);
    if (EhEnter(k)) {
      // A focused button was pressed by the application already; an item of
      // a choice, a check box or a box that only shows a text is a field
      // like any other: Enter leaves it as Tab does, its exit handling runs,
      // and the window's default button is not pressed.
      if (EhBotaoComando(w) || guardaEnter(w)) break;
      bool proprio = false;
      for (const auto& c : enterProprio_) proprio = proprio || (c && (c == w || c->isAncestorOf(w)));
      if (proprio) break;
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(w, &tab);
      return true;
    }
    if (k->key() == Qt::Key_Escape && cancelar_) {
      if (cancelar_->isEnabled() && cancelar_->isVisible()) cancelar_->click();
      return true;
    }
    if (k->key() == Qt::Key_F1) {
      AbreAjudaContexto(ContextoAjuda(w));
      return true;
    }
    if (paginas_ && (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) &&
        k->modifiers() == Qt::ControlModifier) {
      mudaPaginaPorTecla(k->key() == Qt::Key_PageDown ? 1 : -1);
      return true;
    }
    break;
  }
  default:
    break;
  }
  return QObject::eventFilter(objeto, evento);
}

} // namespace gdlumo
