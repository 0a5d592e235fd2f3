#pragma once
// The progress bar of every long operation. Minimum, maximum and position are
// 64-bit so byte counts of large files can be given directly; setting the
// position repaints only when the whole percentage changes.

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <stdexcept>

namespace vesk {

class EInvalidOperation : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TGauge : public QWidget {
  Q_OBJECT
public:
  enum class TGaugeKind { Text = 0, HorizontalBar = 1, VerticalBar = 2, Pie = 3, Needle = 4 };
  enum class TBorderStyle { None, Single };

  explicit TGauge(QWidget* owner = nullptr);

  TGaugeKind Kind() const { return kind_; }
  void SetKind(TGaugeKind k);
  bool ShowText() const { return showText_; }
  void SetShowText(bool v);
  TBorderStyle BorderStyle() const { return border_; }
  void SetBorderStyle(TBorderStyle b);
  QColor ForeColor() const { return fore_; }
  void SetForeColor(const QColor& c);
  QColor BackColor() const { return back_; }
  void SetBackColor(const QColor& c);

  std::int64_t MinValue() const { return min_; }
  std::int64_t MaxValue() const { return max_; }
  std::int64_t Progress() const { return progress_; }
  void SetMinValue(std::int64_t v);
  void SetMaxValue(std::int64_t v);
  void SetProgress(std::int64_t v);
  std::int64_t PercentDone() const;

  // While the owner form is being loaded, range checks are not made.
  void SetLoading(bool loading) { loading_ = loading; }
  // Number of repaints asked for so far (what setters cost).
  int RepaintCount() const { return repaints_; }

  // The picture as painted, for checks and previews.
  QImage Render() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void Repaint();
  int Share(int length) const;

  TGaugeKind kind_ = TGaugeKind::HorizontalBar;
  bool showText_ = true;
  TBorderStyle border_ = TBorderStyle::Single;
  QColor fore_ = Qt::black;
  QColor back_ = Qt::white;
  std::int64_t min_ = 0;
  std::int64_t max_ = 100;
  std::int64_t progress_ = 0;
  bool loading_ = false;
  int repaints_ = 0;
};

} // namespace vesk
