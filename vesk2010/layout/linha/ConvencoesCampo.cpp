/*
 * Builds and reads the fixed-width fields of a declaration line. The Acrescenta functions append
 * at the end of the line, so a record must be built in column order. Counts and amounts lose their
 * leading digits and texts their tail when too wide, so later fields stay in their columns. The
 * reading functions go through Trecho, which gives a short or empty slice when the line ends
 * early.
 */
#include "vesk2010/layout/linha/ConvencoesCampo.h"

#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/Ni.h"

#include "platform/text/Text.h"

#include <algorithm>

namespace vesk::ConvencoesCampo {

namespace {

// Zero-filled decimal digits of a non-negative number; when it is wider
// only its last largura digits.
void AcrescentaDigitos(std::string& linha, std::uint64_t numero, int largura) {
  if (largura <= 0) return;
  const std::size_t inicio = linha.size();
  // Zeros first, then the digits the number has: most amounts are zero or
  // far narrower than their field, and a line holds about forty of them.
  linha.append(static_cast<std::size_t>(largura), '0');
  // Taken only after the append, which may move the buffer. Filling from the right stops at the
  // field's start: in width 3, 7 gives "007" and 1234 gives "234".
  char* const comeco = linha.data() + inicio;
  for (char* p = comeco + largura; numero != 0 && p != comeco; numero /= 10)
    *--p = static_cast<char>('0' + numero % 10);
}

} // namespace

void AcrescentaBrancos(std::string& linha, int quantidade) {
  if (quantidade > 0) linha.append(static_cast<std::size_t>(quantidade), ' ');
}

void AcrescentaTexto(std::string& linha, std::string_view texto, int largura) {
  if (largura <= 0) return;
  const auto n = std::min(texto.size(), static_cast<std::size_t>(largura));
  linha.append(texto.substr(0, n));
  AcrescentaBrancos(linha, largura - static_cast<int>(n));
}

void AcrescentaNome(std::string& linha, std::string_view nome, bool pessoaFisica, int largura) {
  AcrescentaTexto(linha, NormalizaTexto(nome, pessoaFisica), largura);
}

std::string NomeEscrito(std::string_view nome, bool pessoaFisica, int largura) {
  std::string campo;
  AcrescentaNome(campo, nome, pessoaFisica, largura);
  // Trimmed after the cut, since a cut right after a word gap leaves a blank at the end.
  return std::string(platform::trim(campo));
}

void AcrescentaEmail(std::string& linha, std::string_view email) {
  AcrescentaTexto(linha, NormalizaTexto(email, false), LarguraEmail);
}

std::string NiComDV(std::string_view ni) {
  std::string numero(platform::trim(ni));
  numero += TNi::CalculaDVPorTamanho(numero);
  return numero;
}

std::string CampoNi(std::string_view ni) {
  std::string numero = NiComDV(ni);
  // Only a number of exactly 11 characters gets the prefix, which brings it to 14; other lengths
  // stay left-aligned and are padded or cut below.
  if (numero.size() == 11) numero.insert(0, "000");
  numero.resize(LarguraNi, ' ');
  return numero;
}

std::string CampoNiAnexo(std::string_view ni) {
  std::string numero = NiComDV(ni);
  // Unlike CampoNi, any length under 12 is prefixed: a number still 5 characters long here becomes
  // "000", its 5 characters and 6 blanks.
  if (numero.size() < 12) numero.insert(0, "000");
  numero.resize(LarguraNi, ' ');
  return numero;
}

std::string CampoProcesso(std::string_view numero) {
  std::string texto(platform::trim(numero));
  if (texto.size() < 17) texto.insert(0, 17 - texto.size(), '0');
  texto.resize(17);
  return texto;
}

std::int64_t Centavos(std::int64_t dezMilesimos) {
  if (dezMilesimos <= 0) return 0;
  // Adding half a cent before the division rounds: 12349 gives 123 and 12350 gives 124.
  return (dezMilesimos + 50) / 100;
}

void AcrescentaValor(std::string& linha, std::int64_t dezMilesimos) {
  AcrescentaDigitos(linha, static_cast<std::uint64_t>(Centavos(dezMilesimos)), LarguraValor);
}

void AcrescentaValor(std::string& linha, const TMonetario& valor) { AcrescentaValor(linha, valor.Valor()); }

void AcrescentaTotal(std::string& linha, std::int64_t centavos) {
  // Clamped before the cast, because a negative number would turn into a huge unsigned one.
  AcrescentaDigitos(linha, static_cast<std::uint64_t>(std::max<std::int64_t>(centavos, 0)), LarguraValor);
}

void AcrescentaContagem(std::string& linha, std::int64_t numero, int largura) {
  AcrescentaDigitos(linha, static_cast<std::uint64_t>(std::max<std::int64_t>(numero, 0)), largura);
}

void AcrescentaFone(std::string& linha, std::string_view digitos, int largura) {
  if (largura <= 0) return;
  std::string texto(static_cast<std::size_t>(largura), '0');
  texto += digitos;
  // Keeps the last largura characters of zeros plus digits: "1234" in width 8 gives "00001234",
  // and a ninth digit would push out the first.
  linha.append(texto, texto.size() - static_cast<std::size_t>(largura), std::string::npos);
}

void AcrescentaData(std::string& linha, const QDate& data) {
  // The year limits keep the field at DDMMYYYY: a fifth digit would be dropped and a negative year
  // would wrap in the unsigned cast.
  if (!data.isValid() || data.year() < 1 || data.year() > 9999) {
    AcrescentaBrancos(linha, 8);
    return;
  }
  AcrescentaDigitos(linha, static_cast<std::uint64_t>(data.day()), 2);
  AcrescentaDigitos(linha, static_cast<std::uint64_t>(data.month()), 2);
  AcrescentaDigitos(linha, static_cast<std::uint64_t>(data.year()), 4);
}

std::string_view Trecho(std::string_view linha, int coluna, int largura) {
  if (coluna < 1 || largura <= 0) return {};
  const auto inicio = static_cast<std::size_t>(coluna - 1);
  if (inicio >= linha.size()) return {};
  return linha.substr(inicio, static_cast<std::size_t>(largura));
}

std::string TrechoAparado(std::string_view linha, int coluna, int largura) {
  return std::string(platform::trim(Trecho(linha, coluna, largura)));
}

bool TrechoEmBranco(std::string_view linha, int coluna, int largura) {
  const std::string_view t = Trecho(linha, coluna, largura);
  // An empty slice also answers true, so columns past the end of the line count as blank.
  return std::all_of(t.begin(), t.end(), [](char c) { return c == ' '; });
}

std::string LeData(std::string_view linha, int coluna) {
  std::string data(Trecho(linha, coluna, 8));
  // Padded to 8 first, because substr throws when its start lies past the end of a shorter text.
  data.resize(8, ' ');
  return data.substr(0, 2) + "/" + data.substr(2, 2) + "/" + data.substr(4, 4);
}

bool LeContagem(std::string_view linha, int coluna, int largura, std::int64_t& numero) {
  const std::string_view t = Trecho(linha, coluna, largura);
  // Eighteen digits always fit in 64 signed bits, so the loop cannot overflow. On false, numero
  // keeps its earlier value.
  if (t.empty() || !SomenteDigitos(t) || t.size() > 18) return false;
  std::int64_t n = 0;
  for (char c : t) n = n * 10 + (c - '0');
  numero = n;
  return true;
}

} // namespace vesk::ConvencoesCampo
