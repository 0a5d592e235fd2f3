/*
 * Takes the first data of a new establishment, checks them, stores the row and hands its key to
 * the establishment form. showEvent appends a row to ta8Empresa, and gravaCaixas copies the boxes
 * into it. The checks read partly the boxes and partly the row, so that copy comes before them.
 * The row is stored either by Confirma or, when the number exists under another prefix and is
 * copied, by verificaOutroPrefixo. Both ways set entregue_, which bars a second storing, and end
 * in entrega.
 */
#include "gdlumo/ui/declaracao/TfmNovaDecl.h"

#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/cadastro/NovoEstabelecimento.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasEstabelecimento.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/data/ugTextos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TDigitacao.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/declaracao/TfmTipoInscricao.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/fim/FormulariosPendentes.h"
#include "platform/text/Cp1252.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace gdlumo {

namespace {

TfmNovaDecl* instancia = nullptr;

// The number is typed in fourteen plain places, since it may still turn out to be of either kind.
// mostraNumero sets the punctuated mask once it has been checked.
const QString kMascaraDigitacao = QStringLiteral("99999999999999;0;_");
const QString kMascaraCnpj = QStringLiteral("99\\.999\\.999\\/9999\\-99;0;_");
const QString kMascaraCei = QStringLiteral("99\\.999\\.999\\.999\\-9;0;_");
const QString kMascaraCeiVinculado = QStringLiteral("999999999999;0;_");

std::string texto(const QString& q) { return TextoDaCaixa(q); }
QString qtexto(const std::string& s) { return platform::cp1252ToQString(s); }

// A 14-character CEI shown in a 12-place box: the CEI behind its "00".
std::string paraDozeLugares(const std::string& valor) {
  // "00123456789012" gives "123456789012"; other lengths come back unchanged. A CNPJ may begin
  // with "00" as well, so this is for numbers known to be shown as CEI.
  return valor.size() == 14 && valor.compare(0, 2, "00") == 0 ? valor.substr(2) : valor;
}

void desmarca(std::initializer_list<QRadioButton*> botoes) {
  for (QRadioButton* b : botoes) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
}

// With neither button checked the first one is the answer, so a refusal has a place to send the
// focus.
QRadioButton* marcadoOuPrimeiro(QRadioButton* primeiro, QRadioButton* segundo) {
  return segundo->isChecked() ? segundo : primeiro;
}

} // namespace

TfmNovaDecl* fmNovaDecl() { return instancia; }

