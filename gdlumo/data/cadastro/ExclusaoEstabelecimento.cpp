/*
 * Deletes one establishment's row and then its links inside a single transaction. The links are
 * counted first, because that count fixes the progress maximum and is also the answer. The rowids
 * are then gathered in full before the first link goes, and each link is deleted by its rowid. The
 * progress callback runs while the transaction is open, so an exception from it leaves before the
 * commit.
 */
#include "gdlumo/data/cadastro/ExclusaoEstabelecimento.h"

#include "platform/table/Transaction.h"

#include <vector>

namespace gdlumo {

long long ExcluiEstabelecimento(const platform::table::Database& banco, const TChaveEstabelecimento& chave,
                                const ProgressoExclusao& progresso) {
  // The order follows the placeholders of the count, the update and the first delete: number,
  // year, prefix. The rowid query below asks for the year first and so binds its values one by
  // one.
  const std::vector<std::string> valores{chave.inscricao, chave.anoBase, chave.prefixo};
  platform::table::Transaction transacao(banco, {"bd8emp", "bd8vinc"});
  long long vinculos = std::stoll(transacao.scalar("select count(cocgcceiEstabelecimento) from bd8vinc "
                                                   "where cocgcceiestabelecimento = ? and AnBase = ? and "
                                                   "NuPrefixoEstabelecimento = ?",
                                                   valores));
  // The deletion's pending mark ("1", notice "0501") goes in with the rest:
  // a deletion that fails takes it back too, so none is ever left behind.
  transacao.exec("update bd8emp set InOpcaoAberta = '1' where CoCgcCeiEstabelecimento = ? and AnBase = ? and "
                 "NuPrefixoEstabelecimento = ?",
                 valores);
  transacao.exec("delete from bd8emp where CoCgcCeiEstabelecimento = ? and AnBase = ? and "
                 "NuPrefixoEstabelecimento = ?",
                 valores);
  // With 3 links the maximum is 4 and the calls are (1, 4), (2, 4), (3, 4) and (4, 4).
  const long long maximo = vinculos + 1;
  if (progresso) progresso(1, maximo);
  if (vinculos > 0) {
    std::vector<long long> linhas;
    linhas.reserve(static_cast<size_t>(vinculos));
    {
      // The inner block ends this query before the deletes begin, so no cursor walks bd8vinc while
      // its rows go.
      auto busca = transacao.prepare(
          "select rowid from bd8vinc where AnBase = ? and CoCgcCeiEstabelecimento = ? and "
          "NuPrefixoEstabelecimento = ? order by AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
          "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, CoCgcVinculado, "
          "InInscrEstabelecimento, DaDesligamentoEmpregado, CoCbo");
      busca.bindCp1252(1, chave.anoBase);
      busca.bindCp1252(2, chave.inscricao);
      busca.bindCp1252(3, chave.prefixo);
      while (busca.step()) linhas.push_back(busca.columnInt(0));
    }
    auto exclui = transacao.prepare("delete from bd8vinc where rowid = ?");
    long long posicao = 1;
    for (long long linha : linhas) {
      // A stepped statement has to be reset before it takes a new value.
      exclui.reset();
      exclui.bindInt(1, linha);
      exclui.step();
      if (progresso) progresso(++posicao, maximo);
    }
  }
  transacao.commit();
  return vinculos;
}

} // namespace gdlumo
