/*
 * Answers code lookups from one in-memory copy of CODRET shared by all objects of the process, and
 * opens the code lists straight from the database. CarregaCodigo tries the object's own last row,
 * then Localiza, which reloads the shared copy if the control connection has changed and searches
 * from the closest match to the loosest. Each row found passes through CopiaLinha, which applies
 * the owner's rule set and refreshes the last row. The shared copy has no lock.
 */
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"

#include "vesk2010/model/declaracao/Vesk.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace vesk {

using platform::fb::Value;

// One row as the table has it. The deduction text stays undecoded because its meaning depends on
// the owner's Regras2007, while the rows are shared between owners.
struct TColecaoCodigoRetencao::Linha {
  std::string ano, codigo, pfPjAmbos, resumo, regime, comprovante, anexo, deducao, naturezas;
  bool in4 = false, subJudice = false;
};

namespace {

using Linha = TColecaoCodigoRetencao::Linha;

std::string Texto(const Value& v) {
  std::string t = v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();  // CHAR columns come padded
  return t;
}

Linha LeLinha(const platform::fb::Query& q) {
  Linha l;
  l.ano = Texto(q.field("ANO"));
  l.codigo = Texto(q.field("COD_RETENCAO"));
  l.pfPjAmbos = Texto(q.field("PF_PJ_AMBOS"));
  l.resumo = Texto(q.field("RESUMO"));
  l.regime = Texto(q.field("REGIME"));
  l.comprovante = Texto(q.field("COMPROVANTE"));
  l.anexo = Texto(q.field("ANEXO"));
  l.deducao = Texto(q.field("DEDUCAO"));
  l.in4 = q.field("IN4").asBool();
  l.subJudice = q.field("SUBJUDICE").asBool();
  l.naturezas = Texto(q.field("NAT_DECLARANTE"));
  return l;
}

// The whole table in memory, indexed as the three lookups read it: by year
// and code (rows in sheet order) and by code (rows in year, then sheet order).
struct Tabela {
  // Database, file name and connection number together tell which connection the rows came from;
  // Localiza compares all three.
  const platform::fb::Database* banco = nullptr;
  std::string arquivo;
  std::uint64_t conexao = 0;
  bool carregada = false;
  std::vector<Linha> linhas;
  // Both indexes point into linhas, so that vector must not grow or be reordered once they are
  // filled.
  std::unordered_map<std::string, std::vector<const Linha*>> porAnoCodigo;
  std::unordered_map<std::string, std::vector<const Linha*>> porCodigo;
  int leituras = 0;
};

Tabela& tabela() {
  static Tabela t;
  return t;
}

// With the separator, year and code cannot run into each other: "2005" and "5928" give
// "2005|5928".
std::string Chave(const std::string& ano, const std::string& codigo) { return ano + '|' + codigo; }

} // namespace

TColecaoCodigoRetencao::TColecaoCodigoRetencao(TVeskAnexo* dono) : dono_(dono) {
  AbreBancoControle();
  // Leaves cache_ null, which is how CarregaCodigo and Localiza know that this object cannot look
  // anything up.
  if (BancoDeclaracaoInutilizavel()) return;
  cache_ = std::make_unique<TCodigoRetencao>();
  consultaPrincipal_->setTransaction(transacaoControle_.get());
  // The lookups depend on this order: the first row of a year and code is its lowest sheet, and
  // the first row of a code is its earliest year.
  consultaPrincipal_->setSql("Select * from CODRET order by ANO, cod_retencao, ANEXO");
}

TColecaoCodigoRetencao::~TColecaoCodigoRetencao() = default;

int TColecaoCodigoRetencao::LeiturasTabela() { return tabela().leituras; }

bool TColecaoCodigoRetencao::EhAnexo() const { return !dono_ || !dono_->EhDeclarante(); }

bool TColecaoCodigoRetencao::AbreCursor(Query& consulta, int) {
  consulta.close();
  return AbreConsulta(consulta);
}

