/*
 * Runs three parametrised selects on BD8Vinc through a query object the caller owns. Each function
 * closes whatever the query held, sets its own SQL and parameters, opens it, copies the result
 * into plain values and closes it again, so nothing returned depends on the query. The functions
 * share no state and can be called in any order.
 */
#include "gdlumo/data/cadastro/ConsultasVinculo.h"

namespace gdlumo {

std::optional<DadosPessoais> BuscaDadosPessoais(platform::table::Query& q, const std::string& anoBase,
                                                const std::string& pis) {
  q.close();
  q.setSql({"select NoEmpregado,DaNascimentoEmpregado,CoNacionalidade,",
            "AnChegadaEmpregado,CoInstrucao,NuCartTrabEmpregado,SeCartTrabEmpregado,", "CoTipoRaca,",
            "InDeficienteFisico,", "CoDeficienteFisico,", "InSexo,", "CoCPFEmpregado", "from BD8Vinc",
            "where AnBase = :sAnoBase and", "      CoPisPasepEmpregado = :sPisPasep"});
  q.setParam("sAnoBase", anoBase);
  q.setParam("sPisPasep", pis);
  q.open();
  std::optional<DadosPessoais> dados;
  // No row gives nullopt; a link that exists but has blank fields still gives a value, with those
  // texts empty.
  if (!q.eof())
    dados = DadosPessoais{q.value("NoEmpregado"),         q.value("DaNascimentoEmpregado"),
                          q.value("CoNacionalidade"),     q.value("AnChegadaEmpregado"),
                          q.value("CoInstrucao"),         q.value("NuCartTrabEmpregado"),
                          q.value("SeCartTrabEmpregado"), q.value("CoTipoRaca"),
                          q.value("InDeficienteFisico"),  q.value("CoDeficienteFisico"),
                          q.value("InSexo"),              q.value("CoCPFEmpregado")};
  q.close();
  return dados;
}

std::vector<IdentidadePis> IdentidadesPis(platform::table::Query& q, const std::string& anoBase,
                                          const std::string& pis) {
  q.close();
  q.setSql({"select distinct NoEmpregado, DaNascimentoEmpregado, CoCpfEmpregado", "from BD8Vinc",
            "where AnBase = :sAnoBase and", "      CoPisPasepEmpregado = :sPisPasep"});
  q.setParam("sAnoBase", anoBase);
  q.setParam("sPisPasep", pis);
  q.open();
  std::vector<IdentidadePis> identidades;
  // The select is distinct over all three fields: three links with the same name, birth date and
  // CPF give one element, and two if one of them has another CPF. No link gives an empty vector.
  for (; !q.eof(); q.next())
    identidades.push_back({q.value("NoEmpregado"), q.value("DaNascimentoEmpregado"), q.value("CoCpfEmpregado")});
  q.close();
  return identidades;
}

// There is no condition on AnBase or prefix. A link already stored with these six values is itself
// counted.
long long ContaVinculosIguais(platform::table::Query& q, const IdentificacaoVinculo& v) {
  q.close();
  q.setSql({"select *", "from BD8Vinc", " where  CoPisPasepEmpregado = :sPisPasep and",
            "      CoCgcCeiEstabelecimento = :sInscricao and", "      InInscrEstabelecimento = :tipoinscricao and",
            "      DaDesligamentoEmpregado = :desligamento and", "      CoCbo = :cbo and",
            "      DaAdmissaoEmpregado = :sDataAdm"});
  q.setParam("sPisPasep", v.pis);
  q.setParam("sInscricao", v.inscricao);
  q.setParam("tipoinscricao", v.tipoInscricao);
  q.setParam("desligamento", v.desligamento);
  q.setParam("cbo", v.cbo);
  q.setParam("sDataAdm", v.admissao);
  q.open();
  // Read while the query is open, since it is closed before the return.
  const long long linhas = q.recordCount();
  q.close();
  return linhas;
}

} // namespace gdlumo