TfmNovaDecl::TfmNovaDecl(QWidget* parent) : TDialogoCadeia(parent) {
  instancia = this;
  setObjectName(QStringLiteral("fmNovaDecl"));
  setWindowTitle(QString::fromUtf8("GDLumo - Nova Declaração"));
  convencoes_ = new TConvencoesFormulario(this);

  auto* coluna = new QVBoxLayout(this);
  auto* painel = new QGroupBox(QString::fromUtf8("Informações Iniciais do Estabelecimento"), this);
  coluna->addWidget(painel, 1);
  auto* grade = new QGridLayout(painel);
  ano_ = new QLabel(painel);
  ano_->setObjectName(QStringLiteral("pnAno"));
  ano_->setAlignment(Qt::AlignCenter);
  QFont negrito = ano_->font();
  negrito.setBold(true);
  ano_->setFont(negrito);
  grade->addWidget(ano_, 0, 0, 1, 5);

  auto* gbTipo = new QGroupBox(QString::fromUtf8("Tipo de Inscrição"), painel);
  gbTipo->setObjectName(QStringLiteral("rgTipoInscricao"));
  auto* linhaTipo = new QHBoxLayout(gbTipo);
  cnpj_ = new QRadioButton(QStringLiteral("CNPJ"), gbTipo);
  cnpj_->setObjectName(QStringLiteral("rbCnpj"));
  cei_ = new QRadioButton(QStringLiteral("CEI"), gbTipo);
  cei_->setObjectName(QStringLiteral("rbCei"));
  linhaTipo->addWidget(cnpj_);
  linhaTipo->addWidget(cei_);
  linhaTipo->addStretch();
  grupoTipo_ = new QButtonGroup(this);
  grupoTipo_->addButton(cnpj_);
  grupoTipo_->addButton(cei_);
  grade->addWidget(gbTipo, 1, 0, 1, 2);

  // The buddy makes the Alt key of the label move the focus to its box, so the letters marked with
  // & must differ within the window.
  auto rotulo = [&](const char* textoRotulo, QWidget* caixa, int linhaGrade, int colunaGrade) {
    auto* l = new QLabel(QString::fromUtf8(textoRotulo), painel);
    l->setBuddy(caixa);
    grade->addWidget(l, linhaGrade, colunaGrade);
    return l;
  };
  inscricao_ = new TCaixaMascara(painel);
  inscricao_->setObjectName(QStringLiteral("deInscricao"));
  prefixo_ = new QLineEdit(painel);
  prefixo_->setObjectName(QStringLiteral("dePrefixo"));
  prefixo_->setMaxLength(2);
  ForcaMaiusculas(prefixo_);
  ceiVinculado_ = new TCaixaMascara(kMascaraCeiVinculado, painel);
  ceiVinculado_->setObjectName(QStringLiteral("deCeiVinc"));
  razao_ = new QLineEdit(painel);
  razao_->setObjectName(QStringLiteral("deRazao"));
  razao_->setMaxLength(52);
  ForcaMaiusculas(razao_);
  usoEmpresa_ = new QLineEdit(painel);
  usoEmpresa_->setObjectName(QStringLiteral("deUsoEmpresa"));
  usoEmpresa_->setMaxLength(12);
  ForcaMaiusculas(usoEmpresa_);

  rotulo("CNPJ/C&EI", inscricao_, 2, 0);  // Alt+C is "&Cancelar"
  grade->addWidget(inscricao_, 2, 1);
  rotulo("&Prefixo", prefixo_, 2, 2);
  grade->addWidget(prefixo_, 2, 3);
  rotuloCeiVinculado_ = rotulo("CEI &Vinculado", ceiVinculado_, 3, 0);
  grade->addWidget(ceiVinculado_, 3, 1);
  rotulo("&Razão Social", razao_, 4, 0);
  grade->addWidget(razao_, 4, 1, 1, 4);
  rotulo("&Identificação para uso exclusivo da empresa", usoEmpresa_, 5, 0);
  grade->addWidget(usoEmpresa_, 5, 1);

  tipoLumo_ = new QGroupBox(QString::fromUtf8("Tipo de Declaração"), painel);
  tipoLumo_->setObjectName(QStringLiteral("dgTipoLumo"));
  auto* linhaLumo = new QHBoxLayout(tipoLumo_);
  comEmpregados_ = new QRadioButton(QStringLiteral("Com Empregados"), tipoLumo_);
  comEmpregados_->setObjectName(QStringLiteral("rbComEmpregados"));
  semEmpregados_ = new QRadioButton(QStringLiteral("Sem Empregados"), tipoLumo_);
  semEmpregados_->setObjectName(QStringLiteral("rbSemEmpregados"));
  linhaLumo->addWidget(comEmpregados_);
  linhaLumo->addWidget(semEmpregados_);
  linhaLumo->addStretch();
  // The two questions side by side under the boxes, whatever their columns.
  auto* perguntas = new QHBoxLayout;
  perguntas->addWidget(tipoLumo_);
  grade->addLayout(perguntas, 6, 0, 1, 5);
  atividade_ = new QGroupBox(QString::fromUtf8("Estabelecimento/entidade exerceu atividade no ano-base?"), painel);
  atividade_->setObjectName(QStringLiteral("dgEmAtividade"));
  auto* linhaAtividade = new QHBoxLayout(atividade_);
  atividadeSim_ = new QRadioButton(QStringLiteral("Sim"), atividade_);
  atividadeSim_->setObjectName(QStringLiteral("rbAtividadeSim"));
  atividadeNao_ = new QRadioButton(QString::fromUtf8("Não"), atividade_);
  atividadeNao_->setObjectName(QStringLiteral("rbAtividadeNao"));
  linhaAtividade->addWidget(atividadeSim_);
  linhaAtividade->addWidget(atividadeNao_);
  linhaAtividade->addStretch();
  perguntas->addWidget(atividade_, 1);
  // Boxes as wide as what they hold.
  LarguraDoTexto(inscricao_, QStringLiteral("00.000.000/0000-00"));
  LarguraDoTexto(prefixo_, QStringLiteral("MM"));
  LarguraDoTexto(ceiVinculado_, QStringLiteral("00.000.000.000-0"));
  LarguraDoTexto(usoEmpresa_, QString(12, QLatin1Char('M')));
  grade->setColumnStretch(4, 1);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  ok_ = new QPushButton(QStringLiteral("&Ok"), this);
  ok_->setObjectName(QStringLiteral("btOk"));
  cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar_->setObjectName(QStringLiteral("BtCancelar"));
  for (QPushButton* b : {ok_, cancelar_}) botoes->addWidget(b);
  coluna->addLayout(botoes);

  // Help contexts; a radio group's context is on each of its items.
  for (QRadioButton* b : {cnpj_, cei_}) b->setProperty("helpContext", 115);
  for (QRadioButton* b : {comEmpregados_, semEmpregados_}) b->setProperty("helpContext", 27);
  for (QRadioButton* b : {atividadeSim_, atividadeNao_}) b->setProperty("helpContext", 171);
  inscricao_->setProperty("helpContext", 28);
  prefixo_->setProperty("helpContext", 29);
  ceiVinculado_->setProperty("helpContext", 30);
  razao_->setProperty("helpContext", 117);
  usoEmpresa_->setProperty("helpContext", 32);

  QWidget* ordem[] = {cnpj_,  cei_,       inscricao_,     prefixo_, ceiVinculado_, razao_, usoEmpresa_,
                      comEmpregados_, semEmpregados_, atividadeSim_, atividadeNao_, ok_, cancelar_};
  for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

  // Leaving a field checks it, unless the user goes to Cancel or to the
  // declaration kind.
  convencoes_->DefineBotaoCancelar(cancelar_);
  digitacao_ = new TDigitacao(this, {inscricao_, prefixo_, ceiVinculado_, razao_, usoEmpresa_});
  convencoes_->IsentaDestino(tipoLumo_);
  // The boxes go to the row first, because numero() reads the row. An empty number may be left
  // behind here; "&Ok" still checks it.
  convencoes_->Verificacao(inscricao_, [this] {
    gravaCaixas();
    return numero().empty() || verificaNumero();
  });
  // true marks the leaving of the box. The check then also looks for the same number under another
  // prefix, which can store a copy and end the work in this window.
  convencoes_->Verificacao(prefixo_, [this] {
    gravaCaixas();
    return verificaPrefixo(true);
  });
  // An empty linked CEI passes without a check.
  convencoes_->Verificacao(ceiVinculado_, [this] {
    gravaCaixas();
    if (!Apara(linha().value("CoCgcVinculado")).empty() && !verificaCeiVinculado()) return false;
    // Going on, the name follows; going back, the focus goes where the
    // clerk sent it.
    if (convencoes_->SegueAdiante()) razao_->setFocus(Qt::TabFocusReason);
    return true;
  });
  convencoes_->Verificacao(razao_, [this] {
    gravaCaixas();
    // An empty name may be left for later, since verificaTodos runs verificaNome without this
    // exception.
    if (!razao_->text().trimmed().isEmpty() && !verificaNome()) return false;
    // Shown at each leaving that was not refused, also when the name is empty.
    MostraMensagemCodigo("3625");
    if (convencoes_->SegueAdiante()) usoEmpresa_->setFocus(Qt::TabFocusReason);
    return true;
  });
  convencoes_->Verificacao(usoEmpresa_, [this] {
    gravaCaixas();
    return verificaUso();
  });
  // The signal covers the whole application, so focoMudou has to sort out the changes that concern
  // this window.
  connect(qApp, &QApplication::focusChanged, this, &TfmNovaDecl::focoMudou);

  // These handlers use clicked, which setChecked does not emit. Filling the window by code
  // therefore neither writes the row through them nor brings up the notice for "Sem Empregados".
  connect(cnpj_, &QRadioButton::clicked, this, [this] { linha().setValue("InInscrEstabelecimento", "1"); });
  connect(cei_, &QRadioButton::clicked, this, [this] { linha().setValue("InInscrEstabelecimento", "3"); });
  connect(comEmpregados_, &QRadioButton::clicked, this, [this] {
    linha().setValue("InLumoNegEstabelecimento", "0");
    atividade_->setEnabled(false);
  });
  connect(semEmpregados_, &QRadioButton::clicked, this, [this] {
    linha().setValue("InLumoNegEstabelecimento", "1");
    MostraAvisoSemEmpregados(this);
    atividade_->setEnabled(true);
  });
  connect(atividadeSim_, &QRadioButton::clicked, this, [this] { linha().setValue("InAtividadeAnoBase", "1"); });
  connect(atividadeNao_, &QRadioButton::clicked, this, [this] { linha().setValue("InAtividadeAnoBase", "2"); });
  connect(ok_, &QPushButton::clicked, this, &TfmNovaDecl::Confirma);
  connect(cancelar_, &QPushButton::clicked, this, &TfmNovaDecl::Cancela);

  resize(760, 360);
  AplicaRegraTela(this, QSize(880, 400));
  TamanhoFixo(this);
}

