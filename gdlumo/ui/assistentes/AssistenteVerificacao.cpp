/*
 * Runs the consistency analysis over ticked establishments of the base year and shows one of three
 * outcomes, with reports of errors and warnings. Page 1 fills page 2's list when it is shown; page
 * 2 turns the ticks into a vector of flags, calls AnalisaDeclaracao and hands the result to page 3
 * as a situation code, which page 3 reads when it is shown. A flag shared across the file is true
 * during the run and makes Cancelar interrupt the analysis instead of closing the wizard. The
 * pages are linked by DefineProxima before the first one is executed.
 */
#include "gdlumo/ui/assistentes/AssistenteVerificacao.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/data/analise/SituacaoAnalise.h"
#include "gdlumo/data/ugListas.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/assistentes/TAnimacaoPesquisa.h"
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/windows/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

// Set just before the analysis and cleared on a normal end, on an exception and whenever page 2 is
// shown. If it stayed true, cancela would keep asking for an interruption and the wizard could not
// be closed from page 2.
bool gVerificacaoEmCurso = false;

const QSize kDesenho(640, 340);
const QSize kLargo(850, 450);

QString titulo() { return QString::fromUtf8("Assistente para Verificar Inconsistências das Declarações"); }

std::string anoBase() { return AnoBaseAssistente(); }

// The run's gauge on the page's bar.
class BarraDaPagina : public BarraProgresso {
public:
  // Borrows the bar without owning it. The object lives on the stack of TfmVerInco01::avanca for
  // one run, so the analysis must not keep a pointer to it afterwards.
  explicit BarraDaPagina(QProgressBar* barra) : barra_(barra) {}
  void defineFaixa(int minimo, int maximo) override { barra_->setRange(minimo, maximo); }
  void definePosicao(int posicao) override { barra_->setValue(posicao); }

private:
  QProgressBar* barra_;
};

} // namespace

bool VerificacaoEmCurso() { return gVerificacaoEmCurso; }

// Page 1 --------------------------------------------------------------------

TfmVerInco00::TfmVerInco00(QWidget* parent) : TPaginaAssistente(titulo(), parent) {
  setObjectName(QStringLiteral("fmVerInco00"));
  auto* conteudo = new QVBoxLayout;
  auto* memo = TextoAssistente(QString::fromUtf8("\nEste assistente possibilita a você avaliar as informações digitadas "
                                                 "relativas ao \nestabelecimento e seus empregados/servidores.\n"),
                               this, "meTexto");
  conteudo->addWidget(memo);
  conteudo->addStretch(1);
  ano_ = TextoAssistente(QString(), this, "lbAno");
  ano_->setWordWrap(false);
  QFont negrito = ano_->font();
  negrito.setBold(true);
  ano_->setFont(negrito);
  conteudo->addWidget(ano_);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  voltar_->setEnabled(false);
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(avancar_, &QPushButton::clicked, this, [this] {
    if (proxima_) Avanca(proxima_);
  });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  AplicaTamanho(kDesenho, kLargo);
}

// Refills page 2's list on each display, so a return by Voltar also picks up the current base year
// and establishments.
void TfmVerInco00::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  ano_->setText(QString::fromUtf8("Declaração Ano-Base ") + QString::fromStdString(anoBase()));
  if (!proxima_) return;
  QListWidget* lista = proxima_->LEmpresas();
  PreencheListaEstabelecimentos(lista, anoBase(), 'S', '0');
  if (lista->count() == 0) PreencheListaEstabelecimentos(lista, anoBase(), 'S', '0');
  if (lista->count() == 0) {
    avancar_->setEnabled(false);
    // Said once the page is up.
    QTimer::singleShot(0, this, [] { MostraMensagemCodigo("1700"); });
    return;
  }
  // Undoes the disabling of an earlier display that found the list empty.
  avancar_->setEnabled(true);
  avancar_->setFocus(Qt::OtherFocusReason);
}

// Page 2 --------------------------------------------------------------------

