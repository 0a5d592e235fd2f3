#pragma once
// The main window's commands that the wizards serve, given to the main
// window once it exists (the program's start does it); what a restore ended
// midway left in the data folder's TEMP is cleared then.

namespace vesk {

class TVesk2010;

void LigaAssistentes(TVesk2010& principal);

} // namespace vesk
