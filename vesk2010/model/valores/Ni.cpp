/*
 * Checks, masks and completes registration numbers. The static helpers expect text already without
 * mask and answer with a message number, 0 meaning valid. AtribuiNi and CarregaNi strip the mask,
 * run the virtual Valida and Formata of the concrete kind, and store digits and masked text
 * together before notifying. They part only on a fault, which the first throws and the second
 * reports after storing. The base variants append the calculated check digits and then take the
 * same path.
 */
#include "vesk2010/model/valores/Ni.h"

namespace vesk {
namespace {

bool digito(char c) { return c >= '0' && c <= '9'; }
bool letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One check digit: weights from 2 at the rightmost digit growing leftwards,
// back to 2 after pesoMaximo; 0 when the remainder is 0 or 1.
char digitoVerificador(std::string_view numero, int pesoMaximo) {
  int soma = 0, peso = 2;
  // For 123456789 the sum is 9*2 + 8*3 + ... + 1*10 = 210, remainder 1, so the digit is 0. With
  // that 0 appended the sum is 255, remainder 2, and the second digit is 11 - 2 = 9.
  for (std::size_t i = numero.size(); i-- > 0;) {
    soma += (numero[i] - '0') * peso;
    peso = peso == pesoMaximo ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

// The second digit is calculated over the base plus the first digit, so the order cannot be
// swapped. A base of another length or with a non-digit gives an empty string, which never equals
// two check digits and so makes the validators refuse it.
std::string doisDigitos(std::string_view base, std::size_t tamanho, int pesoMaximo) {
  if (base.size() != tamanho) return {};
  for (char c : base)
    if (!digito(c)) return {};
  std::string numero(base);
  const char primeiro = digitoVerificador(numero, pesoMaximo);
  numero.push_back(primeiro);
  return {primeiro, digitoVerificador(numero, pesoMaximo)};
}

} // namespace

std::string TNi::RemoveMascara(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto)
    if (c != '-' && c != '.' && c != '/') r.push_back(c);
  return r;
}

void TNi::FormataCpf(std::string& texto) {
  if (texto.size() != 11) return;
  texto = texto.substr(0, 3) + "." + texto.substr(3, 3) + "." + texto.substr(6, 3) + "-" + texto.substr(9, 2);
}

void TNi::FormataCnpj(std::string& texto) {
  if (texto.size() != 14) return;
  texto = texto.substr(0, 2) + "." + texto.substr(2, 3) + "." + texto.substr(5, 3) + "/" + texto.substr(8, 4) + "-" +
          texto.substr(12, 2);
}

// The maximum weight 100 is never reached: ten digits need weights 2 to 11 at most, so a CPF does
// not wrap, while a CNPJ returns to 2 after 9.
std::string TNi::CalculaDVCpf(std::string_view base) { return doisDigitos(base, 9, 100); }

std::string TNi::CalculaDVCnpj(std::string_view base) { return doisDigitos(base, 12, 9); }

std::uint16_t TNi::ValidaCpf(std::string_view texto, bool permiteVazio) {
  if (texto.empty()) return permiteVazio ? 0 : 80;
  if (texto.size() != 11) return 77;
  if (CalculaDVCpf(BaseCpf(texto)) != DVCpf(texto)) return 77;
  // Repeated digits such as 11111111111 have matching check digits, and so has 00000000191, so
  // both need this separate refusal.
  if (texto.find_first_not_of(texto[0]) == std::string_view::npos || texto == "00000000191") return 77;
  return 0;
}

std::uint16_t TNi::ValidaCnpj(std::string_view texto, bool exigeMatriz, bool permiteVazio) {
  if (texto.empty()) return permiteVazio ? 0 : 81;
  if (texto.size() != 14) return 76;
  const std::string_view ordem = OrdemCnpj(texto);
  // Order 0000 is refused before any calculation.
  if (ordem == "0000") return 78;
  if (CalculaDVCnpj(SemDVCnpj(texto)) != DVCnpj(texto)) return 78;
  // A root of zeros is let through, as it always was.
  const std::string_view raiz = RaizCnpj(texto);
  if (raiz[0] != '0' && raiz.find_first_not_of(raiz[0]) == std::string_view::npos) return 78;
  // Tested last, so 51 means a number that is otherwise valid but belongs to a branch.
  if (exigeMatriz && ordem != "0001") return 51;
  return 0;
}

std::uint16_t Contribuinte::TProcesso::ValidaProcesso(std::string_view texto, bool permiteVazio) {
  if (texto.empty()) return permiteVazio ? 0 : 82;
  if (texto == "00000000000000000") return 79;
  int letras = 0, digitos = 0;
  for (char c : texto) {
    if (digito(c))
      ++digitos;
    else if (letra(c))
      ++letras;
    else
      return 337;
  }
  // Letters may equal the digits but not outnumber them: AB12 passes, ABC12 gives 338. This and
  // the character check come before the length check, so a long text with a bad character gives
  // 337, not 79.
  if (letras > digitos) return 338;
  if (texto.size() > 17) return 79;
  return 0;
}

// Lengths 9 and 12 are numbers still without check digits, which CalculaDVPorTamanho needs to
// recognise. Length 10 and anything below 9 or above 17 stay undecided.
std::uint8_t TNi::TipoPorTamanho(std::string_view texto) {
  const std::size_t n = texto.size();
  if (n == 9 || n == 11) return TiposNi::Cpf;
  if (n >= 12 && n <= 14) return TiposNi::Cnpj;
  if (n >= 15 && n <= 17) return TiposNi::Processo;
  return TiposNi::PorTamanho;
}

void TNi::FormataPorTamanho(std::string& texto) {
  switch (TipoPorTamanho(texto)) {
  case TiposNi::Cpf: FormataCpf(texto); break;
  case TiposNi::Cnpj: FormataCnpj(texto); break;
  default: break;
  }
}

std::uint16_t TNi::ValidaPorTipo(std::string_view texto, std::uint8_t tipo, bool exigeMatriz, bool permiteVazio) {
  // An empty text has no kind by length, so it ends in 76 here even when permiteVazio is true;
  // that flag matters only with an explicit kind.
  if (tipo == TiposNi::PorTamanho) tipo = TipoPorTamanho(texto);
  switch (tipo) {
  case TiposNi::Cpf: return ValidaCpf(texto, permiteVazio);
  case TiposNi::Cnpj: return ValidaCnpj(texto, exigeMatriz, permiteVazio);
  case TiposNi::Processo: return Contribuinte::TProcesso::ValidaProcesso(texto, permiteVazio);
  default: return 76;
  }
}

std::string TNi::CalculaDVPorTamanho(std::string_view base) {
  switch (TipoPorTamanho(base)) {
  case TiposNi::Cpf: return CalculaDVCpf(base);
  case TiposNi::Cnpj: return CalculaDVCnpj(base);
  default: return {};
  }
}

std::string TNi::ObtemOrdemCnpj(std::string_view texto) {
  const std::string numero = RemoveMascara(texto);
  if (ValidaPorTipo(numero, TiposNi::PorTamanho, false, false) != 0) return {};
  if (TipoPorTamanho(numero) != TiposNi::Cnpj) return {};
  return std::string(OrdemCnpj(numero));
}

std::string TNi::ObtemNiSemDV() const {
  std::string texto = digitos_;
  RemoveDV(texto);
  return texto;
}

void TNi::AtribuiNi(std::string_view texto) {
  std::string numero = RemoveMascara(texto);
  // Everything that can fail runs before the members change, which is what keeps the old number
  // after a throw. The number in the message is masked by its length, not by the kind of this
  // object.
  if (const std::uint16_t n = Valida(numero)) {
    FormataPorTamanho(numero);
    throw EContribuinteInvalido(TErro::Create(n, numero));
  }
  std::string mascarado = numero;
  Formata(mascarado);
  digitos_ = std::move(numero);
  mascarado_ = std::move(mascarado);
  NotificaAlteracao();
}

void TNi::CarregaNi(std::string_view texto) {
  std::string numero = RemoveMascara(texto);
  const std::uint16_t n = Valida(numero);
  std::string mascarado = numero;
  Formata(mascarado);
  // Copied rather than moved because the error below still needs the number. Observers are
  // notified before the fault reaches the list, and without an attached list the fault is dropped.
  digitos_ = numero;
  mascarado_ = std::move(mascarado);
  NotificaAlteracao();
  if (n && erros_) erros_->Adiciona(EContribuinteInvalido(TErro::Create(n, numero)));
}

void TNi::Limpa() {
  digitos_.clear();
  mascarado_.clear();
  NotificaAlteracao();
}

void TNi::AtribuiBase(std::string_view base) {
  const std::string numero = RemoveMascara(base);
  // A base of the wrong length gets no check digits, so the bare base goes on to AtribuiNi and is
  // refused there.
  AtribuiNi(numero + CalculaDV(numero));
}

void TNi::CarregaBase(std::string_view base) {
  const std::string numero = RemoveMascara(base);
  CarregaNi(numero + CalculaDV(numero));
}

void TCpf::RemoveDV(std::string& texto) const { texto = std::string(BaseCpf(RemoveMascara(texto))); }

void TCnpj::RemoveDV(std::string& texto) const { texto = RemoveMascara(texto).substr(0, 12); }

} // namespace vesk
