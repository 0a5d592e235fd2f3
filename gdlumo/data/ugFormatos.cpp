/*
 * Formats digit strings for display by cutting them at fixed positions and inserting punctuation.
 * Amounts are parsed into digit strings, rounded as text, grouped and padded, so no floating-point
 * value is involved. The amount functions all end in formataComBrancos, which takes the padding
 * table as a function pointer; they differ in where the decimal comma comes from, the text itself
 * or a position in a run of cents. Positions passed to Copia count from 1.
 */
#include "gdlumo/data/ugFormatos.h"

#include "gdlumo/data/ugTextos.h"

#include <optional>

namespace gdlumo {
namespace {

// A decimal number read from text, kept as digit strings so that amounts of
// any length format exactly.
struct Numero {
  bool negativo = false;
  std::string inteiro;  // without leading zeros, "0" at least
  std::string fracao;
};

// Optional sign, digits, optional ',' and digits; at least one digit.
std::optional<Numero> leNumero(std::string_view s) {
  Numero n;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) n.negativo = s[i++] == '-';
  while (i < s.size() && EhDigito(s[i])) n.inteiro += s[i++];
  // Digits may be missing on one side of the comma: "5," and ",5" both pass.
  if (i < s.size() && s[i] == ',') {
    ++i;
    while (i < s.size() && EhDigito(s[i])) n.fracao += s[i++];
  }
  // Anything left over, even a point or a blank, makes the text invalid, as does a text without
  // digits.
  if (i != s.size() || (n.inteiro.empty() && n.fracao.empty())) return std::nullopt;
  // Leading zeros would otherwise be grouped like other digits: "0001234" would show as
  // 0.001.234,00.
  n.inteiro = RetiraZerosEsquerda(n.inteiro);
  if (n.inteiro.empty()) n.inteiro.assign(1, '0');
  return n;
}

// Two decimals rounded half away from zero, "." thousands, "," decimals.
std::string formata(Numero n) {
  // The amount becomes a string of cents: "1234,5" gives "123450". inteiro has at least one digit,
  // so there are three characters or more and the cuts below stay in range.
  std::string centavos = n.inteiro + (n.fracao + "00").substr(0, 2);
  // The third decimal alone decides the rounding. Trailing nines turn to zero and the carry goes
  // to the digit before them: 1,995 is "199", then "200", so 2,00. When all are nines a 1 goes in
  // front: 9,995 gives "1000", so 10,00.
  if (n.fracao.size() > 2 && n.fracao[2] >= '5') {
    size_t i = centavos.size();
    while (i > 0 && centavos[i - 1] == '9') centavos[--i] = '0';
    if (i == 0) centavos.insert(centavos.begin(), '1');
    else ++centavos[i - 1];
  }
  std::string inteiro = centavos.substr(0, centavos.size() - 2);
  std::string decimais = centavos.substr(centavos.size() - 2);
  std::string agrupado;
  for (size_t i = 0; i < inteiro.size(); ++i) {
    // A point goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += '.';
    agrupado += inteiro[i];
  }
  // An amount that rounds to zero loses its minus: "-0,004" shows as 0,00.
  bool zero = inteiro.find_first_not_of('0') == std::string::npos && decimais == "00";
  return (n.negativo && !zero ? "-" : "") + agrupado + "," + decimais;
}

// "0,00" has 4 characters and gets 14 blanks, "1.000,00" has 8 and gets 7. A length without a case
// gets none, such as the 12 of "1.000.000,00".
int brancosValor(size_t tamanho) {
  switch (tamanho) {
    case 4: return 14;
    case 5: return 12;
    case 6: return 11;
    case 8: return 7;
    case 9: return 5;
    case 10: return 3;
    default: return 0;
  }
}

// The same lengths with smaller counts: "0,00" gets 8 blanks, "100.000,00" gets 2.
int brancosTotal(size_t tamanho) {
  switch (tamanho) {
    case 4: return 8;
    case 5: return 7;
    case 6: return 6;
    case 8: return 4;
    case 9: return 3;
    case 10: return 2;
    default: return 0;
  }
}

std::string formataComBrancos(std::string_view texto, int (*brancos)(size_t)) {
  auto n = leNumero(texto);
  if (!n) return "Erro";
  std::string s = formata(*n);
  return ObtemBrancos(brancos(s.size())) + s;
}

// The comma goes after the first inteiros characters and no zeros are filled in, so the text must
// come in its full width: "123456789" with 7 gives 1.234.567,89.
std::string formataCentavos(std::string_view digitos, int inteiros, int (*brancos)(size_t)) {
  std::string s = Apara(digitos);
  if (!EhSoDigitos(s)) return s;
  return formataComBrancos(Copia(s, 1, inteiros) + "," + Copia(s, inteiros + 1, 2), brancos);
}

} // namespace

