#pragma once
// Database files this process closed normally, as they were then. A file
// that was checked, then worked on by this process's engine and closed with
// all its work committed, is as sound as it was when checked; while it stays
// exactly as that close left it (the same file, size, times and header page)
// it needs no new check before it is attached again in this run. Anything
// else (a file from outside, one whose session ended in a failure or was
// killed, one a restore or a repair wrote) has no record here, or no longer
// matches it.
//
// The record lives only as long as the process: a run that is killed
// leaves none. It is also forgotten as soon as an engine of ours starts on
// the file again (every connection and service takes the file's lock, see
// FbFileLock.h), so a session that never ends normally leaves none either.

#include <string>

namespace platform::fb {

// Called after the file's connection ended normally: remembers the file as
// it is now. Nothing is remembered while this process still holds the file
// (another connection on it, or one whose end was refused), nor for a file
// whose header page cannot be read.
void rememberNormalClose(const std::string& path);

// True when the file is the one remembered and unchanged since.
bool unchangedSinceNormalClose(const std::string& path);

// The file's record goes (whatever name reaches it).
void forgetNormalClose(const std::string& path);

} // namespace platform::fb
