#pragma once
// Helpers over the controls of a window.

class QWidget;

namespace gdlumo {

// Empties the text of every edit box among the control's children, at any
// depth.
void LimpaEdicoes(QWidget* controle);

} // namespace gdlumo
