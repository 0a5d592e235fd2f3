#pragma once
// A folder a run makes for files of its own among files that are not its
// own (the desktop's probe in the program folder, the work copy of a file
// under check beside the tables, the lock files of a database engine it
// starts): what it makes goes into a folder no one else had, so it never
// takes a file it did not make, whatever that file is named.
//
// The folder is recorded before it appears and removed by that record
// alone, never judged by its name. The record is a file of this user's own
// folder (records(): $XDG_STATE_HOME/suite/pastas, else
// ~/.local/state/suite/pastas, else one under the temporary folder), made
// new for each folder and locked by the run for as long as the folder is
// the run's (the lock goes with the process however it ends). It names the
// folder's path, on the disk before the folder is made (mode 0700, only
// where nothing has that name), and then the folder's number (device and
// inode), on the disk before the folder is used.
//
// A record nobody holds is an ended run's, and the next run of the same
// kind clears it: in the folder it names, that same folder by its number,
// the plain files `ours` accepts (what runs of that kind make there) are
// removed, then the folder, then the record. A folder that holds anything
// else stays, and so does its record, for a later look; a folder at that
// path that is not the one recorded stays, and the record goes. A record
// that never got its folder's number (a run killed in between) takes the
// folder only while it is empty. A record whose folder's parent cannot be
// reached now (a stick taken out) stays for a later look. Records that
// cannot be locked (a file system that keeps no locks) are not judged.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

class WorkFolder {
public:
  // The names of the files runs of a kind make in their folders.
  using Ours = std::function<bool(std::string_view name)>;

  WorkFolder() = default;
  ~WorkFolder();  // remove()
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // What ended runs of this kind left goes (removeLeftovers), then a new
  // folder ".<kind>-<random hexadecimal digits>" is made in parent as
  // above. kind is a plain word. False with ec (nothing of it left behind).
  bool make(const std::filesystem::path& parent, std::string_view kind, Ours ours, std::error_code& ec);
  // The folder; empty unless made.
  const std::filesystem::path& path() const { return path_; }

  // A new empty file of that name in the folder (a probe); false with ec.
  bool makeFile(std::string_view name, std::error_code& ec);

  // A file of the folder takes the name target, outside it, only where no
  // file has that name; false with ec (EEXIST when one has). Once there, it
  // is no longer the folder's: nothing removes it.
  bool keep(std::string_view name, const std::filesystem::path& target, std::error_code& ec);

  // The files of `ours` in the folder, the folder, then its record; false
  // when something else is in it or the folder is no longer the one made:
  // then what is there stays, and so does the record, for a later look.
  bool remove();

  // What ended runs of this kind recorded and left, removed as above. False
  // with ec when the records could not be looked at: nothing was removed.
  static bool removeLeftovers(std::string_view kind, const Ours& ours, std::error_code& ec);

  // The folder of the records, made where missing; empty with ec when no
  // place of this user's alone can be had.
  static std::filesystem::path records(std::error_code& ec);

private:
  std::filesystem::path path_;
  std::filesystem::path record_;
  Ours ours_;
  dev_t device_ = 0;
  ino_t number_ = 0;
  int lock_ = -1;  // the record, held open and locked
};

} // namespace platform
