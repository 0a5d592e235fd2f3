#pragma once
// The engine of every wizard: one modal form (TFormAssist) with numbered
// states (TEstado), one per step, each showing a page and deciding which
// state follows when Avançar or Concluir is pressed.
//
// How a wizard is written:
//   1. Derive the form from TFormAssist. In its constructor build the pages
//      (any widget each) and register them with AdicionaPainel in order
//      (page 1, 2, ...); create the states and register them with
//      AdicionaEstado in order (state i is entry i); last of all call
//      ExecutaEstadoAtual(), which shows page 1 and runs state 1's work
//      while the form is still hidden.
//   2. A state is a TEstado whose Decide(botao) sets the successor with
//      DefineProximo (1..count a state, 0 finish with OK, -1 cancel) and
//      answers whether the engine passes straight on through it with the
//      same button; Entra is the state's work once its page is visible.
//      TEstadoAssist builds one from a decision function, its work being the
//      form's ExecutaEstado(numero).
//   3. Implement MostraPagina(n): TrocaPainel(n), then the buttons of page n
//      (PaginaInicial, PaginaFinal or your own enabling), then FocaBotoes().
//   4. Implement ExecutaEstado(n) (the work of state n); override PodeSair
//      to check a page's input before it is left forward, and CancelBtnClick
//      to stop running work before calling the engine's.
//   5. The entry routine creates the wizard with the main window as owner,
//      hands over its inputs and calls ExecutaModal, then reads its results.
// Everything runs on the user-interface thread; long work pumps events, and
// while it runs further Voltar/Avançar/Concluir clicks are dropped while
// Cancelar still acts.

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QPushButton;
class QStackedWidget;
class QWidget;

namespace vesk {

class TFormAssist;

// The buttons' codes as Decide sees them (the engine passes only these two).
namespace BotaoAssist {
constexpr int Avancar = 3;
constexpr int Concluir = 4;
} // namespace BotaoAssist

class TEstado {
public:
  TEstado(TFormAssist* dono, int pagina);
  virtual ~TEstado() = default;
  TEstado(const TEstado&) = delete;
  TEstado& operator=(const TEstado&) = delete;

  virtual bool SemErro() const { return !ComErro; }
  // Runs instead of the work while the error flag is set; empty here.
  virtual void AguardaErro() {}
  virtual void MostraPagina();
  virtual void Prepara() {}
  virtual void Entra() {}
  virtual int ObtemAnterior() const { return Anterior; }
  virtual void SetaAnterior(int indice) { Anterior = indice; }
  virtual int ObtemProximo() const { return Proximo; }
  // Sets the successor for the button pressed; true: the engine passes on
  // through it with the same button. A state that finishes or cancels
  // answers false.
  virtual bool Decide(int botao) = 0;
  // Shows the page, then does the work, unless the error flag is set: then
  // the page is shown once and AguardaErro runs, and control goes back to
  // the event loop (the flag stays until the wizard clears it).
  virtual void Executa();
  virtual void SetaErro(bool erro) { ComErro = erro; }

  void DefineProximo(int proximo) { Proximo = proximo; }
  bool ObtemErro() const { return ComErro; }
  int ObtemPagina() const { return Pagina; }
  TFormAssist* ObtemDono() const { return Dono; }

protected:
  bool ComErro = false;
  TFormAssist* Dono;
  int Anterior = 0;
  int Pagina;
  int Proximo = 0;  // kept between calls: a Decide that sets nothing finishes
};

// A state whose work is the form's ExecutaEstado(numero) and whose choice is
// a function of the button.
class TEstadoAssist : public TEstado {
public:
  using TDecisao = std::function<bool(TEstadoAssist& estado, int botao)>;
  TEstadoAssist(TFormAssist* dono, int pagina, int numero, TDecisao decide);
  void Entra() override;
  bool Decide(int botao) override { return decide_(*this, botao); }
  int Numero() const { return numero_; }
  // The common decision: always the same successor.
  static TDecisao Vai(int proximo, bool prossegue = false);

private:
  int numero_;
  TDecisao decide_;
};

class TFormAssist : public QDialog {
  Q_OBJECT
public:
  static constexpr int MaxEstados = 15;

  explicit TFormAssist(QWidget* dono);
  ~TFormAssist() override;

  // Runs the state at IndiceAtual: -1 or a cancel closes with Cancel, 0 with
  // OK; an index above the count does nothing.
  virtual void ExecutaEstadoAtual();
  // May the page of the state at indice be left forward.
  virtual bool PodeSair(int indice);
  // Registers the next state (entry QtdEstados + 1); the form owns it.
  // A sixteenth state is refused with std::length_error.
  virtual void AdicionaEstado(std::unique_ptr<TEstado> estado);
  virtual void MostraPagina(int n) = 0;
  virtual void Cancela() { Cancelado = true; }
  virtual bool ExecutaEstado(int n) = 0;
  virtual void SetaErroEstadoAtual(bool erro);

  // Pages: the next page number; at most 15.
  int AdicionaPainel(QWidget* painel);
  QWidget* Painel(int n) const;
  TEstado* Estado(int indice) const;
  // Hides the page shown, shows page n, PaginaAtual := n.
  void TrocaPainel(int n);
  // A first page: Voltar off, BtnOK back to "C&oncluir".
  void PaginaInicial();
  // A final page: Voltar, Avançar and Cancelar off, BtnOK "&Fechar" with
  // the closing glyph.
  void PaginaFinal();
  // The focus to the first of Avançar, Concluir, Voltar, Cancelar that takes it.
  void FocaBotoes();
  void DefineContextoAjudaBotoes(int contexto);

  // The buttons' handlers (Avançar and Concluir share one procedure).
  void BtnRetornarClick();
  void BtnAvancarClick() { Navega(BotaoAssist::Avancar); }
  void BtnOKClick() { Navega(BotaoAssist::Concluir); }
  // A wizard that must stop running work first overrides it and then calls
  // this one.
  virtual void CancelBtnClick();

  QPushButton* BtnRetornar() const { return btnRetornar_; }
  QPushButton* BtnAvancar() const { return btnAvancar_; }
  QPushButton* BtnOK() const { return btnOK_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }
  QWidget* PnInferior() const { return pnInferior_; }

  // The engine's state; wizards read and set these.
  bool OcupadoNavegacao = false;
  bool OcupadoCancelamento = false;
  bool Prosseguir = false;
  int PaginaAtual = 1;
  bool Cancelado = false;
  TEstado* EstadoAtual = nullptr;
  int IndiceAtual = 1;
  int QtdEstados = 0;

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  // Esc: the Cancelar button, when it can be pressed.
  void reject() override;

private:
  void Navega(int botao);
  // Cancelling with something typed asks first; true: go on.
  bool PodeAbandonar();

  std::array<std::unique_ptr<TEstado>, MaxEstados + 1> estados_;  // 1-based
  std::array<QWidget*, MaxEstados + 1> paineis_{};                // 1-based
  int qtdPaineis_ = 0;
  QStackedWidget* pnPaginas_ = nullptr;
  QWidget* pnInferior_ = nullptr;
  QPushButton* btnRetornar_ = nullptr;
  QPushButton* btnAvancar_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* cancelBtn_ = nullptr;
  bool vigiaDigitacao_ = false;
  bool digitado_ = false;
};

// What every wizard's entry routine does around the modal run: shows the
// wizard modally and makes the program folder the current folder again
// (drive searches and outside libraries change it). Answers the modal result
// (QDialog::Accepted, or Rejected when the user cancelled).
int ExecutaModal(TFormAssist& assistente);

} // namespace vesk
