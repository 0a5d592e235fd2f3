#pragma once
// What data-entry forms held when the program ended with no one to answer
// (the display gone) and their checks refused: kept in "GDLumoPendentes.ini"
// of the program folder (or of the user's data folder when the program
// folder refuses it), and offered back at the next start: "Sim" opens the
// form on its record with what was typed in its boxes, for the clerk to put
// right and store; the record forgets each form once offered.

#include "gdlumo/ui/FormularioNoFim.h"

#include <filesystem>
#include <optional>
#include <vector>

class QWidget;

namespace gdlumo {

// The record files, in the order they are tried: the program folder's, then
// the user's data folder's ($XDG_DATA_HOME/suite).
std::vector<std::filesystem::path> RegistrosPendentes();

// The forms kept, after those kept earlier; true when a record took them.
bool GuardaPendentes(const std::vector<TFormularioPendente>& pendentes);
// The forms kept for this program folder.
std::vector<TFormularioPendente> LePendentes();

// The start: each form kept is offered back, over the main window.
void OferecePendentes(QWidget* principal);

// The form being opened with what was kept: it takes it when it has shown
// its record (TomaPendente), if the record is the one kept.
std::optional<TFormularioPendente> TomaPendente(const std::string& tipo);

} // namespace gdlumo
