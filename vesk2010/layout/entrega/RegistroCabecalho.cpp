/*
 * Produces the header in two steps: a factory gathers the values, then MontaRegistro lays them out
 * at fixed columns. In generation mode a legal entity's header mixes the name and indicator of the
 * given declaration with the responsible CPF, type and situation of one establishment found in the
 * catalogue. In analysis mode the given declaration supplies them all. The origin character set by
 * the factory later tells MontaRegistro where to take the fund roots from.
 */
#include "vesk2010/layout/entrega/RegistroCabecalho.h"

#include "vesk2010/layout/linha/EstadoGeracao.h"
#include "vesk2010/layout/linha/ListaDeFundoClubes.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <stdexcept>
#include <string>

namespace vesk {

namespace {

// Integer part zero-filled to the width, cut to it like any field.
std::string Numero(std::int64_t valor, int largura) {
  // A negative value is written as zero. For example, 42 in 9 columns gives 000000042.
  return CompletaDireita(ZerosEsquerda(valor < 0 ? 0 : valor, largura), largura);
}

// Day, month and year without separators; a text that is not a date stops
// the generation.
std::string DataSemSeparadores(const std::string& texto) {
  const QDate data = TVesk::LeDataEvento(texto);
  if (!data.isValid()) throw std::invalid_argument("'" + texto + "' is not a valid date");
  // 5 March 2010 gives 05032010, eight characters that fill the date part of the event field.
  return data.toString("ddMMyyyy").toStdString();
}

} // namespace

// Can throw std::invalid_argument: in a special situation the event date must be readable, and
// DataSemSeparadores refuses it otherwise.
TRegistroCabecalho TRegistroCabecalho::CreateGeracao(TColecaoVesk& catalogo, TVesk& vesk, std::string_view estado,
                                                     bool /*removivel*/, std::string_view ordemCnpj) {
  TRegistroCabecalho r;
  r.origem_ = '1';
  r.estado_ = std::string(estado);
  const bool pf = vesk.ObtemContribuinte().TipoNi() == TiposNi::Cpf;
  r.tipoPessoa_ = pf ? '1' : '2';
  r.nome_ = NormalizaTexto(vesk.ObtemContribuinte().Nome.ObtemTexto(), pf);
  const std::string ni = vesk.ObtemContribuinte().ObtemNi();
  // An individual has no establishments, so the catalogue is not consulted and the number serves
  // as both declarant and responsible. Without a special situation evento_ keeps its nine blanks.
  if (pf) {
    r.ni_ = ni;
    r.cpf_ = ni;
    r.indicador_ = '9';
    r.retificadora_ = vesk.ObtemTipoDeclaracao() == "R" ? '1' : '0';
    const bool especial = vesk.ObtemSituacaoEspecial() != 0;
    r.encerramento_ = especial ? '2' : '1';
    if (especial) {
      r.evento_ = DataSemSeparadores(vesk.ObtemDataEvento());
      // One character of the type follows the eight of the date, to fill the nine event columns
      // exactly.
      r.evento_ += std::to_string(vesk.TipoEvento).substr(0, 1);
    }
    return r;
  }
  // The remainder keeps the indicator to a single digit, as its field has one column.
  r.indicador_ = static_cast<char>('0' + vesk.ObtemIndicadorGeracao() % 10);
  if (!ordemCnpj.empty()) {
    // Changing the order invalidates the old check digits, so they are computed again over root
    // and order: 11222333 and 0001 make twelve digits, and 81 completes 11222333000181.
    const std::string base = std::string(TNi::RaizCnpj(ni)) + std::string(ordemCnpj);
    r.ni_ = base + TNi::CalculaDVPorTamanho(base);
  } else {
    r.ni_ = ni;
  }
  // The establishment's own header, on a declaration object of its own.
  TErros erros;
  // Opening the establishment on a separate object leaves the caller's vesk as it was. The error
  // list is declared before it, so that it is destroyed after the object that was given its
  // address.
  TVesk estabelecimento;
  estabelecimento.DefineErros(&erros);
  // Number and year identify the declaration to open, so both must be set before AbreDeclaracao.
  estabelecimento.ObtemContribuinte().CarregaNi(r.ni_);
  estabelecimento.CarregaAnoCalendario(vesk.ObtemAnoCalendario());
  if (!catalogo.AbreDeclaracao(estabelecimento)) {
    // Clearing keeps anything a failed opening may have loaded out of the header; just the number
    // is put back.
    estabelecimento.Limpa();
    estabelecimento.ObtemContribuinte().CarregaNi(r.ni_);
  }
  r.cpf_ = estabelecimento.ObtemResponsavelCnpj().ObtemNi();
  r.retificadora_ = estabelecimento.ObtemTipoDeclaracao() == "R" ? '1' : '0';
  const bool especial = estabelecimento.ObtemSituacaoEspecial() != 0;
  r.encerramento_ = especial ? '2' : '1';
  // The event type column stays blank for a legal entity here, unlike the branch for individuals
  // above.
  if (especial) r.evento_ = DataSemSeparadores(estabelecimento.ObtemDataEvento()) + " ";
  return r;
}

// Makes no catalogue lookup and does not validate the event date, so an unreadable date is carried
// into the record instead of stopping the analysis.
TRegistroCabecalho TRegistroCabecalho::CreateAnalise(TVesk& vesk, std::string_view estado) {
  TRegistroCabecalho r;
  r.origem_ = '2';
  r.estado_ = std::string(estado);
  const bool pf = vesk.ObtemContribuinte().TipoNi() == TiposNi::Cpf;
  r.tipoPessoa_ = pf ? '1' : '2';
  r.nome_ = NormalizaTexto(vesk.ObtemContribuinte().Nome.ObtemTexto(), pf);
  r.ni_ = vesk.ObtemContribuinte().ObtemNi();
  r.cpf_ = pf ? r.ni_ : vesk.ObtemResponsavelCnpj().ObtemNi();
  r.indicador_ = pf ? '9' : static_cast<char>('0' + vesk.ObtemIndicadorGeracao() % 10);
  r.retificadora_ = vesk.ObtemTipoDeclaracao() == "R" ? '1' : '0';
  r.encerramento_ = vesk.ObtemSituacaoEspecial() ? '2' : '1';
  // The date goes as DDMMYYYY, as in generation mode; the separators of the
  // stored text would push the year out of its 8 columns.
  std::string data = vesk.ObtemDataEvento();
  std::erase(data, '/');
  // Filling to 8 even when the date is empty keeps the type in the ninth column; type 0 is written
  // as a blank.
  r.evento_ = CompletaDireita(data, 8);
  r.evento_ += vesk.TipoEvento != 0 ? std::to_string(vesk.TipoEvento).substr(0, 1) : std::string(" ");
  return r;
}

std::uint16_t TRegistroCabecalho::MontaRegistro(TVesk& vesk, ArquivoTexto& texto, TListaDeFundoClubes& fundos,
                                                TEstadoGeracao& estado, std::string& registro,
                                                std::string_view recibo) {
  std::string raizes;
  // Fifteen roots of 8 characters fill the 120 columns at offset 161, with blanks once the list
  // runs out. In generation mode the roots are taken out of estado, so a second call would not
  // find them again.
  if (origem_ == '2') {
    fundos.Reinicia();
    for (int i = 0; i < 15; ++i) raizes += fundos.Proximo() ? CompletaDireita(fundos.ObtemRaiz(), 8) : std::string(8, ' ');
  } else {
    raizes = estado.TomaRaizesFundos();
  }

  registro.clear();
  registro.reserve(Tamanho);
  // The numbers at the right are zero-based offsets. Each is the previous offset plus the previous
  // width, such as 21 + 14 = 35, so changing one width moves all later fields. The last field, 10
  // wide at 364, ends the record at 374.
  registro += "VESK    2010";                                   // 0
  registro += CompletaDireita(vesk.ObtemAnoCalendario(), 4);    // 12
  registro += "2080";                                           // 16
  registro += retificadora_;                                    // 20
  registro += CompletaDireita(ni_, 14);                         // 21
  registro += tipoPessoa_;                                      // 35
  registro += "100";                                            // 36
  registro += CompletaDireita(nome_, 60);                       // 39
  registro += CompletaDireita(estado_, 2);                      // 99
  registro += std::string(10, ' ');                             // 101
  registro += '1';                                              // 111
  registro += CompletaDireita(cpf_, 11);                        // 112
  registro += ' ';                                              // 123
  registro += indicador_;                                       // 124
  registro += CompletaDireita(recibo, 10);                      // 125
  registro += origem_;                                          // 135
  registro += encerramento_;                                    // 136
  registro += Numero(estado.TotalControle, 15);                 // 137
  registro += CompletaDireita(evento_, 9);                      // 152
  registro += CompletaDireita(raizes, 120);                     // 161
  registro += std::string(63, ' ');                             // 281
  registro += "2010";                                           // 344
  registro += Numero(estado.QuantidadeBeneficiarios, 9);        // 348
  registro += std::string(4, ' ');                              // 357
  registro += "   ";                                            // 361
  registro += std::string(10, ' ');                             // 364
  // registro is already complete here, so it holds the record even when 180 is returned.
  if (GravaNoTexto && !LeiauteDeclaracao::GravaLinhaTexto(texto, registro)) return 180;
  return 0;
}

} // namespace vesk
