/*
 * Runs a calculator as a small state machine over the typed entry, its numeric value, an
 * accumulator and one pending operation. Keys arrive through Tecla or the key methods, change that
 * state and mostly end in Mostra, which turns the value into the masked display text or raises the
 * error flag. Tape lines copy what is visible at that moment, so the order of Fita, Calcula and
 * Mostra matters. The entry text and the value must change together, because later keys extend the
 * entry and the value is read back from it.
 */
#include "vesk2010/ui/ferramentas/Calculadora.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vesk {

namespace {

// The integer and decimal digits of |valor| with nine decimals, rounded.
void Digitos(long double valor, std::string& inteiro, std::string& decimais) {
  char texto[64];
  // Mostra cuts decimals afterwards, so rounding comes first: a value held a hair under 2.5 gives
  // "500000000", not "499999999". The numeric locale must write "." here, as the search below and
  // strtold in LeNumero expect it.
  std::snprintf(texto, sizeof texto, "%.9Lf", std::fabs(valor));
  const char* ponto = std::strchr(texto, '.');
  inteiro.assign(texto, static_cast<std::size_t>(ponto - texto));
  decimais.assign(ponto + 1);
}

void RetiraZerosFinais(std::string& decimais) {
  while (!decimais.empty() && decimais.back() == '0') decimais.pop_back();
}

} // namespace

TCalculadora& Calculadora() {
  static TCalculadora calculadora;
  return calculadora;
}

bool TCalculadora::LeNumero(const std::string& texto, long double& valor) {
  if (texto.empty() || texto.size() > 40) return false;
  std::string t = texto;
  // Comma and point both count as the decimal mark, so "12," reads as 12, while "1.234,5" is
  // refused for having two.
  std::replace(t.begin(), t.end(), ',', '.');
  // Digits, one sign in front and one decimal point: what the keys can type.
  bool digito = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c)))
      digito = true;
    else if (!(c == '-' && i == 0) && c != '.')
      return false;
  }
  if (!digito || std::count(t.begin(), t.end(), '.') > 1) return false;
  valor = std::strtold(t.c_str(), nullptr);
  return true;
}

std::string TCalculadora::TextoNumero(long double valor) {
  if (!std::isfinite(valor)) return "0";
  std::string inteiro, decimais;
  Digitos(valor, inteiro, decimais);
  // A lone zero is not significant, so 1/3 keeps 15 decimals; 1234.5 has four integer digits and
  // gets 11, then loses its trailing zeros to become "1234,5".
  const int significativos = inteiro == "0" ? 0 : static_cast<int>(inteiro.size());
  const int casas = std::clamp(15 - significativos, 0, 15);
  char texto[80];
  std::snprintf(texto, sizeof texto, "%.*Lf", casas, valor);
  std::string r = texto;
  // Without a decimal point the zeros belong to the integer and must stay.
  if (r.find('.') != std::string::npos) {
    while (r.back() == '0') r.pop_back();
    if (r.back() == '.') r.pop_back();
  }
  std::replace(r.begin(), r.end(), '.', ',');
  // A tiny negative value can round to zero and would otherwise keep its sign.
  if (r == "-0") r = "0";
  return r;
}

std::string TCalculadora::TextoVisivel() const {
  if (erro_) return "Erro";
  std::string r;
  for (char c : visor_)
    if (c != ' ') r.push_back(c);
  return r;
}

std::vector<std::string> TCalculadora::RetiraFita() {
  std::vector<std::string> r;
  r.swap(fita_);
  return r;
}

void TCalculadora::Fita(char sufixo) { fita_.push_back(TextoVisivel() + sufixo); }

