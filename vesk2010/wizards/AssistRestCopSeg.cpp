/*
 * Builds and runs the wizard that brings a backup archive back into the data folder. The
 * constructor lays out eight pages and gives each state a decision function that picks its
 * successor. PodeSair turns the typed name into arquivo_, Descompacta unpacks that file through
 * restauracao_, and MoveArquivos later puts the result in place with the same object, so the three
 * must run in that order. Both working steps report failure through resultado_, falha_ and the
 * state's error flag: the decisions read the flag and page 5 turns the other two into text.
 * catalogo_ is closed around work that may replace its files.
 */
#include "vesk2010/wizards/AssistRestCopSeg.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/PerguntaDestrutiva.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/wizards/FiguraCopia.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <ctime>
#include <system_error>
#include <vector>

namespace vesk {

namespace {

// Literals here are UTF-8. This helper makes Qt text for widgets, while cp makes CP1252 bytes for
// the message boxes and the strings joined with model data; mixing the two garbles accented
// letters.
QString u(const char* t) { return QString::fromUtf8(t); }
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

constexpr int kAjuda = 11091;

// The wizard whose archive is being unpacked. Progresso is static and gets only a percentage, so
// this is its one way to reach a gauge; it is null except around the unpacking call.
TFormAssistRestCopSeg* instancia = nullptr;
bool existe = false;


} // namespace

TFormAssistRestCopSeg::TFormAssistRestCopSeg(QWidget* dono) : TFormAssist(dono) {
  setObjectName(QStringLiteral("FormAssistRestCopSeg"));
  setWindowTitle(u("Restauração de cópia de segurança"));
  DefineContextoAjuda(this, kAjuda);

  const QPixmap faixa = FaixaCopia(true);
  QVBoxLayout* c = nullptr;
  // Each call to PaginaAssistente points c at the new page's layout, so the widgets of a page have
  // to be added before the next page is made.
  auto* panel1 = PaginaAssistente("Panel1", faixa, c);
  c->addWidget(TextoAssistente(u("ATENÇÃO:"), panel1, true));
  c->addWidget(TextoAssistente(u("A restauração substitui os dados anteriores."), panel1));
  c->addWidget(TextoAssistente(u("Não utilize cópia de segurança gravada de programas anteriores."), panel1));
  c->addStretch(1);

  auto* panel2 = PaginaAssistente("Panel2", faixa, c);
  c->addWidget(TextoAssistente(u("Selecione ou digite o nome completo do arquivo de cópia de segurança"), panel2));
  c->addLayout(LinhaArquivoAssistente(panel2, edArquivo_, bitBtn1_));
  c->addStretch(1);

  auto* panel3 = PaginaAssistente("Panel3", faixa, c);
  c->addSpacing(40);
  label2_ = TextoAssistente("Label2", u("Descomprimindo cópia de segurança"), panel3);
  c->addWidget(label2_);
  gauge1_ = MedidorAssistente("Gauge1", panel3);
  c->addWidget(gauge1_);
  c->addStretch(1);

  auto* panel4 = PaginaAssistente("Panel4", faixa, c);
  label7_ = TextoAssistente("Label7", QString(), panel4);
  c->addWidget(label7_);
  c->addStretch(1);

  auto* panel5 = PaginaAssistente("Panel5", faixa, c);
  label4_ = TextoAssistente("Label4", u("Houve um erro na restauração da cópia de segurança."), panel5);
  label4_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  c->addWidget(label4_);
  c->addStretch(1);

  auto* panel6 = PaginaAssistente("Panel6", faixa, c);
  label9_ = TextoAssistente("Label9", QString(), panel6);
  c->addWidget(label9_);
  c->addStretch(1);

  auto* panel7 = PaginaAssistente("Panel7", faixa, c);
  c->addSpacing(40);
  c->addWidget(TextoAssistente("LbAtualizando", u("Atualizando arquivos de dados..."), panel7));
  gauge2_ = MedidorAssistente("Gauge2", panel7);
  c->addWidget(gauge2_);
  c->addStretch(1);

  auto* panel8 = PaginaAssistente("Panel8", faixa, c);
  EscolhaCopia(panel8, c, u("Restauração de cópia de segurança do banco de dados"), u("Restauração de cópia de segurança de uma declaração"), rbCopBanco_, rbCopDec_);
  c->addStretch(1);

  // The order matters: states and MostraPagina refer to pages by number, so a panel moved in this
  // list would appear under another page's number.
  for (QWidget* p : {panel1, panel2, panel3, panel4, panel5, panel6, panel7, panel8}) AdicionaPainel(p);

  using Decisao = TEstadoAssist::TDecisao;
  // Makes a decision with a fixed successor that returns true only when the button was Concluir.
  // The number is captured by value because the decision outlives this call.
  const auto segueComConcluir = [](int proximo) -> Decisao {
    return [proximo](TEstadoAssist& e, int botao) {
      e.DefineProximo(proximo);
      return botao == BotaoAssist::Concluir;
    };
  };
  // Leaves the unpacking page. An error goes to 5; otherwise only a whole-database restore over at
  // least one current declaration stops at 6 to confirm. With 3 declarations now in the catalogue
  // the next state is 6 and the result false; with 0, or for a single declaration, it is 7 and
  // true.
  const Decisao descompactado = [this](TEstadoAssist& e, int) {
    if (e.ObtemErro()) {
      e.DefineProximo(5);
      return false;
    }
    // With the declarations' database unusable the confirmation is skipped whatever the counts,
    // and the decision returns false, unlike the other way to 7 below.
    if (TColecao::BancoDeclaracaoInutilizavel()) {
      e.DefineProximo(7);
      return false;
    }
    const bool confirma = RestauraBanco() && quantidadeAtual_ >= 1;
    e.DefineProximo(confirma ? 6 : 7);
    return !confirma;
  };
  const Decisao movido = [](TEstadoAssist& e, int) {
    e.DefineProximo(e.ObtemErro() ? 5 : 4);
    return false;
  };
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 1, 1, segueComConcluir(8)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 2, 2, TEstadoAssist::Vai(3, true)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 3, 3, descompactado));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 4, 4, TEstadoAssist::Vai(0)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 5, 5, TEstadoAssist::Vai(0)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 6, 6, TEstadoAssist::Vai(7, true)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 7, 7, movido));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 8, 8, segueComConcluir(2)));

  connect(bitBtn1_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(edArquivo_, &QLineEdit::textChanged, this, [this] { EdArquivoChange(); });
  // The clicked signal comes from the user only: the setChecked in ExecutaEstado does not raise
  // it, which is why MostraPagina looks at both buttons again when it shows page 8.
  for (QRadioButton* rb : {rbCopBanco_, rbCopDec_})
    connect(rb, &QRadioButton::clicked, this, [this] { HabilitaSeguir(true); });

  // The preferences give the first suggestion for arquivo_; state 2 may replace it with the last
  // backup used, and PodeSair with what was typed. They have to be read before the first state
  // runs below.
  prefs_ = TPreferenciasCopia::Le(false);
  nomeDialogo_ = ParteNome(prefs_.ArqCsDefault);
  arquivo_ = prefs_.DirCsDefault + "\\" + prefs_.ArqCsDefault;
  DefineContextoAjudaBotoes(kAjuda);
  resize(600, 400);
  ExecutaEstadoAtual();
}

