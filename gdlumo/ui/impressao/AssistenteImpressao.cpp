/*
 * Runs a four-page print wizard that ends in a report preview. Page 1 chooses between the stored
 * declaration and the transmission protocol, page 2 the full or short report, page 3 the order,
 * and page 4 the establishments and employees. Pages 2 to 4 share one TEstadoImpressao by
 * reference: each writes its choice there before moving on, and page 4 reads it to fill its lists,
 * build the query and set the report parameters. The report module supplies the database, the
 * query and the project, and page 4 does nothing useful without it.
 */
#include "gdlumo/ui/impressao/AssistenteImpressao.h"

#include "gdlumo/data/ugArquivos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gdlumo {

namespace {

const QSize kDesenho(640, 360);
const QSize kLargo(850, 450);

// One function shared by the whole program, held in a local static so that it exists by the time
// it is first used. It is empty until registered, so it has to be tested before a call.
std::function<void(QWidget*)>& aberturaProtocolo() {
  static std::function<void(QWidget*)> abertura;
  return abertura;
}

QString tituloDeclaracao() { return QString::fromUtf8("Assistente para Imprimir Declaração"); }

// The ticked employee's key, kept out of sight with its item.
enum PapelEmpregado { kPis = Qt::UserRole + 1, kAdmissao, kNome, kUso };

void mensagem(const char* utf8, platform::DialogType tipo = platform::DialogType::Information) {
  platform::showMessage(QString::fromUtf8(utf8), tipo);
}

// Cancelar of pages 2 to 4: no consulted file is printed any more.
void cancela(TPaginaAssistente* pagina) {
  // A single space is also what visualiza sends when this value is empty, so the report gets the
  // same blank in both cases.
  ParametrosPrograma().ReciboConsulta = " ";
  pagina->FechaCadeia();
}

// Texts from the database and from the print state are in Windows-1252 and pass through here on
// their way to the screen.
QString item(const std::string& texto) { return platform::cp1252ToQString(texto); }

} // namespace

// A later call replaces the function registered before.
void DefineAberturaImpressaoProtocolo(std::function<void(QWidget* pai)> abertura) {
  aberturaProtocolo() = std::move(abertura);
}

// Page 1 ---------------------------------------------------------------------

