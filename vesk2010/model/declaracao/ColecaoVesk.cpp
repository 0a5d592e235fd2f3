/*
 * Keeps a catalogue of declarations in a control database and one database file per declaration,
 * and moves TVesk objects between memory and both. Reading goes through the main query: the
 * searches open it and leave its cursor on a row, and CarregaObjeto turns that row into an object.
 * Saving a header runs one procedure on each database, and the control side is committed only
 * after the declaration side, so a refused file leaves no catalogue row behind. Methods that touch
 * the catalogue first ask Pronto, and a failure marks its database unusable, which later calls
 * test instead of a returned error.
 */
#include "vesk2010/model/declaracao/ColecaoVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/trabalho/PastaDados.h"

#include <QDate>

#include <cerrno>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;
using platform::fb::Error;
using platform::fb::Value;

namespace {

// Literals here are UTF-8 while the message text is CP1252, so an accented literal is converted
// before it is joined to anything else.
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

void mostra(const std::string& texto) { TErro::MostraMensagem(texto, TipoDialogo::Erro, 0, Botao::Ok); }

// CHAR columns come padded.
std::string Texto(const Value& v) {
  // Only trailing blanks go. A column of nothing but blanks becomes empty, which is what the
  // empty() tests in CarregaObjeto rely on.
  std::string t = v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string Maiusculas(const std::string& t) { return platform::cp1252UpperText(t); }

// These codes are what IN_PF_PJ holds: CarregaObjeto reads them back and the searches use them as
// the first key. A number that is neither CPF nor CNPJ gives an empty code.
const char* TipoPessoa(const TVesk& vesk) {
  switch (vesk.ObtemContribuinte().TipoNi()) {
  case TiposNi::Cpf: return "1";
  case TiposNi::Cnpj: return "2";
  default: return "";
  }
}

// Event dates: the zero date stands for none. Read as the check reads them,
// so that a date the check accepts is never stored as none.
Value DataEvento(const std::string& texto) {
  const QDate d = TVesk::LeDataEvento(texto);
  if (!d.isValid()) return Value::date(1899, 12, 30);
  return Value::date(d.year(), d.month(), d.day());
}

// Unlike an event date, a missing timestamp is stored as null. Fractions of a second are dropped.
Value DataHora(const QDateTime& dt) {
  if (!dt.isValid()) return Value::null();
  const QDate d = dt.date();
  const QTime h = dt.time();
  return Value::timestamp({d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()});
}

// Both null and midnight of 1899-12-30 read as no timestamp, giving an invalid QDateTime that
// DataHora would write back as null.
QDateTime LeDataHora(const Value& v) {
  if (v.isNull()) return {};
  const platform::fb::DateTime d = v.asDateTime();
  if (d.year == 1899 && d.month == 12 && d.day == 30 && d.hour == 0 && d.minute == 0 && d.second == 0) return {};
  return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
}

} // namespace

// The name depends only on the declarant's number and the year: 12345678909 and 2009 give
// VESK2010123456789092009.FDB. Changing either one gives another name, which is how GravaCabecalho
// notices that a file has to be renamed.
std::string TColecaoVesk::NomeArquivo(const TVesk& vesk) {
  return "VESK2010" + vesk.ObtemContribuinte().ObtemNi() + vesk.ObtemAnoCalendario() + ".FDB";
}

// When the control database cannot be opened the object is still built, but without queries,
// procedures or a current declaration, and Pronto then answers false.
TColecaoVesk::TColecaoVesk() {
  AbreBancoControle();
  if (BancoControleInutilizavel()) return;
  errosAtual_ = std::make_unique<TErros>();
  veskAtual_ = std::make_unique<TVesk>();
  veskAtual_->DefineErros(errosAtual_.get());
  CriaTransacaoPropria();
  consultaPrincipal_->setTransaction(transacaoControle_.get());
  // The left join keeps declarations that have no responsible person. The searches run over this
  // result, so a declaration of 2003 or earlier is not found by them. The count below repeats the
  // year filter and has to change together with it.
  consultaPrincipal_->setSql(std::vector<std::string>{"Select D.*, R.* from VESKS D", "LEFT JOIN RESPONSAVEIS R",
                                                     "ON D.RESP_PF = R.NR_PF", "WHERE D.AN_RETENCA > 2003"});
  consultaContagem_->setTransaction(transacaoControle_.get());
  consultaContagem_->setSql("Select count(*) As Total from VESKs WHERE AN_RETENCA > 2003");
  consultaExecucao_->setTransaction(transacaoControle_.get());
  consultaExecucao_->setSql(std::vector<std::string>{"DELETE from VESKS", "WHERE VESK_DK = :VESK_DK"});
  try {
    // If either procedure cannot be prepared the control database is marked unusable, so Pronto
    // refuses even when the first one was prepared.
    procedimento_ = std::make_unique<StoredProcedure>(transacaoControle_.get(), "INCLUI_ATU_VESK");
    procedimento_->prepare();
    procedimentoStatus_ = std::make_unique<StoredProcedure>(transacaoControle_.get(), "ATUALIZA_IN_STATUS");
    procedimentoStatus_->prepare();
  } catch (const Error& e) {
    mostra(MensagemRetornada(cp("Não foi possível executar a procedure INCLUI_ATU_VESK. Mensagem retornada: "), e));
    DefineBancoControleInutilizavel(true);
  }
}

// The declaration in memory goes first: it may hold statements on the
// declaration database.
TColecaoVesk::~TColecaoVesk() { veskAtual_.reset(); }

bool TColecaoVesk::Pronto() const { return veskAtual_ && procedimento_ && !BancoControleInutilizavel(); }

// --- transactions --------------------------------------------------------------

// A step refused on a database already marked unusable (the undoing a file
// that can no longer be written refuses too) belongs to the failure that
// marked it, which was told.
void TColecaoVesk::FalhaControle(const char* texto, const Error& erro) {
  if (BancoControleInutilizavel()) return;
  mostra(MensagemRetornada(cp(texto), erro));
  // Marked after the message is shown, so the failures that follow return early above and the user
  // is told once.
  DefineBancoControleInutilizavel(true);
}

void TColecaoVesk::FalhaDeclaracao(const char* texto, const Error& erro) {
  if (BancoDeclaracaoInutilizavel()) return;
  FalhaBancoDeclaracao(MensagemRetornada(cp(texto), erro));
}

// Commits the control database first and then leaves the rest to the base class. A failure is told
// and swallowed here, so a caller that must know the outcome tests BancoControleInutilizavel
// afterwards, as GravaCabecalho does.
void TColecaoVesk::Confirma() {
  if (transacaoControle_ && transacaoControle_->active()) try {
      transacaoControle_->commit();
    } catch (const Error& e) {
      FalhaControle("Não foi possível salvar as alterações no banco Vesk. Mensagem retornada: ", e);
    }
  TColecao::Confirma();
}

// A retaining commit makes the work permanent but leaves the transaction active, so open cursors
// stay usable.
void TColecaoVesk::ConfirmaMantendo() {
  if (transacaoControle_ && transacaoControle_->active()) try {
      transacaoControle_->commitRetaining();
    } catch (const Error& e) {
      FalhaControle("Não foi possível salvar as alterações no banco Vesk. Mensagem retornada: ", e);
    }
  TColecao::ConfirmaMantendo();
}

void TColecaoVesk::Desfaz() {
  if (transacaoControle_ && transacaoControle_->active()) try {
      transacaoControle_->rollback();
    } catch (const Error& e) {
      FalhaControle("Não foi possível desfazer as alterações no banco Vesk. Mensagem retornada: ", e);
    }
  TColecao::Desfaz();
}

// The retaining form undoes the work but keeps the transaction going. ExcluiDeclaracao uses it to
// bring back a deleted row.
void TColecaoVesk::DesfazMantendo() {
  if (transacaoControle_ && transacaoControle_->active()) try {
      transacaoControle_->rollbackRetaining();
    } catch (const Error& e) {
      FalhaControle("Não foi possível desfazer as alterações no banco Vesk. Mensagem retornada: ", e);
    }
  TColecao::DesfazMantendo();
}

// An active transaction is not restarted but committed with its context kept. Whatever was pending
// becomes permanent, so this must not be called between two writes that have to succeed or fail
// together.
void TColecaoVesk::IniciaTransacao() {
  if (!transacaoControle_) return;
  if (transacaoControle_->active()) {
    ConfirmaMantendo();
  } else {
    try {
      transacaoControle_->start();
    } catch (const Error& e) {
      FalhaControle("Não foi possível iniciar a transação no banco Vesk. Mensagem retornada: ", e);
    }
  }
  // The transaction object can exist with no declaration file attached to it, and then there is
  // nothing to start.
  if (transacaoDeclaracao_ && transacaoDeclaracao_->database()) {
    if (transacaoDeclaracao_->active()) {
      ConfirmaMantendo();
    } else {
      try {
        transacaoDeclaracao_->start();
      } catch (const Error& e) {
        FalhaDeclaracao("Não foi possível iniciar a transação. Mensagem retornada: ", e);
      }
    }
  }
}

// --- databases ---------------------------------------------------------------------

// Opening a declaration only reads it: the procedure that writes its header
// is prepared when a header is first written on the connection, and a
// failure to prepare it is told then.
void TColecaoVesk::EscolheDeclaracao(const char* nome) {
  // A procedure already prepared under the same name is kept. One with the other name is dropped,
  // so that GravaDeclaracao never runs the wrong one.
  if (procedimentoDeclaracao_ && procedimentoDeclaracao_->name() != nome) procedimentoDeclaracao_.reset();
  nomeDeclaracao_ = nome;
}

bool TColecaoVesk::PreparaDeclaracao() {
  // An object that has lost its prepared state is thrown away and built again below.
  if (procedimentoDeclaracao_ && procedimentoDeclaracao_->prepared()) return true;
  procedimentoDeclaracao_.reset();
  if (BancoDeclaracaoInutilizavel() || !bancoDeclaracao_ || !bancoDeclaracao_->connected()) return false;
  try {
    // Held in a local until prepare succeeds, so a failed attempt leaves the member empty and not
    // half ready.
    auto p = std::make_unique<StoredProcedure>(transacaoDeclaracao_, nomeDeclaracao_);
    p->prepare();
    procedimentoDeclaracao_ = std::move(p);
    return true;
  } catch (const Error& e) {
    FalhaBancoDeclaracao(MensagemRetornada(
        cp("Não foi possível executar a procedure ") + nomeDeclaracao_ + cp(". Mensagem retornada: "), e));
    return false;
  }
}

// The two ways of opening a declaration differ in the procedure that will write the header: this
// one stores the whole header, AbreBancoAtualizacao only the year, the declarant's type, number
// and name.
void TColecaoVesk::AbreBancoDeclaracao(const std::string& arquivo, bool copiaModelo) {
  TColecao::AbreBancoDeclaracao(arquivo, copiaModelo);
  EscolheDeclaracao("INCLUI_ATU_VESK");
}

void TColecaoVesk::AbreBancoAtualizacao(const std::string& arquivo, bool copiaModelo) {
  TColecao::AbreBancoDeclaracao(arquivo, copiaModelo);
  EscolheDeclaracao("ATU_VESK");
}

// --- loading a row -----------------------------------------------------------------

bool TColecaoVesk::AbreCursor(Query& consulta, int) {
  // Closed first so that the query runs again instead of going on with the old cursor.
  consulta.close();
  return AbreConsulta(consulta);
}

// Fills the object from the current row of the main query. The order matters: the key and file
// name come before the totals, which are read from that file, and the declarant comes before the
// natures, which are built from it.
void TColecaoVesk::CarregaObjeto(TObjeto& objeto, Query& q) {
  auto& vesk = dynamic_cast<TVesk&>(objeto);
  // Collections of the row loaded before belong to another file, and its
  // declarant must neither stay on nor sway the checks of this row.
  vesk.LiberaColecoes();
  vesk.ObtemContribuinte().Limpa();
  vesk.ObtemEstabelecimento().Limpa();
  vesk.ObtemResponsavelCnpj().Limpa();
  chaveAtual_ = q.field("VESK_DK").asInt();
  vesk.DefineVeskDk(std::to_string(chaveAtual_));
  // Source 1 is the declarant itself. TColecaoResumo uses this key for totals that name no source,
  // and CnpjUsadoEmFundo leaves that row out of its count.
  vesk.DefineFonteDk("1");
  vesk.CarregaAnoCalendario(Texto(q.field("AN_RETENCA")));
  vesk.Arquivo = Texto(q.field("ARQUIVO"));
  // A blank column leaves the object's indicator as it was.
  const std::string geracao = Texto(q.field("IN_GERACAO"));
  if (!geracao.empty()) vesk.DefineIndicadorGeracao(Value::text(geracao).asInt());
  const std::string tipo = Texto(q.field("IN_RETIFIC"));
  vesk.CarregaTipoDeclaracao(tipo.empty() ? "O" : tipo);
  // Null and zero read as 0 and every other number as 1, matching the "1" or "0" that
  // PreencheCabecalho writes.
  vesk.CarregaSituacaoEspecial(
      q.field("IN_ENCERRA").isNull() ? 0 : static_cast<std::uint8_t>(q.field("IN_ENCERRA").asInt() != 0));
  vesk.DefineNumeroDisquetes(q.field("NR_DISQUETES").asInt());
  vesk.DefineNumeroEstabelecimentos(q.field("NR_ESTABES").asInt());

  TContribuinte& declarante = vesk.ObtemContribuinte();
  const std::string pessoa = Texto(q.field("IN_PF_PJ"));
  const std::string numero = Texto(q.field("NR_PF_PJ"));
  // With any other code the declarant and the establishment stay empty, as they were cleared
  // above.
  if (pessoa == "1") {
    declarante.CarregaBase(TNi::BaseCpf(numero));
    declarante.Nome.CarregaNome(Texto(q.field("NM_NM_EMPR")));
    vesk.ObtemEstabelecimento().CarregaBase(TNi::BaseCpf(numero));
  } else if (pessoa == "2") {
    declarante.CarregaBase(numero.substr(0, 12));
    declarante.Nome.CarregaNome(Texto(q.field("NM_NM_EMPR")));
    const std::string respCnpj = Texto(q.field("RESP_NO_CNPJ"));
    if (respCnpj.empty()) vesk.ObtemResponsavelCnpj().Limpa();
    else vesk.ObtemResponsavelCnpj().CarregaBase(respCnpj);
    // The establishment is the declarant's root followed by the stored order: 123456780001 with
    // order 0003 gives 123456780003. A blank order or 0000 means the declarant's own number.
    const std::string ordem = Texto(q.field("NR_EST_RESP"));
    vesk.ObtemEstabelecimento().CarregaBase(!ordem.empty() && ordem != "0000" ? std::string(TNi::RaizCnpj(numero)) + ordem
                                                                              : numero.substr(0, 12));
  }
  // The allowed natures follow the declarant just loaded.
  vesk.MontaNaturezas();

  TNatureza* natureza = nullptr;
  if (!q.field("IN_NATUREZADECLAR").isNull()) {
    const int codigo = q.field("IN_NATUREZADECLAR").asInt();
    // The range is tested before narrowing to eight bits, where 256 would turn into 0 and pass for
    // a real code.
    if (codigo >= 0 && codigo <= 8) natureza = vesk.ObtemNaturezas().BuscaNatureza(static_cast<std::uint8_t>(codigo));
  }
  // A null code, one outside 0 to 8 and one not among this declarant's natures all end up as entry
  // 8.
  vesk.CarregaNatureza(natureza ? natureza : vesk.EntradaNatureza(8));

  vesk.AdministradorFundos = q.field("IN_ADM_FC").asInt() != 0 ? 1 : 0;
  vesk.DepositarioJudicial = q.field("IN_ADVOGADO").asInt() != 0 ? 1 : 0;
  vesk.DefineDataEvento(q.field("DATA_EVENTO").isNull() ? std::string() : q.field("DATA_EVENTO").asString());
  vesk.TipoEvento = static_cast<std::int16_t>(q.field("TIPO_EVENTO").asInt());
  vesk.DefineScp(Texto(q.field("SCP")) == "T");

  TResponsavel& resp = vesk.ObtemResponsavel();
  const std::string respPf = Texto(q.field("RESP_PF"));
  if (!respPf.empty()) {
    resp.CarregaBase(respPf);
    resp.Nome.CarregaNome(Texto(q.field("NM_RESP")));
    resp.Fone.DDD.CarregaDDD(Texto(q.field("ED_DDD")));
    resp.Fone.Numero.CarregaNumero(Texto(q.field("ED_TELEFONE")));
    resp.Fone.Ramal.CarregaRamal(Texto(q.field("ED_RAMAL")));
    // One area code column serves both phone and fax, and PreencheCabecalho fills it from the
    // phone.
    resp.Fax.DDD.CarregaDDD(Texto(q.field("ED_DDD")));
    resp.Fax.Numero.CarregaNumero(Texto(q.field("ED_FAX")));
    resp.Email.CarregaEmail(Texto(q.field("ED_EMAIL")));
  } else {
    resp.Limpa();
  }

  vesk.CarregaDataGeracao(LeDataHora(q.field("DATA_GERA")));
  // Totals come from the declaration's own file; listing the catalogue must
  // not create files for rows whose file is gone.
  if (!semTotais_ && !vesk.Arquivo.empty() && TPastaDados::Existe(vesk.Arquivo))
    vesk.CarregaTotais();
  else {
    // Zeroed so that an object used for several rows does not keep the totals of the row before.
    vesk.ObtemResumo().Zera();
    vesk.ObtemResumoTotal().Zera();
  }
  vesk.CalculaRegras2007();

  // veskAtual_ mirrors the last row loaded into any other object. When the object is veskAtual_
  // itself the copy must be skipped, because Limpa would wipe the row just read.
  if (veskAtual_ && &vesk != veskAtual_.get()) {
    veskAtual_->Limpa();
    vesk.CopiaPara(*veskAtual_);
  }
}

// --- searches --------------------------------------------------------------------------

bool TColecaoVesk::AbrePrincipal() {
  if (!Pronto()) return false;
  // An open cursor is used as it stands, so rows stored since it was opened show only after
  // something has closed it.
  if (consultaPrincipal_->isOpen()) return true;
  // A fresh view: rows other catalogues stored since show up.
  if (transacaoControle_->active()) try {
      // Only the control transaction is committed, not both as Confirma would do, so a search
      // leaves work pending in the declaration's file alone. Pending control work does become
      // permanent here.
      transacaoControle_->commit();
    } catch (const Error& e) {
      FalhaControle("Não foi possível salvar as alterações no banco Vesk. Mensagem retornada: ", e);
      return false;
    }
  return AbreConsulta(*consultaPrincipal_);
}

// The main query must already be open. On success its cursor is on the row found, and callers read
// their fields from there. Numbers are compared without check digits, the form in which NR_PF_PJ
// is stored.
bool TColecaoVesk::LocalizaNi(const TVesk& vesk, bool comAno) {
  const std::string ni = vesk.ObtemContribuinte().ObtemNiSemDV();
  if (comAno)
    return consultaPrincipal_->locate("IN_PF_PJ;NR_PF_PJ;AN_RETENCA", {Value::text(TipoPessoa(vesk)), Value::text(ni),
                                                                     Value::text(vesk.ObtemAnoCalendario())});
  return consultaPrincipal_->locate("IN_PF_PJ;NR_PF_PJ", {Value::text(TipoPessoa(vesk)), Value::text(ni)});
}

bool TColecaoVesk::ExisteDeclaracao(TVesk& vesk) {
  if (!AbrePrincipal()) return false;
  // A key decides alone, whatever number and year the object holds now, so a declaration being
  // renumbered still finds its own row. When the answer is true the cursor is on that row, and
  // AbreDeclaracao and AtualizaControle read it right after.
  if (!vesk.ObtemVeskDk().empty())
    return consultaPrincipal_->locate("VESK_DK", {Value::integer(Value::text(vesk.ObtemVeskDk()).asInt64())});
  return ExisteDeclaracaoNi(vesk);
}

bool TColecaoVesk::ExisteDeclaracaoNi(TVesk& vesk) {
  if (!AbrePrincipal()) return false;
  // An empty name is filled in from the catalogue even when the answer turns out to be false, so a
  // known declarant starting a new year gets its name. A name already present is left alone.
  auto preencheNome = [&] {
    TNomeContribuinte& nome = vesk.ObtemContribuinte().Nome;
    if (nome.ObtemTexto().empty()) nome.CarregaNome(Texto(consultaPrincipal_->field("NM_NM_EMPR")));
  };
  if (LocalizaNi(vesk, true)) {
    preencheNome();
    return true;
  }
  if (LocalizaNi(vesk, false)) preencheNome();  // the same declarant in another year
  return false;
}

bool TColecaoVesk::ExisteRaizCnpj(const TVesk& vesk) {
  if (!AbrePrincipal()) return false;
  // The partial key lets the root match the beginning of a stored number: 12345678 finds
  // 123456780001 in the same year.
  const std::string raiz = std::string(TNi::RaizCnpj(vesk.ObtemContribuinte().ObtemNiSemDV()));
  return consultaPrincipal_->locate(
      "IN_PF_PJ;NR_PF_PJ;AN_RETENCA",
      {Value::text(TipoPessoa(vesk)), Value::text(raiz), Value::text(vesk.ObtemAnoCalendario())},
      {.partialKey = true});
}

// True only when the declarant itself is not catalogued for the year and the row found through its
// CNPJ root has nature code 0. A null nature does not count as 0.
bool TColecaoVesk::ExisteOutroEstabelecimento(const TVesk& vesk) {
  if (!AbrePrincipal()) return false;
  const std::string ni = vesk.ObtemContribuinte().ObtemNiSemDV();
  const std::vector<Value> parcial = {Value::text(TipoPessoa(vesk)), Value::text(std::string(TNi::RaizCnpj(ni))),
                                      Value::text(vesk.ObtemAnoCalendario())};
  if (!consultaPrincipal_->locate("IN_PF_PJ;NR_PF_PJ;AN_RETENCA", parcial, {.partialKey = true})) return false;
  // Taken now, because LocalizaNi below moves the cursor to another row.
  const Value natureza = consultaPrincipal_->field("IN_NATUREZADECLAR");
  if (LocalizaNi(vesk, true)) return false;
  return !natureza.isNull() && natureza.asInt() == 0;
}

bool TColecaoVesk::VerificaOutroEstabelecimento(const TVesk& vesk) {
  // Years are compared as text, which orders four-digit years correctly. An empty year sorts
  // before "2004" and answers false as well.
  if (vesk.ObtemContribuinte().TipoNi() == TiposNi::Cpf || vesk.ObtemAnoCalendario() <= "2004") return false;
  TVesk copia;
  TErros erros;
  copia.DefineErros(&erros);
  vesk.CopiaPara(copia);
  return ExisteOutroEstabelecimento(copia);
}

bool TColecaoVesk::AbreDeclaracao(TVesk& vesk) {
  if (!ExisteDeclaracao(vesk)) return false;
  vesk.LiberaColecoes();
  // Relies on ExisteDeclaracao having left the main query on this declaration's row. Arquivo comes
  // from that row, so the file can be checked and opened only afterwards.
  CarregaObjeto(vesk, *consultaPrincipal_);
  RecusaArquivoAusente(vesk.Arquivo);
  AbreBancoDeclaracao(vesk.Arquivo, false);
  return true;
}

// --- writing ----------------------------------------------------------------------------

void TColecaoVesk::PreencheCabecalho(StoredProcedure& p, const TVesk& vesk, bool controle,
                                     bool responsavelSempre) const {
  // Fills the parameters that the control and declaration procedures share; controle selects the
  // one in which they differ, SCP or IN_TIPO. The caller clears the parameters first, adds the key
  // and file name on the control side, and catches the Error a parameter may raise.
  const TContribuinte& declarante = vesk.ObtemContribuinte();
  const bool pj = declarante.TipoNi() == TiposNi::Cnpj;
  p.setParam("AN_RETENCA", Value::text(vesk.ObtemAnoCalendario()));
  p.setParam("DATA_GERA", DataHora(vesk.ObtemDataGeracao()));
  p.setParam("DATA_EVENTO", DataEvento(vesk.ObtemDataEvento()));
  p.setParam("TIPO_EVENTO", Value::integer(vesk.TipoEvento));
  p.setParam("IN_RETIFIC", Value::text(vesk.ObtemTipoDeclaracao()));
  p.setParam("IN_ENCERRA", Value::text(vesk.ObtemSituacaoEspecial() ? "1" : "0"));
  p.setParam("NR_DISQUETES", Value::integer(vesk.ObtemNumeroDisquetes()));
  p.setParam("NR_ESTABES", Value::integer(vesk.ObtemNumeroEstabelecimentos()));
  p.setParam("IN_GERACAO", Value::text(std::to_string(vesk.ObtemIndicadorGeracao())));
  p.setParam("IN_ADM_FC", Value::integer(vesk.AdministradorFundos));
  p.setParam("IN_ADVOGADO", Value::integer(vesk.DepositarioJudicial));
  const TNatureza* natureza = vesk.ObtemNatureza();
  // A nature without a description is stored as null, which CarregaObjeto reads back as entry 8.
  p.setParam("IN_NATUREZADECLAR",
             natureza && !natureza->Descricao().empty() ? Value::integer(natureza->Codigo()) : Value::null());
  p.setParam("IN_PF_PJ", Value::text(TipoPessoa(vesk)));
  p.setParam("NR_PF_PJ", Value::text(declarante.ObtemNiSemDV()));
  p.setParam("NM_NM_EMPR", Value::text(declarante.Nome.ObtemTexto()));
  std::string ordem, respCnpj;
  if (pj) {
    const std::string estabelecimento = vesk.ObtemEstabelecimento().ObtemNi();
    // Twelve digits are the CNPJ root and order, the least needed to cut the order out:
    // 12345678000295 gives 0002. With a shorter establishment number the declarant's own is used.
    // For a CPF both texts stay empty.
    const std::string numero = estabelecimento.size() >= 12 ? estabelecimento : declarante.ObtemNi();
    ordem = numero.size() >= 12 ? std::string(TNi::OrdemCnpj(numero)) : std::string();
    respCnpj = vesk.ObtemResponsavelCnpj().ObtemNiSemDV();
  }
  p.setParam("NR_EST_RESP", Value::text(ordem));
  p.setParam("RESP_NO_CNPJ", Value::text(respCnpj));
  const TResponsavel& resp = vesk.ObtemResponsavel();
  // A valid CPF is kept whatever its name (one still to be typed, say): a
  // name missing is for the pending-issues check to list, not a reason to
  // drop the CPF the clerk gave.
  const bool comResponsavel =
      resp.ObtemNi().empty() ? responsavelSempre && resp.Valida() == 0 : resp.ValidaNi() == 0;
  // The columns of the responsible person are stored together or all go as null. Without a CPF
  // they are kept only if the caller asked for it, which AtualizaControle does, and the whole
  // record validates.
  auto r = [&](const std::string& t) { return comResponsavel ? Value::text(t) : Value::null(); };
  p.setParam("RESP_PF", r(resp.ObtemNiSemDV()));
  p.setParam("NM_RESP", r(resp.Nome.ObtemTexto()));
  p.setParam("ED_DDD", r(resp.Fone.DDD.ObtemTexto()));
  p.setParam("ED_TELEFONE", r(resp.Fone.Numero.ObtemTexto()));
  p.setParam("ED_RAMAL", r(resp.Fone.Ramal.ObtemTexto()));
  p.setParam("ED_FAX", r(resp.Fax.Numero.ObtemTexto()));
  p.setParam("ED_EMAIL", r(resp.Email.ObtemTexto()));
  if (controle) {
    p.setParam("SCP", Value::text(vesk.ObtemScp() ? "T" : "F"));
  } else {
    p.setParam("IN_TIPO", Value::integer(0));
  }
}

// The header inside the declaration's file; false (after its message) when
// it could not be written.
bool TColecaoVesk::GravaDeclaracao(TVesk& vesk) {
  // Writes to the file that is open now, using the procedure chosen when it was opened. Nothing is
  // committed here: GravaCabecalho does that once this returns true.
  if (BancoDeclaracaoInutilizavel() || !PreparaDeclaracao()) return false;
  StoredProcedure& p = *procedimentoDeclaracao_;
  try {
    p.clearParams();
    if (p.name() == "ATU_VESK") {
      p.setParam("AN_RETENCA", Value::text(vesk.ObtemAnoCalendario()));
      p.setParam("IN_PF_PJ", Value::text(TipoPessoa(vesk)));
      p.setParam("NR_PF_PJ", Value::text(vesk.ObtemContribuinte().ObtemNiSemDV()));
      p.setParam("NM_NM_EMPR", Value::text(vesk.ObtemContribuinte().Nome.ObtemTexto()));
    } else {
      PreencheCabecalho(p, vesk, false, false);
    }
  } catch (const Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(cp("Não foi possível executar a procedure ") + p.name() + cp(". Mensagem retornada: "), e));
    return false;
  }
  try {
    // IniciaTransacao would not do here: finding the control transaction active, it would commit
    // the catalogue row before this header is written.
    if (!transacaoDeclaracao_->active()) transacaoDeclaracao_->start();
  } catch (const Error& e) {
    FalhaDeclaracao("Não foi possível iniciar a transação. Mensagem retornada: ", e);
    return false;
  }
  return ExecutaProcedure(p);
}

