#pragma once
// The engine's backup and restore lines as the repair shows them: each line
// is tested against the phrases of its table in order; the first phrase it
// contains is replaced by its Portuguese text (first occurrence, exact
// case), some rows make a second replacement in the same line, and a line
// that matches no phrase is given as the engine's own text ("mensagem do
// banco de dados: " and the line; an empty line stays empty). Texts are
// CP1252.

#include <string>

namespace vesk {

std::string TraduzLinhaCopia(const std::string& linha);
std::string TraduzLinhaRestauracao(const std::string& linha);

} // namespace vesk
