/*
 * Deletes several employees of one establishment at once, in five pages that share a single data
 * object owned by page 0. Page 1 stores the establishment, page 2 picks the order and fills the
 * list on page 3, page 3 turns the ticks into the set of marked links, and page 4 shows the total
 * and deletes them. The marks belong to the stored establishment, so they are dropped whenever it
 * is chosen anew, when the user comes back from the last page, and on cancelling or finishing
 * there. No record is deleted before Concluir on page 4.
 */
#include "gdlumo/ui/assistentes/AssistenteExclusaoMultipla.h"

#include "gdlumo/data/cadastro/VinculosEmLote.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

// The two sizes go together to AplicaTamanho on every page, so that the pages do not change size
// along the way.
const QSize kDesenho(520, 320);
const QSize kLargo(650, 380);

QString titulo() { return QString::fromUtf8("Assistente para Exclusão de Múltiplos Empregados/Servidores"); }

} // namespace

// Page 0 ---------------------------------------------------------------------

TfmExclMult00::TfmExclMult00(QWidget* parent) : TPaginaAssistente(titulo(), parent) {
  setObjectName(QStringLiteral("fmExclMult00"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Este assistente exclui de uma só vez vários empregados/servidores de um mesmo "
                        "estabelecimento (inscrição/prefixo)."),
      this));
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Nas próximas etapas você escolherá o estabelecimento e marcará os empregados/servidores "
                        "que serão excluídos."),
      this));
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Atenção: os empregados/servidores excluídos não poderão ser recuperados. Tenha certeza de "
                        "que deseja excluí-los antes de prosseguir."),
      this, "lbAtencao"));
  conteudo->addStretch(1);
  auto* voltar = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  // Disabled because no page comes before this one.
  voltar->setEnabled(false);
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  AplicaTamanho(kDesenho, kLargo);

  // The later pages live as long as this one.
  p1_ = new TfmExclMult01(dados_, this);
  // The pages get dados_ by reference. As child widgets they are deleted after this class's
  // members, so their destructors must not touch it.
  p2_ = new TfmExclMult02(dados_, this);
  p3_ = new TfmExclMult03(dados_, this);
  p4_ = new TfmExclMult04(dados_, this);
  // Each page knows only the one that follows. A page whose next one is not set does not advance,
  // so a page added to the chain must be linked here too.
  p1_->DefineProxima(p2_);
  p2_->DefineProxima(p3_);
  p3_->DefineProxima(p4_);
  connect(avancar_, &QPushButton::clicked, this, [this] { Avanca(p1_); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  avancar_->setFocus(Qt::OtherFocusReason);
}

TfmExclMult00::~TfmExclMult00() = default;

// Page 1 ---------------------------------------------------------------------

TfmExclMult01::TfmExclMult01(TDadosExclusaoMultipla& dados, QWidget* parent)
    : TPaginaEstabelecimento(titulo(),
                             QString::fromUtf8("Selecione o estabelecimento (inscrição/prefixo) que possui os "
                                               "empregados/servidores que deseja excluir."),
                             Ordem::AnoPrimeiro, parent),
      dados_(dados) {
  setObjectName(QStringLiteral("fmExclMult01"));
  AplicaTamanho(kDesenho, kLargo);
}

// Refuses in order: nothing chosen (1301), a registration outside the three accepted classes, an
// establishment without links (1302). For the second case the code returned by ValidaCnpjCei is
// also the code of the message. The class is not kept, since the later pages need only the
// establishment.
void TfmExclMult01::avanca() {
  const auto escolhido = EstabelecimentoEscolhido(cbEstabelecimentos());
  if (!escolhido) return Recusa("1301");
  const std::string classe = ValidaCnpjCei(escolhido->inscricao);
  if (!UmDe(classe, {"0050", "0051", "0052"})) return Recusa(classe);
  dados_.estabelecimento = *escolhido;
  // Marks made for a former establishment must not survive: the deletion pairs them with the key
  // of whichever establishment is stored at that moment.
  dados_.marcados.clear();
  const TChaveEstabelecimento chave = ChaveAssistente(*escolhido);
  MostraAvisoEstabelecimento(chave.anoBase, chave.inscricao, chave.prefixo);
  if (ContaVinculosEstabelecimento(BancoAssistente(), chave) == 0) return Recusa("1302");
  if (proxima_) Avanca(proxima_);
}

// Page 2 ---------------------------------------------------------------------

TfmExclMult02::TfmExclMult02(TDadosExclusaoMultipla& dados, QWidget* parent)
    : TPaginaAssistente(titulo(), parent), dados_(dados) {
  setObjectName(QStringLiteral("fmExclMult02"));
  auto* conteudo = new QVBoxLayout;
  quadro_ = NovoQuadroEstabelecimento(this, QString::fromUtf8("Inscrição"), QString::fromUtf8("Nome/Firma/Razão Social"));
  conteudo->addWidget(quadro_.quadro);
  auto* ordem = new QGroupBox(QStringLiteral("Ordenar Empregados/Servidores por"), this);
  ordem->setObjectName(QStringLiteral("rgOrdem"));
  auto* colunaOrdem = new QVBoxLayout(ordem);
  pis_ = new QRadioButton(QStringLiteral("Código Pis/Pasep"), ordem);
  pis_->setObjectName(QStringLiteral("rbPis"));
  nome_ = new QRadioButton(QStringLiteral("Nome Empregado/Servidor"), ordem);
  nome_->setObjectName(QStringLiteral("rbNome"));
  // The starting order. It is set only here, so a later change by the user is still in place when
  // the page is shown again.
  pis_->setChecked(true);
  colunaOrdem->addWidget(pis_);
  colunaOrdem->addWidget(nome_);
  conteudo->addWidget(ordem);
  conteudo->addStretch(1);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  connect(avancar_, &QPushButton::clicked, this, [this] {
    // Tested before anything else because the list to fill belongs to the next page.
    if (!proxima_) return;
    const TChaveEstabelecimento chave = ChaveAssistente(dados_.estabelecimento);
    // The list is filled here, at each advance, and not when page 3 appears, because the order is
    // known only on this page. '1' asks for the order by name and '0' for the order by Pis/Pasep:
    // with the page as first shown, '0' is passed.
    PreencheListaEmpregados(proxima_->lbEmpregados(), chave.anoBase, chave.inscricao, chave.prefixo,
                            nome_->isChecked() ? '1' : '0');
    Avanca(proxima_);
  });
  AplicaTamanho(kDesenho, kLargo);
}

void TfmExclMult02::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // The page is built together with page 0, before there is an establishment, so the frame can
  // only be filled when the page is shown. The focus then goes to the checked option.
  quadro_.Mostra(dados_.estabelecimento);
  (nome_->isChecked() ? nome_ : pis_)->setFocus(Qt::OtherFocusReason);
}

