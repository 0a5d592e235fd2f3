#pragma once
// A page of a wizard: every wizard of the program is a chain of these modal
// windows.
//
// - Size: a page is built at its design size (made for an 800x600 screen);
//   AplicaTamanho then gives it, by the screen rule (RegraTela.h), its fixed
//   wide-screen size or the size scaled with the screen. AplicaEscala only
//   scales (pages that have no wide-screen size).
// - It centres itself on the screen each time it is shown or activated.
// - No close box: it closes through its own buttons. Esc, and a close asked
//   by the window system, press the page's Cancel button (DefineBotaoCancelar)
//   when it is enabled, and do nothing else.
// - Enter: on a focused button it presses the button (the application's
//   rule, in every window); on a check box or any other field it moves the
//   focus to the next control, as Tab does. With the focus on no control it
//   presses nothing, unless DefineEnterAvanca(false) gave the page the
//   dialog habit: the page's default button (QPushButton::setDefault). A
//   check list under the toggle rule (TRegraMarcacao) keeps its Enter.
// - The chain: Avanca(proxima) hides this page (unless told to keep it
//   visible) and shows the next one modally until it ends. When it ended with
//   Volta(), this page shows again and Avanca answers Voltou; when it ended
//   with FechaCadeia() (Cancelar, Concluir, Fechar), this page ends the same
//   way, and so on back to the first page, whose Executa() then returns.
// - The side picture of the wizards ("DEF"), and the common layout:
//   MontaPagina puts the picture on the left, the page's content on its
//   right and the buttons at the bottom right, in tab order.
//
// A wizard: the first page makes the later ones (children of it, freed with
// it), each button handler calls Avanca / Volta / FechaCadeia, and the
// command runs the first page's Executa().

#include "gdlumo/ui/declaracao/TDialogoCadeia.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <initializer_list>

class QLabel;
class QLayout;
class QPushButton;

namespace gdlumo {

class TPaginaAssistente : public TDialogoCadeia {
  Q_OBJECT
public:
  // How a page ended (Executa's answer).
  enum Fim { Voltou = 0, CadeiaFechada = 1 };

  explicit TPaginaAssistente(const QString& titulo, QWidget* parent = nullptr);

  // The screen rule from this design size and wide-screen size.
  void AplicaTamanho(QSize desenho, QSize largo);
  // Only the scaling of the screen rule: the page keeps the design size on
  // wide screens (its controls still grow).
  void AplicaEscala(QSize desenho);

  void DefineEnterAvanca(bool avanca) { enterAvanca_ = avanca; }
  bool EnterAvanca() const { return enterAvanca_; }
  void DefineBotaoCancelar(QAbstractButton* botao) { cancelar_ = botao; }

  // Shows the next page modally; see above.
  int Avanca(TPaginaAssistente* proxima, bool ocultaEsta = true);
  void Volta() { Encerra(Voltou); }
  void FechaCadeia() { Encerra(CadeiaFechada); }

  // The wizards' side picture.
  static QPixmap FiguraAssistente();

  // Esc and the window's close go to the Cancel button.
  void reject() override;

protected:
  // A push button of the page (never a default button unless set later).
  QPushButton* NovoBotao(const QString& texto, const char* nome);
  // Lays the page out: picture | content, then the buttons at the bottom
  // right in the order given, which is also their tab order after the
  // content.
  void MontaPagina(QLayout* conteudo, std::initializer_list<QAbstractButton*> botoes);

  bool event(QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  bool enterAvanca_ = true;
  QPointer<QAbstractButton> cancelar_;
};

} // namespace gdlumo
