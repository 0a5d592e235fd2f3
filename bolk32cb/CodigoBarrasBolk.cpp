/*
 * Turns the slip's data into a 44-digit code, its printable digit line and the bars of its symbol.
 * motivosSemCodigoBarras comes first: codigoBarrasBolk relies on its zero answer, and on
 * argumentosValidos, for field lengths that add up to 44. The resulting code then feeds
 * linhaDigitavel and barrasIntercalado2de5 independently. Nothing is kept between calls.
 */
#include "bolk32cb/CodigoBarrasBolk.h"

#include <chrono>

namespace bolk {
namespace {

// Number of the digits of a text from position 'desde' (0-based) on.
long long numeroDosDigitos(const std::string& digitos, std::size_t desde, std::size_t quantos) {
  // Stops at the end of the text, so a short or empty text gives a smaller number or 0 instead of
  // reading past it.
  long long n = 0;
  for (std::size_t i = desde; i < digitos.size() && i < desde + quantos; ++i) n = n * 10 + (digitos[i] - '0');
  return n;
}

// A date with exactly 8 digits and a year from 2001 on.
bool dataServeAoCodigo(const std::string& data) {
  return contaDigitos(data) == 8 && numeroDosDigitos(copiaDigitos(data), 4, 4) >= 2001;
}

long long anoDe(const std::string& data) { return numeroDosDigitos(copiaDigitos(data), 4, 4); }

std::string comZerosAEsquerda(const std::string& digitos, std::size_t tamanho) {
  // A longer text loses its leftmost digits; "1234" at width 11 becomes "00000001234".
  if (digitos.size() >= tamanho) return digitos.substr(digitos.size() - tamanho);
  return std::string(tamanho - digitos.size(), '0') + digitos;
}

// Bar or space patterns of a digit: true is a wide element.
constexpr const char* kPadroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                      "10100", "01100", "00011", "10010", "01010"};

} // namespace

std::string formataDataCodigoBarras(std::string_view data) {
  using namespace std::chrono;
  const std::string d = copiaDigitos(data);
  // contaDigitos also answers 0 for foreign characters, so the std::stoi calls below see only
  // digits.
  if (contaDigitos(data) != 8) return {};
  const int dia = std::stoi(d.substr(0, 2));
  const int mes = std::stoi(d.substr(2, 2));
  const int ano = std::stoi(d.substr(4, 4));
  // Month, then day, roll over like a calendar time (month 0 is the previous
  // December, day 0 the last day of the previous month).
  const year_month inicioMes = year_month{year{ano}, January} + months{mes - 1};
  const sys_days dataNormal = sys_days{inicioMes / 1} + days{dia - 1};
  const year_month_day ymd{dataNormal};
  const auto diaDoAno = (dataNormal - sys_days{ymd.year() / January / 1}).count() + 1;
  const int anoNormal = static_cast<int>(ymd.year());
  // 31012007 gives year digit 7 and day 31, so "7031"; 32012008 rolls over to 1 February and gives
  // "8032".
  const int ultimoDigito = ((anoNormal % 10) + 10) % 10;
  std::string campo = std::to_string(ultimoDigito);
  campo += comZerosAEsquerda(std::to_string(diaDoAno), 3);
  return campo;
}

int calculaDVModulo10(std::string_view digitos) {
  int soma = 0;
  int peso = 2;
  for (char c : digitos) {
    // A product is at most 18, so tens plus units is its digit sum. For "856" the products 16, 5
    // and 12 add 7 + 5 + 3 = 15, and the check digit is 5.
    const int produto = (c - '0') * peso;
    soma += produto / 10 + produto % 10;
    peso = peso == 2 ? 1 : 2;
  }
  const int resto = soma % 10;
  return resto == 0 ? 0 : 10 - resto;
}

