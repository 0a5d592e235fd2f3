#pragma once
// The arguments of one call, read and checked.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bolk {

enum class Modelo { Preto, Verde };

// Longest argument the library reads; a text without its terminating zero
// within this many bytes is refused instead of read on.
inline constexpr std::size_t kTamanhoMaximoArgumento = 1024;

inline constexpr int kArgumentosPreto = 17;
inline constexpr int kArgumentosVerde = 16;

// Texts as the caller gave them (CP1252). Fields one slip does not have stay
// empty: the simplified slip has no reference number, validity date or kind,
// the ordinary one no gross revenue or percentage.
struct DadosBolk {
  Modelo modelo = Modelo::Preto;
  std::string nome, telefone, periodo, cpfCnpj, codigoReceita, referencia, vencimento;
  std::string principal, multa, juros, total, textoPrograma, observacao, validade;
  std::string textoSegundaVia, domicilio, tipo;
  std::string receitaBruta, percentual;

  // The ordinary slip's kind as its one digit (the checks accept 1 and 2);
  // 0 when it is not exactly one digit, and for the simplified slip.
  int tipoNumero() const;
};

// Number of digits of an argument, or 0 when it holds any character other
// than digits and "%", ",", "-", "." and "/" (blanks included).
int contaDigitos(std::string_view texto);
// The digits of a text, in order.
std::string copiaDigitos(std::string_view texto);
// How many digits of the text are not "0".
int digitosNaoZero(std::string_view texto);

// Reads the arguments in the order of the exports; nullopt when one of them
// is a null pointer or longer than kTamanhoMaximoArgumento.
std::optional<DadosBolk> leArgumentosPreto(const char* const argumentos[kArgumentosPreto]);
std::optional<DadosBolk> leArgumentosVerde(const char* const argumentos[kArgumentosVerde]);

// The checks of the exports: every digit count the slip needs.
bool argumentosValidos(const DadosBolk& dados);

} // namespace bolk
