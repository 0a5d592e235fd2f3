#pragma once
// The splash window shown while the program checks its tables and builds its
// windows: no border, centred, 386 by 251, teal, one picture.

#include <QWidget>

namespace gdlumo {

class TfmSplash : public QWidget {
  Q_OBJECT
public:
  explicit TfmSplash(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* evento) override;
};

} // namespace gdlumo
