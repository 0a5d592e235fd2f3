#include "platform/end/EndSignals.h"

#include "support/ChildProcess.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The start of a program: its end signals held back and read through their
// own descriptor. A SIGTERM is taken and the program ends; a second one
// comes meanwhile and stays held, as nothing reads it any more. Once the
// end is done and the signals are let go, that second one must not end the
// process by signal: the end it asks for is the one just done.
TEST(EndSignals, ASecondSignalHeldDuringTheEndDoesNotEndTheProcessBySignal) {
  const pid_t filho = ::fork();
  if (filho == 0) {
    int argc = 1;
    char nome[] = "filho";
    char* argv[] = {nome, nullptr};
    QCoreApplication aplicacao(argc, argv);
    bool pedido = false;
    {
      platform::HeldEndSignals retidos;
      platform::EndRequests pedidos([&] { pedido = true; }, 60);
      pedidos.listenWhileHeld();
      ::kill(::getpid(), SIGTERM);
      while (!pedido) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      ::kill(::getpid(), SIGTERM);
    }
    ::_exit(pedido ? 0 : 7);
  }
  ASSERT_GT(filho, 0);
  int estado = 0;
  ASSERT_TRUE(testsupport::endsWithin(filho, estado, std::chrono::seconds(60))) << "still running";
  ASSERT_TRUE(WIFEXITED(estado)) << "ended by signal " << WTERMSIG(estado);
  EXPECT_EQ(WEXITSTATUS(estado), 0);
}

} // namespace
