#pragma once
// The Alt shortcuts of the declaration editor (the main window's key
// preview): Alt with a letter switches page, Alt with a navigation or
// editing key presses a record button of the page's frame, Alt with a
// keypad digit is discarded.
//
// An application event filter sees a key as its shortcut override, before
// the menus and the tabs' own mnemonics: a key the table consumes is taken
// there and its key press is dropped; any other goes on as usual (a page's
// tab mnemonic, a menu). Only keys of the main window count.
//
// On the income-proof page Alt+N, Alt+M and Alt+L belong to the frame's
// inner tabs and are consumed, so that Alt+N never opens the analyser's menu
// from there. A key of the table met while the focused field refuses its
// content does nothing and is consumed too: passed on, a tab's mnemonic would
// change the page past the refusal.

#include <QObject>
#include <Qt>

namespace vesk {

class TVesk2010;

class TAtalhosEditor : public QObject {
public:
  explicit TAtalhosEditor(TVesk2010& principal);
  ~TAtalhosEditor() override;

  // The table for one key with Alt held: true when the key is consumed.
  bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  TVesk2010& principal_;
  // The key whose shortcut override was seen, and whether it was consumed.
  bool pendente_ = false;
  int teclaPendente_ = 0;
  bool consumidaPendente_ = false;
};

} // namespace vesk
