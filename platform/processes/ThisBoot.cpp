/*
 * Asks the system for the host name and the boot identifier, each answered as an empty string when
 * it cannot be had.
 */
#include "platform/processes/ThisBoot.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::string hostName() {
  char name[256] = {};
  // The last byte is held back, so the name always ends in a null.
  if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
  return name;
}

std::string bootId() {
  std::string b;
  const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char t[64] = {};
    const ssize_t n = ::read(fd, t, sizeof t - 1);
    if (n > 0) b.assign(t, static_cast<std::size_t>(n));
    ::close(fd);
  }
  while (!b.empty() && (b.back() == '\n' || b.back() == '\r')) b.pop_back();
  return b;
}

} // namespace platform
