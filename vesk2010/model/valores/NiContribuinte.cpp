/*
 * Lets one object hold a CPF, a CNPJ or a process number. Each override asks ObtemTipoNi for the
 * kind and passes the work to the static helpers of that kind. The answer depends on the length of
 * the text, so the mask must be gone before asking. ValidaEvento stands apart and checks the
 * stored number against the event data of a declaration.
 */
#include "vesk2010/model/valores/NiContribuinte.h"

#include "platform/text/Text.h"

namespace vesk {

std::uint8_t TNiContribuinte::ObtemTipoNi(std::string_view texto) const {
  // This const method changes tipo_, so call order matters: asking TipoNi of an empty CNPJ-only
  // number makes a later 11-digit CPF acceptable.
  if (tipo_ == TiposNi::Cnpj && texto.size() < 12) tipo_ = TiposNi::PorTamanho;
  return tipo_ != TiposNi::PorTamanho ? tipo_ : TipoPorTamanho(texto);
}

void TNiContribuinte::RemoveDV(std::string& texto) const {
  texto = RemoveMascara(texto);
  switch (ObtemTipoNi(texto)) {
  case TiposNi::Cpf: texto = std::string(BaseCpf(texto)); break;
  case TiposNi::Cnpj: texto = texto.substr(0, 12); break;
  case TiposNi::Processo: texto = texto.substr(0, 17); break;
  default: break;
  }
}

std::uint16_t TNiContribuinte::Valida(std::string_view texto) const {
  switch (ObtemTipoNi(texto)) {
  case TiposNi::Cpf: return ValidaCpf(texto, PermiteVazio());
  case TiposNi::Cnpj: return ValidaCnpj(texto, exigeMatriz_, PermiteVazio());
  case TiposNi::Processo: return Contribuinte::TProcesso::ValidaProcesso(texto, PermiteVazio());
  // Reached when the length decides and fits no kind. An empty text then gives 83 whatever
  // PermiteVazio says.
  default: return texto.empty() ? 83 : 76;
  }
}

void TNiContribuinte::Formata(std::string& texto) const {
  switch (ObtemTipoNi(texto)) {
  case TiposNi::Cpf: FormataCpf(texto); break;
  case TiposNi::Cnpj: FormataCnpj(texto); break;
  default: break;
  }
}

std::string TNiContribuinte::CalculaDV(std::string_view base) const {
  switch (ObtemTipoNi(base)) {
  case TiposNi::Cpf: return CalculaDVCpf(base);
  case TiposNi::Cnpj: return CalculaDVCnpj(base);
  default: return {};
  }
}

void TNiContribuinte::ValidaEvento(TErros& erros, std::string_view aQuemPertence, std::string_view quemEh,
                                   std::uint8_t objeto, std::string_view dataEvento, int tipoEvento,
                                   bool situacaoEspecial, std::string_view ano) const {
  // Compared as text, which works for years of four digits.
  if (ano < "2004") return;
  auto adiciona = [&](std::uint16_t numero) {
    erros.Adiciona(ETipoDataEventoInvalida(TErro::CreatePendencia({.numero = numero,
                                                                   .tipo = TipoDialogo::Erro,
                                                                   .botoes = Botao::Ok,
                                                                   .aQuemPertence = std::string(aQuemPertence),
                                                                   .quemEh = std::string(quemEh),
                                                                   .objeto = objeto})));
  };
  const bool semData = platform::isZeroDateText(dataEvento);
  // Goes by the length of the stored digits and leaves tipo_ untouched. A CNPJ can only get 239;
  // the other numbers can get 240 and 241 together.
  if (TipoPorTamanho(digitos_) == TiposNi::Cnpj) {
    if (situacaoEspecial && semData) adiciona(239);
    return;
  }
  if (situacaoEspecial && semData) adiciona(240);
  if (situacaoEspecial && (tipoEvento == -1 || tipoEvento == 0)) adiciona(241);
}

} // namespace vesk
