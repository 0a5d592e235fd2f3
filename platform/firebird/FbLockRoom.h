#pragma once
// Room on the disk for the engine's control files. The engine keeps its
// locks in files of its lock folder (FIREBIRD_LOCK) that it sizes without
// writing and maps into memory: on a disk with no room left, its first
// write to such a page is answered by the system with a signal (SIGBUS)
// that ends the process, with no word to the clerk and whatever was being
// written half done.
//
// So every shared, writable map of a file directly in the lock folder, by
// anyone in this process, is given its room on the disk before it is made
// (the process's mmap is this layer's: it gives the room, then maps). The
// lock folder is the one the engine reads once, at its start: the guard
// learns it once too (holdLockFolder, before any thread maps anything of
// the engine's), and tells a file of it by the device and number of the
// folder it is in, never by reading the environment again. A map
// whose room the disk does not have is refused, as the system refuses any
// map, and the engine reports that as a failure of the connection or the
// service that needed it: the layer tells it as the refusal
// EngineFolderFull, with the folder and what to do (lockRoomText). The
// file's size stays the engine's. A file system that cannot be asked for
// room (some network ones) is mapped as before.

#include <string>

namespace platform::fb::detail {

// The guard learns the engine's lock folder (FIREBIRD_LOCK) as it is now:
// at the start of a program (prepareEngineFolders), else right before the
// engine's first connection or service of this process, when the engine
// reads it. Once learnt, it is kept: later calls change nothing.
void holdLockFolder();

// The engine's lock folder as this process names it; empty when none is
// set.
std::string lockFolder();

// The clerk's words for a map refused for want of room (CP1252).
std::string lockRoomText();

} // namespace platform::fb::detail
