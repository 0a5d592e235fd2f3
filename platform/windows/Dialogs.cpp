#include "platform/windows/Dialogs.h"

#include "platform/windows/EventPump.h"
#include "platform/end/EvenAtEnd.h"
#include "platform/keys/KeyboardRules.h"
#include "platform/end/ProcessEnd.h"
#include "platform/windows/WindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QLocale>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace platform {
namespace {

QString gConfirmationCaption = QStringLiteral("Confirmação");
std::function<void(int)> gHelpHandler;

constexpr std::uint16_t kButtonOrder[] = {Button::Yes, Button::No, Button::Ok, Button::Cancel,
                                          Button::Abort, Button::Retry, Button::Ignore, Button::All,
                                          Button::NoToAll, Button::YesToAll, Button::Help};

QString withDefaultSuffix(const QString& path, const QString& suffix) {
  if (suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + "." + suffix;
}

// The save dialog's question about a file that exists.
bool overwriteAccepted(Dialogs& service, const FileRequest& r, const QString& path) {
  if (!r.confirmOverwrite || !QFileInfo::exists(path)) return true;
  MessageRequest question;
  question.text = QStringLiteral("%1 já existe.\nDeseja substituí-lo?").arg(QDir::toNativeSeparators(path));
  question.type = DialogType::Warning;
  question.buttons = Button::Yes | Button::No;
  question.caption = r.title;
  return service.message(question) == Result::Yes;
}

// A file dialog opens in the folder asked for or, while that folder is not
// there yet, in the nearest folder above it that is.
QString nearestExistingFolder(const QString& folder) {
  if (folder.isEmpty()) return folder;
  QFileInfo info(folder);
  while (!info.isDir()) {
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath()) return folder;
    info = QFileInfo(parent);
  }
  return info.absoluteFilePath();
}

// The file list of the dialog as it reads in Portuguese: the file system
// model names a folder's kind and writes sizes and dates after the
// machine's locale, whatever the program's.
class PortugueseFileList : public QIdentityProxyModel {
public:
  enum Column { Name, Size, Kind, Modified };

  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() == Name) return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
      case Size:
        if (info.isFile()) return QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(info.size());
        break;
      case Kind:
        if (info.isDir()) return QStringLiteral("Pasta");
        break;
      case Modified: return info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
      default: break;
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// A long delivery-file name, a file's kind, a modification time and a place
// of the side panel, as the dialog shows them: it opens wide enough for
// them.
const QString kLongFileName = QStringLiteral("12345678000195-VESK-2010-2009-RETIF-ESPOLIOSAIDA.dec");
const QString kModificationTime = QStringLiteral("00/00/0000 00:00");
const QString kFileKind = QStringLiteral("Documento de texto");
const QString kPlace = QStringLiteral("Computador");

// Qt's dialog opens at a size that cuts names and the date column: its
// detail list gets columns for a long name and a whole date, with their
// captions, and the dialog the width they take, within the screen (the side
// panel gives way first on a narrow one). Done as the dialog shows, its
// controls then laid out, and centred again on the screen.
class NamesAndDatesSize : public QObject {
public:
  explicit NamesAndDatesSize(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {
    dialog.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Show && !done_) {
      done_ = true;
      fit();
    }
    return false;
  }

private:
  void fit() {
    auto* list = dialog_.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list) return;
    QHeaderView* header = list->header();
    const QFontMetrics metrics = list->fontMetrics();
    const int room = metrics.horizontalAdvance(QStringLiteral("MM"));
    const int icon = list->iconSize().isValid()
                         ? list->iconSize().width()
                         : list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    int columns = 0;
    for (int i = 0; i < header->count(); ++i) {
      if (header->isSectionHidden(i)) continue;
      int width = std::max(header->sectionSize(i), header->sectionSizeHint(i));
      const QString sample = i == PortugueseFileList::Name       ? kLongFileName
                             : i == PortugueseFileList::Kind     ? kFileKind
                             : i == PortugueseFileList::Modified ? kModificationTime
                                                                 : QString();
      if (!sample.isEmpty())
        width = std::max(width, (i == PortugueseFileList::Name ? icon : 0) + metrics.horizontalAdvance(sample) + room);
      header->resizeSection(i, width);
      columns += width;
    }
    const int listWidth = columns + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();

