#include "gdlumo/data/cadastro/PesquisaEstabelecimentos.h"

#include "gdlumo/data/cadastro/PadraoPesquisa.h"
#include "platform/table/Query.h"

namespace gdlumo {

std::vector<LinhaEstabelecimento> PesquisaEstabelecimentos(const platform::table::Database& banco,
                                                           const FiltroEstabelecimentos& filtro) {
  const std::string escape = kEscapePesquisa;
  platform::table::Query q(banco);
  q.setSql({"Select anbase, coCgcCeiEstabelecimento, NuPrefixoEstabelecimento,",
            "NoRazaoEstabelecimento, InInscrEstabelecimento, NuVinculosEstabelecimento, coCgcVinculado",
            "from bd8emp where anbase = :anbase"});
  q.setParam("anbase", filtro.anoBase);
  if (!filtro.inicioNumero.empty()) {
    // A kind "2" row is matched with "00" in front; a row without a kind
    // (blank, stored as an empty text) like any other.
    q.addSql("and((CoCgcCeiEstabelecimento like :PCgcCei" + escape + " and InInscrEstabelecimento <> \"2\")");
    q.addSql("or (CoCgcCeiEstabelecimento like \"00\"+:PCgcCei" + escape + " and InInscrEstabelecimento = \"2\")");
    q.addSql("or (CoCgcCeiEstabelecimento like :PCgcCei" + escape + " and InInscrEstabelecimento is null ))");
    q.setParam("PCgcCei", PadraoComecaCom(filtro.inicioNumero));
  }
  if (!filtro.inicioNome.empty()) {
    q.addSql("and NoRazaoEstabelecimento like :PRazaoEstab" + escape);
    q.setParam("PRazaoEstab", PadraoComecaCom(filtro.inicioNome));
  } else if (!filtro.letra1.empty()) {
    q.addSql("and ((NoRazaoEstabelecimento like :PLetra1" + escape + ") or (NoRazaoEstabelecimento like :PLetra2" +
             escape + "))");
    q.setParam("PLetra1", PadraoComecaCom(filtro.letra1));
    // One letter: the second test repeats the first (a blank name never
    // matches an empty pattern's row).
    q.setParam("PLetra2", PadraoComecaCom(filtro.letra2.empty() ? filtro.letra1 : filtro.letra2));
  }
  q.addSql("order by coCgcCeiEstabelecimento, NuPrefixoEstabelecimento");
  q.open();
  std::vector<LinhaEstabelecimento> linhas;
  linhas.reserve(static_cast<size_t>(q.recordCount()));
  for (q.first(); !q.eof(); q.next())
    linhas.push_back({q.value("anbase"), q.value("coCgcCeiEstabelecimento"), q.value("NuPrefixoEstabelecimento"),
                      q.value("NoRazaoEstabelecimento"), q.value("InInscrEstabelecimento"),
                      q.value("NuVinculosEstabelecimento"), q.value("coCgcVinculado")});
  return linhas;
}

} // namespace gdlumo
