/*
 * Keeps the monthly descriptions and the two complementary texts of a legal entity's proof, each
 * with its own query and save procedure. A load opens both queries for the beneficiary, matches
 * the description rows to the monthly lines already built, and copies the texts. The main query
 * then stays open, with niAberto_ naming its beneficiary, so that Existe can search it during a
 * save. A save that wrote descriptions closes that query, because its rows no longer match the
 * table.
 */
#include "vesk2010/model/comprovantes/ColecaoComprovantePJ.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comprovantes/ColecaoComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/comprovantes/ValoresBanco.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <charconv>

namespace vesk {

using platform::fb::Value;
using namespace comprovantes;

namespace {

// "01" to "12"; 0 for anything else, which no line has.
int LeMes(const std::string& texto) {
  int mes = 0;
  // The whole text must be a number: "03" gives 3, while "3x" leaves a rest and an empty text
  // fails to parse, and both give 0.
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), mes);
  return r.ec == std::errc() && r.ptr == texto.data() + texto.size() ? mes : 0;
}

} // namespace

TColecaoComprovantePJ::TColecaoComprovantePJ(TVesk& vesk) : vesk_(vesk) {
  AcompanhaGravacoes(&vesk.DadosGravados());
  transacaoDeclaracao_ = vesk.TransacaoColecoes() ? vesk.TransacaoColecoes() : &vesk.CriaTransacaoColecoes();
  AbreBancoDeclaracao(vesk.Arquivo, false);
  if (BancoDeclaracaoInutilizavel()) return;
  Transaction* t = transacaoDeclaracao_;
  consultaPrincipal_->setTransaction(t);
  consultaPrincipal_->setSql("Select * from BUSCA_COMPROV_PJ(:NR_PJ)");
  // The texts are read once from the current row, so reading forward is enough; the main query is
  // rewound and searched with locate.
  consultaCompl_ = std::make_unique<Query>(t, Query::Mode::Forward);
  consultaCompl_->setSql("Select * from BUSCA_COMPROV_PJ_COMPL(:NR_PJ)");
  procedimento_ = std::make_unique<StoredProcedure>(t, "INCLUI_ATU_COMPROV_PJ");
  procedimentoCompl_ = std::make_unique<StoredProcedure>(t, "INCLUI_ATU_COMPROV_PJ_COMPL");
  consultaExecucao_->setTransaction(t);
  consultaExecucao_->setSql("EXECUTE PROCEDURE EXCLUI_COMPROV_PJ(:NR_PJ)");
  try {
    consultaPrincipal_->prepare();
    consultaCompl_->prepare();
    procedimento_->prepare();
    procedimentoCompl_->prepare();
    consultaExecucao_->prepare();
    // Reached only when all five statements are prepared; otherwise loads, searches and saves
    // return without touching the database.
    preparada_ = true;
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
  }
}

TColecaoComprovantePJ::~TColecaoComprovantePJ() {
  // Rows still pending from bulk mode are committed here.
  ConfirmaMantendo();
  // The statements go before the transaction they run in.
  consultaCompl_.reset();
  procedimentoCompl_.reset();
}

bool TColecaoComprovantePJ::AbreCursor(Query& consulta, int) {
  consulta.close();
  return AbreConsulta(consulta);
}

bool TColecaoComprovantePJ::AbrePara(const std::string& ni) {
  Query& q = *consultaPrincipal_;
  q.close();
  // Cleared before the opening and set only after it succeeds, so a failed opening never leaves
  // the name of a beneficiary whose rows are not there.
  niAberto_.clear();
  q.setParam("NR_PJ", Value::text(ni));
  if (!AbreConsulta(q)) return false;
  niAberto_ = ni;
  return true;
}

bool TColecaoComprovantePJ::Abre(TComprovantePJ& comprovante) {
  if (!preparada_) return false;
  const std::string ni = comprovante.Beneficiario().ObtemNiSemDV();
  const bool principal = AbrePara(ni) && !consultaPrincipal_->isEmpty();
  // The texts are looked up even when there are no descriptions, as either table may have a row
  // without the other.
  consultaCompl_->close();
  consultaCompl_->setParam("NR_PJ", Value::text(ni));
  const bool complemento = AbreConsulta(*consultaCompl_) && !consultaCompl_->isEmpty();
  return principal || complemento;
}

bool TColecaoComprovantePJ::Carrega(TComprovantePJ& comprovante) {
  Abre(comprovante);
  // Runs whatever Abre answered: without a stored row the two texts still have to be emptied.
  CarregaObjeto(comprovante, *consultaPrincipal_);
  return true;
}

