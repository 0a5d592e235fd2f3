#include "gdlumo/data/cadastro/PesquisaVinculos.h"

#include "gdlumo/data/cadastro/PadraoPesquisa.h"
#include "platform/table/Query.h"

namespace gdlumo {

std::vector<LinhaVinculo> PesquisaVinculos(const platform::table::Database& banco,
                                           const TContextoEstabelecimento& estabelecimento,
                                           const FiltroVinculos& filtro) {
  const std::string escape = kEscapePesquisa;
  platform::table::Query q(banco);
  q.setSql({"Select coPisPasepEmpregado, NoEmpregado, daAdmissaoEmpregado, DaDesligamentoEmpregado, "
            "daNascimentoEmpregado, CoCbo",
            "from bd8Vinc where anbase = :anbase and", "coCgcCeiEstabelecimento = :coCgcCeiEstabelecimento and",
            "CoCgcVinculado = :ceivinculado and", "InInscrEstabelecimento = :tipoinscricao and",
            "NuPrefixoEstabelecimento = :NuPrefixoEstabelecimento"});
  q.setParam("anbase", estabelecimento.anoBase);
  q.setParam("coCgcCeiEstabelecimento", estabelecimento.inscricao);
  q.setParam("ceivinculado", estabelecimento.ceiVinculado);
  q.setParam("tipoinscricao", estabelecimento.tipoInscricao);
  q.setParam("NuPrefixoEstabelecimento", estabelecimento.prefixo);
  if (!filtro.inicioPis.empty()) {
    q.addSql("and CoPisPasepEmpregado like :PPisPasep" + escape);
    q.setParam("PPisPasep", PadraoComecaCom(filtro.inicioPis));
  }
  if (!filtro.inicioNome.empty()) {
    q.addSql("and NoEmpregado like :PNoEmpregado" + escape);
    q.setParam("PNoEmpregado", PadraoComecaCom(filtro.inicioNome));
  } else if (!filtro.letra1.empty()) {
    q.addSql("and ((NoEmpregado like :PLetra1" + escape + ") or (NoEmpregado like :PLetra2" + escape + "))");
    q.setParam("PLetra1", PadraoComecaCom(filtro.letra1));
    q.setParam("PLetra2", PadraoComecaCom(filtro.letra2.empty() ? filtro.letra1 : filtro.letra2));
  }
  q.addSql("order by CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro");
  q.open();
  std::vector<LinhaVinculo> linhas;
  linhas.reserve(static_cast<size_t>(q.recordCount()));
  for (q.first(); !q.eof(); q.next())
    linhas.push_back({q.value("coPisPasepEmpregado"), q.value("NoEmpregado"), q.value("daAdmissaoEmpregado"),
                      q.value("DaDesligamentoEmpregado"), q.value("daNascimentoEmpregado"), q.value("CoCbo")});
  return linhas;
}

} // namespace gdlumo
