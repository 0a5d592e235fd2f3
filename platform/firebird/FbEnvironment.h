#pragma once
// Where the embedded engine keeps its lock and temporary files. A program
// calls this once at start, before its first connection: folders given in the
// environment (FIREBIRD_LOCK, FIREBIRD_TMP) are kept, missing ones become
// folders of this user, so that the program runs without a server
// installation or a system-wide folder. The lock folder is made in the
// user's runtime folder (XDG_RUNTIME_DIR) when there is one: a folder in
// memory, of this user alone, which no declaration, backup or download fills
// (FbLockRoom.h says what a full one does); else, as the temporary folder,
// under the temporary folder.

namespace platform::fb {

void prepareEngineFolders();

} // namespace platform::fb
