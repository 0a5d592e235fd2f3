// The two link checks that look beyond the link: the same employment twice
// in one registration, and one PIS carried by different persons. Both are
// answered by local SQL over the run's links table, run as seldom as
// possible; each link only walks the small result.
#include "gdlumo/data/analise/ExecucaoAnalise.h"

namespace gdlumo {

namespace {
constexpr auto E = Severidade::Erro;
constexpr auto V = TipoRegistro::Vinculo;
} // namespace

// Looks up the current link in one grouped result. Rows are grouped by establishment and by the
// four fields compared below, so a link stored three times gives one row with numOcur 3, and each
// of the three links finds that row and logs itself once.
void ExecucaoAnalise::consisteVinculoDuplicado() {
  const std::string pis = v("CoPisPasepEmpregado");
  const std::string admissao = v("DaAdmissaoEmpregado");
  const std::string desligamento = v("DaDesligamentoEmpregado");
  const std::string cbo = v("CoCbo");
  const std::string inscricao = v("CoCgcCeiEstabelecimento");
  const std::string tipo = v("InInscrEstabelecimento");
  auto& q = *qryDuplicado_;
  // The result holds the duplicates of one establishment, so it is asked for again only on the
  // first call or when the number or its kind changes; further links of the same establishment
  // reuse the open query.
  if (duplicadoPendente_ || inscricao != duplicadoInscricao_ || tipo != duplicadoTipo_) {
    q.close();
    q.setSql({"select CoCgcCeiEstabelecimento, InInscrEstabelecimento,  CoPisPasepEmpregado, DaAdmissaoEmpregado, "
              "DaDesligamentoEmpregado, ",
              " CoCbo,", " count(CoPisPasepEmpregado) as numOcur",
              parametros_.doArquivo ? "from te8vinc" : " from BD8Vinc", " where CoCgcCeiEstabelecimento = :inscricao and",
              " InInscrEstabelecimento = :tipoinscr",
              " group by CoCgcCeiEstabelecimento, InInscrEstabelecimento, CoPisPasepEmpregado,",
              " DaAdmissaoEmpregado, DaDesligamentoEmpregado, CoCbo", "HAVING ( COUNT(CoPisPasepEmpregado) > 1 )"});
    q.setParam("inscricao", inscricao);
    q.setParam("tipoinscr", tipo);
    q.open();
    duplicadoPendente_ = false;
    duplicadoInscricao_ = inscricao;
    duplicadoTipo_ = tipo;
  }
  // The query stays open between links and the previous link left it at its end, so each link
  // starts again from the first row.
  for (q.first(); !q.eof(); q.next()) {
    if (q.value("CoPisPasepEmpregado") != pis || q.value("DaAdmissaoEmpregado") != admissao ||
        q.value("DaDesligamentoEmpregado") != desligamento || q.value("CoCbo") != cbo || q.intValue("numOcur") <= 1)
      continue;
    // Only a run over te8vinc also logs the record's sequential number.
    if (parametros_.doArquivo) registra(E, V, "1671", "1662", v("NuSequencialRegistro"));
    registra(E, V, "1671", "1624", pis);
    registra(E, V, "1671", "1625", v("NoEmpregado"));
    registra(E, V, "1671", "1632", admissao);
    registra(E, V, "1671", "1640", desligamento);
    registra(E, V, "1671", "1637", cbo);
    conta();
  }
}

void ExecucaoAnalise::consisteIdentidadePis() {
  auto& q = *qryIdentidade_;
  if (identidadePendente_) {
    const char* tabela = parametros_.doArquivo ? "te8vinc" : "BD8Vinc";
    q.close();
    // The subquery lets through a PIS held by more than one link even when name, birth date and
    // CPF agree; distinct then reduces those links to their different identities. Telling real
    // differences apart is left to the loop at the end.
    q.setSql({"select distinct CoPisPasepEmpregado, NoEmpregado, DaNascimentoEmpregado, CoCpfEmpregado",
              parametros_.doArquivo ? "from te8vinc" : " from BD8Vinc",
              std::string(" where CoPisPasepEmpregado in (Select CoPisPasepEmpregado from ") + tabela +
                  " group by CoPisPasepEmpregado",
              " HAVING ( COUNT(CoPisPasepEmpregado) > 1 ))"});
    q.open();
    identidadePendente_ = false;
    // Kept by PIS, in the query's order, so each link reads only its own.
    identidades_.clear();
    // The rows are copied out once, so the query can be closed and later links need no SQL.
    for (q.first(); !q.eof(); q.next())
      identidades_.emplace(q.value("CoPisPasepEmpregado"),
                           Identidade{q.value("NoEmpregado"), q.value("DaNascimentoEmpregado"),
                                      q.value("CoCpfEmpregado")});
    q.close();
  }
  const std::string pis = v("CoPisPasepEmpregado");
  const std::string nome = v("NoEmpregado");
  const std::string nascimento = v("DaNascimentoEmpregado");
  const std::string cpf = v("CoCpfEmpregado");
  auto [de, ate] = identidades_.equal_range(pis);
  for (auto it = de; it != ate; ++it) {
    const Identidade& outra = it->second;
    // The link's own identity is among the rows and is passed over. A PIS with three identities
    // thus logs two groups for each of its links, and a PIS whose links agree logs none.
    if (outra.nascimento == nascimento && outra.nome == nome && outra.cpf == cpf) continue;
    if (parametros_.doArquivo) registra(E, V, "3761", "1662", v("NuSequencialRegistro"));
    registra(E, V, "3761", "1624", pis);
    registra(E, V, "3761", "1625", nome);
    registra(E, V, "3761", "1631", cpf);
    registra(E, V, "3761", "1626", nascimento);
    conta();
  }
}

} // namespace gdlumo