TfmNovaDecl::~TfmNovaDecl() {
  // Closing the window moves the focus: nothing of it may run any more.
  disconnect(qApp, nullptr, this, nullptr);
  // A newer window may have taken the pointer already, and then it must stay.
  if (instancia == this) instancia = nullptr;
}

// The row being entered lives in the shared data module. A missing module throws, so callers use
// the reference without a test.
platform::table::Table& TfmNovaDecl::linha() const {
  TdmEntradaDados* dm = dmEntradaDados();
  if (!dm) throw std::logic_error("TdmEntradaDados does not exist");
  return dm->ta8Empresa;
}

void TfmNovaDecl::showEvent(QShowEvent* evento) {
  TDialogoCadeia::showEvent(evento);
  CentraJanela(this);
  // The window can be hidden and shown again while it runs. A second pass would cancel the row and
  // lose what was typed.
  if (iniciada_) return;
  iniciada_ = true;
  // Filling the boxes and moving the focus below must not set off the checks of a row that is
  // still empty.
  convencoes_->SuspendeVerificacoes(true);
  LimpaEdicoes(this);
  platform::table::Table& t = linha();
  if (!t.active()) t.open();
  // The table is shared: an insert or edit left open in it is given up before the new row is
  // appended.
  if (t.state() == platform::table::TableState::Insert || t.state() == platform::table::TableState::Edit)
    t.cancel();
  t.append();
  ceiVinculado_->setReadOnly(true);
  // Comes after append, as the linked CEI is written to the row only in Insert or Edit state.
  mostraCeiVinculado(false);
  anoBase_ = std::to_string(ParametrosPrograma().AnoBasePrograma);
  t.setValue("AnBase", anoBase_);
  ano_->setText(QStringLiteral("Declaração Ano-Base ") + qtexto(anoBase_));
  t.setValue("InLumoNegEstabelecimento", "0");
  t.setValue("CoCgcVinculado", "");
  inscricao_->DefineMascara(QString());
  t.setValue("InAtividadeAnoBase", "1");
  comEmpregados_->setChecked(true);
  atividadeSim_->setChecked(true);
  atividade_->setEnabled(false);
  desmarca({cnpj_, cei_});
  cnpj_->setFocus(Qt::OtherFocusReason);
  // Taken with the defaults in place but before kept boxes are put back, so that text brought back
  // counts as typed in DigitadoNoFim.
  aoMostrar_ = CaixasDaJanela(this);
  // Opened with what an end kept: the boxes show it, for the clerk to go on.
  if (auto pendente = TomaPendente("NovaDeclaracao")) retoma(pendente->caixas);
  convencoes_->SuspendeVerificacoes(false);
}

