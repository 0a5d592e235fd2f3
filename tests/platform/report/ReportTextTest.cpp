// What report forms add to the engine's texts and pictures: wrapping a text
// into the lines a width holds, a label drawn in another colour, and the
// lines and frames of a page reaching a PDF where they were laid out.
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportText.h"
#include "ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace platform::report;

TEST(ReportText, WrapsAtBlanksKeepsInnerRunsOfBlanksAndCutsAWordWiderThanTheLine) {
  const QFont font = sansFont(8);
  const QFontMetricsF m(font);
  const double width = m.horizontalAdvance(QStringLiteral("abcdefghij"));
  EXPECT_EQ(wrapText(QString(), font, width), QStringList());
  EXPECT_EQ(wrapText(QStringLiteral("abc def ghi"), font, width), (QStringList{"abc def", "ghi"}));
  EXPECT_EQ(wrapText(QStringLiteral("ab.  cd"), font, width), (QStringList{"ab.  cd"}));
  EXPECT_EQ(wrapText(QStringLiteral("abcdefghijklmno x"), font, width), (QStringList{"abcdefghij", "klmno x"}));
  EXPECT_EQ(wrapText(QStringLiteral("abc\r\n  def"), font, width), (QStringList{"abc", "def"}));
  for (const QString& line : wrapText(QString(40, QChar('W')), font, width))
    EXPECT_LE(m.horizontalAdvance(line), width) << line.toStdString();
}

TEST(ReportText, LabelDrawnInItsColourWhereTheEngineWouldPlaceIt) {
  Label label;
  label.rect = {100, 50, 400, 40};
  label.text = QStringLiteral("Cinza");
  label.align = Align::Right;
  label.font = sansFont(12);
  QImage image(600, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    drawLabel(painter, label, QColor(128, 128, 128));
  }
  int left = image.width(), right = -1, top = image.height();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (c == qRgb(255, 255, 255)) continue;
      EXPECT_EQ(qRed(c), qGreen(c));  // grey, never black
      EXPECT_GE(qRed(c), 120);
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
    }
  EXPECT_GE(left, 100);
  EXPECT_NEAR(right, 500, 3);  // right-aligned in its rect
  EXPECT_GE(top, 50);
}

// The header rule of the sample report runs across the page at 24 mm from
// the top (10 mm margin, 14 mm into the header band).
TEST(ReportPdf, LinesAndFramesLandWhereTheyWereLaidOut) {
  reporttest::SampleReport sample(5);
  ASSERT_TRUE(sample.report->prepare());
  testsupport::TempDir dir;
  const QString pdf = QString::fromStdString((dir / "amostra.pdf").string());
  ASSERT_TRUE(writePdf(*sample.report->pageStore(), pdf, QStringLiteral("Amostra"), 1, 1));
  const QString prefixo = QString::fromStdString((dir / "pagina").string());
  reporttest::run("pdftoppm", {"-r", "60", "-gray", "-png", "-singlefile", pdf, prefixo});
  const QImage image = QImage(prefixo + ".png").convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(image.isNull());
  const double pixel = 60.0 / kUnitsPerInch;
  const int y0 = int(240 * pixel), x0 = int(150 * pixel), x1 = int(1900 * pixel);
  int melhor = 0;
  for (int y = y0 - 2; y <= y0 + 2; ++y) {
    int escuros = 0;
    for (int x = x0; x < x1; ++x) escuros += image.constScanLine(y)[x] < 160;
    melhor = std::max(melhor, escuros);
  }
  EXPECT_GE(melhor * 10, (x1 - x0) * 9);
}

} // namespace
