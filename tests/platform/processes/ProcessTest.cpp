#include "platform/processes/Process.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(Process, StartsWithItsPathAloneAndWaitsForTheEnd) {
  testsupport::TempDir dir;
  const fs::path programa = dir / "programa";
  // It records its argument count only after a pause: the caller must have
  // waited to read it.
  testsupport::writeFile(programa, "#!/bin/sh\nsleep 0.3\necho \"$# $SUITE_PROCESS_TEST\" > \"$0.log\"\n");
  fs::permissions(programa, fs::perms::owner_all);
  ::setenv("SUITE_PROCESS_TEST", "herdado", 1);
  EXPECT_TRUE(platform::startAndWait(programa));
  ::unsetenv("SUITE_PROCESS_TEST");
  EXPECT_EQ(testsupport::readFile(dir / "programa.log"), "0 herdado\n");

  testsupport::writeFile(dir / "texto", "not a program");
  for (const fs::path& p : {dir / "nada", dir / "texto", fs::path()}) EXPECT_FALSE(platform::startAndWait(p)) << p;
}