    const QScreen* screen = dialog_.screen() ? dialog_.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QMargins frame = windowFrame(&dialog_);
    const QSize most = area.size().shrunkBy(frame);
    const int height = std::min(most.height(), std::max(dialog_.height(), area.height() * 2 / 3));

    // The side panel (places such as "Computador") beside the list, each as
    // wide as it needs; on a narrow screen the panel gives way first.
    auto* splitter = dialog_.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!splitter || splitter->count() != 2) {
      dialog_.resize(std::min(most.width(), dialog_.width() - list->width() + listWidth), height);
      centreFrameIn(&dialog_, area, frame);
      return;
    }
    const auto* places = qobject_cast<const QAbstractItemView*>(splitter->widget(0));
    int panel = icon + metrics.horizontalAdvance(kPlace) + room;
    if (places) panel = std::max(panel, places->sizeHintForColumn(0) + 2 * places->frameWidth() + room);
    const int listSide = listWidth + splitter->widget(1)->width() - list->width();
    const int wanted = dialog_.width() - splitter->width() + panel + splitter->handleWidth() + listSide;
    dialog_.resize(std::min(most.width(), wanted), height);
    if (QLayout* layout = dialog_.layout()) layout->activate();
    const QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    const int narrowest = std::min(panel, metrics.horizontalAdvance(QLatin1Char('x')) * 8);
    const int side = std::min(listSide, total - narrowest);
    splitter->setSizes({total - side, side});

    centreFrameIn(&dialog_, area, frame);
  }

  QFileDialog& dialog_;
  bool done_ = false;
};

// Qt sizes a message box for its title with a font and a margin of its
// own, and a frame that writes the title bolder beside an icon and three
// buttons cuts it ("Info…ção"): the box is made as wide as the frame needs
// for the whole title, within the screen and within the widest box Qt lays
// out (on a screen wider than 1024 pixels, 480 less than the screen, at
// most 1000; a wider least width would squeeze the box's controls). The
// button row spans the box, and its least width holds through every new
// layout of the box.
void widenForTitle(QMessageBox& box) {
  auto* buttons = box.findChild<QDialogButtonBox*>();
  QLayout* layout = box.layout();
  if (!buttons || !layout) return;
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QMargins frame = windowFrame(&box);
  const int widest = area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
  const int wanted = std::min({widthForTitle(&box, box.windowTitle()), area.width() - frame.left() - frame.right(),
                               widest});
  const QMargins margins = layout->contentsMargins();
  buttons->setMinimumWidth(std::max(0, wanted - margins.left() - margins.right()));
}

bool gEndRequested = false;
std::optional<int> gEndStatus;

