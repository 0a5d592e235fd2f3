/*
 * Pads, rounds, splits and folds CP1252 text and numbers, and composes the messages for rejected
 * import lines. Text is handled byte by byte, which works because CP1252 uses one byte per
 * character. NormalizaTexto also depends on the global TipoImpressao, so its result can change
 * while something is being printed. The import functions at the end share TextoErroLinha for the
 * wording. RegistraErroLinha, RegistraErroLinhaMarcada and RegistraErroLinhaArquivo then read the
 * next line and advance the counter, while RegistraErroLinhaLog leaves the reader where it is.
 */
#include "vesk2010/model/comum/Formatacao.h"

#include "platform/text/Text.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace vesk {

namespace {

// The literals are UTF-8, so "ç" and "º" take two bytes until converted; afterwards one byte is
// one character, as the rest of the model expects.
std::array<std::string, 13> ParaCp1252(std::array<const char*, 13> utf8) {
  std::array<std::string, 13> out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = platform::utf8ToCp1252(utf8[i]);
  return out;
}

bool EhBranco(char c) { return c == ' '; }

} // namespace

// Filled during dynamic initialisation, so static initialisers in other source files must not rely
// on it.
const std::array<std::string, 13> NomesMeses =
    ParaCp1252({"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro",
                "Novembro", "Dezembro", "13º"});
const std::array<std::string, 13> AbreviaturasMeses =
    ParaCp1252({"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez", "13º"});

// ---------------------------------------------------------------- fixed width

std::string CompletaDireita(std::string_view texto, int tamanho) {
  // The result has exactly tamanho bytes: longer text loses its end and shorter text gains blanks.
  // "AB" with 4 gives "AB  ", "ABCDE" with 4 gives "ABCD".
  if (tamanho <= 0) return {};
  std::string s(texto.substr(0, static_cast<size_t>(tamanho)));
  s.resize(static_cast<size_t>(tamanho), ' ');
  return s;
}

std::string ZerosEsquerda(std::int64_t numero, int tamanho) {
  // tamanho is a minimum, not a cut: 7 with 3 gives "007", but 1234 with 3 stays "1234".
  std::string s = std::to_string(numero);
  tamanho = std::min(tamanho, 255);
  if (static_cast<int>(s.size()) < tamanho) s.insert(0, static_cast<size_t>(tamanho) - s.size(), '0');
  return s;
}

std::string ZerosEsquerdaValor(double valor, int tamanho) {
  tamanho = std::min(tamanho, 30);
  char buf[64];
  // The fraction is dropped before printing, because "%.0f" alone would round: 12.9 with 4 gives
  // "0012", not "0013".
  std::snprintf(buf, sizeof buf, "%.0f", std::trunc(valor));
  std::string s = buf;
  // Truncating a value such as -0.5 leaves negative zero, which prints with a sign.
  if (s == "-0") s = "0";
  if (static_cast<int>(s.size()) < tamanho) s.insert(0, static_cast<size_t>(tamanho) - s.size(), '0');
  return s;
}

std::string CompletaZeros17(std::string_view texto) {
  std::string_view t = platform::trim(texto);
  // Padding applies up to 16 characters. Anything longer comes back as received, outer blanks
  // included, while a blank text becomes 17 zeros.
  if (t.size() > 16) return std::string(texto);
  std::string s(t);
  s.insert(0, 17 - s.size(), '0');
  return s;
}

void RemoveZerosEsquerda(std::string& texto) {
  // A text made only of zeros ends up empty, not "0".
  size_t n = texto.find_first_not_of('0');
  texto.erase(0, n == std::string::npos ? texto.size() : n);
}

void RepeteCaractere(std::string& texto, int quantidade, char caractere) {
  if (quantidade > 0) texto.append(static_cast<size_t>(quantidade), caractere);
}

// ---------------------------------------------------------------- amounts