void TfmNovaDecl::retoma(const std::map<std::string, std::string>& caixas) {
  // The linked box is normally enabled by verificaNumero, which does not run here. A kept value
  // shows that it was enabled before.
  if (const auto vinculado = caixas.find("deCeiVinc"); vinculado != caixas.end() && !vinculado->second.empty())
    mostraCeiVinculado(true);
  DefineCaixasDaJanela(this, caixas);
  platform::table::Table& t = linha();
  // Brings the row level with the radio buttons, as the click handlers do when the user chooses.
  // With no kind chosen the field is left alone.
  if (!tipo().empty()) t.setValue("InInscrEstabelecimento", tipo());
  const bool sem = semEmpregados_->isChecked();
  t.setValue("InLumoNegEstabelecimento", sem ? "1" : "0");
  atividade_->setEnabled(sem);
  t.setValue("InAtividadeAnoBase", atividadeNao_->isChecked() ? "2" : "1");
  gravaCaixas();
  // Typed, as far as leaving without writing is concerned.
  for (QLineEdit* caixa : {static_cast<QLineEdit*>(razao_), static_cast<QLineEdit*>(inscricao_), prefixo_,
                           static_cast<QLineEdit*>(ceiVinculado_), usoEmpresa_})
    if (!caixa->text().isEmpty()) digitacao_->Digitou(caixa);
  focaTipo();
}

