#pragma once
// E-mail address of the responsible person.

#include "vesk2010/model/valores/DadoBasico.h"
#include "vesk2010/model/comum/Erro.h"

namespace vesk {

class TEmail : public TDadoBasico {
public:
  // Strict setter: an invalid address throws EEmailInvalido 98 and leaves
  // the stored one as it was, as the phone parts do: one typo never loses
  // a saved address.
  void AtribuiTexto(std::string_view texto) override;
  std::string ObtemTexto() const override { return email_; }
  // Lenient setter: stores whatever the check says.
  void CarregaEmail(std::string_view texto);
  // 0 or 98.
  std::uint16_t Valida(std::string_view texto) const;
  // Empties without notifying.
  void Limpa() { email_.clear(); }
  void DefineErros(TErros* erros) { erros_ = erros; }
  // 98 as an error when invalid; 99 as a warning when empty.
  void ValidaPendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                       std::string_view quemEh) const;

private:
  std::string email_;
  TErros* erros_ = nullptr;  // not owned
};

} // namespace vesk
