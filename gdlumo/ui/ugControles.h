#pragma once
// Helpers over the controls of a window.

class QLineEdit;
class QString;
class QWidget;

namespace gdlumo {

// Empties the text of every edit box among the control's children, at any
// depth.
void LimpaEdicoes(QWidget* controle);

// The box turns what is typed or pasted into capitals as it comes, the
// cursor staying where it was (a box of upper-case text).
void ForcaMaiusculas(QLineEdit* caixa);
// Capitals of the text; a letter whose capital the program's code page lacks
// (µ) stays as it is.
QString Maiusculas(const QString& texto);

} // namespace gdlumo
