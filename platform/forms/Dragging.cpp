/*
 * Starts copy drags, either in the system's loop or, while gRecord is set, as entries in a
 * recorder's list, and plays a drop by sending the drag events straight to a widget.
 */
#include "platform/forms/Dragging.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <vector>

namespace platform::forms {
namespace {
// Points into the live recorder's own list. Recorders do not nest: destroying one clears this for
// good.
std::vector<ScriptedDrags::Drag>* gRecord = nullptr;
} // namespace

void startDrag(QWidget* source, QMimeData* data) {
  if (gRecord) {
    gRecord->push_back({source, data});
    return;
  }
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction);
}

ScriptedDrags::ScriptedDrags() {
  gRecord = &drags_;
}

ScriptedDrags::~ScriptedDrags() {
  // Recorded data never reached a QDrag, which would have owned it.
  for (Drag& d : drags_) delete d.data;
  gRecord = nullptr;
}

bool deliverDrop(QWidget* target, const QMimeData* data, QPoint at) {
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) {
    // The target accepted the enter, so it must hear that the drag left.
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
    return false;
  }
  QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

} // namespace platform::forms