void TColecaoVesk::GravaCabecalho(TVesk& vesk) {
  // The year is part of the file name, so without one there is no file to write to.
  if (vesk.ObtemAnoCalendario().empty() || !Pronto()) return;
  const std::string nome = NomeArquivo(vesk);

  // Control side first, committed only once the declaration side is written.
  StoredProcedure& controle = *procedimento_;
  try {
    controle.clearParams();
    // A declaration not yet catalogued sends a null key, and its key comes back in VESK_DK_OUT.
    controle.setParam("VESK_DK", vesk.ObtemVeskDk().empty()
                                     ? Value::null()
                                     : Value::integer(Value::text(vesk.ObtemVeskDk()).asInt64()));
    PreencheCabecalho(controle, vesk, true, false);
    // The catalogue takes the new name at once, even while the file on disk still has the old one.
    controle.setParam("ARQUIVO", Value::text(nome));
  } catch (const Error& e) {
    FalhaControle("Não foi possível executar a procedure INCLUI_ATU_VESK. Mensagem retornada: ", e);
    return;
  }
  try {
    // Started only if idle, so that a Desfaz further down undoes this row.
    if (!transacaoControle_->active()) transacaoControle_->start();
  } catch (const Error& e) {
    FalhaControle("Não foi possível iniciar a transação no banco Vesk. Mensagem retornada: ", e);
    return;
  }
  if (!ExecutaProcedure(controle)) {
    Desfaz();
    return;
  }

  // A new number or year gives a new file name. The header goes into the
  // file the declaration has now, which is then given the new name (main
  // window), so that the renamed file carries the new header.
  // While a rename is still pending the data are in the previous file.
  const bool pendente = vesk.ArquivoTrocado && !vesk.ArquivoAnterior.empty();
  // Three cases follow. File A with new name B opens A and records the change. A second change to
  // C before the rename still opens A, since the data never left it. Going back to A finds the
  // names equal and cancels the pending rename.
  const std::string anterior = pendente ? vesk.ArquivoAnterior : vesk.Arquivo;
  const bool trocou = !anterior.empty() && Maiusculas(anterior) != nome;
  AbreBancoDeclaracao(trocou ? anterior : nome, false);
  if (BancoDeclaracaoInutilizavel() || !GravaDeclaracao(vesk)) {
    Desfaz();
    return;
  }
  ConfereArquivoDeclaracao();
  // The file is committed before the catalogue. If this fails, Desfaz withdraws the catalogue row;
  // once it succeeds, the control commit below is all that remains.
  try {
    transacaoDeclaracao_->commit();
  } catch (const Error& e) {
    FalhaDeclaracao("Não foi possível salvar as alterações. Mensagem retornada: ", e);
    Desfaz();
    return;
  }
  const int chave = controle.param("VESK_DK_OUT").asInt();
  Confirma();
  // Confirma reports a failure only through this mark. Returning here leaves the object with the
  // key and file name it had.
  if (BancoControleInutilizavel()) return;
  vesk.DefineVeskDk(std::to_string(chave));
  vesk.DefineFonteDk("1");
  if (trocou) {
    // Remembers where the data really are until the main window has renamed the file.
    vesk.ArquivoAnterior = anterior;
    vesk.ArquivoTrocado = 1;
  } else if (pendente) {
    // Back to the name the data already have: nothing left to rename.
    vesk.ArquivoAnterior.clear();
    vesk.ArquivoTrocado = 0;
  }
  vesk.Arquivo = nome;
}

