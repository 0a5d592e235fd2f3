#pragma once
// The program folder and the receipt number of a transmitted declaration
// file. Paths are CP1252 text, as the rest of the program keeps them; "\"
// and drive letters are accepted.

#include <string>
#include <string_view>

namespace gdlumo {

// The folder of the program file, ending in a separator.
std::string ObtemDiretorioPrograma();

// "590", "390" or "990" followed by the first 9 characters of the receipt's
// first line when that line begins with "5", "3" or "9"; empty for another
// first character; a single blank when there is no receipt beside the
// declaration file (its ".dec" replaced by ".rec") or it cannot be read.
std::string ObtemNumeroRecibo(std::string_view caminhoDeclaracao);

} // namespace gdlumo
