/*
 * Shows the outcome of an analysis on one of three panels and, where that outcome allows it,
 * writes the loaded declaration out again. The constructor builds all the panels; showEvent then
 * picks one from situacao_, which has to be set before the page is shown, and from the mode flags.
 * grava takes the drive and the CREA from the panel on show, runs the writer under a progress bar
 * and, by its result, goes on to page 3, closes the wizard or leaves the page open. cancela works
 * with it through gGravacaoEmCurso, and corrige returns by way of showEvent.
 */
#include "gdlumo/ui/analise/TfmAnalis01.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/analise/SituacaoAnalise.h"
#include "gdlumo/data/regras/RegrasDeclaracao.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"
#include "gdlumo/ui/analise/TfmAnalis02.h"
#include "gdlumo/ui/analise/TfmAnalisRegras.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/campos/ugComboDrives.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace gdlumo {

namespace {

// True from just before the writer is called until it returns or throws. cancela reads it to
// choose between interrupting the write and closing the wizard, so each way out of the write in
// grava has to reset it.
bool gGravacaoEmCurso = false;

const QSize kDesenho(600, 330);
const QSize kLargo(830, 430);

QString u(const char* texto) { return QString::fromUtf8(texto); }
QString ano() { return QString::number(ParametrosPrograma().AnoBasePrograma); }

// Strips blanks at both ends, but neither tabs nor inner blanks; a string of blanks alone gives an
// empty one. With "  12 3 " b is 2, the last non-blank is at 5, and the length 5 - 2 + 1 = 4 gives
// "12 3".
std::string Apara(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

QLabel* texto(const QStringList& linhas, QWidget* pai, const char* nome = nullptr) {
  return TextoAssistente(linhas.join(QLatin1Char('\n')), pai, nome);
}

} // namespace

bool GravacaoAnaliseEmCurso() { return gGravacaoEmCurso; }

TfmAnalis01::TfmAnalis01(QWidget* parent) : TPaginaAssistente(u("Assistente para Analisar um arquivo LUMO"), parent) {
  setObjectName(QStringLiteral("fmAnalis01"));
  auto* conteudo = new QVBoxLayout;
  // Each panel gets the stretch of 1, but a hidden widget takes no room in a layout, so the panel
  // that showEvent leaves visible has the whole area.
  auto painel = [this, conteudo](const char* nome) {
    auto* p = new QWidget(this);
    p->setObjectName(QString::fromLatin1(nome));
    auto* coluna = new QVBoxLayout(p);
    coluna->setContentsMargins(0, 0, 0, 0);
    conteudo->addWidget(p, 1);
    return std::pair{p, coluna};
  };
  // Returns the box and hands the label back through the reference, because preparaCrea later
  // shows and hides the two together. The limit of 12 matches the length of the CREA of zeros that
  // grava stores for a first declaration.
  auto campoCrea = [](QWidget* pai, const char* nomeCaixa, const char* nomeRotulo, QLabel*& rotulo) {
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QString::fromLatin1(nomeCaixa));
    caixa->setMaxLength(12);
    rotulo = new QLabel(u("Retifica o CREA"), pai);
    rotulo->setObjectName(QString::fromLatin1(nomeRotulo));
    rotulo->setBuddy(caixa);
    return caixa;
  };
  auto novoCombo = [](QWidget* pai, const char* nome) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumContentsLength(10);
    return c;
  };
  auto botaoPainel = [](const QString& rotulo, QWidget* pai, const char* nome) {
    auto* b = new QPushButton(rotulo, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Without auto-default, a report button that has the focus does not become the dialog's
    // default button, the one Enter presses.
    b->setAutoDefault(false);
    return b;
  };

  auto [ok, colunaOk] = painel("POk");
  ok_ = ok;
  textoOk_ = texto({u("Os estabelecimentos presentes no arquivo estão corretos."), QString(),
                    u("Para proceder uma nova gravação do arquivo analisado, em disquete ou no drive C, "
                      "selecione o drive e clique no botão <Gravar>.")},
                   ok_, "lbOk");
  colunaOk->addWidget(textoOk_);
  textoParticao_ = texto({u("A estrutura do arquivo está correta."), QString(),
                          u("Para proceder a partição do arquivo, clique no botão <Gravar>.")},
                         ok_, "lbParticao");
  colunaOk->addWidget(textoParticao_);
  driveOk_ = new QWidget(ok_);
  driveOk_->setObjectName(QStringLiteral("PDriveOk"));
  auto* gradeOk = new QFormLayout(driveOk_);
  gradeOk->setContentsMargins(0, 0, 0, 0);
  cbDrive_ = novoCombo(driveOk_, "cbDrive");
  gradeOk->addRow(u("Selecione o drive:"), cbDrive_);
  edCrea_ = campoCrea(driveOk_, "edCrea", "lbCrea", lbCrea_);
  gradeOk->addRow(lbCrea_, edCrea_);
  colunaOk->addWidget(driveOk_);
  colunaOk->addStretch(1);

  auto [dist, colunaDist] = painel("PDist");
  dist_ = dist;
  colunaDist->addWidget(texto(
      {u("Não foram encontrados erros nos estabelecimentos presentes no arquivo."), u("Foram gerados apenas AVISOS."),
       u("Os avisos são alertas para que o empregador fique atento as informações"),
       u(" que extrapolam limites como valores muitos altos."),
       u("As ocorrências que geram avisos estão descritas na Ajuda do sistema."), QString(),
       u("Para visualizar e imprimir relatórios de avisos, clicar no botão<Relatório Avisos>."), QString(),
       u("Para proceder uma nova gravação do arquivo analisado, em disquete, e "),
       u("gerar a Etiqueta, ou no drive C, selecione o drive e clique no botão <Gravar>.")},
      dist_));
  auto* gradeDist = new QFormLayout;
  cbDriveAvisos_ = novoCombo(dist_, "cbDriveAvisos");
  gradeDist->addRow(u("Selecione o drive:"), cbDriveAvisos_);
  edCreaAvisos_ = campoCrea(dist_, "edCreaAvisos", "lbCreaAvisos", lbCreaAvisos_);
  gradeDist->addRow(lbCreaAvisos_, edCreaAvisos_);
  colunaDist->addLayout(gradeDist);
  colunaDist->addStretch(1);
  avisosDist_ = botaoPainel(u("Relatório Av&isos"), dist_, "btAvisosDist");
  auto* linhaDist = new QHBoxLayout;
  linhaDist->addWidget(avisosDist_);
  linhaDist->addStretch(1);
  colunaDist->addLayout(linhaDist);

  auto [inco, colunaInco] = painel("PInco");
  inco_ = inco;
  // Kept apart from the label because showEvent adds the note with the year at each show;
  // appending to the label's own text would repeat the note.
  textoIncoBase_ =
      QStringList{u("Os estabelecimentos presentes no arquivo possuem ERROS."),
                  u("Os erros impedem a aceitação do arquivo nos Locais destinados a recepção da LUMO."), QString(),
                  u("  - Para visualizar e imprimir os erros encontrados, clique no botão <Relatório Erros>."),
                  QString(), QString(), QString(),
                  u("Você deve proceder a correção das informações, no sistema que gerou o arquivo, e "),
                  u("submeter o novo arquivo ao Analisador.")}
          .join(QLatin1Char('\n'));
  textoInco_ = TextoAssistente(textoIncoBase_, inco_, "lbIncoTexto");
  colunaInco->addWidget(textoInco_);
  linhaAvisos_ = TextoAssistente(
      u("- Para visualizar e imprimir os avisos encontrados, clique no botão <Relatório Avisos>."), inco_,
      "lbLinhaAvisos");
  colunaInco->addWidget(linhaAvisos_);
  colunaInco->addStretch(1);
  avisosInco_ = botaoPainel(u("Relatório Av&isos"), inco_, "btAvisosInco");
  erros_ = botaoPainel(u("Relatório &Erros"), inco_, "btErros");
  corrigir_ = botaoPainel(u("C&orrigir no GDLumo"), inco_, "btCorrigir");
  auto* linhaInco = new QHBoxLayout;
  for (QPushButton* b : {avisosInco_, erros_, corrigir_}) linhaInco->addWidget(b);
  linhaInco->addStretch(1);
  colunaInco->addLayout(linhaInco);

  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("pbGravacao"));
  barra_->hide();
  conteudo->addWidget(barra_);

  gravar_ = NovoBotao(u("&Gravar"), "btGravar");
  cancelar_ = NovoBotao(u("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {gravar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(gravar_, &QPushButton::clicked, this, [this] { grava(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(); });
  connect(avisosDist_, &QPushButton::clicked, this, [this] { imprime(true, avisosDist_); });
  connect(avisosInco_, &QPushButton::clicked, this, [this] { imprime(true, avisosInco_); });
  connect(erros_, &QPushButton::clicked, this, [this] { imprime(false, erros_); });
  connect(corrigir_, &QPushButton::clicked, this, [this] { corrige(); });

  // Both combos must list the drives in the order of drives_, since grava uses the index of either
  // one to look up the letter there. The selection is then cleared to -1, so that the user has to
  // choose a drive before an analysed file is written.
  PreencheComboDrives(drives_, cbDrive_);
  for (const auto& letra : drives_)
    cbDriveAvisos_->addItem(QString::fromLatin1("Drive %1:").arg(QString::fromStdString(letra)));
  cbDrive_->setCurrentIndex(-1);
  cbDriveAvisos_->setCurrentIndex(-1);
  AplicaTamanho(kDesenho, kLargo);
}

// Opens the CREA box for a retification, or locks and hides it with its label for a first
// declaration. The text is cleared in both cases, so a CREA typed before the page was hidden has
// to be entered again.
void TfmAnalis01::preparaCrea(QLineEdit* caixa, QLabel* rotulo, bool retificacao) {
  caixa->clear();
  caixa->setReadOnly(!retificacao);
  caixa->setEnabled(retificacao);
  caixa->setFocusPolicy(retificacao ? Qt::StrongFocus : Qt::NoFocus);
  caixa->setVisible(retificacao);
  rotulo->setVisible(retificacao);
}

void TfmAnalis01::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  if (ModoParticao()) setWindowTitle(u("Assistente para Particionar um Arquivo LUMO") + ano());
  textoInco_->setText(textoIncoBase_ + QLatin1Char('\n') +
                      u("Observação: Caso você deseje corrigir as informações e gerar novo arquivo através do "
                        "GDLUMO") +
                      ano() + u(", você deve clicar no botão <Corrigir no GDLumo>."));
  // The panels are all reset first, so that a second show, as after corrige, cannot leave two of
  // them on screen.
  for (QWidget* p : {ok_, dist_, inco_}) {
    p->hide();
    p->setEnabled(false);
  }
  gravar_->setEnabled(true);
  // Only a situation of exactly one character is looked at; an empty or longer one counts as no
  // occurrences and leads to the last branch.
  const char s = situacao_.size() == 1 ? situacao_[0] : SituacaoSemOcorrencias;
  if (s == SituacaoErrosEAvisos || s == SituacaoSoErros) {
    inco_->show();
    inco_->setEnabled(true);
    // Both situations with errors share this panel; the warnings button and its line of text apply
    // only when there are warnings as well.
    avisosInco_->setEnabled(s == SituacaoErrosEAvisos);
    linhaAvisos_->setVisible(s == SituacaoErrosEAvisos);
    gravar_->setEnabled(false);
    erros_->setFocus(Qt::OtherFocusReason);
  } else if (s == SituacaoSoAvisos) {
    dist_->show();
    dist_->setEnabled(true);
    preparaCrea(edCreaAvisos_, lbCreaAvisos_, ArquivoRetificacao());
    gravar_->setFocus(Qt::OtherFocusReason);
  } else {
    ok_->show();
    ok_->setEnabled(true);
    // This panel serves both modes. Partition hides the drive and CREA fields because grava reads
    // neither of them in that mode.
    textoOk_->setVisible(!ModoParticao());
    textoParticao_->setVisible(ModoParticao());
    driveOk_->setVisible(!ModoParticao());
    preparaCrea(edCrea_, lbCrea_, ArquivoRetificacao());
    gravar_->setFocus(Qt::OtherFocusReason);
  }
}

