// A file replaced by removing it, then copying another to its name.
#include <QFile>
#include <QString>

namespace amostra {

bool substitui(const QString& de, const QString& para) { return QFile::remove(para) && QFile::copy(de, para); }

} // namespace amostra
