/*
 * Takes a declaration file from its choice to the page that follows the structure check. One page
 * shows either the file panel or the progress panel, and ocupado_ tells which phase it is in,
 * which also decides what Avançar and Cancelar do. The year label given at construction is the
 * source of the file's year and of the layout used. The check fills work tables in the program's
 * database, the next page reads them, and done() deletes them, so they last until the chain of
 * pages has closed.
 */
#include "gdlumo/ui/importacao/TfmImport00.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugDrives.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/file/UltimaLinha.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/importacao/PaginasRelatorioImportacao.h"
#include "gdlumo/ui/importacao/TfmImport02.h"
#include "gdlumo/ui/campos/TDigitacao.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

constexpr long kLimiteRegistros = 50000;

QString u(const char* texto) { return QString::fromUtf8(texto); }

// Throws when the data module is absent, so callers use the result unchecked. The cleanup code
// tests dmGDLumo() itself instead, because closing must not fail for lack of it.
const platform::table::Database& banco() {
  const TdmGDLumo* d = dmGDLumo();
  if (!d) throw std::logic_error("TdmGDLumo does not exist");
  return d->dbLumo();
}

void erro(const QString& texto) { platform::showMessage(texto, platform::DialogType::Error, platform::Button::Ok); }

} // namespace

QString TituloImportacao(const QString& rotuloAno) {
  return u("Assistente para Importação de Estabelecimentos (Declaração Ano-Base ") + rotuloAno + u(")");
}

// The wording and spacing of these labels work as a format: AnoArquivo cuts the year out by
// position and AnoAnterior looks for the word "Anterior". A change here must be carried to both.
QString RotuloAnoImportacao(bool anoAnterior) {
  const int ano = ParametrosPrograma().AnoBasePrograma;
  return anoAnterior ? u("Anterior - Ano ") + QString::number(ano - 1) : u("Atual - Ano ") + QString::number(ano);
}

