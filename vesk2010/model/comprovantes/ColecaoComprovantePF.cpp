/*
 * Reads and writes the one stored row of an individual's proof, through a search query and a save
 * procedure prepared once in the constructor and reused for each proof. Loading expects a proof
 * already built from its items, since it replaces only the typed values and leaves the rest.
 * Saving sends every typed value together and counts the proofs written, so that bulk imports
 * commit in batches. If the database cannot be opened or a statement cannot be prepared,
 * preparada_ stays false and loads and saves return at once.
 */
#include "vesk2010/model/comprovantes/ColecaoComprovantePF.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ValoresBanco.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

namespace vesk {

using platform::fb::Value;
using namespace comprovantes;

TColecaoComprovantePF::TColecaoComprovantePF(TVesk& vesk) : vesk_(vesk) {
  AcompanhaGravacoes(&vesk.DadosGravados());
  // The declaration's transaction for collections is taken when it exists and created otherwise,
  // so collections made later find the same one and a single commit covers them.
  transacaoDeclaracao_ = vesk.TransacaoColecoes() ? vesk.TransacaoColecoes() : &vesk.CriaTransacaoColecoes();
  AbreBancoDeclaracao(vesk.Arquivo, false);
  if (BancoDeclaracaoInutilizavel()) return;
  Transaction* t = transacaoDeclaracao_;
  consultaPrincipal_->setTransaction(t);
  consultaPrincipal_->setSql("Select * from BUSCA_COMPROV_PF(:NR_PF)");
  procedimento_ = std::make_unique<StoredProcedure>(t, "INCLUI_ATU_COMPROV_PF");
  consultaExecucao_->setTransaction(t);
  consultaExecucao_->setSql("EXECUTE PROCEDURE EXCLUI_COMPROV_PF(:NR_PF)");
  try {
    consultaPrincipal_->prepare();
    procedimento_->prepare();
    consultaExecucao_->prepare();
    // Set only after all three statements are prepared; a failure in any of them leaves the whole
    // collection unprepared.
    preparada_ = true;
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
  }
}

TColecaoComprovantePF::~TColecaoComprovantePF() { ConfirmaMantendo(); }

void TColecaoComprovantePF::DefineInterativo(bool flag) {
  TColecao::DefineInterativo(flag);
  if (flag || !preparada_) return;
  // Sent with each later save as CONTROLA_DUPLICATAS, it is not set back to 0 when interactive
  // mode returns.
  controlaDuplicatas_ = 1;
  consultaExecucao_->setSql("DELETE FROM IMPCOMPS");
  // The emptying is committed by itself, before the import saves its first proof, and only if the
  // delete ran.
  if (ExecutaConsulta(*consultaExecucao_)) Confirma();
}

bool TColecaoComprovantePF::AbreCursor(Query& consulta, int) {
  // Reopens with the parameter the query already holds; the direction is ignored.
  consulta.close();
  return AbreConsulta(consulta);
}

bool TColecaoComprovantePF::Abre(TComprovantePF& comprovante) {
  if (!preparada_) return false;
  Query& q = *consultaPrincipal_;
  q.close();
  q.setParam("NR_PF", Value::text(comprovante.Beneficiario().ObtemNiSemDV()));
  // The query stays open even without a row, which lets Carrega tell an absent row from a failed
  // opening.
  return AbreConsulta(q) && !q.isEmpty();
}

bool TColecaoComprovantePF::Carrega(TComprovantePF& comprovante) {
  // Without a usable database the proof stays as the items built it.
  if (!preparada_) return false;
  const bool existe = Abre(comprovante);
  // Three outcomes: a query that did not open leaves the proof untouched, an open one without rows
  // clears the typed values, and a row is laid over the proof. Only the last returns true.
  if (!consultaPrincipal_->isOpen()) return false;
  if (existe) CarregaObjeto(comprovante, *consultaPrincipal_);
  else LimpaValores(comprovante);
  return existe;
}

void TColecaoComprovantePF::LimpaValores(TComprovantePF& comprovante) {
  TQuadroRendTributaveis& q3 = comprovante.Quadro3;
  if (!vesk_.Regras2007)
    for (TMonetario* v : {&q3.PrevidenciaOficial, &q3.PrevidenciaPrivada, &q3.PensaoAlimenticia}) v->AtribuiValor(0);
  TQuadroRendIsentos& q4 = comprovante.Quadro4;
  // A braced list in a range for needs a single element type, so the first pointer is cast to
  // TMonetario* like the others.
  for (TMonetario* v : {static_cast<TMonetario*>(&q4.Linha01), &q4.Linha02, &q4.Linha03, &q4.Linha04, &q4.Linha05,
                        &q4.Linha07, &q4.Linha08})
    v->AtribuiValor(0);
  q4.DescricaoLinha08.Limpa();
  comprovante.InformacoesComplementares.Limpa();
}

void TColecaoComprovantePF::CarregaObjeto(TObjeto& objeto, Query& consulta) {
  auto& comprovante = dynamic_cast<TComprovantePF&>(objeto);
  if (!consulta.isOpen() || consulta.isEmpty()) {
    LimpaValores(comprovante);
    return;
  }
  // An empty column keeps the nature that the items gave the proof. It is the counterpart of
  // Grava, which stores null for a default nature, so that nature goes on following the items.
  if (const std::string natureza = LeTexto(consulta.field("Q2NT")); !natureza.empty())
    comprovante.NaturezaRendimento.AtribuiTexto(natureza);
  // Under the rules from 2007 on lines 02 to 04 come from the items.
  if (!vesk_.Regras2007) {
    TQuadroRendTributaveis& q3 = comprovante.Quadro3;
    q3.PrevidenciaOficial.AtribuiValor(LeValor(consulta.field("Q3L2")));
    q3.PrevidenciaPrivada.AtribuiValor(LeValor(consulta.field("Q3L3")));
    q3.PensaoAlimenticia.AtribuiValor(LeValor(consulta.field("Q3L4")));
  }
  TQuadroRendIsentos& q4 = comprovante.Quadro4;
  q4.Linha01.AtribuiValor(LeValor(consulta.field("Q4L1")));
  q4.Linha02.AtribuiValor(LeValor(consulta.field("Q4L2")));
  q4.Linha03.AtribuiValor(LeValor(consulta.field("Q4L3")));
  q4.Linha04.AtribuiValor(LeValor(consulta.field("Q4L4")));
  q4.Linha05.AtribuiValor(LeValor(consulta.field("Q4L5")));
  q4.Linha07.AtribuiValor(LeValor(consulta.field("Q4L7")));
  q4.Linha08.AtribuiValor(LeValor(consulta.field("Q4L8")));
  q4.DescricaoLinha08.AtribuiTexto(LeTexto(consulta.field("Q4L8DESCR")));
  comprovante.InformacoesComplementares.AtribuiTexto(LeTexto(consulta.field("INFO_COMPL")));
}

std::int32_t TColecaoComprovantePF::Grava(TComprovantePF& comprovante) {
  if (!preparada_ || vesk_.ObtemVeskDk().empty() || comprovante.Beneficiario().ObtemNiFormatado().empty()) return 0;
  StoredProcedure& p = *procedimento_;
  // The procedure object is shared by all saves, so the previous proof's values are dropped first.
  p.clearParams();
  p.setParam("CONTROLA_DUPLICATAS", Value::integer(controlaDuplicatas_));
  p.setParam("Q2NT", comprovante.NaturezaEhPadrao() ? Value::null()
                                                     : TextoOuNulo(comprovante.NaturezaRendimento.ObtemTexto(),
                                                                   kTamanhoNatureza));
  p.setParam("NR_PF", Value::text(comprovante.Beneficiario().ObtemNiSemDV()));
  const TQuadroRendTributaveis& q3 = comprovante.Quadro3;
  const bool regras2007 = vesk_.Regras2007 != 0;
  // From the 2007 rules on, the row receives the lines summed from the items; before them, the
  // typed values.
  p.setParam("Q3L2", Valor(regras2007 ? q3.Linha02 : q3.PrevidenciaOficial));
  p.setParam("Q3L3", Valor(regras2007 ? q3.Linha03 : q3.PrevidenciaPrivada));
  p.setParam("Q3L4", Valor(regras2007 ? q3.Linha04 : q3.PensaoAlimenticia));
  const TQuadroRendIsentos& q4 = comprovante.Quadro4;
  p.setParam("Q4L1", Valor(q4.Linha01));
  p.setParam("Q4L2", Valor(q4.Linha02));
  p.setParam("Q4L3", Valor(q4.Linha03));
  p.setParam("Q4L4", Valor(q4.Linha04));
  p.setParam("Q4L5", Valor(q4.Linha05));
  p.setParam("Q4L7", Valor(q4.Linha07));
  p.setParam("Q4L8", Valor(q4.Linha08));
  p.setParam("Q4L8DESCR", TextoOuNulo(q4.DescricaoLinha08.ObtemTexto(), kTamanhoNatureza));
  p.setParam("INFO_COMPL", TextoOuNulo(comprovante.InformacoesComplementares.ObtemTexto(), kTamanhoInformacoes));
  if (!ExecutaProcedure(p)) return 0;
  const std::int32_t resultado = p.param("RESULTADO").asInt();
  ++contador_;
  // Only successful saves are counted. In bulk mode the test is "greater than", so with a limit of
  // 50,000 the commit comes after proof 50,001 and the count restarts at 0.
  if (interativo_ || contador_ > LoteConfirmacao) {
    contador_ = 0;
    ConfirmaMantendo();
  }
  return resultado;
}

} // namespace vesk
