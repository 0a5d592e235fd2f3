/*
 * Closes the wizard with the success page, whose text and buttons depend on whether the file was
 * analysed or partitioned. The constructor builds both texts, and showEvent chooses between them
 * by ModoParticao, so that flag must still be set when the page appears. If the writer divided the
 * declaration, the first show also announces how many files there are. Leaving through done lowers
 * the flag and drops two work tables, while transmite closes the chain before it hands over to the
 * main window.
 */
#include "gdlumo/ui/analise/TfmAnalis02.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugArquivos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/relatorios/ResumoGravacao.h"
#include "platform/windows/Dialogs.h"
#include "platform/text/Cp1252.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }
QString ano() { return QString::number(ParametrosPrograma().AnoBasePrograma); }

} // namespace

// Both addresses come from the same base, the second with a path added, so a change of
// EnderecoSitio reaches the two of them and both page texts.
QString EnderecosTransmissor() { return EnderecoSitio() + u(" e ") + EnderecoSitio() + u("/lumonet"); }

TfmAnalis02::TfmAnalis02(QWidget* parent)
    : TPaginaAssistente(u("Assistente para Analisar um arquivo LUMO") + ano(), parent) {
  setObjectName(QStringLiteral("fmAnalis02"));
  auto* conteudo = new QVBoxLayout;
  // This item is shared by two texts with different indents, so its continuation lines carry the
  // mark {i}, which each text replaces with its own margin.
  const QString ponto3 = u("3) As informações declaradas são de responsabilidade da empresa e tem \n") +
                         u("{i}impactos  no recebimento de abono salarial de seus trabalhadores e nas \n") +
                         u("{i}estatísticas do Governo Federal. ");
  QString analise =
      QStringList{u("Arquivo gerado com SUCESSO !"), QString(), u("Importante!"),
                  u("   1) O arquivo deve ser transmitido utilizando a função Transmitir Declaração"),
                  u("   do menu principal. É necessário o download do aplicativo LumoNet2009"),
                  u("   ") + EnderecosTransmissor(), QString(),
                  u("   2) Providencie uma cópia de segurança do disquete gerado ou da base "),
                  u("   de  dados  do  sistema  e  guarde-a  junto  com  o relatório e o recibo,"),
                  u("   deixando-os disponíveis para a fiscalização."), QString(), u("   ") + ponto3}
          .join(QLatin1Char('\n'));
  // Three blanks here and seven in the partition text, the same margin that stands before ponto3
  // in each list; "{i}impactos" becomes "   impactos". The replacement covers the whole joined
  // text, so the mark must not be used for anything else.
  analise.replace(u("{i}"), u("   "));
  QString particao =
      QStringList{u("Arquivo particionado com SUCESSO !"), QString(), u("Importante!"),
                  u("   1) Os arquivos particionados devem ser analisados utilizando a função "),
                  u("      \"Analisador\" do menu principal. "), QString(),
                  u("   2) Após ser validado pela função de análise, o arquivo deve ser transmitido "),
                  u("       utilizando a opção Transmitir Declaração do menu principal. É necessário"),
                  u("       o download do aplicativo LumoNet2009  disponível nos endereços "),
                  u("       ") + EnderecosTransmissor(), QString(), u("       ") + ponto3}
          .join(QLatin1Char('\n'));
  particao.replace(u("{i}"), u("       "));
  analise_ = TextoAssistente(analise, this, "lbAnalise");
  particao_ = TextoAssistente(particao, this, "lbParticao");
  conteudo->addWidget(analise_);
  conteudo->addWidget(particao_);
  conteudo->addStretch(1);
  rotuloResumo_ = TextoAssistente(u("Para visualizar e imprimir a Relação dos Estabelecimentos declarados, clicar no ") +
                                      u("botão <Visualizar Resumo>."),
                                  this, "lbResumo");
  conteudo->addWidget(rotuloResumo_);
  resumo_ = NovoBotao(u("Visualizar &Resumo"), "btResumo");
  etiqueta_ = NovoBotao(u("&Etiqueta"), "btEtiqueta");
  salvar_ = NovoBotao(u("&Salvar Resumo"), "btSalvar");
  auto* linha = new QHBoxLayout;
  for (QPushButton* b : {resumo_, etiqueta_, salvar_}) linha->addWidget(b);
  linha->addStretch(1);
  conteudo->addLayout(linha);
  transmitir_ = NovoBotao(u("&Transmitir"), "btTransmitir");
  fechar_ = NovoBotao(u("&Fechar"), "btFechar");
  MontaPagina(conteudo, {transmitir_, fechar_});
  setTabOrder(salvar_, transmitir_);
  DefineBotaoCancelar(fechar_);
  // The year is read when a button is clicked, not when the page is built.
  const auto anoTexto = [] { return ano().toStdString(); };
  connect(resumo_, &QPushButton::clicked, this, [this, anoTexto] {
    // The button stays off while the summary is being shown, so that a second click cannot start
    // another one.
    resumo_->setEnabled(false);
    VisualizaResumoGravacao(anoTexto());
    resumo_->setEnabled(true);
  });
  connect(etiqueta_, &QPushButton::clicked, this, [] { EtiquetaGravacao(); });
  connect(salvar_, &QPushButton::clicked, this, [this, anoTexto] {
    salvar_->setEnabled(false);
    SalvaResumoGravacao(anoTexto());
    salvar_->setEnabled(true);
  });
  connect(transmitir_, &QPushButton::clicked, this, [this] { transmite(); });
  connect(fechar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  AplicaTamanho(QSize(600, 360), QSize(830, 460));
}

void TfmAnalis02::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // Read at each show instead of in the constructor, since title, text and buttons all follow the
  // mode.
  const bool particao = ModoParticao();
  setWindowTitle((particao ? u("Assistente para Particionar um Arquivo LUMO")
                           : u("Assistente para Analisar um arquivo LUMO")) +
                 ano());
  analise_->setVisible(!particao);
  particao_->setVisible(particao);
  // The parts of a partitioned file have to go through the analyser before they are sent, so the
  // summary, label and transmission controls are hidden and Fechar is the only button left.
  for (QWidget* w : std::initializer_list<QWidget*>{etiqueta_, resumo_, salvar_, rotuloResumo_, transmitir_})
    w->setVisible(!particao);
  fechar_->setFocus(Qt::OtherFocusReason);
  // Title and visibility are refreshed at each show; the message below belongs to the first show
  // only, hence the flag.
  if (exibido_) return;
  exibido_ = true;
  const TParametrosPrograma& p = ParametrosPrograma();
  // This setting is separate from the partition mode: an analysed file can also come out as
  // several, which is why the message has two wordings.
  if (!p.ArquivoParticionado) return;
  const QString quantidade = QString::number(p.QuantidadeArquivos);
  // With a QuantidadeArquivos of 3, partition mode says "particionada em 3 arquivos" and names the
  // folder, while analysis says "Foram gerados 3 arquivos" and points to the transmission.
  const QString texto =
      particao ? u("A declaração foi particionada em ") + quantidade + u(" arquivos, que se encontram em ") +
                     platform::cp1252ToQString(ObtemDiretorioPrograma()) + u("Transmite\\.\r\n") +
                     u("Utilize a função \"Analisador\" do menu principal para verificar se os registros atendem as "
                       "especificações constantes na Cartela da LUMO")
               : u("Foram gerados ") + quantidade +
                     u(" arquivos. Utilize a função \"Transmitir Declaração\" do menu principal.");
  // Said once the page is up.
  QTimer::singleShot(0, this, [texto] {
    // The text is captured by value because showEvent has returned by the time the timer fires;
    // with the page as context object, the call is dropped if the page is destroyed first.
    platform::showMessage(texto, platform::DialogType::Warning, platform::Button::Ok);
  });
}

// Closes the wizard before the main window is touched, since the transmission depends on the focus
// going there. An analysis started from the transmission window stops after closing. Once
// FechaCadeia has been called, no member of the page is used.
void TfmAnalis02::transmite() {
  DefineModoParticao(false);
  FechaCadeia();
  if (AnaliseViaTransmissao()) return;
  // The main window's hidden box starts the transmission once it has the
  // focus, that is when the wizard is gone and the main window is active.
  if (TfmGDLUMO* principal = fmGDLUMO()) {
    // Shown first, because a hidden widget cannot take the keyboard focus.
    principal->edTrans()->show();
    principal->edTrans()->setFocus(Qt::OtherFocusReason);
  }
}

// The two tables are dropped only if the data module is there and they exist, so finishing without
// them is no error. This happens before the base class ends the page.
void TfmAnalis02::done(int resultado) {
  DefineModoParticao(false);
  if (const TdmGDLumo* d = dmGDLumo())
    for (const char* tabela : {"te8ProID", "te8ProES"})
      if (d->dbLumo().tableExists(tabela)) d->dbLumo().deleteTable(tabela);
  TPaginaAssistente::done(resultado);
}

} // namespace gdlumo
