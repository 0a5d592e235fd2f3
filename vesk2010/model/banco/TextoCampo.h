#pragma once
// The text of a column as the program reads it everywhere: empty for a
// null, the trailing blanks of a fixed-width column gone. CP1252, as the
// connection gives it.

#include "platform/firebird/FbValue.h"

#include <string>

namespace vesk {

std::string TextoCampo(const platform::fb::Value& valor);

} // namespace vesk
