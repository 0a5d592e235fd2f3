#pragma once
// The dialogs service: every message box, question and file dialog of both
// programs and both libraries goes through dialogs(). The Qt implementation
// shows real windows with Portuguese captions; ScriptedDialogs answers from a
// queue and records what was asked, for tests.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Dialog kinds, numbered as the programs number them.
enum class DialogType : int { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Button set: one bit per button.
namespace Button {
constexpr std::uint16_t Yes = 1u << 0;
constexpr std::uint16_t No = 1u << 1;
constexpr std::uint16_t Ok = 1u << 2;
constexpr std::uint16_t Cancel = 1u << 3;
constexpr std::uint16_t Abort = 1u << 4;
constexpr std::uint16_t Retry = 1u << 5;
constexpr std::uint16_t Ignore = 1u << 6;
constexpr std::uint16_t All = 1u << 7;
constexpr std::uint16_t NoToAll = 1u << 8;
constexpr std::uint16_t YesToAll = 1u << 9;
constexpr std::uint16_t Help = 1u << 10;
} // namespace Button

// Modal results; 0 = nothing was shown or no button pressed.
namespace Result {
constexpr int None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8,
              NoToAll = 9, YesToAll = 10;
} // namespace Result

// The result a button gives when pressed (Help gives none).
int resultOfButton(std::uint16_t button);

// An end of the program requested from outside (the session ending). Every
// event loop is left, and loops started later return at once. An end
// request answers no question: a box up gives way and one asked later is not
// shown, either returning Result::None (whatever its buttons), and a wait
// counts as cancelled. So a caller whose box returned no answer asks
// endRequested() and, when it is set, stops what it was doing without acting
// on the question.
void requestEnd();
// The same, with the status the program is to end with (a failure it cannot
// go on after: endProgram); the first status given counts.
void requestEnd(int status);
bool endRequested();
// The status given with the request, if one was.
std::optional<int> requestedEndStatus();
// Forgets the request (a program run again in the same process, as tests
// do; loops started later still return at once until an outermost loop
// runs).
void forgetEndRequest();

struct MessageRequest {
  QString text;
  DialogType type = DialogType::Information;
  std::uint16_t buttons = Button::Ok;
  int helpContext = 0;
  QString caption;           // empty: the caption of the type
  QStringList buttonCaptions;  // given in button order, replacing the standard ones
  bool noOwner = false;      // a library's box: no owner window, on top of all
  std::uint16_t defaultButton = 0; // the button Enter presses; 0: the box chooses
};

struct FileRequest {
  enum class Kind { Open, Save, Folder };
  Kind kind = Kind::Open;
  QString title;
  QString folder;
  QString fileName;
  // Qt filter text, filters separated by ";;".
  QString filter;
  // The filter shown first, 1-based (0: the first).
  int filterIndex = 0;
  // Receives the 1-based filter in use when a file was chosen; may be null.
  int* chosenFilter = nullptr;
  // Save: added to a chosen name without an extension ("BKP").
  QString defaultSuffix;
  // Save: an existing file is chosen only after "... já existe. Deseja
  // substituí-lo?" is answered Yes; No offers the dialog again.
  bool confirmOverwrite = false;
  // Save: the caller asks its own question about a file that exists; the
  // dialog asks none.
  bool callerConfirmsOverwrite = false;
};

// A wait the user may end: while a step on the user-interface thread waits
// for something outside (a child process), a box with its text and a Cancel
// button, shown only once the wait lasts; it goes away with the object.
class Wait {
public:
  virtual ~Wait() = default;
  // Called often by the waiting step: keeps the windows alive and answers
  // true once the user chose to stop.
  virtual bool cancelled() = 0;
};

class Dialogs {
public:
  virtual ~Dialogs() = default;
  virtual int message(const MessageRequest& request) = 0;
  // The chosen path, or nullopt when the user cancelled.
  virtual std::optional<QString> chooseFile(const FileRequest& request) = 0;
  virtual void beep() {}
  // By default the wait shows nothing and is never cancelled.
  virtual std::unique_ptr<Wait> beginWait(const QString& text);
};

// The service in use (the Qt one unless a test installed another).
Dialogs& dialogs();
void setDialogs(Dialogs* service);  // not owned; nullptr restores the Qt one

// Caption of a dialog kind: "Atenção", "Erro", "Informação", "Confirmação".
QString captionOf(DialogType type);
// The labour-registry program captions its questions "Confirme".
void setConfirmationCaption(const QString& caption);
// Portuguese caption of one button ("&Sim", "&Não", "Cancelar", ...).
QString captionOfButton(std::uint16_t button);

// Texts of the old programs break lines with "\r\n", "\n\r" or a lone "\r";
// each is one line break on screen.
QString normalizedLineBreaks(const QString& text);

// A path in drive-letter form ("D:\\prog\\DADOS\\x.FDB", up to the next
// blank; a no-break blank belongs to it) is kept whole on one line when a
// box wraps its text (word joiners go between its characters): a path
// broken across lines reads as two.
QString drivesKeptWithPaths(const QString& text);

// Shorthand for the common case.
int showMessage(const QString& text, DialogType type, std::uint16_t buttons = Button::Ok, int helpContext = 0);

// The help service: called with a help context when a dialog's Help button is
// pressed or a window asks for help.
void setHelpHandler(std::function<void(int)> handler);
void showHelp(int context);

// Test double: answers from a queue, records every request.
class ScriptedDialogs : public Dialogs {
public:
  ScriptedDialogs();  // installs itself
  ~ScriptedDialogs() override;  // restores the previous service

  void answer(int result) { answers_.push_back(result); }
  // The box is up when the end is requested from outside (requestEnd): it
  // returns no answer.
  void answerEnd() { answers_.push_back(kEnd); }
  // A chosen path (nullopt: cancelled) and the filter it was chosen with
  // (0: the request's own filterIndex).
  void answerFile(std::optional<QString> path, int filterIndex = 0);
  // Result used when the queue is empty; by default the first of OK, Yes,
  // Retry, Ignore, Cancel, No, Abort that the box has.
  void setDefaultAnswer(std::optional<int> result) { defaultAnswer_ = result; }

  int message(const MessageRequest& request) override;
  std::optional<QString> chooseFile(const FileRequest& request) override;
  void beep() override { ++beeps_; }
  // The wait records its text; after cancelWaitAfter(n) the next wait
  // answers cancelled at its n-th question.
  std::unique_ptr<Wait> beginWait(const QString& text) override;
  void cancelWaitAfter(std::optional<int> questions) { cancelWaitAfter_ = questions; }
  const QStringList& waits() const { return waits_; }
  // Called as each wait begins, to see what the windows show at that moment.
  void onWait(std::function<void(const QString&)> seen) { onWait_ = std::move(seen); }

  const std::vector<MessageRequest>& shown() const { return shown_; }
  const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
  QStringList texts() const;
  int beeps() const { return beeps_; }
  size_t pendingAnswers() const { return answers_.size(); }
  void clear() { shown_.clear(); fileRequests_.clear(); }

private:
  static constexpr int kEnd = -1;
  Dialogs* previous_;
  std::deque<int> answers_;
  std::deque<std::pair<std::optional<QString>, int>> fileAnswers_;
  std::optional<int> defaultAnswer_;
  std::vector<MessageRequest> shown_;
  std::vector<FileRequest> fileRequests_;
  int beeps_ = 0;
  std::optional<int> cancelWaitAfter_;
  QStringList waits_;
  std::function<void(const QString&)> onWait_;
};

} // namespace platform
