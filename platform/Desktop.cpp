/*
 * Opens files and addresses with the desktop's own programs by way of xdg-open, and tells the user
 * when that does not work. Before starting anything it asks xdg-mime whether a program is
 * registered for the kind of document or address. A replacement opener, once set, takes the place
 * of the whole desktop path, but its failures are reported the same way.
 */
#include "platform/Desktop.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

DesktopOpener& replacedOpener() {
  static DesktopOpener opener;
  return opener;
}

bool isWebAddress(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Whether the desktop names a program for a kind of document ("text/html",
// "x-scheme-handler/http", ...).
bool hasProgramFor(const QString& kind) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (tool.isEmpty()) return false;
  QProcess query;
  query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), kind});
  // Blocks the caller for up to three seconds; a timeout counts as no program. Empty output does
  // too, since the query can end normally without naming one.
  return query.waitForFinished(3000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
         !query.readAllStandardOutput().trimmed().isEmpty();
}

QString opener() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

// xdg-open starts the program and ends; what happens after is not seen, so
// the program is looked for first.
bool startOnDesktop(const QUrl& url) {
  const QString tool = opener();
  if (tool.isEmpty()) return false;
  QString argument;
  if (url.isLocalFile()) {
    argument = url.toLocalFile();
    // isFile also refuses folders. The kind comes from the file's detected MIME type.
    if (!QFileInfo(argument).isFile() || !hasProgramFor(QMimeDatabase().mimeTypeForFile(argument).name()))
      return false;
  } else {
    argument = url.toString(QUrl::FullyEncoded);
    // Web addresses use the wider browser test, which also accepts BROWSER or a text/html program;
    // other schemes need a handler of their own.
    if (isWebAddress(url) ? !webBrowserAvailable() : !hasProgramFor(QStringLiteral("x-scheme-handler/") + url.scheme()))
      return false;
  }
  // True means only that xdg-open was started.
  return QProcess::startDetached(tool, {argument});
}

} // namespace

bool webBrowserAvailable() {
  if (opener().isEmpty()) return false;
  // BROWSER is tested first, which spares the slower xdg-mime queries when it is set.
  return !qEnvironmentVariableIsEmpty("BROWSER") || hasProgramFor(QStringLiteral("x-scheme-handler/http")) ||
         hasProgramFor(QStringLiteral("text/html"));
}

void reportNotOpened(const QUrl& url) {
  QString text;
  if (url.isLocalFile()) {
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    // The file is looked up again here, only to choose between the two explanations.
    text = QFileInfo::exists(path)
               ? QStringLiteral("Não foi possível abrir o arquivo %1: nenhum programa deste computador pôde abri-lo.")
               : QStringLiteral("Não foi possível abrir o arquivo %1: o arquivo não existe.");
    text = text.arg(path);
  } else if (isWebAddress(url)) {
    text = QStringLiteral("Não foi possível abrir o endereço %1: nenhum navegador de internet pôde ser aberto neste "
                          "computador.")
               .arg(url.toDisplayString());
  } else {
    text = QStringLiteral("Não foi possível abrir %1.").arg(url.toDisplayString());
  }
  showMessage(text, DialogType::Warning);
}

bool openWithDesktop(const QUrl& url) {
  const bool opened = replacedOpener() ? replacedOpener()(url) : startOnDesktop(url);
  // Callers must not report a false result again, or the user would see two messages.
  if (!opened) reportNotOpened(url);
  return opened;
}

// An empty function brings the desktop path back, because openWithDesktop tests the stored one on
// each call.
void setDesktopOpener(DesktopOpener opener) { replacedOpener() = std::move(opener); }

} // namespace platform