void TfmAnalis01::grava() {
  // Partition mode keeps this value, since the block that reads the combo and the CREA is skipped.
  char drive = 'C';
  if (!ModoParticao()) {
    // isVisibleTo tells which panel showEvent chose, and so which pair of fields the user has
    // filled in.
    const bool avisos = dist_->isVisibleTo(this);
    QComboBox* combo = avisos ? cbDriveAvisos_ : cbDrive_;
    QLineEdit* crea = avisos ? edCreaAvisos_ : edCrea_;
    const int i = combo->currentIndex();
    // An index of -1 means that no drive was chosen; the upper bound keeps the lookup inside
    // drives_. With "A" and "C" in drives_, index 1 gives 'C'.
    if (i < 0 || i >= static_cast<int>(drives_.size())) {
      MostraMensagemCodigo("0600");
      combo->setFocus(Qt::OtherFocusReason);
      return;
    }
    const std::string& letra = drives_[static_cast<size_t>(i)];
    drive = letra.empty() ? 'C' : letra[0];
    ParametrosPrograma().CreaDeclaracao = platform::qstringToCp1252(crea->text());
    if (ArquivoRetificacao()) {
      const std::string aparado = Apara(ParametrosPrograma().CreaDeclaracao);
      // ValidaCrea runs only if the first check gave "0000", so the user gets one message, for the
      // first rule broken. A failure puts the focus back on the box and returns before anything is
      // written.
      std::string r = ValidaCreaObrigatorio(aparado, TipoDeclaracao::Retificadora);
      if (r == "0000") r = ValidaCrea(aparado);
      if (r != "0000") {
        MostraMensagemCodigo(r, RegraCrea(aparado, TipoDeclaracao::Retificadora));
        crea->setFocus(Qt::OtherFocusReason);
        return;
      }
    }
  }
  const TdmGDLumo* dm = dmGDLumo();
  // Tested before the flag, the bar and the button are touched, so this exception leaves nothing
  // to undo.
  if (!dm) throw std::logic_error("TdmGDLumo does not exist");

  barra_->setRange(0, 100);
  barra_->setValue(0);
  barra_->show();
  gGravacaoEmCurso = true;
  // Cancelar stays enabled during the write, but a second click on Gravar must not start another
  // write inside this one.
  gravar_->setEnabled(false);
  QProgressBar* barra = barra_;
  int resultado;
  try {
    // The CREA goes into the header through the program settings; a first
    // declaration carries none.
    if (!ArquivoRetificacao()) ParametrosPrograma().CreaDeclaracao = "000000000000";
    resultado = GravaArquivoDeclaracao(
        nullptr, drive, dm->dbLumo().folder(),
        [barra](long long feitos, long long total) {
          // QProgressBar counts in int, so the total is capped at 1 << 30 and the value at the
          // maximum. For 40 of 250 the bar runs to 250 and stands at 40. A total of 0 falls back
          // to 100, since a range of 0 to 0 would turn it into a busy indicator.
          barra->setRange(0, total > 0 ? static_cast<int>(std::min<long long>(total, 1 << 30)) : 100);
          barra->setValue(static_cast<int>(std::min<long long>(feitos, barra->maximum())));
        },
        ArquivoRetificacao(), true, std::string(), std::string());
  } catch (...) {
    // The exception goes on to the caller, but the flag has to be down first, or cancela would
    // keep interrupting a write that is over.
    gGravacaoEmCurso = false;
    gravar_->setEnabled(true);
    throw;
  }
  gravar_->setEnabled(true);
  gGravacaoEmCurso = false;

  if (resultado == GravacaoCancelada) {
    platform::showMessage(u("A gravação do arquivo \"LUMO") + ano() + u("\" interrompida pelo usuário!"),
                          platform::DialogType::Information, platform::Button::Ok);
    FechaCadeia();
    return;
  }
  // Unlike a cancelled write, a failed one leaves the page open with Gravar enabled, so the user
  // can change the disk or the drive and try again.
  if (resultado != GravacaoConcluida) {
    platform::showMessage(u("Ocorreu um erro durante a gravação do arquivo \"LUMO") + ano() +
                              u("\".\rSubstitua o disquete e tente novamente."),
                          platform::DialogType::Information, platform::Button::Ok);
    return;
  }
  // Page 3 is a local object that lives until grava returns, so the chain is closed only after
  // Avanca has come back.
  TfmAnalis02 pagina3(parentWidget());
  Avanca(&pagina3);
  FechaCadeia();
}