class QtDialogs : public Dialogs {
public:
  int message(const MessageRequest& r) override {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Result::None;
    if (askingEvenAtEnd() ? displayGone() : gEndRequested) return Result::None;
    QMessageBox box;
    box.setWindowTitle(r.caption.isEmpty() ? captionOf(r.type) : r.caption);
    box.setText(drivesKeptWithPaths(normalizedLineBreaks(r.text)));
    // What a box says may be copied out of it: a path, to find the file.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    switch (r.type) {
      case DialogType::Warning: box.setIcon(QMessageBox::Warning); break;
      case DialogType::Error: box.setIcon(QMessageBox::Critical); break;
      case DialogType::Information: box.setIcon(QMessageBox::Information); break;
      case DialogType::Confirmation: box.setIcon(QMessageBox::Question); break;
      case DialogType::Custom: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (r.noOwner) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    keyboard::keptAboveTopWindows(&box);
    std::uint16_t buttons = r.buttons ? r.buttons : Button::Ok;
    int captionIndex = 0;
    QAbstractButton* help = nullptr;
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (auto b : kButtonOrder) {
      if (!(buttons & b)) continue;
      QString caption = captionIndex < r.buttonCaptions.size() ? r.buttonCaptions[captionIndex] : captionOfButton(b);
      ++captionIndex;
      auto role = QMessageBox::AcceptRole;
      if (b == Button::No || b == Button::Cancel || b == Button::Abort) role = QMessageBox::RejectRole;
      if (b == Button::Help) role = QMessageBox::HelpRole;
      auto* pb = box.addButton(caption, role);
      if (b == Button::Help) help = pb;
      if (b == r.defaultButton) box.setDefaultButton(qobject_cast<QPushButton*>(pb));
      map.emplace_back(pb, resultOfButton(b));
    }
    widenForTitle(box);
    for (;;) {
      if (askingEvenAtEnd()) {
        waitForAnswer(box);
      } else {
        box.exec();
        // The box gave way to an end requested from outside: no button was
        // pressed, not even the one that closing the box stands for.
        if (gEndRequested) return Result::None;
      }
      auto* clicked = box.clickedButton();
      if (clicked && clicked == help) {
        showHelp(r.helpContext);
        continue;
      }
      for (auto& [pb, result] : map)
        if (pb == clicked) return result;
      return (buttons & Button::Cancel) ? Result::Cancel : Result::None;
    }
  }

  std::optional<QString> chooseFile(const FileRequest& r) override {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
    const QStringList filters = r.filter.split(QStringLiteral(";;"));
    QString selected = filters.value(std::max(r.filterIndex, 1) - 1);
    const QString folder = nearestExistingFolder(r.folder);
    const bool folderOnly = r.kind == FileRequest::Kind::Folder;
    const QString start = r.fileName.isEmpty() || folderOnly ? folder : folder + "/" + r.fileName;
    QFileDialog dialog(nullptr, r.title, start, folderOnly ? QString() : r.filter);
    // Qt's own dialog, not the desktop's: its texts come from the catalogue
    // the program installed, whatever the desktop's language. Read-only: its
    // menu and keys would otherwise delete and rename the clerk's files (the
    // catalogue among them) and make folders, which the programs never ask
    // of it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    keyboard::keptAboveTopWindows(&dialog);
    dialog.setProxyModel(new PortugueseFileList(&dialog));
    if (!selected.isEmpty()) dialog.selectNameFilter(selected);
    new NamesAndDatesSize(dialog);
    QString path;
    switch (r.kind) {
      case FileRequest::Kind::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
          path = dialog.selectedFiles().first();
          selected = dialog.selectedNameFilter();
        }
        break;
      case FileRequest::Kind::Save: path = chooseSaveFile(dialog, r, selected); break;
      case FileRequest::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
          path = dialog.selectedFiles().first();
        break;
    }
    if (path.isEmpty()) return std::nullopt;
    if (r.chosenFilter) *r.chosenFilter = static_cast<int>(filters.indexOf(selected)) + 1;
    return path;
  }

  void beep() override { QApplication::beep(); }

  std::unique_ptr<Wait> beginWait(const QString& text) override;

