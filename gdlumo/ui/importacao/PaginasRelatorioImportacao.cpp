/*
 * Builds the closing page of the import wizard: a text, a button that previews one report and a
 * button that ends the chain of pages. The base page holds the behaviour, while the two derived
 * pages supply the text, the report's name and the year passed to it. A click on the report button
 * sets the destination and the parameters, runs the report and closes the project.
 */
#include "gdlumo/ui/importacao/PaginasRelatorioImportacao.h"

#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

// The report name is kept as a bare pointer, so it must outlive the page; both derived pages pass
// literals. The window title is taken from the parent, which carries the wizard's caption over.
TPaginaRelatorioImportacao::TPaginaRelatorioImportacao(const QString& texto, const char* relatorio,
                                                       std::string anoRelatorio, QWidget* parent)
    : TPaginaAssistente(parent ? parent->windowTitle() : QString(), parent), nomeRelatorio_(relatorio),
      anoRelatorio_(std::move(anoRelatorio)) {
  auto* conteudo = new QVBoxLayout;
  conteudo->addStretch(1);
  texto_ = TextoAssistente(texto, this, "lbTexto");
  conteudo->addWidget(texto_);
  conteudo->addStretch(1);
  relatorio_ = NovoBotao(u("Visualizar Relatório"), "btRelatorio");
  fechar_ = NovoBotao(u("Fechar"), "btFechar");
  MontaPagina(conteudo, {relatorio_, fechar_});
  DefineBotaoCancelar(fechar_);
  connect(relatorio_, &QPushButton::clicked, this, [this] { visualiza(); });
  connect(fechar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  AplicaTamanho(QSize(600, 330), QSize(830, 430));
}

void TPaginaRelatorioImportacao::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  fechar_->setFocus(Qt::OtherFocusReason);
}

void TPaginaRelatorioImportacao::visualiza() {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  relatorios->ConfereImpressoras(u("Não é possível imprimir: não há impressoras instaladas."),
                                 platform::DialogType::Warning);
  relatorio_->setEnabled(false);
  // The destructor enables the button again on any way out of the method, an exception from the
  // report included.
  struct Reabilita {
    QPushButton* b;
    ~Reabilita() { b->setEnabled(true); }
  } reabilita{relatorio_};
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  TProjetoRelatorios& projeto = relatorios->rvprjErro();
  // "AnoBase1" is the program's base year, "anobase" the year given to the constructor. After
  // importing a 2008 file under base year 2009, the result page sends 2009 and 2008.
  projeto.DefineParametro("AnoBase1", std::to_string(ParametrosPrograma().AnoBasePrograma));
  projeto.DefineParametro("Versao", ParametrosPrograma().VersaoPrograma);
  projeto.DefineParametro("anobase", anoRelatorio_);
  projeto.ExecutaRelatorio(nomeRelatorio_);
  projeto.Fecha();
}

// The year passed on is the whole label, such as "Anterior - Ano 2008", not the bare number that
// TfmImport03 passes.
TfmImport01::TfmImport01(const QString& rotuloAno, QWidget* parent)
    : TPaginaRelatorioImportacao(u("A importação não poderá ser realizada. O arquivo não atende as especificações "
                                   "definidas para o ano-base."),
                                 "rptErrosEstrutura", rotuloAno.toStdString(), parent) {
  setObjectName(QStringLiteral("fmImport01"));
}

TfmImport03::TfmImport03(int anoArquivo, QWidget* parent)
    : TPaginaRelatorioImportacao(u("Os estabelecimentos selecionados foram importados.\n\n"
                                   "Para visualizar e imprimir o Relatório de Importação, clicar no botão <Visualizar "
                                   "Relatório> .\n\n"
                                   "Para CORRIGIR as informações dos estabelecimentos importados utilize a opção "
                                   "Declaração ... Abrir."),
                                 "rptImportacao", std::to_string(anoArquivo), parent) {
  setObjectName(QStringLiteral("fmImport03"));
}

} // namespace gdlumo
