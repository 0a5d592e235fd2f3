/*
 * Passes a bring-to-front request between processes as a file: requestForeground writes it, and a
 * ForegroundWatcher of the same name sees the folder change, deletes the file and runs its
 * callback.
 */
#include "platform/windows/ForegroundRequest.h"

#include "platform/files/Paths.h"
#include "platform/processes/SingleInstance.h"

#include <cctype>

namespace platform {

std::filesystem::path foregroundRequestFile(std::string_view name) {
  std::string file = "front-";
  // "My App/2" gives front-My_App_2.req, so names that differ only in such characters share one
  // request file. The unsigned char keeps isalnum defined for bytes above 127.
  for (unsigned char c : name) file += (std::isalnum(c) != 0) ? static_cast<char>(c) : '_';
  return InstanceGuard::folder() / (file + ".req");
}

bool requestForeground(std::string_view name) {
  const std::filesystem::path file = foregroundRequestFile(name);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return writeFileAtomically(file, "1");
}

ForegroundWatcher::ForegroundWatcher(std::string_view name, std::function<void()> onRequest, QObject* parent)
    : QObject(parent), file_(foregroundRequestFile(name)), onRequest_(std::move(onRequest)) {
  std::error_code ec;
  // The folder has to exist before addPath, which cannot watch a missing path.
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::remove(file_, ec);
  watcher_.addPath(QString::fromStdString(file_.parent_path().string()));
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { check(); });
}

void ForegroundWatcher::check() {
  std::error_code ec;
  // The folder also changes for other files and for the removal below, so finding no request is
  // ordinary.
  if (!std::filesystem::exists(file_, ec)) return;
  // Removed before the callback, so that a request arriving while it runs is not deleted with this
  // one.
  std::filesystem::remove(file_, ec);
  if (onRequest_) onRequest_();
}

} // namespace platform