TfmVerInco01::TfmVerInco01(QWidget* parent) : TPaginaAssistente(titulo(), parent) {
  setObjectName(QStringLiteral("fmVerInco01"));
  auto* conteudo = new QVBoxLayout;

  // This panel and inicial_ below share the page: mostraSelecao shows this one with the list, and
  // avanca swaps it for the progress panel during the run.
  marca_ = new QWidget(this);
  marca_->setObjectName(QStringLiteral("PMarca"));
  auto* colunaMarca = new QVBoxLayout(marca_);
  colunaMarca->setContentsMargins(0, 0, 0, 0);
  colunaMarca->addWidget(TextoAssistente(
      QString::fromUtf8("Selecione as empresas que você deseja verificar as informações digitadas:"), marca_));
  empresas_ = new QListWidget(marca_);
  empresas_->setObjectName(QStringLiteral("LEmpresas"));
  FonteFixa(empresas_);
  TRegraMarcacao::Aplica(empresas_);
  colunaMarca->addWidget(empresas_, 1);
  todas_ = new QCheckBox(QStringLiteral("Seleciona / Desmarca todas as empresas."), marca_);
  todas_->setObjectName(QStringLiteral("cbTodas"));
  colunaMarca->addWidget(todas_);
  // Ticking marks all the items and unticking clears them all, which is why showEvent blocks this
  // signal when it resets the box.
  connect(todas_, &QCheckBox::toggled, this, [this](bool marcada) { MarcaTodos(empresas_, marcada); });
  conteudo->addWidget(marca_, 1);

  inicial_ = new QWidget(this);
  inicial_->setObjectName(QStringLiteral("PInicial"));
  auto* colunaInicial = new QVBoxLayout(inicial_);
  colunaInicial->addStretch(1);
  auto* verificando = TextoAssistente(QString::fromUtf8("Verificando Informações ..."), inicial_, "lbVerificando");
  verificando->setAlignment(Qt::AlignCenter);
  colunaInicial->addWidget(verificando);
  colunaInicial->addWidget(new TAnimacaoPesquisa(inicial_), 0, Qt::AlignHCenter);
  barra_ = new QProgressBar(inicial_);
  barra_->setObjectName(QStringLiteral("BarraProgress"));
  colunaInicial->addWidget(barra_);
  colunaInicial->addStretch(1);
  conteudo->addWidget(inicial_, 1);

  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(avancar_, &QPushButton::clicked, this, [this] { avanca(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(); });
  AplicaTamanho(kDesenho, kLargo);
}

// Puts the page back as it was before a run. The ticks are not touched, so after an interruption
// the same selection can be run again.
void TfmVerInco01::mostraSelecao() {
  inicial_->hide();
  barra_->hide();
  marca_->show();
  voltar_->setEnabled(true);
  avancar_->setEnabled(true);
  avancar_->setFocus(Qt::OtherFocusReason);
}

void TfmVerInco01::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // With signals on, unticking the box would emit toggled, and MarcaTodos would then change the
  // list as well.
  todas_->blockSignals(true);
  todas_->setChecked(false);
  todas_->blockSignals(false);
  mostraSelecao();
  gVerificacaoEmCurso = false;
}

// Runs the analysis inside the click handler and returns when it has ended, so the locals it
// points to stay alive throughout.
void TfmVerInco01::avanca() {
  // One flag per listed establishment, in the list's order, which is the
  // run's order of the year's establishments.
  std::vector<bool> selecao(static_cast<size_t>(empresas_->count()));
  bool alguma = false;
  // Unticked rows keep their place, because position alone ties a flag to its establishment: three
  // rows with the second ticked give {false, true, false}.
  for (int i = 0; i < empresas_->count(); ++i) {
    selecao[static_cast<size_t>(i)] = empresas_->item(i)->checkState() == Qt::Checked;
    alguma = alguma || selecao[static_cast<size_t>(i)];
  }
  if (!alguma) {
    MostraMensagemCodigo("1301");
    return;
  }
  const TdmGDLumo* dm = dmGDLumo();
  // Thrown before the panels are swapped and the flag is set, so there is nothing to restore on
  // this path.
  if (!dm) throw std::logic_error("TdmGDLumo does not exist");

  marca_->hide();
  inicial_->show();
  // The starting range counts the listed establishments, not the ticked ones; the analysis can
  // replace it through defineFaixa.
  barra_->setRange(0, empresas_->count());
  barra_->setValue(0);
  barra_->show();
  // With both buttons off, the user can neither start a second run nor leave the page under the
  // one in progress; Cancelar stays available to interrupt it.
  voltar_->setEnabled(false);
  avancar_->setEnabled(false);
  cancelar_->setFocus(Qt::OtherFocusReason);
  gVerificacaoEmCurso = true;

  BarraDaPagina barra(barra_);
  ParametrosAnalise parametros;
  parametros.barra = &barra;
  parametros.pastaBanco = dm->dbLumo().folder();
  parametros.doArquivo = false;
  // Passed by pointer, like barra; both are locals of this method and are valid for this call
  // alone.
  parametros.selecao = &selecao;
  const std::string ano = anoBase();
  parametros.ano = ano;
  parametros.consisteResponsavel = false;
  parametros.varianteArquivo = false;
  int resultado;
  // An exception must not leave the page on the progress panel with its buttons disabled and the
  // flag set, so both are put right before it is passed on.
  try {
    resultado = AnalisaDeclaracao(parametros);
  } catch (...) {
    gVerificacaoEmCurso = false;
    mostraSelecao();
    throw;
  }
  // Cleared before any message or page change, so that Cancelar closes the wizard again from here
  // on.
  gVerificacaoEmCurso = false;

  // The result is a set of bits. The interruption bit is tested first, because an incomplete run
  // must not reach page 3 as an outcome.
  if (resultado & AnaliseInterrompida) {
    platform::showMessage(QString::fromUtf8("Consistência interrompida pelo usuário"),
                          platform::DialogType::Information, platform::Button::Ok);
    mostraSelecao();
    return;
  }
  barra_->hide();
  if (!proxima_) return;
  // Must come before Avanca, because page 3 picks its panel from the situation as soon as it is
  // shown.
  proxima_->DefineSituacao(SituacaoAnalise(resultado));
  Avanca(proxima_);
}

