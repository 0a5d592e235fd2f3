/*
 * Loads a shared library, looks up its symbols and tells which file an address belongs to. A
 * Library holds at most one handle; a move leaves the source with none. load() closes the earlier
 * library first, even if the new one then fails, so pointers got from symbol() must not be used
 * past that.
 */
#include "platform/Library.h"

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
  // Clears an older message, so that the one read after a failure belongs to this call.
  dlerror();
  // RTLD_NOW makes unresolved functions fail here, not at their first call.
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

void* Library::symbol(const char* name) const {
  if (!handle_ || !name) return nullptr;
  dlerror();
  void* s = dlsym(handle_, name);
  if (!s) {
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