void TColecaoComprovantePJ::CarregaObjeto(TObjeto& objeto, Query& consulta) {
  auto& comprovante = dynamic_cast<TComprovantePJ&>(objeto);
  if (!preparada_) return;
  if (consulta.isOpen() && !consulta.isEmpty())
    for (consulta.first(); !consulta.eof(); consulta.next()) {
      const int i = comprovante.IndiceRendimentoMensal(LeTexto(consulta.field("COD_RETENCAO")),
                                                       LeMes(LeTexto(consulta.field("MES"))));
      // A row whose code and month have no line in the proof gives a negative index and is passed
      // over. Lines without a row keep the description they have.
      if (i >= 0) comprovante.RendimentoMensal(i).DefineDescricao(LeTexto(consulta.field("NAT_RENDIMENTO")));
    }
  Query& complemento = *consultaCompl_;
  const bool temCompl = complemento.isOpen() && !complemento.isEmpty();
  comprovante.InformacoesComplementares.AtribuiTexto(temCompl ? LeTexto(complemento.field("INFO_COMPL")) : std::string());
  comprovante.InformacoesComplementaresIN4.AtribuiTexto(temCompl ? LeTexto(complemento.field("INFO_COMPL_IN4"))
                                                                 : std::string());
  // Its values are copied by now. The main query is left open for Existe.
  complemento.close();
}

bool TColecaoComprovantePJ::Existe(TComprovantePJ& comprovante, int indice) {
  if (!preparada_) return false;
  const std::string ni = comprovante.Beneficiario().ObtemNiSemDV();
  // The rows of another beneficiary, or rows a save has since changed, do
  // not answer: read them again.
  if ((!consultaPrincipal_->isOpen() || niAberto_ != ni) && !AbrePara(ni)) return false;
  const TRendimentoMensalPJ& linha = comprovante.RendimentoMensal(indice);
  // The month goes through the same two-digit formatting that Grava uses when it writes, so March
  // is searched as "03".
  return consultaPrincipal_->locate("NR_PJ;COD_RETENCAO;MES", {Value::text(ni), Value::text(linha.Codigo()),
                                                               Value::text(ZerosEsquerda(linha.Mes(), 2))});
}

void TColecaoComprovantePJ::ConfirmaGravacao() {
  // Interactive mode commits at once and does not touch the counter. In bulk mode descriptions and
  // texts count alike, and the commit comes with row 50,001.
  if (interativo_ || ++contador_ > TColecaoComprovantePF::LoteConfirmacao) {
    contador_ = 0;
    ConfirmaMantendo();
  }
}

void TColecaoComprovantePJ::Grava(TComprovantePJ& comprovante) {
  if (!preparada_ || vesk_.ObtemVeskDk().empty() || comprovante.Beneficiario().ObtemNiFormatado().empty()) return;
  const std::string ni = comprovante.Beneficiario().ObtemNiSemDV();
  StoredProcedure& p = *procedimento_;
  bool falhou = false, gravou = false;
  for (int i = 0; i < comprovante.QuantidadeRendimentosMensais(); ++i) {
    TRendimentoMensalPJ& linha = comprovante.RendimentoMensal(i);
    if (!linha.Alterado()) continue;
    std::int64_t excluir = 0;
    // A stored row whose description was emptied is sent with EXCLUIR 1. With a description it
    // goes with 0, whether or not a row exists. An empty description without a row needs no call.
    if (Existe(comprovante, i)) excluir = linha.DescricaoVazia() ? 1 : 0;
    else if (linha.DescricaoVazia()) continue;
    p.clearParams();
    p.setParam("EXCLUIR", Value::integer(excluir));
    p.setParam("NR_PJ", Value::text(ni));
    p.setParam("COD_RETENCAO", Value::text(linha.Codigo()));
    p.setParam("MES", Value::text(ZerosEsquerda(linha.Mes(), 2)));
    p.setParam("NAT_RENDIMENTO", Texto(linha.Descricao(), kTamanhoNatureza));
    if (!ExecutaProcedure(p)) {
      // Descriptions written before the failure are not undone here; the loop ends and the texts
      // are not attempted.
      falhou = true;
      break;
    }
    gravou = true;
    ConfirmaGravacao();
  }
  // Done after a failure too: the rows written before it have already made the open query out of
  // date. The next Existe reads them again.
  if (gravou) {
    consultaPrincipal_->close();
    niAberto_.clear();
  }
  if (falhou) return;
  // The texts are sent on every save that gets this far, without looking at their modified flags.
  StoredProcedure& c = *procedimentoCompl_;
  c.clearParams();
  c.setParam("NR_PJ", Value::text(ni));
  c.setParam("INFO_COMPL", TextoOuNulo(comprovante.InformacoesComplementares.ObtemTexto(), kTamanhoInformacoes));
  c.setParam("INFO_COMPL_IN4", TextoOuNulo(comprovante.InformacoesComplementaresIN4.ObtemTexto(), kTamanhoInformacoes));
  if (ExecutaProcedure(c)) ConfirmaGravacao();
}

} // namespace vesk
