#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::TempDir;

TEST(Paths, ResolvesWhateverTheCase) {
  TempDir dir;
  testsupport::writeFile(dir / "DADOS" / "Vesk.FDB", "x");
  EXPECT_EQ(resolveNoCase(dir / "dados" / "VESK.FDB"), dir / "DADOS" / "Vesk.FDB");
  EXPECT_TRUE(existsNoCase(dir / "Dados" / "vesk.fdb"));
  // A missing name keeps the spelling given, under the existing folder.
  EXPECT_EQ(resolveNoCase(dir / "dados" / "TEMP" / "X.txt"), dir / "DADOS" / "TEMP" / "X.txt");
  EXPECT_FALSE(existsNoCase(dir / "dados" / "nada"));
}

TEST(Paths, TrailingSeparators) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"C:\\x\\\\\\", "C:\\x"}, {"\\", ""}, {"", ""}, {"a/b/", "a/b"}, {"abc", "abc"}};
  for (auto& c : cases) EXPECT_EQ(withoutTrailingSeparators(c.in), c.out) << c.in;
}

TEST(Paths, DriveLettersGoThroughTheDriveTable) {
  TempDir dir;
  auto& table = DriveTable::instance();
  table.set({{'C', {dir.path(), DriveType::Fixed, 0}}, {'a', {dir / "floppy", DriveType::Removable, 1000}}});
  EXPECT_EQ(toLocalPath("C:\\Lumonet.ini"), dir / "Lumonet.ini");
  EXPECT_EQ(toLocalPath("c:/x/y.txt"), dir / "x" / "y.txt");
  EXPECT_EQ(toLocalPath("rel\\file.txt"), std::filesystem::path("rel/file.txt"));
  EXPECT_EQ(table.typeOf('A'), DriveType::Removable);
  EXPECT_EQ(table.typeOf('B'), DriveType::None);
  EXPECT_FALSE(table.ready('A'));  // no diskette: folder missing
  std::filesystem::create_directories(dir / "floppy");
  testsupport::writeFile(dir / "floppy" / "f", std::string(300, 'x'));
  EXPECT_TRUE(table.ready('A'));
  EXPECT_EQ(table.freeSpace('A'), 700u);
  EXPECT_FALSE(table.freeSpace('B').has_value());
  table.reset();
}

// The program's drives come from SUITE_DRIVES ("L=/folder[:type]"; C: is the
// home folder unless given).
TEST(Paths, TheDriveTableReadsItsDrivesAndTheirKinds) {
  const QByteArray antes = qgetenv("SUITE_DRIVES");
  qputenv("SUITE_DRIVES", "A=/mnt/a:removable;E=/mnt/cd:cdrom;F=/srv/f:fixed;G=/srv/g");
  auto& table = DriveTable::instance();
  table.reset();
  EXPECT_EQ(table.typeOf('A'), DriveType::Removable);
  EXPECT_EQ(table.typeOf('E'), DriveType::CdRom);
  EXPECT_EQ(table.typeOf('F'), DriveType::Fixed);
  EXPECT_EQ(table.typeOf('G'), DriveType::Fixed);
  EXPECT_EQ(table.typeOf('C'), DriveType::Fixed);
  EXPECT_EQ(toLocalPath("E:\\x.dec"), std::filesystem::path("/mnt/cd/x.dec"));
  if (antes.isNull()) qunsetenv("SUITE_DRIVES");
  else qputenv("SUITE_DRIVES", antes);
  table.reset();
}

// The drive of a path is the deepest drive folder that holds it, also for a
// file not written yet and a folder given with "..".
TEST(Paths, TheDriveOfAPathIsTheDeepestFolderHoldingIt) {
  TempDir dir;
  auto& table = DriveTable::instance();
  table.set({{'C', {dir.path(), DriveType::Fixed, 0}},
             {'A', {dir / "floppy", DriveType::Removable, 0}},
             {'B', {dir / "outro", DriveType::None, 0}}});
  EXPECT_EQ(table.letterOf(dir / "dados" / "x.bkp"), 'C');
  EXPECT_EQ(table.letterOf(dir / "floppy" / "Lumo2009_backup.bkp"), 'A');
  EXPECT_EQ(table.letterOf(dir / "floppy"), 'A');
  EXPECT_EQ(table.letterOf(dir / "floppy" / ".." / "y"), 'C');
  EXPECT_EQ(table.letterOf(dir / "floppyx"), 'C');
  EXPECT_EQ(table.letterOf(dir / "outro" / "z"), 'C');
  EXPECT_FALSE(table.letterOf(dir.path().parent_path()).has_value());
  table.reset();
}

