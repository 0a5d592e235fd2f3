/*
 * Turns a path into CP1252 text, preferring the drive-letter form when the drive table has one for
 * it.
 */
#include "vesk2010/model/comum/CaminhoExibido.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"

namespace vesk {

std::string CaminhoExibido(const std::filesystem::path& caminho) {
  if (const auto comUnidade = platform::DriveTable::instance().drivePath(caminho))
    return platform::utf8ToCp1252(*comUnidade);
  return platform::utf8ToCp1252(caminho.string());
}

} // namespace vesk
