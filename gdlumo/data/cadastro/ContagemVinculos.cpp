/*
 * Recounts an establishment's links into its bd8emp row and finds or deletes a link that has no
 * PIS. Lookup and deletion share one search, so both settle on the same row for the same
 * arguments. The deletion runs search, delete and recount in one transaction, and the recount
 * leaves the commit to its caller.
 */
#include "gdlumo/data/cadastro/ContagemVinculos.h"

#include "gdlumo/data/ugTextos.h"

#include <string>
#include <vector>

namespace gdlumo {

long long RecontaVinculos(platform::table::Transaction& transacao, const TChaveEstabelecimento& chave) {
  const std::vector<std::string> valores{chave.anoBase, chave.inscricao, chave.prefixo};
  const std::string onde = " from BD8Vinc where AnBase = ? and CoCgcCeiEstabelecimento = ? and "
                           "NuPrefixoEstabelecimento = ?";
  // Both counts share the key condition and its three values, so they cover the same links. With
  // 12 links, 2 of them with a nationality other than '10', the row receives 000012 and 00002.
  long long vinculos = std::stoll(transacao.scalar("select count(*)" + onde, valores));
  // In SQL a null nationality does not satisfy <> '10', so such a link counts only in the total.
  long long estrangeiros = std::stoll(transacao.scalar("select count(*)" + onde + " and CoNacionalidade <> '10'",
                                                       valores));
  transacao.exec("update bd8emp set NuVinculosEstabelecimento = ?, NuEstrangeirosEstabelec = ? "
                 "where AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ?",
                 {CompletaComZeros(std::to_string(vinculos), 6), CompletaComZeros(std::to_string(estrangeiros), 5),
                  chave.anoBase, chave.inscricao, chave.prefixo});
  return vinculos;
}

namespace {

// The link without PIS that a row of the list shows: its rowid, or "".
std::string linhaSemPis(platform::table::Transaction& transacao, const TContextoEstabelecimento& estabelecimento,
                        const LinhaVinculo& linha) {
  // Without a PIS the link is recognised by the other columns the list shows. A null column is
  // compared as empty text, and a PIS of blanks counts as missing. Several links may fit; the
  // fixed order and limit 1 pick a single one.
  return transacao.scalar(
      "select rowid from bd8vinc where AnBase = ? and CoCgcCeiEstabelecimento = ? and "
      "NuPrefixoEstabelecimento = ? and trim(coalesce(CoPisPasepEmpregado, '')) = '' and "
      "coalesce(DaAdmissaoEmpregado, '') = ? and coalesce(NoEmpregado, '') = ? and "
      "coalesce(DaDesligamentoEmpregado, '') = ? and coalesce(CoCbo, '') = ? and "
      "coalesce(CoCgcVinculado, '') = ? and coalesce(InInscrEstabelecimento, '') = ? "
      "order by CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, CoCgcVinculado, "
      "InInscrEstabelecimento, DaDesligamentoEmpregado, CoCbo limit 1",
      {estabelecimento.anoBase, estabelecimento.inscricao, estabelecimento.prefixo, linha.admissao, linha.nome,
       linha.desligamento, linha.cbo, estabelecimento.ceiVinculado, estabelecimento.tipoInscricao});
}

} // namespace

bool ExisteVinculoSemPis(const platform::table::Database& banco, const TContextoEstabelecimento& estabelecimento,
                         const LinhaVinculo& linha) {
  // Looking needs only bd8vinc, and only for reading.
  platform::table::Transaction transacao(banco, {"bd8vinc"}, platform::table::Transaction::Mode::Read);
  return !linhaSemPis(transacao, estabelecimento, linha).empty();
}

std::optional<long long> ExcluiVinculoSemPis(const platform::table::Database& banco,
                                             const TContextoEstabelecimento& estabelecimento,
                                             const LinhaVinculo& linha) {
  // Holds bd8emp as well, because the recount updates the establishment's counters.
  platform::table::Transaction transacao(banco, {"bd8emp", "bd8vinc"});
  std::string linhaVinculo = linhaSemPis(transacao, estabelecimento, linha);
  // Nothing has been changed at this point, so there is nothing to commit.
  if (linhaVinculo.empty()) return std::nullopt;
  transacao.exec("delete from bd8vinc where rowid = ?", {linhaVinculo});
  // Must follow the delete in the same transaction, so that the counts leave the removed link out
  // and are committed together with its removal.
  long long restantes =
      RecontaVinculos(transacao, {estabelecimento.anoBase, estabelecimento.inscricao, estabelecimento.prefixo});
  transacao.commit();
  return restantes;
}

} // namespace gdlumo
