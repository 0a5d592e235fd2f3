#pragma once
// Telephone of the responsible person: area code, number and extension.

#include "vesk2010/model/valores/DadoBasico.h"
#include "vesk2010/model/comum/Erro.h"

namespace vesk {

// Shared behaviour of the three parts: leading zeros are dropped before the
// check.
class TFoneParte : public TDadoBasico {
public:
  // Strict setter: throws EFoneInvalido and keeps the old text.
  void AtribuiTexto(std::string_view texto) override;
  std::string ObtemTexto() const override { return texto_; }
  virtual std::uint16_t Valida(std::string_view texto) const = 0;
  // Empties the text without notifying.
  void Limpa() { texto_.clear(); }
  void DefineErros(TErros* erros) { erros_ = erros; }

protected:
  // Lenient setter: stores whatever the check says.
  void Carrega(std::string_view texto);
  std::string texto_;
  TErros* erros_ = nullptr;  // not owned
};

class TFoneDDD : public TFoneParte {
public:
  std::string ObtemTextoFormatado() const override { return texto_.empty() ? std::string() : "(" + texto_ + ")"; }
  std::uint16_t Valida(std::string_view texto) const override;
  void CarregaDDD(std::string_view texto) { Carrega(texto); }
};

class TFoneNumero : public TFoneParte {
public:
  std::string ObtemTextoFormatado() const override;
  std::uint16_t Valida(std::string_view texto) const override;
  void CarregaNumero(std::string_view texto) { Carrega(texto); }
};

class TFoneRamal : public TFoneParte {
public:
  std::uint16_t Valida(std::string_view texto) const override;
  void CarregaRamal(std::string_view texto) { Carrega(texto); }
};

class TFone {
public:
  void DefineErros(TErros* erros);
  // The three parts, without notifying.
  void Limpa();
  void ValidaDDDPendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                          std::string_view quemEh) const;
  void ValidaNumeroPendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                             std::string_view quemEh) const;

  TFoneDDD DDD;
  TFoneNumero Numero;
  TFoneRamal Ramal;

private:
  TErros* erros_ = nullptr;  // not owned
};

} // namespace vesk
