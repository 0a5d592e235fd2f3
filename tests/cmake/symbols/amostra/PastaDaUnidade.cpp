// The data folder reached from the folder of a drive letter, its name
// given by the caller.
#include "platform/files/Drives.h"

#include <filesystem>
#include <string>

namespace amostra {

std::filesystem::path catalogo(const std::string& pasta) {
  return platform::DriveTable::instance().folderOf('D') / "vesk2010" / pasta / "Vesk.FDB";
}

} // namespace amostra
