/*
 * Checks that PreencheComboDrives throws away what list and combo held before and fills both with
 * the table's drives except B, which is Fixed like C, so its letter is what leaves it out.
 */
#include "gdlumo/ui/campos/ugComboDrives.h"

#include "platform/files/Drives.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace gdlumo;
using namespace platform;

TEST(ugComboDrives, ComboFollowsTheDriveList) {
  testsupport::TempDir tmp;
  // The table is one shared instance, so reset() at the end keeps these three drives from later
  // tests.
  DriveTable::instance().set({
      {'A', Drive{tmp / "a", DriveType::Removable, 0}},
      {'B', Drive{tmp / "b", DriveType::Fixed, 0}},
      {'C', Drive{tmp / "c", DriveType::Fixed, 0}},
  });
  std::vector<std::string> letras{"Z"};
  QComboBox combo;
  combo.addItem("velho");
  PreencheComboDrives(letras, &combo);
  EXPECT_EQ(letras, (std::vector<std::string>{"A", "C"}));
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "Drive A:");
  EXPECT_EQ(combo.itemText(1), "Drive C:");

  // Without a combo only the list is filled.
  PreencheComboDrives(letras, nullptr);
  EXPECT_EQ(letras.size(), 2u);
  DriveTable::instance().reset();
}
