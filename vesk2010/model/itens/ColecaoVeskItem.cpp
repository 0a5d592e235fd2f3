#include "vesk2010/model/itens/ColecaoVeskItem.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/firebird/FbError.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace vesk {

using platform::fb::Value;

namespace {

// Windows of cursor mode, in the auxiliary queries; in list mode the first
// place holds the lookup query.
constexpr int kIni = 0, kAnt = 1, kProx = 2, kFim = 3;

// Seven series of an item row and of the save procedure: income, total
// deductions, official social security, private pension, dependants,
// alimony, tax withheld. A row holds month m of series s at 5 + 13s + m - 1;
// the procedure takes it two places further on.
enum Serie { Rend, Ded, Prev, Priv, Dep, Pens, Irrf };
constexpr int kSeries = 7;
constexpr int kColunaMeses = 5;
constexpr int kParametroMeses = 7;
// JUDICIAIS adds the deposits and both compensation series, from column 1.
constexpr int kSeriesJudiciais = 10;
// Column prefixes of the seven series.
const char* const kNomesSeries[kSeries] = {"REND", "DED", "PREV", "PRIV", "DEP", "PENS", "IRRF"};
// The column of a series' month in VESK_ITENS (REND_01 .. REND_13).
std::string ColunaMes(const char* serie, int mes) {
  return std::string(serie) + (mes < 10 ? "_0" : "_") + std::to_string(mes);
}
// The engine's code for a value already in a unique index.
constexpr long kChaveDuplicada = -803;

TMonetario& Valor(TRendimentosTributaveis& r, int serie, int mes) {
  switch (serie) {
  case Rend: return r.Rendimento(mes);
  case Ded: return r.Deducoes(mes);
  case Prev: return r.PrevidenciaOficial(mes);
  case Priv: return r.PrevidenciaPrivada(mes);
  case Dep: return r.Dependentes(mes);
  case Pens: return r.PensaoAlimenticia(mes);
  default: return r.ImpostoRetido(mes);
  }
}

TMonetario& ValorJudicial(TVeskItem& item, int serie, int mes) {
  if (serie < kSeries) return Valor(item.SubJudice(), serie, mes);
  if (serie == 7) return item.SubJudice().DepositoJudicial(mes);
  if (serie == 8) return item.Compensacao().CompensadoAnoAtual(mes);
  return item.Compensacao().CompensadoAnosAnteriores(mes);
}

// Amounts travel as currency units with four decimals, exactly.
Value Reais(const TMonetario& m) { return Value::integer(m.Valor(), -4); }
// A NUMERIC(18,4) column is already a count of ten-thousandths: taken as it
// is, without a detour through floating point.
std::int64_t LeValor(const Value& v) {
  return v.kind() == Value::Kind::Integer && v.scale() == -4 ? v.mantissa() : v.asScaled(-4);
}

// Item rows share one layout (the item procedures' outputs): the key and
// the identity first, the 91 amounts, then name, process, court,
// municipality, the deduction flag and the judicial mark. A column is
// sought by name only when it is not at its usual place.
enum ColunaItem : int {
  cDk = 0, cFonte = 1, cCodigo = 2, cTipo = 3, cNi = 4,
  cNome = kColunaMeses + 13 * kSeries, cProcesso, cVara, cMunicipio, cDeducao, cSubJudice
};

const Value& Coluna(const platform::fb::Query& consulta, std::string_view nome, int posicao) {
  const std::vector<std::string>& nomes = consulta.columnNames();
  if (static_cast<std::size_t>(posicao) < nomes.size() && nomes[static_cast<std::size_t>(posicao)] == nome)
    return consulta.field(posicao);
  return consulta.field(nome);
}

std::string Texto(const Value& v) {
  std::string t = v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

Value Inteiro(const std::string& texto) {
  if (texto.empty()) return Value::null();
  try {
    return Value::integer(std::stoll(texto));
  } catch (const std::exception&) {
    return Value::null();
  }
}

// The 2007 deduction flag that series s needs (the four itemised series).
bool FlagDeducao(const TCodigoRetencao& c, int serie) {
  switch (serie) {
  case Prev: return c.DeducaoPrevidenciaOficial() != 0;
  case Priv: return c.DeducaoPrevidenciaPrivada() != 0;
  case Dep: return c.DeducaoDependentes() != 0;
  case Pens: return c.DeducaoPensao() != 0;
  default: return true;
  }
}

// Which months of which series an item row holds for the item's code and
// beneficiary, the same on loading and saving; asked once per item.
class Admissao {
public:
  Admissao(const TVeskItem& item, bool regras2007, bool pj)
      : codigo_(item.CodigoRetencao()), treze_(item.AdmiteDecimoTerceiro()), regras2007_(regras2007), pj_(pj) {}

  // Month m of series s of VESK_ITENS.
  bool Serie(int serie, int mes) const {
    if (serie == Ded && regras2007_) return true;
    if (mes == 13 && !treze_) return false;
    switch (serie) {
    case Rend:
    case Irrf: return true;
    case Ded: return codigo_.PermiteDeducao() != 0 && !pj_;
    default: return FlagDeducao(codigo_, serie) && !pj_;
    }
  }

  // The same for the JUDICIAIS row. On loading, income and deposits come
  // whatever the code; on saving they need the code's suspended values.
  bool Judicial(int serie, int mes, bool gravando) const {
    const bool subJudice = codigo_.PermiteSubJudice != 0;
    if (serie == Ded && regras2007_) return true;
    if (mes == 13 && !treze_) return false;
    switch (serie) {
    case Rend:
    case 7: return !gravando || (subJudice && !pj_);
    case Ded: return subJudice && codigo_.PermiteDeducao() != 0 && !pj_;
    case Irrf:
    case 8:
    case 9: return subJudice && !pj_;
    default: return subJudice && FlagDeducao(codigo_, serie) && !pj_;
    }
  }

private:
  const TCodigoRetencao& codigo_;
  bool treze_;
  bool regras2007_;
  bool pj_;
};

// Named parameters of INCLUI_ATU_VESK_ITEM, looked up once after the
// procedure is prepared: a bulk import sets them for every item.
enum ParametroGrava : int {
  pAcao, pControla, pChave, pTipoAnt, pNiAnt, pFonte, pCodigo, pTipo,
  pNi, pNome, pProcesso, pVara, pMunicipio, pDeducao, pChaveSaida, pResultado,
  kParametrosGrava
};
static_assert(kParametrosGrava == 16, "indiceGrava_ holds one place per name");
// Places of the same values in the staging INSERT (-1: not staged); its
// month m of series s is at kEncenaMeses + 13s + m - 1.
constexpr int kEncena[kParametrosGrava] = {-1, -1, -1, -1, -1, 0, 1, 2, 3, 95, 96, 97, 98, 99, -1, -1};
constexpr int kEncenaMeses = 4;
const char* const kNomesGrava[kParametrosGrava] = {
    "ACAO", "CONTROLA_DUPLICATAS", "VESK_ITEM_DK", "E_IN_PF_PJ_ANT", "E_NR_PF_PJ_ANT", "E_FONTE_DK",
    "TRIB_TRIBU", "E_IN_PF_PJ", "E_NR_PF_PJ", "NM_NM_EMPR", "E_PROCESSO", "E_VARA", "E_MUNICIPIO",
    "DEDUCAO_ESPECIALIZADA", "VESK_ITEM_DK_OUT", "RESULTADO"};

// The year's figure of a series in an annual list: months 1 to 12 summed,
// when none is negative (the amounts count from zero) and none so large that
// the sum could pass what the engine's numbers hold; NULL otherwise, and the
// collection then reads the months themselves. Then month 13.
std::string SerieAnual(const char* serie) {
  auto mes = [serie](int m) { return "I." + ColunaMes(serie, m); };
  std::string lista, soma;
  for (int m = 1; m <= 12; ++m) {
    lista += (m > 1 ? ", " : "") + mes(m);
    soma += (m > 1 ? " + " : "") + mes(m);
  }
  // The largest amount twelve of which still fit in 64 bits of
  // ten-thousandths.
  return ", IIF(MINVALUE(" + lista + ") >= 0 AND MAXVALUE(" + lista + ") <= 76861433640456.4650, " + soma +
         ", NULL), " + mes(13);
}

// The whole list of a source's items in one order (1 by key, 2 by
// beneficiary, 0 or 3 in the order of the text; empty for any other), with
// the columns of the item searches in their order, the amounts only of the
// series asked for. A plain select rather
// than the searches' procedures: the engine then walks the index of the
// order (VESK_ITENS_IDX5 or IDX6), so that the first item comes without a
// sort of them all, and hands each row over once instead of through the
// procedure's variables. A lean list leaves the judicial mark to the
// collection, which reads the marks of the source once: per row, it costs
// the engine a lookup in another table.
std::string SelecaoLista(std::uint8_t ordem, std::uint8_t series, bool anual, bool semJudiciais) {
  const char* ordenacao = nullptr;
  switch (ordem) {
  case 0:
  case 1:
  case 3: ordenacao = "I.TRIB_TRIBU, I.E_IN_PF_PJ, I.E_NR_PF_PJ, I.E_PROCESSO, I.E_VARA, I.E_MUNICIPIO, I.VESK_ITEM_DK"; break;
  case 2: ordenacao = "I.E_IN_PF_PJ, I.E_NR_PF_PJ, I.TRIB_TRIBU, I.VESK_ITEM_DK"; break;
  default: return {};
  }
  std::string sql = "SELECT I.VESK_ITEM_DK, I.E_FONTE_DK, I.TRIB_TRIBU, I.E_IN_PF_PJ, I.E_NR_PF_PJ";
  for (int s = 0; s < kSeries; ++s)
    if (series & (1 << s)) {
      if (anual) {
        sql += SerieAnual(kNomesSeries[s]);
        continue;
      }
      for (int m = 1; m <= 13; ++m)
        sql += ", I." + ColunaMes(kNomesSeries[s], m);
    }
  sql += ", B.NM_NM_EMPR, I.E_PROCESSO, I.E_VARA, I.E_MUNICIPIO, I.DEDUCAO_ESPECIALIZADA, ";
  sql += semJudiciais ? "0 AS TEM_SUBJUDICE"
                      : "IIF(EXISTS (SELECT 1 FROM JUDICIAIS J WHERE J.E_VESK_ITEM_DK = I.VESK_ITEM_DK), 1, 0) AS TEM_SUBJUDICE";
  sql += " FROM VESK_ITENS I LEFT JOIN BENEFICIARIOS B ON B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ";
  return sql + " WHERE I.E_FONTE_DK = :FONTE_DK ORDER BY " + ordenacao;
}

// The items of a source that have judicial values.
const char* const kSelecaoComJudiciais =
    "SELECT J.E_VESK_ITEM_DK FROM JUDICIAIS J JOIN VESK_ITENS I ON I.VESK_ITEM_DK = J.E_VESK_ITEM_DK "
    "WHERE I.E_FONTE_DK = :FONTE_DK";

const char* const kEstatisticas[] = {
    "SET STATISTICS INDEX PK_FONTES",         "SET STATISTICS INDEX PK_RESUMOS",
    "SET STATISTICS INDEX PK_BENEFICIARIOS",  "SET STATISTICS INDEX BENEFICIARIOS_IDX1",
    "SET STATISTICS INDEX BENEFICIARIOS_IDX2", "SET STATISTICS INDEX VESK_ITENS_IDX1",
    "SET STATISTICS INDEX VESK_ITENS_IDX2",   "SET STATISTICS INDEX VESK_ITENS_IDX3",
    "SET STATISTICS INDEX VESK_ITENS_IDX4",   "SET STATISTICS INDEX PK_VESK_ITENS",
    "SET STATISTICS INDEX PK_JUDICIAIS"};
const int kProgresso[] = {-1, 1, 8, 14, 23, 34, 46, 58, 70, 84, 100};

} // namespace

// --- life ----------------------------------------------------------------------------

TColecaoVeskItem::TColecaoVeskItem(TVesk& vesk, TVeskAnexo& fonte) : vesk_(vesk), fonte_(fonte) {
  AcompanhaGravacoes(&vesk.DadosGravados());
  interativo_ = 1;
  transacaoDeclaracao_ = vesk.TransacaoColecoes() ? vesk.TransacaoColecoes() : &vesk.CriaTransacaoColecoes();
  AbreBancoDeclaracao(vesk.Arquivo, false);
  if (BancoDeclaracaoInutilizavel()) return;

  configuracao_ = std::make_unique<platform::fb::Services>(UsuarioBanco, SenhaBanco);
  controlaDuplicatas_ = 0;
  importacao_ = 0;
  anexoFonte_ = fonte.EhDeclarante() ? "0" : "1";
  itemGravado_ = TVeskItem::Create(vesk, fonte);
  itemSonda_ = TVeskItem::Create(vesk, fonte);
  itemAnterior_ = TVeskItem::Create(vesk, fonte);
  codigos_ = &fonte.ObtemCodigosRetencao();
  contador_ = 0;

  Transaction* t = transacaoDeclaracao_;
  procedimento_ = std::make_unique<StoredProcedure>(t, "INCLUI_ATU_VESK_ITEM");
  gravaJudicial_ = std::make_unique<StoredProcedure>(t, "INCLUI_ATU_JUDICIAL");
  consultaJudiciais_ = std::make_unique<Query>(t, Query::Mode::Forward);
  consultaJudiciais_->setSql(
      std::vector<std::string>{"SELECT * FROM JUDICIAIS", "WHERE E_VESK_ITEM_DK = :E_VESK_ITEM_DK"});
  consultaPorBeneficiario_ = std::make_unique<Query>(t, Query::Mode::Forward);
  consultaPorBeneficiario_->setSql("SELECT * FROM VESK_ITENS_DO_BENEF(:E_IN_PF_PJ_IN, :E_NR_PF_PJ_IN)");
  const std::string& chave = fonte.ObtemFonteDk();
  consultaContagem_->setTransaction(t);
  consultaContagem_->setSql(chave.empty() ? "Select TOTAL FROM TOTAL_VESK_ITENS(NULL)"
                                          : "Select TOTAL FROM TOTAL_VESK_ITENS(" + std::to_string(std::stoll(chave)) + ")");
  consultaExecucao_->setTransaction(t);
  consultaExecucao_->setSql("EXECUTE PROCEDURE EXCLUI_VESK_ITEM(:FONTE_DK, :VESK_ITEM_DK, :E_IN_PF_PJ, :E_NR_PF_PJ)");
  consultaPrincipal_->setTransaction(t);
  // Lookups work before a mode is chosen.
  consultasAuxiliares_[kIni] = std::make_unique<Query>(t, Query::Mode::Forward);
  consultasAuxiliares_[kIni]->setSql("Select * from BUSCA_VESK_ITEM(:NumReg, :FONTE_DK, :TRIB_TRIBU_IN, "
                                     ":E_IN_PF_PJ_IN , :E_NR_PF_PJ_IN, :E_PROCESSO_IN, :E_VARA_IN, :E_MUNICIPIO_IN)");
  try {
    procedimento_->prepare();
    for (int i = 0; i < kParametrosGrava; ++i) {
      indiceGrava_[static_cast<std::size_t>(i)] = -1;
      for (int k = 0; k < procedimento_->paramCount(); ++k)
        if (procedimento_->paramName(k) == kNomesGrava[i]) indiceGrava_[static_cast<std::size_t>(i)] = k;
      if (indiceGrava_[static_cast<std::size_t>(i)] < 0)
        throw platform::fb::Error(std::string("Parâmetro desconhecido do procedimento INCLUI_ATU_VESK_ITEM: ") +
                                  kNomesGrava[i]);
    }
    gravaJudicial_->prepare();
    consultaJudiciais_->prepare();
    consultaPorBeneficiario_->prepare();
    consultaContagem_->prepare();
    consultaExecucao_->prepare();
    preparada_ = 1;
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
  }
}

TColecaoVeskItem::~TColecaoVeskItem() {
  // Bulk mode empties the staging table before the final commit: after a
  // plain commit, reading the rows the move deleted would clear them away
  // right here, page by page, with the writes synchronous again.
  if (!interativo_ && preparada_) {
    ExecutaSql("DELETE FROM IMPITENS");
    ConfirmaMantendo();
    GravaResumo();
  }
  // A batch left open is never half-committed.
  if (emLote_) DesfazMantendo();
  if (EmCursor()) ConfirmaMantendo();
  else Confirma();
  // A load that ended without its statistics still gets safe writes back.
  if (escritaAssincrona_) EscritaSincrona(true);
}

// --- modes -----------------------------------------------------------------------------

void TColecaoVeskItem::DefineModoLista(std::uint8_t lista) {
  ConfirmaMantendo();
  if (!preparada_) {
    modoLista_ = lista;
    return;
  }
  Transaction* t = transacaoDeclaracao_;
  const std::string busca = "Select * from BUSCA_VESK_ITEM(:NumReg, :FONTE_DK, :TRIB_TRIBU_IN, :E_IN_PF_PJ_IN , "
                            ":E_NR_PF_PJ_IN, :E_PROCESSO_IN, :E_VARA_IN, :E_MUNICIPIO_IN)";
  try {
    if (lista == 1) {
      for (auto& q : consultasAuxiliares_) q.reset();
      consultaPrincipal_->close();
      consultaPrincipal_->setMode(Query::Mode::Forward);
      cursorAtual_ = consultaPrincipal_.get();
      // A read-only walk reads a lean list, with the judicial marks read once.
      listaEnxuta_ = somenteLeitura_;
      leiauteLista_.anual = listaEnxuta_ && anual_;
      consultaPrincipal_->setSql(SelecaoLista(ordem_, seriesLidas_, leiauteLista_.anual, listaEnxuta_));
      int coluna = kColunaMeses;
      for (int s = 0; s < kSeries; ++s) {
        const bool lida = seriesLidas_ & (1 << s);
        leiauteLista_.serie[static_cast<std::size_t>(s)] = lida ? coluna : -1;
        if (lida) coluna += leiauteLista_.anual ? 2 : 13;
      }
      leiauteLista_.nome = coluna;
      if (!consultaPrincipal_->sql().empty()) {
        consultaPrincipal_->prepare();
        consultaPrincipal_->setParam("FONTE_DK", Inteiro(fonte_.ObtemFonteDk()));
      }
      consultasAuxiliares_[kIni] = std::make_unique<Query>(t, Query::Mode::Forward);
      consultasAuxiliares_[kIni]->setSql(busca);
      consultasAuxiliares_[kIni]->prepare();
    } else {
      listaEnxuta_ = false;
      const std::vector<std::string> sqls[4] = {
          {"Select * from BUSCA_VESK_ITEM_INI(:FONTE_DK)"},
          {"Select * from BUSCA_VESK_ITEM_ANT(:NumReg, :FONTE_DK)", "order by VESK_ITEM_DK"},
          {"Select * from BUSCA_VESK_ITEM_PROX(:NumReg, :FONTE_DK)"},
          {"Select * from BUSCA_VESK_ITEM_FIM(:FONTE_DK)", "order by VESK_ITEM_DK"}};
      for (int i = 0; i < 4; ++i) {
        consultasAuxiliares_[static_cast<std::size_t>(i)] = std::make_unique<Query>(t, Query::Mode::Cached);
        consultasAuxiliares_[static_cast<std::size_t>(i)]->setSql(sqls[i]);
        consultasAuxiliares_[static_cast<std::size_t>(i)]->prepare();
      }
      consultaPrincipal_->close();
      consultaPrincipal_->setMode(Query::Mode::Cached);
      consultaPrincipal_->setSql(std::vector<std::string>{busca, "order by VESK_ITEM_DK"});
      consultaPrincipal_->prepare();
      cursorAtual_ = Janela(kIni);
    }
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
  }
  modoLista_ = lista;
}

void TColecaoVeskItem::DefineInterativo(bool flag) {
  interativo_ = flag ? 1 : 0;
  if (flag) return;
  GravaResumo();
  if (!importacao_) controlaDuplicatas_ = 1;
  EscritaSincrona(false);
}

void TColecaoVeskItem::DefineImportacao(bool flag) {
  if (flag || interativo_) controlaDuplicatas_ = flag ? 0 : 1;
  // Only bulk mode stages and moves; a save while interactive is stored
  // directly, whatever this flag says.
  if (importacao_ && !flag && !interativo_) {
    bool movidos = false;
    const bool reconstroi = preparada_ && encenados_ >= minimoReconstrucao_ && encenados_ >= chavesAntes_ &&
                            DesativaIndices();
    if (preparada_) {
      Query move(transacaoDeclaracao_, Query::Mode::Forward);
      move.setSql("EXECUTE PROCEDURE INSERE_IMPITENS");
      movidos = ExecutaConsulta(move);
    }
    // Undone before the indexes come back, so that their rebuild is kept.
    if (!movidos) DesfazMantendo();
    if (reconstroi) ReativaIndices();
    encenados_ = 0;
    if (movidos) {
      ExecutaSql("alter index IMPITENS_IDX1 active");
      ConfirmaMantendo();
    } else {
      // The staged items never reached the declaration: its totals must not
      // count them, and the caller learns that nothing was imported.
      importacaoFalhou_ = true;
      TResumo& resumo = fonte_.ObtemResumo();
      resumo.Zera();
      resumo.OK = 0;
      vesk_.ObtemResumoTotal().OK = 0;
    }
  }
  if (flag && !importacao_) {
    importacaoFalhou_ = false;
    PreparaEncena();
    chavesAntes_ = UltimaChave();
  }
  importacao_ = flag ? 1 : 0;
}

namespace {
// Secondary indexes of the tables a move fills. A large move goes faster
// into tables without them, and building each index afterwards from the
// whole table (one sort) costs less than growing it row by row.
const char* const kIndicesMovidos[] = {"VESK_ITENS_IDX1",    "VESK_ITENS_IDX2",   "VESK_ITENS_IDX3",
                                       "VESK_ITENS_IDX4",    "VESK_ITENS_IDX5",   "VESK_ITENS_IDX6",
                                       "BENEFICIARIOS_IDX1", "BENEFICIARIOS_IDX2"};
} // namespace

// The indexes are switched off in a step of their own, committed before the
// move; when that fails they stay as they are, and the move grows them.
// ReativaIndices builds them again, after the move or after its failure.
bool TColecaoVeskItem::DesativaIndices() {
  if (BancoControleInutilizavel() || BancoDeclaracaoInutilizavel()) return false;
  try {
    transacaoDeclaracao_->commitRetaining();
    for (const char* indice : kIndicesMovidos) {
      Query q(transacaoDeclaracao_, Query::Mode::Forward);
      q.setSql(std::string("ALTER INDEX ") + indice + " INACTIVE");
      q.execute();
    }
    transacaoDeclaracao_->commitRetaining();
    return true;
  } catch (const platform::fb::Error&) {
    try {
      transacaoDeclaracao_->rollbackRetaining();
    } catch (const platform::fb::Error&) {
    }
    return false;
  }
}

// Also after a failed move, when the database is already marked unusable:
// a declaration must never keep indexes switched off.
void TColecaoVeskItem::ReativaIndices() {
  try {
    for (const char* indice : kIndicesMovidos) {
      Query q(transacaoDeclaracao_, Query::Mode::Forward);
      q.setSql(std::string("ALTER INDEX ") + indice + " ACTIVE");
      q.execute();
    }
    transacaoDeclaracao_->commitRetaining();
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível executar a consulta. Mensagem retornada: "), e));
  }
}

// The item keys given so far: at most the items already stored, as every
// item takes its key from the generator. 0 when it cannot be read.
std::int64_t TColecaoVeskItem::UltimaChave() {
  if (!preparada_ || BancoDeclaracaoInutilizavel()) return 0;
  try {
    Query q(transacaoDeclaracao_, Query::Mode::Forward);
    q.setSql("SELECT GEN_ID(GEN_VESK_ITEM_DK, 0) FROM RDB$DATABASE");
    q.open();
    const std::int64_t chave = q.field(0).asInt64();
    q.close();
    return chave;
  } catch (const platform::fb::Error&) {
    return 0;
  }
}

// A staged save is one INSERT into IMPITENS: no duplicate search, no
// beneficiary, nothing else for the procedure to decide, and the unique index
// of IMPITENS tells a line repeated in the file. Prepared once per collection.
void TColecaoVeskItem::PreparaEncena() {
  if (!preparada_ || encena_) return;
  std::string colunas, valores;
  for (const char* serie : kNomesSeries)
    for (int m = 1; m <= 13; ++m) {
      colunas += ", " + ColunaMes(serie, m);
      valores += ", ?";
    }
  auto encena = std::make_unique<Query>(transacaoDeclaracao_, Query::Mode::Forward);
  encena->setSql("INSERT INTO IMPITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ" + colunas +
                 ", NM_NM_EMPR, E_PROCESSO, E_VARA, E_MUNICIPIO, DEDUCAO_ESPECIALIZADA) "
                 "VALUES (NEXT VALUE FOR GEN_VESK_ITEM_DK, ?, ?, ?, ?" + valores + ", ?, ?, ?, ?, ?) "
                 "RETURNING VESK_ITEM_DK");
  try {
    encena->prepare();
    encena_ = std::move(encena);
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
  }
}

// Runs the staging INSERT: the new key and Novo, 0 and DuplicadoArquivo for a
// line repeated in the file, or nothing when the statement failed (shown,
// and the database is marked unusable, as a failed procedure is).
std::optional<std::pair<int, std::uint8_t>> TColecaoVeskItem::Encena() {
  if (BancoControleInutilizavel() || BancoDeclaracaoInutilizavel()) return std::nullopt;
  try {
    const std::vector<Value> saida = encena_->execute();
    return std::pair{saida.empty() ? 0 : saida[0].asInt(), static_cast<std::uint8_t>(Novo)};
  } catch (const platform::fb::Error& e) {
    if (e.sqlCode() == kChaveDuplicada) return std::pair{0, static_cast<std::uint8_t>(DuplicadoArquivo)};
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível executar a consulta. Mensagem retornada: "), e));
    return std::nullopt;
  }
}

void TColecaoVeskItem::ExecutaSql(const std::string& sql) {
  Query q(transacaoDeclaracao_, Query::Mode::Forward);
  q.setSql(sql);
  ExecutaConsulta(q);
}

void TColecaoVeskItem::EscritaSincrona(bool sincrona) {
  if (!configuracao_ || !bancoDeclaracao_ || BancoDeclaracaoInutilizavel()) return;
  try {
    // The switch reopens the database file: nothing of the engine may be
    // waiting to be written then, or a thread of its own writes it meanwhile
    // (after a large load its cache is full of changed pages).
    if (bancoDeclaracao_->connected()) bancoDeclaracao_->writePages();
    configuracao_->setForcedWrites(bancoDeclaracao_->fileName(), sincrona);
    escritaAssincrona_ = !sincrona;
  } catch (const platform::fb::Error& e) {
    TErro::MostraMensagem(
        MensagemRetornada(
            platform::utf8ToCp1252("Não foi possível alterar o modo de escrita do banco. Mensagem retornada: "), e),
        TipoDialogo::Erro, 0, Botao::Ok);
  }
}

void TColecaoVeskItem::GravaResumo() {
  if (BancoDeclaracaoInutilizavel()) return;
  vesk_.ObtemResumos().Grava(fonte_.ObtemResumo());
}

void TColecaoVeskItem::AtualizaEstatisticas(const std::function<void(int)>& progresso) {
  for (int i = 0; i < 11; ++i) {
    ExecutaSql(kEstatisticas[i]);
    ConfirmaMantendo();
    if (kProgresso[i] >= 0 && progresso) progresso(kProgresso[i]);
  }
  EscritaSincrona(true);
}

// --- navigation ---------------------------------------------------------------------------

bool TColecaoVeskItem::AbreCursor(Query& consulta, int) {
  // A batch goes on across the windows it walks.
  if (!emLote_) ConfirmaMantendo();
  platform::BusyCursor ampulheta;
  consulta.close();
  // A long read-only walk of the list reads its rows ahead on a connection
  // of its own: the commit above leaves nothing of ours uncommitted for it to
  // miss. Inside a batch what is pending must be seen: read the usual way.
  const std::int64_t guardados = fonte_.ObtemResumo().TOT_BENEF.Valor() / TNumero::kEscala;
  consulta.setReadAhead(somenteLeitura_ && !emLote_ && modoLista_ == 1 && &consulta == consultaPrincipal_.get() &&
                        guardados >= minimoLeituraAdiante_);
  if (consulta.hasParam("FONTE_DK")) consulta.setParam("FONTE_DK", Inteiro(fonte_.ObtemFonteDk()));
  return AbreConsulta(consulta);
}

bool TColecaoVeskItem::AbreJanela(Query& janela, int numReg) {
  janela.close();
  if (janela.hasParam("NUMREG")) janela.setParam("NUMREG", Value::integer(numReg));
  return AbreCursor(janela, 1) && !janela.isEmpty();
}

void TColecaoVeskItem::Primeiro() {
  if (!EmCursor()) {
    if (consultaPrincipal_->sql().empty()) return;
    // What a lean list leaves out, before its rows.
    if (listaEnxuta_) LeComJudiciais();
    AbreCursor(*consultaPrincipal_, 1);
    return;
  }
  Query* ini = Janela(kIni);
  if (!ini) return;
  if (!ini->isOpen()) AbreCursor(*ini, 1);
  if (ini->isOpen() && !ini->isEmpty()) {
    ini->first();
    cursorAtual_ = ini;
  }
}

void TColecaoVeskItem::Anterior() {
  if (!EmCursor()) return;
  if (chaveAtual_ == -1) {
    Ultimo();
    return;
  }
  if (!cursorAtual_ || !cursorAtual_->isOpen()) return;
  cursorAtual_->prior();
  if (!cursorAtual_->bof() || cursorAtual_ == Janela(kIni)) return;
  Query* ant = Janela(kAnt);
  if (!AbreJanela(*ant, chaveAtual_)) return;
  ant->last();
  cursorAtual_ = ant;
}

void TColecaoVeskItem::Proximo() {
  if (!EmCursor()) {
    consultaPrincipal_->next();
    if (contador_ > loteConfirmacao_) {
      contador_ = 0;
      ConfirmaMantendo();
    } else {
      ++contador_;
    }
    return;
  }
  if (!cursorAtual_ || !cursorAtual_->isOpen()) return;
  cursorAtual_->next();
  if (!cursorAtual_->eof() || cursorAtual_ == Janela(kFim)) return;
  Query* prox = Janela(kProx);
  if (!AbreJanela(*prox, chaveAtual_)) return;
  prox->first();
  cursorAtual_ = prox;
}

void TColecaoVeskItem::Ultimo() {
  if (!EmCursor()) {
    consultaPrincipal_->last();
    return;
  }
  Query* fim = Janela(kFim);
  if (!fim) return;
  if (!fim->isOpen()) AbreCursor(*fim, 1);
  if (fim->isOpen() && !fim->isEmpty()) {
    fim->last();
    cursorAtual_ = fim;
  }
}

void TColecaoVeskItem::Reposiciona() {
  if (!EmCursor() || !DatasetVazio()) return;
  consultaPrincipal_->close();
  consultaPrincipal_->setParam("NUMREG", Value::integer(chaveAtual_));
  if (AbreCursor(*consultaPrincipal_, 1)) {
    consultaPrincipal_->first();
    cursorAtual_ = consultaPrincipal_.get();
  }
}

bool TColecaoVeskItem::DatasetVazio() const {
  return !cursorAtual_ || !cursorAtual_->isOpen() || cursorAtual_->isEmpty();
}

void TColecaoVeskItem::LeComJudiciais() {
  comJudiciais_.clear();
  Query q(transacaoDeclaracao_, Query::Mode::Forward);
  q.setSql(kSelecaoComJudiciais);
  q.setParam("FONTE_DK", Inteiro(fonte_.ObtemFonteDk()));
  if (!AbreConsulta(q)) return;
  for (; !q.isEmpty() && !q.eof(); q.next()) comJudiciais_.push_back(q.field(0).asInt());
  q.close();
  std::sort(comJudiciais_.begin(), comJudiciais_.end());
}

bool TColecaoVeskItem::TemJudiciais(Query& consulta, int coluna) const {
  if (listaEnxuta_ && &consulta == consultaPrincipal_.get())
    return std::binary_search(comJudiciais_.begin(), comJudiciais_.end(), Coluna(consulta, "VESK_ITEM_DK", cDk).asInt());
  return Coluna(consulta, "TEM_SUBJUDICE", coluna).asInt() == 1;
}

// An empty source leaves the item (and the identity before an edit) empty.
void TColecaoVeskItem::LimpaCarregado(TObjeto& objeto) {
  if (!DatasetVazio()) return;
  if (auto* item = dynamic_cast<TVeskItem*>(&objeto)) {
    item->Limpa();
    item->Beneficiario().Limpa();
  }
  if (itemGravado_) {
    itemGravado_->Limpa();
    itemGravado_->Beneficiario().Limpa();
  }
}

bool TColecaoVeskItem::CarregaPrimeiro(TObjeto& objeto) {
  const bool vazia = TColecao::CarregaPrimeiro(objeto);
  LimpaCarregado(objeto);
  marcaInicio_ = 1;
  marcaFim_ = vazia ? 1 : 0;
  return vazia;
}

bool TColecaoVeskItem::CarregaAnterior(TObjeto& objeto) {
  const bool vazia = TColecao::CarregaAnterior(objeto);
  if (DatasetVazio()) marcaInicio_ = 1;
  else marcaInicio_ = cursorAtual_->bof() ? 1 : 0;
  marcaFim_ = vazia ? 1 : 0;
  return vazia;
}

bool TColecaoVeskItem::CarregaProximo(TObjeto& objeto) {
  const bool vazia = TColecao::CarregaProximo(objeto);
  if (DatasetVazio()) marcaFim_ = 1;
  else marcaFim_ = cursorAtual_->eof() ? 1 : 0;
  marcaInicio_ = vazia ? 1 : 0;
  return vazia;
}

bool TColecaoVeskItem::CarregaUltimo(TObjeto& objeto) {
  const bool vazia = TColecao::CarregaUltimo(objeto);
  LimpaCarregado(objeto);
  marcaFim_ = 1;
  marcaInicio_ = vazia ? 1 : 0;
  return vazia;
}

bool TColecaoVeskItem::CarregaAtual(TObjeto& objeto) { return TColecao::CarregaAtual(objeto); }

bool TColecaoVeskItem::Vazia() {
  if (listaEnxuta_ && modoLista_ == 1 && consultaPrincipal_ && consultaPrincipal_->isOpen())
    return consultaPrincipal_->isEmpty();
  return TColecao::Vazia();
}

// --- loading ------------------------------------------------------------------------------

bool TColecaoVeskItem::PessoaJuridica(const TVeskItem& item) const {
  return const_cast<TVeskItem&>(item).Beneficiario().TipoNi() == TiposNi::Cnpj;
}

bool TColecaoVeskItem::Regras2007() const { return vesk_.Regras2007 != 0; }

const TColecaoVeskItem::Leiaute TColecaoVeskItem::kLeiauteCompleto = {
    {kColunaMeses, kColunaMeses + 13, kColunaMeses + 26, kColunaMeses + 39, kColunaMeses + 52, kColunaMeses + 65,
     kColunaMeses + 78},
    cNome, false};

const TColecaoVeskItem::Leiaute& TColecaoVeskItem::LeiauteDe(const Query& consulta) const {
  return modoLista_ == 1 && &consulta == consultaPrincipal_.get() ? leiauteLista_ : kLeiauteCompleto;
}

// The seven series by their column positions, zeroed where the code or the
// beneficiary does not admit them, or the row does not hold them.
void TColecaoVeskItem::LeSeries(TVeskItem& item, Query& consulta, const Leiaute& leiaute) {
  const Admissao admissao(item, Regras2007(), PessoaJuridica(item));
  TRendimentosTributaveis& r = item.Rendimentos();
  // Up to 91 amounts of one row: the row is asked for once.
  const std::vector<Value>* linha = consulta.currentRow();
  auto coluna = [linha, &consulta](int k) -> const Value& {
    return linha && static_cast<std::size_t>(k) < linha->size() ? (*linha)[static_cast<std::size_t>(k)]
                                                                 : consulta.field(k);
  };
  for (int s = 0; s < kSeries; ++s) {
    const int inicio = leiaute.serie[static_cast<std::size_t>(s)];
    // Months 1 to 12 are admitted or not together; month 13 on its own.
    const bool meses = inicio >= 0 && admissao.Serie(s, 1);
    const bool treze = inicio >= 0 && admissao.Serie(s, 13);
    if (leiaute.anual && inicio >= 0) {
      // The year in month 1; a figure the engine left out comes month by
      // month.
      const Value& ano = coluna(inicio);
      if (meses && ano.isNull()) {
        LeMeses(item, s);
      } else {
        Valor(r, s, 1).AtribuiValor(meses ? LeValor(ano) : 0);
        for (int m = 2; m <= 12; ++m) Valor(r, s, m).AtribuiValor(0);
      }
      Valor(r, s, 13).AtribuiValor(treze ? LeValor(coluna(inicio + 1)) : 0);
      continue;
    }
    for (int m = 1; m <= 13; ++m) {
      const bool admitido = m == 13 ? treze : meses;
      Valor(r, s, m).AtribuiValor(admitido ? LeValor(coluna(inicio + m - 1)) : 0);
    }
  }
}

void TColecaoVeskItem::LeMeses(TVeskItem& item, int serie) {
  Query q(transacaoDeclaracao_, Query::Mode::Forward);
  std::string sql = "SELECT ";
  for (int m = 1; m <= 12; ++m)
    sql += (m > 1 ? ", " : "") + ColunaMes(kNomesSeries[serie], m);
  q.setSql(sql + " FROM VESK_ITENS WHERE VESK_ITEM_DK = :VESK_ITEM_DK");
  q.setParam("VESK_ITEM_DK", Inteiro(item.VeskItemDk()));
  const bool lida = AbreConsulta(q) && !q.isEmpty();
  for (int m = 1; m <= 12; ++m) Valor(item.Rendimentos(), serie, m).AtribuiValor(lida ? LeValor(q.field(m - 1)) : 0);
  q.close();
}

namespace {

// The columns after the amounts, at their distance from the name.
constexpr int Depois(int nome, ColunaItem coluna) { return nome + coluna - cNome; }

void CarregaBeneficiario(TVeskItem& item, platform::fb::Query& consulta, std::size_t tamanho, int nome) {
  std::string ni = Texto(Coluna(consulta, "E_NR_PF_PJ", cNi));
  if (tamanho && ni.size() > tamanho) ni.resize(tamanho);
  item.Beneficiario().CarregaBase(ni);
  item.Beneficiario().Nome.CarregaNome(Texto(Coluna(consulta, "NM_NM_EMPR", nome)));
}

void CarregaProcesso(TVeskItem& item, platform::fb::Query& consulta, int nome) {
  item.Processo().AtribuiTexto(Texto(Coluna(consulta, "E_PROCESSO", Depois(nome, cProcesso))));
  item.Vara().AtribuiTexto(Texto(Coluna(consulta, "E_VARA", Depois(nome, cVara))));
  item.Municipio().AtribuiTexto(Texto(Coluna(consulta, "E_MUNICIPIO", Depois(nome, cMunicipio))));
  item.DeducaoEspecializada = Coluna(consulta, "DEDUCAO_ESPECIALIZADA", Depois(nome, cDeducao)).asBool() ? 1 : 0;
}

} // namespace

void TColecaoVeskItem::CarregaObjeto(TObjeto& objeto, Query& consulta) {
  auto& item = dynamic_cast<TVeskItem&>(objeto);
  if (Vazia() || !consulta.isOpen() || consulta.isEmpty()) {
    item.Limpa();
    item.Beneficiario().Limpa();
    if (itemGravado_) itemGravado_->Limpa();
    return;
  }
  const Leiaute& leiaute = LeiauteDe(consulta);
  chaveAtual_ = Coluna(consulta, "VESK_ITEM_DK", cDk).asInt();
  item.DefineVeskItemDk(std::to_string(chaveAtual_));
  TCodigoRetencao& codigo = item.CodigoRetencao();
  codigo.DefineCodigo(Texto(Coluna(consulta, "TRIB_TRIBU", cCodigo)));
  codigo.Ano = vesk_.ObtemAnoCalendario();
  CarregaProcesso(item, consulta, leiaute.nome);
  const bool judicial = vesk_.DepositarioJudicial && fonte_.ObtemContribuinte().TipoFonte() == 1;
  codigo.DefineAnexo(judicial ? "2" : anexoFonte_);
  if (codigos_) codigos_->CarregaCodigo(codigo);
  CarregaBeneficiario(item, consulta, Texto(Coluna(consulta, "E_IN_PF_PJ", cTipo)) == "1" ? 9 : 12, leiaute.nome);
  LeSeries(item, consulta, leiaute);
  if (vesk_.ObtemAnoCalendario() >= "2000" && codigo.PermiteSubJudice &&
      TemJudiciais(consulta, Depois(leiaute.nome, cSubJudice)))
    CarregaJudiciais(item);
  else
    LimpaJudiciais(item);
  item.DefineAlterado(false);
  item.Beneficiario().DefineAlterado(false);
  if (somenteLeitura_) return;
  if (itemGravado_) item.CopiaPara(*itemGravado_);
  if (itemAnterior_) item.CopiaPara(*itemAnterior_);
}

void TColecaoVeskItem::DefineSomenteLeitura(bool flag) {
  somenteLeitura_ = flag;
  if (!flag) return;
  for (TVeskItem* copia : {itemGravado_.get(), itemAnterior_.get()})
    if (copia) {
      copia->Limpa();
      copia->Beneficiario().Limpa();
    }
}

void TColecaoVeskItem::CarregaDaLinha(TVeskItem& item, Query& consulta) {
  const Leiaute& leiaute = LeiauteDe(consulta);
  item.DefineVeskItemDk(std::to_string(Coluna(consulta, "VESK_ITEM_DK", cDk).asInt()));
  const int fonte = Coluna(consulta, "E_FONTE_DK", cFonte).asInt();
  if (fonte == 1) item.AnexoCodigo = "0";
  else if (fonte >= 2) item.AnexoCodigo = "1";
  TCodigoRetencao& codigo = item.CodigoRetencao();
  codigo.DefineCodigo(Texto(Coluna(consulta, "TRIB_TRIBU", cCodigo)));
  codigo.Ano = vesk_.ObtemAnoCalendario();
  codigo.DefineAnexo(item.AnexoCodigo);
  CarregaBeneficiario(item, consulta, 0, leiaute.nome);
  if (codigos_) codigos_->CarregaCodigo(codigo);
  CarregaProcesso(item, consulta, leiaute.nome);
  LeSeries(item, consulta, leiaute);
  if (vesk_.ObtemAnoCalendario() >= "2000" && codigo.PermiteSubJudice &&
      TemJudiciais(consulta, Depois(leiaute.nome, cSubJudice)))
    CarregaJudiciais(item);
  else
    LimpaJudiciais(item);
}

void TColecaoVeskItem::LimpaJudiciais(TVeskItem& item) {
  item.SubJudice().Limpa();
  item.Compensacao().Limpa();
}

void TColecaoVeskItem::CarregaJudiciais(TVeskItem& item) {
  LimpaJudiciais(item);
  if (!consultaJudiciais_) return;
  Query& q = *consultaJudiciais_;
  q.close();
  q.setParam("E_VESK_ITEM_DK", Inteiro(item.VeskItemDk()));
  if (AbreConsulta(q) && !q.isEmpty()) {
    const Admissao admissao(item, Regras2007(), PessoaJuridica(item));
    for (int s = 0; s < kSeriesJudiciais; ++s)
      for (int m = 1; m <= 13; ++m)
        ValorJudicial(item, s, m)
            .AtribuiValor(admissao.Judicial(s, m, false) ? LeValor(q.field(1 + 13 * s + m - 1)) : 0);
  }
  q.close();
}

// --- lookups ---------------------------------------------------------------------------------

TColecao::Query& TColecaoVeskItem::ConsultaBusca() {
  if (interativo_ && EmCursor()) return *consultaPrincipal_;
  return *consultasAuxiliares_[kIni];
}

bool TColecaoVeskItem::LocalizaItem(TVeskItem& item) {
  if (!preparada_) return false;
  Query& q = ConsultaBusca();
  q.close();
  const std::string& chave = item.VeskItemDk();
  bool chavePositiva = false;
  try {
    chavePositiva = !chave.empty() && std::stoll(chave) > 0;
  } catch (const std::exception&) {
  }
  q.setParam("NUMREG", chavePositiva ? Inteiro(chave) : Value::null());
  q.setParam("FONTE_DK", Inteiro(fonte_.ObtemFonteDk()));
  q.setParam("TRIB_TRIBU_IN", Value::text(item.CodigoRetencao().Codigo()));
  q.setParam("E_IN_PF_PJ_IN", Value::text(PessoaJuridica(item) ? "2" : "1"));
  q.setParam("E_NR_PF_PJ_IN", Value::text(item.Beneficiario().ObtemNiSemDV()));
  q.setParam("E_PROCESSO_IN", Value::text(item.Processo().ObtemTexto()));
  q.setParam("E_VARA_IN", Value::text(item.Vara().ObtemTexto()));
  q.setParam("E_MUNICIPIO_IN", Value::text(item.Municipio().ObtemTexto()));
  if (!AbreConsulta(q) || q.isEmpty()) return false;
  if (q.field("VESK_ITEM_DK").asInt() > 0) return true;
  if (interativo_) {
    if (item.Beneficiario().Nome.ObtemTexto().empty()) item.Beneficiario().Nome.CarregaNome(Texto(q.field("NM_NM_EMPR")));
    const std::string processo = Texto(q.field("E_PROCESSO")), vara = Texto(q.field("E_VARA")),
                      municipio = Texto(q.field("E_MUNICIPIO"));
    if (!processo.empty() || !vara.empty() || !municipio.empty()) {
      item.Processo().AtribuiTexto(processo);
      item.Vara().AtribuiTexto(vara);
      item.Municipio().AtribuiTexto(municipio);
    }
  }
  return false;
}

bool TColecaoVeskItem::CarregaItem(TVeskItem& item) {
  if (!LocalizaItem(item)) return false;
  Query& q = ConsultaBusca();
  CarregaObjeto(item, q);
  if (interativo_) {
    cursorAtual_ = consultaPrincipal_.get();
    marcaInicio_ = marcaFim_ = Vazia() ? 1 : 0;
  }
  return true;
}

int TColecaoVeskItem::ObtemTotalItens() {
  if (!transacaoDeclaracao_) return 0;
  Query q(transacaoDeclaracao_, Query::Mode::Forward);
  q.setSql("Select count(*) As Total from VESK_ITENS");
  if (!AbreDataSet(q) || q.isEmpty()) return 0;
  return q.field("TOTAL").asInt();
}

void TColecaoVeskItem::CarregaItensComprovante(IComprovanteItens& comprovante) {
  if (!consultaPorBeneficiario_) return;
  auto item = TVeskItem::Create(comprovante.Declaracao(), comprovante.Declaracao());
  Query& q = *consultaPorBeneficiario_;
  q.close();
  q.setParam("E_IN_PF_PJ_IN", Value::text(comprovante.TipoBeneficiario()));
  q.setParam("E_NR_PF_PJ_IN", Value::text(comprovante.NiSemDVBeneficiario()));
  if (!AbreConsulta(q)) return;
  for (; !q.isEmpty() && !q.eof(); q.next()) {
    CarregaDaLinha(*item, q);
    comprovante.AdicionaItem(*item);
  }
  q.close();
}

// --- deletion -----------------------------------------------------------------------------------

void TColecaoVeskItem::FechaJanelasExtremas() {
  if (!EmCursor()) return;
  for (int i : {kFim, kIni})
    if (Query* j = Janela(i); j && j != cursorAtual_) j->close();
}

void TColecaoVeskItem::ExcluiItem(TVeskItem& item) {
  if (!preparada_) return;
  if (EmCursor() && cursorAtual_ && cursorAtual_->isOpen() && !cursorAtual_->isEmpty()) cursorAtual_->deleteCurrent();
  Query& q = *consultaExecucao_;
  q.setParam("FONTE_DK", Inteiro(fonte_.ObtemFonteDk()));
  q.setParam("VESK_ITEM_DK", Inteiro(item.VeskItemDk()));
  q.setParam("E_IN_PF_PJ", Value::text(PessoaJuridica(item) ? "2" : "1"));
  q.setParam("E_NR_PF_PJ", Value::text(item.Beneficiario().ObtemNiSemDV()));
  bool ok = false;
  {
    platform::BusyCursor ampulheta;
    ok = ExecutaConsulta(q);
  }
  if (!ok) return;
  ConfirmaMantendo();
  quantidade_ = -1;
  quantidade_ = ObtemQuantidade();
  FechaJanelasExtremas();
  itemAnterior_->Limpa();
  itemAnterior_->SubJudice().Limpa();
  itemAnterior_->Compensacao().Limpa();
  fonte_.ObtemResumo().AtualizaTotais(item, *itemAnterior_);
  vesk_.ObtemResumoTotal().AtualizaTotais(item, *itemAnterior_);
  GravaResumo();
  if (DatasetVazio()) CarregaAnterior(item);
  else CarregaAtual(item);
  if (DatasetVazio()) item.Limpa();
}

// --- saving ----------------------------------------------------------------------------------------

void TColecaoVeskItem::NovaLinha() {
  if (!cursorAtual_ || !cursorAtual_->isOpen()) return;
  cursorAtual_->appendRow();
  marcaInicio_ = marcaFim_ = 0;
}

std::uint8_t TColecaoVeskItem::GravaItem(TVeskItem& item) {
  const std::string ni = item.Beneficiario().ObtemNiFormatado();
  if (vesk_.ObtemVeskDk().empty() || fonte_.ObtemFonteDk().empty() || item.CodigoRetencao().Codigo().empty() ||
      ni.empty())
    return SemChave;
  bool novo = true;
  if (!preparada_ || BancoDeclaracaoInutilizavel()) return Falhou;

  StoredProcedure& p = *procedimento_;
  // Bulk saves of a declaration being created are staged (see Encena).
  Query* const encena = importacao_ && !interativo_ ? encena_.get() : nullptr;
  auto define = [&](int parametro, Value v) {
    if (encena) encena->setParam(kEncena[parametro], std::move(v));
    else p.setParam(Indice(parametro), std::move(v));
  };
  auto defineMes = [&](int serie, int mes, Value v) {
    const int k = 13 * serie + mes - 1;
    if (encena) encena->setParam(kEncenaMeses + k, std::move(v));
    else p.setParam(kParametroMeses + k, std::move(v));
  };
  if (!encena) {
    p.clearParams();
    p.setParam(Indice(pAcao), Value::integer(item.Acao()));
    p.setParam(Indice(pControla), Value::integer(controlaDuplicatas_));
  }
  if (!interativo_) {
    itemAnterior_->Limpa();
    itemAnterior_->SubJudice().Limpa();
    itemAnterior_->Compensacao().Limpa();
  } else if (LocalizaItem(item)) {
    novo = false;
    CarregaDaLinha(*itemAnterior_, ConsultaBusca());
    TVeskItem& gravado = *itemGravado_;
    if (!gravado.VeskItemDk().empty() &&
        (item.VeskItemDk() != gravado.VeskItemDk() || item.CodigoRetencao().Codigo() != gravado.CodigoRetencao().Codigo() ||
         ni != gravado.Beneficiario().ObtemNiFormatado())) {
      item.CopiaPara(*itemSonda_);
      itemSonda_->DefineVeskItemDk({});
      if (LocalizaItem(*itemSonda_))
        throw EColecaoError(TErro::Create(93, gravado.Beneficiario().ObtemNiFormatado() + ";" +
                                                  gravado.CodigoRetencao().Codigo() + ";" + ni + ";" +
                                                  item.CodigoRetencao().Codigo()));
    }
    p.setParam(Indice(pChave), Inteiro(itemAnterior_->VeskItemDk()));
    if (ni != gravado.Beneficiario().ObtemNiFormatado() && !gravado.Beneficiario().ObtemNi().empty()) {
      p.setParam(Indice(pTipoAnt), Value::text(PessoaJuridica(gravado) ? "2" : "1"));
      p.setParam(Indice(pNiAnt), Value::text(gravado.Beneficiario().ObtemNiSemDV()));
    }
  } else {
    itemAnterior_->Limpa();
    itemAnterior_->SubJudice().Limpa();
    itemAnterior_->Compensacao().Limpa();
    item.CopiaPara(*itemGravado_);
  }

  const bool pj = PessoaJuridica(item);
  const bool regras2007 = Regras2007();
  define(pFonte, Inteiro(fonte_.ObtemFonteDk()));
  define(pCodigo, Value::text(item.CodigoRetencao().Codigo()));
  define(pTipo, Value::text(pj ? "2" : "1"));
  define(pNi, Value::text(item.Beneficiario().ObtemNiSemDV()));
  define(pNome, Value::text(item.Beneficiario().Nome.ObtemTexto()));
  define(pProcesso, Value::text(item.Processo().ObtemTexto()));
  define(pVara, Value::text(item.Vara().ObtemTexto()));
  define(pMunicipio, Value::text(item.Municipio().ObtemTexto()));
  define(pDeducao, Value::text(regras2007 ? "T" : "F"));
  TRendimentosTributaveis& r = item.Rendimentos();
  const Admissao admissao(item, regras2007, pj);
  for (int s = 0; s < kSeries; ++s) {
    if (s == Ded && regras2007) continue;  // the sum of the four, below
    for (int m = 1; m <= 13; ++m) {
      TMonetario& v = Valor(r, s, m);
      if (!admissao.Serie(s, m)) v.AtribuiValor(0);
      defineMes(s, m, Reais(v));
    }
  }
  if (regras2007)
    for (int m = 1; m <= 13; ++m) {
      r.Deducoes(m).AtribuiValor(r.PrevidenciaOficial(m).Valor() + r.PrevidenciaPrivada(m).Valor() +
                                 r.Dependentes(m).Valor() + r.PensaoAlimenticia(m).Valor());
      defineMes(Ded, m, Reais(r.Deducoes(m)));
    }

  if ((interativo_ && !emLote_) || !transacaoDeclaracao_->active()) IniciaTransacao();
  int chaveSaida = 0;
  std::uint8_t resultado = Novo;
  if (encena) {
    const auto encenado = Encena();
    if (!encenado) return Falhou;
    std::tie(chaveSaida, resultado) = *encenado;
    if (resultado == Novo) ++encenados_;
  } else {
    if (!ExecutaProcedure(p)) return Falhou;
    chaveSaida = p.param(Indice(pChaveSaida)).asInt();
    resultado = static_cast<std::uint8_t>(p.param(Indice(pResultado)).asInt());
  }

  ++contador_;
  FechaJanelasExtremas();

  if (interativo_ && cursorAtual_ && cursorAtual_->isOpen() && cursorAtual_->mode() == Query::Mode::Cached) {
    if (novo) {
      if (cursorAtual_ == Janela(kFim)) NovaLinha();
      else {
        // The reopened last window already ends with the new row.
        Ultimo();
      }
      marcaInicio_ = marcaFim_ = 0;
    }
    if (cursorAtual_ && cursorAtual_->isOpen() && !cursorAtual_->isEmpty()) {
      Query& c = *cursorAtual_;
      c.setField(0, Value::integer(chaveSaida));
      const int n = p.paramCount();
      for (int k = 3; k <= n - 5; ++k) c.setField(k - 2, p.param(k));
      c.setField("E_PROCESSO", p.param(Indice(pProcesso)));
      c.setField("E_VARA", p.param(Indice(pVara)));
      c.setField("E_MUNICIPIO", p.param(Indice(pMunicipio)));
    }
  }

  // A count not read yet is read now and already holds the new item.
  if (novo) quantidade_ = quantidade_ < 0 ? ObtemQuantidade() : quantidade_ + 1;
  if (item.VeskItemDk().empty()) item.DefineVeskItemDk(std::to_string(chaveSaida));
  chaveAtual_ = chaveSaida;
  item.Processo().CopiaPara(itemGravado_->Processo());
  item.Vara().CopiaPara(itemGravado_->Vara());
  item.Municipio().CopiaPara(itemGravado_->Municipio());

  if (interativo_ && !itemGravado_->Beneficiario().Nome.ObtemTexto().empty() &&
      itemGravado_->Beneficiario().Nome.ObtemTexto() != item.Beneficiario().Nome.ObtemTexto()) {
    itemGravado_->Beneficiario().Nome.CarregaNome(item.Beneficiario().Nome.ObtemTexto());
    if (!emLote_) Confirma();
  }

  if (vesk_.ObtemAnoCalendario() >= "2000" && resultado != Mantido && resultado != DuplicadoArquivo) {
    const TCodigoRetencao& c = item.CodigoRetencao();
    TVeskItem& gravado = *itemGravado_;
    const bool mesmo = item.VeskItemDk() == gravado.VeskItemDk() && c.Codigo() == gravado.CodigoRetencao().Codigo() &&
                       ni == gravado.Beneficiario().ObtemNiFormatado();
    const bool alterado = item.Compensacao().Alterado() || item.SubJudice().Alterado();
    auto decide = [&] {
      const TSubJudice& sj = item.SubJudice();
      const TCompensacao& comp = item.Compensacao();
      if (!comp.AnoAtualZerado() || !comp.AnosAnterioresZerado() || !sj.DepositoZerado() || !sj.ImpostoZerado())
        GravaJudiciais(item, false);
      else if (sj.RendimentoZerado() && sj.DeducoesZeradas())
        GravaJudiciais(item, true);
      else
        GravaJudiciais(item, false);
    };
    if (mesmo) {
      if (c.PermiteSubJudice && alterado) decide();
    } else if (!c.PermiteSubJudice || pj) {
      LimpaJudiciais(item);
      item.SubJudice().DefineAlterado(true);
      item.Compensacao().DefineAlterado(true);
      GravaJudiciais(item, true);
    } else if (alterado) {
      decide();
    }
  }

  TResumo& resumo = fonte_.ObtemResumo();
  if (interativo_) {
    if (resumo.OK == 1) {
      resumo.AtualizaTotais(*itemAnterior_, item);
      vesk_.ObtemResumoTotal().AtualizaTotais(*itemAnterior_, item);
    }
    item.CopiaPara(*itemGravado_);
    item.DefineAlterado(false);
  } else if (resultado == Substituido) {
    if (resumo.OK == 1) {
      resumo.OK = 0;
      GravaResumo();
    }
  } else if (resultado == Novo || resultado == Somado) {
    if (resumo.OK == 1) {
      resumo.AtualizaTotais(*itemAnterior_, item);
      vesk_.ObtemResumoTotal().AtualizaTotais(*itemAnterior_, item);
    }
  }

  if (!emLote_ && (interativo_ || contador_ > loteConfirmacao_)) {
    contador_ = 0;
    ConfirmaMantendo();
    if (resumo.OK == 1) GravaResumo();
  }
  return resultado;
}

void TColecaoVeskItem::IniciaLote() {
  ConfirmaMantendo();
  emLote_ = true;
}

void TColecaoVeskItem::ConfirmaLote() {
  if (!emLote_) return;
  emLote_ = false;
  ConfirmaMantendo();
  if (fonte_.ObtemResumo().OK == 1) GravaResumo();
}

void TColecaoVeskItem::DesfazLote() {
  if (!emLote_) return;
  emLote_ = false;
  DesfazMantendo();
  // The cached rows may show what was undone: every window is read again.
  for (auto& janela : consultasAuxiliares_)
    if (janela) janela->close();
  consultaPrincipal_->close();
  cursorAtual_ = nullptr;
  marcaInicio_ = marcaFim_ = 0;
  quantidade_ = -1;
}

void TColecaoVeskItem::GravaJudiciais(TVeskItem& item, bool excluir) {
  if (excluir && !interativo_) return;
  if (!gravaJudicial_) return;
  StoredProcedure& p = *gravaJudicial_;
  p.clearParams();
  p.setParam("ACAO", Value::integer(item.Acao()));
  p.setParam("EXCLUIR", Value::integer(excluir ? 1 : 0));
  if (interativo_ && cursorAtual_ && cursorAtual_->isOpen() && !cursorAtual_->isEmpty() &&
      cursorAtual_->mode() == Query::Mode::Cached) {
    if (excluir) {
      if (cursorAtual_->field("TEM_SUBJUDICE").asInt() == 0) return;
      cursorAtual_->setField("TEM_SUBJUDICE", Value::integer(0));
    } else {
      cursorAtual_->setField("TEM_SUBJUDICE", Value::integer(1));
    }
  }
  p.setParam("E_VESK_ITEM_DK", Inteiro(item.VeskItemDk()));
  const Admissao admissao(item, Regras2007(), PessoaJuridica(item));
  for (int s = 0; s < kSeriesJudiciais; ++s)
    for (int m = 1; m <= 13; ++m) {
      TMonetario& v = ValorJudicial(item, s, m);
      if (!admissao.Judicial(s, m, true)) v.AtribuiValor(0);
      p.setParam(1 + 13 * s + m - 1, Reais(v));
    }
  ExecutaProcedure(p);
}

// --- one collection per source ------------------------------------------------------------

TColecaoVeskItem& ObtemItens(TVesk& vesk, TVeskAnexo& fonte) {
  return vesk.Colecoes().ObtemDe<TColecaoVeskItem>(fonte.ColecoesProprias(), vesk, fonte);
}

TColecaoVeskItem& ObtemItens(TVesk& vesk) { return ObtemItens(vesk, vesk); }

} // namespace vesk