// Clears the callback's target only if it is this wizard, so that a late progress call finds null
// and not a destroyed window.
TFormAssistRestCopSeg::~TFormAssistRestCopSeg() {
  if (instancia == this) instancia = nullptr;
  // The archive's database is closed and the work folder removed before the
  // catalogue goes.
  restauracao_.reset();
  catalogo_.reset();
}

// Anything but a checked declaration button counts as a whole-database restore, including the case
// where neither button is checked. Page 8 therefore holds the way forward until one is.
bool TFormAssistRestCopSeg::RestauraBanco() const { return !rbCopDec_->isChecked(); }

void TFormAssistRestCopSeg::HabilitaSeguir(bool sim) {
  BtnAvancar()->setEnabled(sim);
  BtnOK()->setEnabled(sim);
}

// Counts below 2 take the singular, and a current count of 0 is left blank. TextoConfirmacao(1,
// 12) speaks of "1 declaração" being replaced by "12 declarações". Page 6 is reached only with a
// current count of at least 1, so the wizard itself does not show the blank form.
QString TFormAssistRestCopSeg::TextoConfirmacao(int atual, int copia) {
  const auto quantas = [](int n) {
    return QString::number(n) + (n < 2 ? u(" declaração") : u(" declarações"));
  };
  return u("A sua base de dados atual contém ") + (atual > 0 ? quantas(atual) : QString()) +
         u(". Você estará substituindo esta base ") + u("por outra com ") + quantas(copia) +
         u(". Caso não deseje efetuar o procedimento cancele a execução deste assistente.");
}

