#pragma once
// A process of its own holding a file's whole-file lock (flock), as a
// database engine holds every file it has open, until it is let go.

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class TravaInteira {
public:
  explicit TravaInteira(const std::filesystem::path& arquivo) {
    int pronto[2], solta[2];
    if (::pipe(pronto) != 0 || ::pipe(solta) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pronto[0]);
      ::close(solta[1]);
      const int fd = ::open(arquivo.c_str(), O_RDWR | O_CLOEXEC);
      char c = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
      (void)!::write(pronto[1], &c, 1);
      (void)!::read(solta[0], &c, 1);
      ::_exit(0);
    }
    ::close(pronto[1]);
    ::close(solta[0]);
    solta_ = solta[1];
    char c = 0;
    presa_ = ::read(pronto[0], &c, 1) == 1 && c == '1';
    ::close(pronto[0]);
  }
  ~TravaInteira() { Solta(); }
  TravaInteira(const TravaInteira&) = delete;
  TravaInteira& operator=(const TravaInteira&) = delete;

  // Whether the process holds the lock.
  bool Presa() const { return presa_; }

  // The lock let go, and the process gone.
  void Solta() {
    if (solta_ >= 0) ::close(solta_);
    solta_ = -1;
    if (pid_ > 0)
      while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    pid_ = -1;
    presa_ = false;
  }

private:
  pid_t pid_ = -1;
  int solta_ = -1;
  bool presa_ = false;
};

} // namespace testsupport
