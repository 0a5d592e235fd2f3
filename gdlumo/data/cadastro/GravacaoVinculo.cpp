/*
 * Writes or deletes one employee link and brings the establishment's counters up to date in the
 * same transaction. Both entry points first check that the establishment is stored, then change
 * bd8vinc, then call reconta and commit; a return before the commit reports why nothing was kept.
 * The key travels as a list of eleven values matched by position with kCamposChaveVinculo, so
 * callers, ValoresChave and ondeChave have to agree on that order.
 */
#include "gdlumo/data/cadastro/GravacaoVinculo.h"

#include "gdlumo/data/cadastro/ContagemVinculos.h"
#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "platform/table/Transaction.h"

namespace gdlumo {

// ValoresChave lists its values in this same order; changing one without the other would bind
// values to the wrong columns.
const std::array<const char*, 11> kCamposChaveVinculo = {
    "AnBase",      "CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento", "CoPisPasepEmpregado",
    "DaAdmissaoEmpregado",     "NoEmpregado",              "NuSequencialRegistro",
    "CoCgcVinculado",          "InInscrEstabelecimento",   "DaDesligamentoEmpregado", "CoCbo"};

std::vector<std::string> ValoresChave(const TChaveVinculo& c) {
  return {c.anoBase,    c.inscricao,    c.prefixo,       c.pis,          c.admissao, c.nomeEmpregado,
          c.sequencial, c.ceiVinculado, c.tipoInscricao, c.desligamento, c.cbo};
}

namespace {

const char* const kOndeEstabelecimento =
    " where AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ?";

// Joins the eleven fields as " where AnBase = ? and CoCgcCeiEstabelecimento = ? and ...", one
// placeholder per key value.
std::string ondeChave() {
  std::string onde;
  for (const char* campo : kCamposChaveVinculo) onde += (onde.empty() ? " where " : " and ") + std::string(campo) + " = ?";
  return onde;
}

// The counters written into the establishment's row.
ResultadoGravacao reconta(platform::table::Transaction& transacao, const TChaveEstabelecimento& estabelecimento) {
  // situacao keeps its default, Gravado, so this result belongs to the success path.
  ResultadoGravacao r;
  r.vinculos = RecontaVinculos(transacao, estabelecimento);
  // The leading zero lets an empty counter parse as 0 and does not alter a stored one: "00012"
  // becomes "000012", still 12.
  r.estrangeiros = std::stoll(
      "0" + transacao.scalar(std::string("select NuEstrangeirosEstabelec from bd8emp") + kOndeEstabelecimento,
                             {estabelecimento.anoBase, estabelecimento.inscricao, estabelecimento.prefixo}));
  return r;
}

bool existeEstabelecimento(platform::table::Transaction& transacao, const TChaveEstabelecimento& e) {
  return transacao.scalar(std::string("select count(*) from bd8emp") + kOndeEstabelecimento,
                          {e.anoBase, e.inscricao, e.prefixo}) != "0";
}

} // namespace

ResultadoGravacao GravaVinculo(const platform::table::Database& banco, const TChaveEstabelecimento& estabelecimento,
                               const std::map<std::string, std::string>& campos,
                               const std::optional<std::vector<std::string>>& anterior) {
  std::vector<std::string> tabelas{"bd8emp", "bd8vinc"};
  for (const std::string& t : TabelasCodigos("bd8vinc")) tabelas.push_back(t);
  platform::table::Transaction transacao(banco, tabelas);
  if (!existeEstabelecimento(transacao, estabelecimento)) return {SituacaoGravacao::SemEstabelecimento};
  std::vector<std::string> valores;
  std::string nomes, marcas, sets;
  // One pass builds the pieces for both statements, so names, placeholders and values share the
  // map's order. CoCbo and NoEmpregado give "CoCbo", "NoEmpregado" for the names and ?, ? for the
  // marks.
  for (const auto& [campo, valor] : campos) {
    const std::string nome = "\"" + campo + "\"";
    nomes += (nomes.empty() ? "" : ", ") + nome;
    marcas += marcas.empty() ? "?" : ", ?";
    sets += (sets.empty() ? "" : ", ") + nome + " = ?";
    valores.push_back(valor);
  }
  // The row written, whose codes get their descriptions from the code
  // tables below.
  std::string linha;
  try {
    if (!anterior) {
      transacao.exec("insert into bd8vinc (" + nomes + ") values (" + marcas + ")", valores);
      linha = transacao.scalar("select last_insert_rowid()");
    } else {
      // The rowid is fetched under the old key before the update, because the update may change
      // key fields and the old key would then find nothing.
      linha = transacao.scalar("select rowid from bd8vinc" + ondeChave(), *anterior);
      // The new values fill the set list, then the old key fills the where.
      valores.insert(valores.end(), anterior->begin(), anterior->end());
      if (linha.empty() || transacao.exec("update bd8vinc set " + sets + ondeChave(), valores) == 0)
        return {SituacaoGravacao::SemVinculo};
    }
  } catch (const platform::table::KeyViolation&) {
    return {SituacaoGravacao::ChaveDuplicada};
  }
  DescreveCodigos(transacao, "bd8vinc", "rowid = ?", {linha});
  ResultadoGravacao r = reconta(transacao, estabelecimento);
  transacao.commit();
  return r;
}

ResultadoGravacao ExcluiVinculo(const platform::table::Database& banco, const TChaveEstabelecimento& estabelecimento,
                                const std::vector<std::string>& chave) {
  // The code tables are not needed here, since no description is written.
  platform::table::Transaction transacao(banco, {"bd8emp", "bd8vinc"});
  if (!existeEstabelecimento(transacao, estabelecimento)) return {SituacaoGravacao::SemEstabelecimento};
  // A key that matches nothing is not an error: the recount and the commit still follow.
  transacao.exec("delete from bd8vinc" + ondeChave(), chave);
  ResultadoGravacao r = reconta(transacao, estabelecimento);
  transacao.commit();
  return r;
}

} // namespace gdlumo
