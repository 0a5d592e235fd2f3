/*
 * Turns stored field texts into what the printed reports show, keeping no state between calls. The
 * registration functions lead to DisplayCGCCei, which picks the mask by type and length; the dates
 * go through the local data() and the money through centavos(). Those helpers cut by position and
 * do not check the shape themselves, so their callers test digits or length first and answer with
 * an empty text, a blank or a dash when the test fails.
 */
#include "gdlumo/data/ExibicaoRelatorios.h"

#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {
namespace {

bool digitos(std::string_view s, size_t tamanho) { return s.size() == tamanho && EhSoDigitos(s); }

bool comecaCom(std::string_view s, std::string_view inicio) { return s.substr(0, inicio.size()) == inicio; }

// DDMMYYYY (or DDMM with the year given) as DD/MM/YYYY.
std::string data(std::string_view ddmm, std::string_view ano) {
  // Reads just the first four characters, so a whole DDMMYYYY text may be passed with its own tail
  // as the year: "31122023" and "2023" give "31/12/2023".
  std::string s = std::string(ddmm.substr(0, 2)) + "/" + std::string(ddmm.substr(2, 2));
  if (!ano.empty()) s += "/" + std::string(ano);
  return s;
}

// Cents as "#,###,##0.00": "." every three digits, "," before the cents.
std::string centavos(std::string_view digitosValor) {
  std::string s = RetiraZerosEsquerda(digitosValor);
  // Pads to three digits so that one is left before the comma: "5" becomes "005" and prints
  // "0,05".
  if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
  const std::string inteiro = s.substr(0, s.size() - 2);
  std::string agrupado;
  for (size_t i = 0; i < inteiro.size(); ++i) {
    // A point goes in where the digits still to come are a multiple of three: "1234567" has the
    // whole part "12345" and prints "12.345,67". The i > 0 test keeps "123" from starting with a
    // point.
    if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += '.';
    agrupado += inteiro[i];
  }
  return agrupado + "," + s.substr(s.size() - 2);
}

std::string dinheiro(std::string_view valor) {
  const std::string s = Apara(valor);
  return EhSoDigitos(s) ? centavos(s) : std::string();
}

} // namespace

std::string DisplayCGCCei(std::string_view valor, std::string_view tipo) {
  const std::string t = Apara(tipo);
  const std::string v = Apara(valor);
  if (!EhSoDigitos(v)) return {};
  if (t == "1" && v.size() == 14) return FormataCnpjCei(v, "1");
  if (t == "3" && (v.size() == 12 || (v.size() == 14 && comecaCom(v, "00")))) return FormataCnpjCei(v, "3");
  if (t == "4" && (v.size() == 11 || (v.size() == 14 && comecaCom(v, "000")))) return FormataCnpjCeiCpf(v, "4");
  return {};
}

std::string DisplayCPF(std::string_view valor) { return DisplayCGCCei(valor, "4"); }

std::string DisplayCeiVinculado(std::string_view valor) {
  const std::string v = Apara(valor);
  // Zeros are caught first because twelve of them would pass the length test of DisplayCGCCei and
  // print as a masked number.
  if (v.empty() || EhTudoZero(v)) return " ";
  return DisplayCGCCei(v, "3");
}

std::string DisplayCNPJ(std::string_view valor) {
  const std::string v = Apara(valor);
  if (v.empty() || EhTudoZero(v)) return " ";
  return DisplayCGCCei(v, "1");
}

std::string DisplayDataEncerramentoProtocolo(std::string_view valor) {
  const std::string v = Apara(valor);
  if (v.empty() || v == "00000000") return " ";
  return digitos(v, 8) ? data(v, v.substr(4)) : std::string();
}

std::string DisplayDataEncerramento(std::string_view valor) {
  // The text is tested untrimmed, unlike the protocol's date: a blank around the eight digits
  // already gives "-".
  if (!digitos(valor, 8) || EhTudoZero(valor)) return "-";
  return data(valor, valor.substr(4));
}

std::string DisplayDataDeslig(std::string_view valor, std::string_view dataEncerramento, int anoBase) {
  if (!digitos(valor, 4) || EhTudoZero(valor)) return "-";
  // The year is characters 5 to 8 of the closing date. With base year 2022, dismissal "1001"
  // prints "10/01/2023" when the closing date is "15022023", and "10/01/2022" for a closing date
  // in any year but 2023.
  const std::string anoEncerramento = Copia(dataEncerramento, 5, 4);
  const std::string seguinte = std::to_string(anoBase + 1);
  return data(valor, anoEncerramento == seguinte ? seguinte : std::to_string(anoBase));
}

std::string DisplayDatas(std::string_view valor) {
  if (EhTudoZero(valor)) return "-";
  return digitos(valor, 4) ? data(valor, {}) : std::string();
}

std::string DisplayRemuneracao(std::string_view valor) { return dinheiro(valor); }

std::string DisplayValorTotal(std::string_view valor) { return dinheiro(valor); }

std::string DisplayTrim(std::string_view valor) {
  const std::string v = Apara(valor);
  if (EhTudoZero(v)) return "-";
  // No digit test here, unlike DisplayTrimPAT: a text with letters loses its leading zeros and
  // prints.
  return RetiraZerosEsquerda(v);
}

std::string DisplayTrimPAT(std::string_view valor) {
  const std::string v = Apara(valor);
  if (!EhSoDigitos(v)) return {};
  if (EhTudoZero(v)) return "0%";
  return RetiraZerosEsquerda(v) + "%";
}

std::string DisplayCodMunicipio(std::string_view valor) {
  const std::string v = Apara(valor);
  if (v.empty() || v == "0000000") return " ";
  return digitos(v, 7) ? v.substr(0, 2) + "-" + v.substr(2) : std::string();
}

std::string DisplayBranco(std::string_view valor) {
  const std::string v = Apara(valor);
  return v == "0000" || v == "00000000000" ? " " : std::string();
}

std::string AplicaMascaraExibicao(std::string_view valor, std::string_view mascara) {
  const size_t fim = mascara.find(';');
  const std::string_view corpo = mascara.substr(0, fim);
  // Testing for npos first matters: npos + 1 wraps to 0, and a mask without ";" would be judged by
  // its own first character.
  const bool guardaLiterais = fim != std::string_view::npos && mascara.substr(fim + 1, 1) == "1";
  if (Apara(valor).empty()) return {};
  if (guardaLiterais) return std::string(valor);
  std::string saida;
  size_t proximo = 0;
  for (size_t i = 0; i < corpo.size(); ++i) {
    const char c = corpo[i];
    switch (c) {
      case '9': case '0': case '#': case 'L': case 'l': case 'A': case 'a': case 'C': case 'c':
        // "12345678" through "99999-999" gives "12345-678"; characters beyond the mask's last
        // place are dropped.
        saida += proximo < valor.size() ? valor[proximo++] : ' ';
        break;
      case '!': case '>': case '<':
        break; // case and blank-trimming marks take no place
      // The character after a backslash is printed as it is, even a "9", and uses up nothing of
      // the value.
      case '\\':
        if (i + 1 < corpo.size()) saida += corpo[++i];
        break;
      default:
        saida += c;
    }
  }
  return saida;
}

} // namespace gdlumo
