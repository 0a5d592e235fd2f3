/*
 * Runs the consistency check over the responsible, the establishments and their links, and gathers
 * the findings in the log table. AnalisaDeclaracao clears the stop flag, holds the code tables and
 * hands over to ExecucaoAnalise, whose executa() opens the tables, sizes the run for the gauge and
 * walks each chosen establishment with its links. The checks work on the current rows of emp_ and
 * vinc_ and report through registra() and conta(). A confirmed stop or too many errors ends the
 * walk early; the answer comes from the stop flag, erros_ and avisos_.
 */
#include "gdlumo/data/analise/AnalisaDeclaracao.h"

#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/data/analise/ExecucaoAnalise.h"
#include "gdlumo/data/regras/LeituraCodigos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace gdlumo {

using platform::table::Query;
using platform::table::Table;

namespace {

// One run at a time; the Cancel button reaches it through this flag.
std::atomic<bool> gInterrupcao{false};
// The log's row number lives as long as the program: the rows of two runs
// never share a number.
int gSequencial = 0;

constexpr const char* NomeLog = "Te8ErrWa";

} // namespace

// Just raises the flag; the run notices it in verificaInterrupcao() and asks there.
void InterrompeAnalise() { gInterrupcao.store(true); }

int AnalisaDeclaracao(const ParametrosAnalise& parametros) {
  // A stop asked for after the last run ended would otherwise bring up the question at this run's
  // first establishment.
  gInterrupcao.store(false);
  // The field rules read the code tables for the whole run under one lock.
  LeituraCodigos leitura;
  // Declared after leitura, so it is destroyed first and its tables close while the code tables
  // are still held.
  ExecucaoAnalise execucao(parametros);
  return execucao.executa();
}

ExecucaoAnalise::ExecucaoAnalise(const ParametrosAnalise& parametros)
    : parametros_(parametros), banco_("GDLUMO", parametros.pastaBanco),
      varianteArquivo_(parametros.varianteArquivo) {}

// Closes the tables also when executa() is left by an exception. After a normal run the pointers
// are already empty and this second call does nothing.
ExecucaoAnalise::~ExecucaoAnalise() { fechaTabelas(); }

// These are the PIS and admission date that registra() writes on a link's rows; zeros of full
// width stand for none.
void ExecucaoAnalise::limpaContexto() {
  pisContexto_ = "00000000000";
  admissaoContexto_ = "00000000";
}

// Looks at the current row of emp_. Both passes of executa() skip by this test before they count a
// position, which keeps the positions in step with the selection flags.
bool ExecucaoAnalise::foraDaAnalise() {
  return !parametros_.ano.empty() && emp_->value("AnBase") != parametros_.ano;
}

void ExecucaoAnalise::avancaProgresso() {
  acumulado_ += 1;
  // unidade_ is the number of steps worth one point of the gauge, and 0 when nothing was selected;
  // the test also prevents a division by zero.
  if (unidade_ <= 0 || acumulado_ <= unidade_) return;
  double inteiro = std::floor(acumulado_ / unidade_);
  // Steps beyond the sizing pass's total leave a full bar.
  posicao_ = std::min(100, posicao_ + static_cast<int>(inteiro));
  if (parametros_.barra) parametros_.barra->definePosicao(posicao_);
  platform::pumpEvents();
  // The remainder is carried over so that rounding does not build up. With 250 steps unidade_ is
  // 2.5: the third step makes 3, moves the gauge by 1 and leaves 0.5.
  acumulado_ -= inteiro * unidade_;
}

bool ExecucaoAnalise::verificaInterrupcao() {
  platform::pumpEvents();
  if (!gInterrupcao.load()) return false;
  // A confirmed stop leaves the flag up because executa() reads it for its answer. A refusal has
  // to lower it, or the question would return at the next step.
  if (ConfirmaInterrupcao()) return true;
  gInterrupcao.store(false);
  return false;
}

