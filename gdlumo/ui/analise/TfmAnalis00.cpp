/*
 * Leads the user from choosing a declaration file to a verdict on it, for two wizards: analysing a
 * file and splitting a large one. avanca tests the file and its trailer, then runs the structure
 * check, then, when analysing, the consistency run, and hands the outcome to the next page. Flags
 * of this file tell which run is in progress, and cancela reads them to know what to stop. The
 * mode must be set before the page is built, as its constructor and showEvent both depend on it.
 * Closing the page deletes the work tables.
 */
#include "gdlumo/ui/analise/TfmAnalis00.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugDrives.h"
#include "gdlumo/data/analise/SituacaoAnalise.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/ui/analise/ConsistenciaArquivo.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/file/UltimaLinha.h"
#include "gdlumo/ui/analise/TfmAnalis01.h"
#include "gdlumo/ui/campos/TDigitacao.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

// State shared by the whole program and not kept per page. The two run flags are true only while
// avanca is inside the matching call; the rectification flag keeps the value of the last file
// whose structure passed.
bool gViaTransmissao = false;
bool gArquivoRetificacao = false;
bool gEstruturaEmCurso = false;
bool gConsistenciaEmCurso = false;

const QSize kDesenho(600, 330);
const QSize kLargo(830, 430);

// Splitting refuses a file below this total and analysis one above it: 49,999 records can only be
// analysed, 50,001 only split, and exactly 50,000 pass in both modes.
constexpr long kLimiteRegistros = 50000;

QString u(const char* texto) { return QString::fromUtf8(texto); }
QString ano() { return QString::number(ParametrosPrograma().AnoBasePrograma); }

// For code that cannot go on without the data module; removeTabelasTrabalho, which runs on
// closing, tests the pointer itself instead.
const TdmGDLumo& dm() {
  const TdmGDLumo* d = dmGDLumo();
  if (!d) throw std::logic_error("TdmGDLumo does not exist");
  return *d;
}

void informa(const QString& texto) {
  platform::showMessage(texto, platform::DialogType::Information, platform::Button::Ok);
}

} // namespace

bool ModoParticao() { return ParticionamentoAtivo; }
void DefineModoParticao(bool ativo) { ParticionamentoAtivo = ativo; }
bool AnaliseViaTransmissao() { return gViaTransmissao; }
void DefineAnaliseViaTransmissao(bool ativo) { gViaTransmissao = ativo; }
bool ArquivoRetificacao() { return gArquivoRetificacao; }
bool EstruturaEmCurso() { return gEstruturaEmCurso; }
bool ConsistenciaEmCurso() { return gConsistenciaEmCurso; }

