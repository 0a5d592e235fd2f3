/*
 * Adds up beneficiary groups in two ways at once: monthly sums for the current code and annual
 * totals for the declaration. AcrescentaGrupo compares a group's code with the current and the
 * last totalized one, then either adds the group to both sets of sums or logs an error and
 * restarts the monthly sums from it. Grupo reports the current code's sums, and has to be read
 * before Totalizado, which closes the code and zeroes its line count. Inicia resets the whole
 * state.
 */
#include "vesk2010/layout/analise/SomasCodigo.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/SeriesItem.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

// Amounts carry four decimal places here, so ten reais is 100000.
constexpr std::int64_t DezReais = 10 * 10000;

// Successive series land in the same three rows, so row 0 mixes the first column of income,
// deductions, compensation and deposits. Slot 13 is summed like a month.
void Acumula(const TColunasMeses& c, TAcumuladoresCodigo& acumuladores) {
  for (int mes = 1; mes <= 13; ++mes) {
    const auto i = static_cast<std::size_t>(mes - 1);
    acumuladores(0, mes) += ConvencoesCampo::Centavos(c.Primeira[i]);
    acumuladores(1, mes) += ConvencoesCampo::Centavos(c.Segunda[i]);
    acumuladores(2, mes) += ConvencoesCampo::Centavos(c.Terceira[i]);
  }
}

std::int64_t Anual(const std::array<std::int64_t, 13>& coluna) { return TRegistroTipo2::Anual(coluna); }

} // namespace

void TSomasCodigo::Inicia() { *this = TSomasCodigo{}; }

void TSomasCodigo::SomaItem(char tipo, const TVeskItem& item, TAcumuladoresCodigo& acumuladores,
                            TTotaisDeclaracao& totais) {
  // Fund/club lines carry the total deductions only; the other sources
  // detail them under the rules from 2007, as their writers do.
  const bool detalhadas = tipo != '5' && item.Vesk().Regras2007 != 0;
  const TColunasMeses rendimentos = SeriesItem::Rendimentos(item.Rendimentos(), detalhadas);
  Acumula(rendimentos, acumuladores);
  totais.Rendimentos += Anual(rendimentos.Primeira);
  // Without detail the second income column is the deduction total; with detail, the deduction and
  // private pension series below supply it instead, so deductions enter the totals by one route
  // only.
  if (!detalhadas) totais.Deducoes += Anual(rendimentos.Segunda);
  totais.Imposto += Anual(rendimentos.Terceira);

  const TColunasMeses suspensos = SeriesItem::Rendimentos(item.SubJudice(), detalhadas);
  Acumula(suspensos, acumuladores);
  totais.RendimentosSuspensos += Anual(suspensos.Primeira);
  if (!detalhadas) totais.DeducoesSuspensas += Anual(suspensos.Segunda);
  totais.ImpostoSuspenso += Anual(suspensos.Terceira);

  if (detalhadas) {
    const TColunasMeses deducoes = SeriesItem::Deducoes(item.Rendimentos());
    const TColunasMeses privada = SeriesItem::PrevidenciaPrivada(item.Rendimentos());
    Acumula(deducoes, acumuladores);
    Acumula(privada, acumuladores);
    totais.Deducoes += Anual(deducoes.Primeira) + Anual(deducoes.Segunda) + Anual(deducoes.Terceira) +
                       Anual(privada.Primeira);
    const TColunasMeses deducoesSusp = SeriesItem::Deducoes(item.SubJudice());
    const TColunasMeses privadaSusp = SeriesItem::PrevidenciaPrivada(item.SubJudice());
    Acumula(deducoesSusp, acumuladores);
    Acumula(privadaSusp, acumuladores);
    totais.DeducoesSuspensas += Anual(deducoesSusp.Primeira) + Anual(deducoesSusp.Segunda) +
                                Anual(deducoesSusp.Terceira) + Anual(privadaSusp.Primeira);
  }

  const TColunasMeses compensacao = SeriesItem::Compensacao(item.Compensacao());
  Acumula(compensacao, acumuladores);
  totais.CompensacaoAnosAnteriores += Anual(compensacao.Primeira);
  totais.CompensacaoAnoAtual += Anual(compensacao.Segunda);

  const TColunasMeses deposito = SeriesItem::Deposito(item.SubJudice());
  Acumula(deposito, acumuladores);
  totais.DepositoJudicial += Anual(deposito.Primeira);
}

// Suspended tax is left out: only the item's Rendimentos are read, not its SubJudice.
std::int64_t TSomasCodigo::ImpostoAnual(const TVeskItem& item) {
  std::int64_t soma = 0;
  for (int mes = 1; mes <= 13; ++mes) soma += item.Rendimentos().ImpostoRetido(mes).Valor();
  return soma;
}