// On an error the previous display text stays untouched and only the flag hides it; a later call
// with a value that fits clears the flag.
void TCalculadora::Mostra(bool digitando) {
  const std::string mascara = kMascaraVisor;
  const std::string mascaraInteira = mascara.substr(0, mascara.find(','));
  // Beyond this no value fits, whatever its digits.
  if (!std::isfinite(valor_) || std::fabs(valor_) >= 1e15L) {
    erro_ = true;
    novaEntrada_ = true;
    return;
  }
  std::string inteiro, decimais;
  Digitos(valor_, inteiro, decimais);
  // The integer digits fill the mask from the right; places left over are
  // blank ("9" shows "0"), and so are points with no "9" to their left.
  std::string texto(mascaraInteira.size(), ' ');
  // For 1234 the places fill as 4, 3, 2, then the point, since a digit is still left, then 1. For
  // 123 none is left at that point, so it turns blank.
  int resta = static_cast<int>(inteiro.size()) - 1;
  for (int i = static_cast<int>(mascaraInteira.size()) - 1; i >= 0; --i) {
    const char m = mascaraInteira[static_cast<std::size_t>(i)];
    char& c = texto[static_cast<std::size_t>(i)];
    if (m == 'Z' || m == '9')
      c = resta >= 0 ? inteiro[static_cast<std::size_t>(resta--)] : (m == '9' ? '0' : ' ');
    else if (m == '.')
      c = resta >= 0 || (i > 0 && mascaraInteira[static_cast<std::size_t>(i) - 1] == '9') ? '.' : ' ';
    else
      c = m;
  }
  if (texto[0] != ' ') {  // more than 11 integer digits
    erro_ = true;
    novaEntrada_ = true;
    return;
  }
  // Thirteen digit cells: the decimals are what the integer digits leave,
  // nine at most, cut.
  decimais.resize(static_cast<std::size_t>(std::min(9, 13 - static_cast<int>(inteiro.size()))));
  const std::size_t virgula = entrada_.find(',');
  bool mostraVirgula = true;
  if (digitando && virgula != std::string::npos) {
    // Shows as many decimals as were typed: "1,50" keeps its zero and "3," shows the bare comma.
    decimais.resize(std::min(decimais.size(), entrada_.size() - virgula - 1));
  } else if (digitando || casas_ == TCasasDecimais::Livre) {
    RetiraZerosFinais(decimais);
    mostraVirgula = !decimais.empty();
  } else {
    // The fixed formats cut and do not round: 2.999 shows as "2,99". The value itself keeps all
    // its decimals.
    decimais.resize(std::min<std::size_t>(decimais.size(), casas_ == TCasasDecimais::Fixa2 ? 2 : 4));
  }
  if (mostraVirgula) texto += "," + decimais;
  negativo_ = valor_ < 0;
  // The check on the first place left it blank, so the sign overwrites no digit.
  if (negativo_) texto[0] = '-';
  erro_ = false;
  visor_ = texto;
}

void TCalculadora::Numero(int digito) {
  if (digito < 0 || digito > 9) return;
  // After an operator or a result the old entry is still there; the first digit replaces it.
  if (novaEntrada_) {
    entrada_.clear();
    valor_ = 0;
    novaEntrada_ = false;
  } else {
    const bool virgula = entrada_.find(',') != std::string::npos;
    // Eleven characters are what the display can hold before the comma; with a comma the entry may
    // grow to 15.
    if ((!virgula && entrada_.size() >= 11) || (virgula && entrada_.size() >= 15)) return;
  }
  entrada_.push_back(static_cast<char>('0' + digito));
  long double v = 0;
  if (LeNumero(entrada_, v)) valor_ = v;
  Mostra(true);
}

void TCalculadora::Virgula() {
  if (novaEntrada_) {
    // A comma as the first key starts "0,". Otherwise it needs an entry of at most 11 characters
    // without one.
    entrada_ = "0";
    valor_ = 0;
    novaEntrada_ = false;
  } else if (entrada_.size() >= 12 || entrada_.find(',') != std::string::npos) {
    return;
  }
  entrada_.push_back(',');
  Mostra(true);
}

bool TCalculadora::Calcula() {
  long double r = valor_;
  bool falha = false;
  switch (operacao_) {
    case '+': r = acumulador_ + valor_; break;
    case '-': r = acumulador_ - valor_; break;
    case 'x': r = acumulador_ * valor_; break;
    case '/':
      if (valor_ == 0)
        falha = true;
      else
        r = acumulador_ / valor_;
      break;
    default: break;
  }
  marcaOperacao_ = 0;
  // Failure drops the entry, both operands and the pending operation but keeps the memory. Callers
  // must return at once on false: the value is now 0, and a further Mostra would clear the error
  // flag.
  if (falha || !std::isfinite(r) || r > kMaximo) {
    erro_ = true;
    novaEntrada_ = true;
    entrada_.clear();
    valor_ = acumulador_ = 0;
    operacao_ = 0;
    Fita("** Erro **");
    return false;
  }
  valor_ = r;
  entrada_ = TextoNumero(valor_);
  Mostra(false);
  return true;
}

void TCalculadora::Operacao(char operacao) {
  // A pending operation is carried out only when a new operand was typed; pressing a second
  // operator just replaces the first. Keys 2 + 3 x 4 = thus give 5 at the "x" and 20 at the end.
  if (operacao_ && !novaEntrada_) {
    // The operand goes to the tape before Calcula puts the result on the display.
    Fita(operacao_);
    if (!Calcula()) return;
    Fita('=');
  }
  acumulador_ = valor_;
  operacao_ = operacao;
  Fita(operacao);
  marcaOperacao_ = operacao;
  novaEntrada_ = true;
  Mostra(false);
}

