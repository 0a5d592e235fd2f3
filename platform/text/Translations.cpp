/*
 * Sets Brazilian Portuguese as the default locale and installs Qt's own translations for it. The
 * catalogue is looked for in the program's folder first, then in Qt's.
 */
#include "platform/text/Translations.h"

#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace platform {
namespace {

// The translator installed in the application, and the file it holds; the
// application owns it.
QPointer<QTranslator> gTranslator;
QString gCatalogue;

} // namespace

QString qtCatalogueFile(const QString& name) {
  const QString program = QString::fromStdString((programFolder() / kTranslationsFolder).string());
  for (const QString& folder : {program, QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    const QFileInfo file(QDir(folder), name + QStringLiteral(".qm"));
    if (file.isFile()) return file.absoluteFilePath();
  }
  return {};
}

QString usePortuguese() {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application nothing is loaded, and a later call can still do it. The QPointer turns
  // null when the application deletes its translator, so the guard never relies on a dead one.
  if (!app || gTranslator) return gCatalogue;
  const QString file = qtCatalogueFile(QString::fromLatin1(kQtBaseCatalogue));
  if (file.isEmpty()) return {};
  auto* translator = new QTranslator(app);
  if (!translator->load(file) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return {};
  }
  // Recorded only after loading and installing both succeed, so a failed call can be repeated.
  gTranslator = translator;
  gCatalogue = file;
  return gCatalogue;
}

} // namespace platform