void TColecaoVesk::IncluiDeclaracao(TVesk& vesk) {
  if (!Pronto()) {
    // Refused every time while the data folder's gate keeps it shut, and
    // said so each time.
    if (const std::string bloqueio = TPastaDados::Bloqueio(); !bloqueio.empty()) mostra(bloqueio);
    return;
  }
  // Error 91 is for a CNPJ and 92 for a CPF, and the text passed along is the formatted number and
  // the year joined by a semicolon.
  if (ExisteDeclaracao(vesk)) {
    const bool pj = vesk.ObtemContribuinte().TipoNi() == TiposNi::Cnpj;
    throw EColecaoError(TErro::Create(pj ? 91 : 92, vesk.ObtemContribuinte().ObtemNiFormatado() + ";" +
                                                        vesk.ObtemAnoCalendario()));
  }
  const std::string nome = NomeArquivo(vesk);
  // Nothing of the data folder is looked at or moved before the door's gate
  // lets through; while it keeps the folder shut, the open below says why.
  const TPastaDados::TArquivo arquivo = TPastaDados::Arquivo(nome);
  std::error_code ec;
  // The link itself is examined and not its target, so a dangling link also counts as a file in
  // the way. A status that cannot be read counts as no file and does not throw.
  if (arquivo && fs::exists(fs::symlink_status(arquivo.caminho, ec))) {
    // A file of that name that no catalogue row claims is kept aside, not
    // overwritten: it may hold someone's declaration.
    if (Database *banco = ObtemBancoDeclaracao();
        banco && platform::cp1252EqualsNoCase(banco->fileName(), arquivo.caminho.string()))
      EncerraBancoDeclaracao();
    const std::string existente = platform::utf8ToCp1252(arquivo.caminho.filename().string());
    TPastaDados::TResposta guardado;
    // Tries X.FDB.bak, then X.FDB.1.bak and so on up to X.FDB.999.bak. Only a name already taken
    // leads to the next one; success, a closed gate or another error ends the search.
    for (int i = 0; i < 1000; ++i) {
      std::string nomeCopia = existente;
      if (i) nomeCopia.append(".").append(std::to_string(i));
      nomeCopia.append(".bak");
      guardado = TPastaDados::Renomeia(existente, nomeCopia, false);
      if (guardado || guardado.bloqueada || guardado.erro != EEXIST) break;
    }
    if (guardado.bloqueada) {
      FalhaBancoDeclaracao(guardado.motivo);
      return;
    }
    if (!guardado) throw EColecaoError(TErro::Create(169, nome));
  }
  // Set before the header is saved so that GravaCabecalho sees the same name on both sides and,
  // with no rename pending, records none.
  vesk.Arquivo = nome;
  AbreBancoDeclaracao(nome, true);
  if (BancoDeclaracaoInutilizavel()) return;
  GravaCabecalho(vesk);
  // GravaCabecalho returns no result, so a key still empty is the sign that the header was not
  // stored.
  if (vesk.ObtemVeskDk().empty()) return;
  TResumo& total = vesk.ObtemResumoTotal();
  TResumo& fonte = vesk.ObtemResumo();
  total.Zera();
  fonte.Zera();
  // Only the declarant's own row is stored, with zeros, so that CarregaFonte has a row to find.
  // The grand total is read through BUSCA_RESUMO_TOTAL and has no row to write.
  vesk.ObtemResumos().Grava(fonte);
}

