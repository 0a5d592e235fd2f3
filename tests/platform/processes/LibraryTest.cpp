/*
 * Loads a copy of the test module from a temporary folder, looks up its exports by plain and
 * decorated name, and follows the handle through a move and an explicit free. A second test gives
 * load paths that must fail, each leaving the object unloaded with an error text.
 */
#include "platform/processes/Library.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
namespace fs = std::filesystem;

TEST(Library, LoadsByPathAndFindsItsExports) {
  testsupport::TempDir dir;
  // Any name and extension: the outside libraries keep their own.
  fs::copy_file(TEST_MODULE, dir / "Outra.dll");
  Library lib;
  ASSERT_TRUE(lib.load(dir / "Outra.dll")) << lib.error();
  auto answer = lib.function<int (*)()>("SuiteTestAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(lib.symbol("NoSuchExport"), nullptr);
  EXPECT_FALSE(lib.error().empty());
  // The decorated name of a function that clears its own arguments.
  EXPECT_EQ(lib.function<int (*)()>("_SuiteTestAnswer@0"), answer);
  // Each lacks part of the decorated form: the leading underscore, the number, a number made of
  // digits, or the @ part. None may fall back to the plain export.
  for (const char* outro : {"SuiteTestAnswer@0", "_SuiteTestAnswer@", "_SuiteTestAnswer@x", "_SuiteTestAnswer"})
    EXPECT_EQ(lib.symbol(outro), nullptr) << outro;
  // Both sides are made canonical so that a symbolic link in the temporary path does not matter.
  EXPECT_EQ(fs::canonical(libraryFileOf(reinterpret_cast<const void*>(answer))), fs::canonical(dir / "Outra.dll"));

  Library moved = std::move(lib);
  EXPECT_FALSE(lib.loaded());
  EXPECT_TRUE(moved.loaded());
  moved.free();
  EXPECT_FALSE(moved.loaded());
  EXPECT_EQ(moved.symbol("SuiteTestAnswer"), nullptr);
}

TEST(Library, MissingOrForeignFilesAreRefused) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "texto.dll", "not a library");
  struct {
    fs::path file;
  } casos[] = {{dir / "nada.dll"}, {dir / "texto.dll"}, {""}, {dir.path()}};
  for (const auto& c : casos) {
    Library lib;
    EXPECT_FALSE(lib.load(c.file)) << c.file;
    EXPECT_FALSE(lib.loaded());
    EXPECT_FALSE(lib.error().empty());
  }
  // A bare name is never looked for on the search path.
  Library lib;
  EXPECT_FALSE(lib.load("libc.so.6"));
  EXPECT_TRUE(libraryFileOf(nullptr).empty());
}