bool TfmNovaDecl::DigitadoNoFim() const { return AbertoNoFim() && CaixasDaJanela(this) != aoMostrar_; }

TFormularioPendente TfmNovaDecl::Pendente() const { return {"NovaDeclaracao", {}, CaixasDaJanela(this)}; }

// The codes are the ones the click handlers write to InInscrEstabelecimento. Empty means that no
// kind is chosen yet.
std::string TfmNovaDecl::tipo() const {
  if (cnpj_->isChecked()) return "1";
  if (cei_->isChecked()) return "3";
  return {};
}

std::string TfmNovaDecl::numero() const { return Apara(linha().value("CoCgcCeiEstabelecimento")); }

// The rules and the key searches get twelve digits with "00" in front: "123456789012" becomes
// "00123456789012". Other lengths go through as they are, and the rules judge them.
std::string TfmNovaDecl::formaRegra() const {
  std::string n = numero();
  return n.size() == 12 ? "00" + n : n;
}

void TfmNovaDecl::gravaCaixas() {
  platform::table::Table& t = linha();
  // Once the row has been posted or the table closed there is nothing to write to, though a box
  // may still be left.
  if (t.state() != platform::table::TableState::Insert && t.state() != platform::table::TableState::Edit) return;
  t.setValue("CoCgcCeiEstabelecimento", texto(inscricao_->Valor()));
  t.setValue("NuPrefixoEstabelecimento", texto(prefixo_->text()));
  t.setValue("CoCgcVinculado", texto(ceiVinculado_->Valor()));
  t.setValue("NoRazaoEstabelecimento", texto(razao_->text()));
  t.setValue("TxUsoEstabelecimento", texto(usoEmpresa_->text()));
}

// After a copy: the boxes show the row.
void TfmNovaDecl::carregaCaixas() {
  // The boxes are set by code from a row still to be checked, so the checks on leaving a box stay
  // off until the end.
  convencoes_->SuspendeVerificacoes(true);
  platform::table::Table& t = linha();
  std::string n = numero();
  // The mask in use decides the form: under the CEI mask a leading "00" is dropped, otherwise the
  // number is shown as it is in the row.
  inscricao_->DefineValor(qtexto(inscricao_->MascaraAntiga() == kMascaraCei ? paraDozeLugares(n) : n));
  prefixo_->setText(qtexto(t.value("NuPrefixoEstabelecimento")));
  std::string vinculado = Apara(t.value("CoCgcVinculado"));
  // A linked CEI made of zeros counts as none and leaves the box empty.
  ceiVinculado_->DefineValor(EhTudoZero(vinculado) ? QString() : qtexto(paraDozeLugares(vinculado)));
  razao_->setText(qtexto(t.value("NoRazaoEstabelecimento")));
  usoEmpresa_->setText(qtexto(t.value("TxUsoEstabelecimento")));
  bool sem = t.value("InLumoNegEstabelecimento") == "1";
  (sem ? semEmpregados_ : comEmpregados_)->setChecked(true);
  // setChecked does not run the click handlers, so the activity question is enabled or disabled
  // here.
  atividade_->setEnabled(sem);
  (t.value("InAtividadeAnoBase") == "2" ? atividadeNao_ : atividadeSim_)->setChecked(true);
  convencoes_->SuspendeVerificacoes(false);
}

void TfmNovaDecl::focaTipo() { marcadoOuPrimeiro(cnpj_, cei_)->setFocus(Qt::OtherFocusReason); }

void TfmNovaDecl::focoMudou(QWidget* antigo, QWidget* novo) {
  // Does nothing after the handover, or when the focus has already moved on from novo by the time
  // this runs.
  if (entregue_ || !isVisible() || !novo || QApplication::focusWidget() != novo) return;
  // Back from a box over this window (a question, a message), the box holds
  // what was typed there: only coming from another control is it filled
  // from the row for typing.
  if (!antigo || !isAncestorOf(antigo)) return;
  if (novo == inscricao_) {
    // The punctuated number gives way to plain digits, taken from the row. A CEI that was shown in
    // twelve places comes back in the length the row holds.
    inscricao_->DefineMascara(kMascaraDigitacao);
    inscricao_->DefineValor(qtexto(numero()));
    // Going to the number with no kind chosen brings message 0050 and sends the focus back to the
    // kind.
    verificaTipoEscolhido();
  } else if (novo == ceiVinculado_) {
    std::string vinculado = Apara(linha().value("CoCgcVinculado"));
    ceiVinculado_->DefineMascara(kMascaraCeiVinculado);
    ceiVinculado_->DefineValor(EhTudoZero(vinculado) ? QString() : qtexto(paraDozeLugares(vinculado)));
    // mostraCeiVinculado leaves the box writable only when it is enabled, and a disabled box
    // cannot take the focus that leads here.
    ceiVinculado_->setReadOnly(false);
  }
}

