// Test entry point: an application object that counts nested event
// handlers, as the programs' does, on the offscreen platform so that widget
// tests and the dialogs service work without a display.
#include "platform/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test process gets its own engine lock folder. The engine keeps
// process-shared mutexes there; a test that kills a process holding one (or
// a child killed on a time limit) would otherwise hang every other test
// running on the machine. Children started by a test inherit the folder.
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
    if (pid <= 0 || *fim != '\0') continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entrada.path(), ec);
  }
  const fs::path pasta = raiz / std::to_string(::getpid());
  fs::create_directories(pasta, ec);
  ::setenv("FIREBIRD_LOCK", pasta.c_str(), 1);
  return pasta;
}

// CTest runs a group of cases per process (cmake/TestGroups.cmake) and says
// how many it chose; a filter that missed one must fail, not pass with
// fewer. Read once and taken out of the environment, since tests start this
// program again as a child with cases of their own.
int casosEsperados() {
  const char* valor = std::getenv("SUITE_TEST_COUNT");
  const int casos = valor && *valor ? std::atoi(valor) : -1;
  ::unsetenv("SUITE_TEST_COUNT");
  return casos;
}

} // namespace

// Stops the database engine, in the test programs that start it
// (support/engine/EngineEnd.cpp): before main returns, never at exit.
extern "C" void suite_test_engine_end() __attribute__((weak));

int main(int argc, char** argv) {
  const int esperados = casosEsperados();
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
  const fs::path travas = privateEngineLockFolder();
  ::testing::InitGoogleTest(&argc, argv);
  int resultado = 0;
  {
    platform::Application app(argc, argv);
    resultado = RUN_ALL_TESTS();
  }
  if (suite_test_engine_end) suite_test_engine_end();
  const int rodados = ::testing::UnitTest::GetInstance()->test_to_run_count();
  if (esperados >= 0 && rodados != esperados) {
    std::fprintf(stderr, "%d cases ran where %d were chosen\n", rodados, esperados);
    resultado = 1;
  }
  std::error_code ec;
  fs::remove_all(travas, ec);
  return resultado;
}