// Cancelar has two meanings. During a run it just asks the analysis to stop, and avanca then
// handles the interrupted result; closing the chain at that point would end the page while its own
// method is still running.
void TfmVerInco01::cancela() {
  if (gVerificacaoEmCurso) {
    // The run asks "Deseja interromper?" at its next step.
    InterrompeAnalise();
    return;
  }
  FechaCadeia();
}

// Page 3 --------------------------------------------------------------------

TfmVerInco02::TfmVerInco02(QWidget* parent) : TPaginaAssistente(titulo(), parent) {
  setObjectName(QStringLiteral("fmVerInco02"));
  auto* conteudo = new QVBoxLayout;
  // Makes one of the three outcome panels and returns it with its column. All three go into the
  // same layout, and showEvent leaves one visible.
  auto painel = [this, conteudo](const char* nome) {
    auto* p = new QWidget(this);
    p->setObjectName(QString::fromLatin1(nome));
    auto* coluna = new QVBoxLayout(p);
    coluna->setContentsMargins(0, 0, 0, 0);
    conteudo->addWidget(p, 1);
    return std::pair{p, coluna};
  };
  auto linhaBotoes = [](QVBoxLayout* coluna, std::initializer_list<QPushButton*> botoes) {
    auto* linha = new QHBoxLayout;
    for (QPushButton* b : botoes) linha->addWidget(b);
    linha->addStretch(1);
    // Adding the row to the panel's column also makes the buttons children of the panel, so they
    // appear and vanish with it.
    coluna->addLayout(linha);
  };

  auto [ok, colunaOk] = painel("POk");
  ok_ = ok;
  colunaOk->addWidget(
      TextoAssistente(QString::fromUtf8("As declarações selecionadas não apresentaram erros ou avisos."), ok_));
  colunaOk->addStretch(1);

  auto [inco, colunaInco] = painel("PInco");
  inco_ = inco;
  colunaInco->addWidget(TextoAssistente(QString::fromUtf8("Houve erros nas declarações selecionadas."), inco_));
  colunaInco->addWidget(TextoAssistente(
      QString::fromUtf8("   - Para visualizar e imprimir os erros encontrados, clique no botão <Relatório Erros>. "),
      inco_));
  colunaInco->addWidget(TextoAssistente(
      QString::fromUtf8("Corrija as informações erradas através da opção Declaração ... Abrir"), inco_));
  linhaAvisos_ = TextoAssistente(
      QString::fromUtf8("- Para visualizar e imprimir os avisos encontrados, clique no botão <Relatório Avisos>."),
      inco_, "lbLinhaAvisos");
  colunaInco->addWidget(linhaAvisos_);
  colunaInco->addStretch(1);
  avisosInco_ = NovoBotao(QString::fromUtf8("Relatório Av&isos"), "btAvisosInco");
  erros_ = NovoBotao(QString::fromUtf8("Relatório &Erros"), "btErros");
  linhaBotoes(colunaInco, {avisosInco_, erros_});

  auto [dist, colunaDist] = painel("PDist");
  dist_ = dist;
  colunaDist->addWidget(TextoAssistente(
      QString::fromUtf8("Não foram encontrados erros nas declarações selecionadas, foram gerados apenas AVISOS."),
      dist_));
  colunaDist->addWidget(TextoAssistente(
      QString::fromUtf8("Os avisos não impedem a gravação da declaração, são alertas para que o empregador fique "
                        "atento as informações que extrapolam limites como valores muito altos."),
      dist_));
  colunaDist->addWidget(
      TextoAssistente(QString::fromUtf8("As ocorrências que geram avisos estão descritas na Ajuda do Sistema."), dist_));
  colunaDist->addWidget(TextoAssistente(
      QString::fromUtf8("- Para visualizar e imprimir os avisos encontrados, clique no botão <Relatório Avisos>."),
      dist_));
  colunaDist->addStretch(1);
  avisosDist_ = NovoBotao(QString::fromUtf8("Relatório Av&isos"), "btAvisosDist");
  linhaBotoes(colunaDist, {avisosDist_});

  fechar_ = NovoBotao(QStringLiteral("&Fechar"), "btFechar");
  MontaPagina(conteudo, {fechar_});
  DefineBotaoCancelar(fechar_);
  connect(fechar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  // A widget can sit in one panel only, so each panel has its own warnings button; both ask for
  // the same report and pass themselves as the button to disable.
  connect(avisosInco_, &QPushButton::clicked, this, [this] { imprime(true, avisosInco_); });
  connect(avisosDist_, &QPushButton::clicked, this, [this] { imprime(true, avisosDist_); });
  connect(erros_, &QPushButton::clicked, this, [this] { imprime(false, erros_); });
  AplicaTamanho(kDesenho, kLargo);
}

void TfmVerInco02::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // A situation that is not exactly one character long, the empty one included, counts as no
  // occurrences.
  const char s = situacao_.size() == 1 ? situacao_[0] : SituacaoSemOcorrencias;
  // Written as "none of the other three", so an unexpected code also shows this panel and the page
  // is never left blank.
  ok_->setVisible(s != SituacaoSoAvisos && s != SituacaoSoErros && s != SituacaoErrosEAvisos);
  dist_->setVisible(s == SituacaoSoAvisos);
  inco_->setVisible(s == SituacaoSoErros || s == SituacaoErrosEAvisos);
  // With errors alone, the warnings button stays in view but disabled, while the line explaining
  // it is hidden.
  avisosInco_->setEnabled(s == SituacaoErrosEAvisos);
  linhaAvisos_->setVisible(s == SituacaoErrosEAvisos);
  // Focus goes to the report button that fits the outcome, errors first when there are both.
  // isVisibleTo is used because it answers for the panel itself, even if the page is not on screen
  // yet.
  if (s == SituacaoSoAvisos)
    avisosDist_->setFocus(Qt::OtherFocusReason);
  else if (inco_->isVisibleTo(this))
    erros_->setFocus(Qt::OtherFocusReason);
  else
    fechar_->setFocus(Qt::OtherFocusReason);
}

