#pragma once
// The official lists of the data folder as the tables ship them. Names that
// the field rules compare with what a user or a form writes into a record are
// stored in the form the free-text rule accepts: upper case, accents folded,
// an apostrophe as a blank, no double blanks ("SAO JOSE DA BARRA",
// "ALTA FLORESTA D OESTE"). The data files keep the official spelling; the
// build converts them here, once, before it makes the tables.
#include <filesystem>
#include <string>
#include <string_view>

namespace gdlumo::tabelas {

// A UTF-8 name in the rules' form. A character that has no such form (outside
// Latin-1 letters, printable ASCII and the typographic apostrophes) throws
// std::runtime_error naming the text.
std::string NomeNaFormaDasRegras(std::string_view nomeUtf8);

// The columns converted, as "file:field" of the data folder.
struct ColunaNome {
  std::string_view arquivo; // data file name
  std::string_view campo;   // field name of its header line
};
inline constexpr ColunaNome kColunasNome[] = {{"tb8munic.txt", "NoMunicipio"}};

// Writes every data file (*.txt) of `origem` into `destino` (created when
// missing), the columns of kColunasNome converted and every other byte kept.
// Throws std::runtime_error naming the file and line of a fault.
void PreparaDados(const std::filesystem::path& origem, const std::filesystem::path& destino);

} // namespace gdlumo::tabelas
