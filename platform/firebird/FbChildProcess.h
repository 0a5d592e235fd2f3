#pragma once
// Internal: the layer's helper programs (fbverify, fbservice) run as child
// processes, each in a process group of its own so that ending it ends all
// it started, with its output read through pipes without blocking. Only the
// layer's own sources and its tests include this.

#include "platform/files/WorkFolder.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::fb::detail {

// The helper program of that name beside the program's executable or beside
// this library: the first the system may run, else the first there (whose
// start then says why it is not run); empty when there is none.
std::filesystem::path findHelperProgram(const char* name);

// A helper that outlives the process that started it works on for no one,
// and may hold a database the next start of the program needs: each helper
// program calls endWithStarter() first, and then ends with its starter,
// however that one ends. The starter's process id reaches it in the
// environment (kStarterVariable, set by ChildProcess::start unless its
// caller names it); a program started otherwise is left alone. The system
// sends the end when the thread that started the child ends, so a child is
// started on a thread that outlives it (a ChildProcess ends its child
// before it goes).
inline constexpr char kStarterVariable[] = "SUITE_HELPER_STARTER";
void endWithStarter();

// How long kill() waits for a killed child to go. One asleep in the kernel
// on a drive that does not answer goes only once the drive does, if ever: it
// is left then, and collected later (collectLeftChildren).
inline constexpr std::chrono::milliseconds kKillPatience{5000};

// How children are collected: the system's waitpid without waiting (pid,
// status; answers as waitpid does, errno included), the pause between two
// tries, and the clock the patience is counted on. A test may put its own in
// place; an empty one puts the system's back.
struct Collector {
  std::function<pid_t(pid_t, int*)> collect;
  std::function<void(std::chrono::milliseconds)> pause;
  std::function<std::chrono::steady_clock::time_point()> now;
};
void setCollector(Collector collector);

// Children killed and left behind that have not been collected yet. Each
// start and each kill collects those that have gone since, without waiting,
// so that they do not pile up as zombies; this does the same.
std::size_t childrenLeft();
void collectLeftChildren();

class ChildProcess;

// A helper program that could not be started, in the clerk's words
// (CP1252); what names it (UTF-8, "O programa de validação do banco de
// dados"), name is its file's. program: what findHelperProgram found (empty:
// none); child and why: its failed start.
std::string helperNotStarted(const char* what, const char* name, const std::filesystem::path& program,
                             const ChildProcess* child = nullptr, const std::string& why = {});

class ChildProcess {
public:
  ChildProcess() = default;
  // A child still running is ended.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program with the arguments, standard input from /dev/null, its
  // output into a pipe and its error output into the same one (mergeErrors)
  // or a second. environment: "NAME=value" entries added to this process's.
  // Unless it names one, the child's engine keeps its lock files in a folder
  // of its own (FIREBIRD_LOCK), removed with this object, or, when this
  // process was killed first, at the next start of a child: the engine's
  // shared locks are not freed when their holder is killed, and one left
  // taken would hold every engine sharing the folder for ever.
  // False with why (the cause in the clerk's words, CP1252) when it could
  // not be started; refused() tells whether the system would not run the
  // program itself.
  bool start(const std::filesystem::path& program, const std::vector<std::string>& arguments, bool mergeErrors,
             const std::vector<std::string>& environment, std::string& why);
  // Waits up to milliseconds for output and takes what came. Each stream
  // keeps at most its limit (0: no limit); the rest is read and dropped.
  void read(int milliseconds);
  bool refused() const { return refused_; }
  bool outputOpen() const { return output_ >= 0 || errors_ >= 0; }
  std::string& output() { return outputText_; }
  std::string& errors() { return errorText_; }
  void limitOutput(std::size_t bytes) { outputLimit_ = bytes; }
  void limitErrors(std::size_t bytes) { errorLimit_ = bytes; }

  // True once the child has ended (collected without waiting) or was
  // killed; false also when someone else collected it (lost()).
  bool ended();
  bool lost() const { return lost_; }
  int status() const { return status_; }
  // Ends the child's whole group at once and collects it, waiting up to
  // patience for it to go; one that has not gone by then is left behind
  // (left()) for a later collection, and this returns.
  void kill(std::chrono::milliseconds patience = kKillPatience);
  bool left() const { return left_; }
  pid_t pid() const { return pid_; }
  // Memory the child holds now, in bytes.
  long long residentBytes() const;
  // Processor time the child has used so far, all its threads together;
  // zero once it is collected.
  std::chrono::nanoseconds cpuTime() const;
  // The part of it spent in the child's own code, to the clock tick. The
  // system's part grows with the machine's load (mapping memory waits for
  // every busy processor), the child's own far less.
  std::chrono::nanoseconds userTime() const;
  // True when one of the child's threads is running, waiting for a
  // processor, or waiting for the disk: it is making its way, however slowly.
  // A stopped child, or one asleep waiting for something, is not.
  bool progressing() const;

  // The child's own lock folder; empty when it has none.
  const std::filesystem::path& engineFolder() const { return engine_.path(); }

private:
  void closePipes();
  void removeEngineFolder();

  pid_t pid_ = -1;
  int output_ = -1;
  int errors_ = -1;
  std::string outputText_;
  std::string errorText_;
  std::size_t outputLimit_ = 0;
  std::size_t errorLimit_ = 0;
  int status_ = 0;
  bool collected_ = false;
  bool lost_ = false;
  bool left_ = false;
  bool refused_ = false;
  WorkFolder engine_;
};

} // namespace platform::fb::detail