// Page 3 ---------------------------------------------------------------------

TfmExclMult03::TfmExclMult03(TDadosExclusaoMultipla& dados, QWidget* parent)
    : TPaginaAssistente(titulo(), parent), dados_(dados) {
  setObjectName(QStringLiteral("fmExclMult03"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Selecione os empregados/servidores que deseja excluir e clique no botão Avançar."), this));
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("lbEmpregados"));
  FonteFixa(lista_);
  TRegraMarcacao::Aplica(lista_);
  conteudo->addWidget(lista_, 1);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  connect(avancar_, &QPushButton::clicked, this, [this] {
    // Reads the ticks into the shared data and gives their number. With none the user stays here,
    // so page 4 is not reached with nothing to delete.
    if (ObtemVinculosMarcados(lista_, dados_.marcados) == 0) {
      MostraMensagemCodigo("1310");
      // Back to the list to tick from, whatever button was pressed.
      lista_->setFocus(Qt::OtherFocusReason);
      return;
    }
    // Avanca's result tells how the last page was left. If the user came back, the marks are
    // dropped, as the ticks may now change; the next Avançar reads them from the list again. With
    // three ticked, the total on page 4 is 3, and Voltar there empties the set until the list is
    // confirmed once more.
    if (proxima_ && Avanca(proxima_) == Voltou) dados_.marcados.clear();
  });
  AplicaTamanho(kDesenho, kLargo);
}

// Page 4 ---------------------------------------------------------------------

TfmExclMult04::TfmExclMult04(TDadosExclusaoMultipla& dados, QWidget* parent)
    : TPaginaAssistente(titulo(), parent), dados_(dados) {
  setObjectName(QStringLiteral("fmExclMult04"));
  // The one page where Enter confirms: Concluir is its default button.
  DefineEnterAvanca(false);
  auto* conteudo = new QVBoxLayout;
  auto* linhaTotal = new QHBoxLayout;
  linhaTotal->addWidget(new QLabel(QString::fromUtf8("Total de empregados/servidores para exclusão:"), this));
  total_ = new QLabel(this);
  total_->setObjectName(QStringLiteral("lbTotal"));
  QFont negrito = total_->font();
  negrito.setBold(true);
  total_->setFont(negrito);
  linhaTotal->addWidget(total_);
  linhaTotal->addStretch(1);
  conteudo->addLayout(linhaTotal);
  quadro_ = NovoQuadroEstabelecimento(this, QString::fromUtf8("Inscrição"), QString::fromUtf8("Nome/Firma/Razão Social"));
  conteudo->addWidget(quadro_.quadro);
  conteudo->addStretch(1);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "btVoltar");
  concluir_ = NovoBotao(QStringLiteral("&Concluir"), "btConcluir");
  // Concluir has Alt+C here, so Cancelar answers to Alt+A, unlike on the earlier pages.
  cancelar_ = NovoBotao(QStringLiteral("C&ancelar"), "btCancelar");
  MontaPagina(conteudo, {voltar_, concluir_, cancelar_});
  concluir_->setDefault(true);
  DefineBotaoCancelar(cancelar_);
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    // Emptied before closing, so that no marks are left in the shared data once the deletion has
    // been given up.
    dados_.marcados.clear();
    FechaCadeia();
  });
  connect(concluir_, &QPushButton::clicked, this, [this] { conclui(); });
  AplicaTamanho(kDesenho, kLargo);
}