// The file choice, the progress bars and the failure notice are three panels in one layout, and
// the methods below show one of them at a time. Title, file label and the visibility of the
// consistency bar are fixed here from the mode, so changing it later would leave them wrong.
TfmAnalis00::TfmAnalis00(QWidget* parent)
    : TPaginaAssistente(ModoParticao() ? u("Assistente para Particionar Arquivo")
                                       : u("Assistente para Analisar um arquivo LUMO"),
                        parent),
      analise_(std::make_unique<TAnaliseEstrutura>()) {
  setObjectName(QStringLiteral("fmAnalis00"));
  auto* conteudo = new QVBoxLayout;

  localizar_ = new QWidget(this);
  localizar_->setObjectName(QStringLiteral("PLocalizar"));
  auto* colunaLocalizar = new QVBoxLayout(localizar_);
  colunaLocalizar->setContentsMargins(0, 0, 0, 0);
  memo_ = TextoAssistente(QString(), localizar_, "meTexto");
  colunaLocalizar->addWidget(memo_);
  colunaLocalizar->addStretch(1);
  rotuloArquivo_ = TextoAssistente(ModoParticao() ? u("Localização do arquivo a ser particionado:")
                                                  : u("Localização do arquivo a ser analisado:"),
                                   localizar_, "lbLocalizacao");
  colunaLocalizar->addWidget(rotuloArquivo_);
  auto* linhaArquivo = new QHBoxLayout;
  arquivo_ = new QLineEdit(localizar_);
  arquivo_->setObjectName(QStringLiteral("arquivo"));
  rotuloArquivo_->setBuddy(arquivo_);
  linhaArquivo->addWidget(arquivo_, 1);
  localizarBt_ = new QPushButton(u("&Localizar"), localizar_);
  localizarBt_->setObjectName(QStringLiteral("btLocalizar"));
  localizarBt_->setAutoDefault(false);
  linhaArquivo->addWidget(localizarBt_);
  colunaLocalizar->addLayout(linhaArquivo);
  conteudo->addWidget(localizar_, 1);

  estrutura_ = new QWidget(this);
  estrutura_->setObjectName(QStringLiteral("PEstrutura"));
  auto* colunaEstrutura = new QVBoxLayout(estrutura_);
  colunaEstrutura->setContentsMargins(0, 0, 0, 0);
  nome_ = TextoAssistente(QString(), estrutura_, "lbNome");
  colunaEstrutura->addWidget(nome_);
  colunaEstrutura->addStretch(1);
  colunaEstrutura->addWidget(TextoAssistente(u("Estrutura física do arquivo:"), estrutura_));
  barraEstrutura_ = new QProgressBar(estrutura_);
  barraEstrutura_->setObjectName(QStringLiteral("pbEstrutura"));
  colunaEstrutura->addWidget(barraEstrutura_);
  rotuloConsistencia_ = TextoAssistente(u("Verificação das informações declaradas "), estrutura_, "lbConsistencia");
  colunaEstrutura->addWidget(rotuloConsistencia_);
  barraConsistencia_ = new QProgressBar(estrutura_);
  barraConsistencia_->setObjectName(QStringLiteral("pbConsistencia"));
  colunaEstrutura->addWidget(barraConsistencia_);
  colunaEstrutura->addStretch(1);
  // Splitting stops after the structure check, so the second bar would never move.
  rotuloConsistencia_->setVisible(!ModoParticao());
  barraConsistencia_->setVisible(!ModoParticao());
  conteudo->addWidget(estrutura_, 1);

  erroEstrut_ = new QWidget(this);
  erroEstrut_->setObjectName(QStringLiteral("paErroEstrut"));
  auto* colunaErro = new QVBoxLayout(erroEstrut_);
  colunaErro->setContentsMargins(0, 0, 0, 0);
  colunaErro->addStretch(1);
  colunaErro->addWidget(TextoAssistente(u("A análise não poderá ser realizada. O arquivo não atende as especificações "
                                          "definidas para o ano-base."),
                                        erroEstrut_, "lbErroEstrut"));
  relatorio_ = new QPushButton(u("Relatório de &Erros"), erroEstrut_);
  relatorio_->setObjectName(QStringLiteral("btRelatorioErros"));
  relatorio_->setAutoDefault(false);
  auto* linhaRelatorio = new QHBoxLayout;
  linhaRelatorio->addWidget(relatorio_);
  linhaRelatorio->addStretch(1);
  colunaErro->addLayout(linhaRelatorio);
  colunaErro->addStretch(1);
  conteudo->addWidget(erroEstrut_, 1);

  voltar_ = NovoBotao(u("< &Voltar"), "btVoltar");
  avancar_ = NovoBotao(u("&Avançar >"), "btAvancar");
  digitacao_ = new TDigitacao(this, {arquivo_});
  cancelar_ = NovoBotao(u("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(localizarBt_, &QPushButton::clicked, this, [this] { localiza(); });
  // Reacts to text set by code as well as typed, so a file picked in the dialog or passed to
  // ExecutaAnalisador also enables the button.
  connect(arquivo_, &QLineEdit::textChanged, this, [this] { avancar_->setEnabled(true); });
  connect(avancar_, &QPushButton::clicked, this, [this] { avanca(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(); });
  connect(voltar_, &QPushButton::clicked, this, [this] { voltaDasFalhas(); });
  connect(relatorio_, &QPushButton::clicked, this, [this] { imprimeFalhas(); });
  AplicaTamanho(kDesenho, kLargo);
}

TfmAnalis00::~TfmAnalis00() = default;

void TfmAnalis00::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  if (ModoParticao())
    memo_->setText(u("Este assistente irá auxiliá-lo a particionar arquivos LUMO ") + ano() +
                   u(" que possuam mais de 50.000 registros. O usuário deverá submeter "
                     "cada arquivo gerado para analise e não encontrando erro, transmitir cada arquivo utilizando a "
                     "função Transmitir Declaração.\n\nEsta opção deve ser utilizada pelas empresas que geram o "
                     "arquivo LUMO ") +
                   ano() + u(" através de um programa próprio, que não o GDLUMO") + ano() +
                   u(", conforme especificação técnica."));
  else
    memo_->setText(u("Este assistente vai auxiliá-lo a analisar um arquivo LUMO") + ano() +
                   u(".\nO processo de análise de arquivo significa verificar se os registros atendem as "
                     "especificações constantes na Cartela da LUMO") +
                   ano() +
                   u(", bem como verificar se as informações declaradas estão corretas.\n\nEsta opção deve ser "
                     "utilizada pelas empresas que geram o arquivo LUMO") +
                   ano() + u(" através de um programa próprio, que não o GDLUMO") + ano() +
                   u(", conforme especificação técnica, e deseja verificar se o arquivo foi gerado corretamente."));
  // When the file comes from the transmission there is nothing to choose: the path was set before
  // the page was shown, so the controls for it are hidden and the path is kept. Otherwise the page
  // starts with an empty choice.
  if (AnaliseViaTransmissao()) {
    arquivo_->hide();
    rotuloArquivo_->hide();
    localizarBt_->hide();
    voltar_->hide();
    avancar_->setEnabled(!arquivo_->text().isEmpty());
  } else {
    reiniciaEscolha();
  }
  mostraEscolha();
  barraEstrutura_->setValue(0);
  barraConsistencia_->setValue(0);
  cancelar_->setText(u("&Cancelar"));
}

void TfmAnalis00::reiniciaEscolha() {
  // The signal is blocked because clearing the text would run the textChanged handler and enable
  // the advance button with no file chosen.
  arquivo_->blockSignals(true);
  if (!AnaliseViaTransmissao()) arquivo_->clear();
  arquivo_->blockSignals(false);
  // Follows the clearing, so that a path already discarded does not make cancela ask before
  // leaving.
  digitacao_->Esquece();
  nome_->clear();
  avancar_->setEnabled(AnaliseViaTransmissao() && !arquivo_->text().isEmpty());
  barraEstrutura_->setValue(0);
  barraConsistencia_->setValue(0);
}

void TfmAnalis00::mostraEscolha() {
  localizar_->show();
  estrutura_->hide();
  erroEstrut_->hide();
  voltar_->setEnabled(false);
}

void TfmAnalis00::localiza() {
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Open;
  pedido.title = u("Abrir arquivo");
  pedido.folder = QString::fromStdString(PastaProcuraDeclaracao().string());
  pedido.filter = u("Arquivos Lumo (Lumo*);;Arquivos Texto (*.txt);;Todos os Arquivos (*.*)");
  // A cancelled dialog returns no value, and the path already in the box stays.
  if (const auto escolhido = platform::dialogs().chooseFile(pedido)) arquivo_->setText(*escolhido);
}

// Returns false after telling the user why, so avanca just stops and the choice stays on screen.
// The tests run from cheap to costly: the file exists, its last line can be read, and its record
// total suits the mode. An unreadable trailer total is let through.
bool TfmAnalis00::testaTrailer(const std::string& caminho) {
  const std::filesystem::path local = platform::toLocalPath(caminho);
  std::error_code erro;
  // The form with an error code reports an inaccessible path as "not a regular file" instead of
  // throwing, so it ends in the same message.
  if (caminho.empty() || !std::filesystem::is_regular_file(local, erro)) {
    platform::showMessage(u("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo."),
                          platform::DialogType::Warning, platform::Button::Ok);
    arquivo_->setFocus(Qt::OtherFocusReason);
    return false;
  }
  const auto ultima = UltimaLinha(local);
  if (!ultima) {
    platform::showMessage(u("Erro: Não é possivel ler o arquivo. Feche todos os programas que possam estar "
                            "utilizando-o e tente novamente"),
                          platform::DialogType::Error, platform::Button::Ok);
    return false;
  }
  // A trailer that does not meet the test is the structure check's business.
  if (const auto total = TotalRegistrosTrailer(*ultima)) {
    if (ModoParticao() && *total < kLimiteRegistros) {
      informa(u("Esta declaração não necessita ser particionada. Utilize a função Analisador para validar e "
                "transmitir a declaração."));
      return false;
    }
    if (!ModoParticao() && *total > kLimiteRegistros) {
      informa(u("Esta declaração possui mais de 50.000 registros. Utilize a função \"Particionar Arquivo\" do "
                "menu Utilitários."));
      return false;
    }
  }
  return true;
}

// Runs both checks within the click itself, so cancela can be called while this method is still
// active; that is why the flags are set around the calls and the result is examined afterwards.
// The ways out are an interruption, a structure failure, and a handover to the next page.
void TfmAnalis00::avanca() {
  const std::string caminho = arquivo_->text().toStdString();
  if (!testaTrailer(caminho)) return;

  estrutura_->show();
  localizar_->hide();
  avancar_->setEnabled(false);
  gEstruturaEmCurso = true;
  nome_->setText(u("Analisando o arquivo:") + arquivo_->text());

  const std::filesystem::path pasta = dm().dbLumo().folder();
  std::int32_t estabelecimentos = 0, vinculos = 0;
  QProgressBar* barra = barraEstrutura_;
  std::uint8_t r;
  // The flag must also fall when the check throws; left set, it would make cancela try to stop a
  // run that no longer exists.
  try {
    r = analise_->AnalisaArquivo(platform::toLocalPath(caminho),
                                 static_cast<std::uint16_t>(ParametrosPrograma().AnoBasePrograma),
                                 [barra](int p) { barra->setValue(p); }, pasta, false, estabelecimentos, vinculos, true,
                                 false);
  } catch (...) {
    gEstruturaEmCurso = false;
    throw;
  }
  gEstruturaEmCurso = false;
  // r is a set of bits, and the interruption is tested first because a run cut short gives no
  // verdict on the structure.
  if (r & AnaliseInterrompida) {
    reiniciaEscolha();
    mostraEscolha();
    cancelar_->setText(u("&Cancelar"));
    return;
  }
  // Going on would be pointless with a bad structure, so only the error report, going back and
  // closing are offered, with the focus on the report.
  if (r & EstruturaComFalha) {
    erroEstrut_->show();
    localizar_->hide();
    estrutura_->hide();
    cancelar_->setText(u("&Fechar"));
    voltar_->setEnabled(true);
    relatorio_->setFocus(Qt::OtherFocusReason);
    return;
  }
  gArquivoRetificacao = (r & EstruturaRetificacao) != 0;
  cancelar_->setEnabled(true);

  // Splitting needs no consistency run; the next page is told there were no occurrences, so that
  // it treats the file as accepted.
  if (ModoParticao()) {
    if (!proxima_) return;
    proxima_->DefineSituacao(std::string(1, SituacaoSemOcorrencias));
    Avanca(proxima_);
    FechaCadeia();
    return;
  }

  nome_->setText(u("Consistindo o arquivo:") + arquivo_->text());
  gConsistenciaEmCurso = true;
  ResultadoConsistencia resultado;
  try {
    resultado = ConsisteArquivoCarregado(barraConsistencia_, pasta);
  } catch (...) {
    gConsistenciaEmCurso = false;
    throw;
  }
  gConsistenciaEmCurso = false;
  if (resultado.interrompida) {
    informa(u("Consistência interrompida pelo usuário"));
    reiniciaEscolha();
    cancelar_->setText(u("&Cancelar"));
    // A file from the transmission was not chosen here, so there is no choice to return to and the
    // whole chain closes. In the other case the user is back at an empty path box.
    if (AnaliseViaTransmissao()) {
      FechaCadeia();
      return;
    }
    mostraEscolha();
    arquivo_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!proxima_) return;
  // The situation has to be in place before the next page is brought up by Avanca.
  proxima_->DefineSituacao(resultado.situacao);
  Avanca(proxima_);
  FechaCadeia();
}

// One button with three meanings, told apart by the run flags. During the structure check it stops
// the check and closes the chain; during the consistency run it only requests the stop, and avanca
// deals with the outcome; with nothing running it closes.
void TfmAnalis00::cancela() {
  if (gEstruturaEmCurso) {
    analise_->Interrompe();
    FechaCadeia();
    return;
  }
  if (gConsistenciaEmCurso) {
    // The run asks "Deseja interromper?" at its next step.
    InterrompeConsistencia();
    return;
  }
  // Only the choice panel holds something typed that could be lost; from the failure panel the
  // page closes without asking.
  if (localizar_->isVisible() && !digitacao_->PodeSair()) return;
  FechaCadeia();
}

void TfmAnalis00::voltaDasFalhas() {
  erroEstrut_->hide();
  estrutura_->hide();
  localizar_->show();
  cancelar_->setText(u("&Cancelar"));
  voltar_->setEnabled(false);
  reiniciaEscolha();
  // After the return the button waits for a new path, whatever reiniciaEscolha decided.
  avancar_->setEnabled(false);
}

void TfmAnalis00::imprimeFalhas() {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  relatorios->ConfereImpressoras(u("Não há impressoras instaladas."), platform::DialogType::Warning);
  relatorio_->setEnabled(false);
  // Enables the button again from its destructor, so this happens on a normal end and also when
  // the report throws. Until then a second click cannot start the report twice.
  struct Reabilita {
    QPushButton* b;
    ~Reabilita() { b->setEnabled(true); }
  } reabilita{relatorio_};
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  TProjetoRelatorios& projeto = relatorios->rvprjErro();
  // Destination and parameters have to be set before ExecutaRelatorio, which builds the report
  // from them.
  projeto.DefineParametro("AnoBase1", ano().toStdString());
  projeto.DefineParametro("Versao", ParametrosPrograma().VersaoPrograma);
  projeto.ExecutaRelatorio("rptErrosEstrutura");
  projeto.Fecha();
}

void TfmAnalis00::removeTabelasTrabalho() {
  const TdmGDLumo* d = dmGDLumo();
  if (!d) return;
  // The analysed declaration and its logs do not outlive the wizard.
  for (const char* tabela : {"Te8emp", "Te8vinc", "Te8resp", "Te8ErrWa", "Te8stru"})
    if (d->dbLumo().tableExists(tabela)) d->dbLumo().deleteTable(tabela);
}

// Accepting and rejecting a dialog both pass through done, so the cleanup is placed here once. It
// also ends splitting mode, which would otherwise affect the next analysis.
void TfmAnalis00::done(int resultado) {
  DefineModoParticao(false);
  removeTabelasTrabalho();
  TPaginaAssistente::done(resultado);
}

// A given path marks the call as coming from the transmission. The flag is set first and the path
// before Executa, since showEvent reads both to decide what to hide. The pages live on the stack,
// so the pointer to the second stays valid while the first runs.
void ExecutaAnalisador(QWidget* parent, const QString& arquivo) {
  DefineAnaliseViaTransmissao(!arquivo.isEmpty());
  TfmAnalis00 pagina1(parent);
  TfmAnalis01 pagina2(parent);
  pagina1.DefineProxima(&pagina2);
  if (!arquivo.isEmpty()) pagina1.arquivo()->setText(arquivo);
  pagina1.Executa();
  DefineAnaliseViaTransmissao(false);
}

void ExecutaParticao(QWidget* parent) {
  // Comes before the pages are built, because the first takes its title and labels from the mode
  // in its constructor.
  DefineModoParticao(true);
  TfmAnalis00 pagina1(parent);
  TfmAnalis01 pagina2(parent);
  pagina1.DefineProxima(&pagina2);
  pagina1.Executa();
  DefineModoParticao(false);
}

} // namespace gdlumo
