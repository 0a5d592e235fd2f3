/*
 * Checks a progress gauge through its public calls: how values are clamped and turned into a
 * percentage, which ranges are refused, when a repaint is counted and what a rendered image holds.
 * Each test builds its own gauge, but the steps within a test build on the values left by the
 * earlier ones.
 */
#include "vesk2010/ui/Gauge.h"

#include <QImage>
#include <gtest/gtest.h>

using vesk::TGauge;

TEST(TGauge, PercentAndClamping) {
  TGauge g;
  EXPECT_EQ(g.PercentDone(), 0);
  g.SetMaxValue(0);
  g.SetProgress(5);
  EXPECT_EQ(g.Progress(), 0);
  EXPECT_EQ(g.PercentDone(), 0);  // empty range

  // These values do not fit a signed 32-bit integer, so narrower arithmetic would fail here; half
  // of the range must give exactly 50.
  g.SetMaxValue(3'000'000'000LL);
  g.SetProgress(1'500'000'000LL);
  EXPECT_EQ(g.PercentDone(), 50);
  g.SetProgress(4'000'000'000LL);
  EXPECT_EQ(g.Progress(), 3'000'000'000LL);
  g.SetProgress(-5);
  EXPECT_EQ(g.Progress(), 0);
  g.SetMaxValue(3);
  g.SetProgress(2);
  EXPECT_EQ(g.PercentDone(), 66);  // truncated, not rounded
}

TEST(TGauge, RangeChecks) {
  TGauge g;
  g.SetProgress(80);
  EXPECT_THROW(g.SetMinValue(101), vesk::EInvalidOperation);
  try {
    g.SetMaxValue(-1);
    // Ends the test if the negative maximum is accepted; otherwise the message check in the
    // handler would be skipped unnoticed.
    FAIL();
  } catch (const vesk::EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Value must be between 1 and 2147483647");
  }
  g.SetMinValue(90);
  EXPECT_EQ(g.Progress(), 90);  // lifted to the new minimum
  g.SetLoading(true);
  g.SetMinValue(500);  // accepted while the form is loaded
  EXPECT_EQ(g.MinValue(), 500);
}

TEST(TGauge, RepaintsOnlyWhenThePercentageChanges) {
  TGauge g;
  g.SetMaxValue(1000);
  g.SetProgress(10);
  // Progress 10 of 1000 is 1%. Steps to 11 and 19 still truncate to 1%, while 20 gives 2% and one
  // repaint.
  int antes = g.RepaintCount();
  g.SetProgress(11);
  g.SetProgress(19);
  EXPECT_EQ(g.RepaintCount(), antes);
  g.SetProgress(20);
  EXPECT_EQ(g.RepaintCount(), antes + 1);
  g.SetForeColor(Qt::black);  // same value: nothing
  EXPECT_EQ(g.RepaintCount(), antes + 1);
  g.SetForeColor(Qt::blue);
  EXPECT_EQ(g.RepaintCount(), antes + 2);
}

TEST(TGauge, DrawsTheBarAndInvertsTheTextOverIt) {
  TGauge g;
  g.resize(200, 25);
  g.SetForeColor(Qt::blue);
  g.SetProgress(50);
  QImage img = g.Render();
  EXPECT_EQ(QColor(img.pixel(10, 3)), QColor(Qt::blue));    // filled part
  EXPECT_EQ(QColor(img.pixel(190, 3)), QColor(Qt::white));  // empty part
  EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::black));    // frame
  // Somewhere in the middle the "50%" text shows inverted: yellow over blue
  // or black over white.
  bool textoSobreBarra = false, textoSobreFundo = false;
  // Half of 200 pixels puts the bar's edge near x = 100, under the centred text, so either text
  // colour is accepted.
  for (int x = 60; x < 140; ++x)
    for (int y = 5; y < 20; ++y) {
      QColor c(img.pixel(x, y));
      if (c == QColor(Qt::yellow)) textoSobreBarra = true;
      if (c == QColor(Qt::black)) textoSobreFundo = true;
    }
  EXPECT_TRUE(textoSobreBarra || textoSobreFundo);
  g.SetShowText(false);
  g.SetProgress(0);
  img = g.Render();
  EXPECT_EQ(QColor(img.pixel(10, 3)), QColor(Qt::white));
}
