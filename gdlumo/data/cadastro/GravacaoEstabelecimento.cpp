/*
 * Saves an edited establishment and answers its recounted totals. GravaEstabelecimento works in a
 * fixed order within one transaction: check the row, drop the links if asked, write the fields and
 * their code descriptions, recount, read the counters back, copy a changed linked CEI into the
 * links, commit. The recount comes after the deletion so that the counters no longer include the
 * links just removed. ExisteEstabelecimento is a separate read, independent of that sequence.
 */
#include "gdlumo/data/cadastro/GravacaoEstabelecimento.h"

#include "gdlumo/data/cadastro/ContagemVinculos.h"
#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "platform/table/Query.h"
#include "platform/table/Transaction.h"

#include <vector>

namespace gdlumo {

namespace {

// The same test without the where, as DescreveCodigos takes a bare condition.
const char* const kCondicaoChave = "AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ?";
const char* const kOndeChave = " where AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ?";

} // namespace

std::optional<ContagemEstabelecimento> GravaEstabelecimento(const platform::table::Database& banco,
                                                            const TChaveEstabelecimento& chave,
                                                            const GravacaoEstabelecimento& gravacao) {
  const std::vector<std::string> valoresChave{chave.anoBase, chave.inscricao, chave.prefixo};
  std::vector<std::string> tabelas{"bd8emp", "bd8vinc"};
  // The code tables are named up front because DescreveCodigos works through this same
  // transaction.
  for (const std::string& t : TabelasCodigos("bd8emp")) tabelas.push_back(t);
  platform::table::Transaction transacao(banco, tabelas);
  // Leaving here skips the commit. Without the check, an update of a missing row would change
  // nothing and go unnoticed.
  if (transacao.scalar(std::string("select count(*) from bd8emp") + kOndeChave, valoresChave) == "0")
    return std::nullopt;
  if (gravacao.excluiVinculos) transacao.exec(std::string("delete from bd8vinc") + kOndeChave, valoresChave);

  if (!gravacao.campos.empty()) {
    std::string sets;
    std::vector<std::string> valores;
    // Fields CoCnae2 and SgUf give "CoCnae2" = ?, "SgUf" = ? with their two values in the same
    // order.
    for (const auto& [campo, valor] : gravacao.campos) {
      sets += (sets.empty() ? "" : ", ") + ("\"" + campo + "\" = ?");
      valores.push_back(valor);
    }
    // The key's placeholders stand after those of the set list, so its values go last.
    valores.insert(valores.end(), valoresChave.begin(), valoresChave.end());
    transacao.exec("update bd8emp set " + sets + kOndeChave, valores);
    // The descriptions of the codes as written, from the code tables.
    DescreveCodigos(transacao, "bd8emp", kCondicaoChave, valoresChave);
  }
  RecontaVinculos(transacao, chave);

  ContagemEstabelecimento contagem;
  contagem.vinculos =
      transacao.scalar(std::string("select NuVinculosEstabelecimento from bd8emp") + kOndeChave, valoresChave);
  contagem.estrangeiros =
      transacao.scalar(std::string("select NuEstrangeirosEstabelec from bd8emp") + kOndeChave, valoresChave);

  auto vinculado = gravacao.campos.find("CoCgcVinculado");
  // A field absent from campos counts as unchanged, and the links keep their CEI.
  if (vinculado != gravacao.campos.end() && vinculado->second != gravacao.ceiVinculadoAnterior)
    transacao.exec("update BD8Vinc set CoCgcVinculado = ? where AnBase = ? and CoCgcCeiEstabelecimento = ? and "
                   "InInscrEstabelecimento = ? and NuPrefixoEstabelecimento = ?",
                   {vinculado->second, chave.anoBase, chave.inscricao, gravacao.tipoInscricaoVinculos, chave.prefixo});
  transacao.commit();
  return contagem;
}

bool ExisteEstabelecimento(const platform::table::Database& banco) {
  platform::table::Query consulta(banco);
  // A count gives one row even on an empty table, so there is a value to read.
  consulta.setSql({"Select count(*) as numEstab from bd8emp"});
  consulta.open();
  return consulta.intValue("numEstab") >= 1;
}

} // namespace gdlumo
