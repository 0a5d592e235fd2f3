#pragma once
// Bounded access to the columns of a declaration-text line read from outside.
// Columns are 1-based and inclusive, as the record layouts give them. A line
// may be of any length: columns past its end read as missing (an empty or
// shorter slice), never past the buffer.

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// Columns inicio..fim (inclusive), cut at the end of the line.
std::string_view Colunas(std::string_view linha, int inicio, int fim);
// Column coluna, or '\0' when the line is shorter.
char Coluna(std::string_view linha, int coluna);
// True when every column inicio..fim present in the line is a blank (missing
// columns count as blank).
bool ColunasEmBranco(std::string_view linha, int inicio, int fim);
// Trimmed of blanks on both sides.
std::string Apara(std::string_view texto);
// Blanks replaced by "0".
std::string BrancosParaZeros(std::string_view texto);
// True when texto is exactly quantidade "0" characters.
bool SomenteZeros(std::string_view texto, std::size_t quantidade);

} // namespace vesk
