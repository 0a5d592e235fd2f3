/*
 * Puts message boxes and file choosers behind one replaceable service. showMessage fills a request
 * and passes it to dialogs(), which gives the installed service or, when gCurrent is null, a Qt
 * one. A ScriptedDialogs installs itself while it lives, records the requests and answers them
 * from its queues, so no window opens. The confirmation caption and the help handler are
 * file-level state that stays in force whichever service is current.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace platform {
namespace {

QString gConfirmationCaption = QStringLiteral("Confirmação");
std::function<void(int)> gHelpHandler;

// The order in which buttons are added, and so the order in which the caller's captions are used
// up. Buttons not asked for take no caption: with Yes and Cancel and the captions "A", "B", Yes
// gets "A" and Cancel "B".
constexpr std::uint16_t kButtonOrder[] = {Button::Yes, Button::No, Button::Ok, Button::Cancel,
                                          Button::Abort, Button::Retry, Button::Ignore, Button::All,
                                          Button::NoToAll, Button::YesToAll, Button::Help};

class QtDialogs : public Dialogs {
public:
  int message(const MessageRequest& r) override {
    // Widgets need a QApplication; with none, or a plain QCoreApplication, the cast gives null and
    // no box is tried.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Result::None;
    QMessageBox box;
    box.setWindowTitle(r.caption.isEmpty() ? captionOf(r.type) : r.caption);
    box.setText(normalizedLineBreaks(r.text));
    switch (r.type) {
      case DialogType::Warning: box.setIcon(QMessageBox::Warning); break;
      case DialogType::Error: box.setIcon(QMessageBox::Critical); break;
      case DialogType::Information: box.setIcon(QMessageBox::Information); break;
      case DialogType::Confirmation: box.setIcon(QMessageBox::Question); break;
      case DialogType::Custom: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (r.noOwner) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // A request that names no button gets Ok, so the box has one to close it.
    std::uint16_t buttons = r.buttons ? r.buttons : Button::Ok;
    int captionIndex = 0;
    QAbstractButton* help = nullptr;
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (auto b : kButtonOrder) {
      if (!(buttons & b)) continue;
      // A caption list shorter than the buttons is allowed: the rest take their standard captions.
      QString caption = captionIndex < r.buttonCaptions.size() ? r.buttonCaptions[captionIndex] : captionOfButton(b);
      ++captionIndex;
      auto role = QMessageBox::AcceptRole;
      // The role tells Qt which button Escape stands for: with Yes and Cancel, the lone reject
      // button, Cancel, takes it.
      if (b == Button::No || b == Button::Cancel || b == Button::Abort) role = QMessageBox::RejectRole;
      if (b == Button::Help) role = QMessageBox::HelpRole;
      auto* pb = box.addButton(caption, role);
      if (b == Button::Help) help = pb;
      // For buttons added by text, the value exec() returns does not identify the button, so the
      // pointer is kept with its result.
      map.emplace_back(pb, resultOfButton(b));
    }
    // Help closes the box like any other button, so the same box is shown again until something
    // else ends it.
    for (;;) {
      box.exec();
      auto* clicked = box.clickedButton();
      // The null test matters: without a Help button help is null too, and a box closed with no
      // button clicked would come back for ever.
      if (clicked && clicked == help) {
        showHelp(r.helpContext);
        continue;
      }
      for (auto& [pb, result] : map)
        if (pb == clicked) return result;
      // Reached when no button was clicked: that counts as Cancel only if Cancel was offered.
      return (buttons & Button::Cancel) ? Result::Cancel : Result::None;
    }
  }

  std::optional<QString> chooseFile(const FileRequest& r) override {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
    QString path;
    QString start = r.fileName.isEmpty() ? r.folder : r.folder + "/" + r.fileName;
    const QStringList filters = r.filter.split(QStringLiteral(";;"));
    // filterIndex counts from 1, and zero or less means the first. With "A;;B", index 2 gives
    // entry 1, "B"; past the end, value() gives an empty string.
    QString selected = filters.value(std::max(r.filterIndex, 1) - 1);
    switch (r.kind) {
      case FileRequest::Kind::Open:
        path = QFileDialog::getOpenFileName(nullptr, r.title, start, r.filter, &selected);
        break;
      case FileRequest::Kind::Save:
        path = QFileDialog::getSaveFileName(nullptr, r.title, start, r.filter, &selected);
        break;
      case FileRequest::Kind::Folder: path = QFileDialog::getExistingDirectory(nullptr, r.title, r.folder); break;
    }
    if (path.isEmpty()) return std::nullopt;
    // Back to counting from 1; a filter not in the list gives -1 + 1 = 0. A cancelled choice has
    // returned above and leaves chosenFilter untouched.
    if (r.chosenFilter) *r.chosenFilter = static_cast<int>(filters.indexOf(selected)) + 1;
    return path;
  }

  void beep() override { QApplication::beep(); }
};

QtDialogs& qtDialogs() {
  static QtDialogs d;
  return d;
}

// Not owned: whoever installs a service keeps it alive until it is replaced.
Dialogs* gCurrent = nullptr;

} // namespace

// Only two different break characters join into one, so blank lines survive: "a\r\n\r\nb" becomes
// "a\n\nb", and "\n\n" stays two breaks.
QString normalizedLineBreaks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == '\r' || c == '\n') {
      // One break, whichever pair the old texts used ("\r\n", "\n\r", "\r").
      if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

// Expects a single button bit; a mask of several gives None. So does Help, whose result message()
// does not return, since it handles that click itself.
int resultOfButton(std::uint16_t button) {
  switch (button) {
    case Button::Yes: return Result::Yes;
    case Button::No: return Result::No;
    case Button::Ok: return Result::Ok;
    case Button::Cancel: return Result::Cancel;
    case Button::Abort: return Result::Abort;
    case Button::Retry: return Result::Retry;
    case Button::Ignore: return Result::Ignore;
    case Button::All: return Result::All;
    case Button::NoToAll: return Result::NoToAll;
    case Button::YesToAll: return Result::YesToAll;
    default: return Result::None;
  }
}

Dialogs& dialogs() { return gCurrent ? *gCurrent : qtDialogs(); }
// Null brings the Qt service back.
void setDialogs(Dialogs* service) { gCurrent = service; }

QString captionOf(DialogType type) {
  switch (type) {
    case DialogType::Warning: return QStringLiteral("Atenção");
    case DialogType::Error: return QStringLiteral("Erro");
    case DialogType::Information: return QStringLiteral("Informação");
    case DialogType::Confirmation: return gConfirmationCaption;
    case DialogType::Custom: break;
  }
  return QApplication::applicationName();
}

void setConfirmationCaption(const QString& caption) { gConfirmationCaption = caption; }

QString captionOfButton(std::uint16_t button) {
  switch (button) {
    case Button::Yes: return QStringLiteral("&Sim");
    case Button::No: return QStringLiteral("&Não");
    case Button::Ok: return QStringLiteral("OK");
    case Button::Cancel: return QStringLiteral("Cancelar");
    case Button::Abort: return QStringLiteral("&Abortar");
    case Button::Retry: return QStringLiteral("&Repetir");
    case Button::Ignore: return QStringLiteral("&Ignorar");
    case Button::All: return QStringLiteral("&Todos");
    case Button::NoToAll: return QStringLiteral("N&ão para todos");
    case Button::YesToAll: return QStringLiteral("Sim para &todos");
    case Button::Help: return QStringLiteral("&Ajuda");
    default: return {};
  }
}

int showMessage(const QString& text, DialogType type, std::uint16_t buttons, int helpContext) {
  MessageRequest r;
  r.text = text;
  r.type = type;
  r.buttons = buttons;
  r.helpContext = helpContext;
  return dialogs().message(r);
}

void setHelpHandler(std::function<void(int)> handler) { gHelpHandler = std::move(handler); }

void showHelp(int context) {
  if (gHelpHandler) {
    gHelpHandler(context);
    return;
  }
  // This goes through dialogs() as well, so a ScriptedDialogs in place records it and spends a
  // queued answer on it.
  showMessage(QStringLiteral("O arquivo de ajuda não está instalado (tópico %1).").arg(context),
              DialogType::Information);
}

// Scripted services nest, and must go in the reverse order of their making: each puts back the
// pointer it found, which has to be still alive.
ScriptedDialogs::ScriptedDialogs() : previous_(gCurrent) { gCurrent = this; }
ScriptedDialogs::~ScriptedDialogs() { gCurrent = previous_; }

// A queued answer comes first and is not checked against the buttons offered; then the default
// answer; then a pick from the buttons themselves.
int ScriptedDialogs::message(const MessageRequest& request) {
  shown_.push_back(request);
  if (!answers_.empty()) {
    int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  if (defaultAnswer_) return *defaultAnswer_;
  std::uint16_t b = request.buttons ? request.buttons : Button::Ok;
  // The first match wins: Yes, No and Cancel together give Yes. A request with only All, NoToAll,
  // YesToAll or Help gives None.
  for (auto pick : {Button::Ok, Button::Yes, Button::Retry, Button::Ignore, Button::Cancel, Button::No, Button::Abort})
    if (b & pick) return resultOfButton(pick);
  return Result::None;
}

std::optional<QString> ScriptedDialogs::chooseFile(const FileRequest& request) {
  fileRequests_.push_back(request);
  if (fileAnswers_.empty()) return std::nullopt;
  // The binding holds a copy, so it outlives the pop. An entry without a path plays a cancelled
  // choice and is used up too.
  auto [path, filterIndex] = fileAnswers_.front();
  fileAnswers_.pop_front();
  if (!path) return std::nullopt;
  if (request.chosenFilter) *request.chosenFilter = filterIndex ? filterIndex : request.filterIndex;
  return path;
}

// The texts as requested, before any change to their line breaks.
QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto& r : shown_) out << r.text;
  return out;
}

} // namespace platform
