#pragma once
// A seven-segment display: the text is drawn from its last character
// leftwards in cells 16 pixels wide, the last in cell 12; a digit takes a
// cell, "," and "." sit at the right edge of the digit to their left, "-"
// lights the middle segment of the cell left of the digits. Drawn without
// antialiasing, so every segment keeps its exact pixels.

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace vesk {

class TCLEDLabel : public QWidget {
  Q_OBJECT
public:
  explicit TCLEDLabel(QWidget* parent = nullptr);

  static constexpr int kLarguraCelula = 16;
  static constexpr int kUltimaCelula = 12;
  // Bit i lights segment i: 0 top, 1 upper right, 2 lower right, 3 bottom,
  // 4 lower left, 5 upper left, 6 middle.
  static int MascaraDigito(int digito);

  int BorderGap() const { return borderGap_; }
  void DefineBorderGap(int gap);
  QColor OnColor() const { return onColor_; }
  void DefineOnColor(const QColor& cor);
  QColor BackGroundColor() const { return backGroundColor_; }
  void DefineBackGroundColor(const QColor& cor);
  QColor OffColor() const { return offColor_; }
  void DefineOffColor(const QColor& cor);
  QString Text() const { return text_; }
  void DefineText(const QString& texto);
  QString Caption() const { return text_; }
  void DefineCaption(const QString& texto) { DefineText(texto); }
  // Shows "Erro" instead of the text while set.
  bool Erro() const { return erro_; }
  void DefineErro(bool erro);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void DesenhaDigito(QPainter& p, int celula, int mascara) const;
  void DesenhaSegmento(QPainter& p, int celula, int segmento, const QColor& cor) const;
  void DesenhaErro(QPainter& p) const;
  int Esquerda(int celula) const { return celula * kLarguraCelula + borderGap_; }

  int borderGap_ = 1;
  QColor onColor_ = Qt::black;
  QColor backGroundColor_;
  QColor offColor_;
  QString text_ = QStringLiteral("8");
  bool erro_ = false;
};

} // namespace vesk
