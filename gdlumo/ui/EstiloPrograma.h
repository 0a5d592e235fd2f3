#pragma once
// The program's look: the Fusion style, with the focused control always
// marked. Fusion marks the focus only after the keyboard moved it within a
// window, and marks a push button's focus with a faint outline; a window
// whose code puts the focus on a button (a wizard's "Avançar >", the
// notice's "&Ok") showed no mark at all, and Space or Enter then pressed a
// button the clerk could not see. Here every window marks its focused
// control from the moment it shows, and a focused button or check box
// carries the dotted focus frame.

#include <QProxyStyle>

namespace gdlumo {

class TEstiloPrograma : public QProxyStyle {
public:
  TEstiloPrograma();

  void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                     const QWidget* controle = nullptr) const override;
  void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                   const QWidget* controle = nullptr) const override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;
  void polish(QWidget* controle) override;
  void unpolish(QWidget* controle) override;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// The program's style for the whole application (at start).
void AplicaEstiloPrograma();

} // namespace gdlumo