bool TColecaoCodigoRetencao::CarregaCodigo(TCodigoRetencao& linha) {
  if (!cache_) return false;
  // The cached row carries the keys of the row found, not those asked for. A lookup answered from
  // another sheet or year therefore misses here when repeated with the same request. A hit leaves
  // Nivel() as the last search set it.
  if (temCache_ && linha.Ano == cache_->Ano && linha.Anexo() == cache_->Anexo() &&
      linha.Codigo() == cache_->Codigo()) {
    cache_->CopiaPara(linha);
    return true;
  }
  return Localiza(linha);
}

bool TColecaoCodigoRetencao::Localiza(TCodigoRetencao& linha) {
  // A search that fails leaves the level at 0.
  nivel_ = 0;
  if (!cache_ || BancoControleInutilizavel()) return false;
  Tabela& t = tabela();
  const std::uint64_t conexao = bancoControle_ ? bancoControle_->generation() : 0;
  if (!t.carregada || t.conexao != conexao || t.banco != bancoControle_ ||
      (bancoControle_ && t.arquivo != bancoControle_->fileName())) {
    // The table is read whole once; another control connection (a restored
    // backup, another file) reads it again.
    if (!AbreCursor(*consultaPrincipal_, 1)) return false;
    // Filled apart from the shared table, which stays whole until the new one is complete; the
    // count of reads is carried over.
    Tabela nova;
    nova.leituras = t.leituras + 1;
    nova.linhas.reserve(static_cast<std::size_t>(consultaPrincipal_->recordCount()));
    for (consultaPrincipal_->first(); !consultaPrincipal_->eof(); consultaPrincipal_->next())
      nova.linhas.push_back(LeLinha(*consultaPrincipal_));
    consultaPrincipal_->close();
    // Pointers are taken only now that all rows are in, since a push_back that outgrew the reserve
    // would move the rows and leave earlier pointers dangling.
    for (const Linha& l : nova.linhas) {
      nova.porAnoCodigo[Chave(l.ano, l.codigo)].push_back(&l);
      nova.porCodigo[l.codigo].push_back(&l);
    }
    nova.conexao = conexao;
    nova.banco = bancoControle_;
    nova.arquivo = bancoControle_ ? bancoControle_->fileName() : std::string();
    nova.carregada = true;
    // Moving the vector hands over its storage, so the rows keep their addresses and the pointers
    // in the indexes stay valid.
    t = std::move(nova);
  }

  const Linha* achada = nullptr;
  const auto ano = t.porAnoCodigo.find(Chave(linha.Ano, linha.Codigo()));
  if (ano != t.porAnoCodigo.end()) {
    for (const Linha* l : ano->second)
      if (l->anexo == linha.Anexo()) {
        achada = l;
        nivel_ = 1;
        break;
      }
    if (!achada) {
      // Asked for sheet "3" when the year has the code in sheets "1" and "2", this takes the row
      // of sheet "1".
      achada = ano->second.front();
      nivel_ = 2;
    }
  } else if (const auto codigo = t.porCodigo.find(linha.Codigo()); codigo != t.porCodigo.end()) {
    // With rows for 2003 and 2006 and a request for 2010, this takes the one of 2003, not the
    // nearest year.
    achada = codigo->second.front();
    nivel_ = 3;
  }
  if (!achada) return false;
  // Overwrites Ano and Anexo with those of the row found; a caller who needs the values he asked
  // for keeps his own copy.
  CopiaLinha(linha, *achada);
  return true;
}

void TColecaoCodigoRetencao::CarregaLinha(TCodigoRetencao& linha, Query& consulta) {
  CopiaLinha(linha, LeLinha(consulta));
}