// Brings the catalogue row in line with the object without opening the declaration's file.
void TColecaoVesk::AtualizaControle(TVesk& vesk) {
  if (vesk.ObtemAnoCalendario().empty() || !Pronto()) return;
  StoredProcedure& p = *procedimento_;
  const bool existe = ExisteDeclaracao(vesk);
  try {
    p.clearParams();
    // The key of the row found wins. If none was found, the object's own key is sent, or null when
    // it has none.
    p.setParam("VESK_DK",
               existe ? Value::integer(consultaPrincipal_->field("VESK_DK").asInt64())
                      : (vesk.ObtemVeskDk().empty() ? Value::null()
                                                    : Value::integer(Value::text(vesk.ObtemVeskDk()).asInt64())));
    PreencheCabecalho(p, vesk, true, true);
    p.setParam("ARQUIVO", Value::text(vesk.Arquivo));
  } catch (const Error& e) {
    FalhaControle("Não foi possível executar a procedure INCLUI_ATU_VESK. Mensagem retornada: ", e);
    return;
  }
  IniciaTransacao();
  if (!ExecutaProcedure(p)) return;
  vesk.DefineVeskDk(std::to_string(p.param("VESK_DK_OUT").asInt()));
  Confirma();
}

// The row is identified by type, number and year, so the object needs no key.
void TColecaoVesk::AtualizaStatus(const TVesk& vesk, int status) {
  if (!Pronto() || !procedimentoStatus_) return;
  StoredProcedure& p = *procedimentoStatus_;
  p.clearParams();
  p.setParam("IN_PF_PJ", Value::text(TipoPessoa(vesk)));
  p.setParam("NR_PF_PJ", Value::text(vesk.ObtemContribuinte().ObtemNiSemDV()));
  p.setParam("AN_RETENCA", Value::text(vesk.ObtemAnoCalendario()));
  p.setParam("IN_STATUS", Value::integer(status));
  IniciaTransacao();
  if (ExecutaProcedure(p)) Confirma();
}

