/*
 * Copies one row into a TVesk: first the general indicators, then the declarant according to the
 * kind of person, then roles, event, nature, generation date and the responsible person. Several
 * values are set only when the row has them, so an object filled before keeps its old ones there.
 * The natures are assembled before one of them is looked up.
 */
#include "vesk2010/model/declaracao/CabecalhoCatalogo.h"

#include "platform/firebird/FbQuery.h"
#include "vesk2010/model/banco/TextoCampo.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>
#include <string>

namespace vesk {

namespace {

using platform::fb::Value;

// Null, and so a missing column, counts as 0.
int inteiro(const Value& v) { return v.isNull() ? 0 : v.asInt(); }

// A date the engine keeps for "none" is its day zero (30/12/1899) or before.
bool dataPreenchida(const Value& v) {
  if (v.isNull()) return false;
  const platform::fb::DateTime d = v.asDateTime();
  // 30/12/1899 is "none"; 31/12/1899 is the first date that counts as filled.
  return d.year > 1899 || (d.year == 1899 && (d.month > 12 || (d.month == 12 && d.day > 30)));
}

} // namespace

void CarregaCabecalhoCatalogo(TVesk& v, const platform::fb::Query& q) {
  const auto campo = [&](const char* nome) -> Value { return q.hasField(nome) ? q.field(nome) : Value::null(); };
  v.CarregaAnoCalendario(TextoCampo(campo("AN_RETENCA")));
  const std::string tipo = TextoCampo(campo("IN_RETIFIC"));
  // A row without a type is loaded as "O".
  v.CarregaTipoDeclaracao(tipo.empty() ? "O" : tipo);
  v.CarregaSituacaoEspecial(static_cast<std::uint8_t>(inteiro(campo("IN_ENCERRA")) != 0));
  v.DefineNumeroDisquetes(inteiro(campo("NR_DISQUETES")));
  v.DefineNumeroEstabelecimentos(inteiro(campo("NR_ESTABES")));

  TContribuinte& declarante = v.ObtemContribuinte();
  const std::string pessoa = TextoCampo(campo("IN_PF_PJ"));
  const std::string numero = TextoCampo(campo("NR_PF_PJ"));
  // A person's number is cut to its first 9 digits, leaving out the two check digits. Any kind
  // other than "1" or "2" loads neither number nor name.
  if (pessoa == "1") {
    declarante.CarregaBase(numero.substr(0, 9));
    declarante.Nome.CarregaNome(TextoCampo(campo("NM_NM_EMPR")));
    v.ObtemEstabelecimento().CarregaBase(numero.substr(0, 9));
  } else if (pessoa == "2") {
    declarante.CarregaBase(numero.substr(0, 12));
    declarante.Nome.CarregaNome(TextoCampo(campo("NM_NM_EMPR")));
    const std::string respCnpj = TextoCampo(campo("RESP_NO_CNPJ"));
    if (!respCnpj.empty()) v.ObtemResponsavelCnpj().CarregaBase(respCnpj);
    const std::string ordem = TextoCampo(campo("NR_EST_RESP"));
    // The first 8 digits are the company's root and the next 4 the establishment. From
    // 12345678000195, an order of "0003" gives 123456780003; an empty or "0000" order gives
    // 123456780001.
    v.ObtemEstabelecimento().CarregaBase(!ordem.empty() && ordem != "0000" ? numero.substr(0, 8) + ordem
                                                                           : numero.substr(0, 12));
  }
  v.MontaNaturezas();
  v.DefineAdministradorFundos(inteiro(campo("IN_ADM_FC")) == 1 ? 1 : 0);
  v.DefineDepositarioJudicial(inteiro(campo("IN_ADVOGADO")) == 1 ? 1 : 0);
  const Value evento = campo("DATA_EVENTO");
  v.DefineDataEvento(dataPreenchida(evento) ? evento.asString() : std::string());
  if (inteiro(campo("TIPO_EVENTO")) != 0) v.TipoEvento = static_cast<std::int16_t>(inteiro(campo("TIPO_EVENTO")));
  TNatureza* natureza = nullptr;
  if (!campo("IN_NATUREZADECLAR").isNull()) {
    const int codigo = inteiro(campo("IN_NATUREZADECLAR"));
    // The range is tested before the cast, which would otherwise turn 256 into 0 and find the
    // wrong nature.
    if (codigo >= 0 && codigo <= 8) natureza = v.ObtemNaturezas().BuscaNatureza(static_cast<std::uint8_t>(codigo));
  }
  // Nature 8 is the fallback for a null code, one out of range and one that the search does not
  // find.
  v.CarregaNatureza(natureza ? natureza : v.EntradaNatureza(8));
  const Value gera = campo("DATA_GERA");
  if (dataPreenchida(gera)) {
    const platform::fb::DateTime d = gera.asDateTime();
    v.CarregaDataGeracao(QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second)));
  }
  const std::string respPf = TextoCampo(campo("RESP_PF"));
  if (!respPf.empty()) {
    TResponsavel& r = v.ObtemResponsavel();
    r.CarregaBase(respPf);
    r.Nome.CarregaNome(TextoCampo(campo("NM_RESP")));
    r.Fone.DDD.CarregaDDD(TextoCampo(campo("ED_DDD")));
    r.Fone.Numero.CarregaNumero(TextoCampo(campo("ED_TELEFONE")));
    r.Fone.Ramal.CarregaRamal(TextoCampo(campo("ED_RAMAL")));
    // The row's single ED_DDD column serves both telephone and fax.
    r.Fax.DDD.CarregaDDD(TextoCampo(campo("ED_DDD")));
    r.Fax.Numero.CarregaNumero(TextoCampo(campo("ED_FAX")));
    r.Email.CarregaEmail(TextoCampo(campo("ED_EMAIL")));
  }
}

} // namespace vesk
