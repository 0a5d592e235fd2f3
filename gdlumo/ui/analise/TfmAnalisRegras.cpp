/*
 * Shows the import rules as read-only text and, on confirmation, hands over to an import function
 * that another module registers. That function sits in one static holder, filled by
 * DefineImportacaoArquivoAnalisado and called by confirma, so it must be registered before the
 * user confirms for the import to open. Both buttons end by closing the chain of pages.
 */
#include "gdlumo/ui/analise/TfmAnalisRegras.h"

#include "gdlumo/file/ParametrosPrograma.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

// The local static is built on first use, so the import can be registered at any moment of
// start-up, even from the static initialisation of another module. Until then it holds an empty
// function, which confirma tests for.
ImportacaoArquivoAnalisado& importacao() {
  static ImportacaoArquivoAnalisado i;
  return i;
}

QString u(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

void DefineImportacaoArquivoAnalisado(ImportacaoArquivoAnalisado i) { importacao() = std::move(i); }

TfmAnalisRegras::TfmAnalisRegras(QWidget* parent)
    : TPaginaAssistente(u("Acertando o arquivo através do GDLUMO"), parent) {
  setObjectName(QStringLiteral("fmAnalisRegras"));
  auto* conteudo = new QVBoxLayout;
  // Each entry becomes one line of the memo, an empty entry a blank line; the leading spaces make
  // the indentation of the sub-rules.
  const QStringList linhas{
      u("Para acertar as informações que estão no arquivo o programa irá importar todos os estabelecimentos para a "
        "base"),
      u("do sistema."),
      QString(),
      u("A importação de dados para a base do sistema segue algumas regras que você deve saber:"),
      u("1 - Caso o estabelecimento identificado pela inscrição/prefixo já exista na base do sistema:"),
      u("        1.1 - As informações referentes ao empregador serão mantidas as existentes na base"),
      u("        1.2 - Os empregados que já existirem na base não serão importados"),
      u("        1.3 - Os empregados que não existirem na base serão importados, complementando o estabelecimento "
        "existente."),
      u("2 - Caso o estabelecimento identificado pela inscrição/prefixo não exista na base do sistema:"),
      u("        2.1 - Todas as informações referentes ao empregador e seus empregados serão importados."),
      u("                Maiores detalhes sobre o processo de importação poderá ser conseguido no arquivo Ajuda."),
      u("3 - Para correção das informações utilize a opção - Declaração  - Abrir ..."),
      u("4 - Avaliar as informações corrigidas através da opção - Declaração -  Verificar Inconsistências Da "
        "Declaração."),
      u("5 - Gravar a declaração novamente."),
      QString(),
      u("     Importante !"),
      u("     O usuário deverá identificar na opção Gravar declaração todos os estabelecimentos que devem integrar o "
        "arquivo "),
      u("de entrega.")};
  // A memo: the rules are longer than the page on a small screen.
  regras_ = new QPlainTextEdit(this);
  regras_->setObjectName(QStringLiteral("meRegras"));
  regras_->setReadOnly(true);
  regras_->setFocusPolicy(Qt::NoFocus);
  regras_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  regras_->setPlainText(linhas.join(QLatin1Char('\n')));
  conteudo->addWidget(regras_, 1);
  // The shortcut is on the O because Cancelar already takes Alt+C.
  confirma_ = NovoBotao(u("C&onfirma"), "btConfirma");
  cancelar_ = NovoBotao(u("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {confirma_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(confirma_, &QPushButton::clicked, this, [this] { confirma(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  AplicaTamanho(QSize(620, 360), QSize(820, 470));
}

void TfmAnalisRegras::confirma() {
  // Calling an empty std::function would throw, so without a registered import the page just
  // closes. The page hides itself first, and the import gets parentWidget() as its parent because
  // this page is no longer visible.
  if (importacao()) {
    hide();
    importacao()(parentWidget(), ParametrosPrograma().AnoBasePrograma);
  }
  FechaCadeia();
}

} // namespace gdlumo