// Builds the question in CP1252, because the name and number from the model are joined to it byte
// by byte. Without a date the phrase for when the copy was written is simply left out, and both
// sentences still read correctly.
std::string TFormAssistRestCopSeg::TextoSubstituicao(const TVesk& daCopia, bool noCatalogo,
                                                     std::optional<std::time_t> data) {
  const TContribuinte& c = daCopia.ObtemContribuinte();
  const std::string declaracao = cp("declaração do ") + (c.TipoNi() == TiposNi::Cnpj ? "CNPJ " : "CPF ") +
                                 c.ObtemNiFormatado() + " (" + c.Nome.ObtemTexto() + cp("), ano-calendário ") +
                                 daCopia.ObtemAnoCalendario();
  std::string quando;
  if (data) {
    std::tm local {};
    ::localtime_r(&*data, &local);
    // The format gives 16 characters for a four-digit year, as in "05/03/2010 14:07", so the
    // buffer has ample room for the text and its terminator.
    char texto[32];
    std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M", &local);
    quando = cp(" de ") + texto;
  }
  // The catalogue's declaration, or a file of its name the catalogue does
  // not list.
  if (noCatalogo)
    return cp("A ") + declaracao + cp(", já está no catálogo. A restauração a substitui pela da cópia de segurança") +
           quando + cp(": o que foi feito nela depois disso será perdido. Deseja substituí-la?");
  return cp("O arquivo ") + daCopia.Arquivo + cp(", da ") + declaracao +
         cp(", já está na pasta de dados. A restauração o substitui pelo da cópia de segurança") + quando +
         cp(": o que foi feito nele depois disso será perdido. Deseja substituí-lo?");
}

