// Placing a window by its frame inside a screen's free area.
#include "platform/windows/WindowFrame.h"

#include <QRect>
#include <gtest/gtest.h>

namespace {

TEST(WindowFrame, ARectangleIsMovedWholeIntoTheArea) {
  const QRect area(0, 30, 1024, 738);  // a panel at the top of the screen
  struct Caso {
    const char* nome;
    QRect antes, depois;
  };
  const Caso casos[] = {
      {"inside", {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"past the right and the foot", {900, 700, 300, 200}, {724, 568, 300, 200}},
      {"past the left and the top", {-50, 0, 300, 200}, {0, 30, 300, 200}},
      {"wider and taller than the area", {-10, 500, 1100, 800}, {0, 30, 1100, 800}},
  };
  for (const Caso& c : casos) EXPECT_EQ(platform::keptInside(c.antes, area), c.depois) << c.nome;
}

} // namespace
