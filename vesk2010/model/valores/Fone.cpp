/*
 * Checks and stores the three parts of a telephone. Both setters of a part strip leading zeros and
 * pass the result to that part's own Valida, where 0 means accepted. On any other number the
 * strict setter throws, while the lenient one stores the text anyway and reports to the error list
 * if one is set. The pending-issue checks run the same Valida over the text already stored.
 */
#include "vesk2010/model/valores/Fone.h"

#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/valores/Texto.h"

namespace vesk {
namespace {

std::string semZerosEsquerda(std::string_view texto) {
  std::string t(texto);
  RemoveZerosEsquerda(t);
  return t;
}

void adicionaPendencia(TErros& erros, const TFoneParte& parte, std::string_view aQuemPertence,
                       std::uint8_t objeto, std::string_view quemEh) {
  // The stored text is checked as it stands, without stripping zeros again; a valid part adds
  // nothing.
  if (const std::uint16_t n = parte.Valida(parte.ObtemTexto()))
    erros.Adiciona(EFoneInvalido(TErro::CreatePendencia({.numero = n,
                                                         .argumentos = parte.ObtemTexto(),
                                                         .tipo = TipoDialogo::Erro,
                                                         .botoes = Botao::Ok,
                                                         .aQuemPertence = std::string(aQuemPertence),
                                                         .quemEh = std::string(quemEh),
                                                         .objeto = objeto})));
}

} // namespace

void TFoneParte::AtribuiTexto(std::string_view texto) {
  std::string t = semZerosEsquerda(texto);
  // Checked before the store, so a throw keeps the old text and notifies nobody.
  if (const std::uint16_t n = Valida(t)) throw EFoneInvalido(TErro::Create(n, t));
  texto_ = std::move(t);
  NotificaAlteracao();
}

void TFoneParte::Carrega(std::string_view texto) {
  std::string t = semZerosEsquerda(texto);
  const std::uint16_t n = Valida(t);
  // Copied, not moved, because the error below still needs the text; observers are told before
  // that error is added.
  texto_ = t;
  NotificaAlteracao();
  if (n && erros_) erros_->Adiciona(EFoneInvalido(TErro::Create(n, std::move(t))));
}

std::uint16_t TFoneDDD::Valida(std::string_view texto) const {
  if (texto.empty() && PermiteVazio()) return 0;
  if (texto.size() == 2 && SomenteDigitos(texto)) return 0;
  return 101;
}

std::uint16_t TFoneNumero::Valida(std::string_view texto) const {
  const std::size_t aparado = TTexto::Apara(texto).size();
  // Too short even when all digits: "123" gives 149, "1234" goes on to the digit check.
  if (aparado >= 1 && aparado <= 3) return 149;
  if (texto.empty()) return PermiteVazio() ? 0 : 149;
  return SomenteDigitos(texto) ? 0 : 149;
}

std::string TFoneNumero::ObtemTextoFormatado() const {
  if (texto_.size() <= 4) return texto_;
  // The last four digits follow the dash: "12345678" becomes "1234-5678".
  return texto_.substr(0, texto_.size() - 4) + "-" + texto_.substr(texto_.size() - 4);
}

std::uint16_t TFoneRamal::Valida(std::string_view texto) const { return SomenteDigitos(texto) ? 0 : 150; }

void TFone::DefineErros(TErros* erros) {
  erros_ = erros;
  DDD.DefineErros(erros);
  Numero.DefineErros(erros);
  Ramal.DefineErros(erros);
}

void TFone::Limpa() {
  DDD.Limpa();
  Numero.Limpa();
  Ramal.Limpa();
}

void TFone::ValidaDDDPendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                               std::string_view quemEh) const {
  adicionaPendencia(erros, DDD, aQuemPertence, objeto, quemEh);
}

void TFone::ValidaNumeroPendencia(TErros& erros, std::string_view aQuemPertence, std::uint8_t objeto,
                                  std::string_view quemEh) const {
  adicionaPendencia(erros, Numero, aQuemPertence, objeto, quemEh);
}

} // namespace vesk