TfmImport00::TfmImport00(const QString& rotuloAno, QWidget* parent)
    : TPaginaAssistente(TituloImportacao(rotuloAno), parent), rotuloAno_(rotuloAno),
      analise_(std::make_unique<TAnaliseEstrutura>()) {
  setObjectName(QStringLiteral("fmImport00"));
  auto* conteudo = new QVBoxLayout;
  ano_ = TextoAssistente(u("Declaração Ano-Base ") + rotuloAno_, this, "lbAno");
  QFont negrito = ano_->font();
  negrito.setBold(true);
  ano_->setFont(negrito);
  conteudo->addWidget(ano_);

  // The file panel and the progress panel share the body of the page, and one is hidden whenever
  // the other is shown.
  painelArquivo_ = new QWidget(this);
  painelArquivo_->setObjectName(QStringLiteral("pnArquivo"));
  auto* colunaArquivo = new QVBoxLayout(painelArquivo_);
  colunaArquivo->setContentsMargins(0, 0, 0, 0);
  colunaArquivo->addWidget(TextoAssistente(u("Este assistente vai auxiliá-lo na Importação da Declaração da Lumo.\n\n"
                                             "Digite a localização do arquivo a ser importado ou clique no botão "
                                             "<Localizar>."),
                                           painelArquivo_, "lbTexto"));
  colunaArquivo->addStretch(1);
  QLabel* rotulo = TextoAssistente(u("Localização do arquivo a ser importado:"), painelArquivo_, "lbLocalizacao");
  colunaArquivo->addWidget(rotulo);
  auto* linhaArquivo = new QHBoxLayout;
  arquivo_ = new QLineEdit(painelArquivo_);
  arquivo_->setObjectName(QStringLiteral("edArquivo"));
  rotulo->setBuddy(arquivo_);
  linhaArquivo->addWidget(arquivo_, 1);
  localizar_ = new QPushButton(u("Localizar"), painelArquivo_);
  localizar_->setObjectName(QStringLiteral("btLocalizar"));
  // Keeps this button from becoming the dialog's default, which Enter in the file field would
  // press.
  localizar_->setAutoDefault(false);
  linhaArquivo->addWidget(localizar_);
  colunaArquivo->addLayout(linhaArquivo);
  colunaArquivo->addWidget(
      TextoAssistente(u("Para continuar a importação clique no botão <Avançar>."), painelArquivo_, "lbContinuar"));
  colunaArquivo->addStretch(1);
  conteudo->addWidget(painelArquivo_, 1);

  painelProgresso_ = new QWidget(this);
  painelProgresso_->setObjectName(QStringLiteral("pnProgresso"));
  auto* colunaProgresso = new QVBoxLayout(painelProgresso_);
  colunaProgresso->setContentsMargins(0, 0, 0, 0);
  colunaProgresso->addStretch(1);
  colunaProgresso->addWidget(TextoAssistente(u("Verificando Estrutura ..."), painelProgresso_, "lbVerificando"));
  barra_ = new QProgressBar(painelProgresso_);
  barra_->setObjectName(QStringLiteral("pbEstrutura"));
  colunaProgresso->addWidget(barra_);
  colunaProgresso->addStretch(1);
  conteudo->addWidget(painelProgresso_, 1);

  voltar_ = NovoBotao(u("Voltar"), "btVoltar");
  avancar_ = NovoBotao(u("Avançar"), "btAvancar");
  // Watches the file field, so it is created after it. showEvent tells it to forget the cleared
  // field, and cancela asks it before leaving.
  digitacao_ = new TDigitacao(this, {arquivo_});
  cancelar_ = NovoBotao(u("Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(localizar_, &QPushButton::clicked, this, [this] { localiza(); });
  connect(arquivo_, &QLineEdit::textChanged, this,
          [this](const QString& texto) { avancar_->setEnabled(!ocupado_ && !texto.isEmpty()); });
  connect(avancar_, &QPushButton::clicked, this, [this] { avanca(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(); });
  AplicaTamanho(QSize(600, 330), QSize(830, 430));
}

// Defined here because the header only declares TAnaliseEstrutura, and the unique_ptr needs the
// complete type to delete it.
TfmImport00::~TfmImport00() = default;

// "Anterior - Ano " has 15 characters and "Atual - Ano " has 12, so the year starts at index 15 or
// 12: "Atual - Ano 2009" gives 2009. If the four characters are not a number, toInt gives 0.
int TfmImport00::AnoArquivo() const {
  return (AnoAnterior() ? rotuloAno_.mid(15, 4) : rotuloAno_.mid(12, 4)).toInt();
}

bool TfmImport00::AnoAnterior() const { return rotuloAno_.contains(QStringLiteral("Anterior")); }

void TfmImport00::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  ocupado_ = false;
  painelArquivo_->show();
  painelProgresso_->hide();
  arquivo_->clear();
  digitacao_->Esquece();
  voltar_->setEnabled(false);
  // clear() emits no textChanged when the field was already empty, so the button is turned off
  // explicitly.
  avancar_->setEnabled(false);
  arquivo_->setFocus(Qt::OtherFocusReason);
}

bool TfmImport00::event(QEvent* evento) {
  // Back on the page, Avançar waits for a file name.
  if (evento->type() == QEvent::WindowActivate) avancar_->setEnabled(!ocupado_ && !arquivo_->text().isEmpty());
  return TPaginaAssistente::event(evento);
}

void TfmImport00::localiza() {
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Open;
  pedido.folder = QString::fromStdString(PastaProcuraDeclaracao().string());
  pedido.filter = u("Arquivos LUMO (Lumo*);;Texto (*.txt);;Todos (*.*)");
  // An empty result leaves the name already in the field untouched.
  if (const auto escolhido = platform::dialogs().chooseFile(pedido)) arquivo_->setText(*escolhido);
}

// Returns to the file panel with the name kept, so that the user can try again. ocupado_ has to be
// false by then, or Cancelar would go on addressing the check.
void TfmImport00::voltaAoArquivo() {
  ocupado_ = false;
  painelProgresso_->hide();
  painelArquivo_->show();
  avancar_->setEnabled(!arquivo_->text().isEmpty());
}

// Goes from the cheapest test to the dearest: the file exists, its last line can be read, the
// record total fits the limit, and then the whole structure is checked. The bits of the check's
// result choose the next page.
void TfmImport00::avanca() {
  const std::string caminho = arquivo_->text().toStdString();
  const std::filesystem::path local = platform::toLocalPath(caminho);
  std::error_code falha;
  // With the error_code overload a bad path gives false instead of an exception; a folder also
  // counts as a missing file.
  if (caminho.empty() || !std::filesystem::is_regular_file(local, falha)) {
    platform::showMessage(u("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo."),
                          platform::DialogType::Warning, platform::Button::Ok);
    arquivo_->setFocus(Qt::OtherFocusReason);
    return;
  }
  painelArquivo_->hide();
  // From here on Cancelar interrupts the check instead of closing the page.
  ocupado_ = true;
  painelProgresso_->show();
  avancar_->setEnabled(false);
  barra_->setValue(0);
  // Draws the progress panel at once, since the work below starts before control returns to the
  // event loop.
  repaint();

  analise_->LeiauteAnterior = AnoAnterior();
  // The trailer is the last line: read from the file's end.
  const auto ultima = UltimaLinha(local);
  if (!ultima) {
    erro(u("Erro: Não é possivel ler o arquivo. Feche todos os programas que possam estar utilizando-o e tente "
           "novamente"));
    voltaAoArquivo();
    return;
  }
  // Exactly 50,000 records pass and 50,001 are refused. A trailer that yields no total also
  // passes, leaving the file to the structure check.
  if (const auto total = TotalRegistrosTrailer(*ultima); total && *total > kLimiteRegistros) {
    erro(u("Declaração com tamanho maior do que é permitido importar. Utilize a função \"Particionar Arquivo\" do "
           "menu Utilitários."));
    voltaAoArquivo();
    return;
  }

  std::int32_t estabelecimentos = 0, vinculos = 0;
  QProgressBar* barra = barra_;
  std::uint8_t r;
  try {
    r = analise_->AnalisaArquivo(local, static_cast<std::uint16_t>(ParametrosPrograma().AnoBasePrograma),
                                 [barra](int p) { barra->setValue(p); }, banco().folder(), false, estabelecimentos,
                                 vinculos, false, true);
  } catch (...) {
    // Cleared on an exception too, or Cancelar would keep calling Interrompe for a check that has
    // ended and the page could not be closed with it.
    ocupado_ = false;
    throw;
  }
  ocupado_ = false;
  // Tested before the fault bit, so an interrupted check returns to the file panel even when the
  // result also carries faults. Clearing the name then turns Avançar off through textChanged.
  if (r & AnaliseInterrompida) {
    voltaAoArquivo();
    arquivo_->clear();
    arquivo_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (r & EstruturaComFalha) {
    TfmImport01 falhas(rotuloAno_, this);
    Avanca(&falhas);
  } else {
    TfmImport02 selecao(AnoArquivo(), AnoAnterior(), this);
    selecao.setWindowTitle(windowTitle());
    Avanca(&selecao);
  }
  // Reached once the error or selection page is done, so this page ends with it.
  FechaCadeia();
}

void TfmImport00::cancela() {
  if (ocupado_) {
    // The check asks "Deseja interromper?" at its next record.
    analise_->Interrompe();
    return;
  }
  if (!digitacao_->PodeSair()) return;
  FechaCadeia();
}

// Deletes the tables that exist; a wizard closed before the check may have none of them.
void TfmImport00::removeTabelasTrabalho() {
  const TdmGDLumo* d = dmGDLumo();
  if (!d) return;
  // The loaded file, its faults and the import report do not outlive the
  // wizard.
  for (const char* tabela : {"Te8emp", "Te8vinc", "Te8resp", "TE8Imp", "Te8stru"})
    if (d->dbLumo().tableExists(tabela)) d->dbLumo().deleteTable(tabela);
}

// accept() and reject() both end in done(), so the work tables go on either way out.
void TfmImport00::done(int resultado) {
  removeTabelasTrabalho();
  TPaginaAssistente::done(resultado);
}

void ExecutaImportacao(QWidget* parent, bool anoAnterior) {
  TfmImport00 pagina(RotuloAnoImportacao(anoAnterior), parent);
  pagina.Executa();
}

// Passes false because the file is of the base year, and sets the title because the parent is not
// a page of this wizard. Only the import report is deleted here; the other work tables are left as
// they are.
void ImportaArquivoAnalisado(QWidget* parent, int anoBase) {
  TfmImport02 selecao(anoBase, false, parent);
  selecao.setWindowTitle(TituloImportacao(u("Atual - Ano ") + QString::number(anoBase)));
  selecao.Executa();
  if (const TdmGDLumo* d = dmGDLumo(); d && d->dbLumo().tableExists("TE8Imp")) d->dbLumo().deleteTable("TE8Imp");
}

} // namespace gdlumo
