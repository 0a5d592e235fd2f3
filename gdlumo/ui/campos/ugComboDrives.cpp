/*
 * Fills the caller's drive list and, if a combo is given, rebuilds its items in the same order, so
 * indexes match.
 */
#include "gdlumo/ui/campos/ugComboDrives.h"

#include "gdlumo/data/ugDrives.h"

#include <QComboBox>

namespace gdlumo {

void PreencheComboDrives(std::vector<std::string>& drives, QComboBox* combo) {
  if (combo) combo->clear();
  ListaDrivesDisponiveis(drives);
  if (!combo) return;
  for (const auto& letra : drives) combo->addItem(QString::fromLatin1("Drive %1:").arg(QString::fromStdString(letra)));
}

} // namespace gdlumo
