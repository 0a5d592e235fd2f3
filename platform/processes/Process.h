#pragma once
// Programs installed apart from ours (the transmission program): started
// with the program's path alone as the command line (no arguments), the
// current folder, the environment and the standard streams inherited (no
// other file of this process: see Spawn.h), and the caller blocked until the
// program ends, without a time limit. Its exit code is not looked at.

#include <filesystem>

namespace platform {

// False when the program could not be started (missing, not executable);
// otherwise waits for its end and answers true.
bool startAndWait(const std::filesystem::path& program);

} // namespace platform