// The panel is switched and the buttons put in their common starting state first; each case then
// changes only what its page needs. Moving PaginaInicial below the switch would undo those
// changes.
void TFormAssistRestCopSeg::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  switch (n) {
    case 1:
      HabilitaSeguir(true);
      CancelBtn()->setEnabled(true);
      setWindowTitle(u("Restauração de cópia de segurança"));
      break;
    case 8:
      BtnRetornar()->setEnabled(true);
      HabilitaSeguir(rbCopBanco_->isChecked() || rbCopDec_->isChecked());
      CancelBtn()->setEnabled(true);
      break;
    case 2:
      BtnRetornar()->setEnabled(true);
      // Coming back to this page with a name still in the field leaves the way forward open; an
      // empty field closes it until EdArquivoChange sees text.
      HabilitaSeguir(!edArquivo_->text().isEmpty());
      CancelBtn()->setEnabled(true);
      break;
    case 3:
      HabilitaSeguir(false);
      CancelBtn()->setEnabled(false);
      break;
    case 6:
      HabilitaSeguir(true);
      CancelBtn()->setEnabled(true);
      label9_->setText(TextoConfirmacao(quantidadeAtual_, quantidadeCopia_));
      break;
    case 7:
      BtnRetornar()->setEnabled(true);
      HabilitaSeguir(true);
      CancelBtn()->setEnabled(true);
      break;
    case 4:
      PaginaFinal();
      label7_->setText(u("Sua restauração de cópia de segurança foi efetuada com sucesso."));
      break;
    case 5: {
      PaginaFinal();
      QString texto;
      // After a successful unpacking resultado_ is 1, so a later failure that sets no other code
      // is reported as a restore error. MoveArquivos stores 2003 for an early year, and both
      // working steps store 2 for a cancelled restore, which falls to the default text.
      switch (resultado_) {
        case 0: texto = u("Houve um erro na descompressão do arquivo de cópia de segurança."); break;
        case 1: texto = u("Houve um erro na restauração de cópia de segurança."); break;
        case 2003: texto = u("Restauração permitida para o ano-calendário igual ou superior a 2004."); break;
        default: texto = u("A restauração da cópia de segurança foi cancelada."); break;
      }
      // The detail goes on its own line below the general message. A cancelled restore clears
      // falha_, so that page shows the general message alone.
      if (!falha_.empty()) texto += QLatin1Char('\n') + platform::cp1252ToQString(falha_);
      // Paths in it stay whole, and copy as themselves.
      label4_->setText(platform::drivesKeptWithPaths(texto));
      break;
    }
    default:
      break;
  }
  FocaBotoes();
  // A page that asks something starts on its first control.
  if (n == 8) (rbCopDec_->isChecked() && rbCopDec_->isEnabled() ? rbCopDec_ : rbCopBanco_)->setFocus();
  else if (n == 2) edArquivo_->setFocus();
}

// Runs the work of a state: 2 prepares the file field, 3 unpacks, 7 moves. Before that, on every
// state, it tries to have the catalogue open, since a declaration restore needs it and a database
// restore counts it. Failures of the work are told by the error flag, not by the return value,
// which is always true.
bool TFormAssistRestCopSeg::ExecutaEstado(int n) {
  // A swap this restore could not take back leaves the data folder half
  // swapped: nothing attaches there until a start takes it back (the last
  // page says why).
  const bool impedida = restauracao_ && restauracao_->Impedida();
  if (!catalogo_ && !impedida) catalogo_ = std::make_unique<TColecaoVesk>();
  if (TColecao::BancoControleInutilizavel()) {
    // A null catalogo_ is how the later steps know the catalogue cannot be used: Descompacta then
    // takes the current count as 0, and MoveArquivos refuses a single declaration.
    catalogo_.reset();
    // A catalogue another program holds is not broken: the restore will
    // say it is in use, whatever the kind chosen.
    if (TRestauracaoCopia::EmUso(false).nomes.empty()) {
      // A declaration can only be entered into a working catalogue, so with a broken one the whole
      // database is the only kind left to choose.
      rbCopDec_->setEnabled(false);
      rbCopBanco_->setChecked(true);
    }
  }
  switch (n) {
    case 2: {
      // The remembered names are suggested for a whole database only. A declaration starts with an
      // empty field each time this state runs, while a database name already in the field is kept.
      if (!RestauraBanco()) {
        nomeDialogo_.clear();
        edArquivo_->clear();
      } else if (edArquivo_->text().isEmpty()) {
        std::error_code ec;
        if (DiretorioExiste(prefs_.DirCsUltimo)) {
          // This changes the current folder of the whole process, not just of the wizard. With the
          // error code passed in, a folder that cannot be entered raises no exception and the
          // suggestion is still made.
          std::filesystem::current_path(CaminhoLocalCopia(prefs_.DirCsUltimo), ec);
          nomeDialogo_ = ParteNome(prefs_.ArqCsUltimo);
          arquivo_ = prefs_.DirCsUltimo + "\\" + prefs_.ArqCsUltimo;
        }
        edArquivo_->setText(platform::cp1252ToQString(arquivo_));
      }
      if (!DiretorioExiste(prefs_.DirCsDefault)) {
        edArquivo_->clear();
        prefs_.DirCsDefault.clear();
      }
      HabilitaSeguir(!edArquivo_->text().isEmpty());
      CancelBtn()->setEnabled(true);
      // The page asks for a file: the keyboard starts in its field.
      edArquivo_->setFocus(Qt::OtherFocusReason);
      break;
    }
    case 3:
      Descompacta();
      break;
    case 7:
      MoveArquivos();
      break;
    default:
      break;
  }
  return true;
}

