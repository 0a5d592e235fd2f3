#pragma once
// The one paste rule of every one-line field of both programs. A text
// pasted (Ctrl+V, Shift+Insert, the field's menu, the middle button) is
// read as the clerk reads it and goes in as written, or is refused whole
// with a box that names the field and says what it takes; it is never cut,
// joined or changed in silence:
//
// - blanks around the text (a line copied with its line break) are left
//   out; a line break or a tab inside it is refused: a one-line field takes
//   one value;
// - a field of digits (a number, a CPF, CNPJ, CEP or PIS, a date: an input
//   mask of digits says so by itself) takes the digits with the points,
//   bars, dashes and blanks the program writes them with; anything else is
//   refused;
// - a money field takes an amount written with a decimal comma or point and
//   thousands separators ("1.234,56", "1234.56", "1,234.56", "1234"), with
//   at most two decimals, and puts it in as the program writes it while
//   editing ("1234,56"), in place of the whole field;
// - a text that would not fit the field (its length, its mask's places, its
//   own filter) is refused, never cut.
//
// KeyboardRules applies it to every QLineEdit; a control that pastes on its
// own (a grid opening its editor on Ctrl+V) calls pasteInto.

#include <QClipboard>
#include <QString>

class QLineEdit;
class QWidget;

namespace platform::keyboard {

enum class PasteKind { Text, Digits, Money };

// What the field takes; a field never told is Text, or Digits when its
// input mask has only digit places.
void setPasteKind(QLineEdit* field, PasteKind kind);
PasteKind pasteKindOf(const QLineEdit* field);

// The name a box gives the field. Without one, the label that names it (its
// buddy, else the label just before it on its line or above it).
void setFieldName(QWidget* field, const QString& name);
QString fieldNameOf(const QWidget* field);

// A pasted text as the field reads it.
struct PasteReading {
  enum class Refusal { None, Lines, NotDigits, NotMoney };
  Refusal refusal = Refusal::None;
  QString text;  // what goes in, when taken
  bool taken() const { return refusal == Refusal::None; }
};
PasteReading readPaste(const QString& pasted, PasteKind kind);

// Pastes the clipboard (or the selection of the system) into the field
// under the rule. False, with the box shown and the field as it was, when
// the text is refused; an empty clipboard changes nothing.
bool pasteInto(QLineEdit* field, QClipboard::Mode mode = QClipboard::Clipboard);

} // namespace platform::keyboard
