#pragma once
// The little search animation of the wizards' long checks: a magnifying
// glass sweeping over a form while the check runs. It moves only while it is
// visible (the checks let the window messages run as they go).

#include <QTimer>
#include <QWidget>

namespace gdlumo {

class TAnimacaoPesquisa : public QWidget {
  Q_OBJECT
public:
  explicit TAnimacaoPesquisa(QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

private:
  QTimer relogio_;
  int passo_ = 0;
};

} // namespace gdlumo
