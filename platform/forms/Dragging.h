#pragma once
// Drags between the fields of a window. Starting one goes through a service
// so that tests can record it instead of running the system's drag loop, and
// deliver the drop themselves.

#include <QPoint>
#include <vector>

class QMimeData;
class QWidget;

namespace platform::forms {

// Runs the drag of data (taken over) from source: by default the system's
// drag loop, which returns when the drop is done or cancelled.
void startDrag(QWidget* source, QMimeData* data);

// Test double: records every drag instead of running it.
class ScriptedDrags {
public:
  ScriptedDrags();   // installs itself
  ~ScriptedDrags();  // restores the system's drag loop

  struct Drag {
    QWidget* source;
    QMimeData* data;  // owned by this recorder
  };
  const std::vector<Drag>& started() const { return drags_; }

private:
  std::vector<Drag> drags_;
};

// Delivers a drop as the drag loop would: enter and move over the point of
// target, then the drop when it was accepted. Answers whether it was dropped.
bool deliverDrop(QWidget* target, const QMimeData* data, QPoint at);

} // namespace platform::forms
