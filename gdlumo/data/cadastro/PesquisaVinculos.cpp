/*
 * Lists the employee links of one establishment, with the optional filters added to the SQL when
 * they are set. The fixed part compares five fields, so links under the same number and prefix but
 * with another linked CEI or kind stay out. A PIS filter narrows further together with the name or
 * the letters, and a name takes precedence over letters. Values are collected in placeholder order
 * and bound by that position before the rows are read out.
 */
#include "gdlumo/data/cadastro/PesquisaVinculos.h"

#include "gdlumo/data/cadastro/PadraoPesquisa.h"
#include "platform/table/Transaction.h"

namespace gdlumo {

std::vector<LinhaVinculo> PesquisaVinculos(const platform::table::Database& banco,
                                           const TContextoEstabelecimento& estabelecimento,
                                           const FiltroVinculos& filtro) {
  const std::string escape = kEscapePesquisa;
  std::string sql = "select CoPisPasepEmpregado, NoEmpregado, DaAdmissaoEmpregado, DaDesligamentoEmpregado, "
                    "DaNascimentoEmpregado, CoCbo, NuSequencialRegistro from bd8vinc where AnBase = ? and CoCgcCeiEstabelecimento = ? and "
                    "CoCgcVinculado = ? and InInscrEstabelecimento = ? and NuPrefixoEstabelecimento = ?";
  // Linked CEI and kind come before the prefix here, as in the where above; this is not the
  // three-value order of the establishment's key.
  std::vector<std::string> valores{estabelecimento.anoBase, estabelecimento.inscricao, estabelecimento.ceiVinculado,
                                   estabelecimento.tipoInscricao, estabelecimento.prefixo};
  if (!filtro.inicioPis.empty()) {
    sql += " and CoPisPasepEmpregado like ?" + escape;
    valores.push_back(PadraoComecaCom(filtro.inicioPis));
  }
  if (!filtro.inicioNome.empty()) {
    sql += " and NoEmpregado like ?" + escape;
    valores.push_back(PadraoComecaCom(filtro.inicioNome));
  } else if (!filtro.letra1.empty()) {
    sql += " and ((NoEmpregado like ?" + escape + ") or (NoEmpregado like ?" + escape + "))";
    valores.push_back(PadraoComecaCom(filtro.letra1));
    // With "A" alone both tests use "A%", so the statement keeps its two placeholders filled.
    valores.push_back(PadraoComecaCom(filtro.letra2.empty() ? filtro.letra1 : filtro.letra2));
  }
  // The key's order: PIS, admission, name.
  sql += " order by AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado, "
         "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro";

  platform::table::Transaction leitura(banco, {"bd8vinc"}, platform::table::Transaction::Mode::Read);
  auto consulta = leitura.prepare(sql);
  // The five fixed values take parameters 1 to 5 and the filters follow from 6.
  for (size_t i = 0; i < valores.size(); ++i) consulta.bindCp1252(static_cast<int>(i + 1), valores[i]);
  std::vector<LinhaVinculo> linhas;
  while (consulta.step())
    linhas.push_back({consulta.columnCp1252(0), consulta.columnCp1252(1), consulta.columnCp1252(2),
                      consulta.columnCp1252(3), consulta.columnCp1252(4), consulta.columnCp1252(5),
                      consulta.columnCp1252(6)});
  return linhas;
}

} // namespace gdlumo