// Disabling also empties the box and the row, so a linked CEI entered for one number does not stay
// behind when the next number allows none.
void TfmNovaDecl::mostraCeiVinculado(bool habilitado) {
  if (!habilitado) {
    ceiVinculado_->clear();
    platform::table::Table& t = linha();
    if (t.state() == platform::table::TableState::Insert || t.state() == platform::table::TableState::Edit)
      t.setValue("CoCgcVinculado", "");
  }
  ceiVinculado_->setEnabled(habilitado);
  ceiVinculado_->setReadOnly(!habilitado);
  rotuloCeiVinculado_->setEnabled(habilitado);
}

// The mask is set before the value. With "00123456789012" the CNPJ mask gets the fourteen
// characters and the CEI mask gets "123456789012".
void TfmNovaDecl::mostraNumero(bool cnpj) {
  std::string n = numero();
  inscricao_->DefineMascara(cnpj ? kMascaraCnpj : kMascaraCei);
  inscricao_->DefineValor(qtexto(cnpj ? n : paraDozeLugares(n)));
}

// The answer is false in each case, so a check can show its message, name the control for the
// focus and fail in one return.
bool TfmNovaDecl::recusa(const std::string& mensagem, QWidget* foco) {
  MostraMensagemCodigo(mensagem);
  convencoes_->RecusaEm(foco);
  return false;
}

bool TfmNovaDecl::verificaTipoEscolhido() {
  if (!tipo().empty()) return true;
  MostraMensagemCodigo("0050");
  desmarca({cnpj_, cei_});
  convencoes_->RecusaEm(cnpj_);
  return false;
}

// Checks the number against the chosen kind first, then classifies it without the kind. "0051"
// takes the CNPJ mask and allows a linked CEI, "0052" takes the CEI mask and allows none, and with
// "0050" the chosen kind decides the mask. Other codes are refused and serve as the message
// number.
bool TfmNovaDecl::verificaNumero() {
  const std::string n = numero();
  const std::string regra = formaRegra();
  std::string r = ValidaCnpjCeiPorTipo(campo::Inscricao{regra}, campo::TipoInscricao{tipo()});
  // The code is left here before any refusal. If the number passes, the classification below
  // replaces it.
  TipoInscricaoEscolhida() = r;
  if (r != "0000") return recusa(r, marcadoOuPrimeiro(cnpj_, cei_));
  std::string classe = ValidaCnpjCei(regra);
  TipoInscricaoEscolhida() = classe;
  if (classe == "0051") {
    // The rule saw the padded form, so the typed length needs its own test: twelve digits that
    // classify as "0051" once "00" is in front are refused with 1003.
    if (n.size() != 14) {
      mostraCeiVinculado(false);
      return recusa("1003", inscricao_);
    }
    mostraCeiVinculado(true);
    mostraNumero(true);
  } else if (classe == "0052") {
    if (n.size() != 12) {
      mostraCeiVinculado(false);
      return recusa("1004", inscricao_);
    }
    mostraCeiVinculado(false);
    mostraNumero(false);
  } else if (classe == "0050") {
    // Here the length, not the chosen kind, decides about the linked CEI: fourteen digits enable
    // it and twelve disable it.
    if (n.size() == 14) {
      mostraCeiVinculado(true);
      mostraNumero(tipo() == "1");
    } else if (n.size() == 12) {
      mostraCeiVinculado(false);
      mostraNumero(tipo() == "1");
    }
  } else {
    mostraCeiVinculado(false);
    return recusa(classe, inscricao_);
  }
  return true;
}

