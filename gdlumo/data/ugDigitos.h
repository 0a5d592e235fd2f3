#pragma once
// Check digits of the Brazilian registration numbers: CNPJ, CPF, PIS/PASEP
// and CEI. The validators expect exactly the stated length of digits (the
// rules establish it first with ValidaTamanhoNumerico); any other argument is
// invalid.

#include <string>
#include <string_view>

namespace gdlumo {

int ValorDigito(char c);            // c minus '0'
char DigitoParaCaractere(int valor);  // '0'..'9', 'X' for any other value

// Digit times weight, the weights 2, 3, ... 9 (or 11) assigned from the
// rightmost digit leftwards and repeating.
int CalculaSomaPesos9(std::string_view digitos);
int CalculaSomaPesos11(std::string_view digitos);
int DigitoModulo11(int soma);     // remainder 0 or 1 gives 0, else 11 - remainder
int DigitoModulo11Pis(int soma);  // remainder 1 gives 20, which is no digit

char CalculaDigitoCnpj(std::string_view digitos);
char CalculaDigitoCpf(std::string_view digitos);
char CalculaDigitoPis(std::string_view digitos);
char CalculaDigitoCei(std::string_view onzeDigitos);

bool ValidaPisPasep(std::string_view pis);     // 11 digits
bool ValidaCei(std::string_view cei);          // 14: "00" and the 12-digit CEI
bool ValidaDigitosCnpj(std::string_view cnpj);  // 14 digits
bool ConfereCnpj(std::string_view texto);      // any text: 14 digits with valid check digits
bool ValidaCpf(std::string_view cpf);          // 11 digits; equal digits pass
// All 14 characters '0', or characters 9-12 not "0001" (a branch).
bool EhCnpjNaoMatriz(std::string_view cnpj);

} // namespace gdlumo
