#pragma once
// The masked field box. Masks are written as the forms have always written
// them, "mask;save literals;blank" ("99;0;_", "00/00/0000;1;_"), and are
// translated to the box's own notation: '0' a required digit, '9' an
// optional digit, 'L'/'l' a letter, 'A'/'a' a letter or digit, 'C'/'c' any
// character, '#' a digit or sign, '>' '<' case, "<>" no case, '\' the next
// character literally, anything else a literal. With "save literals" 0 the
// value leaves the literals out.

#include <QLineEdit>

namespace gdlumo {

struct MascaraTraduzida {
  QString mascara;      // the box's notation
  bool salvaLiterais = true;
  QChar branco = '_';
  QString literais;     // per position of the text: the literal, or '\0' for an input place
};

MascaraTraduzida TraduzMascara(const QString& mascaraAntiga);

class TCaixaMascara : public QLineEdit {
  Q_OBJECT
public:
  explicit TCaixaMascara(QWidget* parent = nullptr);
  TCaixaMascara(const QString& mascaraAntiga, QWidget* parent);

  void DefineMascara(const QString& mascaraAntiga);
  const QString& MascaraAntiga() const { return antiga_; }

  // The text as stored: without literals when the mask says so, without
  // unfilled places and trailing blanks.
  QString Valor() const;
  // Fills the box from a stored value (literals left out when the mask does
  // not save them).
  void DefineValor(const QString& valor);

protected:
  // An empty box is entered on its first place, wherever the click lands:
  // digits typed from the middle would run past the mask's end and be lost.
  void focusInEvent(QFocusEvent* evento) override;
  // End: just after the last place filled, where typing goes on.
  void keyPressEvent(QKeyEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;

private:
  void cursorNoPrimeiroBranco();
  // No place of the mask holds a character.
  bool vazia() const;

  QString antiga_;
  MascaraTraduzida traducao_;
};

} // namespace gdlumo