void TColecaoVesk::ExcluiDeclaracao(TVesk& vesk) {
  // Only a catalogued declaration: without a key no row says whose file it is.
  if (!Pronto() || vesk.ObtemVeskDk().empty()) return;
  consultaExecucao_->setParam("VESK_DK", Value::integer(Value::text(vesk.ObtemVeskDk()).asInt64()));
  try {
    if (!transacaoControle_->active()) transacaoControle_->start();
  } catch (const Error& e) {
    FalhaControle("Não foi possível iniciar a transação no banco Vesk. Mensagem retornada: ", e);
    return;
  }
  // The row is deleted but not yet committed, so it can still be brought back if the file turns
  // out not to be removable.
  if (!ExecutaConsulta(*consultaExecucao_)) return;
  if (!vesk.Arquivo.empty()) {
    // The row goes only with its file, and neither while the door's gate
    // keeps the data folder shut.
    const TPastaDados::TArquivo arquivo = TPastaDados::Arquivo(vesk.Arquivo);
    if (arquivo.bloqueada) {
      DesfazMantendo();
      mostra(arquivo.motivo);
      return;
    }
    std::error_code ec;
    // When the file is already gone there is nothing to remove and only the row goes.
    if (arquivo && fs::exists(fs::symlink_status(arquivo.caminho, ec))) {
      // An open connection would hold on to the file. The prepared header procedure belongs to
      // that connection and goes too; PreparaDeclaracao builds another when one is needed.
      DesligaBancoDeclaracao();
      procedimentoDeclaracao_.reset();
      if (!TPastaDados::Remove(vesk.Arquivo)) {
        // The file is still there, so its row is restored before the error is thrown.
        DesfazMantendo();
        throw EColecaoError(TErro::Create(169, vesk.Arquivo));
      }
    }
  }
  Confirma();
  if (veskAtual_) veskAtual_->Limpa();
}

