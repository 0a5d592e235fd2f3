/*
 * Tests, cuts, pads and converts short field texts; nothing here keeps state. The checks that
 * answer message numbers trim through Apara and test the characters before the length, so a text
 * wrong in both ways gets the message for its characters. Positions and widths arrive as int and
 * are bounded before they become size_t, where a negative would turn into a huge length.
 */
#include "gdlumo/data/ugTextos.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <climits>

namespace gdlumo {
namespace {

bool ehLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Shared by the two length checks, which differ only in curto, the answer for too few digits. With
// tamanho "8", "1234567" gives curto, "12345678" gives "0000" and nine digits give "X".
std::string validaTamanho(std::string_view texto, std::string_view tamanho, const char* curto) {
  std::string aparado = Apara(texto);
  if (!EhNumerico(aparado)) return "0040";
  // A length text that is no number gives 0 here, so every digit text is then too long and answers
  // "X".
  auto esperado = static_cast<size_t>(std::max(0, ConverteInteiro(tamanho)));
  if (aparado.size() > esperado) return "X";
  if (aparado.size() < esperado) return curto;
  return "0000";
}

} // namespace

std::string Apara(std::string_view texto) { return std::string(platform::trim(texto)); }

std::string Copia(std::string_view texto, int inicio, int quantidade) {
  // A start below 1 is moved to 1 without shortening quantidade: Copia("ABCD", -1, 2) gives "AB".
  if (inicio < 1) inicio = 1;
  if (quantidade <= 0 || static_cast<size_t>(inicio) > texto.size()) return {};
  return std::string(texto.substr(static_cast<size_t>(inicio - 1), static_cast<size_t>(quantidade)));
}

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

bool EhSoDigitos(std::string_view texto) {
  return !texto.empty() && std::all_of(texto.begin(), texto.end(), EhDigito);
}

bool EhNumerico(std::string_view texto) { return EhSoDigitos(Apara(texto)); }

bool EhTudoZero(std::string_view texto) {
  return !texto.empty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c == '0'; });
}

bool EhTextoImprimivel(std::string_view texto) {
  return std::all_of(texto.begin(), texto.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= ' ' && b <= '~' && c != '"' && c != '\'';
  });
}

bool EhAlfabetico(std::string_view texto) { return std::all_of(texto.begin(), texto.end(), ehLetra); }

bool VerificaCaracteresRepetidos(std::string_view texto) {
  // The windows are counted on the trimmed length but read from the text as
  // given; a window reaching past its end never matches.
  size_t l = Apara(texto).size();
  // Besides accepting short texts, this keeps l - 1 below from wrapping round when l is 0.
  if (l <= 3) return true;
  // The last window starts at l - 3 and so reaches one character beyond the trimmed length; the
  // second condition keeps it inside texto.
  for (size_t i = 0; i + 2 <= l - 1 && i + 4 <= texto.size(); ++i) {
    char c = texto[i];
    if (c != ' ' && texto[i + 1] == c && texto[i + 2] == c && texto[i + 3] == c) return false;
  }
  return true;
}

bool TemCaracteresDistintos(std::string_view texto) {
  if (texto.empty()) return false;
  if (EhTudoZero(texto)) return true;
  return std::any_of(texto.begin(), texto.end(), [&](char c) { return c != texto.front(); });
}

bool ValidaSintaxeEmail(std::string_view e) {
  if (e.empty()) return false;
  auto permitido = [](char c) { return ehLetra(c) || EhDigito(c) || c == '@' || c == '-' || c == '.' || c == '_'; };
  if (!std::all_of(e.begin(), e.end(), permitido)) return false;
  if (e.front() == '.' || e.front() == '_' || e.front() == '-') return false;
  if (e.back() == '.' || e.back() == '@') return false;
  size_t arroba = e.find('@');
  // An '@' at the start is refused here and one at the end above, so local and dominio both hold
  // at least one character, as back() and front() below require.
  if (arroba == std::string_view::npos || arroba == 0) return false;
  std::string_view local = e.substr(0, arroba);
  std::string_view dominio = e.substr(arroba + 1);
  if (local.find("..") != std::string_view::npos) return false;
  // The domain's first point must come after its first character.
  size_t ponto = dominio.find('.');
  if (ponto == std::string_view::npos || ponto == 0) return false;
  char antes = local.back();
  if (antes == '.' || antes == '_' || antes == '-') return false;
  char depois = dominio.front();
  if (depois == '_' || depois == '-') return false;
  if (dominio.find("..") != std::string_view::npos || dominio.find('@') != std::string_view::npos) return false;
  std::string_view aposPonto = dominio.substr(ponto + 1);
  return aposPonto.find('_') == std::string_view::npos && aposPonto.find('-') == std::string_view::npos;
}

