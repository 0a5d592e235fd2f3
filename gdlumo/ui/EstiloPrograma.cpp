#include "gdlumo/ui/EstiloPrograma.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace gdlumo {

namespace {

// Thick enough to be seen beside the list's own outline.
constexpr int kMarcaLista = 2;

// A list, or a box of several lines (read-only ones show no caret).
bool areaComFoco(const QStyleOption* opcao, const QWidget* controle) {
  return qobject_cast<const QAbstractScrollArea*>(controle) && (opcao->state & QStyle::State_HasFocus);
}

QColor corMarca(const QPalette& paleta) { return paleta.color(QPalette::Active, QPalette::Highlight).darker(170); }

// The list whose rows the painter paints: a tree that shows the focus across
// the whole row draws its frame naming no control, on the list's viewport.
const QAbstractItemView* listaDaPintura(const QPainter* pintor) {
  const auto* area = dynamic_cast<const QWidget*>(pintor->device());
  return area ? qobject_cast<const QAbstractItemView*>(area->parentWidget()) : nullptr;
}

// A solid frame `largura` pixels wide along the inside of `r`.
void molduraCheia(const QColor& cor, const QRect& r, int largura, QPainter* pintor) {
  pintor->fillRect(QRect(r.left(), r.top(), r.width(), largura), cor);
  pintor->fillRect(QRect(r.left(), r.bottom() - largura + 1, r.width(), largura), cor);
  pintor->fillRect(QRect(r.left(), r.top(), largura, r.height()), cor);
  pintor->fillRect(QRect(r.right() - largura + 1, r.top(), largura, r.height()), cor);
}

// The classic dotted frame, in a colour that stands out from what it lies on.
void molduraPontilhada(const QColor& cor, const QRect& area, QPainter* pintor) {
  pintor->save();
  QPen caneta(cor);
  caneta.setStyle(Qt::DotLine);
  pintor->setPen(caneta);
  pintor->setBrush(Qt::NoBrush);
  pintor->setRenderHint(QPainter::Antialiasing, false);
  pintor->drawRect(area.adjusted(0, 0, -1, -1));
  pintor->restore();
}

} // namespace

TEstiloPrograma::TEstiloPrograma() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
  // A click clears the window's "keyboard moved the focus" mark, which
  // hides the focus marks; the clerk goes on with the keyboard from there,
  // so the focus stays marked whatever moved it.
  connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* novo) {
    if (!novo) return;
    QWidget* janela = novo->window();
    if (janela->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    janela->setAttribute(Qt::WA_KeyboardFocusChange);
    novo->update();
  });
}

void TEstiloPrograma::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                                   const QWidget* controle) const {
  if (elemento == PE_FrameFocusRect) {
    if (qobject_cast<const QAbstractButton*>(controle) || qobject_cast<const QTabBar*>(controle)) {
      molduraPontilhada(opcao->palette.color(QPalette::WindowText), opcao->rect, pintor);
      return;
    }
    if (qobject_cast<const QAbstractItemView*>(controle) || listaDaPintura(pintor)) {
      // A row's frame: on the selection's colour when the row is selected.
      const bool selecionada = opcao->state & State_Selected;
      molduraPontilhada(opcao->palette.color(selecionada ? QPalette::HighlightedText : QPalette::Text), opcao->rect,
                        pintor);
      return;
    }
  }
  QProxyStyle::drawPrimitive(elemento, opcao, pintor, controle);
  // Fusion's focused box outline is a pale blue beside the grey one, and a
  // read-only box has no caret: the focused box is framed as a list is.
  if (elemento == PE_PanelLineEdit && (opcao->state & State_HasFocus) && qobject_cast<const QLineEdit*>(controle))
    molduraCheia(corMarca(opcao->palette), opcao->rect, kMarcaLista, pintor);
}

void TEstiloPrograma::drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                                  const QWidget* controle) const {
  QProxyStyle::drawControl(elemento, opcao, pintor, controle);
  // Fusion draws no focus frame on a push button; its focus gets one here.
  if (elemento == CE_PushButton && (opcao->state & State_HasFocus)) {
    QStyleOptionFocusRect foco;
    foco.QStyleOption::operator=(*opcao);
    foco.rect = subElementRect(SE_PushButtonFocusRect, opcao, controle);
    proxy()->drawPrimitive(PE_FrameFocusRect, &foco, pintor, controle);
  }
  // A focused list is framed all round, rows or none, and so is a box of
  // several lines.
  if (elemento == CE_ShapedFrame && areaComFoco(opcao, controle))
    molduraCheia(corMarca(opcao->palette), opcao->rect, kMarcaLista, pintor);
  // Fusion only tints the focused tab; it gets the dotted frame inside.
  if (elemento == CE_TabBarTab && (opcao->state & State_HasFocus) && qobject_cast<const QTabBar*>(controle)) {
    QStyleOptionFocusRect foco;
    foco.QStyleOption::operator=(*opcao);
    foco.rect = opcao->rect.adjusted(3, 3, -3, -3);
    proxy()->drawPrimitive(PE_FrameFocusRect, &foco, pintor, controle);
  }
}

int TEstiloPrograma::pixelMetric(PixelMetric metrica, const QStyleOption* opcao, const QWidget* controle) const {
  const int valor = QProxyStyle::pixelMetric(metrica, opcao, controle);
  // Room in a list's frame for its focus mark, clear of its rows.
  if (metrica == PM_DefaultFrameWidth && qobject_cast<const QAbstractItemView*>(controle))
    return std::max(valor, kMarcaLista);
  return valor;
}

void TEstiloPrograma::polish(QWidget* controle) {
  QProxyStyle::polish(controle);
  if (controle->isWindow()) controle->installEventFilter(this);
}

void TEstiloPrograma::unpolish(QWidget* controle) {
  controle->removeEventFilter(this);
  QProxyStyle::unpolish(controle);
}

bool TEstiloPrograma::eventFilter(QObject* objeto, QEvent* evento) {
  // Showing a window forgets that the keyboard moved its focus, which
  // hides the focus marks until the next Tab: the focus is shown from the
  // start instead.
  if (evento->type() == QEvent::Show && objeto->isWidgetType())
    static_cast<QWidget*>(objeto)->setAttribute(Qt::WA_KeyboardFocusChange);
  return QProxyStyle::eventFilter(objeto, evento);
}

void AplicaEstiloPrograma() { QApplication::setStyle(new TEstiloPrograma); }

} // namespace gdlumo
