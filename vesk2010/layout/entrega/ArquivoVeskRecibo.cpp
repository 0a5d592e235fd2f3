// The receipt settings keys that TArquivoVesk writes itself (the record
// writers add theirs while the text is written).

#include "vesk2010/layout/entrega/ArquivoVesk.h"

#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/layout/entrega/ValorRecibo.h"
#include "vesk2010/model/declaracao/Responsavel.h"

#include <QDateTime>

#include <string_view>

namespace vesk {

namespace {

// The receipt settings, written key by key until one is refused: the
// refusal stays in failure(), and nothing after it is tried.
class Escrita {
public:
  // The settings object is kept by reference, so it must outlive this writer; both users make the
  // writer as a local of a single method.
  explicit Escrita(platform::IniFile& recibo) : recibo_(recibo) {}
  void write(std::string_view secao, std::string_view chave, std::string_view valor) {
    // Callers need not test each key: after a refusal further calls do nothing, though their
    // arguments are still evaluated.
    if (gravado_) gravado_ = recibo_.write(secao, chave, valor);
  }
  bool Gravado() const { return gravado_; }

private:
  platform::IniFile& recibo_;
  bool gravado_ = true;
};

} // namespace

// Gives up at once when the receipt is already refused. Otherwise the keys go through one Escrita,
// and the outcome is tested once at the end, so false can mean that the keys before the refused
// one were accepted.
bool TArquivoVesk::GravaRecibo(std::int64_t quantidadePF, std::int64_t quantidadePJ, const TTotaisDeclaracao& totais,
                               TVesk& vesk) {
  if (ReciboRecusado()) return false;
  Escrita r(*recibo_);
  // The person type is read from declaracao_, not from vesk as the other declarant keys are.
  const bool pfTrabalho = declaracao_->ObtemContribuinte().TipoNi() == TiposNi::Cpf;
  r.write("Declarante", "IN_PF_PJ", pfTrabalho ? "1" : "2");
  r.write("Declarante", "NR_DECLAR", vesk.ObtemContribuinte().ObtemNiFormatado());
  r.write("Declarante", "NM_DECLAR", vesk.ObtemContribuinte().Nome.ObtemTexto());
  const TNatureza* natureza = vesk.ObtemNatureza();
  // A declaration without a nature is written with code 8, so the key has a number even when the
  // pointer is null.
  r.write("Declarante", "TP_DECLAR", std::to_string(natureza ? natureza->Codigo() : 8));
  const TResponsavel& resp = vesk.ObtemResponsavel();
  r.write("Responsavel", "NM_RESP", resp.Nome.ObtemTexto());
  r.write("Responsavel", "CPF_RESP", resp.ObtemNiFormatado());
  r.write("Responsavel", "RAMAL", resp.Fone.Ramal.ObtemTexto());
  r.write("Responsavel", "TEL_RESP", resp.Fone.Numero.ObtemTextoFormatado());
  r.write("Responsavel", "FAX_RESP", resp.Fax.Numero.ObtemTextoFormatado());
  r.write("Responsavel", "EMAIL_RESP", resp.Email.ObtemTexto());
  r.write("Responsavel", "DDD_RESP", resp.Fone.DDD.ObtemTexto());
  // The clock is read once for both keys; two readings around midnight could pair the old date
  // with the new time.
  const QDateTime agora = QDateTime::currentDateTime();
  r.write("Declaracao", "DT_GERACAO", agora.date().toString("dd/MM/yyyy").toStdString());
  r.write("Declaracao", "HR_GERACAO", agora.time().toString("hh:mm:ss").toStdString());
  r.write("Declaracao", "NR_BENEF_PF", std::to_string(quantidadePF));
  r.write("Declaracao", "NR_BENEF_PJ", std::to_string(quantidadePJ));
  // Totals are passed in ten-thousandths: 12345000 is written as 1234,5.
  r.write("Valores", "VL_REND", ValorRecibo(totais.Rendimentos));
  r.write("Valores", "VL_DEDUC", ValorRecibo(totais.Deducoes));
  r.write("Valores", "VL_IMPOSTO", ValorRecibo(totais.Imposto));
  r.write("ValoresSJ", "VL_COMP_AT", ValorRecibo(totais.CompensacaoAnoAtual));
  r.write("ValoresSJ", "VL_COMP_ANT", ValorRecibo(totais.CompensacaoAnosAnteriores));
  // Three key names from "Valores" come back here with the suspended amounts; the section name
  // alone keeps them apart.
  r.write("ValoresSJ", "VL_REND", ValorRecibo(totais.RendimentosSuspensos));
  r.write("ValoresSJ", "VL_DEDUC", ValorRecibo(totais.DeducoesSuspensas));
  r.write("ValoresSJ", "VL_IMPOSTO", ValorRecibo(totais.ImpostoSuspenso));
  r.write("ValoresSJ", "VL_DEPOSITO", ValorRecibo(totais.DepositoJudicial));
  r.write("Declaracao", "AN_RETENCAO", vesk.ObtemAnoCalendario());
  // DT_EVENTO and TP_EVENTO are written just for a special situation. The other branch does not
  // clear them, so it relies on ENCERRA to tell the two cases apart.
  if (vesk.ObtemSituacaoEspecial()) {
    r.write("Declaracao", "ENCERRA", "SIM");
    r.write("Declaracao", "DT_EVENTO", vesk.ObtemDataEvento());
    r.write("Declaracao", "TP_EVENTO", std::to_string(vesk.TipoEvento));
  } else {
    r.write("Declaracao", "ENCERRA", "NAO");
  }
  // crcFinal_ must have its final value before this method is called, as both keys below carry the
  // same formatted text of it.
  const std::string crc = LeiauteDeclaracao::FormataCRC(crcFinal_);
  r.write("Declaracao", "CRC", crc);
  r.write("Declaracao", "HASH_DECL", crc);
  if (r.Gravado()) return true;
  // Called for its effect, with the result dropped: the answer is false either way.
  ReciboRecusado();
  return false;
}

// Records whether the file is an original or a rectification by choosing the sections and key
// names, not just a value. It follows the same refusal rules as GravaRecibo.
bool TArquivoVesk::GravaReciboTipoArquivo(TVesk& vesk) {
  if (ReciboRecusado()) return false;
  Escrita r(*recibo_);
  const TNatureza* natureza = vesk.ObtemNatureza();
  // A missing nature counts as not public; codes 1 and 2 give "1".
  const bool orgaoPublico = natureza && (natureza->Codigo() == 1 || natureza->Codigo() == 2);
  r.write("Declarante", "OrgaoPublico", orgaoPublico ? "1" : "0");
  const std::string ni = vesk.ObtemContribuinte().ObtemNi();
  const std::string ordem =
      vesk.ObtemContribuinte().TipoNi() == TiposNi::Cnpj ? std::string(TNi::OrdemCnpj(ni)) : std::string("0000");
  const char* encerra = vesk.ObtemSituacaoEspecial() ? "SIM" : "NAO";
  // Anything but exactly "R", an empty type included, is recorded as an original.
  if (vesk.ObtemTipoDeclaracao() == "R") {
    r.write("Retificadora", "RE1", ordem);
    r.write("ExtRetificadora", "ENCERRA1", encerra);
    r.write("Declaracao", "TP_Arquivo", "R");
  } else {
    r.write("Original", "OR1", ordem);
    r.write("ExtOriginal", "ENCERRA1", encerra);
    r.write("Declaracao", "TP_Arquivo", "O");
  }
  if (r.Gravado()) return true;
  ReciboRecusado();
  return false;
}

} // namespace vesk