private:
  // A box the end waits for, in a loop of its own: an end requested from
  // outside makes every event loop begun later return at once, and so a
  // box's own, until the program's main loop runs again.
  static void waitForAnswer(QMessageBox& box) {
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    while (box.isVisible() && !displayGone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  // The chosen path, empty when cancelled; selected: the filter in use.
  QString chooseSaveFile(QFileDialog& dialog, const FileRequest& r, QString& selected) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!r.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(r.defaultSuffix);
    // Our own question, in Portuguese, or the caller's, replaces the dialog's.
    if (r.confirmOverwrite || r.callerConfirmsOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    for (;;) {
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
      const QString path = withDefaultSuffix(dialog.selectedFiles().first(), r.defaultSuffix);
      if (overwriteAccepted(*this, r, path)) {
        selected = dialog.selectedNameFilter();
        return path;
      }
    }
  }
};

// The box comes up by itself, under keys typed for the window below: an
// Enter pressed out of habit must not stop what is under way. Escape, Space
// on the button or a click do.
class WaitBox : public QProgressDialog {
public:
  explicit WaitBox(const QString& text) : QProgressDialog(text, QString(), 0, 0) {
    auto* cancelar = new QPushButton(captionOfButton(Button::Cancel));
    cancelar->setAutoDefault(false);
    cancelar->setDefault(false);
    keyboard::setEnterIgnored(cancelar);
    setCancelButton(cancelar);
  }

protected:
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: e->accept(); return;
      case Qt::Key_Escape: cancel(); e->accept(); return;
      default: QProgressDialog::keyPressEvent(e);
    }
  }
};

// Shown after a moment, so that a short wait does not flash a box.
class QtWait : public Wait {
public:
  explicit QtWait(QString text) : text_(std::move(text)) { clock_.start(); }

  bool cancelled() override {
    if (!box_ && clock_.elapsed() >= kDelayMs && qobject_cast<QApplication*>(QCoreApplication::instance())) {
      box_ = std::make_unique<WaitBox>(normalizedLineBreaks(text_));
      box_->setWindowTitle(QStringLiteral("Aguarde"));
      box_->setWindowModality(Qt::ApplicationModal);
      keyboard::keptAboveTopWindows(box_.get());
      box_->setMinimumDuration(0);
      box_->setAutoClose(false);
      box_->setAutoReset(false);
      box_->show();
      pumpEvents(true);
    }
    pumpEvents();
    return gEndRequested || (box_ && box_->wasCanceled());
  }

private:
  static constexpr qint64 kDelayMs = 500;
  QString text_;
  QElapsedTimer clock_;
  std::unique_ptr<WaitBox> box_;
};

std::unique_ptr<Wait> QtDialogs::beginWait(const QString& text) { return std::make_unique<QtWait>(text); }

QtDialogs& qtDialogs() {
  static QtDialogs d;
  return d;
}

Dialogs* gCurrent = nullptr;

} // namespace

namespace {

constexpr QChar kWordJoiner(0x2060);

// Once, for the whole run: whatever the clipboard or the selection takes
// from the program's own windows loses the joiners that kept paths whole,
// and its no-break blanks become blanks, so that a path pasted elsewhere is
// the path itself.
void copiesWithoutJoiners() {
  static bool ligado = false;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (ligado || !app) return;
  ligado = true;
  QClipboard* clipboard = QGuiApplication::clipboard();
  QObject::connect(clipboard, &QClipboard::changed, app, [clipboard](QClipboard::Mode mode) {
    // Only what this program put there: another program's copy is left
    // alone (and not even read). Offscreen, no other program shares it.
    const bool proprio = mode == QClipboard::Selection   ? clipboard->ownsSelection()
                         : mode == QClipboard::Clipboard ? clipboard->ownsClipboard()
                                                         : false;
    if (!proprio && QGuiApplication::platformName() != QLatin1String("offscreen")) return;
    const QString text = clipboard->text(mode);
    if (!text.contains(kWordJoiner)) return;
    // Qt's own copy of a label already gives no-break blanks as blanks.
    clipboard->setText(QString(text).remove(kWordJoiner).replace(QChar(0x00A0), QLatin1Char(' ')), mode);
  });
}

} // namespace

