/*
 * Takes clipboard text into a one-line field whole, or refuses it, leaves the field's text as it
 * was and shows a box with the reason. pasteInto drives the work: it asks pasteKindOf what the
 * field holds, has readPaste turn the clipboard text into the form that kind takes, then measures
 * the result against the input mask, or against the length limit and the validator. The insertion
 * comes last, after the tests, so a refusal cannot leave half a value behind. What a window tells
 * about a field, its kind and its name, is kept on the field's own widget.
 */
#include "platform/keys/PasteRule.h"

#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringView>
#include <QValidator>

#include <algorithm>
#include <vector>

namespace platform::keyboard {

namespace {

const char* const kPasteKind = "platform.pasteKind";
const char* const kFieldName = "platform.fieldName";

// Compared by range because QChar::isDigit also accepts the digits of other scripts, which would
// then pass into number fields.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// True for an empty string as well. readMoney relies on this for "12,", which has a decimal mark
// and no decimals; groupedThousands tests for an empty first group itself.
bool allDigits(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return isDigit(c); });
}

// A tab counts as a break because cells copied from one spreadsheet row come separated by tabs,
// which means several values.
bool breaksLine(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QLatin1Char('\v') ||
         c == QLatin1Char('\f') || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x0085);
}

// An integer part written with thousands separators: groups of three after
// a first group of one to three digits.
bool groupedThousands(const QString& integer, QChar separator, QString& digits) {
  // "1.234.567" splits into 1, 234 and 567 and gives 1234567. "12.34" fails on its last group and
  // "1234.567" on its first. split gives at least one part, so front() has something to return.
  const QStringList groups = integer.split(separator);
  if (groups.front().isEmpty() || groups.front().size() > 3 || !allDigits(groups.front())) return false;
  for (qsizetype i = 1; i < groups.size(); ++i)
    if (groups[i].size() != 3 || !allDigits(groups[i])) return false;
  digits = groups.join(QString());
  return true;
}

