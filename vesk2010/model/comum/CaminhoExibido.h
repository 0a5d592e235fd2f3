#pragma once
// A path named to the clerk.

#include <filesystem>
#include <string>

namespace vesk {

// The path as the clerk knows it: in drive-letter form ("D:\prog\DADOS\x")
// when a drive holds it, else as it is. CP1252.
std::string CaminhoExibido(const std::filesystem::path& caminho);

} // namespace vesk
