/*
 * Reads annex sources through one list query and writes them through stored procedures. The last
 * Abre call decides what the list holds, and Localiza, Carrega, Grava, ExisteNumeroBasico and
 * ExisteAdvogado search that list: after AbrePorTipo(0), a court source is not found. The two
 * Verifica methods and the lookups by type query the table directly. When the declaration has no
 * file or preparing fails, procedimento_ stays null and the methods that need the database return
 * early. A write takes the source's key from FONTE_DK_OUT, and Grava then stores zero totals for a
 * new source.
 */
#include "vesk2010/model/anexos/ColecaoAnexo.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

using platform::fb::Value;

namespace {

std::string Texto(const Value& v) {
  // Null reads as empty. Firebird pads CHAR values with blanks, which would make comparisons such
  // as == "1" fail if they stayed.
  std::string t = v.isNull() ? std::string{} : v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string Primeiros(const Value& v, std::size_t n) {
  std::string t = Texto(v);
  if (t.size() > n) t.resize(n);
  return t;
}

// PreencheParametros makes the reverse change: 0 is stored as "1", 1 as "2" and anything else as
// "0".
std::uint8_t TipoJustica(const std::string& tipoProcesso) {
  if (tipoProcesso == "1") return 0;
  if (tipoProcesso == "2") return 1;
  return 255;
}

// The kind under which a source is stored and looked up: "1" for a CPF,
// "2" for a CNPJ or a process number.
std::string TipoGravado(const TContribuinte& id) {
  const std::uint8_t tipo = id.TipoNi();
  return tipo == TiposNi::Cnpj || tipo == TiposNi::Processo ? "2" : "1";
}

// The text a LIKE pattern may hold: the root digits only, so that a quote or
// a wildcard in the caller's text never reaches the statement.
std::string Raiz(const std::string& ni) {
  std::string r;
  // The first 8 characters are cut before the filter, so the number must come unformatted:
  // "12345678000195" gives "12345678", but "12.345.678/0001-95" would give only "123456".
  for (char c : ni.substr(0, 8))
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r.push_back(c);
  return r;
}

} // namespace

TColecaoAnexo::TColecaoAnexo(TVesk& vesk) : vesk_(vesk) {
  AcompanhaGravacoes(&vesk.DadosGravados());
  transacaoDeclaracao_ = vesk.TransacaoAnexos() ? vesk.TransacaoAnexos() : &vesk.CriaTransacaoAnexos();
  // A declaration not stored yet has no database file.
  if (vesk.Arquivo.empty()) return;
  AbreBancoDeclaracao(vesk.Arquivo, false);
  if (BancoDeclaracaoInutilizavel()) return;
  Transaction* t = transacaoDeclaracao_;
  consultaPrincipal_->setTransaction(t);
  consultaContagem_->setTransaction(t);
  consultaExecucao_->setTransaction(t);
  consultaExecucao_->setSql("EXECUTE PROCEDURE EXCLUI_FONTE(:FONTE_DK)");
  try {
    // Kept in a local until both statements are prepared, because Preparada() tests the member: a
    // failure in either one leaves the whole collection unprepared.
    auto procedimento = std::make_unique<StoredProcedure>(t, "INCLUI_ATU_FONTE");
    procedimento->prepare();
    consultaExecucao_->prepare();
    procedimento_ = std::move(procedimento);
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
    return;
  }
  AbreTodas();
}

TColecaoAnexo::~TColecaoAnexo() { ConfirmaMantendo(); }

TColecaoAnexo& ObtemAnexos(TVesk& vesk) { return vesk.Colecoes().Obtem<TColecaoAnexo>(vesk); }

void LiberaAnexos(TVesk& vesk) { vesk.Colecoes().LiberaUma<TColecaoAnexo>(); }

// --- lists ----------------------------------------------------------------------------------

void TColecaoAnexo::DefineLista(const std::string& condicao, const std::string& ordem) {
  consultaPrincipal_->close();
  // condicao is joined straight after the key test, so it must be empty or begin with a blank and
  // "and". List and count take the same condition, so that they agree.
  consultaPrincipal_->setSql(std::vector<std::string>{"Select * from FONTES", "where FONTE_DK > 1" + condicao, ordem});
  consultaContagem_->close();
  consultaContagem_->setSql(std::vector<std::string>{"Select count(*) As Total from FONTES", "where FONTE_DK > 1" + condicao});
  cursorAtual_ = consultaPrincipal_.get();
  // -1 means not counted yet; GravaFonte raises the count only when it is known.
  quantidade_ = -1;
  marcaInicio_ = marcaFim_ = 0;
  if (Preparada()) AbreCursor(*consultaPrincipal_, 1);
}

void TColecaoAnexo::AbreTodas() { DefineLista({}, "order by IN_TIPO, NR_PF_PJ"); }

void TColecaoAnexo::AbrePorTipo(std::int16_t tipo) {
  DefineLista(" and IN_TIPO = " + std::to_string(tipo), "order by IN_PF_PJ, NR_PF_PJ");
}

void TColecaoAnexo::AbreImpressao() {
  // Only the cursor query changes: the count query and quantidade_ stay as the last DefineLista
  // left them.
  consultaPrincipal_->close();
  // The order of the declaration text: funds and clubs, then court sources,
  // each kind as the generation writes it.
  consultaPrincipal_->setSql("Select * from FONTES_IMPRESSAO order by IN_TIPO, IN_PF_PJ, NR_PF_PJ");
  cursorAtual_ = consultaPrincipal_.get();
  marcaInicio_ = marcaFim_ = 0;
  if (Preparada()) AbreCursor(*consultaPrincipal_, 1);
}

std::unique_ptr<TColecao::Query> TColecaoAnexo::Consulta(const std::string& sql) {
  // A query apart from the list's, so that a count or lookup does not move the list's current row.
  auto q = std::make_unique<Query>(transacaoDeclaracao_, Query::Mode::Cached);
  q->setSql(sql);
  return q;
}

int TColecaoAnexo::QuantidadePorTipo(std::int16_t tipo) {
  if (!Preparada()) return 0;
  auto q = Consulta("Select count(*) As Total from FONTES where FONTE_DK > 1 and IN_TIPO = " + std::to_string(tipo));
  if (!AbreDataSet(*q)) return 0;
  return q->isEmpty() ? 0 : q->field("Total").asInt();
}

std::int16_t TColecaoAnexo::TipoDaFonte(int chave) {
  if (!Preparada()) return 0;
  auto q = Consulta("Select IN_TIPO from FONTES where FONTE_DK = " + std::to_string(chave));
  // 0 is also the type of funds and clubs, so the result alone does not prove that the key exists.
  if (!AbreDataSet(*q) || q->isEmpty()) return 0;
  return static_cast<std::int16_t>(q->field("IN_TIPO").asInt());
}

// --- cursor and loading -----------------------------------------------------------------------

bool TColecaoAnexo::AbreCursor(Query& consulta, int) {
  platform::BusyCursor ampulheta;
  consulta.close();
  return AbreConsulta(consulta);
}

void TColecaoAnexo::Carrega(TAnexoFC& fonte, Query& consulta, bool chave) {
  // An empty list leaves a cleared source (its marks stand at both ends).
  if ((NoFim() && NoInicio()) || !consulta.isOpen() || consulta.isEmpty()) {
    fonte.Limpa();
    return;
  }
  chaveAtual_ = consulta.field("FONTE_DK").asInt();
  fonte.DefineFonteDk(std::to_string(chaveAtual_));
  TContribuinte& id = fonte.ObtemContribuinte();
  id.DefineTipoFonte(static_cast<std::int16_t>(consulta.field("IN_TIPO").asInt()));
  const bool cpf = Texto(consulta.field("IN_PF_PJ")) == "1";
  // Numbers are stored without check digits, as ObtemNiSemDV gives them: a CPF keeps 9 of its 11
  // digits. Other kinds may take up to 17 characters, which leaves room for process numbers.
  id.CarregaBase(Primeiros(consulta.field("NR_PF_PJ"), cpf ? 9 : 17));
  id.Nome.CarregaNome(Texto(consulta.field("NM_NM_EMPR")));
  if (!cpf) {
    const std::string advogado = Primeiros(consulta.field("NR_ADVOGADO"), 17);
    if (chave || !advogado.empty()) {
      TAdvogadoAnexo& adv = fonte.Advogado();
      adv.CarregaBase(advogado);
      if (chave) {
        const std::string tipo = Texto(consulta.field("IN_PF_PJ_ADVOGADO"));
        adv.DefineTipoNi(tipo == "1" ? TiposNi::Cpf : tipo == "2" ? TiposNi::Cnpj : TiposNi::PorTamanho);
      }
      const std::string nome = Texto(consulta.field("NM_ADVOGADO"));
      try {
        adv.Nome.AtribuiTexto(nome);
      } catch (const TErro&) {
        // A stored name the rules refuse is kept as it is: the check lists it.
        adv.Nome.CarregaNome(nome);
      }
    }
  }
  // A query without this column leaves the court kind as it was; the key load expects the column.
  if (chave || consulta.hasField("TIPO_PROCESSO"))
    fonte.TipoJustica = TipoJustica(Texto(consulta.field("TIPO_PROCESSO")));
  if (!chave) vesk_.ObtemResumos().CarregaFonte(fonte.ObtemResumo());
}

void TColecaoAnexo::CarregaObjeto(TObjeto& objeto, Query& consulta) {
  Carrega(dynamic_cast<TAnexoFC&>(objeto), consulta, false);
}

void TColecaoAnexo::CarregaObjetoChave(TObjeto& chave, Query& consulta) {
  Carrega(dynamic_cast<TAnexoFC&>(chave), consulta, true);
}

bool TColecaoAnexo::Localiza(TAnexoFC& fonte) {
  if (!Preparada()) return false;
  const TContribuinte& id = fonte.ObtemContribuinte();
  const std::string tipo = TipoGravado(id);
  Query& q = *consultaPrincipal_;
  if (!q.isOpen() && !AbreConsulta(q)) return false;
  // A key takes precedence over the number. A stored source whose number was edited still finds
  // its row, and Grava then treats it as an update instead of a new source.
  if (!fonte.ObtemFonteDk().empty()) {
    long long chave = 0;
    try {
      chave = std::stoll(fonte.ObtemFonteDk());
    } catch (const std::exception&) {
      return false;
    }
    return q.locate("FONTE_DK", {Value::integer(chave)});
  }
  // Compares in the stored form: the kind as "1" or "2", and the number without check digits.
  if (!q.locate("IN_PF_PJ;NR_PF_PJ", {Value::text(tipo), Value::text(id.ObtemNiSemDV())})) return false;
  if (id.Nome.ObtemTexto().empty()) fonte.ObtemContribuinte().Nome.CarregaNome(Texto(q.field("NM_NM_EMPR")));
  return true;
}

bool TColecaoAnexo::Carrega(TAnexoFC& fonte) {
  if (!Localiza(fonte)) return false;
  // Items held so far belong to the source's previous key, so they go before the row brings a new
  // one.
  fonte.LiberaItens();
  CarregaObjeto(fonte, *consultaPrincipal_);
  return true;
}

// --- writing ----------------------------------------------------------------------------------

bool TColecaoAnexo::PreencheParametros(TAnexoFC& fonte) {
  // The declaration's own source must have its key before an annex source can be written.
  if (!Preparada() || vesk_.ObtemFonteDk().empty()) return false;
  StoredProcedure& p = *procedimento_;
  p.clearParams();
  const TContribuinte& id = fonte.ObtemContribuinte();
  // An empty or unreadable key stays -1 and is sent as null. The key the procedure settled on
  // comes back in FONTE_DK_OUT.
  long long chave = -1;
  if (!fonte.ObtemFonteDk().empty()) {
    try {
      chave = std::stoll(fonte.ObtemFonteDk());
    } catch (const std::exception&) {
      chave = -1;
    }
  }
  p.setParam("FONTE_DK", chave >= 0 ? Value::integer(chave) : Value::null());
  const bool cpf = id.TipoNi() == TiposNi::Cpf;
  p.setParam("IN_PF_PJ", Value::text(TipoGravado(id)));
  p.setParam("NR_PF_PJ", Value::text(id.ObtemNiSemDV()));
  p.setParam("NM_NM_EMPR", Value::text(id.Nome.ObtemTexto()));
  p.setParam("IN_TIPO", Value::integer(fonte.TipoFonte()));
  const TAdvogadoAnexo& adv = fonte.Advogado();
  // A CPF source stores no lawyer, even if one is filled in; the three lawyer columns then go out
  // empty. Loading likewise skips the lawyer for a CPF.
  const bool comAdvogado = !cpf && !adv.ObtemNi().empty();
  p.setParam("IN_PF_PJ_ADVOGADO",
             Value::text(comAdvogado ? (adv.TipoNi() == TiposNi::Cpf ? "1" : "2") : std::string{}));
  p.setParam("NR_ADVOGADO", Value::text(comAdvogado ? adv.ObtemNiSemDV() : std::string{}));
  p.setParam("NM_ADVOGADO", Value::text(comAdvogado ? adv.Nome.ObtemTexto() : std::string{}));
  p.setParam("TIPO_PROCESSO", Value::text(fonte.TipoJustica == 0 ? "1" : fonte.TipoJustica == 1 ? "2" : "0"));
  return true;
}

void TColecaoAnexo::Grava(TAnexoFC& fonte) {
  // Asked before the write, since afterwards the row exists either way. The answer decides whether
  // the count grows and the totals are zeroed.
  const bool existe = Localiza(fonte);
  if (!existe) {
    quantidade_ = ObtemQuantidade() + 1;
    marcaInicio_ = marcaFim_ = 0;
  }
  if (!PreencheParametros(fonte)) return;
  IniciaTransacao();
  if (!ExecutaProcedure(*procedimento_)) return;
  chaveAtual_ = procedimento_->param("FONTE_DK_OUT").asInt();
  fonte.DefineFonteDk(std::to_string(chaveAtual_));
  Confirma();
  // An update keeps its stored totals. For a new source, Confirma has to come first: the totals go
  // through another transaction, and Firebird does not show it uncommitted rows.
  if (!existe) {
    TResumo& resumo = fonte.ObtemResumo();
    resumo.Zera();
    resumo.OK = 1;
    vesk_.ObtemResumos().Grava(resumo);
  }
}

int TColecaoAnexo::GravaFonte(TAnexoFC& fonte) {
  marcaInicio_ = marcaFim_ = 0;
  if (!PreencheParametros(fonte)) return 0;
  IniciaTransacao();
  if (!ExecutaProcedure(*procedimento_)) return 0;
  fonte.DefineFonteDk(std::to_string(procedimento_->param("FONTE_DK_OUT").asInt()));
  const std::string resultado = Texto(procedimento_->param("RESULTADO"));
  // There is no Localiza here; the procedure itself tells new from updated. With a count of 4, "0"
  // makes it 5 and "1" leaves it at 4.
  if (resultado == "0" && quantidade_ >= 0) ++quantidade_;
  chaveAtual_ = procedimento_->param("FONTE_DK_OUT").asInt();
  Confirma();
  TResumo& resumo = fonte.ObtemResumo();
  // The totals are zeroed in memory only; unlike Grava, this does not store them.
  resumo.Zera();
  resumo.OK = 1;
  try {
    return std::stoi(resultado);
  } catch (const std::exception&) {
    return 0;
  }
}

void TColecaoAnexo::Exclui(TAnexoFC& fonte) {
  if (!Preparada()) return;
  platform::BusyCursor ampulheta;
  long long chave = 0;
  try {
    // A source without a key makes stoll throw, and nothing is deleted.
    chave = std::stoll(fonte.ObtemFonteDk());
  } catch (const std::exception&) {
    return;
  }
  consultaExecucao_->setParam("FONTE_DK", Value::integer(chave));
  if (!ExecutaConsulta(*consultaExecucao_)) return;
  // Reopens the full list, even if the list of one type was open before.
  AbreTodas();
  ConfirmaMantendo();
  // Counted afresh: the reopened list no longer holds the source.
  quantidade_ = -1;
  ObtemQuantidade();
}

void TColecaoAnexo::ExcluiTipo(std::int16_t tipo) {
  if (!Preparada()) return;
  platform::BusyCursor ampulheta;
  Query q(transacaoDeclaracao_, Query::Mode::Forward);
  q.setSql("EXECUTE PROCEDURE EXCLUI_TIPO_FONTE(:TIPO_FONTE)");
  try {
    q.prepare();
  } catch (const platform::fb::Error&) {
  }
  // A failed prepare is passed over above and may leave the parameter unknown, hence the test.
  // Success is judged by ExecutaConsulta alone.
  if (q.hasParam("TIPO_FONTE")) q.setParam("TIPO_FONTE", Value::integer(tipo));
  if (ExecutaConsulta(q)) {
    ConfirmaMantendo();
    // The list is not reopened here, unlike in Exclui; the count is only marked as unknown.
    quantidade_ = -1;
  }
}

// --- duplicates ---------------------------------------------------------------------------------

bool TColecaoAnexo::ExisteNumeroBasico(const TAnexoFC& fonte) {
  const TContribuinte& id = fonte.ObtemContribuinte();
  Query& q = *consultaPrincipal_;
  if (!Preparada() || (!q.isOpen() && !AbreConsulta(q))) return false;
  // A fund or club is compared with court sources, and any other type with funds and clubs.
  const int outro = id.TipoFonte() == 0 ? 1 : 0;
  // The partial key lets the root match the start of the stored number: "12345678" finds
  // "123456780001".
  return q.locate("IN_PF_PJ;NR_PF_PJ;IN_TIPO",
                  {Value::text(id.TipoNi() == TiposNi::Cpf ? "1" : "2"), Value::text(id.ObtemNumeroBasico()),
                   Value::integer(outro)},
                  {.partialKey = true});
}

bool TColecaoAnexo::ExisteAdvogado(const TAnexoFC& fonte) {
  const TAdvogadoAnexo& adv = fonte.Advogado();
  // Only a CNPJ has a root it could share with a fund.
  if (adv.TipoNi() != TiposNi::Cnpj) return false;
  Query& q = *consultaPrincipal_;
  if (!Preparada() || (!q.isOpen() && !AbreConsulta(q))) return false;
  return q.locate("IN_PF_PJ;NR_PF_PJ;IN_TIPO",
                  {Value::text("2"), Value::text(adv.ObtemNumeroBasico()), Value::integer(0)}, {.partialKey = true});
}

void TColecaoAnexo::VerificaFundoDuplicado(const std::string& cnpj, std::string& resposta) {
  // This answer also stands when the query cannot run, so "SemErro" does not prove that the search
  // took place.
  resposta = "SemErro";
  if (!Preparada()) return;
  auto q = Consulta("SELECT COUNT(ft.nr_pf_pj) REGS, ft.nm_nm_empr NOME FROM fontes ft\n"
                    "WHERE ft.fonte_dk <> 1\nAND ft.in_tipo = 0\nAND ft.nr_pf_pj like '" +
                    Raiz(cnpj) + "%'\ngroup by ft.nm_nm_empr");
  if (!AbreDataSet(*q) || q->isEmpty()) return;
  // A fund stored without a name answers with an empty text, so callers must compare with
  // "SemErro" and not test for emptiness.
  if (q->field("REGS").asInt() >= 1) resposta = Texto(q->field("NOME"));
}

void TColecaoAnexo::VerificaFonteDuplicada(const std::string& cnpj, std::string& resposta) {
  resposta = "SemErro";
  if (!Preparada()) return;
  // An empty number would make the pattern '%', which matches every stored number; Verifica
  // therefore asks only after finding a CNPJ. Grouping by type gives at most one row per type, and
  // the first row decides the answer.
  auto q = Consulta("SELECT COUNT(ft.nr_pf_pj) REGS, ft.in_tipo TIPO FROM fontes ft\n"
                    "WHERE ft.fonte_dk <> 1\nAND ft.nr_pf_pj like '" +
                    Raiz(cnpj) + "%'\ngroup by ft.in_tipo");
  if (!AbreDataSet(*q) || q->isEmpty() || q->field("REGS").asInt() < 1) return;
  resposta = q->field("TIPO").asInt() != 0 ? "JaTemProcesso" : "JaTemFundo";
}

} // namespace vesk