void TfmExclMult04::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // Total and establishment are read at each showing, because both can change when the user goes
  // back and advances again.
  total_->setText(QString::number(dados_.marcados.size()));
  quadro_.Mostra(dados_.estabelecimento);
  // With the focus on Concluir, Enter deletes at once; conclui asks no further question.
  concluir_->setFocus(Qt::OtherFocusReason);
}

// The point of no return: it deletes the marked links of the stored establishment. The number in
// the message is the one the deletion returns, not the size of the marked set, so it must be taken
// from the call. The marks are emptied only afterwards, since the call needs them.
void TfmExclMult04::conclui() {
  const long long excluidos =
      ExcluiVinculosMarcados(BancoAssistente(), ChaveAssistente(dados_.estabelecimento), dados_.marcados);
  platform::showMessage(QString::number(excluidos) + QString::fromUtf8(" Empregado(s) excluído(s) com sucesso."),
                        platform::DialogType::Information, platform::Button::Ok);
  dados_.marcados.clear();
  FechaCadeia();
}

// Runs the whole assistant from a page on the stack; the other pages and the shared data are
// destroyed with it on return, so each run starts with no establishment and no marks.
void ExecutaExclusaoMultipla(QWidget* parent) {
  TfmExclMult00 pagina(parent);
  pagina.Executa();
}

} // namespace gdlumo
