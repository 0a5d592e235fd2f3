/*
 * Finds digits, printable characters and line ends in record bytes, and cuts fields out of a
 * record by 1-based column. The yes/no tests rest on the searches, which answer size + 1 when
 * nothing is found. CopiaCampo takes its bytes from faixa, which clips to the data at hand, and
 * the line-end tests use em, which gives NUL past it, so neither path reads beyond the view.
 */
#include "gdlumo/file/BufferRegistro.h"

namespace gdlumo {

namespace {
bool digito(char c) { return c >= '0' && c <= '9'; }
bool imprimivel(char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126; }
bool quebra(char c) { return c == '\r' || c == '\n'; }
} // namespace

bool SoDigitos(std::string_view texto) { return PrimeiroNaoDigito(texto) == static_cast<int>(texto.size()) + 1; }

int PrimeiroNaoDigito(std::string_view texto) {
  for (std::size_t i = 0; i < texto.size(); ++i)
    if (!digito(texto[i])) return static_cast<int>(i) + 1;
  return static_cast<int>(texto.size()) + 1;
}

bool SoImprimiveis(std::string_view texto) {
  return PrimeiroNaoImprimivel(texto) == static_cast<int>(texto.size()) + 1;
}

int PrimeiroNaoImprimivel(std::string_view texto) {
  for (std::size_t i = 0; i < texto.size(); ++i)
    if (!imprimivel(texto[i])) return static_cast<int>(i) + 1;
  return static_cast<int>(texto.size()) + 1;
}

bool ContemQuebraLinha(std::string_view texto) {
  return PrimeiraQuebraLinha(texto) != static_cast<int>(texto.size()) + 1;
}

int PrimeiraQuebraLinha(std::string_view texto) {
  for (std::size_t i = 0; i < texto.size(); ++i)
    if (quebra(texto[i])) return static_cast<int>(i) + 1;
  return static_cast<int>(texto.size()) + 1;
}

bool EhCaractereVisivel(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 32 && b <= 126) return true;
  switch (b) {
  case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
  case 0xAA: case 0xB5: case 0xBA:
    return true;
  default:
    // In CP1252 the codes from 0xC0 up are letters, apart from the multiplication sign 0xD7 and
    // the division sign 0xF7.
    return b >= 0xC0 && b != 0xD7 && b != 0xF7;
  }
}

std::string ByteParaHex(unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  return {kHex[c >> 4], kHex[c & 0x0F]};
}

std::string ExibeCaractere(char c, bool sufixo) {
  if (EhCaractereVisivel(c)) return std::string(1, c);
  std::string r = ByteParaHex(static_cast<unsigned char>(c));
  if (sufixo) r += "(hexadecimal)";
  return r;
}

std::string_view VisaoRegistro::faixa(int coluna, int tamanho) const {
  // Turning away columns past the data keeps the unsigned disponivel_ - inicio below from wrapping
  // around. With 550 bytes, column 545 and size 12 give inicio 544 and min(12, 6) = 6 bytes.
  if (coluna < 1 || tamanho <= 0 || static_cast<std::size_t>(coluna) > disponivel_) return {};
  const std::size_t inicio = static_cast<std::size_t>(coluna - 1);
  const std::size_t n = std::min(static_cast<std::size_t>(tamanho), disponivel_ - inicio);
  return std::string_view(dados_ + inicio, n);
}

std::string VisaoRegistro::CopiaCampo(int coluna, int tamanho) const {
  if (coluna <= 0 || tamanho <= 0 || tamanho > 256 || coluna + tamanho > 65536) return {};
  const std::string_view f = faixa(coluna, tamanho);
  return std::string(f.substr(0, f.find('\0')));
}

int VisaoRegistro::TipoQuebraLinha(int p) const {
  const char a = em(p - 1), b = em(p);
  if (a == '\r') return b == '\n' ? QuebraCrLf : QuebraCr;
  if (a == '\n') return b == '\r' ? QuebraLfCr : QuebraLf;
  return QuebraNenhuma;
}

// Here p is the last column of the line end: a lone CR or LF is looked for in p, whereas
// TipoQuebraLinha finds it in p - 1. Any other kind, QuebraNenhuma included, demands nothing and
// passes.
bool VisaoRegistro::TemQuebraLinhaTipo(int p, int tipo) const {
  switch (tipo) {
  case QuebraCrLf: return em(p - 1) == '\r' && em(p) == '\n';
  case QuebraLfCr: return em(p - 1) == '\n' && em(p) == '\r';
  case QuebraCr: return em(p) == '\r';
  case QuebraLf: return em(p) == '\n';
  default: return true;
  }
}

} // namespace gdlumo
