#include "platform/keys/KeyboardRules.h"

#include "platform/keys/PasteRule.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform::keyboard {

namespace {

const char* const kEnterIgnored = "platform.enterIgnored";
const char* const kKeepsCaret = "platform.keepsCaret";
const char* const kEscapeStays = "platform.escapeStays";

// The text a key event carries, reached through a pointer to the member (the
// event has no setter): an Alt chord's character is taken out before the
// event is delivered and put back after.
struct KeyText : QKeyEvent {
  static constexpr QString QKeyEvent::*text = &KeyText::m_text;
};

bool altChordTypes(const QObject* receiver, const QKeyEvent* key) {
  const Qt::KeyboardModifiers m = key->modifiers();
  if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::MetaModifier))) return false;
  const QString text = key->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  // An open menu picks its item by the letter, with Alt held or not.
  return !qobject_cast<const QMenu*>(receiver) && !qobject_cast<const QMenuBar*>(receiver);
}

bool isEnter(const QKeyEvent* key) {
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isArrow(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    default: return false;
  }
}

bool isEscape(const QKeyEvent* key) {
  return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The window an Esc sent to the receiver closes when nothing takes it: a
// plain window or dialog, not a program's main window.
QWidget* escapeCloses(QObject* receiver) {
  auto* w = qobject_cast<QWidget*>(receiver);
  QWidget* window = w ? w->window() : nullptr;
  if (!window || qobject_cast<QMainWindow*>(window) || window->property(kEscapeStays).toBool()) return nullptr;
  switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool: return window;
    default: return nullptr;
  }
}

QAbstractButton* commandButton(QObject* receiver) {
  if (!qobject_cast<QPushButton*>(receiver) && !qobject_cast<QToolButton*>(receiver)) return nullptr;
  auto* button = static_cast<QAbstractButton*>(receiver);
  if (button->property(kEnterIgnored).toBool()) return nullptr;
  return button;
}

// --- Space on a row that can be ticked ---------------------------------------------------------

// An item that shows a tick box the clerk may tick.
bool tickable(const QModelIndex& index) {
  const Qt::ItemFlags flags = index.flags();
  return index.isValid() && (flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled) &&
         index.data(Qt::CheckStateRole).isValid();
}

// The current item when it can be ticked, else the row's first item that
// can (a list whose tick box is a column of its own).
QModelIndex tickOfCurrentRow(const QAbstractItemView* view) {
  const QModelIndex current = view->currentIndex();
  if (!current.isValid() || tickable(current)) return current;
  const QAbstractItemModel* model = current.model();
  for (int column = 0; column < model->columnCount(current.parent()); ++column) {
    const QModelIndex item = current.siblingAtColumn(column);
    if (tickable(item)) return item;
  }
  return {};
}

// Lays out an item as a plain delegate does, to find its tick box.
class ItemLayout : public QStyledItemDelegate {
public:
  QRect tickBox(const QAbstractItemView* view, const QModelIndex& index) const {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.widget = view;
    initStyleOption(&option, index);
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
  }
};

