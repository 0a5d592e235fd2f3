/*
 * Lists one year's establishments, adding a condition to the SQL for each filter in use. The
 * statement text and the list of values grow side by side, and the values are bound by position at
 * the end, so an added placeholder needs its value pushed at the same point in the order. The
 * number filter combines with either the name or the letters. The rows are read in a read
 * transaction and copied out as text.
 */
#include "gdlumo/data/cadastro/PesquisaEstabelecimentos.h"

#include "gdlumo/data/cadastro/PadraoPesquisa.h"
#include "platform/table/Transaction.h"

namespace gdlumo {

std::vector<LinhaEstabelecimento> PesquisaEstabelecimentos(const platform::table::Database& banco,
                                                           const FiltroEstabelecimentos& filtro) {
  const std::string escape = kEscapePesquisa;
  std::string sql = "select AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, NoRazaoEstabelecimento, "
                    "InInscrEstabelecimento, NuVinculosEstabelecimento, CoCgcVinculado from bd8emp where AnBase = ?";
  std::vector<std::string> valores{filtro.anoBase};
  // For a typed "123" a kind "2" number has to begin with "00123", the others with "123". The null
  // test needs its own branch, since null <> '2' is not true in SQL.
  if (!filtro.inicioNumero.empty()) {
    // A kind "2" row is matched with "00" in front; a row without a kind
    // like any other.
    sql += " and ((CoCgcCeiEstabelecimento like ?" + escape + " and InInscrEstabelecimento <> '2')" +
           " or (CoCgcCeiEstabelecimento like '00' || ?" + escape + " and InInscrEstabelecimento = '2')" +
           " or (CoCgcCeiEstabelecimento like ?" + escape +
           " and (InInscrEstabelecimento is null or InInscrEstabelecimento = '')))";
    const std::string padrao = PadraoComecaCom(filtro.inicioNumero);
    // One copy of the pattern for each of the three branches.
    valores.insert(valores.end(), {padrao, padrao, padrao});
  }
  if (!filtro.inicioNome.empty()) {
    sql += " and NoRazaoEstabelecimento like ?" + escape;
    valores.push_back(PadraoComecaCom(filtro.inicioNome));
  } else if (!filtro.letra1.empty()) {
    sql += " and ((NoRazaoEstabelecimento like ?" + escape + ") or (NoRazaoEstabelecimento like ?" + escape + "))";
    // Letters "A" and "C" give the patterns "A%" and "C%".
    valores.push_back(PadraoComecaCom(filtro.letra1));
    // One letter: the second test repeats the first (a row without a name
    // never comes with a letter).
    valores.push_back(PadraoComecaCom(filtro.letra2.empty() ? filtro.letra1 : filtro.letra2));
  }
  sql += " order by AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento";

  platform::table::Transaction leitura(banco, {"bd8emp"}, platform::table::Transaction::Mode::Read);
  auto consulta = leitura.prepare(sql);
  // SQL parameters count from 1, the vector from 0.
  for (size_t i = 0; i < valores.size(); ++i) consulta.bindCp1252(static_cast<int>(i + 1), valores[i]);
  std::vector<LinhaEstabelecimento> linhas;
  while (consulta.step())
    linhas.push_back({consulta.columnCp1252(0), consulta.columnCp1252(1), consulta.columnCp1252(2),
                      consulta.columnCp1252(3), consulta.columnCp1252(4), consulta.columnCp1252(5),
                      consulta.columnCp1252(6)});
  return linhas;
}

} // namespace gdlumo
