#pragma once
// The arithmetic of the calculator window, without the window: the number
// being typed, the four operations carried out from left to right, the
// memory, the display text (the seven-segment display's digits, thousands
// points and decimal comma, "Erro" when a value does not fit) and the lines
// the paper tape receives. One state per process: it survives closing and
// reopening the window.

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

class TCalculadora {
public:
  enum class TCasasDecimais { Fixa2, Fixa4, Livre };
  // Results above this are errors.
  static constexpr long double kMaximo = 99999999999.99L;
  // The display: 12 integer places, 9 decimals.
  static constexpr const char* kMascaraVisor = "ZZZ.ZZZ.ZZZ.ZZ9,999999999";

  // Keys.
  void Numero(int digito);
  void Virgula();
  // '/', 'x', '-' or '+'.
  void Operacao(char operacao);
  void Resultado();
  void LimpaTudo();  // AC
  void Limpa();      // CE
  void LimpaMemoria();
  // '+' adds the value to the memory, '-' subtracts it.
  void OperacaoMemoria(char sinal);
  void RecuperaMemoria();
  void TrocaSinal();
  // The keyboard: one character, upper-cased; '\b' backspace, '\r' Enter,
  // '\x1b' Esc. "M" makes the next key a memory command.
  void Tecla(char tecla);
  // Redisplay in the chosen number of decimals.
  void DefineCasasDecimais(TCasasDecimais casas);
  TCasasDecimais CasasDecimais() const { return casas_; }
  // The value on the display; digitando while a number is being typed.
  void Mostra(bool digitando);

  // The entry as the text of a money value to carry off; false when it is
  // negative or not a number.
  bool TextoTransporte(std::string& texto) const;
  // A money value dropped on the display (ten-thousandths and its editing
  // text): it becomes the value and the entry.
  void RecebeValor(std::int64_t valor, const std::string& texto);

  // The display: its text (blanks where the mask leaves places empty),
  // whether it shows "Erro" and whether the value is negative (red).
  const std::string& Visor() const { return visor_; }
  bool VisorErro() const { return erro_; }
  bool VisorNegativo() const { return negativo_; }
  // The text the user sees: "Erro", or the display text without blanks.
  std::string TextoVisivel() const;
  bool MarcaMemoria() const { return marcaMemoria_; }
  // The operation mark shown, 0 for none.
  char MarcaOperacao() const { return marcaOperacao_; }
  // Tape lines written since the last call.
  std::vector<std::string> RetiraFita();

  const std::string& Entrada() const { return entrada_; }
  long double Valor() const { return valor_; }
  long double Acumulador() const { return acumulador_; }
  char OperacaoPendente() const { return operacao_; }
  bool NovaEntrada() const { return novaEntrada_; }
  long double Memoria() const { return memoria_; }
  bool PrefixoMemoria() const { return prefixoMemoria_; }

  // A number typed with "," as decimal separator; false when the whole text
  // is not one.
  static bool LeNumero(const std::string& texto, long double& valor);
  // A value as the entry holds it: plain digits, "," and at most 15
  // significant digits, never an exponent.
  static std::string TextoNumero(long double valor);

private:
  bool Calcula();
  void Fita(char sufixo);
  void Fita(const std::string& linha) { fita_.push_back(linha); }

  std::string entrada_;
  long double valor_ = 0;
  long double acumulador_ = 0;
  char operacao_ = 0;
  bool novaEntrada_ = false;
  long double memoria_ = 0;
  bool prefixoMemoria_ = false;
  TCasasDecimais casas_ = TCasasDecimais::Fixa2;

  std::string visor_ = "0";
  bool erro_ = false;
  bool negativo_ = false;
  bool marcaMemoria_ = false;
  char marcaOperacao_ = 0;
  std::vector<std::string> fita_;
};

// The calculator of this run of the program.
TCalculadora& Calculadora();

} // namespace vesk