// Only page 2 can hold the user back. The typed text is split into folder and name, the folder is
// given a drive, and arquivo_ is set only once that folder is found to exist; on refusal it keeps
// its former value.
bool TFormAssistRestCopSeg::PodeSair(int indice) {
  if (indice != 2) return true;
  const std::string texto = platform::qstringToCp1252(edArquivo_->text());
  if (texto.empty()) {
    HabilitaSeguir(false);
    return false;
  }
  // The folder typed is taken whether or not one was remembered before.
  const std::string nome = ParteNome(texto);
  std::string pasta = PartePasta(texto);
  // A folder starting with a backslash, such as "\copias", belongs to the current drive, which is
  // put in front. One that still has no drive is then resolved through the local path and turned
  // back into a drive path where possible.
  if (!pasta.empty() && pasta.front() == '\\') pasta = UnidadeAtual() + pasta;
  if (!pasta.empty() && !TemUnidade(pasta)) pasta = TextoCaminho(platform::toLocalPath(platform::cp1252ToUtf8(pasta)));
  // The packing library reaches archives only through a drive: a folder no
  // drive holds is refused here, in the backup's own words, with the text
  // left for the clerk to mend.
  if (!pasta.empty() && !TemUnidade(pasta)) {
    TErro::MostraMensagem(TextoSemUnidade(pasta), TipoDialogo::Erro);
    return false;
  }
  prefs_.DirCsDefault = pasta;
  if (DiretorioExiste(pasta)) {
    arquivo_ = pasta + "\\" + nome;
    HabilitaSeguir(true);
    return true;
  }
  // Unlike the refusal above, which leaves the text for correction, a missing folder empties the
  // field and closes the way forward.
  TErro::MostraMensagem(cp("Não existe o diretório que você especificou."), TipoDialogo::Erro);
  edArquivo_->clear();
  HabilitaSeguir(false);
  return false;
}

