/*
 * Turns the lines a test process writes about its cases into a judgement of each case and of the
 * process as a whole. startLine and endLine make the text that judge later takes apart, so the
 * format must change on both sides together. Whoever starts the process gets a path from newFile,
 * waits for the process to end, and hands takeFile's text to judge with the wait status. report
 * then puts the result into words. Nothing is kept between calls except the file itself.
 */
#include "support/CaseProgress.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace testsupport::progress {

namespace {

// The words for Passed and Skipped are read back by judge, which takes an end line with any other
// word as a failure.
const char* word(Outcome outcome) {
  switch (outcome) {
  case Outcome::Passed: return "passed";
  case Outcome::Failed: return "failed";
  case Outcome::Skipped: return "skipped";
  case Outcome::Disabled: return "disabled";
  case Outcome::EndedDuring: return "ended during it";
  case Outcome::NotReached: return "not reached";
  case Outcome::NotChosen: return "not chosen";
  }
  return "?";
}

// One line, whatever the reason holds.
std::string oneLine(std::string_view text) {
  // A line break left in a reason would be read back as a new progress line. "a\r\n\r\nb\n"
  // becomes "a; b": the blank line adds no second separator, and the one at the end is stripped.
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!line.empty() && line.back() != ' ') line += "; ";
      continue;
    }
    line += c;
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
  return line;
}

std::string howItEnded(int waitStatus) {
  if (WIFEXITED(waitStatus)) return "with status " + std::to_string(WEXITSTATUS(waitStatus));
  if (WIFSIGNALED(waitStatus)) {
    const char* name = ::strsignal(WTERMSIG(waitStatus));
    return "by signal " + std::to_string(WTERMSIG(waitStatus)) + (name ? std::string(" (") + name + ")" : "");
  }
  return "abnormally";
}

// NotChosen fails too: a process that runs cases it was not given did not do what was asked, even
// if they passed.
bool failure(Outcome o) {
  return o == Outcome::Failed || o == Outcome::EndedDuring || o == Outcome::NotReached || o == Outcome::NotChosen;
}

} // namespace

std::string startLine(std::string_view name) { return "start " + std::string(name) + "\n"; }

std::string endLine(std::string_view name, Outcome outcome, std::string_view reason) {
  std::string line = "end " + std::string(name) + " " + word(outcome);
  if (outcome == Outcome::Skipped && !reason.empty()) line += " " + oneLine(reason);
  return line + "\n";
}

bool disabledCase(std::string_view name) {
  // Suite and case are judged each on its own, as gtest does; a suite may
  // carry a prefix of its own ("Prefix/DISABLED_Suite").
  const auto dot = name.find('.');
  // A name without a dot is judged whole as a suite, with an empty case. The mark counts only at
  // the start of a part or after a slash, so "Suite.My_DISABLED_Case" is not disabled.
  for (std::string_view part : {name.substr(0, dot), dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1)})
    if (part.rfind("DISABLED_", 0) == 0 || part.find("/DISABLED_") != std::string_view::npos) return true;
  return false;
}

