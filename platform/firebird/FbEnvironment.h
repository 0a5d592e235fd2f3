#pragma once
// Where the embedded engine keeps its lock and temporary files. A program
// calls this once at start, before its first connection and before any
// thread starts: folders given in the environment (FIREBIRD_LOCK,
// FIREBIRD_TMP) are kept, missing ones become folders of this user alone,
// so that the program runs without a server installation or a system-wide
// folder. The lock folder is made in the user's runtime folder
// (XDG_RUNTIME_DIR) when there is one of this user's: a folder in memory,
// which no declaration, backup or download fills (FbLockRoom.h says what a
// full one does); else, as the temporary folder, in
// "suite-firebird-<user id>" under the temporary folder. Another user can
// make that one first (the temporary folder is everyone's), and whoever
// holds the engine's lock files holds the engine: so each folder is taken
// only when it is this user's alone (platform::privateFolder: made with
// mode 0700, refused when it belongs to another user or others may write
// in it, closed to others when it was only readable), and when it is not,
// the next place is: "suite-firebird" in the user's cache folder
// (XDG_CACHE_HOME, else ~/.cache), then a new folder of this run's own
// under the temporary folder. The lock guard (FbLockRoom.h) learns the
// folder chosen here.
//
// scripts/env.sh chooses the lock folder the same way for the builds'
// tools and tests.

namespace platform::fb {

void prepareEngineFolders();

} // namespace platform::fb
