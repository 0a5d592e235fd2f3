#pragma once
// What a test process did with the cases it was given, told by the progress
// file it writes as it goes (one line per event, written at once, so that a
// process that ends in the middle has told everything up to there):
//   start Suite.Case
//   end Suite.Case passed | failed | skipped <reason>
//   done                      (the entry point returned from its cases)
// Whoever started the process reads it afterwards: the group runner that
// CTest starts (support/runner/RunGroup.cpp) and ChildProcess::ranAlone().
// A process that ended before its last case ended, with whatever status,
// is a failure; a case skipped or disabled is named, not failed.
// No test framework here: the group runner is a plain program.

#include <string>
#include <string_view>
#include <vector>

namespace testsupport::progress {

// The environment variable that names the progress file of a test process.
inline constexpr const char* kFileVariable = "SUITE_TEST_PROGRESS";
// The one that tells a test process it runs one case alone
// (ChildProcess::ranAlone), so that it never starts another process for it.
inline constexpr const char* kAloneVariable = "SUITE_TEST_ALONE";

enum class Outcome { Passed, Failed, Skipped, Disabled, EndedDuring, NotReached, NotChosen };

struct CaseOutcome {
  std::string name;   // Suite.Case
  Outcome outcome = Outcome::NotReached;
  std::string reason; // of a skip
};

struct GroupOutcome {
  std::vector<CaseOutcome> cases; // the chosen ones in order, then any that ran unchosen
  bool failed = false;
  bool skipped = false;           // some case skipped or disabled, none failed
  std::string ending;             // how the process ended, when that is a failure
};

// A line of the progress file, as the test process writes it.
std::string startLine(std::string_view name);
std::string endLine(std::string_view name, Outcome outcome, std::string_view reason = {});
inline constexpr const char* kDoneLine = "done\n";

// True for a case gtest leaves out unless asked (DISABLED_ in its suite's or
// its own name).
bool disabledCase(std::string_view name);

// The judgement of a process that was given `chosen` and wrote `progress`.
// waitStatus: the status waitpid gave; timeLimit: the seconds after which
// it was killed, 0 when it ended by itself.
GroupOutcome judge(const std::vector<std::string>& chosen, std::string_view progress, int waitStatus,
                   int timeLimit = 0);

// One line for a case that did not pass: "skipped  Suite.Case: reason".
std::string describe(const CaseOutcome& c);
// A line for each case that did not pass, indented, and how the process
// ended when that is a failure; empty when every case passed.
std::string report(const GroupOutcome& group);

// A new empty progress file in the temporary folder (empty when none could
// be made, with errno set); and what one holds, read and removed.
std::string newFile();
std::string takeFile(const std::string& path);

} // namespace testsupport::progress
