// A file emptied in place through Qt.
#include <QFile>
#include <QString>

namespace amostra {

bool esvazia(const QString& nome) {
  QFile arquivo(nome);
  return arquivo.open(QIODevice::ReadWrite) && arquivo.resize(0);
}

} // namespace amostra
