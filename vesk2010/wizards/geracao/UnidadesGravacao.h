#pragma once
// What the wizards that write a delivery file share on their first and
// drive pages: the state box filled from the control database's TABUF and
// kept to a state of its list, and the drive box filled from the drive table.

#include <string>
#include <vector>

class QComboBox;
class QWidget;

namespace vesk {

// The state box of a first page ("DBLCUF"): editable, its drop-down listing
// each state's letters beside its name while the box keeps the letters.
QComboBox* CriaCaixaEstados(QWidget* pai);
// Fills the box with the states (code shown, name as tooltip and second
// column) and leaves it empty; answers the codes in list order. A database
// error is shown.
std::vector<std::string> CarregaEstadosUF(QComboBox& caixa);
// The state box after an edit: upper case, at most two characters, emptied
// when two characters name no state of the list. True when it holds a state.
bool AjustaEstadoUF(QComboBox& caixa);
// The drives of the drive table, as "c:" and so on, none selected.
void CarregaUnidades(QComboBox& caixa);
// The upper-case letter of the drive chosen, 0 when none.
char LetraUnidade(const QComboBox& caixa);
// A diskette drive: A or B, removable.
bool EhUnidadeDisquete(char letra);
// A CD drive: nothing is written to it. The text that refuses it.
bool EhUnidadeCd(char letra);
std::string TextoRecusaCd();

} // namespace vesk