void TfmAnalis01::cancela() {
  // During a write grava is still on the call stack, so the page is not closed here; grava closes
  // the chain itself when the writer returns GravacaoCancelada.
  if (gGravacaoEmCurso) {
    // The writer asks "Deseja interromper?" at its next record.
    InterrompeGravacao();
    return;
  }
  FechaCadeia();
}

// Lowers the shared partition flag when the page finishes, so that the mode does not outlast it.
void TfmAnalis01::done(int resultado) {
  DefineModoParticao(false);
  TPaginaAssistente::done(resultado);
}

// The rules page gets this page's parent, not this page, because this one is hidden while the
// other runs. show() then goes through showEvent again, which rebuilds the panel from the same
// situacao_.
void TfmAnalis01::corrige() {
  TfmAnalisRegras regras(parentWidget());
  hide();
  regras.Executa();
  show();
}

void TfmAnalis01::imprime(bool avisos, QPushButton* botao) {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  // Without a printer the preview still opens, without printing.
  relatorios->ConfereImpressoras(u("Não é possível imprimir: não há impressoras instaladas."),
                                 platform::DialogType::Warning);
  // Disabled until the report is done, so that a second click cannot open it twice. The destructor
  // of Reabilita enables it again even if a report call throws.
  botao->setEnabled(false);
  struct Reabilita {
    QPushButton* b;
    ~Reabilita() { b->setEnabled(true); }
  } reabilita{botao};
  // Destination and severity are set before the run because both severities share the one report
  // "rptErros"; only the selection tells warnings from errors.
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  relatorios->SelecionaErros(avisos ? SeveridadeErros::Avisos : SeveridadeErros::Erros);
  TProjetoRelatorios& projeto = relatorios->rvprjErro();
  projeto.DefineParametro("AnoBase1", ano().toStdString());
  projeto.DefineParametro("Versao", ParametrosPrograma().VersaoPrograma);
  projeto.ExecutaRelatorio("rptErros");
  projeto.Fecha();
}

} // namespace gdlumo
