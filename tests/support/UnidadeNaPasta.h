#pragma once
// A drive letter on a folder while the object lives: the programs name the
// files under it as that drive does ("D:\x\y"). The drive table is set back
// to its default afterwards.

#include "platform/files/Drives.h"

#include <filesystem>

namespace testsupport {

class UnidadeNaPasta {
public:
  UnidadeNaPasta(char letra, const std::filesystem::path& pasta) {
    platform::DriveTable::instance().setDrive(letra, platform::Drive{pasta, platform::DriveType::Fixed, 0});
  }
  ~UnidadeNaPasta() { platform::DriveTable::instance().reset(); }
  UnidadeNaPasta(const UnidadeNaPasta&) = delete;
  UnidadeNaPasta& operator=(const UnidadeNaPasta&) = delete;
};

} // namespace testsupport
