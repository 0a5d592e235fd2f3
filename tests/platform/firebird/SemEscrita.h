#pragma once
// A database file made immutable, as a file system that refuses every write
// would leave it, while the object lives or until let go. Only a privileged
// user on a file system that has the flag can do so: feito() tells.

#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class SemEscrita {
public:
  explicit SemEscrita(const std::string& arquivo) : fd_(::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &antes_) == 0) {
      int com = antes_ | FS_IMMUTABLE_FL;
      feito_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &com) == 0;
    }
  }
  ~SemEscrita() {
    solta();
    if (fd_ >= 0) ::close(fd_);
  }
  SemEscrita(const SemEscrita&) = delete;
  SemEscrita& operator=(const SemEscrita&) = delete;

  bool feito() const { return feito_; }
  void solta() {
    if (feito_) ::ioctl(fd_, FS_IOC_SETFLAGS, &antes_);
    feito_ = false;
  }

private:
  int fd_;
  int antes_ = 0;
  bool feito_ = false;
};
