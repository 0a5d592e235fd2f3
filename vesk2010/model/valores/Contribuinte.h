#pragma once
// Names and identities: a registration number with the name of the person or
// company, checked by the rules of its kind.

#include "vesk2010/model/valores/NiContribuinte.h"

#include <memory>

namespace vesk {

// Name of a person (kind 1) or company (kind 0 or 2); any other kind has no
// rules (process numbers).
class TNomeContribuinte : public TDadoBasico {
public:
  explicit TNomeContribuinte(std::uint8_t tipo = TiposNi::PorTamanho) : tipo_(tipo) {}

  // Strict setter. Empty names are accepted from now on (PermiteVazio stays
  // set); 147 carries the list of rejected characters.
  void AtribuiTexto(std::string_view texto) override;
  std::string ObtemTexto() const override { return nome_; }
  // Lenient setter: stores the name as far as the check normalised it.
  void CarregaNome(std::string_view texto);
  void Limpa();
  std::uint8_t Tipo() const { return tipo_; }
  void DefineTipo(std::uint8_t tipo) { tipo_ = tipo; }
  virtual void DefineErros(TErros* erros) { erros_ = erros; }

  // Checks a name and normalises it on the way (trimmed, single blanks up to
  // where the check stopped).
  static std::uint16_t ValidaNome(std::string& nome, std::uint8_t tipo, bool permiteVazio);
  // " c1 c2 ... ": the rejected characters of the trimmed name, each
  // followed by a blank ("?" for a character the code page lacks).
  static std::string ListaCaracteresInvalidos(std::string& nome, std::uint8_t tipo);

private:
  std::string nome_;
  std::uint8_t tipo_;
  TErros* erros_ = nullptr;  // not owned
};

class TContribuinte : public TNiContribuinte {
public:
  explicit TContribuinte(std::uint8_t tipo = TiposNi::PorTamanho, bool exigeMatriz = false)
      : TNiContribuinte(tipo, exigeMatriz), Nome(tipo) {}

  // The name follows the kind of the new number.
  void AtribuiNi(std::string_view texto) override;
  void CarregaNi(std::string_view texto) override;
  void DefineErros(TErros* erros) override;
  void DefineTipoNi(std::uint8_t tipo) override;

  // Number check, then name check of a copy of the name.
  std::uint16_t ValidaIdentificacao() const;
  std::uint16_t ValidaNi() const;
  std::uint16_t ValidaNome() const;
  // Pending-issue errors of either half.
  void ValidaNiPendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                         std::string_view quemEh) const;
  void ValidaNomePendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                           std::string_view quemEh) const;
  // Loads number and name into another identity, which gets an error list of
  // its own.
  void CopiaPara(TContribuinte& destino) const;
  // Number and name.
  void Limpa() override;
  void DefineAlterado(bool alterado) override;
  bool Alterado() const override;

  std::int16_t TipoFonte() const { return tipoFonte_; }
  void DefineTipoFonte(std::int16_t tipo) { tipoFonte_ = tipo; }

  TNomeContribuinte Nome;

private:
  std::int16_t tipoFonte_ = 0;
  std::unique_ptr<TErros> errosProprios_;  // given by CopiaPara
};

} // namespace vesk
