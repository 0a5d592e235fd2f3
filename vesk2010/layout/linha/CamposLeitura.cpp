/*
 * Reads fixed columns from a line of any length, checking positions against its size first. Slices
 * are views into the caller's text, which must outlive them.
 */
#include "vesk2010/layout/linha/CamposLeitura.h"

namespace vesk {

std::string_view Colunas(std::string_view linha, int inicio, int fim) {
  if (inicio < 1 || fim < inicio) return {};
  const auto ini = static_cast<std::size_t>(inicio - 1);
  if (ini >= linha.size()) return {};
  // substr stops at the end of the text: columns 8 to 12 of a 10-character line give 3 characters.
  return linha.substr(ini, static_cast<std::size_t>(fim - inicio + 1));
}

char Coluna(std::string_view linha, int coluna) {
  if (coluna < 1 || static_cast<std::size_t>(coluna) > linha.size()) return '\0';
  return linha[static_cast<std::size_t>(coluna - 1)];
}

bool ColunasEmBranco(std::string_view linha, int inicio, int fim) {
  return Colunas(linha, inicio, fim).find_first_not_of(' ') == std::string_view::npos;
}

std::string Apara(std::string_view texto) {
  const auto i = texto.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  const auto f = texto.find_last_not_of(' ');
  return std::string(texto.substr(i, f - i + 1));
}

std::string BrancosParaZeros(std::string_view texto) {
  std::string s(texto);
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

bool SomenteZeros(std::string_view texto, std::size_t quantidade) {
  // The size is compared too, so a field cut short by the end of the line does not pass as zeros.
  return texto.size() == quantidade && texto.find_first_not_of('0') == std::string_view::npos;
}

} // namespace vesk