void TCalculadora::Resultado() {
  // With no second operand typed the value is still the first one, so 5 + = gives 10. The
  // operation is cleared afterwards, and another "=" only tapes the value again.
  if (operacao_) {
    Fita(' ');
    if (!Calcula()) return;
  }
  Fita('=');
  operacao_ = 0;
  novaEntrada_ = true;
  Mostra(false);
}

void TCalculadora::LimpaTudo() {
  // A second AC in a row clears the memory too.
  if (entrada_.empty() && acumulador_ == 0 && !operacao_) LimpaMemoria();
  entrada_.clear();
  valor_ = acumulador_ = 0;
  operacao_ = 0;
  novaEntrada_ = false;
  marcaOperacao_ = 0;
  // The error flag stays: "Erro" shows until the next redisplay.
  visor_ = "0";
  negativo_ = false;
  Fita("0C");
}

void TCalculadora::Limpa() {
  if (novaEntrada_) {
    // With no entry under way, the first press only cancels a pending operation; without one it
    // clears everything.
    if (operacao_) {
      operacao_ = 0;
      marcaOperacao_ = 0;
    } else {
      LimpaTudo();
    }
    return;
  }
  if (!entrada_.empty()) entrada_.pop_back();
  long double v = 0;
  // An entry shortened to nothing, or to a lone "-", counts as 0.
  valor_ = LeNumero(entrada_, v) ? v : 0;
  Mostra(false);
}

void TCalculadora::LimpaMemoria() {
  memoria_ = 0;
  marcaMemoria_ = false;
}

void TCalculadora::OperacaoMemoria(char sinal) {
  if (sinal == '+')
    memoria_ += valor_;
  else if (sinal == '-')
    memoria_ -= valor_;
  else
    return;
  marcaMemoria_ = true;
}

void TCalculadora::RecuperaMemoria() {
  // The test compares values, so a recall also clears the memory when the display already held
  // that number.
  if (valor_ != memoria_) {
    valor_ = memoria_;
    entrada_ = TextoNumero(valor_);
    novaEntrada_ = true;
    Mostra(false);
  } else {
    LimpaMemoria();  // a second MR clears the memory
  }
  Fita('M');
}

void TCalculadora::TrocaSinal() {
  valor_ = -valor_;
  // The entry is rewritten from the value, so "2,50" becomes "-2,5" and further digits continue
  // from there.
  entrada_ = TextoNumero(valor_);
  Mostra(true);
  Fita('=');
}

void TCalculadora::Tecla(char tecla) {
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(tecla)));
  if (prefixoMemoria_) {
    // Whatever key follows "M" uses up the prefix; one that is no memory command is dropped.
    prefixoMemoria_ = false;
    switch (c) {
      case '+': OperacaoMemoria('+'); break;
      case '-': OperacaoMemoria('-'); break;
      case 'C': LimpaMemoria(); break;
      case 'R': RecuperaMemoria(); break;
      default: break;
    }
    return;
  }
  switch (c) {
    case '\b': Limpa(); break;
    case '\r':
    case '=': Resultado(); break;
    case '\x1b':
    case 'C': LimpaTudo(); break;
    case '*': Operacao('x'); break;
    case '+':
    case '-':
    case '/': Operacao(c); break;
    case ',':
    case '.': Virgula(); break;
    case 'M': prefixoMemoria_ = true; break;
    case 'S': TrocaSinal(); break;
    default:
      if (c >= '0' && c <= '9') Numero(c - '0');
      break;
  }
}

void TCalculadora::DefineCasasDecimais(TCasasDecimais casas) {
  casas_ = casas;
  Mostra(false);
}

bool TCalculadora::TextoTransporte(std::string& texto) const {
  long double v = 0;
  // Reads the entry, not the display, so decimals the display cuts are carried along. An empty
  // entry also gives false.
  if (!LeNumero(entrada_, v) || v < 0) return false;
  texto = entrada_;
  return true;
}

void TCalculadora::RecebeValor(std::int64_t valor, const std::string& texto) {
  // 125000 becomes 12.5.
  valor_ = static_cast<long double>(valor) / 10000.0L;
  // The entry follows, so that what is carried off next is what is shown.
  entrada_ = texto;
  Mostra(true);
}

} // namespace vesk