TfmRelatorio03::TfmRelatorio03(TfmRelatorio02* declaracao, QWidget* parent)
    : TPaginaAssistente(QString::fromUtf8("Assistente de Impressão"), parent), pagina2_(declaracao) {
  // pagina2_ is borrowed: the wizard object owns the pages, and this one only moves on to it.
  setObjectName(QStringLiteral("fmRelatorio03"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("Este assistente imprime a declaração gravada neste computador ou o protocolo de "
                        "transmissão de uma declaração já transmitida."),
      this));
  auto* tipo = new QGroupBox(QStringLiteral("Tipo de relatório "), this);
  auto* colunas = new QVBoxLayout(tipo);
  declaracao_ = new QRadioButton(QString::fromUtf8("Imprimir a Declaração"), tipo);
  declaracao_->setObjectName(QStringLiteral("rbDeclaracao"));
  protocolo_ = new QRadioButton(QString::fromUtf8("Imprimir o Protocolo de Transmissão"), tipo);
  protocolo_->setObjectName(QStringLiteral("rbProtocolo"));
  colunas->addWidget(declaracao_);
  colunas->addWidget(protocolo_);
  conteudo->addWidget(tipo);
  conteudo->addStretch(1);
  auto* voltar = NovoBotao(QString::fromUtf8("< &Voltar"), "BtVoltar");
  // The first page has nothing to go back to; the disabled button keeps the row of buttons like
  // that of the next pages.
  voltar->setEnabled(false);
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "BtAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "BtCancelar");
  MontaPagina(conteudo, {voltar, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  AplicaTamanho(kDesenho, kLargo);
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  connect(avancar_, &QPushButton::clicked, this, [this] {
    if (declaracao_->isChecked()) {
      Avanca(pagina2_);
      return;
    }
    // With neither option chosen the click does nothing and the page stays open.
    if (!protocolo_->isChecked()) return;
    // Set before the registered function is called, so that it already holds while that function
    // runs.
    ParametrosPrograma().ImpressaoProtocolo = true;
    // This page is hidden first, so the protocol window gets the page's parent as its own parent
    // instead of a hidden page. If no function was registered, the wizard just closes.
    hide();
    if (aberturaProtocolo()) aberturaProtocolo()(parentWidget());
    FechaCadeia();
  });
}

void TfmRelatorio03::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // With no stored declarations the protocol is the one choice left, and checking it unchecks the
  // other button. Otherwise the declaration is selected again on each showing, whatever was chosen
  // before.
  if (ParametrosPrograma().SemDeclaracoes) {
    declaracao_->setChecked(false);
    declaracao_->setEnabled(false);
    protocolo_->setChecked(true);
    avancar_->setFocus(Qt::OtherFocusReason);
  } else {
    declaracao_->setEnabled(true);
    declaracao_->setChecked(true);
    declaracao_->setFocus(Qt::OtherFocusReason);
  }
}

// Page 2 ---------------------------------------------------------------------

TfmRelatorio02::TfmRelatorio02(TEstadoImpressao& estado, TfmRelatorio00* ordem, QWidget* parent)
    : TPaginaAssistente(tituloDeclaracao(), parent), estado_(estado), pagina3_(ordem) {
  setObjectName(QStringLiteral("fmRelatorio02"));
  auto* conteudo = new QVBoxLayout;
  ano_ = new QLabel(this);
  ano_->setObjectName(QStringLiteral("lblAno"));
  QFont negrito = ano_->font();
  negrito.setBold(true);
  ano_->setFont(negrito);
  conteudo->addWidget(ano_);
  auto* tipo = new QGroupBox(QStringLiteral("Tipo de relatório "), this);
  auto* colunas = new QVBoxLayout(tipo);
  completo_ = new QRadioButton(
      QString::fromUtf8("Completo (informação completa do estabelecimento e dos empregados)"), tipo);
  completo_->setObjectName(QStringLiteral("rbRelatorioComp"));
  resumido_ = new QRadioButton(
      QString::fromUtf8("Resumido (informação completa do estabelecimento e a relação dos empregados)"), tipo);
  resumido_->setObjectName(QStringLiteral("rbRelatorioResum"));
  colunas->addWidget(completo_);
  colunas->addWidget(resumido_);
  conteudo->addWidget(tipo);
  conteudo->addStretch(1);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "BtVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "BtAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "BtCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  AplicaTamanho(kDesenho, kLargo);
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(this); });
  connect(avancar_, &QPushButton::clicked, this, [this] {
    // The choice reaches the shared state only on Avançar, and before page 3 opens. completo later
    // picks the report and titulo becomes its heading, so the two are set together.
    estado_.completo = completo_->isChecked();
    estado_.titulo = platform::utf8ToCp1252(estado_.completo ? "Relatório Completo do Estabelecimento"
                                                             : "Relatório Resumido do Estabelecimento");
    Avanca(pagina3_);
  });
}

void TfmRelatorio02::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  // Each showing starts from Completo, so a Resumido chosen earlier has to be chosen again.
  completo_->setChecked(true);
  ano_->setText(QString::fromUtf8("Ano-Base da declaração ") + item(estado_.anoBase));
  completo_->setFocus(Qt::OtherFocusReason);
}

// Page 3 ---------------------------------------------------------------------