QString drivesKeptWithPaths(const QString& text) {
  copiesWithoutJoiners();
  QString out;
  out.reserve(text.size());
  bool inPath = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // "X:\" that starts a word starts a path, which runs to the next blank
    // (a no-break one belongs to the path).
    const auto branco = [](QChar b) { return b.isSpace() && b != QChar(0x00A0); };
    if (!inPath)
      inPath = c.isLetter() && c.unicode() < 128 && i + 2 < text.size() && text[i + 1] == QLatin1Char(':') &&
               text[i + 2] == QLatin1Char('\\') && (i == 0 || !text[i - 1].isLetterOrNumber());
    else if (branco(c))
      inPath = false;
    out += c;
    // No break after any character of the path but its last.
    if (inPath && i + 1 < text.size() && !branco(text[i + 1])) out += kWordJoiner;
  }
  return out;
}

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

void requestEnd() {
  gEndRequested = true;
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void requestEnd(int status) {
  if (!gEndStatus) gEndStatus = status;
  requestEnd();
}

bool endRequested() { return gEndRequested; }

std::optional<int> requestedEndStatus() { return gEndStatus; }

void forgetEndRequest() {
  gEndRequested = false;
  gEndStatus.reset();
}

Dialogs& dialogs() { return gCurrent ? *gCurrent : qtDialogs(); }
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
  showMessage(QStringLiteral("O arquivo de ajuda não está instalado (tópico %1).").arg(context),
              DialogType::Information);
}

ScriptedDialogs::ScriptedDialogs() : previous_(gCurrent) { gCurrent = this; }
ScriptedDialogs::~ScriptedDialogs() { gCurrent = previous_; }

int ScriptedDialogs::message(const MessageRequest& request) {
  shown_.push_back(request);
  if (gEndRequested && !askingEvenAtEnd()) return Result::None;
  if (!answers_.empty()) {
    int a = answers_.front();
    answers_.pop_front();
    if (a != kEnd) return a;
    requestEnd();
    return Result::None;
  }
  if (defaultAnswer_) return *defaultAnswer_;
  std::uint16_t b = request.buttons ? request.buttons : Button::Ok;
  for (auto pick : {Button::Ok, Button::Yes, Button::Retry, Button::Ignore, Button::Cancel, Button::No, Button::Abort})
    if (b & pick) return resultOfButton(pick);
  return Result::None;
}

void ScriptedDialogs::answerFile(std::optional<QString> path, int filterIndex) {
  fileAnswers_.emplace_back(std::move(path), filterIndex);
}

std::optional<QString> ScriptedDialogs::chooseFile(const FileRequest& request) {
  fileRequests_.push_back(request);
  for (;;) {
    if (fileAnswers_.empty()) return std::nullopt;
    auto [path, filterIndex] = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    if (!path) return std::nullopt;
    // As the real dialog does: the extension, then the question.
    if (request.kind == FileRequest::Kind::Save) {
      path = withDefaultSuffix(*path, request.defaultSuffix);
      if (!overwriteAccepted(*this, request, *path)) continue;
    }
    if (request.chosenFilter) *request.chosenFilter = filterIndex ? filterIndex : request.filterIndex;
    return path;
  }
}

namespace {

class SilentWait : public Wait {
public:
  bool cancelled() override {
    pumpEvents();
    return false;
  }
};

class ScriptedWait : public Wait {
public:
  explicit ScriptedWait(std::optional<int> after) : after_(after) {}
  bool cancelled() override { return endRequested() || (after_ && ++questions_ >= *after_); }

private:
  std::optional<int> after_;
  int questions_ = 0;
};

} // namespace

std::unique_ptr<Wait> Dialogs::beginWait(const QString&) { return std::make_unique<SilentWait>(); }

std::unique_ptr<Wait> ScriptedDialogs::beginWait(const QString& text) {
  waits_ << text;
  if (onWait_) onWait_(text);
  return std::make_unique<ScriptedWait>(cancelWaitAfter_);
}

QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto& r : shown_) out << r.text;
  return out;
}

} // namespace platform