// --- other queries ----------------------------------------------------------------------

void TColecaoVesk::ObtemResumoCodigo(const std::string& codigo, std::string& resumo) {
  // Cleared first, so the caller gets an empty text when the catalogue is not ready or the code is
  // unknown.
  resumo.clear();
  if (!Pronto()) return;
  auto& q = consultasAuxiliares_[0];
  // Built on first use and kept in this slot, so later calls only close it, change the code and
  // open it again.
  if (!q) {
    q = std::make_unique<Query>(transacaoControle_.get(), Query::Mode::Cached);
    q->setSql(std::vector<std::string>{"Select DISTINCT COD_RETENCAO, RESUMO from CODRET",
                                       "where COD_RETENCAO = :CD_RETENCAO"});
  }
  q->close();
  q->setParam("CD_RETENCAO", Value::text(codigo));
  if (AbreConsulta(*q) && !q->isEmpty()) resumo = Texto(q->field("RESUMO"));
  q->close();
}

bool TColecaoVesk::CnpjUsadoEmFundo(const TVesk& vesk) {
  if (!Pronto()) return false;
  // Makes sure the connection is on this declaration's file. With no file name, whatever
  // declaration is open already is the one examined.
  if (!vesk.Arquivo.empty()) AbreBancoDeclaracao(vesk.Arquivo, false);
  if (BancoDeclaracaoInutilizavel() || !bancoDeclaracao_ || !bancoDeclaracao_->connected()) return false;
  // A short read of its own, so that what was stored since shows.
  Transaction leitura(bancoDeclaracao_);
  bool usado = false;
  {
    // The inner block ends the query's life before its transaction is committed.
    Query q(&leitura, Query::Mode::Cached);
    // Counts the sources other than the declarant's own row 1 that carry the declarant's CNPJ,
    // compared without check digits. A single one is enough for true.
    q.setSql(std::vector<std::string>{"SELECT COUNT(ft.nr_pf_pj) REGS", "FROM fontes ft", "WHERE ft.fonte_dk <> 1",
                                      "AND ft.in_tipo = 0", "AND ft.in_pf_pj = 2", "AND ft.nr_pf_pj = :NI"});
    q.setParam("NI", Value::text(vesk.ObtemContribuinte().ObtemNiSemDV()));
    usado = AbreConsulta(q) && q.field("REGS").asInt() > 0;
    q.close();
  }
  try {
    // A failed commit is ignored: the transaction only read, and the answer is already in usado.
    if (leitura.active()) leitura.commit();
  } catch (const Error&) {
  }
  return usado;
}

} // namespace vesk
