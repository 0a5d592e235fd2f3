#pragma once
// Helpers over the controls of a window.

#include <QString>

#include <string>

class QLineEdit;
class QPlainTextEdit;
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
// A box's text in the program's code page, for its check and the row: an
// accent pasted apart from its letter joins it, and a character the code
// page lacks becomes a control character, so the text rule refuses it
// instead of storing "?".
std::string TextoDaCaixa(const QString& texto);

// The box turns what is typed or pasted into small letters (an e-mail).
void ForcaMinusculas(QLineEdit* caixa);

// Typing stops at `limite` characters, but the program may show a longer
// text (amounts come with leading blanks, which a maximum length would cut).
void LimitaDigitacao(QLineEdit* caixa, int limite);

// The box is as wide as `amostra`, its longest value as shown, needs to be
// seen whole at the box's font; it follows the font when the screen rule
// grows it.
void LarguraDoTexto(QLineEdit* caixa, const QString& amostra);
// The width a box needs to show `texto` whole at its font.
int LarguraParaTexto(const QLineEdit* caixa, const QString& texto);

// A read-only box whose text (a code's title, a name) may be longer than the
// box shows: when it is cut, hovering shows the whole text as a tool tip.
void DicaQuandoCortado(QLineEdit* caixa);
// The box is too narrow for its text.
bool TextoCortado(const QLineEdit* caixa);

// The memo is as tall as its text, wrapped at the memo's width, needs at
// its font: every line shows; it follows the width and the font. With
// `amostra`, its longest value, it keeps at least the height that needs, so
// that it does not change with the text.
void AlturaDoTexto(QPlainTextEdit* memo, const QString& amostra = QString());

// How a dependent box looks: editable (window-coloured, writable, a stop of
// Tab), locked (grey, read-only, entered by a click only) or set aside
// (button-face coloured, read-only, taking no focus). Kept on the box as the property "estadoCaixa" ("editavel",
// "bloqueada", "faceBotao") for whoever needs to tell them apart.
enum class EstadoCaixa { Editavel, Bloqueada, FaceBotao };
void DefineEstadoCaixa(QLineEdit* caixa, EstadoCaixa estado);
EstadoCaixa EstadoDe(const QLineEdit* caixa);

} // namespace gdlumo
