#include "platform/processes/Library.h"

#include <dlfcn.h>
#include <utility>

namespace platform {

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    free();
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool Library::load(const std::filesystem::path& file) {
  free();
  error_.clear();
  if (file.empty()) {
    error_ = "no file named";
    return false;
  }
  // A name without a folder would be looked for on the search path.
  const std::filesystem::path target = file.has_parent_path() ? file : std::filesystem::path(".") / file;
  dlerror();
  handle_ = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = dlerror();
    error_ = e ? e : "cannot load " + target.string();
  }
  return handle_ != nullptr;
}

void Library::free() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

namespace {

// "_Name@12", the decorated name of a function that takes 12 bytes of
// arguments and clears them itself: this machine's linkers keep "@" for
// symbol versions, so such a library exports the plain "Name".
std::string undecorated(const char* name) {
  const std::string n(name);
  const auto at = n.rfind('@');
  if (n.size() < 4 || n[0] != '_' || at == std::string::npos || at < 2 || at + 1 == n.size()) return {};
  for (size_t i = at + 1; i < n.size(); ++i)
    if (n[i] < '0' || n[i] > '9') return {};
  return n.substr(1, at - 1);
}

} // namespace

void* Library::symbol(const char* name) const {
  if (!handle_ || !name) return nullptr;
  dlerror();
  void* s = dlsym(handle_, name);
  if (!s) {
    if (const std::string plain = undecorated(name); !plain.empty()) {
      dlerror();
      if ((s = dlsym(handle_, plain.c_str()))) return s;
    }
    const char* e = dlerror();
    error_ = e ? e : std::string("no export ") + name;
  }
  return s;
}

std::filesystem::path libraryFileOf(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname);
}

} // namespace platform
