#pragma once
// A second copy of a program that finds the single-instance guard held asks
// the first copy to bring its main window to the front: it leaves a request
// file beside the guard's lock file, and the first copy, which watches that
// folder from the moment its main window exists, takes the request away and
// raises the window. A request made while no copy watches is dropped when
// the next watcher starts.

#include <QFileSystemWatcher>
#include <QObject>

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

// The request file of a guard name (in InstanceGuard::folder()).
std::filesystem::path foregroundRequestFile(std::string_view name);

// Leaves the request; false when it cannot be written.
bool requestForeground(std::string_view name);

class ForegroundWatcher : public QObject {
public:
  // Removes a request left from before, then calls onRequest for each new one.
  ForegroundWatcher(std::string_view name, std::function<void()> onRequest, QObject* parent = nullptr);

  // Looks for a request now (the watcher also does when the folder changes).
  void check();

private:
  std::filesystem::path file_;
  std::function<void()> onRequest_;
  QFileSystemWatcher watcher_;
};

} // namespace platform
