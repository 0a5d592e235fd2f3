#include "platform/firebird/FbEngineStop.h"

#include <ibase.h>

#include <future>
#include <memory>
#include <thread>

namespace platform::fb {

bool shutdownEngineWithin(std::chrono::milliseconds limit) {
  // Shared with the thread, which may outlive this call.
  auto stopped = std::make_shared<std::promise<void>>();
  std::future<void> done = stopped->get_future();
  std::thread([stopped] {
    fb_shutdown(0, fb_shutrsn_app_stopped);
    stopped->set_value();
  }).detach();
  return done.wait_for(limit) == std::future_status::ready;
}

} // namespace platform::fb
