#pragma once
// What windows held at an end from outside and did not store: kept in
// "GDLumoPendentes.ini" of the program folder (or of the user's data folder
// when the program folder refuses it) before the end asks or shows
// anything, and offered back at the next start, naming the window: "Sim"
// opens it (a form on its record) with what was typed in its boxes, for the
// clerk to put right and store; the record forgets each once offered. Each
// run keeps its own entries, which it replaces as its end goes on: what a
// form stored meanwhile is forgotten, what a check refused stays.

#include "gdlumo/ui/fim/FormularioNoFim.h"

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
// What this run keeps: its entries in the record become these (none: the
// record forgets them), on the disk (flushed) before it returns; true when
// a record holds them.
bool GuardaDestaExecucao(const std::vector<TFormularioPendente>& pendentes);
// The forms kept for this program folder.
std::vector<TFormularioPendente> LePendentes();

// The start: each form kept is offered back, over the main window.
void OferecePendentes(QWidget* principal);

// The form being opened with what was kept: it takes it when it has shown
// its record (TomaPendente), if the record is the one kept.
std::optional<TFormularioPendente> TomaPendente(const std::string& tipo);

} // namespace gdlumo
