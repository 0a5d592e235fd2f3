#pragma once
// The conventions every window of the program keeps, in one place:
//
// - Field checks. A check answers whether the field is acceptable and shows
//   its own message when it is not (PorMensagem wraps a rule that answers a
//   message number, "0000" accepted). Leaving a field runs its check, except
//   when the focus goes to the window's Cancel, Delete or Help button, to a
//   control of another page or out of the window; a click on a page's tab
//   takes the focus first, so the field left is checked. A refused check
//   brings its page and field forward and swallows the click that moved the
//   focus away. The page gate (PermiteMudarPagina) answers the next click on
//   another page's tab: the last check's refusal or notice refuses that one
//   click, an accepted value lets it through. A button clicked while the
//   field left shows a notice is still clicked once the notice is answered.
// - OK runs every check again, in the order registered, before anything is
//   written: VerificaTodos() answers false at the first refusal, and the
//   handler simply returns (the silent abort). Deep inside a handler,
//   Aborta() throws AbortoSilencioso, which the application drops without a
//   message.
// - Pages: a page's Alt letter, Ctrl+PgUp and Ctrl+PgDn change the page
//   once the field left passes its check, and take the keyboard to the
//   page's first field.
// - Keys: Enter moves to the next control as Tab does and is swallowed; a
//   box of several lines the clerk types into keeps it (an item of a choice,
//   a check box, a box that only shows a text: Enter leaves them as Tab does
//   and never reaches the window's default button); Esc presses the Cancel
//   button; F1 opens the help topic of the focused control (property
//   "helpContext", see ugHtmlHelpAPI). The rules every window of both
//   programs keeps (Enter presses a focused button, an Alt chord types
//   nothing, ...) are the application's (platform/keys/KeyboardRules.h).

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QTabWidget>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QKeyEvent;

namespace gdlumo {

// Ends the user's action without a message.
class AbortoSilencioso : public std::exception {
public:
  const char* what() const noexcept override { return "Abort"; }
};
[[noreturn]] void Aborta();

using VerificacaoCampo = std::function<bool()>;

// Return, or the numeric pad's Enter (it carries the keypad flag), with no
// other modifier.
bool EhEnter(const QKeyEvent* tecla);
// A push button or a tool button: Enter on it is its press (the
// application's rule). Enter on any other control moves on as Tab does.
bool EhBotaoComando(const QWidget* controle);
// A window without field checks (a notice, a plain dialog) takes Enter as
// the forms do: on a control other than a button Enter moves to the next
// one as Tab does, never to the window's default button.
void EnterComoNosFormularios(QWidget* janela);

// A check from a rule answering a message number: any number but "0000" is
// shown through MostraMensagemCodigo and refuses the field.
VerificacaoCampo PorMensagem(std::function<std::string()> regra);

class TConvencoesFormulario : public QObject {
  Q_OBJECT
public:
  explicit TConvencoesFormulario(QWidget* janela);
  ~TConvencoesFormulario() override;

  void DefineBotaoCancelar(QAbstractButton* botao) { cancelar_ = botao; }
  void DefineBotaoExcluir(QAbstractButton* botao) { excluir_ = botao; }
  void DefineBotaoAjuda(QAbstractButton* botao) { ajuda_ = botao; }
  // The page control whose tab clicks the page gate answers; its tabs take
  // the focus on a click.
  void DefinePaginas(QTabWidget* paginas);
  // The pages are one form, which Tab walks page after page (the last field
  // of each page sends the focus on): Shift+Tab from the first field of a
  // page goes to the last field of the page before, and from the buttons
  // after the pages to the last field of the last page.
  void EncadeiaPaginas() { encadeadas_ = true; }
  // A tab stop that only passes the focus on (a trap at the end of a page):
  // never the field Shift+Tab lands on.
  static void MarcaPassagem(QWidget* controle);
  // Going to this control (or into it) runs no check either, as going to
  // Cancel does.
  void IsentaDestino(QWidget* controle) { isentos_.push_back(controle); }
  // The pick button ("...") of a field: going from the field to it checks
  // nothing (the pick checks the field once it filled it), but leaving it
  // for any other control checks the field, as leaving the field would.
  void BotaoEscolha(QWidget* campo, QWidget* botao);
  // Enter on this control is its own (a grid opens its row), not a move to
  // the next control.
  void EnterProprio(QWidget* controle) { enterProprio_.push_back(controle); }

  // The field's check; OK runs them in this order.
  void Verificacao(QWidget* campo, VerificacaoCampo verifica);
  // One field's check, with the consequences of a refusal.
  bool VerificaCampo(QWidget* campo);
  // Every check in order; false at the first refusal.
  bool VerificaTodos();
  // Called by a check that refuses: the refusal brings this control forward
  // instead of the field (a fault found in another field). Outside a check
  // it only gives the control the focus.
  void RecusaEm(QWidget* controle);
  // Called by a check that refuses: the refusal does not lower the page
  // gate (the next page change is not refused for it).
  void MantemPermissaoPagina() {
    if (verificando_) mantemPermissao_ = true;
  }

  bool PermiteMudarPagina() const { return permiteMudarPagina_; }
  void DefinePermiteMudarPagina(bool permite) { permiteMudarPagina_ = permite; }

  // After a "Não" to a question asked on the way out (Esc, "&Cancelar"):
  // the keyboard back to the field the clerk was in, when a click on a
  // button took it away.
  void VoltaAoCampo();

  // Turns the leave checks off (a window that is filling its own fields).
  void SuspendeVerificacoes(bool suspende) { suspenso_ = suspende; }

  // The clerk's last move took the focus back in tab order (Shift+Tab):
  // true while the field left is checked and the control reached is
  // entered.
  bool Recuando() const { return razaoFoco_ == Qt::BacktabFocusReason; }
  // The clerk moves on from the field: a rule may send the focus on to the
  // field that follows. Going back (Shift+Tab), or to the page tabs, the
  // focus goes where the clerk sent it.
  bool SegueAdiante() const;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  struct Campo {
    QPointer<QWidget> widget;
    VerificacaoCampo verifica;
  };
  void focoMudou(QWidget* antigo, QWidget* novo);
  bool daJanela(const QObject* objeto) const;
  bool isentaDestino(QWidget* antigo, QWidget* novo) const;
  int paginaDe(const QWidget* w) const;
  void voltaPaginaAnterior(QWidget* antigo, QWidget* novo);
  bool campoDeixadoPorTecla();
  void focaPrimeiroDaPagina();
  void mudaPaginaPorTecla(int passo);
  bool depoisDasPaginas(QWidget* controle) const;
  void recusa(QWidget* campo);
  Campo* campoDe(QWidget* w);

  QWidget* janela_;
  QPointer<QAbstractButton> cancelar_, excluir_, ajuda_;
  QPointer<QTabWidget> paginas_;
  std::vector<QPointer<QWidget>> isentos_;
  std::vector<QPointer<QWidget>> enterProprio_;
  std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> botoesEscolha_;  // field, its button
  QPointer<QWidget> focoRecusa_;
  QPointer<QWidget> ultimoCampo_;
  std::vector<Campo> campos_;
  bool permiteMudarPagina_ = true;
  bool verificando_ = false;
  bool mantemPermissao_ = false;
  bool suspenso_ = false;
  bool encadeadas_ = false;
  bool paginaPorTecla_ = false;  // a key is changing the page
  Qt::FocusReason razaoFoco_ = Qt::OtherFocusReason;
};

} // namespace gdlumo
