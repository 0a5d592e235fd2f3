/*
 * Lists the establishments of the loaded file, lets the user tick them and imports the ticked
 * ones. The text of each row doubles as its record: the prefix is validated from it and the import
 * choice is decoded from it, so the list keeps no separate data. Filling happens on the first
 * showing, the tick rules run on clicks, and conclui collects the choices, runs the import with a
 * progress callback and opens the result page. The database comes from the shared data module,
 * which must exist before the page is shown.
 */
#include "gdlumo/ui/importacao/TfmImport02.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/file/ImportacaoEstabelecimentos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"
#include "gdlumo/ui/importacao/PaginasRelatorioImportacao.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/table/Table.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

const platform::table::Database& banco() {
  const TdmGDLumo* d = dmGDLumo();
  if (!d) throw std::logic_error("TdmGDLumo does not exist");
  return d->dbLumo();
}

// Converted back to Windows-1252, where each character is one byte, so that an accented letter
// does not shift the fixed columns read from the text.
std::string textoItem(const QListWidgetItem* item) { return platform::qstringToCp1252(item->text()); }

void erro(const QString& texto) { platform::showMessage(texto, platform::DialogType::Error, platform::Button::Ok); }

// The loaded file's header declares a retification.
bool arquivoRetificacao() {
  // A missing table, an empty one and one without the field all count as no retification.
  if (!banco().tableExists("Te8resp")) return false;
  platform::table::Table resp(banco(), "Te8resp");
  resp.open();
  resp.first();
  return !resp.eof() && resp.fieldIndex("InRetificacao") >= 0 && resp.fieldByName("InRetificacao").asBoolean();
}

} // namespace

