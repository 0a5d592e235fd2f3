#pragma once
// The drive choice of the recording windows.

#include <string>
#include <vector>

class QComboBox;

namespace gdlumo {

// Fills the list as ListaDrivesDisponiveis does and the combo with
// "Drive A:" ... in the same order.
void PreencheComboDrives(std::vector<std::string>& drives, QComboBox* combo);

} // namespace gdlumo
