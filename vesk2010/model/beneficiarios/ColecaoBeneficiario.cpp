/*
 * Walks the declaration's beneficiaries, loading one row at a time into the caller's object and
 * into atual_. In list mode one forward query serves the whole walk; in cursor mode four page
 * queries and a jump query take turns, cursorAtual_ pointing at the one being read. A move places
 * the cursor, then the matching load reads the row and sets the start and end marks. When a page
 * runs out or was closed, the next one opens at atual_'s key, so the walk depends on each row
 * being loaded before the next move. DefineModoLista has to be called before the first move.
 */
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <tuple>

namespace vesk {

using platform::fb::Value;

namespace {

// Blanks are cut because the keys read here are compared with "1" and with the numbers held in
// atual_.
std::string Texto(const Value& v) {
  std::string t = v.isNull() ? std::string{} : v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

const char* const kProx = "Select * from BUSCA_BENEFICIARIO_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN)";
const char* const kAnt = "Select * from BUSCA_BENEFICIARIO_ANT(:IN_PF_PJ_IN, :NR_PF_PJ_IN)";
// Ascending order puts the row nearest to the key at the end of the page, which is why Anterior
// and Ultimo go to last().
const char* const kOrdemAnt = "order by IN_PF_PJ, NR_PF_PJ";
const char* const kBusca = "Select * from BUSCA_BENEFICIARIO(:IN_PF_PJ_IN, :NR_PF_PJ_IN, :QUANTIDADE)";

} // namespace

// Shares the declaration's collection transaction, creating it when there is none yet. Only the
// counting query gets its text here; those of the list and the pages come with DefineModoLista.
TColecaoBeneficiario::TColecaoBeneficiario(TVesk& vesk) : vesk_(vesk), atual_(&vesk) {
  AcompanhaGravacoes(&vesk.DadosGravados());
  transacaoDeclaracao_ = vesk.TransacaoColecoes() ? vesk.TransacaoColecoes() : &vesk.CriaTransacaoColecoes();
  // A declaration not stored yet has no database file.
  if (vesk.Arquivo.empty()) return;
  AbreBancoDeclaracao(vesk.Arquivo, false);
  if (BancoDeclaracaoInutilizavel()) return;
  consultaContagem_->setTransaction(transacaoDeclaracao_);
  consultaContagem_->setSql("Select Sum(TOT_BENEF) As Total from RESUMOS");
  try {
    consultaContagem_->prepare();
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
  }
}

TColecaoBeneficiario::~TColecaoBeneficiario() { ConfirmaMantendo(); }

TColecaoBeneficiario& ObtemBeneficiarios(TVesk& vesk) { return vesk.Colecoes().Obtem<TColecaoBeneficiario>(vesk); }

// --- modes ----------------------------------------------------------------------------------

void TColecaoBeneficiario::DefineModoLista(bool lista) {
  // Takes up the order set by DefineOrdem and drops the position of the mode before. List mode
  // frees the page queries, so PaginaConsulta then gives null.
  ConfirmaMantendo();
  modoLista_ = lista;
  listaAberta_ = false;
  Transaction* t = transacaoDeclaracao_;
  try {
    if (lista) {
      for (auto& q : consultasAuxiliares_) q.reset();
      if (!consultaPrincipal_) consultaPrincipal_ = std::make_unique<Query>();
      consultaPrincipal_->close();
      consultaPrincipal_->setMode(Query::Mode::Forward);
      consultaPrincipal_->setTransaction(t);
      switch (ordem_) {
      case 0: consultaPrincipal_->setSql("Select * from BUSCA_BENEFICIARIOS"); break;
      case 1: consultaPrincipal_->setSql("Select * from BUSCA_BENEFICIARIOS_NOME"); break;
      // An order other than 0 or 1 leaves the list without a text; it is not prepared and Primeiro
      // returns at once.
      default: consultaPrincipal_->setSql(std::string{}); break;
      }
      if (!consultaPrincipal_->sql().empty() && !BancoDeclaracaoInutilizavel() && bancoDeclaracao_)
        consultaPrincipal_->prepare();
      cursorAtual_ = consultaPrincipal_.get();
      return;
    }
    // Same order as the Pagina enum: Prox, Ant, Ini, Fim. Ini and Fim use the texts of Prox and
    // Ant, only opened at the two ends of the key range.
    const std::vector<std::string> textos[4] = {{kProx}, {kAnt, kOrdemAnt}, {kProx}, {kAnt, kOrdemAnt}};
    for (int i = 0; i < 4; ++i) {
      auto& q = consultasAuxiliares_[static_cast<std::size_t>(i)];
      if (!q) q = std::make_unique<Query>();
      q->close();
      q->setMode(Query::Mode::Cached);
      q->setTransaction(t);
      q->setSql(textos[i]);
    }
    consultaPrincipal_->close();
    consultaPrincipal_->setMode(Query::Mode::Cached);
    consultaPrincipal_->setTransaction(t);
    consultaPrincipal_->setSql(kBusca);
    // Set before the check for a usable database, so that cursorAtual_ points at a query, though a
    // closed one, when there is none.
    cursorAtual_ = PaginaConsulta(Ini);
    if (BancoDeclaracaoInutilizavel() || !bancoDeclaracao_) return;
    for (auto& q : consultasAuxiliares_) q->prepare();
    consultaPrincipal_->prepare();
    // Each switch to cursor mode starts at 100 rows; a DefineInterativo(false) meant for it has to
    // come after.
    consultaPrincipal_->setParam("QUANTIDADE", Value::integer(100));
  } catch (const platform::fb::Error& e) {
    FalhaBancoDeclaracao(
        MensagemRetornada(platform::utf8ToCp1252("Não foi possível abrir a consulta. Mensagem retornada: "), e));
  }
}

void TColecaoBeneficiario::DefineInterativo(bool flag) {
  TColecao::DefineInterativo(flag);
  // The list texts have no QUANTIDADE parameter, and the jump query takes it only once prepared.
  if (!modoLista_ && consultaPrincipal_->prepared())
    consultaPrincipal_->setParam("QUANTIDADE", Value::integer(flag ? 100 : 1));
}

// --- keys and pages ---------------------------------------------------------------------------

// No current beneficiary yet: the lowest key, so that a page "after" it
// starts with the first beneficiary.
std::string TColecaoBeneficiario::TipoAtual() const {
  if (atual_.ObtemNi().empty()) return "1";
  return atual_.TipoNi() == TiposNi::Cpf ? "1" : "2";
}

std::string TColecaoBeneficiario::NumeroAtual() const { return atual_.ObtemNiSemDV(); }

// The direction is not used: each query's text already fixes which way its page reads.
bool TColecaoBeneficiario::AbreCursor(Query& consulta, int) {
  platform::BusyCursor ampulheta;
  ConfirmaMantendo();
  consulta.close();
  return AbreConsulta(consulta);  // a page is read whole when it opens
}

// False covers a page that did not open and one that opened without rows; the latter stays open,
// so callers that go on look at isEmpty too.
bool TColecaoBeneficiario::AbrePagina(Query& pagina, const std::string& tipo, const std::string& numero) {
  if (!pagina.prepared()) return false;
  pagina.close();
  pagina.setParam("IN_PF_PJ_IN", Value::text(tipo));
  pagina.setParam("NR_PF_PJ_IN", Value::text(numero));
  return AbreCursor(pagina, 1) && !pagina.isEmpty();
}

bool TColecaoBeneficiario::TemLinhas() const {
  const Query* q = Consulta();
  return q && q->isOpen() && !q->isEmpty();
}

// cursorAtual_ still points at its closed query afterwards; Proximo and Anterior see that and open
// a page from atual_'s key. A list is left alone, being one pass that would otherwise have to
// start over.
void TColecaoBeneficiario::DescartaPaginasAntigas() {
  if (modoLista_ || !LidosDesatualizados()) return;
  for (auto& pagina : consultasAuxiliares_)
    if (pagina) pagina->close();
  if (consultaPrincipal_) consultaPrincipal_->close();
}

// Does not move cursorAtual_: Localiza does that once the row is found. In list mode the answer is
// false, as the main query then holds the list.
bool TColecaoBeneficiario::BuscaBeneficiario(const TBeneficiarioVesk& beneficiario) {
  if (modoLista_ || !consultaPrincipal_->prepared()) return false;
  DescartaPaginasAntigas();
  Query& q = *consultaPrincipal_;
  q.close();
  q.setParam("IN_PF_PJ_IN", Value::text(beneficiario.TipoNi() == TiposNi::Cpf ? "1" : "2"));
  q.setParam("NR_PF_PJ_IN", Value::text(beneficiario.ObtemNiSemDV()));
  return AbreConsulta(q) && !q.isEmpty();
}

bool TColecaoBeneficiario::Localiza(TBeneficiarioVesk& beneficiario) {
  if (!BuscaBeneficiario(beneficiario)) {
    LimpaNome(beneficiario);
    return false;
  }
  CarregaBeneficiario(beneficiario, *consultaPrincipal_);
  marcaInicio_ = marcaFim_ = Vazia() ? 1 : 0;
  cursorAtual_ = consultaPrincipal_.get();
  return true;
}

// The neighbour is looked for from atual_, not from the argument, so the beneficiary passed in
// should be the one last loaded.
bool TColecaoBeneficiario::LocalizaOuVizinho(TBeneficiarioVesk& beneficiario) {
  if (Localiza(beneficiario)) return true;
  const std::string numero = beneficiario.ObtemNi();
  // The page after its place; at the end, the last one.
  if (!numero.empty()) {
    CarregaProximo(beneficiario);
    // The same number as before means that the move loaded no other beneficiary, so the last one
    // is tried.
    if (beneficiario.ObtemNi() != numero && !beneficiario.ObtemNi().empty()) return true;
  }
  CarregaUltimo(beneficiario);
  if (beneficiario.ObtemNi().empty() || beneficiario.ObtemNi() == numero) {
    beneficiario.Limpa();
    return false;
  }
  return true;
}

// An open page with rows is kept as it is. Otherwise the jump query opens at atual_, and becomes
// the current page only if it has rows.
void TColecaoBeneficiario::Reposiciona() {
  if (modoLista_) return;
  DescartaPaginasAntigas();
  if (TemLinhas()) return;
  if (!consultaPrincipal_->prepared()) return;
  Query& q = *consultaPrincipal_;
  q.close();
  q.setParam("IN_PF_PJ_IN", Value::text(TipoAtual()));
  q.setParam("NR_PF_PJ_IN", Value::text(NumeroAtual()));
  if (AbreCursor(q, 1) && !q.isEmpty()) {
    q.first();
    cursorAtual_ = &q;
  }
}

// --- moving -------------------------------------------------------------------------------------

void TColecaoBeneficiario::Primeiro() {
  if (modoLista_) {
    if (consultaPrincipal_->sql().empty()) return;
    listaAberta_ = AbreCursor(*consultaPrincipal_, 1);
    return;
  }
  DescartaPaginasAntigas();
  Query* ini = PaginaConsulta(Ini);
  if (!ini) return;
  // The page is read once and kept while open, so going back to the start costs no new query. The
  // key is the lowest: type "1" with nine zeros.
  if (!ini->isOpen()) AbrePagina(*ini, "1", "000000000");
  if (ini->isOpen() && !ini->isEmpty()) {
    ini->first();
    cursorAtual_ = ini;
  }
}

void TColecaoBeneficiario::Ultimo() {
  if (modoLista_) {
    if (listaAberta_ && !consultaPrincipal_->isOpen()) RetomaLista();
    consultaPrincipal_->last();
    return;
  }
  DescartaPaginasAntigas();
  Query* fim = PaginaConsulta(Fim);
  if (!fim) return;
  // The highest key: type "2" with twelve nines, the full length of a number of that type without
  // check digits.
  if (!fim->isOpen()) AbrePagina(*fim, "2", "999999999999");
  if (fim->isOpen() && !fim->isEmpty()) {
    fim->last();
    cursorAtual_ = fim;
  }
}

void TColecaoBeneficiario::Proximo() {
  if (modoLista_) {
    // RetomaLista already stops on the row after the current beneficiary; a next() as well would
    // skip one.
    if (listaAberta_ && !consultaPrincipal_->isOpen()) RetomaLista();
    else consultaPrincipal_->next();
    return;
  }
  DescartaPaginasAntigas();
  Query* prox = PaginaConsulta(Prox);
  if (!prox) return;
  if (cursorAtual_ && cursorAtual_->isOpen()) {
    cursorAtual_->next();
    // Past the end of the Fim page there is nothing more to read. From another page the walk goes
    // on in Prox.
    if (!cursorAtual_->eof() || cursorAtual_ == PaginaConsulta(Fim)) return;
    // Prox may be the very page that ran out. It can be closed and opened again because the key
    // comes from atual_, not from its rows. When nothing follows, the cursor stays at eof, which
    // CarregaProximo turns into the end mark.
    if (AbrePagina(*prox, TipoAtual(), NumeroAtual())) {
      prox->first();
      cursorAtual_ = prox;
    }
    return;
  }
  // Closed (by a hard commit, or never opened): the page after the current
  // beneficiary.
  AbrePagina(*prox, TipoAtual(), NumeroAtual());
  prox->first();
  cursorAtual_ = prox;
}

void TColecaoBeneficiario::Anterior() {
  if (modoLista_) return;
  // Nothing loaded yet: going back starts from the last beneficiary.
  if (NumeroAtual().empty()) {
    Ultimo();
    return;
  }
  DescartaPaginasAntigas();
  Query* ant = PaginaConsulta(Ant);
  if (!ant) return;
  if (cursorAtual_ && cursorAtual_->isOpen()) {
    cursorAtual_->prior();
    if (!cursorAtual_->bof() || cursorAtual_ == PaginaConsulta(Ini)) return;
    if (AbrePagina(*ant, TipoAtual(), NumeroAtual())) {
      ant->last();
      cursorAtual_ = ant;
    }
    return;
  }
  AbrePagina(*ant, TipoAtual(), NumeroAtual());
  ant->last();
  cursorAtual_ = ant;
}

// Reads the list from its start, as a forward query cannot jump. Ordered by number, with
// "000000005" current but gone and rows "000000003" and "000000007", it passes the first and stops
// on the second without stepping over it.
void TColecaoBeneficiario::RetomaLista() {
  Query& q = *consultaPrincipal_;
  if (!AbreCursor(q, 1)) return;
  const std::string tipo = TipoAtual();
  const std::string numero = NumeroAtual();
  const std::string nome = atual_.Nome.ObtemTexto();
  while (!q.isEmpty() && !q.eof()) {
    const std::string t = Texto(q.field("IN_PF_PJ"));
    const std::string n = Texto(q.field("NR_PF_PJ"));
    if (t == tipo && n == numero) {
      q.next();  // the current one: the walk goes on after it
      return;
    }
    // The current beneficiary is gone: stop at the first one after its place.
    const bool depois = ordem_ == 1
                            ? std::make_tuple(Texto(q.field("NM_NM_EMPR")), t, n) > std::make_tuple(nome, tipo, numero)
                            : std::make_tuple(t, n) > std::make_tuple(tipo, numero);
    if (depois) return;
    q.next();
  }
}

// --- loading ------------------------------------------------------------------------------------

bool TColecaoBeneficiario::CarregaPrimeiro(TObjeto& objeto) {
  Primeiro();
  if (TemLinhas()) CarregaObjeto(objeto, *Consulta());
  const bool vazia = Vazia();
  marcaInicio_ = 1;
  marcaFim_ = vazia ? 1 : 0;
  return vazia;
}

// A list cannot go back: in list mode nothing is moved or loaded, and only the end mark is set.
bool TColecaoBeneficiario::CarregaAnterior(TObjeto& objeto) {
  if (!modoLista_) {
    Anterior();
    if (!TemLinhas()) {
      marcaInicio_ = 1;
    } else {
      CarregaObjeto(objeto, *cursorAtual_);
      marcaInicio_ = cursorAtual_->bof() ? 1 : 0;
    }
  }
  const bool vazia = Vazia();
  marcaFim_ = vazia ? 1 : 0;
  return vazia;
}

bool TColecaoBeneficiario::CarregaProximo(TObjeto& objeto) {
  Proximo();
  if (!TemLinhas()) {
    marcaFim_ = 1;
  } else {
    CarregaObjeto(objeto, *Consulta());
    marcaFim_ = Consulta()->eof() ? 1 : 0;
  }
  const bool vazia = Vazia();
  marcaInicio_ = vazia ? 1 : 0;
  return vazia;
}

bool TColecaoBeneficiario::CarregaUltimo(TObjeto& objeto) {
  Ultimo();
  if (TemLinhas()) CarregaObjeto(objeto, *Consulta());
  const bool vazia = Vazia();
  marcaFim_ = 1;
  marcaInicio_ = vazia ? 1 : 0;
  return vazia;
}

bool TColecaoBeneficiario::CarregaAtual(TObjeto& objeto) {
  if (!modoLista_) Reposiciona();
  if (TemLinhas()) CarregaObjeto(objeto, *Consulta());
  return Vazia();
}

// The object must be a TObjetoBeneficiario; the cast to a reference throws std::bad_cast for
// another one.
void TColecaoBeneficiario::CarregaObjeto(TObjeto& objeto, Query& consulta) {
  CarregaBeneficiario(dynamic_cast<TObjetoBeneficiario&>(objeto).Beneficiario(), consulta);
}

void TColecaoBeneficiario::CarregaBeneficiario(TContribuinte& beneficiario, Query& consulta) {
  if (Vazia()) {
    beneficiario.Limpa();
    return;
  }
  const bool cpf = Texto(consulta.field("IN_PF_PJ")) == "1";
  std::string numero = Texto(consulta.field("NR_PF_PJ"));
  // Cuts what goes beyond the number without check digits: 9 characters for type "1", 12 for the
  // others, so a 14-character value keeps its first 12.
  if (numero.size() > (cpf ? 9u : 12u)) numero.resize(cpf ? 9 : 12);
  beneficiario.CarregaBase(numero);
  beneficiario.Nome.CarregaNome(Texto(consulta.field("NM_NM_EMPR")));
  // Keeps the key for the next page, and for RetomaLista the name too. Loading into atual_ itself
  // needs no copy.
  if (&beneficiario != &atual_) beneficiario.CopiaPara(atual_);
}

} // namespace vesk
