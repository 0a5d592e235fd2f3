#pragma once
// Plausibility of one month of an item, as the value grids and the item rules
// ask it: deductions and tax that reach the income, a dependants deduction
// that is no multiple of the year's monthly amount, deposits and tax not
// withheld that reach the income. Only warnings. Each check queues the
// numbers of the messages that apply; the caller takes them out in order
// before the next check, which starts from an empty queue.

#include <array>
#include <cstdint>
#include <string_view>

namespace vesk {

class TVeskItem;

class TVeskItemGridValida {
public:
  // The income and deductions grid.
  void ValidaMesRendimentos(const TVeskItem& item, int mes);
  // The compensation grid.
  void ValidaMesCompensacao(const TVeskItem& item, int mes);
  // The grid of amounts under suspended enforceability.
  void ValidaMesSubJudice(const TVeskItem& item, int mes);

  bool TemMensagem() const { return inicio_ < fim_; }
  int Quantidade() const { return fim_ - inicio_; }
  // Removes and answers the first number queued; 0 when none is.
  std::uint16_t RetiraMensagem() { return inicio_ < fim_ ? fila_[static_cast<std::size_t>(inicio_++)] : 0; }
  void Limpa() { inicio_ = fim_ = 0; }
  // 0 is ignored.
  void Enfileira(std::uint16_t numero);

  // Codes without deductions whose withheld amount is checked as a withheld
  // value rather than as income tax.
  static bool CodigoValorRetido(std::string_view codigo);

private:
  void Configura(const TVeskItem& item);
  void VerificaDeducoesImposto(int mes);
  void VerificaDependentes(int mes);
  void VerificaImposto(int mes);
  void VerificaDeducoesDeposito(int mes);
  void VerificaDependentesSubJudice(int mes);
  void VerificaValorRetido(int mes);
  void VerificaNaoRetidoDeposito(int mes);
  void VerificaTotalSubJudice(int mes);

  const TVeskItem* item_ = nullptr;  // not owned; set by each check
  // Every check queues at most a handful of numbers.
  std::array<std::uint16_t, 16> fila_{};
  int inicio_ = 0, fim_ = 0;
  bool deducoesImposto_ = false;     // A
  bool dependentes_ = false;         // B
  bool imposto_ = false;             // C
  bool deducoesDeposito_ = false;    // D
  bool dependentesSubJudice_ = false;  // E
  bool valorRetido_ = false;         // F
  bool totalSubJudice_ = false;      // G
};

} // namespace vesk
