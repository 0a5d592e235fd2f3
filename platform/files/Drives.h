#pragma once
// The drive table: letters mapped to folders, each with a type. Removable
// drives stand in for diskettes. By default C: is the user's data root and
// A: and B: are absent; SUITE_DRIVES ("A=/mnt/a:removable;C=/home/u:fixed")
// or a test's own table replaces that. A program whose folder lies on no
// drive gives it one at start (driveForProgram).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

// CdRom: a read-only medium; nothing is written to it.
enum class DriveType { None, Removable, Fixed, CdRom };

struct Drive {
  std::filesystem::path folder;
  DriveType type = DriveType::None;
  // Capacity reported for the drive (bytes); 0 = use the file system's figures.
  std::uint64_t capacity = 0;
};

class DriveTable {
public:
  static DriveTable& instance();

  // Replaces the whole table (tests inject their own).
  void set(std::map<char, Drive> drives);
  void setDrive(char letter, Drive drive);
  void removeDrive(char letter);
  // Back to the default table (environment or C: only).
  void reset();

  DriveType typeOf(char letter) const;
  std::filesystem::path folderOf(char letter) const;
  std::optional<Drive> drive(char letter) const;

  // A drive is ready when it is configured and its folder exists (an empty
  // diskette drive is a removable drive whose folder is missing).
  bool ready(char letter) const;

  // Free bytes on the drive; for a drive with a set capacity, the capacity
  // minus what its folder holds. nullopt when the drive is not ready.
  std::optional<std::uint64_t> freeSpace(char letter) const;
  std::optional<std::uint64_t> totalSpace(char letter) const;

  // The drive whose folder holds the path (the deepest one when folders
  // nest); nullopt when none does.
  std::optional<char> letterOf(const std::filesystem::path& path) const;

  // The path as a program of the drive letters writes it, "D:\x\y" (UTF-8),
  // through the drive whose folder holds it (the deepest one); nullopt when
  // none does.
  std::optional<std::string> drivePath(const std::filesystem::path& path) const;

  // The drive that holds the folder. When none does, the folder that holds
  // it (the folder itself when it is a root) becomes a fixed drive under the
  // first free letter from D: on, as every folder lies on some drive where
  // paths carry drive letters. nullopt only when no letter is free.
  std::optional<char> driveFor(const std::filesystem::path& folder);
  // driveFor at a program's start: a drive given is also added to
  // SUITE_DRIVES, so that the programs it starts see the same drives. That
  // changes the environment, which threads read without a lock: a program
  // calls it before any thread starts (before its QApplication), and a
  // later call for the same folder finds the drive held and changes nothing.
  std::optional<char> driveForProgram(const std::filesystem::path& programFolder);

private:
  DriveTable();
  std::map<char, Drive> drives_;
};

} // namespace platform