bool TfmNovaDecl::verificaTipoDeclaracao() {
  std::string r = ValidaCnpjCeiPorTipo(campo::Inscricao{formaRegra()}, campo::TipoInscricao{tipo()});
  // The same rule as in verificaNumero, but a refusal here goes to the number box instead of the
  // kind.
  if (r != "0000") return recusa(r, inscricao_);
  // An empty linked CEI reaches the rule as "00", and one of twelve digits as fourteen characters.
  r = ValidaNegativaInscricao(campo::IndicadorNegativa{linha().value("InLumoNegEstabelecimento")},
                              campo::TipoInscricao{tipo()},
                              campo::CeiVinculado{"00" + linha().value("CoCgcVinculado")});
  if (r != "0000") return recusa(r, marcadoOuPrimeiro(comEmpregados_, semEmpregados_));
  return true;
}

// An empty prefix becomes "00" in both the box and the row. saindo is false when called from
// verificaTodos; otherwise verificaOutroPrefixo, which itself runs verificaTodos, would be entered
// again.
bool TfmNovaDecl::verificaPrefixo(bool saindo) {
  std::string p = Apara(texto(prefixo_->text()));
  if (!p.empty()) {
    std::string r = ValidaPrefixo(p);
    if (r != "0000") return recusa(r, prefixo_);
  } else {
    p = "00";
    prefixo_->setText(QStringLiteral("00"));
  }
  linha().setValue("NuPrefixoEstabelecimento", p);
  // Without a number there is no key to look for yet.
  if (numero().empty()) return true;
  if (!verificaChaveLivre()) return false;
  return !saindo || verificaOutroPrefixo();
}

// The key must be free. Leaving the prefix and "&Ok" both look: a stored key
// would otherwise reach the post.
bool TfmNovaDecl::verificaChaveLivre() {
  const std::string numeroBusca = formaRegra();
  auto existente = TipoDaChaveExistente(linha().database(), anoBase_, numeroBusca,
                                        linha().value("NuPrefixoEstabelecimento"));
  if (!existente) return true;
  // A stored key of the same kind is refused with 1000. One of the other kind is refused as well,
  // but message 1009 appears only when the number is valid as both.
  if (*existente == tipo()) return recusa("1000", prefixo_);
  if (ValidaCnpjCei(numeroBusca) == "0050") MostraMensagemCodigo("1009");
  convencoes_->RecusaEm(prefixo_);
  return false;
}

// Looks for the same number under another prefix and, if it is of the same kind, copies that
// establishment and stores the copy at once. Answers true when the prefix box may be left, whether
// or not anything was copied.
bool TfmNovaDecl::verificaOutroPrefixo() {
  const std::string numeroBusca = formaRegra();
  auto outro = EstabelecimentoOutroPrefixo(linha().database(), anoBase_, numeroBusca);
  if (!outro) return true;
  std::string tipoOutro;
  // The record found is a list of field names and values. Without the kind field tipoOutro stays
  // empty and counts as a different kind.
  for (const auto& [campo, valor] : *outro)
    if (platform::table::sameName(campo, "InInscrEstabelecimento")) tipoOutro = valor;
  if (tipoOutro != tipo()) {
    // Another kind under the same number: a different establishment only
    // when the number is valid as both.
    if (ValidaCnpjCei(numeroBusca) != "0050") return recusa("1003", prefixo_);
    return true;
  }
  // An answer other than "mrNo" asks for the complete copy. Even "mrNo" goes on to copy and store,
  // just with completa false.
  bool completa = MostraMensagemCodigo("1001") != "mrNo";
  CopiaOutroPrefixo(linha(), *outro, numero(), completa);
  carregaCaixas();
  // On a refusal the copied values stay in the boxes for correction, and nothing has been posted.
  if (!verificaTodos()) return false;
  // The copy stands as it is: the other fields keep what was copied, or
  // nothing.
  platform::table::Table& t = linha();
  // The number takes its stored form before chave_ is read, so the key matches the row that is
  // posted.
  t.setValue("CoCgcCeiEstabelecimento", InscricaoArmazenada(numero()));
  chave_ = {anoBase_, t.value("CoCgcCeiEstabelecimento"), t.value("NuPrefixoEstabelecimento")};
  t.post();
  t.refresh();
  t.close();
  entregue_ = true;
  convencoes_->SuspendeVerificacoes(true);
  // This runs inside the check on leaving the prefix box. entrega hides the window and opens a
  // modal form, so it waits until the focus change is over.
  QTimer::singleShot(0, this, &TfmNovaDecl::entrega);
  return true;
}

