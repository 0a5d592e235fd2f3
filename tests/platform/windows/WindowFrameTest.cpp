// Placing a window by its frame inside a screen's free area.
#include "platform/windows/WindowFrame.h"

#include <QMargins>
#include <QRect>
#include <gtest/gtest.h>

#include <optional>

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

// A frame is taken only where the outside holds the inside. While the
// window manager frames a new window, the system reports for a moment a
// frame of one pixel at the window's corner (seen under a real window
// manager): taken as a frame, it centred the window's corner on the screen.
TEST(WindowFrame, AFrameThatDoesNotHoldTheWindowIsNone) {
  struct Caso {
    const char* nome;
    QRect fora, dentro;
    std::optional<QMargins> moldura;
  };
  const Caso casos[] = {
      {"framed", {153, 143, 718, 481}, {154, 163, 716, 460}, QMargins(1, 20, 1, 1)},
      {"not framed yet", {154, 166, 716, 460}, {154, 166, 716, 460}, std::nullopt},
      {"a frame of one pixel, being made", {154, 166, 1, 1}, {154, 166, 716, 460}, std::nullopt},
      {"a frame beside the window", {300, 143, 718, 481}, {154, 163, 716, 460}, std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(platform::frameBetween(c.fora, c.dentro), c.moldura) << c.nome;
}

} // namespace
