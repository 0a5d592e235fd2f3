#pragma once
// The main window's commands that the wizards serve, given to the main
// window once it exists (the program's start does it); a restore ended
// midway is taken back then, and what ended work left is cleared.

namespace vesk {

class TVesk2010;

void LigaAssistentes(TVesk2010& principal);

} // namespace vesk
