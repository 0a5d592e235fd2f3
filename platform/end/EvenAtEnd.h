#pragma once
// The box the end waits for. An end requested from outside answers no
// question (Dialogs.h: requestEnd); a box asked while an object of this type
// lives is shown, and answered, all the same: what it says would be lost
// by ending without an answer. Not once the display is gone: it returns no
// answer then.

namespace platform {

class EvenAtEnd {
public:
  EvenAtEnd();
  ~EvenAtEnd();
  EvenAtEnd(const EvenAtEnd&) = delete;
  EvenAtEnd& operator=(const EvenAtEnd&) = delete;
};

// True while an EvenAtEnd lives.
bool askingEvenAtEnd();

} // namespace platform
