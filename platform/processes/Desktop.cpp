#include "platform/processes/Desktop.h"

#include "platform/windows/Dialogs.h"
#include "platform/processes/Spawn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

DesktopOpener& replacedOpener() {
  static DesktopOpener opener;
  return opener;
}

bool isWebAddress(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// What a desktop tool writes on its standard output, when it ends by itself
// with status 0 within the patience; nullopt otherwise (it is ended then).
std::optional<QByteArray> ask(const QString& tool, const QStringList& arguments, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<std::string> args{QFile::encodeName(tool).toStdString()};
  for (const QString& a : arguments) args.push_back(a.toStdString());
  SpawnOptions options;
  options.standard[0] = SpawnOptions::kNullDevice;
  options.standard[1] = out[1];
  options.standard[2] = SpawnOptions::kNullDevice;
  pid_t pid = -1;
  const int rc = spawnProgram(args[0], args, options, pid);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    return std::nullopt;
  }
  const auto until = Clock::now() + patience;
  const auto left = [&] {
    return std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count());
  };
  QByteArray answer;
  for (bool open = true; open && left() > 0;) {
    pollfd p{out[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left()));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n > 0) answer.append(buf, n);
    else if (n == 0 || errno != EINTR) open = false;
  }
  ::close(out[0]);
  int status = 0;
  bool ended = false;
  for (;;) {
    const pid_t w = ::waitpid(pid, &status, WNOHANG);
    if (w == pid) {
      ended = true;
      break;
    }
    if (w < 0 && errno != EINTR) break;
    if (left() == 0) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

// Whether the desktop names a program for a kind of document ("text/html",
// "x-scheme-handler/http", ...).
bool hasProgramFor(const QString& kind) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (tool.isEmpty()) return false;
  const std::optional<QByteArray> answer =
      ask(tool, {QStringLiteral("query"), QStringLiteral("default"), kind}, std::chrono::milliseconds(3000));
  return answer && !answer->trimmed().isEmpty();
}

QString opener() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

// Starts the opener apart from the program: in a session of its own, so that
// it and what it opens outlive the program. The opener may stay as long as
// what it opened (it waits for a browser named in $BROWSER): a thread of its
// own collects it when it ends, so that no zombie stays. That thread takes
// none of the program's signals.
bool startApart(const QString& tool, const QByteArray& argument) {
  const std::vector<std::string> args{QFile::encodeName(tool).toStdString(), argument.toStdString()};
  SpawnOptions options;
  options.ownSession = true;
  pid_t pid = -1;
  if (spawnProgram(args[0], args, options, pid) != 0) return false;
  sigset_t all, mask;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &mask);
  try {
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the opener is left to be collected when the
    // program ends.
  }
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  return true;
}

// xdg-open starts the program and ends; what happens after is not seen, so
// the program is looked for first.
bool startOnDesktop(const QUrl& url) {
  const QString tool = opener();
  if (tool.isEmpty()) return false;
  QByteArray argument;
  if (url.isLocalFile()) {
    const QString file = url.toLocalFile();
    if (!QFileInfo(file).isFile() || !hasProgramFor(QMimeDatabase().mimeTypeForFile(file).name())) return false;
    argument = QFile::encodeName(file);
  } else {
    argument = url.toEncoded(QUrl::FullyEncoded);
    if (isWebAddress(url) ? !webBrowserAvailable() : !hasProgramFor(QStringLiteral("x-scheme-handler/") + url.scheme()))
      return false;
  }
  return startApart(tool, argument);
}

} // namespace

bool webBrowserAvailable() {
  if (opener().isEmpty()) return false;
  return !qEnvironmentVariableIsEmpty("BROWSER") || hasProgramFor(QStringLiteral("x-scheme-handler/http")) ||
         hasProgramFor(QStringLiteral("text/html"));
}

void reportNotOpened(const QUrl& url) {
  QString text;
  if (url.isLocalFile()) {
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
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
  if (!opened) reportNotOpened(url);
  return opened;
}

void setDesktopOpener(DesktopOpener opener) { replacedOpener() = std::move(opener); }

} // namespace platform