TfmRelatorio00::TfmRelatorio00(TEstadoImpressao& estado, TfmRelatorio01* selecao, QWidget* parent)
    : TPaginaAssistente(tituloDeclaracao(), parent), estado_(estado), pagina4_(selecao) {
  setObjectName(QStringLiteral("fmRelatorio00"));
  auto* conteudo = new QVBoxLayout;
  auto* grupo = new QGroupBox(QStringLiteral("Classificar relatório por "), this);
  grupo->setObjectName(QStringLiteral("rgOrdemRelat"));
  auto* linha = new QHBoxLayout(grupo);
  const char* const textos[] = {"Código PIS/PASEP", "Nome do empregado", "Para uso da empresa"};
  for (int i = 0; i < 3; ++i) {
    ordens_[i] = new QRadioButton(QString::fromUtf8(textos[i]), grupo);
    ordens_[i]->setObjectName(QStringLiteral("rgOrdemRelat%1").arg(i));
    linha->addWidget(ordens_[i]);
  }
  // Set at construction and not on showing, so the chosen order survives a return to this page.
  ordens_[0]->setChecked(true);
  conteudo->addWidget(grupo);
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("TOTAL: imprime todos os empregados/servidores dos estabelecimentos marcados.\n"
                        "PARCIAL: imprime somente os empregados/servidores marcados de um estabelecimento."),
      this));
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("O relatório é exibido na tela. Para imprimi-lo, clique no botão de impressão da "
                        "visualização; para gravá-lo em arquivo, clique no botão de gravação."),
      this));
  conteudo->addStretch(1);
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "BtVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "BtAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "BtCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  AplicaTamanho(kDesenho, kLargo);
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(this); });
  connect(avancar_, &QPushButton::clicked, this, [this] {
    // Stored before page 4 opens, because that page uses it to read the employees and to compose
    // their rows. PIS is also the result if no button is checked.
    estado_.ordem = ordens_[1]->isChecked()   ? OrdemImpressao::Nome
                    : ordens_[2]->isChecked() ? OrdemImpressao::UsoEmpresa
                                              : OrdemImpressao::Pis;
    Avanca(pagina4_);
  });
}

// Page 4 ---------------------------------------------------------------------

