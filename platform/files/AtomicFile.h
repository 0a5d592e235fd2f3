#pragma once
// A file of the clerk replaced whole or not at all, and kept what it was.
// The new content is written beside the target under no name (where the
// file system allows it) or a temporary name no other process uses,
// flushed to the disk, and only then renamed over the target, whose folder
// is flushed too. A failure, a stop or a kill at any point before that
// leaves the target as it was. Every temporary name is recorded before it
// appears (MadeNames), so that what a killed run left is removed by that
// record at the next start or the next write of the same target, and
// nothing else is, whatever its name.
//
// The new file keeps what the old one was: its permissions and, where this
// process may give them, its owner and group. A link at the target's name
// is followed: the file it leads to is replaced, in its own folder, and the
// link stays a link. A target this process may not write, or whose
// permissions forbid writing to everyone (a read-only file), is not
// replaced; nor is one with more than one name on the disk (hard links):
// replaced, its other names would keep the old content, and written over in
// place it would not stay whole through a kill. Those refusals are told by
// error() with the numbers below, which no system error has; the
// cause table (platform/causes/CausaSistema.h) words them for the clerk.
//
// Qt's QSaveFile does not serve: its temporary name is recorded nowhere (a
// kill leaves a file no later run can tell from the clerk's), it makes no
// file without a name, keeps neither the owner nor the hard links, replaces
// a read-only file, and does not flush the folder after the rename.

#include <sys/stat.h>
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

// What the writer refuses to replace (error().value()).
inline constexpr int kTargetReadOnly = 0x10001;  // this process may not write it, or no one may
inline constexpr int kTargetLinked = 0x10002;    // it has more than one name on the disk
inline constexpr int kTargetNotPlain = 0x10003;  // a device, a pipe or a socket has the name

class AtomicFile {
public:
  AtomicFile() = default;
  ~AtomicFile();  // discards what was not committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts the new content of target: an empty file with the permissions,
  // owner and group of the file it will replace, or, where there is none,
  // these permissions (less the process's mask). False with error() set,
  // the refusals above among them.
  bool create(const std::filesystem::path& target, mode_t mode = 0666);
  // The same for a file that must be new: commit() then gives it the name
  // only where none is (EEXIST otherwise), and takes the name back when its
  // folder cannot be flushed, so that it answers true only for a file that
  // has its name on the disk.
  bool createNew(const std::filesystem::path& target, mode_t mode = 0666);
  bool isOpen() const { return fd_ >= 0; }
  // A copy that must stay as the file it copies was: the new content takes
  // that file's owner and group (where this process may give them) and its
  // permissions, as a replaced file's are kept.
  void keepAs(uid_t owner, gid_t group, mode_t mode);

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
  // The new content's descriptor, for a lock held on it or permissions of
  // its own (-1 once finished, unless kept open).
  int descriptor() const { return fd_; }
  // The descriptor stays open through the commit, to be taken by release()
  // (a lock held on the new file from before it has its name).
  void keepOpen() { keepOpen_ = true; }
  // After a commit: the kept descriptor, now the caller's to close; -1
  // when there is none.
  int release();

  // The content flushed to the disk and closed under its temporary name,
  // not yet in place (several files that go in place together).
  bool finish();
  // finish(), then the rename over the target and the folder flushed. True
  // once the new file has the target's name: a failed flush of the folder
  // after that is told apart by flushError() (the new file is in place, but
  // a power loss before the system writes the folder may bring the old
  // one back).
  bool commit();
  // Gives the new content up; the target stays as it was.
  void discard();

  // The name given to create(); the file actually replaced (a link
  // followed).
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& replaced() const { return final_; }
  // The temporary name, once the content has one.
  const std::filesystem::path& temporaryPath() const { return temporary_; }
  const std::error_code& error() const { return error_; }
  const std::error_code& flushError() const { return flushError_; }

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
    // The same for every file written into one folder, told with its
    // target: files whose names are known only as they are written (an
    // archive unpacked there).
    using ToldInFolder = std::function<bool(const std::filesystem::path& target, const std::filesystem::path& name,
                                            std::optional<ino_t> number)>;
    NameWatch(std::filesystem::path folder, ToldInFolder told);
    ~NameWatch();
    NameWatch(const NameWatch&) = delete;
    NameWatch& operator=(const NameWatch&) = delete;

  private:
    friend class AtomicFile;
    std::filesystem::path target_;
    Told told_;
    ToldInFolder toldInFolder_;
  };

private:
  bool start(const std::filesystem::path& target, mode_t mode, bool replace);
  bool tell(const std::filesystem::path& name, const struct stat* made, bool before);
  bool createNamed();
  bool fail(int error);
  bool flushBuffer();
  void seeContent();
  bool sendOn();
  bool giveName();
  bool nameCopied();
  bool judgeTarget(bool atCommit);
  void keepWhatItWas();
  bool placeNew();
  void forgetTemporary();

  std::filesystem::path target_;
  std::filesystem::path final_;  // the file replaced: target_ with its links followed
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  std::string buffer_;
  std::uint64_t size_ = 0;
  std::uint64_t sent_ = 0;  // bytes whose disk writes were started
  bool finished_ = false;
  bool replace_ = true;
  mode_t mode_ = 0666;
  bool keepOpen_ = false;
  int kept_ = -1;  // the descriptor kept open through the commit
  // What the replaced file was, when there was one.
  bool had_ = false;
  mode_t oldMode_ = 0;
  uid_t oldOwner_ = 0;
  gid_t oldGroup_ = 0;
  std::error_code error_;
  std::error_code flushError_;
};

// The content of one file into another, replaced as above (mode: a new
// file's permissions). failedReading, when given, tells whether the
// failure was the source's. True once the new file has its name;
// flushError, when given, then tells a failed flush of its folder.
bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec,
                        mode_t mode = 0666, bool* failedReading = nullptr, std::error_code* flushError = nullptr);

// Flushes a folder's entries (a file made, renamed or removed in it) to the
// disk; a file system that keeps nothing to flush, or a folder this process
// may not read, is no failure.
bool syncFolder(const std::filesystem::path& folder, std::error_code& ec);

// A file that is to take the place of another by a rename of its own (a
// restore's swap) takes what the other was: its permissions and, where this
// process may give them, its owner and group. Nothing is done when
// replaced is not a plain file; false (errno set) when the permissions
// could not be given and the file has others.
bool takeModeAndOwnerOf(const std::filesystem::path& replaced, const std::filesystem::path& file);

} // namespace platform
