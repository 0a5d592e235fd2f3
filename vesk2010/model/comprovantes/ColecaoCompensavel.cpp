/*
 * Loads and saves the REND_COMPENSAVEL and IRRF_COMPENSAVEL values of a beneficiary's slip, one
 * row per retention code. Loading opens the query at the beneficiary's number and hands each row
 * to the partial income with the same code. Saving goes through the changed partial incomes, uses
 * the same query to see which are stored, and has one procedure write or delete them. niAberto_
 * tells whose rows the query holds, and a save that wrote something clears it.
 */
#include "vesk2010/model/comprovantes/ColecaoCompensavel.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comprovantes/ColecaoComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ValoresBanco.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

namespace vesk {

using platform::fb::Value;
using namespace comprovantes;

TColecaoCompensavel::TColecaoCompensavel(TVesk& vesk) : vesk_(vesk) {
  AcompanhaGravacoes(&vesk.DadosGravados());
  transacaoDeclaracao_ = vesk.TransacaoColecoes() ? vesk.TransacaoColecoes() : &vesk.CriaTransacaoColecoes();
  AbreBancoDeclaracao(vesk.Arquivo, false);
  if (BancoDeclaracaoInutilizavel()) return;
  Transaction* t = transacaoDeclaracao_;
  consultaPrincipal_->setTransaction(t);
  consultaPrincipal_->setSql("Select * from BUSCA_COMPENSAVEL(:NR_PF)");
  procedimento_ = std::make_unique<StoredProcedure>(t, "INCLUI_ATU_COMPENSAVEL");
  try {
    consultaPrincipal_->prepare();
    procedimento_->prepare();
    // Set only when both the query and the procedure were prepared; without it loading, looking up
    // and saving do nothing.
    preparada_ = true;
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
  }
}

TColecaoCompensavel::~TColecaoCompensavel() { ConfirmaMantendo(); }

bool TColecaoCompensavel::AbreCursor(Query& consulta, int) {
  consulta.close();
  return AbreConsulta(consulta);
}

bool TColecaoCompensavel::AbrePara(const std::string& ni) {
  Query& q = *consultaPrincipal_;
  q.close();
  // Cleared before the query opens, so that a failed opening leaves no number that Existe would
  // take as read.
  niAberto_.clear();
  q.setParam("NR_PF", Value::text(ni));
  if (!AbreConsulta(q)) return false;
  niAberto_ = ni;
  return true;
}

bool TColecaoCompensavel::Abre(TComprovantePF& comprovante) {
  if (!preparada_) return false;
  return AbrePara(comprovante.Beneficiario().ObtemNiSemDV()) && !consultaPrincipal_->isEmpty();
}

// Answers true also when the beneficiary has no rows; the slip's values then stay as they were.
bool TColecaoCompensavel::Carrega(TComprovantePF& comprovante) {
  if (Abre(comprovante)) CarregaValores(comprovante, *consultaPrincipal_);
  return true;
}

void TColecaoCompensavel::CarregaValores(TComprovantePF& comprovante, Query& consulta) {
  if (!consulta.isOpen() || consulta.isEmpty()) return;
  for (consulta.first(); !consulta.eof(); consulta.next()) {
    const int i = comprovante.IndiceRendimentoParcial(LeTexto(consulta.field("COD_RETENCAO")));
    // A code that the slip has no partial income for is passed over.
    if (i < 0) continue;
    TRendimentoParcial& p = comprovante.RendimentoParcial(i);
    p.RendimentoCompensavel.AtribuiValor(LeValor(consulta.field("REND_COMPENSAVEL")));
    p.ImpostoCompensavel.AtribuiValor(LeValor(consulta.field("IRRF_COMPENSAVEL")));
    comprovante.AjustaRendimentoParcial(i);
  }
}

bool TColecaoCompensavel::Existe(TComprovantePF& comprovante, int indice) {
  if (!preparada_) return false;
  const std::string ni = comprovante.Beneficiario().ObtemNiSemDV();
  // The rows of another beneficiary, or rows a save has since changed, do
  // not answer: read them again.
  if ((!consultaPrincipal_->isOpen() || niAberto_ != ni) && !AbrePara(ni)) return false;
  return consultaPrincipal_->locate("NR_PF;COD_RETENCAO",
                                    {Value::text(ni), Value::text(comprovante.RendimentoParcial(indice).Codigo())});
}

void TColecaoCompensavel::ConfirmaGravacao() {
  // Interactive saves are confirmed row by row. Otherwise, with LoteConfirmacao at N, the count
  // confirms on row N + 1 and starts again; it runs on across slips, and the destructor confirms
  // what remains.
  if (interativo_ || ++contador_ > TColecaoComprovantePF::LoteConfirmacao) {
    contador_ = 0;
    ConfirmaMantendo();
  }
}

void TColecaoCompensavel::Grava(TComprovantePF& comprovante) {
  if (!preparada_ || vesk_.ObtemVeskDk().empty() || comprovante.Beneficiario().ObtemNiFormatado().empty()) return;
  const std::string ni = comprovante.Beneficiario().ObtemNiSemDV();
  StoredProcedure& p = *procedimento_;
  bool gravou = false;
  for (int i = 0; i < comprovante.QuantidadeRendimentosParciais(); ++i) {
    TRendimentoParcial& linha = comprovante.RendimentoParcial(i);
    if (!linha.Alterado()) continue;
    std::int64_t excluir = 0;
    // A stored line now without values is deleted (EXCLUIR 1), one with values is written (0). A
    // line not stored is written when it has values and skipped when it has none, as there is
    // nothing to delete.
    if (Existe(comprovante, i)) excluir = linha.SemValores() ? 1 : 0;
    else if (linha.SemValores()) continue;
    p.clearParams();
    p.setParam("EXCLUIR", Value::integer(excluir));
    p.setParam("NR_PF", Value::text(ni));
    p.setParam("COD_RETENCAO", Value::text(linha.Codigo()));
    p.setParam("REND_COMPENSAVEL", Valor(linha.RendimentoCompensavel));
    p.setParam("IRRF_COMPENSAVEL", Valor(linha.ImpostoCompensavel));
    // A failure ends the loop, but rows written before it still count in gravou.
    if (!ExecutaProcedure(p)) break;
    gravou = true;
    ConfirmaGravacao();
  }
  // The rows read are older than what was just written; closing them makes the next Existe read
  // again.
  if (gravou) {
    consultaPrincipal_->close();
    niAberto_.clear();
  }
}

} // namespace vesk