// anoArquivo_ selects the records and goes to the import and the result page; anoAnterior_ affects
// just the status text.
TfmImport02::TfmImport02(int anoArquivo, bool anoAnterior, QWidget* parent)
    : TPaginaAssistente(parent ? parent->windowTitle() : QString(), parent), anoArquivo_(anoArquivo),
      anoAnterior_(anoAnterior) {
  setObjectName(QStringLiteral("fmImport02"));
  auto* conteudo = new QVBoxLayout;
  status_ = TextoAssistente(QString(), this, "lbStatus");
  status_->setFrameShape(QFrame::Panel);
  status_->setFrameShadow(QFrame::Sunken);
  conteudo->addWidget(status_);

  selecao_ = new QWidget(this);
  selecao_->setObjectName(QStringLiteral("pnSelecao"));
  auto* colunaSelecao = new QVBoxLayout(selecao_);
  colunaSelecao->setContentsMargins(0, 0, 0, 0);
  colunaSelecao->addWidget(TextoAssistente(u("Selecione as empresas que você deseja importar e "
                                             "clique no botão <Concluir>:"),
                                           selecao_, "lbSelecione"));
  lista_ = new QListWidget(selecao_);
  lista_->setObjectName(QStringLiteral("lbEstabelecimentos"));
  FonteFixa(lista_);
  lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  colunaSelecao->addWidget(lista_, 1);
  auto* opcoes = new QGroupBox(u("Opções"), selecao_);
  opcoes->setObjectName(QStringLiteral("gbOpcoes"));
  auto* linhaOpcoes = new QHBoxLayout(opcoes);
  todos_ = new QRadioButton(u("Selecionar Todos"), opcoes);
  todos_->setObjectName(QStringLiteral("rbSelecionarTodos"));
  nenhum_ = new QRadioButton(u("Limpar Todos"), opcoes);
  nenhum_->setObjectName(QStringLiteral("rbLimparTodos"));
  linhaOpcoes->addWidget(todos_);
  linhaOpcoes->addWidget(nenhum_);
  linhaOpcoes->addStretch(1);
  colunaSelecao->addWidget(opcoes);
  conteudo->addWidget(selecao_, 1);

  importacao_ = new QWidget(this);
  importacao_->setObjectName(QStringLiteral("pnImportacao"));
  auto* colunaImportacao = new QVBoxLayout(importacao_);
  colunaImportacao->setContentsMargins(0, 0, 0, 0);
  colunaImportacao->addStretch(1);
  colunaImportacao->addWidget(TextoAssistente(u("Importando Declaração Lumo"), importacao_, "lbImportando"));
  barra_ = new QProgressBar(importacao_);
  barra_->setObjectName(QStringLiteral("pbImportacao"));
  colunaImportacao->addWidget(barra_);
  colunaImportacao->addStretch(1);
  conteudo->addWidget(importacao_, 1);

  concluir_ = NovoBotao(u("Concluir"), "btConcluir");
  cancelar_ = NovoBotao(u("Cancelar"), "btCancelar");
  MontaPagina(conteudo, {concluir_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(TRegraMarcacao::Aplica(lista_), &TRegraMarcacao::clicado, this,
          [this](QListWidgetItem* item) { clicado(item); });
  // The options act on a click, even on the one already chosen.
  connect(todos_, &QRadioButton::clicked, this, [this] { selecionaTodos(); });
  connect(nenhum_, &QRadioButton::clicked, this, [this] { limpaTodos(); });
  connect(concluir_, &QPushButton::clicked, this, [this] { conclui(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  AplicaTamanho(QSize(600, 330), QSize(830, 430));
}

void TfmImport02::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // The mark on the list makes the filling happen once. Without it, a later show event would
  // rebuild the list and lose the user's ticks.
  if (!lista_->property("preenchida").toBool()) {
    lista_->setProperty("preenchida", true);
    preenche();
  }
}

void TfmImport02::preenche() {
  importacao_->hide();
  selecao_->hide();
  concluir_->setEnabled(true);
  lista_->clear();
  const int anoBase = ParametrosPrograma().AnoBasePrograma;
  // A file of the previous year is announced as such even when its header declares a retification,
  // because that is tested second.
  if (anoAnterior_)
    status_->setText(u("Informações referentes ao ano ") + QString::number(anoBase - 1));
  else if (arquivoRetificacao())
    status_->setText(u("Informações referentes à declaração de retificação"));
  else
    status_->setText(u("Informações referentes ao ano ") + QString::number(anoBase));
  for (const auto& e : EstabelecimentosArquivo(banco(), anoArquivo_)) {
    auto* item = new QListWidgetItem(platform::cp1252ToQString(ItemImportacao(e)), lista_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting a state is what gives the row its check box; the flag above only lets the user
    // change it.
    item->setCheckState(Qt::Unchecked);
  }
  selecao_->show();
  concluir_->setFocus(Qt::OtherFocusReason);
}

void TfmImport02::desmarcaOpcoes() {
  // Radio buttons of one group: only leaving the group exclusive lets both
  // go.
  for (QRadioButton* r : {todos_, nenhum_}) {
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
  }
}

// Any click clears both options, since the ticks may no longer match "all" or "none". Only a new
// tick on a row with an invalid prefix is refused: the message comes first, then the tick is taken
// back.
void TfmImport02::clicado(QListWidgetItem* item) {
  desmarcaOpcoes();
  if (!item || item->checkState() != Qt::Checked || PrefixoItemValido(textoItem(item))) return;
  erro(u("Este estabelecimento não poderá ser importado. Verifique Prefixo."));
  item->setCheckState(Qt::Unchecked);
}

// Stops at the first invalid prefix. With five rows and the third invalid, rows 1 and 2 end up
// ticked, row 3 is unticked and made current, and rows 4 and 5 keep the state they had.
void TfmImport02::selecionaTodos() {
  for (int i = 0; i < lista_->count(); ++i) {
    QListWidgetItem* item = lista_->item(i);
    if (!PrefixoItemValido(textoItem(item))) {
      erro(u("Prefixo Inválido. Estabelecimento não poderá ser importado."));
      item->setCheckState(Qt::Unchecked);
      lista_->setCurrentItem(item);
      return;
    }
    item->setCheckState(Qt::Checked);
  }
}

void TfmImport02::limpaTodos() {
  for (int i = 0; i < lista_->count(); ++i) lista_->item(i)->setCheckState(Qt::Unchecked);
}

// Turns the ticked rows into import choices in list order. With none ticked it shows a message and
// the page stays as it was.
void TfmImport02::conclui() {
  std::vector<EscolhaImportacao> escolhas;
  for (int i = 0; i < lista_->count(); ++i)
    if (lista_->item(i)->checkState() == Qt::Checked) escolhas.push_back(EscolhaDoItem(textoItem(lista_->item(i))));
  if (escolhas.empty()) {
    MostraMensagemCodigo("1301");
    return;
  }
  selecao_->hide();
  barra_->setValue(0);
  // Both buttons are turned off before the import because its callback pumps events: a click
  // delivered then could start a second import inside the first or close the page under it.
  concluir_->setEnabled(false);
  cancelar_->setEnabled(false);
  importacao_->show();
  repaint();
  TImportacaoEstabelecimentos importacao(banco(), ParametrosPrograma().AnoBasePrograma, anoArquivo_);
  QProgressBar* barra = barra_;
  // The last argument is the number of rows in the list, ticked or not, while the choices hold the
  // ticked ones.
  importacao.Importa(
      escolhas,
      [barra](int posicao) {
        barra->setValue(posicao);
        platform::pumpEvents();
      },
      static_cast<std::size_t>(lista_->count()));
  // Concluir stays off, so the same selection is not imported again from this page.
  cancelar_->setEnabled(true);
  TfmImport03 resultado(anoArquivo_, this);
  Avanca(&resultado);
  FechaCadeia();
}

} // namespace gdlumo