void ExecucaoAnalise::fechaTabelas() {
  qryMesma_.reset();
  qryDuplicado_.reset();
  qryIdentidade_.reset();
  if (log_) log_->endBatch();
  log_.reset();
  uf_.reset();
  vinc_.reset();
  emp_.reset();
  resp_.reset();
}

void ExecucaoAnalise::registra(Severidade severidade, TipoRegistro tipo, std::string_view mensagem,
                               std::string_view rotulo, std::string_view conteudo) {
  // erros_ and avisos_ double as the sign that this run already has a log, so this test must come
  // before they are set below.
  if (!erros_ && !avisos_) {
    // The first row of the run makes the log afresh.
    log_.reset();
    CriaTabelaTrabalho(banco_, NomeLog, EstruturaTe8ErrWa());
  }
  if (severidade == Severidade::Erro)
    erros_ = true;
  else
    avisos_ = true;
  if (!log_) {
    log_ = std::make_unique<Table>(banco_, NomeLog);
    log_->open();
    // The log stays open in one batch from its first row until fechaTabelas() ends it.
    log_->beginBatch();
  }
  ++gSequencial;
  Table& l = *log_;
  l.append();
  l.setValue("errwar", severidade == Severidade::Erro ? "err" : "war");
  l.setValue("tiporegistro", std::to_string(static_cast<int>(tipo)));
  l.setValue("retorno", mensagem);
  l.setValue("lbl", rotulo);
  l.setValue("Conteudo", conteudo);
  // The responsible is checked before the walk starts, so the current row of emp_ has nothing to
  // do with that fault.
  if (tipo != TipoRegistro::Responsavel) {
    l.setValue("inscricao", emp_->value("CoCgcCeiEstabelecimento"));
    l.setValue("tipoinscricao", emp_->value("InInscrEstabelecimento"));
    l.setValue("prefixo", emp_->value("NuPrefixoEstabelecimento"));
    l.setValue("razaosocial", emp_->value("NoRazaoEstabelecimento"));
  }
  if (tipo == TipoRegistro::Vinculo) {
    l.setValue("copispasep", pisContexto_);
    l.setValue("DaAdmissao", admissaoContexto_);
    l.setValue("usoempresa", vinc_->value("TxUsoEmpregado"));
    l.setValue("noempregado", vinc_->value("NoEmpregado"));
    l.setValue("CoCgcVinculado", vinc_->value("CoCgcVinculado"));
  }
  l.setValue("Sequencial", CompletaComZeros(std::to_string(gSequencial), 6));
  l.post();
}

void ExecucaoAnalise::conta() {
  // Callers count once per failed check, however many rows it logged: three motives in the wrong
  // order make three rows and one count.
  ++contadas_;
  if (contadas_ > limite_) {
    platform::MessageRequest pedido;
    pedido.type = platform::DialogType::Warning;
    pedido.buttons = platform::Button::Ok;
    pedido.text = platform::cp1252ToQString(
        "Quantidade de erros excede o valor m\xE1ximo permitido. Ser\xE1 exibido aproximadamente as 100 primeiras "
        "ocorr\xEAncias\n\rVisualize/Imprima os erros e ap\xF3s a corre\xE7\xE3o, inicie novamente a an\xE1lise da "
        "declara\xE7\xE3o.");
    platform::dialogs().message(pedido);
  }
}