bool TfmNovaDecl::verificaCeiVinculado() {
  const std::string vinculado = Apara(linha().value("CoCgcVinculado"));
  // Zeros count as no linked CEI: the box is emptied and the check passes.
  if (vinculado.empty() || EhTudoZero(vinculado)) {
    ceiVinculado_->clear();
    return true;
  }
  // As with the main number, twelve digits get "00" in front: "123456789012" is checked as
  // "00123456789012".
  const std::string forma = vinculado.size() == 14 ? vinculado : "00" + vinculado;
  std::string r = ValidaCeiVinculado(forma);
  if (r != "0000") return recusa(r, ceiVinculado_);
  r = ValidaVinculadoInscricaoCei(campo::TipoInscricao{tipo()}, campo::CeiVinculado{vinculado});
  if (r != "0000") return recusa(r, ceiVinculado_);
  // The punctuated form comes after the two rules on the linked CEI itself. The rule below may
  // still refuse, and then the focus goes to the declaration kind.
  ceiVinculado_->DefineMascara(kMascaraCei);
  ceiVinculado_->DefineValor(qtexto(paraDozeLugares(forma)));
  r = ValidaNegativaInscricao(campo::IndicadorNegativa{linha().value("InLumoNegEstabelecimento")},
                              campo::TipoInscricao{tipo()}, campo::CeiVinculado{forma});
  if (r != "0000") return recusa(r, marcadoOuPrimeiro(comEmpregados_, semEmpregados_));
  return true;
}

bool TfmNovaDecl::verificaNome() {
  std::string nome = texto(razao_->text());
  std::string r = ValidaRazaoSocial(nome, campo::Inscricao{formaRegra()});
  // Code "0053" sends the focus to the number; other refusals stay at the name.
  if (r != "0000") return recusa(r, r == "0053" ? static_cast<QWidget*>(inscricao_) : razao_);
  // The box and the row both take nome as it stands after the rule has had it.
  razao_->setText(qtexto(nome));
  linha().setValue("NoRazaoEstabelecimento", nome);
  return true;
}

bool TfmNovaDecl::verificaUso() {
  std::string r = ValidaTextoUso(texto(usoEmpresa_->text()));
  if (r != "0000") return recusa(r, usoEmpresa_);
  return true;
}

// The order matters: the number is checked against the kind, and the key search in verificaPrefixo
// needs a checked number. The chain stops at the first refusal, so its message and its focus are
// not overlaid by a later one.
bool TfmNovaDecl::verificaTodos() {
  return verificaTipoEscolhido() && verificaNumero() && verificaTipoDeclaracao() && verificaPrefixo(false) &&
         verificaCeiVinculado() && verificaNome() && verificaUso();
}

void TfmNovaDecl::grava() {
  platform::table::Table& t = linha();
  AplicaPadroesNovoEstabelecimento(t);
  // The key is read after the defaults are in the row and before the table closes, since entrega
  // needs it when the row is no longer at hand.
  chave_ = {anoBase_, t.value("CoCgcCeiEstabelecimento"), t.value("NuPrefixoEstabelecimento")};
  t.post();
  t.refresh();
  t.close();
}

void TfmNovaDecl::Confirma() {
  // Clicking "&Ok" straight from the prefix box can find the copy already stored and entrega
  // waiting; the row must not be stored again.
  if (entregue_) return;
  gravaCaixas();
  if (!verificaTodos()) return;
  grava();
  // Set after grava, so if storing throws, the window does not count as handed over.
  entregue_ = true;
  // entrega hides the window, which moves the focus; no check may run on a closed table then.
  convencoes_->SuspendeVerificacoes(true);
  entrega();
}

// The row is already stored here. Without forms the window simply ends as accepted, and with them
// it ends whatever ExibeEstabelecimento answers.
void TfmNovaDecl::entrega() {
  hide();
  if (IFormulariosCadastro* formularios = FormulariosCadastro()) formularios->ExibeEstabelecimento(chave_, true);
  Encerra(QDialog::Accepted);
}

void TfmNovaDecl::Cancela() {
  // After the handover there is nothing left to lose, so no question is asked.
  if (!entregue_ && !digitacao_->PodeSair()) return;
  if (!entregue_) {
    platform::table::Table& t = linha();
    if (t.active()) {
      // The appended row is dropped before the table closes, so that nothing of a given-up
      // declaration is posted.
      if (t.state() == platform::table::TableState::Insert) t.cancel();
      t.close();
    }
  }
  Encerra(QDialog::Rejected);
}

} // namespace gdlumo
