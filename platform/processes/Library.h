#pragma once
// Shared libraries loaded at run time by their path, and their exports looked
// up by name: outside libraries that are installed apart from the programs
// and may be missing, old or incomplete. A Library frees its module when it
// goes (the system keeps a module loaded while any handle to it is open, so a
// library the program also links stays the same instance).

#include <filesystem>
#include <string>

namespace platform {

class Library {
public:
  Library() = default;
  explicit Library(const std::filesystem::path& file) { load(file); }
  ~Library() { free(); }
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Loads the file (the one named, never one found on a search path); false
  // when it is missing or not a library of this machine. An earlier module
  // of this object is freed first.
  bool load(const std::filesystem::path& file);
  bool loaded() const { return handle_ != nullptr; }
  void free();

  // The export's address, or nullptr when the library has no such export.
  // A decorated name "_Name@N" also finds the plain export "Name".
  void* symbol(const char* name) const;
  template <class F>
  F function(const char* name) const {
    return reinterpret_cast<F>(symbol(name));
  }

  // Why the last load or look-up failed (the system's text).
  const std::string& error() const { return error_; }

private:
  void* handle_ = nullptr;
  mutable std::string error_;
};

// The file of the loaded module that holds the address (a function of a
// linked library, say); empty when no module holds it.
std::filesystem::path libraryFileOf(const void* address);

} // namespace platform
