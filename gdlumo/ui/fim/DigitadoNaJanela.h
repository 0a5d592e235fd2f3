#pragma once
// What the clerk typed in a window that keeps no record of it (a file's
// name, a date or a registration still to be used by a wizard): an end can
// only say it is lost, before it comes.

class QWidget;

namespace gdlumo {

// A box whose text only searches (a list's filter, a pick window's search):
// what is typed there is no data, and an end does not speak of it.
void MarcaPesquisa(QWidget* caixa);

// The clerk typed in the window's shown boxes (keys, a paste) since the
// program last filled them; searches aside.
bool DigitadoNaJanela(const QWidget* janela);

} // namespace gdlumo
