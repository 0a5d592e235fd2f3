#pragma once
// Character tests over a record in the read buffer, positions 1-based. A
// record view knows how many bytes are really there: a column past them
// reads as a NUL, so a short or cut record is never read beyond its data.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace gdlumo {

// True when each of the n characters is a digit 0-9; true for n = 0.
bool SoDigitos(std::string_view texto);
// 1-based index of the first character that is not a digit; size + 1 when all are.
int PrimeiroNaoDigito(std::string_view texto);
// Codes 32-126 only; true for an empty text.
bool SoImprimiveis(std::string_view texto);
int PrimeiroNaoImprimivel(std::string_view texto);
bool ContemQuebraLinha(std::string_view texto);
// 1-based index of the first CR or LF; size + 1 when none.
int PrimeiraQuebraLinha(std::string_view texto);
// Code 32-126, or a letter of the code page (accented letters).
bool EhCaractereVisivel(char c);
// Two upper-case hexadecimal digits ("0D" for a CR).
std::string ByteParaHex(unsigned char c);
// The character itself when visible, else its hexadecimal digits, followed
// by "(hexadecimal)" when `sufixo` is set.
std::string ExibeCaractere(char c, bool sufixo);

// Kinds of line end: 1 CR LF, 2 LF CR, 3 CR alone, 4 LF alone, 0 none.
enum TipoQuebra : int { QuebraNenhuma = 0, QuebraCrLf = 1, QuebraLfCr = 2, QuebraCr = 3, QuebraLf = 4 };

class VisaoRegistro {
public:
  VisaoRegistro(const char* dados, std::size_t disponivel) : dados_(dados), disponivel_(disponivel) {}
  std::size_t disponivel() const { return disponivel_; }
  // Column `coluna` (1-based); NUL past the data.
  char em(int coluna) const {
    return coluna >= 1 && static_cast<std::size_t>(coluna) <= disponivel_ ? dados_[coluna - 1] : '\0';
  }
  bool existe(int coluna) const { return coluna >= 1 && static_cast<std::size_t>(coluna) <= disponivel_; }
  // Columns [coluna, coluna + tamanho) as they are in the buffer, cut at the
  // end of the data.
  std::string_view faixa(int coluna, int tamanho) const;
  // CopiaCampo: the text of the field, stopping at a NUL; empty when the
  // column or the size is 0, the size exceeds 256 or the field passes 65,536.
  std::string CopiaCampo(int coluna, int tamanho) const;
  // Kind of line end in columns p-1 and p.
  int TipoQuebraLinha(int p) const;
  bool TemQuebraLinhaTipo(int p, int tipo) const;

private:
  const char* dados_;
  std::size_t disponivel_;
};

} // namespace gdlumo
