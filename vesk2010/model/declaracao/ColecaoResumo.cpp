#include "vesk2010/model/declaracao/ColecaoResumo.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

using platform::fb::Value;

namespace {

// Amounts travel as currency units with four decimals, exactly.
Value Valor(const TMonetario& m) { return Value::integer(m.Valor(), -4); }

std::int64_t LeValor(const Value& v) { return v.asScaled(-4); }

} // namespace

TColecaoResumo::TColecaoResumo(TVesk& vesk) : vesk_(vesk) {
  AcompanhaGravacoes(&vesk.DadosGravados());
  transacaoDeclaracao_ = vesk.TransacaoColecoes() ? vesk.TransacaoColecoes() : &vesk.CriaTransacaoColecoes();
  Conecta();
}

// The declaration connection is one for the whole program and follows the
// open declaration: every operation makes sure it is on this declaration's
// file, so that totals never land in another declaration's file.
bool TColecaoResumo::Conecta() {
  // A declaration not yet stored has no file: its totals stay in memory.
  if (vesk_.Arquivo.empty()) return false;
  AbreBancoDeclaracao(vesk_.Arquivo, false);
  if (BancoDeclaracaoInutilizavel() || BancoControleInutilizavel()) return false;
  if (consultaTotal_) return true;
  consultaPrincipal_->setTransaction(transacaoDeclaracao_);
  consultaPrincipal_->setSql(std::vector<std::string>{"Select * from RESUMOS", "order by E_FONTE_DK"});
  consultaTotal_ = std::make_unique<Query>(transacaoDeclaracao_, Query::Mode::Cached);
  consultaTotal_->setSql("Select * from BUSCA_RESUMO_TOTAL");
  return true;
}

// Every opening of a declaration reads its totals; the procedure that
// stores them is prepared only when a total is first stored, and a failure
// to prepare it is told then.
bool TColecaoResumo::PreparaGravacao() {
  if (procedimento_) return true;
  try {
    auto p = std::make_unique<StoredProcedure>(transacaoDeclaracao_, "INCLUI_ATU_RESUMO");
    p->prepare();
    procedimento_ = std::move(p);
    return true;
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível executar a procedure INCLUI_ATU_RESUMO. "
                                                 "Mensagem retornada: "),
                          e));
    return false;
  }
}

TColecaoResumo::~TColecaoResumo() { ConfirmaMantendo(); }

bool TColecaoResumo::AbreCursor(Query& consulta, int) {
  consulta.close();
  return AbreConsulta(consulta);
}

void TColecaoResumo::CarregaObjeto(TObjeto& objeto, Query& consulta) {
  auto& resumo = dynamic_cast<TResumo&>(objeto);
  // An empty result reads as zero totals that are up to date.
  if (!consulta.isOpen() || consulta.isEmpty()) {
    resumo.Zera();
    return;
  }
  resumo.TOT_BENEF.AtribuiValor(LeValor(consulta.field("TOT_BENEF")));
  resumo.TOT_REND.AtribuiValor(LeValor(consulta.field("TOT_REND")));
  resumo.TOT_DED.AtribuiValor(LeValor(consulta.field("TOT_DED")));
  resumo.TOT_IRRF.AtribuiValor(LeValor(consulta.field("TOT_IRRF")));
  resumo.TOT_ANO_ATU.AtribuiValor(LeValor(consulta.field("TOT_ANO_ATU")));
  resumo.TOT_ANO_ANT.AtribuiValor(LeValor(consulta.field("TOT_ANO_ANT")));
  resumo.TOT_REND_SUBJUD.AtribuiValor(LeValor(consulta.field("TOT_REND_SUBJUD")));
  resumo.TOT_DED_SUBJUD.AtribuiValor(LeValor(consulta.field("TOT_DED_SUBJUD")));
  resumo.TOT_IRRF_SUBJUD.AtribuiValor(LeValor(consulta.field("TOT_IRRF_SUBJUD")));
  resumo.TOT_DEP_SUBJUD.AtribuiValor(LeValor(consulta.field("TOT_DEP_SUBJUD")));
  resumo.OK = static_cast<std::uint8_t>(consulta.field("OK").asInt());
}

void TColecaoResumo::CarregaFonte(TResumo& resumo) {
  if (!Conecta()) return;
  if (!consultaPrincipal_->isOpen() && !AbreConsulta(*consultaPrincipal_)) return;
  const TVeskAnexo* fonte = resumo.Fonte() ? resumo.Fonte() : &vesk_;
  const std::string& chave = fonte->ObtemFonteDk();
  if (chave.empty()) return;
  if (consultaPrincipal_->locate("E_FONTE_DK", {Value::integer(Value::text(chave).asInt64())}))
    CarregaObjeto(resumo, *consultaPrincipal_);
}

void TColecaoResumo::CarregaTotal(TResumo& resumo) {
  if (!Conecta()) return;
  consultaTotal_->close();
  if (!AbreConsulta(*consultaTotal_)) return;
  CarregaObjeto(resumo, *consultaTotal_);
  consultaTotal_->close();
}

void TColecaoResumo::Grava(TResumo& resumo) {
  const TVeskAnexo* fonte = resumo.Fonte() ? resumo.Fonte() : &vesk_;
  if (vesk_.ObtemFonteDk().empty() || fonte->ObtemFonteDk().empty() || !Conecta() || !PreparaGravacao()) return;
  StoredProcedure& p = *procedimento_;
  p.clearParams();
  p.setParam("E_FONTE_DK", Value::integer(Value::text(fonte->ObtemFonteDk()).asInt64()));
  p.setParam("TOT_BENEF", Value::integer(resumo.TOT_BENEF.Valor() / TNumero::kEscala));
  p.setParam("TOT_REND", Valor(resumo.TOT_REND));
  p.setParam("TOT_DED", Valor(resumo.TOT_DED));
  p.setParam("TOT_IRRF", Valor(resumo.TOT_IRRF));
  p.setParam("TOT_ANO_ATU", Valor(resumo.TOT_ANO_ATU));
  p.setParam("TOT_ANO_ANT", Valor(resumo.TOT_ANO_ANT));
  p.setParam("TOT_REND_SUBJUD", Valor(resumo.TOT_REND_SUBJUD));
  p.setParam("TOT_DED_SUBJUD", Valor(resumo.TOT_DED_SUBJUD));
  p.setParam("TOT_IRRF_SUBJUD", Valor(resumo.TOT_IRRF_SUBJUD));
  p.setParam("TOT_DEP_SUBJUD", Valor(resumo.TOT_DEP_SUBJUD));
  p.setParam("OK", Value::integer(resumo.OK));
  IniciaTransacao();
  if (ExecutaProcedure(p)) ConfirmaMantendo();
  // The cached rows no longer show what is stored.
  consultaPrincipal_->close();
}

} // namespace vesk
