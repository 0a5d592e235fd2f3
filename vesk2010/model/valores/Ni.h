#pragma once
// Registration numbers: CPF (11 digits), CNPJ (14 digits) and process numbers
// (up to 17 letters and digits), kept as digits and as masked text.

#include "vesk2010/model/valores/DadoBasico.h"
#include "vesk2010/model/comum/Erro.h"

namespace vesk {

// Kinds of a registration number.
namespace TiposNi {
constexpr std::uint8_t PorTamanho = 0, Cpf = 1, Cnpj = 2, Processo = 3;
} // namespace TiposNi

class TNi : public TDadoBasico {
public:
  std::string ObtemTextoFormatado() const override { return ObtemNiFormatado(); }
  void AtribuiTexto(std::string_view texto) override { AtribuiNi(texto); }
  std::string ObtemTexto() const override { return ObtemNi(); }

  // Strict: throws EContribuinteInvalido and keeps the old number.
  virtual void AtribuiNi(std::string_view texto);
  // Lenient: always stores; a fault goes to the attached error list.
  virtual void CarregaNi(std::string_view texto);
  virtual std::string ObtemNiFormatado() const { return mascarado_; }
  virtual std::string ObtemNi() const { return digitos_; }
  virtual std::string ObtemNiSemDV() const;
  // The CNPJ root.
  virtual std::string ObtemNumeroBasico() const { return digitos_.substr(0, 8); }
  // Removes the mask and cuts the check digits.
  virtual void RemoveDV(std::string& texto) const = 0;
  // Message number of the check, 0 when valid.
  virtual std::uint16_t Valida(std::string_view texto) const = 0;
  virtual void Formata(std::string& texto) const = 0;
  virtual std::string CalculaDV(std::string_view base) const = 0;
  virtual void DefineErros(TErros* erros) { erros_ = erros; }
  // Empties the number and notifies.
  virtual void Limpa();
  // From a number without check digits (as the database stores them).
  void AtribuiBase(std::string_view base);
  void CarregaBase(std::string_view base);
  TErros* Erros() const { return erros_; }

  // Helpers that need no object.
  static std::string RemoveMascara(std::string_view texto);
  static void FormataCpf(std::string& texto);
  static void FormataCnpj(std::string& texto);
  static std::string CalculaDVCpf(std::string_view base);
  static std::string CalculaDVCnpj(std::string_view base);
  static std::uint16_t ValidaCpf(std::string_view texto, bool permiteVazio);
  static std::uint16_t ValidaCnpj(std::string_view texto, bool exigeMatriz, bool permiteVazio);
  static std::uint8_t TipoPorTamanho(std::string_view texto);
  static void FormataPorTamanho(std::string& texto);
  static std::uint16_t ValidaPorTipo(std::string_view texto, std::uint8_t tipo, bool exigeMatriz, bool permiteVazio);
  static std::string CalculaDVPorTamanho(std::string_view base);
  // "0001" for a head office; empty for a CPF or an invalid number.
  static std::string ObtemOrdemCnpj(std::string_view texto);

  // Parts of an unmasked number (shorter texts give what they have): a
  // CNPJ is root (8 digits), order (4) and check digits (2); a CPF is base
  // (9) and check digits (2).
  static std::string_view RaizCnpj(std::string_view n) { return n.substr(0, 8); }
  static std::string_view OrdemCnpj(std::string_view n) { return n.substr(std::min<std::size_t>(8, n.size()), 4); }
  static std::string_view SemDVCnpj(std::string_view n) { return n.substr(0, 12); }
  static std::string_view DVCnpj(std::string_view n) { return n.substr(std::min<std::size_t>(12, n.size()), 2); }
  static std::string_view BaseCpf(std::string_view n) { return n.substr(0, 9); }
  static std::string_view DVCpf(std::string_view n) { return n.substr(std::min<std::size_t>(9, n.size()), 2); }

protected:
  std::string mascarado_;
  std::string digitos_;
  TErros* erros_ = nullptr;  // not owned
};

class TCpf : public TNi {
public:
  void RemoveDV(std::string& texto) const override;
  std::uint16_t Valida(std::string_view texto) const override { return ValidaCpf(texto, PermiteVazio()); }
  void Formata(std::string& texto) const override { FormataCpf(texto); }
  std::string CalculaDV(std::string_view base) const override { return CalculaDVCpf(base); }
};

// CPF of the person responsible before the CNPJ: any fault is one message.
class TRespCnpj : public TCpf {
public:
  std::uint16_t Valida(std::string_view texto) const override { return TCpf::Valida(texto) ? 403 : 0; }
};

class TCnpj : public TNi {
public:
  void RemoveDV(std::string& texto) const override;
  std::uint16_t Valida(std::string_view texto) const override {
    return ValidaCnpj(texto, exigeMatriz_, PermiteVazio());
  }
  void Formata(std::string& texto) const override { FormataCnpj(texto); }
  std::string CalculaDV(std::string_view base) const override { return CalculaDVCnpj(base); }
  bool ExigeMatriz() const { return exigeMatriz_; }
  void DefineExigeMatriz(bool exige) { exigeMatriz_ = exige; }

private:
  bool exigeMatriz_ = false;
};

namespace Contribuinte {
// Process numbers: no mask, no check digits. Only ValidaProcesso is used.
class TProcesso : public TNi {
public:
  void RemoveDV(std::string&) const override {}
  std::uint16_t Valida(std::string_view texto) const override { return ValidaProcesso(texto, PermiteVazio()); }
  void Formata(std::string&) const override {}
  std::string CalculaDV(std::string_view) const override { return {}; }

  static std::uint16_t ValidaProcesso(std::string_view texto, bool permiteVazio);
};
} // namespace Contribuinte

} // namespace vesk