// An amount as the clerk reads it; empty when it is none.
QString readMoney(QString t) {
  // The caller has already trimmed the text, so the currency sign can only stand at the very
  // start; the second trim drops the blank after it, as in "R$ 10,00".
  if (t.startsWith(QLatin1String("R$"))) t = t.mid(2).trimmed();
  if (t.isEmpty()) return {};
  // Signs, letters and inner blanks end the reading here, so "-5,00" and "1 234" are no amounts.
  for (QChar c : t)
    if (!isDigit(c) && c != QLatin1Char('.') && c != QLatin1Char(',')) return {};
  const qsizetype points = t.count(QLatin1Char('.'));
  const qsizetype commas = t.count(QLatin1Char(','));
  // Which mark, if any, starts the decimals.
  QChar decimal;
  // With both marks present the later one starts the decimals: the comma in "1.234,56", the point
  // in "1,234.56". It may occur once, so "1.234,567.89" is refused.
  if (points > 0 && commas > 0) {
    decimal = t.lastIndexOf(QLatin1Char('.')) > t.lastIndexOf(QLatin1Char(',')) ? QLatin1Char('.') : QLatin1Char(',');
    if (t.count(decimal) != 1) return {};
  } else if (commas == 1) {
    // A lone comma is read as the decimal mark even before three digits: "1,234" is then refused
    // for its three decimals instead of becoming 1234.
    decimal = QLatin1Char(',');
  } else if (points == 1) {
    // "1.234" is a thousand two hundred and thirty-four, as the program
    // writes it; "1234.5" and "0.125" can only be decimals.
    const qsizetype at = t.indexOf(QLatin1Char('.'));
    const QString integer = t.left(at);
    const bool thousands = t.size() - at - 1 == 3 && !integer.isEmpty() && integer.size() <= 3 &&
                           integer.front() != QLatin1Char('0');
    if (!thousands) decimal = QLatin1Char('.');
  }
  QString integer = t, decimals;
  // The mark is still null for plain digits, for "1.234", and for one mark repeated, as in
  // "1.234.567"; the whole text is then the integer part.
  if (!decimal.isNull()) {
    const qsizetype at = t.lastIndexOf(decimal);
    integer = t.left(at);
    decimals = t.mid(at + 1);
    // Extra decimals are refused, not rounded: "0.125" gives no amount.
    if (!allDigits(decimals) || decimals.size() > 2) return {};
  }
  QString digits;
  if (integer.isEmpty()) {
    if (decimal.isNull()) return {};
    digits = QStringLiteral("0");
  } else if (allDigits(integer)) {
    digits = integer;
  } else {
    const QChar thousands = integer.contains(QLatin1Char('.')) ? QLatin1Char('.') : QLatin1Char(',');
    if (thousands == decimal || integer.contains(thousands == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.')))
      return {};
    if (!groupedThousands(integer, thousands, digits)) return {};
  }
  if (decimals.isEmpty() && digits.isEmpty()) return {};
  while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits.remove(0, 1);
  // The result has no thousands separators, a comma and two decimals: "1.234,5" becomes "1234,50",
  // ",5" becomes "0,50" and "007" becomes "7,00".
  return digits + QLatin1Char(',') + decimals.leftJustified(2, QLatin1Char('0'));
}

// The digits of a number written as the program writes it (points, bars,
// dashes, blanks between the digits); empty when it is none.
QString readDigits(const QString& t) {
  // "12.345-678" gives 12345678. Text made of separators alone leaves this empty, which readPaste
  // reports as a refusal.
  QString digits;
  for (QChar c : t) {
    if (isDigit(c)) digits += c;
    else if (c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('-') && c != QLatin1Char(' '))
      return {};
  }
  return digits;
}

// --- input masks -------------------------------------------------------------------------------

// One place of an input mask (Qt's notation) that takes a character, by
// what it takes; literals are left out.
std::vector<QChar> maskPlaces(const QString& mask) {
  // placesFrom holds the same list. The two must stay equal, because pasteInto subtracts the count
  // of one from the size of the other to find an index.
  constexpr QStringView kinds = u"AaNnXx90DdHhBb#";
  std::vector<QChar> places;
  const QString body = mask.section(QLatin1Char(';'), 0, 0);
  for (qsizetype i = 0; i < body.size(); ++i) {
    const QChar c = body[i];
    // A backslash turns the next mask character into a literal, so an escaped 9 is no input place.
    if (c == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    if (kinds.contains(c)) places.push_back(c);
  }
  return places;
}

// Required and optional places (upper and lower case letters, 9 and 0) are tested alike: this
// judges the character, not whether the mask ends up filled.
bool placeTakes(QChar place, QChar c) {
  switch (place.toLatin1()) {
    case 'A':
    case 'a': return c.isLetter();
    case 'N':
    case 'n': return c.isLetterOrNumber();
    case 'X':
    case 'x': return c.isPrint();
    case '9':
    case '0': return isDigit(c);
    case 'D':
    case 'd': return isDigit(c) && c != QLatin1Char('0');
    case 'H':
    case 'h': return isDigit(c) || QStringLiteral("abcdefABCDEF").contains(c);
    case 'B':
    case 'b': return c == QLatin1Char('0') || c == QLatin1Char('1');
    case '#': return isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-');
    default: return false;
  }
}

// How many input places of a masked field lie from text position `from` on.
int placesFrom(const QLineEdit* field, int from) {
  // The display text holds one character per mask position; the places
  // are the positions that are not the mask's literals.
  const QString body = field->inputMask().section(QLatin1Char(';'), 0, 0);
  constexpr QStringView kinds = u"AaNnXx90DdHhBb#";
  constexpr QStringView modifiers = u"<>!";
  // In the mask "00/00/0000" with from at 3, the places at 3, 4 and 6 to 9 count, which gives 6.
  // Case modifiers take up no position in the text; an escaped character takes one.
  int position = 0, count = 0;
  for (qsizetype i = 0; i < body.size(); ++i) {
    const QChar c = body[i];
    if (modifiers.contains(c)) continue;
    bool isPlace = false;
    if (c == QLatin1Char('\\')) ++i;
    else isPlace = kinds.contains(c);
    if (isPlace && position >= from) ++count;
    ++position;
  }
  return count;
}

// The last two reasons depend on the field and are found by pasteInto; the others come from
// reading the text alone.
enum class Refusal { None, Lines, NotDigits, NotMoney, TooLong, NotTaken };

// Line breaks and runs of blanks become single blanks, so text of several lines can be quoted on
// one. The cut text is 57 characters and three dots, 60 again.
QString shown(const QString& text) {
  const QString t = text.simplified();
  return t.size() > 60 ? t.left(57) + QStringLiteral("...") : t;
}

void tell(const QLineEdit* field, Refusal refusal, const QString& pasted) {
  const QString name = fieldNameOf(field);
  const QString in = name.isEmpty() ? QStringLiteral("neste campo") : QStringLiteral("no campo \"%1\"").arg(name);
  const QString what = QStringLiteral("\"%1\"").arg(shown(pasted));
  QString text;
  switch (refusal) {
    case Refusal::Lines:
      text = QString::fromUtf8("O texto copiado tem mais de uma linha, ou uma tabulação, e só se cola %1 "
                               "uma linha com um valor. Nada foi colado: copie um valor de cada vez.")
                 .arg(in);
      break;
    case Refusal::NotDigits:
      // Passing both values to one arg call fills the places in a single pass, so a "%2" inside
      // the pasted text is shown as it is.
      text = QString::fromUtf8("%1 não pode ser colado %2, que recebe somente números (com ou sem os pontos, "
                               "barras e traços de CPF, CNPJ, CEP, PIS ou data). Nada foi colado.")
                 .arg(what, in);
      break;
    case Refusal::NotMoney:
      text = QString::fromUtf8("%1 não pode ser colado %2, que recebe um valor escrito como 1.234,56 ou "
                               "1234.56, com até duas casas decimais. Nada foi colado.")
                 .arg(what, in);
      break;
    case Refusal::TooLong:
      text = QString::fromUtf8("%1 não cabe %2. Nada foi colado.").arg(what, in);
      break;
    case Refusal::NotTaken:
      text = QString::fromUtf8("%1 não pode ser colado %2: o campo não aceita esses caracteres. Nada foi colado.")
                 .arg(what, in);
      break;
    case Refusal::None: return;
  }
  showMessage(text, DialogType::Warning, Button::Ok);
}

// The label nearest before the field: on its line to its left, else above
// it, among the labels of its parent.
QString labelBefore(const QWidget* field) {
  const QWidget* parent = field->parentWidget();
  if (!parent) return {};
  // Geometry is relative to the parent, so it compares directly only with siblings; that is why
  // the search stays among direct children.
  const QRect f = field->geometry();
  const QLabel* left = nullptr;
  const QLabel* above = nullptr;
  for (const QLabel* l : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (l->isHidden() || l->text().trimmed().isEmpty()) continue;
    const QRect g = l->geometry();
    // A label is on the field's line when its middle lies within the field's height; its right
    // edge may overlap the field by two pixels.
    if (g.center().y() >= f.top() && g.center().y() <= f.bottom() && g.right() <= f.left() + 2) {
      if (!left || g.right() > left->geometry().right()) left = l;
    } else if (g.bottom() <= f.top() + 2 && g.left() < f.right() && g.right() > f.left()) {
      if (!above || g.bottom() > above->geometry().bottom()) above = l;
    }
  }
  // A label on the left wins over one above, however near the latter is.
  return left ? left->text() : above ? above->text() : QString();
}

QString plainCaption(QString t) {
  if (Qt::mightBeRichText(t)) t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  // A doubled ampersand stands for a real one, so it is set aside while the shortcut marks are
  // removed: "P&&D &Nome:" ends as "P&D Nome".
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  t = t.simplified();
  while (!t.isEmpty() && (t.back() == QLatin1Char(':') || t.back() == QLatin1Char('-') || t.back() == QLatin1Char(' ')))
    t.chop(1);
  return t;
}

} // namespace

void setPasteKind(QLineEdit* field, PasteKind kind) { field->setProperty(kPasteKind, static_cast<int>(kind)); }

PasteKind pasteKindOf(const QLineEdit* field) {
  // A kind told by the window wins over the mask. Money has to be told, since a mask yields Digits
  // or Text.
  const QVariant told = field->property(kPasteKind);
  if (told.isValid()) return static_cast<PasteKind>(told.toInt());
  const std::vector<QChar> places = maskPlaces(field->inputMask());
  // "000.000-00" gives Digits and "AA-0000" gives Text. Without the emptiness test, a field with
  // no mask would count as Digits, because all_of is true on nothing.
  const bool digits = !places.empty() && std::all_of(places.begin(), places.end(), [](QChar p) {
    return p == QLatin1Char('9') || p == QLatin1Char('0') || p == QLatin1Char('D') || p == QLatin1Char('d');
  });
  return digits ? PasteKind::Digits : PasteKind::Text;
}

void setFieldName(QWidget* field, const QString& name) { field->setProperty(kFieldName, name); }

// Goes from what was stated outright to what is guessed from the layout. The result may be empty;
// tell then says "neste campo".
QString fieldNameOf(const QWidget* field) {
  const QString told = field->property(kFieldName).toString();
  if (!told.isEmpty()) return told;
  for (const QLabel* l : field->window()->findChildren<QLabel*>())
    if (l->buddy() == field && !plainCaption(l->text()).isEmpty()) return plainCaption(l->text());
  if (!field->accessibleName().isEmpty()) return field->accessibleName();
  return plainCaption(labelBefore(field));
}

PasteReading readPaste(const QString& pasted, PasteKind kind) {
  PasteReading r;
  // Trimming comes before the search for breaks, so the line end that often follows a copied cell
  // does no harm: "123\n" reads as 123, while "12\n34" is refused.
  const QString t = pasted.trimmed();
  if (std::any_of(t.begin(), t.end(), breaksLine)) {
    r.refusal = PasteReading::Refusal::Lines;
    return r;
  }
  switch (kind) {
    case PasteKind::Text: r.text = t; break;
    case PasteKind::Digits:
      r.text = readDigits(t);
      // Empty text means a refusal only when there was something to read; a blank paste comes back
      // empty with no refusal set.
      if (r.text.isEmpty() && !t.isEmpty()) r.refusal = PasteReading::Refusal::NotDigits;
      break;
    case PasteKind::Money:
      r.text = readMoney(t);
      if (r.text.isEmpty() && !t.isEmpty()) r.refusal = PasteReading::Refusal::NotMoney;
      break;
  }
  return r;
}

// Answers false for a refusal or a field that cannot be edited, and true also when there was
// nothing to paste.
bool pasteInto(QLineEdit* field, QClipboard::Mode mode) {
  if (!field || field->isReadOnly() || !field->isEnabled()) return false;
  const QString pasted = QGuiApplication::clipboard()->text(mode);
  if (pasted.trimmed().isEmpty()) return true;
  const PasteKind kind = pasteKindOf(field);
  const PasteReading reading = readPaste(pasted, kind);
  switch (reading.refusal) {
    case PasteReading::Refusal::None: break;
    case PasteReading::Refusal::Lines: tell(field, Refusal::Lines, pasted); return false;
    case PasteReading::Refusal::NotDigits: tell(field, Refusal::NotDigits, pasted); return false;
    case PasteReading::Refusal::NotMoney: tell(field, Refusal::NotMoney, pasted); return false;
  }
  const QString in = reading.text;
  if (in.isEmpty()) return true;
  // A value field holds one value: the amount pasted takes the whole field.
  if (kind == PasteKind::Money) field->selectAll();
  // insert replaces the selection, so the tests measure from where the selection begins, not from
  // the caret.
  const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
  if (!field->inputMask().isEmpty()) {
    const std::vector<QChar> places = maskPlaces(field->inputMask());
    const int room = placesFrom(field, start);
    // Besides refusing long text, this keeps the index below inside the list of places.
    if (in.size() > room) {
      tell(field, Refusal::TooLong, pasted);
      return false;
    }
    // Each character must suit the place it lands on.
    int place = static_cast<int>(places.size()) - room;
    // The places left of the start are the total less the room: in "00/00/0000" from position 3, 8
    // - 6 = 2, so the first character is tested against the third place.
    for (QChar c : in)
      if (!placeTakes(places[static_cast<size_t>(place++)], c)) {
        tell(field, Refusal::NotTaken, pasted);
        return false;
      }
  } else {
    const int length = static_cast<int>(field->selectedText().size());
    const QString text = field->text();
    QString after = text.left(start) + in + text.mid(start + length);
    // Tested beforehand because QLineEdit cuts text at its maximum length, which would leave part
    // of a value in the field.
    if (after.size() > field->maxLength()) {
      tell(field, Refusal::TooLong, pasted);
      return false;
    }
    if (const QValidator* v = field->validator()) {
      int at = static_cast<int>(start + in.size());
      // Intermediate passes, as it does while typing. validate may change both of its arguments,
      // so it gets local copies.
      if (v->validate(after, at) == QValidator::Invalid) {
        // The first character the field refuses: refused alone, the field
        // does not take it; taken alone, the text is longer than the field
        // takes (what it shows, or types).
        const QString before = text.left(start), rest = text.mid(start + length);
        Refusal why = Refusal::NotTaken;
        // With a validator for up to three digits and an empty field, "1234" first fails at
        // "1234"; "4" alone passes, so the reason is TooLong. "12x" fails at the x, which also
        // fails alone, so it is NotTaken.
        for (qsizetype k = 1; k <= in.size(); ++k) {
          QString prefix = before + in.left(k) + rest;
          int end = static_cast<int>(start + k);
          if (v->validate(prefix, end) != QValidator::Invalid) continue;
          QString alone = before + in[k - 1] + rest;
          end = start + 1;
          why = v->validate(alone, end) == QValidator::Invalid ? Refusal::NotTaken : Refusal::TooLong;
          break;
        }
        tell(field, why, pasted);
        return false;
      }
    }
  }
  field->insert(in);
  return true;
}

} // namespace platform::keyboard
