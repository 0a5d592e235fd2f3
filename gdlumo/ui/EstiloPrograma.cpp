#include "gdlumo/ui/EstiloPrograma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace gdlumo {

TEstiloPrograma::TEstiloPrograma() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void TEstiloPrograma::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                                   const QWidget* controle) const {
  if (elemento == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(controle)) {
    // The classic dotted frame in the text's colour: seen on any button.
    pintor->save();
    QPen caneta(opcao->palette.color(QPalette::WindowText));
    caneta.setStyle(Qt::DotLine);
    pintor->setPen(caneta);
    pintor->setBrush(Qt::NoBrush);
    pintor->drawRect(opcao->rect.adjusted(0, 0, -1, -1));
    pintor->restore();
    return;
  }
  QProxyStyle::drawPrimitive(elemento, opcao, pintor, controle);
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