std::string FormataCnpjCei(std::string_view numero, std::string_view tipo) {
  std::string n(numero);
  std::string t = Apara(tipo);
  // Brings a CEI to the 14 characters that the cuts below count on: "123456789012" becomes
  // "00123456789012" and shows as 12345.67890-12.
  if (t == "3" && Apara(n).size() == 12) n = "00" + Apara(n);
  if (t == "1")
    return Copia(n, 1, 2) + "." + Copia(n, 3, 3) + "." + Copia(n, 6, 3) + "/" + Copia(n, 9, 4) + "-" + Copia(n, 13, 2);
  if (t == "3") return Copia(n, 3, 5) + "." + Copia(n, 8, 5) + "-" + Copia(n, 13, 2);
  return n;
}

std::string FormataCnpjCeiCpf(std::string_view numero, std::string_view tipo) {
  if (Apara(tipo) != "4") return FormataCnpjCei(numero, tipo);
  std::string n(numero);
  // The same idea for a CPF: "12345678901" becomes "00012345678901", and the cuts from character 4
  // on give 123.456.789-01.
  if (Apara(n).size() == 11) n = "000" + Apara(n);
  return Copia(n, 4, 3) + "." + Copia(n, 7, 3) + "." + Copia(n, 10, 3) + "-" + Copia(n, 13, 2);
}

std::string FormataPis(std::string_view p) {
  return Copia(p, 1, 3) + "." + Copia(p, 4, 5) + "." + Copia(p, 9, 2) + "." + Copia(p, 11, 1);
}

std::string FormataData(std::string_view d) { return Copia(d, 1, 2) + "/" + Copia(d, 3, 2) + "/" + Copia(d, 5, 4); }

std::string ObtemNomeMes(std::string_view mes) {
  // CP1252: "Março" and "Totalização".
  static const char* const nomes[] = {"Janeiro", "Fevereiro", "Mar\xE7o",   "Abril",   "Maio",     "Junho",
                                      "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  int n = ConverteInteiro(mes);
  if (n >= 1 && n <= 12) return nomes[n - 1];
  if (n == 99) return "Totaliza\xE7\xE3o";
  return {};
}

std::string FormataTelefone(std::string_view digitos) {
  std::string s = RetiraZerosEsquerda(digitos);
  // Four digits or fewer leave nothing to put before the dash. "0012345678" becomes 1234-5678.
  if (s.size() < 5) return s;
  return s.substr(0, s.size() - 4) + "-" + s.substr(s.size() - 4);
}

// Points go first because leNumero rejects them: "1.234,5" comes out as 1.234,50 after its blanks.
std::string FormataValor(std::string_view valor) { return formataComBrancos(RetiraPontos(valor), brancosValor); }

std::string FormataValorTotal(std::string_view valor) { return formataComBrancos(RetiraPontos(valor), brancosTotal); }

std::string FormataValorNoveDigitos(std::string_view digitos) { return formataCentavos(digitos, 7, brancosValor); }

std::string FormataValorOitoDigitos(std::string_view digitos) { return formataCentavos(digitos, 6, brancosValor); }

std::string FormataValorCampo(std::string_view digitos) {
  std::string s = Apara(digitos);
  if (s.empty() || EhTudoZero(s)) return FormataValor("0000000,00");
  // Filling to nine characters keeps the cuts at 7 and 2 in range: "000012345" is read as 123,45.
  s = CompletaComZeros(s, 9);
  return FormataValor(s.substr(0, 7) + "," + s.substr(7, 2));
}

} // namespace gdlumo
