#pragma once
// Amounts: a signed count of ten-thousandths, shown with two decimals, ","
// as decimal and "." as thousands separator (never the system locale).

#include "vesk2010/model/valores/DadoBasico.h"
#include "vesk2010/model/comum/Erro.h"

#include <algorithm>

namespace vesk {

class TMonetario : public TDadoBasico {
public:
  static constexpr std::int64_t kEscala = 10000;
  // 99.999.999.999,99
  static constexpr std::int64_t kMaximo = 9999999999999 * 100;

  // Valor with thousands separators and two decimals.
  std::string ObtemTextoFormatado() const override;
  // Strict setter: throws EMonetarioInvalido 188 and keeps the value.
  void AtribuiTexto(std::string_view texto) override;
  // Valor with two decimals, no thousands separators.
  std::string ObtemTexto() const override;
  // Stores and notifies only when the value differs.
  virtual void AtribuiValor(std::int64_t valor);
  // The stored value, or 0 when it is negative.
  std::int64_t Valor() const { return std::max<std::int64_t>(ValorBruto(), 0); }
  virtual std::int64_t ValorBruto() const { return valor_; }
  // Throws EMonetarioInvalido 188 above the maximum.
  virtual void ValidaMaximo(std::int64_t valor) const;
  // Stores 0 and notifies, always.
  virtual void Limpa();

  // Reads a fixed-width field of digits with two implied decimals: 0, 132
  // (not digits), 188 (above the maximum) or the number of another ceiling
  // that ValidaMaximo throws; the value is kept on failure.
  std::uint16_t LeCampoFixo(std::string_view texto);
  // 15 digits, two implied decimals; negative amounts as zeros.
  static std::string FormataCampoFixo(const TMonetario& valor);
  // Keeps what can form an amount: digits, the first ",", at most three
  // decimals.
  static void FiltraTexto(std::string& texto);
  // Adds or subtracts Valor of the other amount, without notifying.
  void Soma(const TMonetario& outro) { valor_ += outro.Valor(); }
  void Subtrai(const TMonetario& outro) { valor_ -= outro.Valor(); }
  bool Zerado() const { return Valor() == 0; }

  // Text of a value in ten-thousandths rounded half away from zero to casas
  // decimals (0 or 2), with or without thousands separators.
  static std::string FormataValor(std::int64_t valor, int casas, bool milhares);

protected:
  // Parses a filtered text; false when it holds no digit. Values too large
  // for the type come back above the maximum.
  static bool Converte(std::string_view filtrado, std::int64_t& valor);
  std::int64_t valor_ = 0;
};

// A whole number (counts of beneficiaries, diskettes ...).
class TNumero : public TMonetario {
public:
  std::string ObtemTextoFormatado() const override { return FormataValor(Valor(), 0, true); }
  std::string ObtemTexto() const override { return FormataValor(Valor(), 0, false); }
};

// Carries an amount while a value-grid cell is dragged onto another.
class TDragMonetario {
public:
  // Throws the amount's error for an invalid text.
  explicit TDragMonetario(std::string_view texto) { Monetario.AtribuiTexto(texto); }
  TMonetario Monetario;
};

} // namespace vesk