std::string ValidaTamanhoNumerico(std::string_view texto, std::string_view tamanho) {
  return validaTamanho(texto, tamanho, "0040");
}

std::string ValidaTamanhoNumericoCurto(std::string_view texto, std::string_view tamanho) {
  return validaTamanho(texto, tamanho, "3648");
}

std::string ValidaNumerico(std::string_view texto) { return EhNumerico(texto) ? "0000" : "0030"; }

std::string ValidaTextoLivre(std::string_view texto) {
  std::string aparado = Apara(texto);
  if (!EhTextoImprimivel(aparado)) return "0020";
  // An empty text passes the character test and is refused here; the shortest accepted has three
  // characters.
  return aparado.size() > 2 ? "0000" : "0010";
}

std::string ObtemBrancos(int n) { return std::string(static_cast<size_t>(std::max(0, n)), ' '); }
std::string ObtemZeros(int n) { return std::string(static_cast<size_t>(std::max(0, n)), '0'); }

std::string CompletaComBrancos(std::string_view texto, int largura) {
  if (largura <= 0) return {};
  std::string s(texto.substr(0, static_cast<size_t>(largura)));
  s.resize(static_cast<size_t>(largura), ' ');
  return s;
}

std::string PreencheComBrancos(std::string_view texto, int largura) { return CompletaComBrancos(texto, largura); }

std::string CompletaComZeros(std::string_view texto, int largura) {
  if (largura <= 0) return {};
  auto l = static_cast<size_t>(largura);
  std::string s = texto.size() < l ? std::string(l - texto.size(), '0') + std::string(texto) : std::string(texto);
  // Padding goes in front but the cut falls at the end: with width 6, "12" gives "000012" and
  // "1234567" gives "123456".
  return s.substr(0, l);
}

std::string RetiraPontos(std::string_view texto) {
  std::string s = Apara(texto);
  s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
  return s;
}

std::string RetiraZerosEsquerda(std::string_view texto) {
  size_t i = texto.find_first_not_of('0');
  return i == std::string_view::npos ? std::string() : std::string(texto.substr(i));
}

std::string RetiraBrancosEsquerda(std::string_view texto) {
  size_t i = texto.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(texto.substr(i));
}

std::string RetiraBrancosDireita(std::string_view texto) {
  // One blank survives in a text of blanks only; RetiraBrancos strips the left first and so gives
  // an empty text for it.
  size_t fim = texto.size();
  while (fim > 1 && texto[fim - 1] == ' ') --fim;
  return std::string(texto.substr(0, fim));
}

std::string RetiraBrancos(std::string_view texto) { return RetiraBrancosDireita(RetiraBrancosEsquerda(texto)); }

int ContaPalavras(std::string_view texto) {
  std::string s = Apara(texto);
  int palavras = 0;
  bool dentro = false;
  // A word is counted where it begins, so a run of blanks separates once; a tab inside the text
  // belongs to the word.
  for (char c : s) {
    bool branco = c == ' ';
    if (!branco && !dentro) ++palavras;
    dentro = !branco;
  }
  return palavras;
}

std::string SubstituiTexto(std::string_view texto, std::string_view antigo, std::string_view novo) {
  size_t pos = antigo.empty() ? std::string_view::npos : texto.find(antigo);
  if (pos == std::string_view::npos) return std::string(novo) + std::string(texto);
  std::string s(texto);
  s.replace(pos, antigo.size(), novo);
  return s;
}

int ConverteInteiro(std::string_view texto) {
  size_t i = 0;
  while (i < texto.size() && texto[i] == ' ') ++i;
  bool negativo = false;
  if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) negativo = texto[i++] == '-';
  if (i == texto.size()) return 0;
  long long valor = 0;
  for (; i < texto.size(); ++i) {
    if (!EhDigito(texto[i])) return 0;
    valor = valor * 10 + (texto[i] - '0');
    // Stopping one past INT_MAX keeps valor from overflowing on long texts and still lets
    // "-2147483648" through; the positive 2147483648 is refused after the sign is applied.
    if (valor > static_cast<long long>(INT_MAX) + 1) return 0;
  }
  if (negativo) valor = -valor;
  if (valor > INT_MAX || valor < INT_MIN) return 0;
  return static_cast<int>(valor);
}

int Maior(int a, int b) { return a > b ? a : b; }

} // namespace gdlumo
