#pragma once
// Waiting for what the system does on its own with a child process (it
// goes, it changes state), for the tests of the layer's child processes.

#include "platform/firebird/FbChildProcess.h"

#include <chrono>
#include <functional>
#include <thread>

namespace filhos {

// Polls until feito holds, for a minute at most however busy the machine
// is; false if it never did.
inline bool aguarda(const std::function<bool()>& feito) {
  using namespace std::chrono_literals;
  for (int i = 0; i < 6000; ++i) {
    if (feito()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return feito();
}

// The children left behind after a kill have gone and been collected.
inline bool recolhidos() {
  return aguarda([] {
    platform::fb::detail::collectLeftChildren();
    return platform::fb::detail::childrenLeft() == 0;
  });
}

} // namespace filhos
