/*
 * Computes and compares the check digits of registration numbers. CNPJ, CPF and PIS share one
 * path: a weighted sum from the right, reduced modulo 11 and turned into a character to compare
 * with the stored one; CEI has its own weights and reduction. The validators test length and
 * digits first, because the arithmetic takes each character as a digit without checking.
 */
#include "gdlumo/data/ugDigitos.h"

#include "gdlumo/data/ugTextos.h"

#include <iterator>

namespace gdlumo {
namespace {

// For "123" the sum is 3*2 + 2*3 + 1*4 = 16. After the highest weight the count starts again at 2.
int somaPesos(std::string_view digitos, int pesoMaximo) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += ValorDigito(*it) * peso;
    peso = peso == pesoMaximo ? 2 : peso + 1;
  }
  return soma;
}

bool temDigitos(std::string_view texto, size_t tamanho) { return texto.size() == tamanho && EhSoDigitos(texto); }

} // namespace

int ValorDigito(char c) { return c - '0'; }

char DigitoParaCaractere(int valor) { return valor >= 0 && valor <= 9 ? static_cast<char>('0' + valor) : 'X'; }

int CalculaSomaPesos9(std::string_view digitos) { return somaPesos(digitos, 9); }
int CalculaSomaPesos11(std::string_view digitos) { return somaPesos(digitos, 11); }

int DigitoModulo11(int soma) {
  int r = soma % 11;
  return r <= 1 ? 0 : 11 - r;
}

int DigitoModulo11Pis(int soma) {
  int r = soma % 11;
  if (r == 0) return 0;
  // DigitoParaCaractere turns 20 into 'X', which equals no digit, so a PIS with this remainder is
  // refused.
  if (r == 1) return 20;
  return 11 - r;
}

char CalculaDigitoCnpj(std::string_view d) { return DigitoParaCaractere(DigitoModulo11(CalculaSomaPesos9(d))); }
char CalculaDigitoCpf(std::string_view d) { return DigitoParaCaractere(DigitoModulo11(CalculaSomaPesos11(d))); }
char CalculaDigitoPis(std::string_view d) { return DigitoParaCaractere(DigitoModulo11Pis(CalculaSomaPesos9(d))); }

// Weights run from the left here. "99000000000" sums to 63 + 36 = 99; its tens and units give 18,
// reduced to 8, and the check digit is 10 - 8 = 2.
char CalculaDigitoCei(std::string_view d) {
  static constexpr int pesos[] = {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
  int soma = 0;
  for (size_t i = 0; i < d.size() && i < std::size(pesos); ++i) soma += ValorDigito(d[i]) * pesos[i];
  int s = soma % 100;
  int n = (s / 10 + s % 10) % 10;
  // The outer remainder turns 10 into 0 when n is 0.
  return DigitoParaCaractere((10 - n) % 10);
}

bool ValidaPisPasep(std::string_view pis) {
  if (!temDigitos(pis, 11)) return false;
  if (pis[0] != '1' && pis[0] != '2') return false;
  // Refused by name because the arithmetic alone is not enough: the first one sums to 231,
  // remainder 0, and would match its final 0.
  if (pis == "12345678900" || pis == "10987654321" || pis == "10000000008") return false;
  return CalculaDigitoPis(pis.substr(0, 10)) == pis[10];
}

bool ValidaCei(std::string_view cei) {
  if (!temDigitos(cei, 14)) return false;
  if (cei.substr(0, 2) != "00" || cei.substr(2, 4) == "0000") return false;
  return CalculaDigitoCei(cei.substr(2, 11)) == cei[13];
}

bool ValidaDigitosCnpj(std::string_view cnpj) {
  if (!temDigitos(cnpj, 14)) return false;
  if (cnpj.substr(8, 4) == "0000") return false;
  // The second digit is computed over thirteen digits, the first check digit included.
  return CalculaDigitoCnpj(cnpj.substr(0, 12)) == cnpj[12] && CalculaDigitoCnpj(cnpj.substr(0, 13)) == cnpj[13];
}

bool ConfereCnpj(std::string_view texto) { return temDigitos(texto, 14) && ValidaDigitosCnpj(texto); }

bool ValidaCpf(std::string_view cpf) {
  if (!temDigitos(cpf, 11)) return false;
  return CalculaDigitoCpf(cpf.substr(0, 9)) == cpf[9] && CalculaDigitoCpf(cpf.substr(0, 10)) == cpf[10];
}

bool EhCnpjNaoMatriz(std::string_view cnpj) {
  if (cnpj.size() == 14 && EhTudoZero(cnpj)) return true;
  return Copia(cnpj, 9, 4) != "0001";
}

} // namespace gdlumo