int motivosSemCodigoBarras(const DadosBolk& d) {
  // Each nonzero digit adds one, so "0,00" adds nothing and "12,50" adds 3; what matters is
  // whether the total is zero.
  int motivos = digitosNaoZero(d.multa) + digitosNaoZero(d.juros);
  if (!dataServeAoCodigo(d.periodo)) ++motivos;
  if (!dataServeAoCodigo(d.vencimento)) ++motivos;
  if (d.modelo == Modelo::Preto) {
    motivos += digitosNaoZero(d.referencia);
    if (d.tipoNumero() == 1) {
      if (!dataServeAoCodigo(d.validade)) ++motivos;
      if (anoDe(d.validade) != anoDe(d.vencimento)) ++motivos;
    }
  } else {
    // The code has nine digits for the gross revenue; comZerosAEsquerda would cut the leading
    // digits of a longer one.
    if (copiaDigitos(d.receitaBruta).size() > 9) ++motivos;
    // The percentage field holds four digits; a longer one would print a
    // wrong code.
    if (copiaDigitos(d.percentual).size() > 4) ++motivos;
    const std::string cnpj = copiaDigitos(d.cpfCnpj);
    // Digits 9 to 12 of the CNPJ are the branch number, which must be 0001, because the code
    // carries only the first eight digits.
    if (cnpj.size() != 14 || numeroDosDigitos(cnpj, 8, 4) != 1) ++motivos;
  }
  return motivos;
}

std::string codigoBarrasBolk(const DadosBolk& d) {
  std::string campos;  // positions 5 to 44
  // Both models add 29 digits to these 11, which makes the 40 that follow the prefix and check
  // digit.
  campos += comZerosAEsquerda(copiaDigitos(d.total), 11);
  if (d.modelo == Modelo::Preto) {
    campos += d.tipoNumero() == 2 ? "0153" : "0064";
    campos += formataDataCodigoBarras(d.vencimento);
    const std::string ni = copiaDigitos(d.cpfCnpj);
    if (ni.size() > 11) {
      // Either branch gives 13 digits: a 14-digit number loses its last two, an 11-digit one gets
      // a closing zero.
      campos += '1';
      campos += ni.substr(0, 12);
    } else {
      campos += '0';
      campos += ni;
      campos += '0';
    }
    campos += copiaDigitos(d.codigoReceita);
    campos += formataDataCodigoBarras(d.periodo);
  } else {
    campos += "0154";
    campos += formataDataCodigoBarras(d.vencimento);
    campos += copiaDigitos(d.cpfCnpj).substr(0, 8);
    campos += comZerosAEsquerda(copiaDigitos(d.receitaBruta), 9);
    campos += comZerosAEsquerda(copiaDigitos(d.percentual), 4);
  }
  std::string codigo = "856";
  codigo += campos;
  // The check digit is computed over the other 43 digits before it is inserted as the fourth.
  codigo.insert(3, 1, static_cast<char>('0' + calculaDVModulo10(codigo)));
  return codigo;
}

std::string linhaDigitavel(std::string_view codigo) {
  std::string linha;
  for (std::size_t bloco = 0; bloco < 4; ++bloco) {
    const std::string_view digitos = codigo.substr(bloco * 11, 11);
    if (bloco > 0) linha += "    ";
    linha += digitos;
    linha += '-';
    linha += static_cast<char>('0' + calculaDVModulo10(digitos));
  }
  return linha;
}

std::vector<Barra> barrasIntercalado2de5(std::string_view digitos) {
  std::vector<Barra> barras;
  double x = 0;
  auto barra = [&](bool larga, double escala = 1) {
    const double w = (larga ? kElementoLargo : kElementoEstreito) * escala;
    barras.push_back({x, w});
    x += w;
  };
  auto espaco = [&](bool largo, double escala = 1) {
    x += (largo ? kElementoLargo : kElementoEstreito) * escala;
  };

  // Each call advances x, so bars and spaces must be called in printing order.
  barra(false), espaco(false), barra(false), espaco(false);
  for (std::size_t i = 0; i + 1 < digitos.size(); i += 2) {
    // The first digit of a pair shapes the five bars, the second the five spaces between them. A
    // pair has four wide and six narrow elements, 45 units, so 44 digits take 10 + 22 * 45 + 13 =
    // 1013 units.
    const char* barrasPar = kPadroes[digitos[i] - '0'];
    const char* espacosPar = kPadroes[digitos[i + 1] - '0'];
    for (int e = 0; e < 5; ++e) {
      barra(barrasPar[e] == '1');
      espaco(espacosPar[e] == '1');
    }
  }
  // 13 / 12.5 = 1.04, so the parts measure 7.8, 2.6 and 2.6.
  const double parada = kLarguraParada / (kElementoLargo + 2 * kElementoEstreito);
  barra(true, parada), espaco(false, parada), barra(false, parada);
  return barras;
}

double larguraIntercalado2de5(std::string_view digitos) {
  const auto barras = barrasIntercalado2de5(digitos);
  return barras.empty() ? 0 : barras.back().inicio + barras.back().largura;
}

} // namespace bolk
