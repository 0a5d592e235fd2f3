/*
 * Turns stored establishments and employment links into fixed-width list items, and the ticked
 * keys back into one report statement. The item functions lay the fields out by column and
 * InscricaoDoItem and PrefixoDoItem cut the key from those same columns, so the layout and its two
 * readers must change together. The employee list and the report take their sort column from the
 * same function and compare prefixes the same way.
 */
#include "gdlumo/ui/impressao/ConsultaImpressao.h"

#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugListas.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"

namespace gdlumo {

namespace {

const char* const kSemPis = "00000000000";

// The result is pasted into order by clauses, where a parameter cannot stand for a column, so it
// must stay one of these fixed names.
std::string colunaOrdem(OrdemImpressao ordem) {
  switch (ordem) {
  case OrdemImpressao::Nome: return "NoEmpregado";
  case OrdemImpressao::UsoEmpresa: return "TxUsoEmpregado";
  case OrdemImpressao::Pis: break;
  }
  return "CoPisPasepEmpregado";
}

// A prefix compared trimmed: an empty one may be stored as null, "" or
// blanks.
std::string prefixoAparado(const std::string& tabela) {
  // With an empty table name the column stands unqualified, as the single-table query needs; the
  // join has the column on both sides and must pass "Empresa" or "Vinculo".
  return "trim(coalesce(" + tabela + (tabela.empty() ? "" : ".") + "NuPrefixoEstabelecimento, ''))";
}

} // namespace

TTabelasImpressao TabelasDeclaracao() { return {"BD8Emp", "BD8Vinc", "BD8Resp"}; }
TTabelasImpressao TabelasConsulta() { return {"Te8Emp", "Te8Vinc", "Te8Resp"}; }

std::string TextoOrdem(OrdemImpressao ordem) {
  switch (ordem) {
  case OrdemImpressao::Nome: return "Nome do empregado";
  case OrdemImpressao::UsoEmpresa: return "Para uso da empresa";
  case OrdemImpressao::Pis: break;
  }
  return platform::utf8ToCp1252("código PIS/PASEP");
}

std::string ItemEstabelecimento(const TEstabelecimentoImpressao& e) {
  // Columns 1-18 hold the registration, 23-24 the prefix, and the name starts at 29. An empty
  // prefix still fills its two columns, so the name keeps its place.
  return CompletaComBrancos(FormataCnpjCei(Apara(e.inscricao), e.tipo), 18) + "    " +
         CompletaComBrancos(e.prefixo, 2) + "    " + e.nome;
}

std::string InscricaoDoItem(const std::string& item) {
  // A registration shown with fewer than 14 digits gets its zeros back here, because the queries
  // compare the 14-character key exactly.
  return CompletaComZeros(Apara(RetiraMascara(Copia(item, 1, 18))), 14);
}

// Column 23 is 18 + 4 + 1, counted from 1. An empty prefix comes back as two blanks, so the
// queries trim it before comparing.
std::string PrefixoDoItem(const std::string& item) { return Copia(item, 23, 2); }

std::string ItemEmpregado(const TEmpregadoImpressao& e, OrdemImpressao ordem) {
  const std::string pis = FormataPis(e.pis);
  const std::string data = FormataData(e.admissao);
  const std::string nome = CompletaComBrancos(e.nome, 30);
  switch (ordem) {
  case OrdemImpressao::Nome: return nome + "  " + pis + "  " + data + "  " + e.uso;
  case OrdemImpressao::UsoEmpresa: return CompletaComBrancos(e.uso, 13) + "  " + pis + "  " + data + "  " + e.nome;
  case OrdemImpressao::Pis: break;
  }
  return pis + "  " + data + "  " + nome + "  " + e.uso;
}

std::vector<TEstabelecimentoImpressao> LeEstabelecimentosImpressao(const platform::table::Database& banco,
                                                                   const TTabelasImpressao& tabelas,
                                                                   const std::string& anoBase) {
  std::vector<TEstabelecimentoImpressao> lista;
  // A missing table counts as no establishments, not as an error.
  if (!banco.tableExists(tabelas.estabelecimentos)) return lista;
  platform::table::Query q(banco);
  q.setSql({"Select coCgcCeiEstabelecimento, NuPrefixoEstabelecimento, ",
            "NoRazaoEstabelecimento, InInscrEstabelecimento ",
            "from " + tabelas.estabelecimentos + " where Anbase = :AnBase"});
  q.setParam("AnBase", anoBase);
  q.open();
  for (q.first(); !q.eof(); q.next())
    lista.push_back({q.value("CoCgcCeiEstabelecimento"), q.value("NuPrefixoEstabelecimento"),
                     q.value("NoRazaoEstabelecimento"), q.value("InInscrEstabelecimento")});
  return lista;
}

TEmpregadosImpressao LeEmpregadosImpressao(const platform::table::Database& banco, const TTabelasImpressao& tabelas,
                                           const std::string& anoBase, const std::string& inscricao,
                                           const std::string& prefixo, OrdemImpressao ordem) {
  TEmpregadosImpressao r;
  if (!banco.tableExists(tabelas.vinculos)) return r;
  platform::table::Query q(banco);
  q.setSql({"Select CoPisPasepEmpregado, NoEmpregado, DaAdmissaoEmpregado, TxUsoEmpregado ",
            "from " + tabelas.vinculos + " where cocgcceiestabelecimento =:cocgcceiestabelecimento",
            "and " + prefixoAparado("") + " = :NuPrefixo and Anbase = :AnBase",
            "order by " + colunaOrdem(ordem) + " ASC"});
  q.setParam("cocgcceiestabelecimento", inscricao);
  // Trimmed like the column side, so the two blanks read from an item match a prefix stored as
  // null.
  q.setParam("NuPrefixo", Apara(prefixo));
  q.setParam("AnBase", anoBase);
  q.open();
  // Taken before the loop cuts the list: with 9000 links total is 9000 and itens holds 8001, which
  // lets a caller notice the cut.
  r.total = q.recordCount();
  for (q.first(); !q.eof() && r.itens.size() < kLimiteItensEmpregados; q.next())
    r.itens.push_back({q.value("CoPisPasepEmpregado"), q.value("DaAdmissaoEmpregado"), q.value("NoEmpregado"),
                       q.value("TxUsoEmpregado")});
  return r;
}

void MontaConsultaImpressao(platform::table::Query& consulta, const TTabelasImpressao& tabelas,
                            const std::string& anoBase, OrdemImpressao ordem,
                            const std::vector<TChaveImpressao>& estabelecimentos,
                            const std::vector<TEmpregadoImpressao>* empregados) {
  // Clears what an earlier call left, since addSql below appends line by line.
  consulta.close();
  consulta.clearSql();
  std::vector<std::vector<std::string>> chaves;
  // The prefix is trimmed here because E.Prefixo is compared as it stands further down.
  for (const TChaveImpressao& c : estabelecimentos) chaves.push_back({c.inscricao, Apara(c.prefixo)});
  consulta.setTempTable("MarcaEstabelecimento", {"Inscricao", "Prefixo"}, std::move(chaves));
  consulta.addSql("select *");
  // The responsible table is joined without a condition, so its columns repeat on every row; one
  // row per link holds only while that table has a single row.
  consulta.addSql("from " + tabelas.responsavel + " Responsavel, " + tabelas.estabelecimentos + " Empresa LEFT JOIN " +
                  tabelas.vinculos + " Vinculo");
  consulta.addSql("ON Empresa.AnBase = Vinculo.AnBase");
  consulta.addSql("and Empresa.CoCgcCeiEstabelecimento = Vinculo.CoCgcCeiEstabelecimento");
  consulta.addSql("and " + prefixoAparado("Empresa") + " = " + prefixoAparado("Vinculo"));
  // This test belongs to the ON clause: in the where clause it would drop an establishment with no
  // matching link, and the LEFT JOIN would act as an inner one. An empty list is not the same as
  // null: it matches no link, and each establishment prints once with empty link columns.
  if (empregados) {
    std::vector<std::vector<std::string>> vinculos;
    for (const TEmpregadoImpressao& e : *empregados) vinculos.push_back({e.pis, e.admissao, e.nome});
    consulta.setTempTable("MarcaVinculo", {"Pis", "Admissao", "Nome"}, std::move(vinculos));
    consulta.addSql("and exists (select 1 from MarcaVinculo M where M.Pis = Vinculo.CoPisPasepEmpregado");
    consulta.addSql("and M.Admissao = Vinculo.DaAdmissaoEmpregado");
    consulta.addSql(std::string("and (M.Pis <> '") + kSemPis + "' or M.Nome = Vinculo.NoEmpregado))");
  }
  consulta.addSql("where Empresa.AnBase = :sAnoBase");
  // With exists, a key ticked twice still gives each row once, which a plain join to the key table
  // would not.
  consulta.addSql("and exists (select 1 from MarcaEstabelecimento E where E.Inscricao = Empresa.CoCgcCeiEstabelecimento");
  consulta.addSql("and E.Prefixo = " + prefixoAparado("Empresa") + ")");
  consulta.addSql("order by Empresa.CoCgcCeiEstabelecimento, Empresa.NuPrefixoEstabelecimento, Vinculo." +
                  colunaOrdem(ordem));
  consulta.setParam("sAnoBase", anoBase);
}

} // namespace gdlumo