// Unpacks arquivo_ into the work folder and, for a whole database, gets the two counts that page 6
// shows. Each early exit stores resultado_ and falha_, sets the error flag and gives Cancel back,
// so that the decision for this state can lead to page 5.
void TFormAssistRestCopSeg::Descompacta() {
  for (QPushButton* b : {BtnRetornar(), BtnAvancar(), BtnOK(), CancelBtn()}) b->setEnabled(false);
  gauge1_->SetMinValue(0);
  gauge1_->SetMaxValue(100);
  gauge1_->SetProgress(0);
  // Cleared at the start so that neither a message nor a count from an earlier attempt is shown
  // for this one.
  falha_.clear();
  quantidadeCopia_ = 0;
  // Files another program holds are never set aside: nothing is touched.
  if (const TRestauracaoCopia::TEmUso emUso = TRestauracaoCopia::EmUso(RestauraBanco()); !emUso.Nenhum()) {
    // Code 1 selects the restore-error text of page 5, as nothing has been unpacked yet. No
    // restore object was made in this attempt, so unlike the later failures there is nothing to
    // conclude.
    resultado_ = 1;
    falha_ = emUso.bloqueio.empty() ? TRestauracaoCopia::TextoEmUso(emUso.nomes)
                                    : cp("Nada foi restaurado. ") + emUso.bloqueio;
    SetaErroEstadoAtual(true);
    CancelBtn()->setEnabled(true);
    FocaBotoes();
    return;
  }
  restauracao_ = std::make_unique<TRestauracaoCopia>();
  // A restore that ended midway may be taken back first: the catalogue's
  // connection must not hold its files then.
  const bool comCatalogo = catalogo_ != nullptr;
  catalogo_.reset();
  TColecao::FechaConexoes();
  // Without its work folder and mark there is no restore: what it left
  // could not be told apart if it ended midway.
  const bool preparada = restauracao_->PreparaPastaTrabalho();
  // The preparation may have changed the files, so whether the control database can be used is
  // asked again before connecting.
  if (comCatalogo && !TColecao::BancoControleInutilizavel()) catalogo_ = std::make_unique<TColecaoVesk>();
  if (!preparada) {
    resultado_ = 1;
    falha_ = restauracao_->Falha();
    restauracao_->Conclui();
    SetaErroEstadoAtual(true);
    CancelBtn()->setEnabled(true);
    FocaBotoes();
    return;
  }
  label2_->setText(u("Descompactando cópia de segurança..."));
  label2_->repaint();
  // The callback's target is set just before the call and cleared just after it, so progress
  // reaches the gauge only while this unpacking runs.
  instancia = this;
  // The unpacking may be stopped while it runs, even from a box it shows.
  CancelBtn()->setEnabled(true);
  // While this is true CancelBtnClick also stops the library. It has to go back to false as soon
  // as the call returns, or a later Cancel would try to stop an unpacking that has ended.
  descompactando_ = true;
  resultado_ = restauracao_->Descompacta(arquivo_, &TFormAssistRestCopSeg::Progresso);
  descompactando_ = false;
  CancelBtn()->setEnabled(false);
  instancia = nullptr;
  bool ok = resultado_ == 1;
  if (ok) {
    gauge1_->SetProgress(100);
    if (RestauraBanco()) {
      // Both counts feed page 6. With no usable catalogue the current count is 0, and the wizard
      // goes straight to the move without asking.
      quantidadeAtual_ = catalogo_ ? catalogo_->ObtemQuantidade() : 0;
      ok = restauracao_->AbreControle(quantidadeCopia_);
    }
  }
  if (!ok) {
    // The reason and the cancelled state are both read before Conclui ends the restore.
    falha_ = restauracao_->Falha();
    // The user ended a verification's wait: the page says it was cancelled.
    if (restauracao_->Cancelada()) {
      resultado_ = 2;
      falha_.clear();
    }
    restauracao_->Conclui();
    SetaErroEstadoAtual(true);
    CancelBtn()->setEnabled(true);
  }
  FocaBotoes();
}

void TFormAssistRestCopSeg::CancelBtnClick() {
  // The library is told to stop before the base class handles the button, so the running
  // Descompacta call can end.
  if (descompactando_) CancelarCompressao();
  TFormAssist::CancelBtnClick();
}

// Puts the unpacked data in place with the object Descompacta left behind. The buttons are off
// first, because events are pumped during the work and a click could otherwise start another step
// in the middle of it.
void TFormAssistRestCopSeg::MoveArquivos() {
  for (QPushButton* b : {BtnRetornar(), BtnAvancar(), BtnOK(), CancelBtn()}) b->setEnabled(false);
  gauge2_->SetProgress(0);
  gauge2_->SetMaxValue(0);
  platform::pumpEvents(true);
  bool ok = false;
  if (!restauracao_) {
    falha_.clear();
  } else if (RestauraBanco()) {
    // Closed first: an open connection would hold the control database that is about to be
    // replaced.
    catalogo_.reset();
    ok = restauracao_->RestauraBancoCompleto([this](int posicao, int maximo) {
      // The maximum is set before the position, as the gauge starts with a maximum of 0. Pumping
      // events at each report lets it repaint while the restore keeps this thread busy.
      gauge2_->SetMaxValue(maximo);
      gauge2_->SetProgress(posicao);
      platform::pumpEvents();
    });
  } else if (catalogo_) {
    catalogo_.reset();
    const int r = restauracao_->RestauraDeclaracao([this](const TVesk& daCopia, bool noCatalogo) {
      // Only an explicit yes lets the existing declaration be replaced.
      return PerguntaDestrutiva(TextoSubstituicao(daCopia, noCatalogo, restauracao_->DataCopia())) == Resposta::Sim;
    });
    // Result 1 is success and 2003 an early year. Other results leave resultado_ at the 1 from the
    // unpacking, which page 5 words as a restore error.
    if (r == 2003) resultado_ = 2003;
    ok = r == 1;
  } else {
    falha_ = cp("O banco de dados Vesk.FDB não pode ser usado.");
  }
  // Gone through, the work folder stays until the wizard closes, after its
  // last page: a restore ended before the clerk saw that page is told at
  // the next start.
  if (restauracao_ && !ok) {
    // A message set above is more specific and is kept; the restore object's own is used only when
    // there is none.
    if (falha_.empty()) falha_ = restauracao_->Falha();
    if (restauracao_->Cancelada()) {
      resultado_ = 2;
      falha_.clear();
    }
    restauracao_->Conclui();
  }
  // The catalogue now in place is checked and connected while this page is
  // up, so that the result comes only after the last wait.
  if (ok && !catalogo_) catalogo_ = std::make_unique<TColecaoVesk>();
  if (!ok) SetaErroEstadoAtual(true);
  BtnRetornar()->setEnabled(false);
  HabilitaSeguir(true);
  // After a success there is nothing left to cancel; after a failure both Cancel and the way to
  // page 5 are open.
  CancelBtn()->setEnabled(!ok);
  FocaBotoes();
}