// Errors and warnings come from the same report, rptErros; the severity chosen before it runs
// decides which of them it lists.
void TfmVerInco02::imprime(bool avisos, QPushButton* botao) {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  // Without a printer the preview still opens, without printing.
  relatorios->ConfereImpressoras(QString::fromUtf8("Não é possível imprimir: não há impressoras instaladas."),
                                 platform::DialogType::Warning);
  // Disabled so that a second click cannot start the report again while this one is open.
  botao->setEnabled(false);
  // The destructor enables the button again on every way out of the method, an exception included.
  struct Reabilita {
    QPushButton* b;
    ~Reabilita() { b->setEnabled(true); }
  } reabilita{botao};
  // Destination, severity and parameters are all set before ExecutaRelatorio, which takes no
  // argument but the report's name.
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  relatorios->SelecionaErros(avisos ? SeveridadeErros::Avisos : SeveridadeErros::Erros);
  TProjetoRelatorios& projeto = relatorios->rvprjErro();
  projeto.DefineParametro("AnoBase1", anoBase());
  projeto.DefineParametro("Versao", ParametrosPrograma().VersaoPrograma);
  projeto.ExecutaRelatorio("rptErros");
  projeto.Fecha();
}

// The command --------------------------------------------------------------

void ExecutaVerificacaoInconsistencias(QWidget* parent) {
  // The pages are locals that point to one another without ownership, so all three have to exist
  // until Executa returns.
  TfmVerInco00 pagina1(parent);
  TfmVerInco01 pagina2(parent);
  TfmVerInco02 pagina3(parent);
  // Linked before Executa because page 1 fills page 2's list as soon as it is shown, and without a
  // successor it would skip that.
  pagina1.DefineProxima(&pagina2);
  pagina2.DefineProxima(&pagina3);
  pagina1.Executa();
}

} // namespace gdlumo
