#pragma once
// The program's look: the Fusion style, with the focused control always
// marked. Fusion marks the focus only after the keyboard moved it within a
// window, and marks a push button's focus with a faint outline; a window
// whose code puts the focus on a button (a wizard's "Avançar >", the
// notice's "&Ok") showed no mark at all, and Space or Enter then pressed a
// button the clerk could not see. Here every window marks its focused
// control from the moment it shows and whatever moved the focus there (a
// click on a page's tab too), and the focus marks stand out:
// - a focused button, check box, choice item or tab carries the dotted
//   focus frame in the text's colour;
// - a focused box is framed all round in a dark shade of the selection
//   colour (a read-only box has no caret to show the focus);
// - a focused list is framed all round in a dark shade of the selection
//   colour, so an empty list, or one with no current row, shows the focus
//   too; its current row carries the dotted frame, in the selected text's
//   colour on a selected row.
// The measure of "stands out": against what the same spot shows without
// the focus, the mark's colour has a contrast ratio of at least 3:1 (the
// usual floor for the parts of a control that must be seen).

#include <QProxyStyle>

namespace gdlumo {

class TEstiloPrograma : public QProxyStyle {
public:
  TEstiloPrograma();

  void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                     const QWidget* controle = nullptr) const override;
  void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                   const QWidget* controle = nullptr) const override;
  int pixelMetric(PixelMetric metrica, const QStyleOption* opcao = nullptr,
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
