/*
 * Keeps the description columns of Bd8emp and Bd8vinc equal to the names in the code tables. One
 * table of column pairs drives everything: SQL fragments are built from its entries and joined
 * into a single update per declaration table. The mending run applies that update twice to each
 * table, first to rows with a wrong text and then to the rest, and its counts become the message
 * shown to the user.
 */
#include "gdlumo/data/cadastro/DescricoesCodigos.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

namespace gdlumo {

// The names are pasted into SQL as they stand, so they must be valid table and column names.
// Bd8vinc is the declaration table, tb8vinc the code table of CoVinculo.
const std::array<TDescricaoCodigo, 10> kDescricoesCodigos = {{
    {"Bd8emp", "CoCnae2", "TxtCnae", 200, "tb8Cnae", "CoCnae", "NoCnae"},
    {"Bd8emp", "CoNaturezaJuridica", "TxtNatJur", 200, "tb8NATJU", "CoNaturezaJuridica", "NoNaturezaJuridica"},
    {"Bd8vinc", "CoCbo", "TxtCBO", 100, "tb8cbo", "CoCbo", "NoCbo"},
    {"Bd8vinc", "CoVinculo", "TxtVinculo", 100, "tb8vinc", "CoVinculo", "NoVinculo"},
    {"Bd8vinc", "CoTipoAdmissao", "TxtAdmisao", 100, "tb8TPADM", "CoTipoAdmissao", "NoTipoAdmissao"},
    {"Bd8vinc", "CoTipoRaca", "TxtRaca", 100, "Tb8raca", "CoRaca", "NoRaca"},
    {"Bd8vinc", "CoCausaDesligamento", "TxtDesligamento", 100, "tb8DESL", "CoCausaDesligamento",
     "NoCausaDesligamento"},
    {"Bd8vinc", "CoInstrucao", "TxtInstrucao", 100, "tb8INSTR", "CoInstrucao", "NoInstrucao"},
    {"Bd8vinc", "CoTipoSalarioContratual", "TxtSalario", 10, "tb8TPSAL", "CoTipoSalarioContratual",
     "NoTipoSalarioContratual"},
    {"Bd8vinc", "CoNacionalidade", "TxtNacionalidade", 30, "tb8NACIO", "CoNacionalidade", "NoNacionalidade"},
}};

namespace {

// Names are compared in canonical form, so a caller need not spell the table as the entries do.
bool mesmaTabela(std::string_view a, std::string_view b) {
  return platform::table::Database::canonicalName(std::string(a)) ==
         platform::table::Database::canonicalName(std::string(b));
}

// The description a row's code has: the code table's name, cut to the
// column; empty without such a code.
std::string descricao(const TDescricaoCodigo& d) {
  // The alias c and the table prefix are both needed: columns such as CoCbo exist under the same
  // name in the code table and in the updated table. The code is trimmed before the comparison,
  // and coalesce turns a missing code or a null name into empty text.
  return std::string("coalesce((select substr(c.") + d.nome + ", 1, " + std::to_string(d.largura) + ") from " +
         d.tabelaCodigos + " c where c." + d.codigo + " = trim(" + d.tabela + "." + d.campoCodigo + ")), '')";
}

} // namespace

std::vector<std::string> TabelasCodigos(std::string_view tabela) {
  std::vector<std::string> r;
  for (const TDescricaoCodigo& d : kDescricoesCodigos)
    if (mesmaTabela(d.tabela, tabela)) r.emplace_back(d.tabelaCodigos);
  return r;
}

long long DescreveCodigos(platform::table::Transaction& transacao, std::string_view tabela, std::string_view onde,
                          const std::vector<std::string>& valores) {
  std::string sets, diferente;
  const char* nomeTabela = nullptr;
  // Each matching entry adds one assignment and one comparison. A row is updated if at least one
  // description differs, and then receives all of them, so the number returned counts rows and not
  // columns.
  for (const TDescricaoCodigo& d : kDescricoesCodigos) {
    if (!mesmaTabela(d.tabela, tabela)) continue;
    nomeTabela = d.tabela;
    sets += std::string(sets.empty() ? "" : ", ") + d.campoTexto + " = " + descricao(d);
    // Blanks at the end are no difference: a name and its stored cut agree.
    diferente += std::string(diferente.empty() ? "" : " or ") + "rtrim(coalesce(" + d.campoTexto + ", '')) <> rtrim(" +
                 descricao(d) + ")";
  }
  // A table without entries has no descriptions to write.
  if (!nomeTabela) return 0;
  // The parentheses keep the or-joined comparisons together; without them the caller's condition
  // would bind only to the last one.
  std::string sql = std::string("update ") + nomeTabela + " set " + sets + " where (" + diferente + ")";
  if (!onde.empty()) sql += " and (" + std::string(onde) + ")";
  return transacao.exec(sql, valores);
}

namespace {

// Rows holding a text that is not their code's; a blank one (a column an
// older version lacked) contradicts nothing.
std::string textoAlheio(std::string_view tabela) {
  std::string r;
  for (const TDescricaoCodigo& d : kDescricoesCodigos)
    if (mesmaTabela(d.tabela, tabela))
      r += std::string(r.empty() ? "" : " or ") + "(trim(coalesce(" + d.campoTexto + ", '')) <> '' and rtrim(" +
           d.campoTexto + ") <> rtrim(" + descricao(d) + "))";
  return r;
}

} // namespace

TCorrecaoDescricoes CorrigeDescricoes(const platform::table::Database& banco) {
  TCorrecaoDescricoes r;
  for (const char* tabela : {"Bd8emp", "Bd8vinc"}) {
    std::vector<std::string> tabelas{tabela};
    for (const std::string& t : TabelasCodigos(tabela)) tabelas.push_back(t);
    bool todas = true;
    for (const std::string& t : tabelas) todas = todas && banco.tableExists(t);
    // A declaration table is passed over unless it and all its code tables exist.
    if (!todas) continue;
    // The first pass takes only rows holding a wrong text and gives the count; the second fills
    // the remaining blanks and its count is dropped. In the opposite order the first would mend
    // everything and the count would be 0.
    platform::table::Transaction transacao(banco, tabelas);
    (mesmaTabela(tabela, "Bd8emp") ? r.estabelecimentos : r.vinculos) =
        DescreveCodigos(transacao, tabela, textoAlheio(tabela));
    // Blank descriptions are filled without a word.
    DescreveCodigos(transacao, tabela);
    transacao.commit();
  }
  return r;
}

std::string AvisoCorrecaoDescricoes(const TCorrecaoDescricoes& c) {
  if (c.estabelecimentos == 0 && c.vinculos == 0) return {};
  std::string quais;
  // With 2 and 5 the text reads "2 estabelecimento(s) e 5 vínculo(s)"; a count of zero is left out
  // with its "e".
  if (c.estabelecimentos > 0) quais = std::to_string(c.estabelecimentos) + " estabelecimento(s)";
  if (c.vinculos > 0) quais += (quais.empty() ? "" : " e ") + std::to_string(c.vinculos) + " vínculo(s)";
  return platform::utf8ToCp1252("As descrições de códigos gravadas em " + quais +
                                " não eram as dos seus códigos e foram corrigidas conforme as tabelas de códigos "
                                "do programa.");
}

void CorrigeDescricoesAvisando(const platform::table::Database& banco) {
  TCorrecaoDescricoes correcao;
  try {
    correcao = CorrigeDescricoes(banco);
  } catch (const platform::table::TableError&) {
    // A table error ends the attempt without a message; other exceptions pass on to the caller.
    return;
  }
  const std::string aviso = AvisoCorrecaoDescricoes(correcao);
  if (!aviso.empty())
    platform::showMessage(platform::cp1252ToQString(aviso), platform::DialogType::Information, platform::Button::Ok);
}

} // namespace gdlumo
