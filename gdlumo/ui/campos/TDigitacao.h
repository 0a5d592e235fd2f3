#pragma once
// What the clerk typed into a window's one-line boxes (keys, a paste), as
// against what the program put there: a window that has no record of its
// own to compare with (a file path, a number still to be checked) asks
// before Esc, the close or "Cancelar" throw it away, as the forms do.

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <initializer_list>

class QWidget;

namespace gdlumo {

class TDigitacao : public QObject {
  Q_OBJECT
public:
  TDigitacao(QWidget* janela, std::initializer_list<QLineEdit*> caixas);

  // One more box to follow.
  void Acompanha(QLineEdit* caixa);

  bool Digitado() const { return ultima_ != nullptr; }
  // The box holds what the clerk typed, given back by the program (what an
  // end kept).
  void Digitou(QLineEdit* caixa) { ultima_ = caixa; }
  // The boxes hold what the program put there again (cleared, refilled).
  void Esquece() { ultima_ = nullptr; }

  // Leaving without saving: when something was typed, "As informações não
  // salvas serão perdidas. Deseja sair?"; after "Não" the keyboard goes
  // back to the box typed in last. True: leave.
  bool PodeSair();

private:
  QWidget* janela_;
  QPointer<QLineEdit> ultima_;
};

} // namespace gdlumo
