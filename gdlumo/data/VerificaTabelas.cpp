/*
 * Checks the data folder at start, driven by two fixed lists: table files that must exist and
 * indexes that must be in them. VerificaTabelas stops at the first missing table; for a missing
 * index it calls RecriaIndiceInicial, which passes the work to RecriaIndiceEm on the same folder.
 * The answer speaks of the tables alone, as the result of a rebuild is not looked at.
 */
#include "gdlumo/data/VerificaTabelas.h"

#include "gdlumo/data/TabelasEstrutura.h"

#include <string>

namespace gdlumo {

using platform::table::Database;

// The size is part of the type, here and in the header. A name taken out without lowering it would
// leave an empty entry at the end, which would then be tested as a table.
const std::array<std::string_view, 25> kTabelasObrigatorias = {
    "BD8EMP.DB",   "BD8VINC.DB",  "BD8RESP.DB",  "TB8BASE.DB",  "TB8CBO.DB",   "TB8CNAE.DB",  "TB8DESL.DB",
    "TB8FXCEP.DB", "TB8INSTR.DB", "TB8MSG.DB",   "TB8MUNIC.DB", "TB8NACIO.DB", "TB8RACA.DB",  "TB8TPADM.DB",
    "TB8TPSAL.DB", "TBUF.DB",     "TBUFCEP.DB",  "TB8VINC.DB",  "TB8AFAST.DB", "tbEmpreg.db", "tbSindic.db",
    "tbTrab.db",   "PISINDEV.db", "TB8NATJU.DB", "tbDefi.DB"};

// The extension plays no part in finding the table: BD8VINC.PX and BD8VINC.XG0 both lead to
// BD8VINC.DB, and nome tells the two indexes apart. The order of the names in campos is the key's
// order. BD8VINC's primary key starts with the three fields of BD8EMP's, so the links of one
// establishment lie together, which the walk in AnalisaDeclaracao.cpp relies on.
const std::array<IndiceInicial, 25> kIndicesIniciais = {{
    {"BD8EMP.PX", "Main", "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento", ixPrimary},
    {"BD8VINC.PX", "Main",
     "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento;CoPisPasepEmpregado;DaAdmissaoEmpregado;"
     "NoEmpregado;NuSequencialRegistro;CoCgcVinculado;InInscrEstabelecimento;DaDesligamentoEmpregado;CoCbo",
     ixPrimary},
    // The employee form's look-ups by PIS; added to the tables of older
    // installations on their first start.
    {"BD8VINC.XG0", "IPisPasep", "CoPisPasepEmpregado;AnBase", 0},
    {"TB8BASE.PX", "Main", "MeDataBase", ixPrimary},
    {"TB8CBO.PX", "Main", "CoCbo", ixPrimary},
    {"TB8CNAE.PX", "Main", "CoCNAE", ixPrimary},
    {"TB8DESL.PX", "Main", "CoCausaDesligamento", ixPrimary},
    {"TB8FXCEP.PX", "Main", "CoMunicipio", ixPrimary},
    {"TB8INSTR.PX", "Main", "CoInstrucao", ixPrimary},
    {"TB8MSG.PX", "Main", "NuMensagem", ixPrimary},
    {"TB8MUNIC.PX", "Main", "CoMunicipio", ixPrimary},
    {"TB8NACIO.PX", "Main", "CoNacionalidade", ixPrimary},
    {"TB8RACA.PX", "Main", "CoRaca", ixPrimary},
    {"TB8TPADM.PX", "Main", "CoTipoAdmissao", ixPrimary},
    {"TB8TPSAL.PX", "Main", "CoTipoSalarioContratual", ixPrimary},
    {"TBUF.PX", "Main", "CoUF;SgUF", ixPrimary},
    {"TBUF.XG0", "ISgUf", "SgUF", ixCaseInsensitive},
    {"TB8VINC.PX", "Main", "CoVinculo", ixPrimary},
    {"TB8NATJU.PX", "Main", "CoNaturezaJuridica", ixPrimary},
    {"TB8AFAST.PX", "Main", "CoAfastamento", ixPrimary},
    {"tbEmpreg.PX", "Main", "CoCnpjEmpregador", ixPrimary},
    {"tbSindic.PX", "Main", "CoCnpjCentrSindical", ixPrimary},
    {"tbTrab.PX", "Main", "CoCnpjTrabalhadores", ixPrimary},
    {"tbDefi.PX", "Main", "CoTipoDeficiencia", ixPrimary},
    {"PISINDEV.PX", "Main", "CoPisPasep", ixPrimary},
}};

namespace {

std::string tabelaDoIndice(std::string_view arquivo) {
  // Must derive the same name as RecriaIndiceEm does, or the check would look at one table and the
  // rebuild change another.
  return std::string(arquivo.substr(0, arquivo.find('.') + 1)) + "DB";
}

bool temIndice(const Database& banco, const IndiceInicial& indice) {
  try {
    return banco.hasIndex(tabelaDoIndice(indice.arquivo), indice.nome);
  } catch (const platform::table::TableError&) {
    return false; // an unreadable table goes to the rebuild, which reports it
  }
}

} // namespace

bool VerificaTabelas(const std::filesystem::path& pastaDados) {
  Database banco("GDLUMO", pastaDados);
  for (std::string_view tabela : kTabelasObrigatorias)
    if (!banco.tableExists(tabela)) return false;
  // Reached when all tables were found. An index is looked up by name, so one that exists with
  // other fields is left as it is.
  for (const IndiceInicial& indice : kIndicesIniciais)
    if (!temIndice(banco, indice))
      RecriaIndiceInicial(pastaDados, indice.arquivo, indice.nome, indice.campos, indice.opcoes);
  return true;
}

bool RecriaIndiceInicial(const std::filesystem::path& pastaDados, std::string_view tabelaIndice,
                         std::string_view nomeIndice, std::string_view campos, unsigned opcoes) {
  // Options and fields change places on the way: this function takes the fields first,
  // RecriaIndiceEm the options.
  return RecriaIndiceEm(Database("GDLUMO", pastaDados), tabelaIndice, nomeIndice, opcoes, campos);
}

} // namespace gdlumo
