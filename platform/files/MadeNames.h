#pragma once
// The names a run of the programs makes for a while beside the clerk's
// files (the new content of a file being replaced, a copy on its way to its
// name), recorded before each appears, so that what a run killed or cut
// off by a power loss left is removed by the record alone: nothing is ever
// taken for the programs' own by its name, a process number or a pattern
// (a clerk's ".Lumo2009.dec.2010-03" is the clerk's, whatever it looks
// like).
//
// Each run keeps one record, a file of its own in a folder of this user
// alone (privateFolder: $XDG_STATE_HOME/suite/feitos, else
// ~/.local/state/suite/feitos, else one under the temporary folder),
// appended to, never rewritten: a line is whole or is not read, and a
// name's line is on the disk before the name is made. The run holds a lock
// on its record while it lives (gone with the process however it ends), and
// the record says the run's process, machine and boot for a file system
// that keeps no locks. A record nobody holds is an ended run's: the files
// it names that are still the ones the run made are removed, at the next
// start of either program (removeLeftovers) and before each new content of
// the same target (removeLeftoversFor). A made file is told by its size and
// time as the run last saw them (a disk that numbers its files anew at each
// mount, FAT, gives the file another number once put back); by its number
// in records that say no more; made before the number could be written, by
// being still empty. A name whose folder is not there now (a stick taken
// out) stays recorded for a later look; a record of another machine is that
// machine's.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <system_error>

namespace platform {

class MadeNames {
public:
  // Before name appears (beside target, for it): recorded, on the disk,
  // with what the file is when it exists already (made, the name given it
  // next). False with ec when the record could not be written: the name
  // must not be made.
  static bool record(const std::filesystem::path& name, const std::filesystem::path& target,
                     const struct stat* made, std::error_code& ec);
  // What the file made at name is once made: its number, and what it is.
  static bool identify(const std::filesystem::path& name, const struct stat& now, std::error_code& ec);
  // What it is again after each change of its content.
  static bool seen(const std::filesystem::path& name, const struct stat& now, std::error_code& ec);
  // The name is gone: taken into place, or removed by this run.
  static void forget(const std::filesystem::path& name);

  // What every ended run of this machine recorded and left, removed; the
  // records that name nothing more go. False with ec when the folder of the
  // records could not be looked at (nothing was removed then).
  static bool removeLeftovers(std::error_code& ec);
  // The same for the names made for one target only.
  static void removeLeftoversFor(const std::filesystem::path& target);

  // The folder of the records; empty when none of the places can be had.
  static std::filesystem::path folder();
};

} // namespace platform