void sendClick(QWidget* target, QPoint at) {
  const QPointF local(at);
  const QPointF global(target->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  if (!target) return;
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// Space on a list: a click on the tick box of the current row. False when
// the row has none (Space is then the list's own).
bool spaceTicksRow(QAbstractItemView* view) {
  const QModelIndex item = tickOfCurrentRow(view);
  if (!item.isValid()) return false;
  view->scrollTo(item);
  const QRect box = ItemLayout().tickBox(view, item);
  if (!box.isValid() || !view->viewport()->rect().contains(box.center())) return false;
  QPointer<QWidget> viewport = view->viewport();
  sendClick(viewport, box.center());
  return true;
}

// --- a list box with no value --------------------------------------------------------------

// The open list of a list box (QComboBox) with no value highlights nothing:
// a list taking the focus makes its first entry current, and Down would
// then highlight the second.
void noEntryWithoutValue(QAbstractItemView* view) {
  QWidget* popup = view->window();
  auto* box = popup && popup->windowType() == Qt::Popup ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
  if (!box || box->currentIndex() >= 0 || box->view() != view || !view->selectionModel()) return;
  view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

// --- the tab stop of a choice -------------------------------------------------------------------

std::vector<QAbstractButton*> groupOf(QAbstractButton* button) {
  std::vector<QAbstractButton*> members;
  if (QButtonGroup* group = button->group()) {
    if (!group->exclusive()) return {};
    for (QAbstractButton* b : group->buttons()) members.push_back(b);
    return members;
  }
  if (!button->autoExclusive() || !button->parentWidget()) return {};
  for (QAbstractButton* b : button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    if (b->autoExclusive() && !b->group()) members.push_back(b);
  return members;
}

bool noneTicked(QAbstractButton* button) {
  const std::vector<QAbstractButton*> members = groupOf(button);
  return !members.empty() && std::none_of(members.begin(), members.end(), [](QAbstractButton* b) { return b->isChecked(); });
}

// The ticked button is the group's tab stop; the others are reached with
// the arrows or a click.
void makeTabStop(QAbstractButton* ticked) {
  if (!ticked->isChecked() || ticked->focusPolicy() == Qt::NoFocus) return;
  for (QAbstractButton* b : groupOf(ticked)) {
    if (!b->isCheckable() || b->focusPolicy() == Qt::NoFocus) continue;
    const int policy = b->focusPolicy();
    const int wanted = b == ticked ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus);
    if (wanted != policy) b->setFocusPolicy(static_cast<Qt::FocusPolicy>(wanted));
  }
}

void followTicks(QAbstractButton* button) {
  QObject::connect(button, &QAbstractButton::toggled, button, [button](bool on) {
    if (on) makeTabStop(button);
  });
  makeTabStop(button);
}

// --- paste ------------------------------------------------------------------------------------

QLineEdit* editableLine(QObject* receiver) {
  auto* field = qobject_cast<QLineEdit*>(receiver);
  return field && !field->isReadOnly() && field->isEnabled() ? field : nullptr;
}

// The field's own menu, with its paste command under the rule.
void pasteMenu(QLineEdit* field, const QPoint& at) {
  QMenu* menu = field->createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // Named in recent libraries; known by its caption in older ones.
    if (action->objectName() != QLatin1String("edit-paste") &&
        action->text().section(QLatin1Char('\t'), 0, 0) != QLineEdit::tr("&Paste"))
      continue;
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    QPointer<QLineEdit> target = field;
    QObject::connect(action, &QAction::triggered, field, [target] {
      if (target) pasteInto(target);
    });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(at);
}

// --- a field the program puts the keyboard into ------------------------------------------------

// A one-line field the program gave the keyboard to (not Tab, a click or a
// window coming back): its text is selected, so that what the clerk types
// replaces it and is never glued to it. A field inside another control (a
// spin box, a list box, a cell's editor) is that control's business.
QLineEdit* selectedWhenPut(QObject* receiver, const QFocusEvent* focus) {
  auto* field = qobject_cast<QLineEdit*>(receiver);
  if (!field || focus->reason() != Qt::OtherFocusReason || field->isReadOnly() ||
      field->property(kKeepsCaret).toBool())
    return nullptr;
  for (QWidget* w = field->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
      return nullptr;
  return field;
}

// --- the keyboard back to the opener ------------------------------------------------------------

bool isPlainWindow(const QWidget* w) {
  if (!w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::Drawer: return false;
    default: return true;
  }
}

// The window last activated. Made once and kept to the end, so that nothing
// runs when the process ends.
QPointer<QWidget>& lastActive() {
  static auto* window = new QPointer<QWidget>;
  return *window;
}

// The windows that were active before a window showed, newest first.
class Openers : public QObject {
public:
  explicit Openers(QWidget* window) : QObject(window) { setObjectName(QStringLiteral("platform.openers")); }
  std::vector<QPointer<QWidget>> chain;
};

Openers* openersOf(QWidget* window) {
  return window->findChild<Openers*>(QStringLiteral("platform.openers"), Qt::FindDirectChildrenOnly);
}

void recordOpener(QWidget* window) {
  QWidget* opener = QApplication::activeWindow();
  if (!opener || opener == window) opener = lastActive();
  if (!opener || opener == window) return;
  Openers* record = openersOf(window);
  if (!record) record = new Openers(window);
  record->chain.clear();
  record->chain.emplace_back(opener);
  if (Openers* before = openersOf(opener))
    for (const QPointer<QWidget>& w : before->chain)
      if (w && w != window) record->chain.push_back(w);
}

bool canTakeKeys(const QWidget* w) { return w && w->isVisible() && w->isEnabled() && !w->isMinimized(); }

// The window that had the keyboard has gone: the modal window still up,
// else the nearest opener still shown, takes it. Asked at once, so that a
// window shown next (a wizard's next page) is asked after it and keeps it.
void giveKeysBack(QWidget* closed) {
  QWidget* active = QApplication::activeWindow();
  if (active && active != closed) return;
  QWidget* target = QApplication::activeModalWidget();
  if (Openers* record = openersOf(closed))
    for (const QPointer<QWidget>& w : record->chain)
      if (!target && canTakeKeys(w)) target = w;
  if (target && target != closed) target->activateWindow();
}

// --- windows that stay on top and modal windows ---------------------------------------------

// While a modal window is up, a window that stays on top of the others (a
// calculator) does not: the modal window, its title and its fields, stands
// above it. The window system is told directly, so that the window stays
// shown where it is.
void followModals(const QWidget* hiding) {
  bool modal = false;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != hiding && w->isVisible() && w->isModal()) modal = true;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == hiding || !w->isVisible() || w->isModal() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      continue;
    if (QWindow* handle = w->windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, !modal);
  }
}

} // namespace

void setEnterIgnored(QAbstractButton* button) { button->setProperty(kEnterIgnored, true); }

void setKeepsCaret(QLineEdit* field, bool keeps) { field->setProperty(kKeepsCaret, keeps); }

void setEscapeStays(QWidget* window) { window->setProperty(kEscapeStays, true); }

void keptAboveTopWindows(QWidget* window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != window && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      window->setWindowFlag(Qt::WindowStaysOnTopHint);
      return;
    }
}

