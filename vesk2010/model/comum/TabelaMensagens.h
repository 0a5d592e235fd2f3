#pragma once
// The numbered message texts of the program (0 = "Sem erro").

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk {

constexpr std::size_t kQuantidadeMensagens = 407;

// CP1252 text of a message, or nullptr when the number is outside the table.
const std::string* TextoMensagem(std::uint16_t numero);

} // namespace vesk
