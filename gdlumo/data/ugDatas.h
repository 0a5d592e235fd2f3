#pragma once
// Date check of the stored dates (DDMMYYYY).

#include <string_view>

namespace gdlumo {

// Exactly 8 digits forming a real calendar date (years 1 to 9999).
bool ValidaData(std::string_view ddmmyyyy);

} // namespace gdlumo
