#pragma once
// LIKE patterns of the lists' searches. What the user types is matched as
// typed: "%" and "_" in it match themselves (escaped with "\"), and only the
// "%" that the search adds at the end stands for any text. Statements that
// use these patterns end the LIKE with ESCAPE '\'.

#include <string>
#include <string_view>

namespace gdlumo {

// Rows whose value begins with the text.
std::string PadraoComecaCom(std::string_view texto);

// The escape clause that goes with the patterns.
inline constexpr const char* kEscapePesquisa = " escape '\\'";

} // namespace gdlumo
