#pragma once
// A registration number whose kind is fixed (CPF, CNPJ, process) or decided
// by its length.

#include "vesk2010/model/valores/Ni.h"

namespace vesk {

class TNiContribuinte : public TNi {
public:
  // Kind 0 decides by length (Create); 1 is CPF only (CreateCpf); 2 with the
  // head office required is CreateCnpjMatriz.
  explicit TNiContribuinte(std::uint8_t tipo = TiposNi::PorTamanho, bool exigeMatriz = false)
      : tipo_(tipo), exigeMatriz_(exigeMatriz) {}

  void RemoveDV(std::string& texto) const override;
  std::uint16_t Valida(std::string_view texto) const override;
  void Formata(std::string& texto) const override;
  std::string CalculaDV(std::string_view base) const override;

  // The kind used for a text. A CNPJ-only number asked about a text shorter
  // than 12 characters decides by length from then on, for good.
  std::uint8_t ObtemTipoNi(std::string_view texto) const;
  std::uint8_t TipoNi() const { return ObtemTipoNi(digitos_); }
  virtual void DefineTipoNi(std::uint8_t tipo) { tipo_ = tipo; }
  bool ExigeMatriz() const { return exigeMatriz_; }

  // Event check of a special-situation declaration (date "30/12/1899" is the
  // empty date; event type -1 or 0 is none).
  void ValidaEvento(TErros& erros, std::string_view aQuemPertence, std::string_view quemEh, std::uint8_t objeto,
                    std::string_view dataEvento, int tipoEvento, bool situacaoEspecial, std::string_view ano) const;

protected:
  mutable std::uint8_t tipo_;
  bool exigeMatriz_;
};

} // namespace vesk