GroupOutcome judge(const std::vector<std::string>& chosen, std::string_view progress, int waitStatus,
                   int timeLimit) {
  struct Seen {
    bool started = false, ended = false;
    Outcome outcome = Outcome::NotReached;
    std::string reason;
  };
  std::map<std::string, Seen, std::less<>> seen;
  std::vector<std::string> order; // as they ran
  std::string running;            // the case started and not ended
  bool done = false;
  while (!progress.empty()) {
    const auto end = progress.find('\n');
    // A line without its end was being written when the process ended.
    if (end == std::string_view::npos) break;
    const std::string_view line = progress.substr(0, end);
    // Only the view moves on; line still points into the caller's text and stays valid.
    progress.remove_prefix(end + 1);
    if (line == "done") {
      done = true;
    } else if (line.rfind("start ", 0) == 0) {
      running = std::string(line.substr(6));
      // Must come before the next line, whose lookup creates the entry; a case started twice is
      // listed once.
      if (!seen.count(running)) order.push_back(running);
      seen[running].started = true;
    } else if (line.rfind("end ", 0) == 0) {
      const std::string_view rest = line.substr(4);
      const auto space = rest.find(' ');
      const std::string name(rest.substr(0, space));
      const std::string_view what = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
      Seen& s = seen[name];
      if (!s.started) order.push_back(name);
      s.started = s.ended = true;
      if (what.rfind("passed", 0) == 0) {
        s.outcome = Outcome::Passed;
      } else if (what.rfind("skipped", 0) == 0) {
        s.outcome = Outcome::Skipped;
        // 8 is the length of "skipped " with its space: "skipped no display" gives "no display", a
        // bare "skipped" gives no reason.
        s.reason = std::string(what.size() > 8 ? what.substr(8) : std::string_view());
      } else {
        s.outcome = Outcome::Failed;
      }
      if (running == name) running.clear();
    }
  }

  GroupOutcome group;
  for (const std::string& name : chosen) {
    CaseOutcome c{name, Outcome::NotReached, {}};
    // An end line outranks the rest, and an unfinished start outranks the disabled mark. With A, B
    // and C chosen and the text stopping after B's start, A keeps its result, B is EndedDuring and
    // C is NotReached.
    if (auto it = seen.find(name); it != seen.end() && it->second.ended) {
      c.outcome = it->second.outcome;
      c.reason = it->second.reason;
    } else if (name == running) {
      c.outcome = Outcome::EndedDuring;
    } else if (disabledCase(name)) {
      c.outcome = Outcome::Disabled;
    }
    group.cases.push_back(c);
  }
  // Goes through order rather than seen, because the map is sorted by name and would lose the
  // order of running.
  for (const std::string& name : order) {
    bool wasChosen = false;
    for (const std::string& c : chosen) wasChosen = wasChosen || c == name;
    if (!wasChosen) group.cases.push_back({name, Outcome::NotChosen, {}});
  }

  const bool exitedWell = WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
  // Asked first, since the wait status alone would show only a signal, not that time ran out.
  if (timeLimit > 0) {
    group.ending = "the process was ended after " + std::to_string(timeLimit) + " s, its time limit" +
                   (running.empty() ? std::string() : ", during " + running);
  } else if (!running.empty()) {
    group.ending = "the process ended " + howItEnded(waitStatus) + " during " + running;
  } else if (!done) {
    // Reached even with exit status 0: without the done line, a process that left early does not
    // pass.
    group.ending = "the process ended " + howItEnded(waitStatus) + " before its cases were over";
  }
  for (const CaseOutcome& c : group.cases) {
    group.failed = group.failed || failure(c.outcome);
    group.skipped = group.skipped || c.outcome == Outcome::Skipped || c.outcome == Outcome::Disabled;
  }
  // A failed case explains the status of its process; without one, what
  // failed came after the cases (a leak report, a fault at exit).
  if (group.ending.empty() && !exitedWell && !group.failed)
    group.ending = "the process ended " + howItEnded(waitStatus) + " after its cases";
  // Only now may the ending count as a failure: the test above needs failed to speak for the cases
  // alone. The skipped flag comes last because any failure clears it.
  group.failed = group.failed || !group.ending.empty();
  group.skipped = group.skipped && !group.failed;
  return group;
}

std::string describe(const CaseOutcome& c) {
  std::string line = std::string(word(c.outcome)) + "  " + c.name;
  if (!c.reason.empty()) line += ": " + c.reason;
  return line;
}

std::string report(const GroupOutcome& group) {
  std::string lines;
  for (const CaseOutcome& c : group.cases)
    if (c.outcome != Outcome::Passed) lines += "  " + describe(c) + "\n";
  if (!group.ending.empty()) lines += "  (" + group.ending + ")\n";
  return lines;
}

std::string newFile() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkstemp writes the real name over the X's in path itself, so
  // path is what the caller needs.
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/suite-progress-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return {};
  ::close(fd);
  return path;
}

std::string takeFile(const std::string& path) {
  // A file that cannot be opened gives empty text, which judge treats as a process that never
  // finished its cases, so the loss shows as a failure.
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(path.c_str());
  return text;
}

} // namespace testsupport::progress
