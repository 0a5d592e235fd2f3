#pragma once
// Whether the focused control shows the focus, judged from the control
// itself: its image with the focus against its image without it.
//
// - Something must differ: a container, a panel or an empty tab stop
//   draws nothing for the focus and fails.
// - The mark must stand out: some of the pixels that differ differ with a
//   contrast ratio of at least 3:1 (relative luminance as for screen
//   colours), the usual floor for a part of a control that must be seen.
//   A box the clerk types into shows the focus by its caret as well, so
//   only the first rule is asked of it.
// - A list is marked all round (an empty one as well), and the frame of its
//   current row stands out by the same measure.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>

namespace marca_foco {

inline double Luminancia(QRgb cor) {
  const auto canal = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * canal(qRed(cor)) + 0.7152 * canal(qGreen(cor)) + 0.0722 * canal(qBlue(cor));
}

inline double Contraste(QRgb a, QRgb b) {
  const double la = Luminancia(a), lb = Luminancia(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline constexpr double kContrasteMinimo = 3.0;

struct Diferenca {
  int pixels = 0;          // pixels that differ
  int nitidos = 0;         // ... with a contrast of at least 3:1
  bool lados[4] = {};      // a clear one within 3 pixels of each side
};

inline Diferenca Compara(const QImage& com, const QImage& sem, const QRect& area) {
  Diferenca d;
  const QRect r = area.intersected(com.rect()).intersected(sem.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb a = com.pixel(x, y), b = sem.pixel(x, y);
      if (a == b) continue;
      ++d.pixels;
      if (Contraste(a, b) < kContrasteMinimo) continue;
      ++d.nitidos;
      d.lados[0] = d.lados[0] || x - r.left() < 3;
      d.lados[1] = d.lados[1] || y - r.top() < 3;
      d.lados[2] = d.lados[2] || r.right() - x < 3;
      d.lados[3] = d.lados[3] || r.bottom() - y < 3;
    }
  return d;
}

inline bool EntradaDeTexto(const QWidget* w) {
  if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
  return false;
}

inline std::string Nome(const QWidget* w) {
  std::string nome = w->metaObject()->className();
  if (!w->objectName().isEmpty()) nome += " " + w->objectName().toStdString();
  if (auto* pai = w->parentWidget(); pai && !pai->objectName().isEmpty())
    nome += " in " + pai->objectName().toStdString();
  return nome;
}

inline QImage Imagem(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Empty when the focused control `w` shows the focus; else what is wrong.
// `linhaAtual`: a list's current row must show it too.
// Its image without the focus is taken with the focus nowhere (no field
// is left for another control, so no check runs), then the focus comes
// back as Tab brings it.
inline std::string SemMarca(QWidget* w, bool linhaAtual = true) {
  if (QApplication::focusWidget() != w) return Nome(w) + ": does not have the focus";
  const QImage com = Imagem(w);
  w->clearFocus();
  QApplication::processEvents();
  const QImage sem = Imagem(w);
  w->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const Diferenca d = Compara(com, sem, com.rect());

  if (d.pixels == 0) return Nome(w) + ": nothing marks the focus";
  if (EntradaDeTexto(w)) return {};
  if (d.nitidos == 0) return Nome(w) + ": the focus mark is faint";
  if (auto* lista = qobject_cast<QAbstractItemView*>(w)) {
    if (!std::all_of(std::begin(d.lados), std::end(d.lados), [](bool l) { return l; }))
      return Nome(w) + ": the list is not marked all round";
    const QModelIndex atual = lista->currentIndex();
    if (linhaAtual && atual.isValid()) {
      const QRect linha = lista->visualRect(atual).translated(lista->viewport()->mapTo(lista, QPoint()));
      if (Compara(com, sem, linha.intersected(lista->viewport()->geometry())).nitidos == 0)
        return Nome(w) + ": the frame of its current row is faint";
    }
  }
  return {};
}

} // namespace marca_foco