double SomaArredondada(int precisao, int casas, double a, double b) {
  double soma = a + b;
  // NaN and infinity are refused here, before they can reach the text conversions.
  if (!std::isfinite(soma) || precisao < 1 || casas < 0) throw std::runtime_error("Erro na totalização dos valores.");
  // First the significant digits the fixed-point conversion keeps, then the
  // decimals, both half away from zero on the decimal text.
  char buf[64];
  // "%.*e" prints one digit before the point, hence the minus one to get precisao significant
  // digits, capped at 18.
  std::snprintf(buf, sizeof buf, "%.*e", std::min(precisao, 18) - 1, soma);
  double significativo = std::strtod(buf, nullptr);
  double escala = std::pow(10.0, casas);
  double escalado = significativo * escala;
  // Undo the binary noise of the product before rounding (0.105 * 100 = 10.4999...).
  std::snprintf(buf, sizeof buf, "%.*e", std::min(precisao, 18) - 1, escalado);
  // With precisao 15 and casas 2, a sum of 1.005 scales to 100.49999999999999, is reread as 100.5,
  // rounds to 101 and returns 1.01. Without this second pass it would round down to 1.00.
  escalado = std::strtod(buf, nullptr);
  double arredondado = std::round(escalado) / escala;
  std::snprintf(buf, sizeof buf, "%.*f", casas, arredondado);
  // The limit of 30 characters covers the sign, the point and the decimals as well as the integer
  // part.
  if (std::string_view(buf).size() > 30) throw std::runtime_error("Erro na totalização dos valores.");
  char* fim = nullptr;
  double lido = std::strtod(buf, &fim);
  if (fim == buf) throw std::runtime_error("Erro na totalização dos valores.");
  return lido;
}

std::string CampoValor(std::string_view linha, int inicio, int tamanho) {
  std::string fatia;
  // A field starting past the end of the line gives an empty text; one that the line cuts short
  // gives what is there.
  if (inicio >= 1 && tamanho > 0 && static_cast<size_t>(inicio - 1) < linha.size())
    fatia = std::string(linha.substr(static_cast<size_t>(inicio - 1), static_cast<size_t>(tamanho)));
  // Characters beyond the fifteenth are dropped from the right, which keeps the conversion below
  // within range.
  if (fatia.size() > 15) fatia.resize(15);
  // Blank or non-numeric fields go back as read. Empty needs its own test because SomenteDigitos
  // accepts it and std::stoll would throw.
  if (fatia.empty() || !SomenteDigitos(fatia)) return fatia;
  // At most 15 digits: exact in a 64-bit integer.
  long long centavos = std::stoll(fatia);
  // The last two digits are the cents, padded so that "000000005" gives "0,05" and "000012345"
  // gives "123,45".
  std::string s = std::to_string(centavos / 100) + "," + ZerosEsquerda(centavos % 100, 2);
  return s;
}

// ---------------------------------------------------------------- tests

bool SomenteDigitos(std::string_view texto) {
  // An empty text passes, so callers that need at least one digit must test for it.
  return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::int64_t> InteiroAte(std::string_view texto, std::int64_t maximo) {
  if (texto.empty() || maximo < 0) return std::nullopt;
  std::int64_t valor = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') return std::nullopt;
    // With maximo 255, "255" passes since 25 is not above (255 - 5) / 10 = 25, while "256" fails
    // since 25 is above (255 - 6) / 10 = 24. The separate test of the digit matters for small
    // bounds: with maximo 3, (3 - 5) / 10 truncates to 0 and would let a 5 through.
    const int digito = c - '0';
    // Checked before the step: the value never passes the bound.
    if (digito > maximo || valor > (maximo - digito) / 10) return std::nullopt;
    valor = valor * 10 + digito;
  }
  return valor;
}

bool SomenteDigitosPontuacao(std::string_view texto) {
  // Like SomenteDigitos, this accepts an empty text; the order and number of the marks are not
  // checked.
  return std::all_of(texto.begin(), texto.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/'; });
}

// ---------------------------------------------------------------- words

namespace {

// The views point into the caller's text and must not outlive it. Runs of blanks yield no empty
// words, and a tab counts as part of a word.
std::vector<std::string_view> Palavras(std::string_view texto) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && EhBranco(texto[i])) ++i;
    size_t ini = i;
    while (i < texto.size() && !EhBranco(texto[i])) ++i;
    if (i > ini) out.push_back(texto.substr(ini, i - ini));
  }
  return out;
}