std::uint16_t TSomasCodigo::AcrescentaGrupo(const TGrupoBeneficiario& grupo, std::uint8_t& valido,
                                            std::string& tipoAnterior, const std::string& anoDeclaracao,
                                            TLogAnalise& log, int& avisos) {
  const std::string codigo = grupo.item.CodigoRetencao().Codigo();
  const std::string tipo(1, grupo.tipo);
  std::uint16_t erro = 0;
  linhasGrupo_ += grupo.linhas;

  // 231 means the code returns right after being totalized; 215 means it changed within one record
  // type. Totalizado keeps codigoAtual_, so while valido is set a new code passes only if the
  // caller has changed tipoAnterior or cleared the codes.
  if (valido && !ultimoTotalizado_.empty() && ultimoTotalizado_ == codigo) {
    erro = 231;
  } else if (tipoAnterior == tipo && valido && !codigoAtual_.empty() && codigoAtual_ != codigo) {
    erro = 215;
  }

  if (erro != 0) {
    const bool naPrimeira = erro == 231 || grupo.tipo == '2';
    int numero = naPrimeira ? grupo.numeroPrimeira : grupo.numeroSeguinte;
    std::string texto;
    RegistraErroLinhaLog(log.gravar, erro, {}, log.mensagens, log.linhasRejeitadas, texto,
                         naPrimeira ? grupo.primeira : grupo.seguinte, numero, log.contadorErros);
    // Turns both code checks off until the caller sets it again, so one break is not reported for
    // each following group.
    valido = 0;
    // The group starts again from this beneficiary alone.
    acumuladores_.Zera();
    // The refused group counts in the monthly sums but not in the declaration totals, which go to
    // this throwaway object.
    TTotaisDeclaracao descartados;
    SomaItem(grupo.tipo, grupo.item, acumuladores_, descartados);
    linhasGrupo_ = grupo.linhas;
  } else {
    tipoAnterior = tipo;
    SomaItem(grupo.tipo, grupo.item, acumuladores_, totais_);
    if (grupo.item.Beneficiario().TipoNi() == TiposNi::Cpf)
      ++pessoasFisicas_;
    else
      ++pessoasJuridicas_;
    if (grupo.tipo == '2') {
      beneficiarioTipo2_ = true;
      const std::int64_t imposto = ImpostoAnual(grupo.item);
      // The limit is inclusive: 100000 warns, 100001 and zero do not. Comparing years as text
      // works for four digits.
      if (anoDeclaracao >= "2004" && codigo == "5706" && imposto > 0 && imposto <= DezReais) {
        // The warning concerns the beneficiary: it points at the group's
        // first line.
        const std::string texto = "Linha: " + std::to_string(grupo.numeroPrimeira) +
                                  " -  AVISO: " + TErro::ObtemMensagem(256) + ".";
        if (log.gravar) {
          GravaLinha(log.mensagens, texto);
          GravaLinha(log.linhasRejeitadas, grupo.primeira);
        }
        // Counted even when nothing is written to the log.
        ++avisos;
      }
    }
  }
  codigoAtual_ = codigo;
  return erro;
}

TGrupoTotais TSomasCodigo::Grupo() const { return TGrupoTotais{codigoAtual_, linhasGrupo_, acumuladores_}; }

void TSomasCodigo::Totalizado() {
  ultimoTotalizado_ = codigoAtual_;
  linhasGrupo_ = 0;
}

// Both code checks need a non-empty stored code, so the next group passes them whatever its code;
// sums and totals stay.
void TSomasCodigo::LimpaCodigos() {
  codigoAtual_.clear();
  ultimoTotalizado_.clear();
}

bool TSomasCodigo::TemValoresSuspensos() const {
  return totais_.CompensacaoAnoAtual > 0 || totais_.CompensacaoAnosAnteriores > 0 ||
         totais_.RendimentosSuspensos > 0 || totais_.DeducoesSuspensas > 0 || totais_.ImpostoSuspenso > 0 ||
         totais_.DepositoJudicial > 0;
}

// Adds first and converts once, whereas Acumula converts month by month. Income and deductions are
// not part of this figure.
std::int64_t TSomasCodigo::TotalControle() const {
  return ConvencoesCampo::Centavos(totais_.Imposto + totais_.CompensacaoAnoAtual +
                                   totais_.CompensacaoAnosAnteriores + totais_.ImpostoSuspenso +
                                   totais_.DepositoJudicial);
}

} // namespace vesk
