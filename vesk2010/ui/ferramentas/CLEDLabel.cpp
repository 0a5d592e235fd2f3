/*
 * Paints a number as lit and unlit segments. The setters store a colour, gap or text and ask for a
 * repaint; painting then walks the text from right to left, turns each digit into a bit mask and
 * draws its seven polygons. The error word goes through the same digit drawing with masks of its
 * own.
 */
#include "vesk2010/ui/ferramentas/CLEDLabel.h"

#include <QPainter>
#include <QPolygon>

#include <array>

namespace vesk {

namespace {
// Four corners of each segment, from the cell's left edge (plus the gap) and
// the control's top.
constexpr std::array<std::array<QPoint, 4>, 7> kSegmentos{{
    {{{3, 1}, {9, 1}, {10, 2}, {2, 2}}},       // top
    {{{11, 3}, {11, 11}, {10, 11}, {10, 3}}},  // upper right
    {{{11, 14}, {11, 23}, {10, 23}, {10, 14}}},  // lower right
    {{{3, 25}, {9, 25}, {10, 24}, {2, 24}}},   // bottom
    {{{1, 14}, {1, 23}, {2, 23}, {2, 14}}},    // lower left
    {{{1, 3}, {1, 11}, {2, 11}, {2, 3}}},      // upper left
    {{{4, 12}, {8, 12}, {9, 13}, {3, 13}}},    // middle
}};
constexpr int kMeio = 6;
// Indexed by the digit. The 7 is 39 = 1 + 2 + 4 + 32: top, both right segments and the upper left
// one.
constexpr std::array<int, 10> kMascaras{63, 6, 91, 79, 102, 109, 125, 39, 127, 111};
// "Erro" in cells 9 to 12.
constexpr std::array<int, 4> kMascarasErro{121, 80, 80, 92};
} // namespace

TCLEDLabel::TCLEDLabel(QWidget* parent) : QWidget(parent) {
  backGroundColor_ = palette().color(QPalette::Button);
  // Unlit segments start invisible, in the background's colour. A later change of background does
  // not carry over to them.
  offColor_ = backGroundColor_;
  resize(15, 34);
}

int TCLEDLabel::MascaraDigito(int digito) { return digito >= 0 && digito <= 9 ? kMascaras[static_cast<std::size_t>(digito)] : 0; }

void TCLEDLabel::DefineBorderGap(int gap) {
  borderGap_ = gap;
  update();
}

void TCLEDLabel::DefineOnColor(const QColor& cor) {
  onColor_ = cor;
  update();
}

void TCLEDLabel::DefineBackGroundColor(const QColor& cor) {
  backGroundColor_ = cor;
  update();
}

void TCLEDLabel::DefineOffColor(const QColor& cor) {
  offColor_ = cor;
  update();
}

void TCLEDLabel::DefineText(const QString& texto) {
  text_ = texto;
  update();
}

void TCLEDLabel::DefineErro(bool erro) {
  erro_ = erro;
  // Clearing the flag asks for no repaint; the text comes back with the next one, such as
  // DefineText causes.
  if (erro) update();
}

void TCLEDLabel::DesenhaSegmento(QPainter& p, int celula, int segmento, const QColor& cor) const {
  QPolygon poligono;
  for (const QPoint& ponto : kSegmentos[static_cast<std::size_t>(segmento)])
    poligono << QPoint(Esquerda(celula) + ponto.x(), ponto.y());
  p.setPen(QPen(cor, 1));
  p.setBrush(cor);
  p.drawPolygon(poligono);
}

void TCLEDLabel::DesenhaDigito(QPainter& p, int celula, int mascara) const {
  for (int s = 0; s < 7; ++s) DesenhaSegmento(p, celula, s, (mascara >> s) & 1 ? onColor_ : offColor_);
}

void TCLEDLabel::DesenhaErro(QPainter& p) const {
  for (std::size_t i = 0; i < kMascarasErro.size(); ++i)
    DesenhaDigito(p, kUltimaCelula - 3 + static_cast<int>(i), kMascarasErro[i]);
}

void TCLEDLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(rect(), backGroundColor_);
  if (erro_) {
    DesenhaErro(p);
    return;
  }
  int celula = kUltimaCelula;
  // Only digits move to the next cell, so at a mark the cell is already that of the digit to its
  // left. In "1,5" the 5 takes cell 12, then the comma is drawn at the right edge of cell 11,
  // where the 1 follows. Blanks are skipped without using a cell, and digits beyond the thirteenth
  // are not drawn.
  for (qsizetype i = text_.size() - 1; i >= 0 && celula >= 0; --i) {
    const QChar c = text_[i];
    const int x = Esquerda(celula);
    if (c >= '0' && c <= '9') {
      DesenhaDigito(p, celula, kMascaras[static_cast<std::size_t>(c.unicode() - '0')]);
      --celula;
    } else if (c == '.') {
      // Both corners belong to the rectangle, so the point is 2 pixels wide and 3 high.
      p.fillRect(QRect(QPoint(x + 14, 23), QPoint(x + 15, 25)), onColor_);
    } else if (c == ',') {
      p.setPen(QPen(onColor_, 1));
      p.setBrush(onColor_);
      p.drawPolygon(QPolygon({QPoint(x + 14, 24), QPoint(x + 14, 26), QPoint(x + 13, 28), QPoint(x + 15, 26),
                              QPoint(x + 15, 24)}));
    } else if (c == '-') {
      DesenhaSegmento(p, celula, kMeio, onColor_);
    }
  }
}

} // namespace vesk
