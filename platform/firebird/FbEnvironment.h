#pragma once
// Where the embedded engine keeps its lock and temporary files. A program
// calls this once at start, before its first connection: folders given in the
// environment (FIREBIRD_LOCK, FIREBIRD_TMP) are kept, missing ones become
// folders of this user under the temporary folder, so that the program runs
// without a server installation or a system-wide folder.

namespace platform::fb {

void prepareEngineFolders();

} // namespace platform::fb