TfmRelatorio01::TfmRelatorio01(TEstadoImpressao& estado, QWidget* parent)
    : TPaginaAssistente(tituloDeclaracao(), parent), estado_(estado) {
  setObjectName(QStringLiteral("fmRelatorio01"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(new QLabel(QStringLiteral("Selecione as empresas que você deseja imprimir"), this));
  empresas_ = new QListWidget(this);
  empresas_->setObjectName(QStringLiteral("clbEmpresas"));
  FonteFixa(empresas_);
  conteudo->addWidget(empresas_, 1);
  conteudo->addWidget(new QLabel(QStringLiteral("Selecione os empregados/servidores"), this));
  empregados_ = new QListWidget(this);
  empregados_->setObjectName(QStringLiteral("clbEmpregados"));
  FonteFixa(empregados_);
  conteudo->addWidget(empregados_, 2);

  auto* grupos = new QHBoxLayout;
  auto* selecao = new QGroupBox(QStringLiteral("Seleção  "), this);
  auto* colunaSelecao = new QHBoxLayout(selecao);
  limpar_ = new QRadioButton(QStringLiteral("Limpar"), selecao);
  limpar_->setObjectName(QStringLiteral("rbSelecaoLimpar"));
  todos_ = new QRadioButton(QStringLiteral("Marcar todos empregados/servidores"), selecao);
  todos_->setObjectName(QStringLiteral("rbSelecaoTodos"));
  colunaSelecao->addWidget(limpar_);
  colunaSelecao->addWidget(todos_);
  grupos->addWidget(selecao, 2);
  auto* impressao = new QGroupBox(QString::fromUtf8("Impressão"), this);
  auto* colunaImpressao = new QHBoxLayout(impressao);
  total_ = new QRadioButton(QStringLiteral("Total"), impressao);
  total_->setObjectName(QStringLiteral("rbImprimTotal"));
  parcial_ = new QRadioButton(QStringLiteral("Parcial"), impressao);
  parcial_->setObjectName(QStringLiteral("rbImprimParcial"));
  total_->setChecked(true);
  colunaImpressao->addWidget(total_);
  colunaImpressao->addWidget(parcial_);
  grupos->addWidget(impressao, 1);
  conteudo->addLayout(grupos);

  visualizar_ = NovoBotao(QString::fromUtf8("Visualizar &Relatório"), "bbVisualizar");
  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "bbVoltar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
  MontaPagina(conteudo, {visualizar_, voltar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  AplicaTamanho(kDesenho, kLargo);

  // A click on an establishment also updates the shared key and, in partial mode, the employee
  // list. The employee list below needs nothing beyond the tick rule itself.
  connect(TRegraMarcacao::Aplica(empresas_), &TRegraMarcacao::clicado, this,
          [this](QListWidgetItem* i) { cliqueEstabelecimento(i); });
  TRegraMarcacao::Aplica(empregados_);
  // Total covers all the employees of the ticked establishments, so the individual list is
  // emptied.
  connect(total_, &QRadioButton::clicked, this, [this] { empregados_->clear(); });
  connect(parcial_, &QRadioButton::clicked, this, [this] { escolheParcial(); });
  connect(limpar_, &QRadioButton::clicked, this, [this] { MarcaTodos(empregados_, false); });
  connect(todos_, &QRadioButton::clicked, this, [this] { MarcaTodos(empregados_, true); });
  connect(visualizar_, &QPushButton::clicked, this, [this] { visualiza(); });
  connect(voltar_, &QPushButton::clicked, this, [this] { Volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(this); });
}

// Both lists are rebuilt on each showing, so ticks made before going back are lost. Without the
// report module they stay empty, and MontaConsulta then stops for lack of an establishment.
void TfmRelatorio01::showEvent(QShowEvent* evento) {
  TPaginaAssistente::showEvent(evento);
  empresas_->clear();
  empregados_->clear();
  if (TdmRaveRelatorios* modulo = dmRaveRelatorios()) {
    for (const TEstabelecimentoImpressao& e :
         LeEstabelecimentosImpressao(modulo->Banco(), estado_.tabelas, estado_.anoBase)) {
      auto* i = new QListWidgetItem(item(ItemEstabelecimento(e)), empresas_);
      i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
      i->setCheckState(Qt::Unchecked);
    }
  }
  visualizar_->setFocus(Qt::OtherFocusReason);
}

// Records the clicked row as the current establishment, taking its registration and prefix from
// the row's text. In Total mode it ends there, so several rows can stay ticked.
void TfmRelatorio01::cliqueEstabelecimento(QListWidgetItem* escolhido) {
  if (!escolhido) return;
  const std::string texto = platform::qstringToCp1252(escolhido->text());
  estado_.inscricaoAtual = InscricaoDoItem(texto);
  estado_.prefixoAtual = PrefixoDoItem(texto);
  if (!parcial_->isChecked()) return;
  // Partial printing takes one establishment, so a new tick removes the ticks of the other rows.
  if (escolhido->checkState() == Qt::Checked)
    for (int i = 0; i < empresas_->count(); ++i)
      if (empresas_->item(i) != escolhido) empresas_->item(i)->setCheckState(Qt::Unchecked);
  preencheEmpregados();
}

// Reads the employees of the establishment held in inscricaoAtual and prefixoAtual, so
// cliqueEstabelecimento must have set both first. The old rows go before the module is tested, so
// none remain from another establishment.
void TfmRelatorio01::preencheEmpregados() {
  empregados_->clear();
  TdmRaveRelatorios* modulo = dmRaveRelatorios();
  if (!modulo) return;
  const TEmpregadosImpressao lidos = LeEmpregadosImpressao(modulo->Banco(), estado_.tabelas, estado_.anoBase,
                                                           estado_.inscricaoAtual, estado_.prefixoAtual, estado_.ordem);
  for (const TEmpregadoImpressao& e : lidos.itens) {
    auto* i = new QListWidgetItem(item(ItemEmpregado(e, estado_.ordem)));
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    i->setCheckState(Qt::Unchecked);
    // The visible text varies with the chosen order, so the four values travel as item data and
    // MontaConsulta never has to take them apart from the text.
    i->setData(kPis, item(e.pis));
    i->setData(kAdmissao, item(e.admissao));
    i->setData(kNome, item(e.nome));
    i->setData(kUso, item(e.uso));
    empregados_->addItem(i);
  }
  // The warning starts when the total equals kLimiteItensEmpregados, not one above it. The cast
  // keeps the subtraction and the comparison signed.
  if (lidos.total > static_cast<long long>(kLimiteItensEmpregados) - 1)
    mensagem("Pode ocorrer problemas na visualização dos dados na tela,\r"
             "devido a quantidade de empregados cadastrados.",
             platform::DialogType::Warning);
}

// Settles on one establishment for partial printing. Two or more ticked rows are refused, a single
// ticked row becomes the current one, and with none ticked the current row is used.
void TfmRelatorio01::escolheParcial() {
  int marcados = 0;
  QListWidgetItem* marcado = nullptr;
  for (int i = 0; i < empresas_->count(); ++i)
    if (empresas_->item(i)->checkState() == Qt::Checked) {
      ++marcados;
      marcado = empresas_->item(i);
    }
  if (marcados >= 2) {
    mensagem("Não pode imprimir mais de um estabelecimento parcial por vez.");
    // setChecked does not emit clicked, so the Total handler does not run and the employee list is
    // emptied here.
    total_->setChecked(true);
    empregados_->clear();
    return;
  }
  if (marcado) empresas_->setCurrentItem(marcado);
  QListWidgetItem* atual = empresas_->currentItem();
  // With nothing ticked and no current row there is nobody to list yet; a later click on an
  // establishment fills the employees, since Parcial stays chosen.
  if (!atual) return;
  cliqueEstabelecimento(atual);
  // When no row was ticked, the current one gets its tick here, so MontaConsulta finds it. At most
  // one row was ticked on reaching this point, so there is no other to untick.
  atual->setCheckState(Qt::Checked);
  empregados_->setFocus(Qt::OtherFocusReason);
  MarcaTodos(empregados_, false);
}

// Collects the ticked keys and builds the query without opening it. It returns false, after a
// message, when no establishment is ticked or when Parcial has no ticked employee, and false
// without one when the report module is absent.
bool TfmRelatorio01::MontaConsulta() {
  std::vector<TChaveImpressao> estabelecimentos;
  for (int i = 0; i < empresas_->count(); ++i)
    if (empresas_->item(i)->checkState() == Qt::Checked) {
      const std::string texto = platform::qstringToCp1252(empresas_->item(i)->text());
      estabelecimentos.push_back({InscricaoDoItem(texto), PrefixoDoItem(texto)});
    }
  if (estabelecimentos.empty()) {
    mensagem("É necessário selecionar uma empresa antes de imprimir");
    return false;
  }
  std::vector<TEmpregadoImpressao> empregados;
  for (int i = 0; i < empregados_->count(); ++i) {
    const QListWidgetItem* e = empregados_->item(i);
    if (e->checkState() != Qt::Checked) continue;
    // Undoes the conversion made when the row was filled, so the query gets its values in
    // Windows-1252 again.
    auto texto = [e](int papel) { return platform::qstringToCp1252(e->data(papel).toString()); };
    // Filled by position: the order PIS, admission, name, company use must match the fields of
    // TEmpregadoImpressao.
    empregados.push_back({texto(kPis), texto(kAdmissao), texto(kNome), texto(kUso)});
  }
  const bool parcial = parcial_->isChecked();
  // An empty list is turned away here, so the query builder receives either at least one employee
  // or, for Total, a null pointer.
  if (parcial && empregados.empty()) {
    mensagem("É necessário selecionar um empregado antes de imprimir");
    return false;
  }
  TdmRaveRelatorios* modulo = dmRaveRelatorios();
  if (!modulo) return false;
  MontaConsultaImpressao(modulo->qrConsulta(), estado_.tabelas, estado_.anoBase, estado_.ordem, estabelecimentos,
                         parcial ? &empregados : nullptr);
  return true;
}

// The order matters: the query is built and opened, the destination and the parameters are set,
// and only then does the report run. The button stays off meanwhile, so a second click cannot
// start another preview.
void TfmRelatorio01::visualiza() {
  TdmRaveRelatorios* modulo = dmRaveRelatorios();
  if (!modulo || !MontaConsulta()) return;
  visualizar_->setEnabled(false);
  modulo->qrConsulta().open();
  modulo->ConfereImpressoras(QString::fromUtf8("Não é possível imprimir: não há impressoras instaladas."));
  modulo->DefineDestino(DestinoRelatorio::Visualizacao);
  const TParametrosPrograma& p = ParametrosPrograma();
  TProjetoRelatorios& projeto = modulo->RvProject2();
  projeto.DefineParametro("Versao", p.VersaoPrograma);
  projeto.DefineParametro("AnoBase", std::to_string(p.AnoBasePrograma));
  // The order and the title were stored by pages 3 and 2, which the user passes before reaching
  // this one.
  projeto.DefineParametro("Classificacao", TextoOrdem(estado_.ordem));
  projeto.DefineParametro("TipoRelatorio", estado_.titulo);
  // An empty receipt is sent as one space, so the parameter is never an empty string.
  projeto.DefineParametro("CoCrea", p.ReciboConsulta.empty() ? std::string(" ") : p.ReciboConsulta);
  projeto.ExecutaRelatorio(estado_.completo ? "RelatorioCompleto" : "RelatorioResumido");
  projeto.Fecha();
  visualizar_->setEnabled(true);
}

// The wizard -------------------------------------------------------------------

TAssistenteImpressao::TAssistenteImpressao(QWidget* pai, TTabelasImpressao tabelas, std::string anoBase) {
  // The state is filled before any page is created, and the pages keep references to it, so the
  // wizard object must stay in place while they exist.
  estado_.tabelas = std::move(tabelas);
  estado_.anoBase = std::move(anoBase);
  // Matches Completo, the option page 2 starts with; Avançar on that page overwrites it.
  estado_.titulo = platform::utf8ToCp1252("Relatório Completo do Estabelecimento");
  // Built from the last page to the first, because each constructor needs a pointer to the page
  // that follows it. The wizard owns the pages, yet pai is their Qt parent too, so the wizard must
  // be destroyed before pai.
  p4_ = std::make_unique<TfmRelatorio01>(estado_, pai);
  p3_ = std::make_unique<TfmRelatorio00>(estado_, p4_.get(), pai);
  p2_ = std::make_unique<TfmRelatorio02>(estado_, p3_.get(), pai);
  p1_ = std::make_unique<TfmRelatorio03>(p2_.get(), pai);
}

TAssistenteImpressao::~TAssistenteImpressao() = default;

// Starts at page 1, so page 2 shows Voltar. Visibility is set on each run because
// ExecutaDeclaracao hides that button on the same page object.
void TAssistenteImpressao::ExecutaInicio() {
  p2_->btVoltar()->setVisible(true);
  p1_->Executa();
  // Runs after the page chain has ended and points the process's current directory at the
  // program's folder; relative paths depend on it throughout the program.
  QDir::setCurrent(QString::fromStdString(ObtemDiretorioPrograma()));
}

// Starts directly at page 2 for printing a declaration. Voltar is hidden, as no page came before
// it in this run.
void TAssistenteImpressao::ExecutaDeclaracao() {
  p2_->btVoltar()->setVisible(false);
  p2_->Executa();
}

} // namespace gdlumo