// Opens the file dialog in the typed folder if it exists, else in the remembered one. It fills the
// field and the preferences but not arquivo_, which PodeSair takes from the field when the page is
// left.
void TFormAssistRestCopSeg::BitBtn1Click() {
  const std::string texto = platform::qstringToCp1252(edArquivo_->text());
  std::string pasta;
  if (!texto.empty()) pasta = DiretorioExiste(PartePasta(texto)) ? PartePasta(texto) : prefs_.DirCsDefault;
  else if (DiretorioExiste(prefs_.DirCsDefault)) pasta = prefs_.DirCsDefault;
  // Nothing remembered: where the backups go by default, once it exists.
  else pasta = DiretorioExiste(PastaCopiaPadrao()) ? PastaCopiaPadrao() : TextoCaminho(DiretorioPrograma());
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Open;
  pedido.title = u("Abrir");
  pedido.folder = QString::fromStdString(CaminhoLocalCopia(pasta).string());
  pedido.fileName = platform::cp1252ToQString(ParteNome(texto));
  pedido.filter = RestauraBanco() ? u("Cópias de segurança da base de dados (*.cmp)")
                                  : u("Cópias de segurança de declaração (*.dbk)");
  const std::optional<QString> escolhido = platform::dialogs().chooseFile(pedido);
  // Closing the dialog without a choice leaves the field and the preferences as they were.
  if (!escolhido) return;
  edArquivo_->setText(platform::cp1252ToQString(TextoCaminho(std::filesystem::path(escolhido->toStdString()))));
  // Read back from the field, so that the remembered folder and name match the text the user sees.
  const std::string novo = platform::qstringToCp1252(edArquivo_->text());
  if (!novo.empty()) {
    prefs_.DirCsDefault = PartePasta(novo);
    prefs_.ArqCsDefault = ParteNome(novo);
  }
}

void TFormAssistRestCopSeg::EdArquivoChange() { HabilitaSeguir(!edArquivo_->text().isEmpty()); }

void TFormAssistRestCopSeg::Progresso(std::int32_t percentual) {
  if (instancia) instancia->gauge1_->SetProgress(percentual);
}

void TFormAssistRestCopSeg::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  // A window shown again stays where the user moved it; it is centred over its owner only the
  // first time.
  if (posicionado_) return;
  posicionado_ = true;
  if (QWidget* dono = parentWidget()) PosicionaCentro(this, dono, 0);
  FocaBotoes();
}

int ExecutaAssistRestCopSeg(QWidget* dono) {
  if (existe) return -1;
  existe = true;
  // Declared before the wizard, so it is destroyed after it: the flag falls only when the wizard's
  // destructor has finished with the restore and the catalogue, and it falls on an exception too.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFormAssistRestCopSeg assistente(dono);
  return ExecutaModal(assistente);
}

} // namespace vesk
