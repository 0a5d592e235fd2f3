#pragma once
// Documents and web addresses handed to the desktop, which opens each with
// the program associated with its kind (xdg-open, after asking xdg-mime
// whether there is one; $BROWSER also serves for web pages), started apart
// from the program and given none of its files (see Spawn.h). When nothing can
// open it (no browser, no viewer for the file's kind, a missing file, no
// desktop tools) or the program cannot be started, the user is told in a
// message box what could not be opened, instead of a line on standard error.

#include <QUrl>

#include <functional>

namespace platform {

// Opens the document or address; false, after the message, when it could
// not be opened.
bool openWithDesktop(const QUrl& url);

// The message box that says the document or address could not be opened
// (openWithDesktop shows it itself; for openers of a program's own).
void reportNotOpened(const QUrl& url);

// Whether the desktop has a web browser.
bool webBrowserAvailable();

// What finds and starts the program for a document or address, answering
// whether it was started; tests replace it. An empty function restores the
// desktop.
using DesktopOpener = std::function<bool(const QUrl& url)>;
void setDesktopOpener(DesktopOpener opener);

} // namespace platform