int ExecucaoAnalise::executa() {
  const bool arq = parametros_.doArquivo;
  resp_ = std::make_unique<Table>(banco_, arq ? "te8resp" : "BD8Resp");
  emp_ = std::make_unique<Table>(banco_, arq ? "te8emp" : "BD8Emp");
  vinc_ = std::make_unique<Table>(banco_, arq ? "te8vinc" : "BD8Vinc");
  resp_->open();
  emp_->open();
  vinc_->open();
  // States by abbreviation, for their codes.
  uf_ = std::make_unique<Table>(banco_, "TBuf");
  uf_->open();
  uf_->setIndexFieldNames("SgUf");
  emp_->setIndexName("");
  vinc_->setIndexName("");
  qryMesma_ = std::make_unique<Query>(banco_);
  qryDuplicado_ = std::make_unique<Query>(banco_);
  qryIdentidade_ = std::make_unique<Query>(banco_);
  // A run that logs nothing leaves no log behind.
  banco_.deleteTable(NomeLog);

  const std::vector<bool>* selecao = parametros_.selecao;
  // Without a selection every position is chosen; a position beyond the end of the flags is not.
  auto selecionado = [selecao](size_t p) { return !selecao || (p < selecao->size() && (*selecao)[p]); };

  // Sizing pass.
  double total = 0;
  size_t p = 0;
  for (emp_->first(); !emp_->eof(); emp_->next()) {
    if (foraDaAnalise()) continue;
    if (selecionado(p)) {
      total += 1;
      std::string n = RetiraBrancos(emp_->value("NuVinculosEstabelecimento"));
      // Text that is no number, or longer than nine digits, adds no steps and never reaches stod.
      if (EhNumerico(n) && n.size() <= 9) total += std::stod(n);
    }
    ++p;
  }
  emp_->first();
  vinc_->first();

  unidade_ = total / 100;
  acumulado_ = 0;
  posicao_ = 0;
  if (parametros_.barra) {
    parametros_.barra->definePosicao(0);
    parametros_.barra->defineFaixa(0, 100);
  }

  if (parametros_.consisteResponsavel) consisteResponsavel();

  bool parou = false;
  p = 0;
  for (emp_->first(); !emp_->eof() && !parou; emp_->next()) {
    if (foraDaAnalise()) continue;
    // The position must advance for passed-over establishments too, so it is counted before the
    // skip.
    const bool analisa = selecionado(p++);
    if (!analisa) continue;
    consisteEstabelecimento();
    avancaProgresso();
    if (verificaInterrupcao() || excedeuLimite()) {
      parou = true;
      break;
    }
    const std::string chave = emp_->value("AnBase") + "|" + emp_->value("CoCgcCeiEstabelecimento") + "|" +
                              emp_->value("NuPrefixoEstabelecimento");
    int vinculos = 0;
    // Lands on the establishment's first link or, if it has none, on the next key. The comparison
    // with chave ends the loop in both cases, with vinculos at 0 in the second, provided vinc_ is
    // read in key order.
    vinc_->findNearest({anoChave_, emp_->value("CoCgcCeiEstabelecimento"), emp_->value("NuPrefixoEstabelecimento")});
    while (!vinc_->eof()) {
      const std::string chaveVinculo = vinc_->value("AnBase") + "|" + vinc_->value("CoCgcCeiEstabelecimento") + "|" +
                                       vinc_->value("NuPrefixoEstabelecimento");
      if (chaveVinculo != chave) break;
      ++vinculos;
      consisteVinculo();
      avancaProgresso();
      if (verificaInterrupcao() || excedeuLimite()) {
        parou = true;
        break;
      }
      vinc_->next();
    }
    // Leaves before the counts are checked, as a partial number of links would be reported as a
    // wrong one.
    if (parou) break;
    consisteContagens(vinculos);
  }

  if (!parou) {
    posicao_ = 100;
    if (parametros_.barra) parametros_.barra->definePosicao(100);
    platform::pumpEvents(true);
  }
  fechaTabelas();

  // A stop by the user hides the other bits, even if rows were logged. Passing the error limit
  // does not raise this flag, so such a run answers with its bits: errors and warnings together
  // give 3.
  if (gInterrupcao.load()) return AnaliseInterrompida;
  return (erros_ ? AnaliseComErros : 0) | (avisos_ ? AnaliseComAvisos : 0);
}

} // namespace gdlumo
