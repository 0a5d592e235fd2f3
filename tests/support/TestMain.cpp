// Test entry point: an application object that counts nested event
// handlers, as the programs' does, on the offscreen platform so that widget
// tests and the dialogs service work without a display.
#include "platform/windows/Application.h"
#include "support/CaseProgress.h"
#include "support/ChildProcess.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace progress = testsupport::progress;

// Each test process gets its own engine lock folder. The engine keeps
// process-shared mutexes there; a test that kills a process holding one (or
// a child killed on a time limit) would otherwise hang every other test
// running on the machine. Children started by a test inherit the folder.
// So does the record of the names the writers make (XDG_STATE_HOME): the
// next start a test runs is that of its own children, never of another
// test's at work beside it.
fs::path privateEngineLockFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path raiz = fs::path(tmp && *tmp ? tmp : "/tmp") /
                        ("suite-firebird-" + std::to_string(::getuid())) / "tests";
  std::error_code ec;
  fs::create_directories(raiz, ec);
  // Folders of test processes that were killed before they could clean up.
  for (const auto& entrada : fs::directory_iterator(raiz, ec)) {
    const std::string nome = entrada.path().filename().string();
    char* fim = nullptr;
    const long pid = std::strtol(nome.c_str(), &fim, 10);
    if (pid <= 0 || (*fim != '\0' && std::string_view(fim) != ".estado")) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entrada.path(), ec);
  }
  const fs::path pasta = raiz / std::to_string(::getpid());
  fs::create_directories(pasta, ec);
  ::setenv("FIREBIRD_LOCK", pasta.c_str(), 1);
  const fs::path estado = raiz / (std::to_string(::getpid()) + ".estado");
  fs::create_directories(estado, ec);
  ::setenv("XDG_STATE_HOME", estado.c_str(), 1);
  return pasta;
}

// Read once and taken out of the environment: tests start this program
// again as a child with cases of their own, and other programs besides.
std::string takeVariable(const char* name) {
  const char* value = std::getenv(name);
  std::string taken = value ? value : "";
  ::unsetenv(name);
  return taken;
}

bool aloneHere = false;

// Writes the progress file (support/CaseProgress.h) as the cases start and
// end, each line at once: whoever started this process learns how far it
// got, however it ended.
class ProgressFile : public ::testing::EmptyTestEventListener {
public:
  explicit ProgressFile(int fd) : fd_(fd) {}

  void OnTestStart(const ::testing::TestInfo& info) override { write(progress::startLine(name(info))); }

  void OnTestEnd(const ::testing::TestInfo& info) override {
    const ::testing::TestResult& result = *info.result();
    std::string reason;
    for (int i = 0; i < result.total_part_count(); ++i)
      if (const auto& part = result.GetTestPartResult(i); part.skipped() && part.message()[0] != '\0')
        reason += (reason.empty() ? "" : "; ") + std::string(part.message());
    const progress::Outcome outcome = result.Failed()    ? progress::Outcome::Failed
                                      : result.Skipped() ? progress::Outcome::Skipped
                                                         : progress::Outcome::Passed;
    write(progress::endLine(name(info), outcome, reason));
  }

  void write(const std::string& line) const {
    for (std::size_t done = 0; done < line.size();) {
      const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

private:
  static std::string name(const ::testing::TestInfo& info) {
    return std::string(info.test_suite_name()) + "." + info.name();
  }
  int fd_;
};

} // namespace

// Stops the database engine, in the test programs that start it
// (support/engine/EngineEnd.cpp): before main returns, never at exit.
extern "C" void suite_test_engine_end() __attribute__((weak));

bool testsupport::ChildProcess::runsOneCaseAlone() { return aloneHere; }

int main(int argc, char** argv) {
  const std::string progressPath = takeVariable(progress::kFileVariable);
  aloneHere = !takeVariable(progress::kAloneVariable).empty();
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
  const fs::path travas = privateEngineLockFolder();
  ::testing::InitGoogleTest(&argc, argv);
  ProgressFile* progresso = nullptr;
  int fd = -1;
  if (!progressPath.empty()) {
    fd = ::open(progressPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      std::perror(progressPath.c_str());
      return 1;
    }
    progresso = new ProgressFile(fd);
    ::testing::UnitTest::GetInstance()->listeners().Append(progresso); // gtest owns it
  }
  int resultado = 0;
  {
    platform::Application app(argc, argv);
    resultado = RUN_ALL_TESTS();
  }
  if (suite_test_engine_end) suite_test_engine_end();
  std::error_code ec;
  fs::remove_all(travas, ec);
  fs::remove_all(travas.string() + ".estado", ec);
  if (progresso) {
    progresso->write(progress::kDoneLine);
    ::close(fd);
  }
  return resultado;
}
