#pragma once
// A file of the clerk replaced whole or not at all. The new content is
// written beside the target under no name (where the file system allows
// it) or a temporary name no other process uses, flushed to the disk, and
// only then renamed over the target, whose folder is flushed too. A failure,
// a stop or a kill at any point before that leaves the target as it was;
// what a killed run left under a temporary name goes the next time a file
// of the same name is written in that folder.
//
// A link at the target's name is replaced by the file, not followed.

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

class AtomicFile {
public:
  AtomicFile() = default;
  ~AtomicFile();  // discards what was not committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts the new content of target, an empty file created with these
  // permissions (less the process's mask). False with error() set.
  bool create(const std::filesystem::path& target, mode_t mode = 0666);
  bool isOpen() const { return fd_ >= 0; }

  // Appends; false with error() set, and every later step fails too.
  bool write(std::string_view bytes);
  bool write(const void* data, std::size_t size) {
    return write(std::string_view(static_cast<const char*>(data), size));
  }
  // Writes over bytes already written (a slot filled at the end).
  bool writeAt(std::uint64_t offset, std::string_view bytes);
  // Bytes written so far (through the stream too).
  std::uint64_t size();

  // For code that reads back and seeks: a stream over the content, owned
  // here; writes go through it from then on.
  std::FILE* stream();
  // What was written so far reaches the file (not yet the disk).
  bool flush();
  // A path by which others may read the content written so far (after
  // flush()): the temporary name, or the descriptor's link under /proc.
  std::filesystem::path contentPath() const;

  // The content flushed to the disk and closed under its temporary name,
  // not yet in place (several files that go in place together).
  bool finish();
  // finish(), then the rename over the target and the folder flushed.
  bool commit();
  // Gives the new content up; the target stays as it was.
  void discard();

  const std::filesystem::path& target() const { return target_; }
  // The temporary name, once the content has one.
  const std::filesystem::path& temporaryPath() const { return temporary_; }
  const std::error_code& error() const { return error_; }

  // While one lives, the files of this process written for its target tell
  // it each temporary name before the name appears in the folder (the name
  // was free a moment before, and is made only where none is: so it can
  // only ever be this file's), and again with the file's number once made,
  // before the first byte. Whoever must account for what a kill leaves
  // records it there; a false answer gives the write up. One at a time.
  class NameWatch {
  public:
    using Told = std::function<bool(const std::filesystem::path& name, std::optional<ino_t> number)>;
    NameWatch(std::filesystem::path target, Told told);
    ~NameWatch();
    NameWatch(const NameWatch&) = delete;
    NameWatch& operator=(const NameWatch&) = delete;

  private:
    friend class AtomicFile;
    std::filesystem::path target_;
    Told told_;
  };

private:
  bool tell(const std::filesystem::path& name, std::optional<ino_t> number);
  bool createNamed(mode_t mode);
  bool fail(int error);
  bool flushBuffer();
  bool sendOn();
  bool giveName();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  std::string buffer_;
  std::uint64_t size_ = 0;
  std::uint64_t sent_ = 0;  // bytes whose disk writes were started
  bool finished_ = false;
  std::error_code error_;
};

// The content of one file into another, replaced as above. failedReading,
// when given, tells whether the failure was the source's.
bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec,
                        mode_t mode = 0666, bool* failedReading = nullptr);

// Flushes a folder's entries (a file made, renamed or removed in it) to the
// disk; a file system that keeps nothing to flush, or a folder this process
// may not read, is no failure.
bool syncFolder(const std::filesystem::path& folder, std::error_code& ec);

} // namespace platform