// These marks split names in SeparaPalavrasNome; Palavras ignores them, so "ANA-LIA" is one word
// there and two parts here.
bool EhCorte(char c) { return c == '\'' || c == ',' || c == '-' || c == '.' || c == '/' || c == ':' || c == ';'; }

} // namespace

int QuantidadePalavras(std::string_view texto) { return static_cast<int>(Palavras(texto).size()); }

std::string ObtemPalavra(std::string_view texto, int n) {
  auto p = Palavras(texto);
  // n counts from 1; a position outside the text gives an empty string instead of failing.
  if (n < 1 || n > static_cast<int>(p.size())) return {};
  return std::string(platform::trim(p[static_cast<size_t>(n - 1)]));
}

std::string ObtemPalavraCapitalizada(std::string_view texto, int n) {
  std::string w = ObtemPalavra(texto, n);
  for (auto& c : w) c = static_cast<char>(platform::cp1252Lower(static_cast<unsigned char>(c)));
  // Two-letter words stay in lower case, which keeps "de" or "da" small inside a name: "MARIA DE
  // SOUZA" gives "Maria", "de", "Souza". Longer ones such as "DAS" become "Das".
  if (w.size() != 2 && !w.empty()) w[0] = static_cast<char>(platform::cp1252Upper(static_cast<unsigned char>(w[0])));
  return w;
}

void SeparaPalavrasNome(std::string_view nome, std::vector<std::string>& lista, bool semPreposicoes) {
  // nome must not view an entry of lista, because the list is emptied before nome is read.
  lista.clear();
  auto adiciona = [&](const std::string& parte) {
    if (semPreposicoes) {
      // Empty parts are dropped only in this mode. Otherwise they are kept, so a leading blank or
      // a text like "A, -B" puts an empty entry in the list.
      if (parte.empty()) return;
      std::string u = platform::cp1252UpperText(parte);
      if (u == "DE" || u == "DA" || u == "DO" || u == "DAS" || u == "DOS" || u == "EM") return;
    }
    lista.push_back(parte);
  };
  std::string parte;
  size_t i = 0;
  while (i < nome.size()) {
    char c = nome[i];
    // "D'AVILA DE SOUZA" splits into D, AVILA, DE, SOUZA; with semPreposicoes, DE is left out.
    if (EhBranco(c) || EhCorte(c)) {
      // One cut: this separator, any cut characters right after it, then blanks.
      adiciona(parte);
      parte.clear();
      ++i;
      while (i < nome.size() && EhCorte(nome[i])) ++i;
      while (i < nome.size() && EhBranco(nome[i])) ++i;
    } else {
      parte.push_back(c);
      ++i;
    }
  }
  // The last part has no separator after it; the test avoids an empty entry when the name ends in
  // one.
  if (!parte.empty()) adiciona(parte);
}

std::string ExtraiAteUltimo(std::string_view texto, char caractere) {
  size_t pos = texto.rfind(caractere);
  // Joined with the result of ExtraiAposUltimo for the same character, this gives texto back, even
  // when the character is absent.
  if (pos == std::string_view::npos) return {};
  return std::string(texto.substr(0, pos + 1));
}

std::string ExtraiAposUltimo(std::string_view texto, char caractere) {
  size_t pos = texto.rfind(caractere);
  if (pos == std::string_view::npos) return std::string(texto);
  return std::string(texto.substr(pos + 1));
}

// ---------------------------------------------------------------- normalisation

