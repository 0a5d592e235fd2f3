/*
 * Copies the caller's texts into one DadosBolk and judges them by their digits. A reader for each
 * model lists the destination fields in argument order and leTodos fills them, giving up at the
 * first refusal. argumentosValidos then checks the filled record, built on contaDigitos, which
 * also serves the bar code's own checks.
 */
#include "bolk32cb/DadosBolk.h"

#include <cstring>

namespace bolk {
namespace {

bool ehDigito(char c) { return c >= '0' && c <= '9'; }

std::optional<std::string> leTexto(const char* argumento) {
  if (!argumento) return std::nullopt;
  // Looking one byte past the limit tells a text of exactly 1024 bytes, which is accepted, from a
  // longer or unterminated one.
  const std::size_t tamanho = strnlen(argumento, kTamanhoMaximoArgumento + 1);
  if (tamanho > kTamanhoMaximoArgumento) return std::nullopt;
  return std::string(argumento, tamanho);
}

// Reads every argument into its field; false at the first one refused.
template <std::size_t N>
bool leTodos(const char* const* argumentos, std::string* const (&campos)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    auto texto = leTexto(argumentos[i]);
    if (!texto) return false;
    *campos[i] = std::move(*texto);
  }
  return true;
}

bool entre(int valor, int minimo, int maximo) { return valor >= minimo && valor <= maximo; }

} // namespace

int DadosBolk::tipoNumero() const {
  // Exactly one counted digit guarantees that index 0 below exists.
  if (modelo != Modelo::Preto || contaDigitos(tipo) != 1) return 0;
  return copiaDigitos(tipo)[0] - '0';
}

// Punctuation is skipped and a foreign character voids the whole count: "1.234,56" gives 6, "12 3"
// gives 0. strchr also finds the terminating zero of its list, hence the separate test for '\0'.
int contaDigitos(std::string_view texto) {
  int digitos = 0;
  for (char c : texto) {
    if (ehDigito(c))
      ++digitos;
    else if (!std::strchr("%,-./", c) || c == '\0')
      return 0;
  }
  return digitos;
}

std::string copiaDigitos(std::string_view texto) {
  std::string digitos;
  for (char c : texto)
    if (ehDigito(c)) digitos += c;
  return digitos;
}

int digitosNaoZero(std::string_view texto) {
  int n = 0;
  for (char c : texto)
    if (ehDigito(c) && c != '0') ++n;
  return n;
}

std::optional<DadosBolk> leArgumentosPreto(const char* const argumentos[kArgumentosPreto]) {
  DadosBolk d;
  d.modelo = Modelo::Preto;
  // Entry i receives argument i, so this order must follow the array built in BolkPreto.
  std::string* const campos[kArgumentosPreto] = {
      &d.nome,      &d.telefone,     &d.periodo,     &d.cpfCnpj,   &d.codigoReceita, &d.referencia,
      &d.vencimento, &d.principal,   &d.multa,       &d.juros,     &d.total,         &d.textoPrograma,
      &d.observacao, &d.validade,    &d.textoSegundaVia, &d.domicilio, &d.tipo};
  if (!leTodos(argumentos, campos)) return std::nullopt;
  return d;
}

std::optional<DadosBolk> leArgumentosVerde(const char* const argumentos[kArgumentosVerde]) {
  DadosBolk d;
  d.modelo = Modelo::Verde;
  // Must follow the array built in BolkVerde; referencia, validade and tipo stay empty.
  std::string* const campos[kArgumentosVerde] = {
      &d.nome,       &d.telefone, &d.periodo,  &d.cpfCnpj,      &d.codigoReceita, &d.receitaBruta,
      &d.percentual, &d.principal, &d.multa,   &d.juros,        &d.total,         &d.textoPrograma,
      &d.observacao, &d.vencimento, &d.textoSegundaVia, &d.domicilio};
  if (!leTodos(argumentos, campos)) return std::nullopt;
  return d;
}

bool argumentosValidos(const DadosBolk& d) {
  // Eleven digits is the width of the total in the bar code, so an accepted total is not cut
  // there.
  auto valor = [](const std::string& t) { return entre(contaDigitos(t), 1, 11); };
  auto data = [](const std::string& t) { return contaDigitos(t) == 8; };

  if (d.modelo == Modelo::Preto) {
    const int tipo = d.tipoNumero();
    if (tipo != 1 && tipo != 2) return false;
    if (tipo == 1 && !data(d.validade)) return false;
    const int ni = contaDigitos(d.cpfCnpj);
    return (ni == 11 || ni == 14) && data(d.periodo) && contaDigitos(d.codigoReceita) == 4 &&
           data(d.vencimento) && valor(d.principal) && valor(d.multa) && valor(d.juros) &&
           valor(d.total);
  }
  // Gross revenue and percentage have no upper limit here; motivosSemCodigoBarras counts the ones
  // too long for the code.
  return contaDigitos(d.cpfCnpj) == 14 && data(d.periodo) && contaDigitos(d.codigoReceita) == 4 &&
         data(d.vencimento) && contaDigitos(d.receitaBruta) >= 1 && contaDigitos(d.percentual) >= 1 &&
         valor(d.principal) && valor(d.multa) && valor(d.juros) && valor(d.total);
}

} // namespace bolk