bool deliver(QObject* receiver, QEvent* event, const Delivery& next) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (altChordTypes(receiver, key)) {
        const QString text = key->*KeyText::text;
        key->*KeyText::text = QString();
        const bool answer = next(receiver, event);
        key->*KeyText::text = text;
        return answer;
      }
      if (event->type() != QEvent::KeyPress) break;
      if (isEscape(key)) {
        // Esc that no control of the window took closes the window, as its
        // close box does (a dialog takes it itself: its Cancel).
        QPointer<QWidget> window = escapeCloses(receiver);
        const bool answer = next(receiver, event);
        if (window && !event->isAccepted() && window->isVisible()) window->close();
        return answer;
      }
      if (key->matches(QKeySequence::Paste)) {
        if (QLineEdit* field = editableLine(receiver)) {
          event->accept();
          pasteInto(field);
          return true;
        }
      } else if (isEnter(key)) {
        if (QAbstractButton* button = commandButton(receiver)) {
          event->accept();
          if (button->isEnabled() && button->isVisible()) button->click();
          return true;
        }
      } else if (isArrow(key)) {
        // In a choice with nothing chosen yet, an arrow chooses the item it
        // moves to, as it does once something is chosen.
        if (auto* radio = qobject_cast<QRadioButton*>(receiver); radio && noneTicked(radio)) {
          const bool answer = next(receiver, event);
          auto* moved = qobject_cast<QRadioButton*>(QApplication::focusWidget());
          if (moved && moved != radio && !moved->isChecked() && noneTicked(moved)) {
            const std::vector<QAbstractButton*> members = groupOf(radio);
            if (std::find(members.begin(), members.end(), moved) != members.end()) moved->click();
          }
          return answer;
        }
      } else if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        if (auto* view = qobject_cast<QAbstractItemView*>(receiver); view && spaceTicksRow(view)) {
          event->accept();
          return true;
        }
      }
      break;
    }
    case QEvent::ContextMenu:
      if (QLineEdit* field = editableLine(receiver)) {
        event->accept();
        pasteMenu(field, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      // The middle button pastes the selection of the system, under the
      // same rule, where it is released.
      if (auto* mouse = static_cast<QMouseEvent*>(event); mouse->button() == Qt::MiddleButton) {
        if (QLineEdit* field = editableLine(receiver); field && QGuiApplication::clipboard()->supportsSelection()) {
          event->accept();
          field->deselect();
          field->setCursorPosition(field->cursorPositionAt(mouse->position().toPoint()));
          pasteInto(field, QClipboard::Selection);
          return true;
        }
      }
      break;
    case QEvent::FocusIn:
      if (auto* view = qobject_cast<QAbstractItemView*>(receiver)) {
        const bool answer = next(receiver, event);
        noEntryWithoutValue(view);
        return answer;
      }
      if (QLineEdit* field = selectedWhenPut(receiver, static_cast<QFocusEvent*>(event))) {
        const bool answer = next(receiver, event);
        field->selectAll();
        return answer;
      }
      break;
    case QEvent::Polish:
      if (auto* button = qobject_cast<QRadioButton*>(receiver)) followTicks(button);
      break;
    case QEvent::Show:
      if (auto* w = qobject_cast<QWidget*>(receiver); w && isPlainWindow(w) && !event->spontaneous()) {
        recordOpener(w);
        // The focus shows from the start (the ring of a button, the frame of
        // a list's current row), not only once a key has moved it.
        w->setAttribute(Qt::WA_KeyboardFocusChange);
        if (w->isModal()) {
          const bool answer = next(receiver, event);
          followModals(nullptr);
          return answer;
        }
      }
      break;
    case QEvent::WindowActivate:
      if (auto* w = qobject_cast<QWidget*>(receiver); w && isPlainWindow(w)) lastActive() = w;
      break;
    case QEvent::Hide:
      if (auto* w = qobject_cast<QWidget*>(receiver); w && isPlainWindow(w) && !event->spontaneous()) {
        const bool answer = next(receiver, event);
        if (w->isModal()) followModals(w);
        giveKeysBack(w);
        return answer;
      }
      break;
    default: break;
  }
  return next(receiver, event);
}

} // namespace platform::keyboard