namespace {

// Folding of accented letters; the first table folds only what the
// comparisons of names need, the second everything with a plain base letter.
char Dobra(unsigned char c, bool completo) {
  // Both cases of a letter map to the same capital. Zero means "not folded", which lets callers
  // use the result directly as a condition.
  switch (c) {
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xE0: case 0xE1: case 0xE2: case 0xE3: return 'A';
    case 0xC4: case 0xC5: case 0xE4: case 0xE5: return completo ? 'A' : 0;
    case 0xC7: case 0xE7: return 'C';
    case 0xC9: case 0xCA: case 0xE9: case 0xEA: return 'E';
    case 0xC8: case 0xCB: case 0xE8: case 0xEB: return completo ? 'E' : 0;
    case 0xCD: case 0xED: return 'I';
    case 0xCC: case 0xCE: case 0xCF: case 0xEC: case 0xEE: case 0xEF: return completo ? 'I' : 0;
    case 0xD1: case 0xF1: return completo ? 'N' : 0;
    case 0xD3: case 0xD4: case 0xD5: case 0xF3: case 0xF4: case 0xF5: return 'O';
    case 0xD2: case 0xD6: case 0xF2: case 0xF6: return completo ? 'O' : 0;
    case 0xDA: case 0xDC: case 0xFA: case 0xFC: return 'U';
    case 0xD9: case 0xDB: case 0xF9: case 0xFB: return completo ? 'U' : 0;
    case 0x9F: case 0xDD: case 0xFD: case 0xFF: return completo ? 'Y' : 0;
    default: return 0;
  }
}

} // namespace

std::string NormalizaTexto(std::string_view texto, bool tratarApostrofo) {
  std::string_view t = platform::trim(texto);
  // The apostrophe is kept for print types 1 and 3 to 9. With type 0 or 2, "d'ávila" becomes "D
  // AVILA"; with type 3 it becomes "D'AVILA".
  const bool apostrofoViraBranco =
      tratarApostrofo && !(TipoImpressao == 1 || (TipoImpressao >= 3 && TipoImpressao <= 9));
  std::string out;
  out.reserve(t.size());
  for (char ch : t) {
    auto c = static_cast<unsigned char>(ch);
    char r = ch;
    if (c >= 'a' && c <= 'z') r = static_cast<char>(c - 32);
    else if (char d = Dobra(c, false)) r = d;
    else if (ch == '\'' && apostrofoViraBranco) r = ' ';
    // Tested on the converted character, so a blank made from an apostrophe also merges with a
    // blank before it.
    if (r == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(r);
  }
  return out;
}

void NormalizaTextoPChar(std::string& texto) {
  // Works in place and keeps the length: no trimming and no merging of blanks. Bytes above 127
  // without a base letter become blanks, so no accented character survives, whereas NormalizaTexto
  // leaves "ñ" as it is.
  for (auto& ch : texto) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') ch = static_cast<char>(c - 32);
    else if (char d = Dobra(c, true)) ch = d;
    else if (c > 127) ch = ' ';
  }
}

// ---------------------------------------------------------------- error lists

namespace {

void Junta(std::string& texto, const std::string& parte) {
  if (!texto.empty()) texto += "; ";
  texto += parte;
  // Dropping the final period lets the next message follow cleanly: "A." and "B." join as "A; B".
  if (!texto.empty() && texto.back() == '.') texto.pop_back();
}

} // namespace

void JuntaErros(const TErros& erros, bool& temErro, std::string& texto) {
  for (const TErro& e : erros) {
    // Warnings and other kinds are skipped. temErro is only ever raised and texto only appended
    // to, so several lists can be gathered into one result; the caller resets both beforehand.
    if (e.TipoDialogo() != TipoDialogo::Erro) continue;
    temErro = true;
    Junta(texto, e.Texto());
  }
}

void JuntaErrosAvisos(const TErros& erros, bool& temErro, bool& temAviso, std::string& textoAvisos,
                      std::string& textoErros) {
  for (const TErro& e : erros) {
    if (e.TipoDialogo() == TipoDialogo::Erro) {
      temErro = true;
      Junta(textoErros, e.Texto());
    } else if (e.TipoDialogo() == TipoDialogo::Aviso) {
      std::string t = e.Texto();
      // The prefix goes before the first warning only. temAviso carries that state between calls,
      // so a caller passing true gets no prefix.
      if (!temAviso) t = "AVISO: " + t;
      temAviso = true;
      Junta(textoAvisos, t);
    }
  }
}