void TColecaoCodigoRetencao::CopiaLinha(TCodigoRetencao& linha, const Linha& l) {
  linha.Ano = l.ano;
  linha.DefineCodigo(l.codigo);
  linha.DefinePfPjAmbos(l.pfPjAmbos);
  linha.DefineResumo(l.resumo);
  linha.DefineRegime(l.regime);
  linha.DefineComprovante(l.comprovante);
  linha.DefineAnexo(l.anexo);
  // Without an owner the rules from before 2007 apply, which look only for the letter T.
  linha.DefineDeducao(l.deducao, dono_ && dono_->Regras2007 != 0);
  linha.DefineIn4(l.in4 ? 1 : 0);
  linha.PermiteSubJudice = l.subJudice ? 1 : 0;
  linha.NaturezasDeclarante = l.naturezas;
  // Comes after Ano and the code are set, because the number is derived from them.
  linha.CalculaCodigoEspecial();
  if (cache_) {
    linha.CopiaPara(*cache_);
    temCache_ = true;
  }
}

// Code lists of the windows.

namespace {

std::vector<std::string> InicioCodigos() {
  return {"Select * from CODRET", "where ANO = :ANO", "AND ANEXO = :ANEXO", "AND NAT_DECLARANTE LIKE :NAT_DECLARANTE"};
}

void ParametrosCodigos(const TVesk& vesk, platform::fb::Query& consulta, const std::string& anexo, int tipo) {
  consulta.setParam("ANO", Value::text(vesk.ObtemAnoCalendario()));
  // A tipo of 1 always lists sheet "2", whatever anexo says.
  consulta.setParam("ANEXO", Value::text(tipo == 1 ? std::string("2") : anexo));
  // An indicator of 3 gives "%3%", which matches rows with that digit anywhere in NAT_DECLARANTE.
  std::string naturezas(1, '%');
  naturezas += std::to_string(vesk.ObtemIndicadorGeracao());
  naturezas += '%';
  consulta.setParam("NAT_DECLARANTE", Value::text(naturezas));
}

} // namespace

bool TColecaoCodigoRetencao::AbreCodigos(const TVesk& vesk, Query& consulta, const std::string& anexo, int tipo) {
  consulta.close();
  std::vector<std::string> sql = InicioCodigos();
  sql.push_back("order by cod_retencao");
  consulta.setSql(sql);
  ParametrosCodigos(vesk, consulta, anexo, tipo);
  return AbreDataSet(consulta);
}

bool TColecaoCodigoRetencao::AbreFaixaCodigos(const TVesk& vesk, Query& consulta, const std::string& anexo, int tipo,
                                              const std::string& menorCodigo, const std::string& maiorCodigo) {
  consulta.close();
  std::vector<std::string> sql = InicioCodigos();
  // Both limits are part of the range: from "0561" to "0588" lists those two codes as well.
  sql.push_back("AND COD_RETENCAO >= :MENOR_COD");
  sql.push_back("AND COD_RETENCAO <= :MAIOR_COD");
  sql.push_back("order by cod_retencao");
  consulta.setSql(sql);
  ParametrosCodigos(vesk, consulta, anexo, tipo);
  consulta.setParam("MENOR_COD", Value::text(menorCodigo));
  consulta.setParam("MAIOR_COD", Value::text(maiorCodigo));
  return AbreDataSet(consulta);
}

bool TColecaoCodigoRetencao::AbreCodigosDistintos(const TVesk& vesk, Query& consulta, bool somentePessoaFisica) {
  consulta.close();
  // A code appears more than once if its rows differ in PF_PJ_AMBOS or RESUMO, since distinct
  // compares all three columns.
  std::vector<std::string> sql = {"Select distinct cod_retencao, PF_PJ_AMBOS, RESUMO from CODRET", "where ANO = :ANO"};
  if (somentePessoaFisica) sql.push_back("and NAT_DECLARANTE like :NAT");
  // A distinct list can only be ordered by what it selects.
  sql.push_back("order by cod_retencao");
  consulta.setSql(sql);
  consulta.setParam("ANO", Value::text(vesk.ObtemAnoCalendario()));
  // Set under the same condition that put :NAT into the text, so parameter and clause go together.
  if (somentePessoaFisica) consulta.setParam("NAT", Value::text("%9%"));
  return AbreDataSet(consulta);
}

} // namespace vesk
