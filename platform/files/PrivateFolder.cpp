#include "platform/files/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// One folder made or judged: 0, or why it is not this user's alone.
int ownFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 ? 0 : errno;
  }
  if (errno != EEXIST) return errno;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // Another user's, or one others may write in: what is in it may be
  // theirs, and so may the files made in it later.
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return EPERM;
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), st.st_mode & 07700) != 0) return errno;
  return 0;
}

} // namespace

bool privateFolder(const fs::path& folder, std::error_code& ec, const fs::path& from) {
  ec.clear();
  const fs::path top = from.empty() ? folder : from;
  // The folders from the top down to the folder itself.
  std::vector<fs::path> chain;
  for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
    chain.push_back(p);
    if (p == top) break;
    if (p == p.parent_path()) {
      ec.assign(EINVAL, std::generic_category());
      return false;
    }
  }
  if (chain.back() != top) {
    ec.assign(EINVAL, std::generic_category());
    return false;
  }
  // What is above the top is the system's, made the ordinary way.
  const fs::path above = top.parent_path();
  std::error_code made;
  if (!above.empty()) fs::create_directories(above, made);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const int error = ownFolder(*it); error != 0) {
      ec.assign(error, std::generic_category());
      return false;
    }
  }
  return true;
}

} // namespace platform