// ---------------------------------------------------------------- import error lines

std::string TextoErroLinha(int numeroLinha, std::uint16_t numero, std::string_view argumentos) {
  // The raw table text gets a period here; a message with arguments is used as FormataMensagem
  // returns it.
  std::string msg = argumentos.empty() ? TErro::ObtemMensagem(numero) + "." : TErro::FormataMensagem(numero, argumentos);
  return "Linha: " + std::to_string(numeroLinha) + " - " + msg;
}

void RegistraErroLinha(int indice, std::uint16_t numero, std::string_view argumentos, ArquivoTexto& arquivo,
                       bool& erroNaLinha, std::string& textoLinha, std::vector<std::string>& textos,
                       int& numeroLinha, std::string& linha) {
  // Composed before the counter moves, so the message names the line that failed.
  std::string texto = TextoErroLinha(numeroLinha, numero, argumentos);
  if (erroNaLinha) {
    // erroNaLinha is not cleared here. While it stays true, later messages are appended, each with
    // its own line number.
    textoLinha += "; " + texto;
  } else {
    textoLinha = texto;
  }
  erroNaLinha = true;
  if (indice >= 0) {
    // Growing the list leaves empty texts in the gaps: indice 3 on an empty list creates entries 0
    // to 3. A negative indice stores nothing, yet reading still goes on.
    if (textos.size() <= static_cast<size_t>(indice)) textos.resize(static_cast<size_t>(indice) + 1);
    textos[static_cast<size_t>(indice)] = textoLinha;
  }
  // The next line is already in linha on return; a caller that reads again would skip one.
  LeLinha(arquivo, linha);
  ++numeroLinha;
}

void RegistraErroLinhaMarcada(int indice, std::uint16_t numero, std::string_view argumentos, ArquivoTexto& arquivo,
                              bool& erroNaLinha, std::string& textoLinha, std::vector<std::string>& textos,
                              int& numeroLinha, std::string& linha, std::vector<bool>& marcadas) {
  // The mark is kept by the same indice as the text; entries added by growing start unmarked.
  if (indice >= 0) {
    if (marcadas.size() <= static_cast<size_t>(indice)) marcadas.resize(static_cast<size_t>(indice) + 1);
    marcadas[static_cast<size_t>(indice)] = true;
  }
  RegistraErroLinha(indice, numero, argumentos, arquivo, erroNaLinha, textoLinha, textos, numeroLinha, linha);
}

void RegistraErroLinhaArquivo(bool gravar, std::uint16_t numero, std::string_view argumentos, ArquivoTexto& arquivo,
                              ArquivoTexto& arquivoMensagens, ArquivoTexto& arquivoLinhas, std::string& texto,
                              std::string& linha, int& numeroLinha, int& contadorErros, int& contadorRejeitadas) {
  texto = TextoErroLinha(numeroLinha, numero, argumentos);
  if (gravar) {
    GravaLinha(arquivoMensagens, texto);
    // The rejected line must be copied out before LeLinha replaces linha below.
    GravaLinha(arquivoLinhas, linha);
  }
  // Both counters rise even when gravar is false, so totals do not depend on whether files are
  // written.
  ++contadorErros;
  ++contadorRejeitadas;
  LeLinha(arquivo, linha);
  ++numeroLinha;
}

void RegistraErroLinhaLog(bool gravar, std::uint16_t numero, std::string_view argumentos,
                          ArquivoTexto& arquivoMensagens, ArquivoTexto& arquivoLinhas, std::string& texto,
                          const std::string& linha, int& numeroLinha, int& contadorErros) {
  // Nothing is read and numeroLinha stays put, so several errors of one line can be logged in
  // turn; each call with gravar writes that line again.
  texto = TextoErroLinha(numeroLinha, numero, argumentos);
  if (gravar) {
    GravaLinha(arquivoMensagens, texto);
    GravaLinha(arquivoLinhas, linha);
  }
  ++contadorErros;
}

} // namespace vesk