// A folder that no drive holds gets one: the folder that holds it, under
// the first free letter from D: on. A folder already held keeps its drive.
TEST(Paths, AFolderOnNoDriveIsGivenOne) {
  TempDir dir;
  std::filesystem::create_directories(dir / "c");
  std::filesystem::create_directories(dir / "longe" / "prog");
  auto& table = DriveTable::instance();
  table.set({{'C', {dir / "c", DriveType::Fixed, 0}}, {'D', {dir / "cd", DriveType::CdRom, 0}}});
  EXPECT_EQ(table.driveFor(dir / "c" / "prog"), 'C');
  EXPECT_EQ(table.typeOf('E'), DriveType::None);

  EXPECT_EQ(table.driveFor(dir / "longe" / "prog" / ""), 'E');
  EXPECT_EQ(table.typeOf('E'), DriveType::Fixed);
  EXPECT_EQ(table.folderOf('E'), std::filesystem::weakly_canonical(dir / "longe"));
  EXPECT_EQ(toLocalPath("E:\\prog\\DADOS"), std::filesystem::weakly_canonical(dir / "longe") / "prog" / "DADOS");
  EXPECT_EQ(table.letterOf(dir / "longe" / "prog" / "DADOS"), 'E');
  // Asked again, the drive it was given answers.
  EXPECT_EQ(table.driveFor(dir / "longe" / "prog"), 'E');
  EXPECT_EQ(table.typeOf('F'), DriveType::None);

  // No letter left: none given.
  std::map<char, Drive> cheia;
  for (char l = 'A'; l <= 'Z'; ++l) cheia[l] = Drive{dir / std::string(1, l), DriveType::Fixed, 0};
  table.set(cheia);
  EXPECT_FALSE(table.driveFor(dir / "longe" / "prog").has_value());
  table.reset();
}

// At a program's start the drive given to its folder also goes to
// SUITE_DRIVES, so the programs it starts see it; a folder on a drive
// already leaves the environment alone.
TEST(Paths, TheDriveGivenToAProgramFolderIsPassedOn) {
  const QByteArray antes = qgetenv("SUITE_DRIVES");
  TempDir dir;
  std::filesystem::create_directories(dir / "c");
  std::filesystem::create_directories(dir / "longe" / "prog");
  const std::string c = (dir / "c").string();
  qputenv("SUITE_DRIVES", QByteArray::fromStdString("C=" + c + ":fixed"));
  auto& table = DriveTable::instance();
  table.reset();
  EXPECT_EQ(table.driveForProgram(dir / "c" / "prog"), 'C');
  EXPECT_EQ(qgetenv("SUITE_DRIVES").toStdString(), "C=" + c + ":fixed");
  EXPECT_EQ(table.driveForProgram(dir / "longe" / "prog"), 'D');
  const std::string longe = std::filesystem::weakly_canonical(dir / "longe").string();
  EXPECT_EQ(qgetenv("SUITE_DRIVES").toStdString(), "C=" + c + ":fixed;D=" + longe + ":fixed");
  // The table read again from the environment holds the same drives.
  table.reset();
  EXPECT_EQ(table.letterOf(dir / "longe" / "prog" / "DADOS"), 'D');
  EXPECT_EQ(table.letterOf(dir / "c" / "x"), 'C');
  if (antes.isNull()) qunsetenv("SUITE_DRIVES");
  else qputenv("SUITE_DRIVES", antes);
  table.reset();
}

TEST(Paths, WritesAtomically) {
  TempDir dir;
  ASSERT_TRUE(writeFileAtomically(dir / "f.txt", "abc"));
  EXPECT_EQ(testsupport::readFile(dir / "f.txt"), "abc");
}

TEST(Paths, WindowsFolderFromTheEnvironmentElseBesideTheRegistry) {
  TempDir dir;
  const QByteArray before = qgetenv("SUITE_WINDOWS_FOLDER");
  qunsetenv("SUITE_WINDOWS_FOLDER");
  setRegistryFile(dir / "conf" / "registry.ini");
  EXPECT_EQ(windowsFolder(), dir / "conf" / "Windows");
  qputenv("SUITE_WINDOWS_FOLDER", (dir / "win").string().c_str());
  EXPECT_EQ(windowsFolder(), dir / "win");
  setRegistryFile({});
  if (before.isEmpty()) qunsetenv("SUITE_WINDOWS_FOLDER");
  else qputenv("SUITE_WINDOWS_FOLDER", before);
}
