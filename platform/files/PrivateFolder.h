#pragma once
// A folder of this user alone, for what the programs keep for themselves
// outside the clerk's folders (the database engine's lock files, the record
// of the names a run made): no other user may have put anything in it or
// hold a file of it. Where such a folder is missing it is made with mode
// 0700; one that is there is taken only when it is a plain folder (not a
// link) of this user that no one else may write in, and then closed to
// everyone else (an earlier version made its folders 0755).

#include <filesystem>
#include <system_error>

namespace platform {

// The folder and the missing ones above it made as above; true when the
// folder is this user's alone. False with ec: EPERM when it, or a folder
// of it that had to be made, belongs to another user or is open to others'
// writes, ENOTDIR when it is no plain folder (a link among them), or why
// it could not be made or looked at. Only the folders from `from` down
// are judged (those above are the system's: /tmp, the home folder); with
// `from` empty, the last folder alone.
bool privateFolder(const std::filesystem::path& folder, std::error_code& ec,
                   const std::filesystem::path& from = {});

} // namespace platform
