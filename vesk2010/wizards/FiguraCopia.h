#pragma once
// The picture of the backup and restore wizards: the database going into an
// archive (backup) or coming out of it (restore).

#include <QPixmap>

namespace vesk {

QPixmap FaixaCopia(bool restauracao);

} // namespace vesk
