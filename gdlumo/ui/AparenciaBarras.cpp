/*
 * Gives bars their look: icons with a pale disabled version, and menu texts whose mnemonic
 * underline stays visible under letters that reach below the baseline. The two parts share no
 * state.
 */
#include "gdlumo/ui/AparenciaBarras.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace gdlumo {

QIcon IconeDeBarra(const QIcon& icone, QSize tamanho) {
  QIcon resultado;
  // The double size gives the icon a sharper picture to choose on dense screens.
  for (const QSize s : {tamanho, tamanho * 2}) {
    const QPixmap normal = icone.pixmap(s);
    if (normal.isNull()) continue;
    resultado.addPixmap(normal, QIcon::Normal);
    // Grey, light and half transparent: unmistakably out of use on the bar.
    QImage imagem = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < imagem.height(); ++y) {
      auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
      for (int x = 0; x < imagem.width(); ++x) {
        // Brings the grey to a third of its distance from white: black 0 becomes 170, white stays
        // 255. The alpha below falls to 9/20, so 255 becomes 114.
        const int cinza = 255 - (255 - qGray(linha[x])) / 3;
        linha[x] = qRgba(cinza, cinza, cinza, qAlpha(linha[x]) * 9 / 20);
      }
    }
    resultado.addPixmap(QPixmap::fromImage(imagem), QIcon::Disabled);
  }
  return resultado;
}

void TEstiloBarraMenu::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                    bool enabled, const QString& text, QPalette::ColorRole textRole) const {
  QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
  if (!(flags & Qt::TextShowMnemonic) || (flags & Qt::TextHideMnemonic)) return;
  QString mostrado;
  qsizetype posicao = -1;
  // Rebuilds the text as shown and notes where the first mnemonic letter lands in it. "&&" stands
  // for a plain ampersand and marks nothing: "A&&B &C" shows "A&B C" with position 4.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
      ++i;
      if (text[i] != QLatin1Char('&') && posicao < 0) posicao = mostrado.size();
    }
    mostrado += text[i];
  }
  if (posicao < 0) return;
  const QFontMetrics fm = painter->fontMetrics();
  const QRect letra = fm.boundingRect(mostrado[posicao]);  // from the baseline down
  // Both values are measured downwards from the baseline, so a letter ending above the underline
  // needs no second line.
  if (letra.bottom() < fm.underlinePos()) return;          // the usual underline shows
  const QRect area = itemTextRect(fm, rect, flags, enabled, text);
  const int base = area.y() + fm.ascent();
  // Under the whole letter, its hook included, clear of it.
  const int origem = area.x() + fm.horizontalAdvance(mostrado.left(posicao));
  // The left bearing may be negative, when the glyph starts before its origin; the line then
  // starts further left as well.
  const int esquerda = origem + std::min(0, letra.left()) - 1;
  const int direita = origem + std::max(fm.horizontalAdvance(mostrado[posicao]) - 1, letra.right()) + 1;
  // The pen is centred on y, so half its width is added to keep the gap below the letter: with
  // bottom 3 and width 1 the line lies 6 below the baseline.
  const int y = base + letra.bottom() + 3 + fm.lineWidth() / 2;
  const QPalette::ColorRole papel = textRole == QPalette::NoRole ? QPalette::WindowText : textRole;
  painter->save();
  painter->setPen(QPen(palette.color(enabled ? QPalette::Active : QPalette::Disabled, papel), fm.lineWidth()));
  painter->drawLine(esquerda, y, direita, y);
  painter->restore();
}

} // namespace gdlumo
