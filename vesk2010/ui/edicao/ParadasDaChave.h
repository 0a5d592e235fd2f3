#pragma once

#include <initializer_list>

class QLineEdit;
class QWidget;

namespace vesk {

// The fields that wait for a key box are Tab stops only while the box holds
// something: their own entry would send a Tab back to a blank key box, and
// the keyboard could never leave it. A click still reaches them.
void LigaParadasAChave(QLineEdit* chave, std::initializer_list<QWidget*> campos);

} // namespace vesk
