#include "gdlumo/ui/campos/TCaixaMascara.h"

#include <QKeyEvent>

#include <QFocusEvent>
#include <QMouseEvent>

namespace gdlumo {

namespace {

// Characters with a meaning in the box's notation: a literal of the old mask
// that is one of them must be escaped.
bool especialQt(QChar c) { return QStringLiteral("AaNnXx9D0dHhBb#><!\\[]{}").contains(c); }

} // namespace

MascaraTraduzida TraduzMascara(const QString& antiga) {
  MascaraTraduzida t;
  QStringList partes = antiga.split(';');
  const QString mascara = partes.value(0);
  if (partes.size() > 1) t.salvaLiterais = partes[1].trimmed() != "0";
  if (partes.size() > 2) t.branco = partes[2].isEmpty() ? QChar(' ') : partes[2][0];
  for (int i = 0; i < mascara.size(); ++i) {
    QChar c = mascara[i];
    auto literal = [&](QChar l) {
      t.mascara += especialQt(l) ? QString("\\") + l : QString(l);
      t.literais += l;
    };
    auto lugar = [&](QChar q) {
      t.mascara += q;
      t.literais += QChar(0);
    };
    if (c == '\\' && i + 1 < mascara.size()) literal(mascara[++i]);
    else if (c == '<' && i + 1 < mascara.size() && mascara[i + 1] == '>') {
      t.mascara += '!';
      ++i;
    } else if (c == '>' || c == '<') t.mascara += c;
    else if (c == '!') continue; // blank handling of the old boxes: nothing to do here
    else if (c == '0') lugar('9');
    else if (c == '9') lugar('0');
    else if (c == '#') lugar('#');
    else if (c == 'L') lugar('A');
    else if (c == 'l') lugar('a');
    else if (c == 'A') lugar('N');
    else if (c == 'a') lugar('n');
    else if (c == 'C') lugar('X');
    else if (c == 'c') lugar('x');
    else if (c == '_') literal(' ');
    else literal(c);
  }
  if (!t.mascara.isEmpty()) t.mascara += ';' + QString(t.branco);
  return t;
}

TCaixaMascara::TCaixaMascara(QWidget* parent) : QLineEdit(parent) {}

TCaixaMascara::TCaixaMascara(const QString& mascaraAntiga, QWidget* parent) : QLineEdit(parent) {
  DefineMascara(mascaraAntiga);
}

void TCaixaMascara::DefineMascara(const QString& mascaraAntiga) {
  antiga_ = mascaraAntiga;
  traducao_ = TraduzMascara(mascaraAntiga);
  setInputMask(traducao_.mascara);
  cursorNoPrimeiroBranco();
}

QString TCaixaMascara::Valor() const {
  if (traducao_.mascara.isEmpty()) return text();
  QString mostrado = displayText();
  QString valor;
  for (int i = 0; i < mostrado.size(); ++i) {
    bool literal = i < traducao_.literais.size() && traducao_.literais[i] != QChar(0);
    if (literal) {
      if (traducao_.salvaLiterais) valor += mostrado[i];
    } else if (mostrado[i] != traducao_.branco) {
      valor += mostrado[i];
    } else {
      valor += ' ';
    }
  }
  while (valor.endsWith(' ')) valor.chop(1);
  return valor;
}

void TCaixaMascara::DefineValor(const QString& valor) {
  if (traducao_.mascara.isEmpty() || traducao_.salvaLiterais) {
    setText(valor);
    cursorNoPrimeiroBranco();
    return;
  }
  // Put the literals back between the stored characters.
  QString texto;
  int j = 0;
  for (int i = 0; i < traducao_.literais.size(); ++i) {
    if (traducao_.literais[i] != QChar(0)) texto += traducao_.literais[i];
    else texto += j < valor.size() ? valor[j++] : QChar(' ');
  }
  setText(texto);
  cursorNoPrimeiroBranco();
}

void TCaixaMascara::focusInEvent(QFocusEvent* evento) {
  QLineEdit::focusInEvent(evento);
  if (vazia()) cursorNoPrimeiroBranco();
}

void TCaixaMascara::mousePressEvent(QMouseEvent* evento) {
  QLineEdit::mousePressEvent(evento);
  if (evento->button() == Qt::LeftButton && vazia()) cursorNoPrimeiroBranco();
}

// End goes to just after the last place filled, where typing goes on: past
// the mask's blank places a key types nothing.
void TCaixaMascara::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_End && !traducao_.mascara.isEmpty() &&
      (evento->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
    const QString mostrado = displayText();
    int fim = 0;
    for (int i = 0; i < mostrado.size() && i < traducao_.literais.size(); ++i)
      if (traducao_.literais[i] == QChar(0) && mostrado[i] != traducao_.branco) fim = i + 1;
    // The first place from there that takes a character.
    while (fim < traducao_.literais.size() && fim < mostrado.size() && traducao_.literais[fim] != QChar(0)) ++fim;
    if (fim >= mostrado.size()) fim = static_cast<int>(mostrado.size());
    const int de = cursorPosition();
    if (!(evento->modifiers() & Qt::ShiftModifier)) setCursorPosition(fim);
    else if (fim >= de) cursorForward(true, fim - de);
    else cursorBackward(true, de - fim);
    evento->accept();
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

bool TCaixaMascara::vazia() const {
  if (traducao_.mascara.isEmpty()) return false;
  const QString mostrado = displayText();
  for (int i = 0; i < mostrado.size() && i < traducao_.literais.size(); ++i)
    if (traducao_.literais[i] == QChar(0) && mostrado[i] != traducao_.branco) return false;
  return true;
}

// A box whose mask or value changes while the clerk is in it (a form swaps
// masks as the focus arrives) takes what is typed from its first unfilled
// place: the cursor a new text leaves at the end would swallow every key.
void TCaixaMascara::cursorNoPrimeiroBranco() {
  if (traducao_.mascara.isEmpty() || !hasFocus()) return;
  const QString mostrado = displayText();
  for (int i = 0; i < mostrado.size() && i < traducao_.literais.size(); ++i)
    if (traducao_.literais[i] == QChar(0) && mostrado[i] == traducao_.branco) {
      setCursorPosition(i);
      return;
    }
}

} // namespace gdlumo
