/*
 * Shows one beneficiary of the declaration at a time with the proof of income computed for it, and
 * stores what the user adds to that proof. CarregaComprovante picks the proof by the kind of the
 * beneficiary's number, binds the fields to the proof's own members and lets MostraFichas decide
 * which pages appear. Leaving a beneficiary follows a fixed order: PodeSair checks the deductions,
 * GravaComprovante stores a changed proof, and then the shared beneficiary object moves on and the
 * proof is loaded anew. A beneficiary positioned without its proof is marked by pendente_ and
 * loaded when the page is entered or shown. The fields must let go of a proof before it is
 * destroyed, which Libera sees to.
 */
#include "vesk2010/ui/fichas/FComprovante.h"

#include "platform/text/Cp1252.h"
#include "platform/forms/FocusRouting.h"
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridComprPJ.h"
#include "vesk2010/ui/edicao/VeskGridRendParcial.h"
#include "vesk2010/ui/edicao/VeskMemo.h"
#include "vesk2010/ui/fichas/BotoesRegistro.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

constexpr int kLarguraValor = 130;

// Help contexts of the pages, in their order (the IN4 page's by nature).
constexpr int kContextos[8] = {14000, 14010, 14020, 14030, 14002, 14033, 14036, 14048};

// Indexed by the Pagina values, as are kContextos and kLegendas. The three arrays must keep one
// order, because Monta walks them by number while the other methods reach the pages by name.
const char* const kNomesPaginas[8] = {"RendTributaveis",   "RendIsentos",       "TribExclusiva",
                                      "InformacoesPF",     "NaturezaPJ",        "InfComplementares",
                                      "InfComplementaresIN4", "ComprovanteVazio"};
// The ampersands give the tabs their Alt keys. MostraFichas replaces the captions of the two
// complementary-information pages, so these are their starting texts.
const char* const kLegendas[8] = {"Re&ndimentos tributáveis",
                                  "Rendimentos i&sentos",
                                  "Tributação &exclusiva",
                                  "Inf&ormações",
                                  "&Natureza do rendimento",
                                  "Infor&mações complementares - Retenções IR de PJ para PJ",
                                  "Inf. comp&lementares - Retenções órgãos públicos e estatais",
                                  "Comprovante vazio"};

QLabel* Rotulo(const QString& texto, QWidget* pai, bool quebra = true) {
  auto* l = new QLabel(texto, pai);
  l->setWordWrap(quebra);
  l->setStyleSheet(QStringLiteral("color: #000080;"));
  return l;
}

// Read-only fields show in the button-face colour and are left out of Tab.
void SomenteLeitura(TVeskEdit* e, bool somenteLeitura) {
  // Works in both directions: with false the base colour comes back from the application's
  // palette, so DeducoesSomenteLeitura can switch the same fields at each entry. A click still
  // reaches a read-only field; for the amounts EntradaSomenteLeitura then sends the focus on.
  e->setReadOnly(somenteLeitura);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, somenteLeitura ? p.color(QPalette::Button) : QApplication::palette(e).color(QPalette::Base));
  e->setPalette(p);
  e->setFocusPolicy(somenteLeitura ? Qt::ClickFocus : Qt::StrongFocus);
}

TVeskEdit* Valor(const char* nome, QWidget* pai, bool somenteLeitura) {
  auto* e = new TVeskEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->DefineTipoDeDado(TTipoDeDado::Numerico);
  e->setMaxLength(14);
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  e->setFixedWidth(Escalado(kLarguraValor, e));
  SomenteLeitura(e, somenteLeitura);
  return e;
}

TVeskMemo* NovoMemo(const char* nome, QWidget* pai, int maximo) {
  auto* m = new TVeskMemo(pai);
  m->setObjectName(QString::fromLatin1(nome));
  m->DefineMaxLength(maximo);
  return m;
}

// The lines of a field and the label before each, in a grid of the page.
QGridLayout* Grade(QWidget* pagina) {
  auto* g = new QGridLayout(pagina);
  g->setColumnStretch(0, 1);
  g->setHorizontalSpacing(Escalado(8, pagina));
  return g;
}

void Linha(QGridLayout* g, const QString& texto, QWidget* campo) {
  // The row count is the next free row, so calls stack the lines in the order they are made. Qt
  // reports one row even for an empty grid, so the first line lands in row 1. The grid must
  // already sit on its page, since the label takes its parent from it.
  const int linha = g->rowCount();
  auto* l = Rotulo(texto, g->parentWidget());
  l->setBuddy(campo);
  g->addWidget(l, linha, 0);
  g->addWidget(campo, linha, 1, Qt::AlignTop);
}

} // namespace

// --- building --------------------------------------------------------------------------------

TFrComprovante::TFrComprovante(QWidget* parent) : TPaginaEditor(QString(), parent) {
  setObjectName(QStringLiteral("FrComprovante"));
  auto* l = static_cast<QVBoxLayout*>(layout());
  // The base page's layout is reused, so it is emptied first. Deleting a layout item does not
  // delete the widget it holds; the title would stay on the page without a place if it were not
  // hidden.
  titulo_->hide();
  while (QLayoutItem* item = l->takeAt(0)) delete item;
  Monta();
  LigaEventos();
  platform::forms::setEnterHandler(this, [this] { FrameEnter(); });
  // Returns true whatever the check said. A refusal takes effect through SaiDoComprovante, which
  // puts the focus back on the first deduction.
  platform::forms::setExitHandler(this, [this] {
    FrameExit();
    return true;
  });
}

// The proofs are members and die before the base class deletes the child fields, so the fields
// have to be unbound here or they would outlive the data they point to.
TFrComprovante::~TFrComprovante() { Libera(); }

void TFrComprovante::Monta() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  v->setContentsMargins(Escalado(4, this), Escalado(4, this), Escalado(4, this), Escalado(4, this));
  lblAviso_ = new QLabel(
      u("As informações desta ficha  somente serão utilizadas para emissão dos comprovantes de rendimentos"), this);
  lblAviso_->setObjectName(QStringLiteral("lblAviso"));
  lblAviso_->setWordWrap(true);
  lblAviso_->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
  v->addWidget(lblAviso_);
  v->addWidget(MontaBeneficiario());

  pageControl1_ = new TPaginasMultiLinha(this);
  pageControl1_->setObjectName(QStringLiteral("PageControl1"));
  // All pages are made before any is filled, because the builders find them in paginas_. They join
  // the control afterwards in index order, so that a tab's index equals its Pagina value, on which
  // every later call relies.
  for (int i = 0; i < 8; ++i) {
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(kNomesPaginas[i]));
    DefineContextoAjuda(p, kContextos[i]);
    paginas_[i] = p;
  }
  MontaTributaveis();
  MontaIsentos();
  MontaExclusiva();
  MontaInformacoesPF();
  MontaPJ();
  MontaVazio();
  for (int i = 0; i < 8; ++i) pageControl1_->addTab(paginas_[i], u(kLegendas[i]));
  DefineContextoAjuda(pageControl1_, 14000);
  v->addWidget(pageControl1_, 1);
}

QWidget* TFrComprovante::MontaBeneficiario() {
  pnBeneficiario_ = new QWidget(this);
  pnBeneficiario_->setObjectName(QStringLiteral("PnBeneficiario"));
  auto* g = new QGridLayout(pnBeneficiario_);
  g->setContentsMargins(0, Escalado(4, this), 0, Escalado(4, this));
  lblNi_ = Rotulo(u("CPF"), pnBeneficiario_, false);
  lblNi_->setObjectName(QStringLiteral("lblNi"));
  lblNome_ = Rotulo(u("Nome"), pnBeneficiario_, false);
  lblNome_->setObjectName(QStringLiteral("lblNome"));
  edtNiBenef_ = new TVeskEdit(pnBeneficiario_);
  edtNiBenef_->setObjectName(QStringLiteral("edtNiBenef"));
  edtNiBenef_->DefineTipoDeDado(TTipoDeDado::ApenasNumeros);
  edtNiBenef_->setFixedWidth(Escalado(150, this));
  edtNomeBenef_ = new TVeskEdit(pnBeneficiario_);
  edtNomeBenef_->setObjectName(QStringLiteral("edtNomeBenef"));
  // Shown, not typed: as the other read-only fields.
  SomenteLeitura(edtNiBenef_, true);
  SomenteLeitura(edtNomeBenef_, true);
  lblNi_->setBuddy(edtNiBenef_);
  lblNome_->setBuddy(edtNomeBenef_);
  g->addWidget(lblNi_, 0, 0);
  g->addWidget(lblNome_, 0, 1);
  g->addWidget(edtNiBenef_, 1, 0);
  g->addWidget(edtNomeBenef_, 1, 1);
  auto* botoes = new QHBoxLayout;
  botoes->setSpacing(0);
  bbFirst_ = NovoBotaoRegistro("BbFirst", TGlifo::Primeiro, u("Primeiro registro"), pnBeneficiario_);
  bbPrior_ = NovoBotaoRegistro("BbPrior", TGlifo::Anterior, u("Registro anterior"), pnBeneficiario_);
  bbNext_ = NovoBotaoRegistro("BbNext", TGlifo::Proximo, u("Próximo registro"), pnBeneficiario_);
  bbLast_ = NovoBotaoRegistro("BbLast", TGlifo::Ultimo, u("Último registro"), pnBeneficiario_);
  bbCancel_ = NovoBotaoRegistro("BbCancel", TGlifo::Desfaz, u("Desfaz preenchimento"), pnBeneficiario_);
  for (QToolButton* b : {bbFirst_, bbPrior_, bbNext_, bbLast_, bbCancel_}) {
    b->setFixedSize(Escalado(24, this), Escalado(24, this));
    botoes->addWidget(b);
  }
  // Nothing is loaded yet, so navigation starts disabled and AtualizaBotoes enables what leads
  // somewhere. The undo button stays enabled: without a beneficiary CarregaComprovante returns at
  // once.
  for (QToolButton* b : {bbFirst_, bbPrior_, bbNext_, bbLast_}) b->setEnabled(false);
  g->addLayout(botoes, 1, 2);
  g->setColumnStretch(1, 1);
  return pnBeneficiario_;
}

void TFrComprovante::MontaTributaveis() {
  QWidget* p = paginas_[RendTributaveis];
  QGridLayout* g = Grade(p);
  // The total and the tax withheld are read-only for good. The three deductions start editable,
  // and FrameEnter locks them when the declaration follows Regras2007.
  edtTotRend_ = Valor("edtTotRend", p, true);
  edtPrevOficial_ = Valor("edtPrevOficial", p, false);
  edtPrevPrivada_ = Valor("edtPrevPrivada", p, false);
  edtPensaoAlim_ = Valor("edtPensaoAlim", p, false);
  edtImpostoRetido_ = Valor("edtImpostoRetido", p, true);
  Linha(g, u("01. Total dos rendimentos (inclusive férias)"), edtTotRend_);
  Linha(g, u("02. Contribuição Previdenciária Oficial"), edtPrevOficial_);
  Linha(g, u("03. Contribuição à Previdência Privada e ao FAPI"), edtPrevPrivada_);
  Linha(g, u("04. Pensão Alimentícia (informar o beneficiário em Inf. Complementares)"), edtPensaoAlim_);
  Linha(g, u("05. Imposto de Renda Retido"), edtImpostoRetido_);
  g->setRowStretch(g->rowCount(), 1);
  // The alimony field is not given the automatic advance: its Enter goes to
  // EdtPensaoAlimPressEnter, which opens the next page.
  edtPrevOficial_->DefineAutoAvanco(true);
  edtPrevPrivada_->DefineAutoAvanco(true);
}

void TFrComprovante::MontaIsentos() {
  QWidget* p = paginas_[RendIsentos];
  QGridLayout* g = Grade(p);
  edt65anos_ = Valor("edt65anos", p, false);
  edtDiarias_ = Valor("edtDiarias", p, false);
  edtPensao_ = Valor("edtPensao", p, false);
  edtLucro_ = Valor("edtLucro", p, false);
  edtMicroempresa_ = Valor("edtMicroempresa", p, false);
  edtPDV_ = Valor("edtPDV", p, false);
  // Line 07's description before its amount.
  edtIsentoTextoOutros_ = new TVeskEdit(p);
  edtIsentoTextoOutros_->setObjectName(QStringLiteral("edtIsentoTextoOutros"));
  edtIsentoTextoOutros_->setMaxLength(60);
  edtIsentoOutros_ = Valor("edtIsentoOutros", p, false);
  Linha(g, u("01. Parcela isenta de aposentadoria, reserva, reforma e pensão (65 anos ou mais)"), edt65anos_);
  Linha(g, u("02. Diárias e ajuda de custo"), edtDiarias_);
  Linha(g, u("03. Pensão, aposentadoria ou reforma por moléstia grave ou acidente em serviço"), edtPensao_);
  Linha(g, u("04. Lucro e dividendo a partir de 1996 pago por PJ (lucro real, presumido e arbitrado)"), edtLucro_);
  Linha(g,
        u("05. Valores pagos a titular ou sócio de microempresa ou empresa de pequeno porte, exceto pro-labore, "
          "aluguéis ou serviços prestados"),
        edtMicroempresa_);
  Linha(g, u("06. Indenizações por rescisão de contrato de trabalho, inclusive a título de PDV, e acidente de trabalho"),
        edtPDV_);
  // Line 07: what it is, then its amount.
  const int linha = g->rowCount();
  // Linha cannot build this row, since the left cell holds both the label and the description. The
  // amount still goes to column 1 of the same row, in line with the amounts above it.
  auto* outros = new QHBoxLayout;
  auto* rotulo = Rotulo(u("07. Outros (especif.)"), p, false);
  rotulo->setBuddy(edtIsentoTextoOutros_);
  outros->addWidget(rotulo);
  outros->addWidget(edtIsentoTextoOutros_, 1);
  g->addLayout(outros, linha, 0);
  g->addWidget(edtIsentoOutros_, linha, 1, Qt::AlignTop);
  g->setRowStretch(g->rowCount(), 1);
  // The last amount is left out, as Enter there is handled by EdtIsentoOutrosPressEnter, which
  // chooses the page to open.
  for (TVeskEdit* e : {edt65anos_, edtDiarias_, edtPensao_, edtLucro_, edtMicroempresa_, edtPDV_, edtIsentoTextoOutros_})
    e->DefineAutoAvanco(true);
}

void TFrComprovante::MontaExclusiva() {
  QWidget* p = paginas_[TribExclusiva];
  QGridLayout* g = Grade(p);
  edtDecimoTerceiro_ = Valor("edtDecimoTerceiro", p, true);
  edtExclusivaOutros_ = Valor("edtExclusivaOutros", p, true);
  Linha(g, u("01. Décimo Terceiro Salário"), edtDecimoTerceiro_);
  Linha(g, u("02. Outros"), edtExclusivaOutros_);
  lblParcial_ = Rotulo(u("Informe a parcela compensável referente aos códigos abaixo:"), p);
  lblParcial_->setObjectName(QStringLiteral("lblParcial"));
  // The row count is read again for each widget, so the label and the grid take successive rows,
  // both across the two columns.
  g->addWidget(lblParcial_, g->rowCount(), 0, 1, 2);
  grdRendimentosParciais_ = new TVeskGridRendParcial(p);
  grdRendimentosParciais_->setObjectName(QStringLiteral("grdRendimentosParciais"));
  grdRendimentosParciais_->setFixedSize(Escalado(590, p), Escalado(140, p));
  grdRendimentosParciais_->DefineRotulo(lblParcial_);
  g->addWidget(grdRendimentosParciais_, g->rowCount(), 0, 1, 2);
  g->setRowStretch(g->rowCount(), 1);
}

void TFrComprovante::MontaInformacoesPF() {
  QWidget* p = paginas_[InformacoesPF];
  auto* v = new QVBoxLayout(p);
  edtNatureza_ = new TVeskEdit(p);
  edtNatureza_->setObjectName(QStringLiteral("edtNatureza"));
  edtNatureza_->setMaxLength(100);
  edtNatureza_->DefineAutoAvanco(true);
  // This limit is on the length of the text. The number of lines shown is limited apart, by
  // LimitaLinhasMemo, through the event filter that LigaEventos installs.
  edtInfComplPF_ = NovoMemo("EdtInfComplPF", p, 1023);
  auto* rNatureza = Rotulo(u("Natureza dos Rendimentos:"), p);
  rNatureza->setBuddy(edtNatureza_);
  auto* rInf = Rotulo(u("Informações Complementares:"), p);
  rInf->setBuddy(edtInfComplPF_);
  v->addWidget(rNatureza);
  v->addWidget(edtNatureza_);
  v->addWidget(rInf);
  v->addWidget(edtInfComplPF_, 1);
}

void TFrComprovante::MontaPJ() {
  {
    QWidget* p = paginas_[NaturezaPJ];
    auto* v = new QVBoxLayout(p);
    grdNatRendPJ_ = new TVeskGridComprPJ(p);
    grdNatRendPJ_->setObjectName(QStringLiteral("grdNatRendPJ"));
    // As wide as the page lets it be: the nature of the income takes what the
    // other columns leave.
    grdNatRendPJ_->setMinimumWidth(Escalado(590, p));
    grdNatRendPJ_->setFixedHeight(Escalado(269, p));
    v->addWidget(grdNatRendPJ_);
    v->addStretch(1);
  }
  {
    QWidget* p = paginas_[InfComplementares];
    auto* v = new QVBoxLayout(p);
    edtInfComplPJ_ = NovoMemo("edtInfComplPJ", p, 1000);
    // Left empty here, like the label of the next page: the law they cite depends on the
    // declaration's nature, and MostraFichas writes both when the IN4 page is visible.
    lblObsIN4_ = Rotulo(QString(), p);
    lblObsIN4_->setObjectName(QStringLiteral("lblObsIN4"));
    v->addWidget(edtInfComplPJ_, 1);
    v->addWidget(lblObsIN4_);
  }
  {
    QWidget* p = paginas_[InfComplementaresIN4];
    auto* v = new QVBoxLayout(p);
    lblInfComplementaresIN4_ = Rotulo(QString(), p);
    lblInfComplementaresIN4_->setObjectName(QStringLiteral("lblInfComplementaresIN4"));
    edtInfComplIN4_ = NovoMemo("edtInfComplIN4", p, 1000);
    lblInfComplementaresIN4_->setBuddy(edtInfComplIN4_);
    v->addWidget(lblInfComplementaresIN4_);
    v->addWidget(edtInfComplIN4_, 1);
  }
}

void TFrComprovante::MontaVazio() {
  QWidget* p = paginas_[ComprovanteVazio];
  auto* v = new QVBoxLayout(p);
  v->addStretch(1);
  // The first two lines are written by MostraFichas, which has one text for a beneficiary of a
  // fund and another for income without a proof; the third is fixed.
  lblVazio1_ = Rotulo(QString(), p);
  lblVazio2_ = Rotulo(QString(), p);
  lblVazio3_ = Rotulo(u("Este programa não emite comprovante de rendimentos financeiros."), p);
  for (QLabel* l : {lblVazio1_, lblVazio2_, lblVazio3_}) {
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
  }
  lblVazio1_->setObjectName(QStringLiteral("lblVazio1"));
  lblVazio2_->setObjectName(QStringLiteral("lblVazio2"));
  lblVazio3_->setObjectName(QStringLiteral("lblVazio3"));
  v->addStretch(2);
}

void TFrComprovante::LigaEventos() {
  connect(bbFirst_, &QToolButton::clicked, this, [this] { BbFirstClick(); });
  connect(bbPrior_, &QToolButton::clicked, this, [this] { BbPriorClick(); });
  connect(bbNext_, &QToolButton::clicked, this, [this] { BbNextClick(); });
  connect(bbLast_, &QToolButton::clicked, this, [this] { BbLastClick(); });
  connect(bbCancel_, &QToolButton::clicked, this, [this] { BbCancelClick(); });
  // A tab change asks the same question as navigation, so the deductions are checked on leaving
  // their page and not just on leaving the beneficiary.
  pageControl1_->PodeMudar = [this](int, int) { return PodeSair(); };
  connect(pageControl1_, &TPaginasMultiLinha::currentChanged, this, [this](int i) { PageControl1Change(i); });
  // A change to one of these three makes PodeSair check again, even after an earlier check passed.
  // They also need the entry handler, since they turn read-only under Regras2007.
  for (TVeskEdit* e : {edtPrevOficial_, edtPrevPrivada_, edtPensaoAlim_}) {
    e->AposModificar = [this](QObject*) { deducoesAlteradas_ = true; };
    e->OnEnter = [this](QObject* edit) { EntradaSomenteLeitura(edit); };
  }
  for (TVeskEdit* e : {edtTotRend_, edtImpostoRetido_, edtDecimoTerceiro_, edtExclusivaOutros_})
    e->OnEnter = [this](QObject* edit) { EntradaSomenteLeitura(edit); };
  edtPensaoAlim_->OnPressEnter = [this](QObject*) { EdtPensaoAlimPressEnter(); };
  edtIsentoOutros_->OnPressEnter = [this](QObject*) { EdtIsentoOutrosPressEnter(); };
  // The filter sees a key before the memo does, which is what allows LimitaLinhasMemo to drop it.
  for (TVeskMemo* m : {edtInfComplPF_, edtInfComplPJ_, edtInfComplIN4_}) m->installEventFilter(this);
  // Mouse moves go to the viewport of a text edit, not to the edit itself, and without tracking Qt
  // sends them just while a button is held.
  edtInfComplPF_->viewport()->setMouseTracking(true);
  edtInfComplPF_->viewport()->installEventFilter(this);
}

// --- opening and closing ------------------------------------------------------------------------

void TFrComprovante::Inicializa(TVesk& vesk, TColecaoVesk*, int, bool) {
  // The catalogue, the mode and the process flag play no part here: the page works from the
  // declaration alone, which has to be set before the other Inicializa reads vesk_.
  DefineDeclaracao(&vesk);
  Inicializa();
}

void TFrComprovante::Finaliza() { Libera(); }

void TFrComprovante::Inicializa() {
  // Opening over a declaration already open first drops the old bindings and objects, in the order
  // Libera keeps.
  Libera();
  if (!vesk_) return;
  beneficiario_ = std::make_unique<TBeneficiarioVesk>(vesk_);
  beneficiarios_ = &ObtemBeneficiarios(*vesk_);
  beneficiarios_->DefineModoLista(false);
  beneficiarios_->CarregaPrimeiro(*beneficiario_);
  comprovantes_ = &ObtemComprovantes(*vesk_);
  // Bound once for the whole session: navigation loads each beneficiary into this same object, so
  // these two fields stay bound and Desassocia passes them over.
  edtNiBenef_->AssociaDado(beneficiario_.get());
  edtNomeBenef_->AssociaDado(&beneficiario_->Nome);
  // No proof is computed yet. The entry into the page, its showing or FocaCampo will do it,
  // whichever comes first.
  pendente_ = true;
  inicializado_ = true;
  AtualizaBotoes();
}

// Unbinds all that may point into a proof. It runs before another proof is bound, so that the
// fields of the kind not shown hold nothing, and before the proofs are destroyed. The search by
// type goes through all levels of children, so a TVeskEdit added to a page is covered without
// being named here.
void TFrComprovante::Desassocia() {
  for (TVeskEdit* e : findChildren<TVeskEdit*>())
    if (e != edtNiBenef_ && e != edtNomeBenef_) e->AssociaDado(nullptr);
  for (TVeskMemo* m : {edtInfComplPF_, edtInfComplPJ_, edtInfComplIN4_}) m->AssociaDado(nullptr);
  grdRendimentosParciais_->DefineComprovante(nullptr);
  grdNatRendPJ_->DefineComprovante(nullptr);
}

void TFrComprovante::Libera() {
  // Unbinding comes before the resets, or the fields would be left pointing into destroyed
  // objects. With nothing open this clears what is already clear, so Inicializa, Finaliza and the
  // destructor can each call it without asking.
  Desassocia();
  edtNiBenef_->AssociaDado(nullptr);
  edtNomeBenef_->AssociaDado(nullptr);
  atual_ = nullptr;
  // The proofs before the beneficiary they are linked to.
  pf_.reset();
  pj_.reset();
  beneficiario_.reset();
  beneficiarios_ = nullptr;
  comprovantes_ = nullptr;
  pendente_ = false;
  inicializado_ = false;
}

// --- the proof ------------------------------------------------------------------------------------

void TFrComprovante::AssociaValores(TComprovante& comprovante) {
  if (auto* pf = dynamic_cast<TComprovantePF*>(&comprovante)) {
    edtInfComplPF_->AssociaDado(&pf->InformacoesComplementares);
    edtNatureza_->AssociaDado(&pf->NaturezaRendimento);
    TQuadroRendTributaveis& q3 = pf->Quadro3;
    // The total methods return references, and the field is given the address behind them: the
    // totals must live as long as the proof stays bound.
    edtTotRend_->AssociaDado(&q3.TotalRendimentos());
    edtImpostoRetido_->AssociaDado(&q3.TotalImpostoRetido());
    // Under Regras2007 the deductions are shown from the totals and their fields are read-only.
    // Otherwise the fields are bound to separate members of the same table, which the user fills
    // in and PodeSair checks.
    if (vesk_->Regras2007) {
      edtPrevOficial_->AssociaDado(&q3.TotalPrevidenciaOficial());
      edtPrevPrivada_->AssociaDado(&q3.TotalPrevidenciaPrivada());
      edtPensaoAlim_->AssociaDado(&q3.TotalPensaoAlimenticia());
    } else {
      edtPrevOficial_->AssociaDado(&q3.PrevidenciaOficial);
      edtPrevPrivada_->AssociaDado(&q3.PrevidenciaPrivada);
      edtPensaoAlim_->AssociaDado(&q3.PensaoAlimenticia);
    }
    TQuadroRendIsentos& q4 = pf->Quadro4;
    edt65anos_->AssociaDado(&q4.Linha01);
    edtDiarias_->AssociaDado(&q4.Linha02);
    edtPensao_->AssociaDado(&q4.Linha03);
    edtLucro_->AssociaDado(&q4.Linha04);
    edtMicroempresa_->AssociaDado(&q4.Linha05);
    edtPDV_->AssociaDado(&q4.Linha07);
    edtIsentoOutros_->AssociaDado(&q4.Linha08);
    edtIsentoTextoOutros_->AssociaDado(&q4.DescricaoLinha08);
    edtDecimoTerceiro_->AssociaDado(&pf->Quadro5.Linha01);
    edtExclusivaOutros_->AssociaDado(&pf->Quadro5.TotalLinha02);
    grdRendimentosParciais_->DefineComprovante(pf);
  } else if (auto* pj = dynamic_cast<TComprovantePJ*>(&comprovante)) {
    edtInfComplPJ_->AssociaDado(&pj->InformacoesComplementares);
    edtInfComplIN4_->AssociaDado(&pj->InformacoesComplementaresIN4);
    grdNatRendPJ_->DefineComprovante(pj);
  }
}

// The proof of the current beneficiary, by the kind of its number, made on
// first use; computed from the items, with what was typed before.
void TFrComprovante::CarregaComprovante() {
  if (!beneficiario_ || !comprovantes_) return;
  pendente_ = false;
  // MostraFichas moves the focus while it rearranges the pages. The flag keeps FrameEnter and
  // AtualizaDados from starting a second load inside this one.
  carregando_ = true;
  Desassocia();
  atual_ = nullptr;
  // One proof of each kind is kept and reused, since both are built on the beneficiary object that
  // navigation refills. A number of neither kind leaves atual_ null, and MostraFichas then shows
  // the empty page.
  switch (beneficiario_->TipoNi()) {
    case TiposNi::Cpf:
      if (!pf_) pf_ = std::make_unique<TComprovantePF>(*beneficiario_);
      atual_ = pf_.get();
      break;
    case TiposNi::Cnpj:
      if (!pj_) pj_ = std::make_unique<TComprovantePJ>(*beneficiario_);
      atual_ = pj_.get();
      break;
    default: break;
  }
  if (atual_) {
    // The reused object may still hold the previous beneficiary's figures, so it is cleared before
    // the new ones are loaded.
    atual_->Limpa();
    comprovantes_->Carrega(*atual_);
    // Loading does not count as a change: GravaComprovante goes by this mark, and must not write
    // back a proof nobody edited.
    atual_->DefineAlterado(false);
    AssociaValores(*atual_);
  }
  MostraFichas();
  // The check belongs to one proof, so a newly loaded one starts as not checked, and PodeSair will
  // look at its deductions at least once.
  deducoesConferidas_ = false;
  deducoesAlteradas_ = false;
  carregando_ = false;
}

bool TFrComprovante::FichaVisivel(Pagina pagina) const {
  return pageControl1_->isTabVisible(pagina) && pageControl1_->isTabEnabled(pagina);
}

// A page that is hidden is also disabled.
void TFrComprovante::MostraFicha(Pagina pagina, bool mostra) {
  pageControl1_->setTabVisible(pagina, mostra);
  pageControl1_->setTabEnabled(pagina, mostra);
  // The page widget is disabled along with its tab because the Enter handlers ask the page, not
  // the tab, whether it may be opened.
  paginas_[pagina]->setEnabled(mostra);
}

void TFrComprovante::AtivaFicha(Pagina pagina) {
  pageControl1_->setCurrentIndex(pagina);
  // Called directly so that the help context is set even if the index did not change and no signal
  // came. Running twice gives the same result.
  PageControl1Change(pagina);
}

int TFrComprovante::CodigoNatureza() const {
  const TNatureza* n = vesk_ ? vesk_->ObtemNatureza() : nullptr;
  // 8 stands in when there is no declaration or no nature. It matches none of the codes tested by
  // the callers (0, 2 and 4), so they fall to their last case.
  return n ? n->Codigo() : 8;
}

void TFrComprovante::MostraFichas() {
  if (!vesk_) return;
  // True when the proof has an item of the declarant's own, or when the declaration carries either
  // of the two flags. Without it neither the first four pages nor the nature page appear, whatever
  // income there is: a CPF with income only through a fund, with both flags zero, ends on the
  // empty page.
  const bool proprio = (atual_ && atual_->TemItemDoDeclarante()) || vesk_->AdministradorFundos != 0 ||
                       vesk_->DepositarioJudicial != 0;
  bool fichasPF = false, naturezaPJ = false;
  // The focus stays in the page while its fields come and go: on the
  // beneficiary, not thrown out of the page by a field being hidden.
  if (QWidget* foco = QApplication::focusWidget(); foco && pageControl1_->isAncestorOf(foco) && PodeFocar(edtNomeBenef_))
    Foca(edtNomeBenef_);
  // The page shown stays shown until the new set is decided, so that the
  // control never passes through a state without any page.
  MostraFicha(ComprovanteVazio, true);
  pageControl1_->setCurrentIndex(ComprovanteVazio);
  // Before any proof is made both pointers are null and would compare equal, hence the second
  // test. With no proof current, both branches fail and the last one hides every page but the
  // empty one.
  if (atual_ == pf_.get() && pf_) {
    DefineContextoAjuda(pageControl1_, 14000);
    // The four pages of a CPF proof appear or go together: they need income, at least one value
    // and the condition above.
    fichasPF = pf_->TemRendimentos() && !pf_->SemValores() && proprio;
    for (Pagina p : {RendTributaveis, RendIsentos, TribExclusiva, InformacoesPF}) MostraFicha(p, fichasPF);
    for (Pagina p : {NaturezaPJ, InfComplementares, InfComplementaresIN4}) MostraFicha(p, false);
    grdRendimentosParciais_->Atualiza();
    if (fichasPF) AtivaFicha(RendTributaveis);
  } else if (atual_ == pj_.get() && pj_) {
    DefineContextoAjuda(pageControl1_, 14002);
    for (Pagina p : {RendTributaveis, RendIsentos, TribExclusiva, InformacoesPF}) MostraFicha(p, false);
    naturezaPJ = (pj_->TemParteIN4() || pj_->TemParteComum()) && proprio;
    MostraFicha(NaturezaPJ, naturezaPJ);
    // The note sends the reader to the IN4 page, so it shows under the same condition as that
    // page.
    lblObsIN4_->setVisible(pj_->TemParteIN4());
    grdNatRendPJ_->Atualiza();
    MostraFicha(InfComplementares, pj_->TemParteComum());
    MostraFicha(InfComplementaresIN4, pj_->TemParteIN4());
    if (naturezaPJ) AtivaFicha(NaturezaPJ);
  } else {
    for (int p = RendTributaveis; p < ComprovanteVazio; ++p) MostraFicha(static_cast<Pagina>(p), false);
  }
  const bool pessoaFisica = atual_ && atual_ == pf_.get();
  lblNi_->setText(pessoaFisica ? u("CPF") : u("CNPJ"));
  lblNome_->setText(pessoaFisica ? u("Nome") : u("Nome empresarial"));
  const bool vazio = !fichasPF && !naturezaPJ;
  // The empty page can be hidden only now, after AtivaFicha has made another one current; hiding
  // it earlier would leave the control with no page to show.
  MostraFicha(ComprovanteVazio, vazio);
  if (vazio) {
    // A proof that fails proprio gets the text about funds, even if it has no income either. The
    // other text is for the rest: no proof at all, or a proof without printable income.
    const bool deFundo = atual_ && !proprio;
    lblVazio1_->setText(deFundo ? u("Este beneficiário pertence a um Fundo ou clube de investimento")
                                : u("Não há emissão de comprovante para os rendimentos informados"));
    lblVazio2_->setText(deFundo ? u("que está indisponível em virtude da natureza do declarante.")
                                : u("ou somente existem rendimentos financeiros."));
    AtivaFicha(ComprovanteVazio);
    DefineContextoAjuda(pageControl1_, 14048);
  }
  if (FichaVisivel(InfComplementaresIN4)) {
    const int natureza = CodigoNatureza();
    const char* legenda;
    const char* rotulo;
    const char* obs;
    if (natureza == 0 || natureza == 4) {
      legenda = "Inf. comp&lementares - Retenções contribuições PJ para PJ";
      rotulo = "Informações complementares referentes aos códigos de retenção na forma do art. 30, da Lei nº "
               "10.833, de 2003.";
      obs = "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 10.833/2003, Art. 30 "
            "devem ser informadas na ficha respectiva.";
    } else if (natureza == 2) {
      legenda = "Inf. comp&lementares - Retenções Orgãos Públicos Estaduais e Municipais";
      rotulo = "Informações complementares referentes aos códigos de retenção na forma do art. 33, da Lei nº "
               "10.833, de 2003.";
      obs = "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 10.833/2003, Art. 33 "
            "devem ser informadas na ficha respectiva.";
    } else {
      legenda = "Inf. comp&lementares - Retenções Órgãos Públicos e Estatais";
      rotulo = "Informações complementares referentes aos códigos de retenção na forma do art. 64 da Lei nº 9.430/96";
      obs = "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 9.430/1996, Art. 64 devem "
            "ser informadas na ficha respectiva.";
    }
    pageControl1_->Aba(InfComplementaresIN4)->setText(u(legenda));
    lblInfComplementaresIN4_->setText(u(rotulo));
    edtInfComplIN4_->setToolTip(u(rotulo));
    lblObsIN4_->setText(u(obs));
    pageControl1_->Aba(InfComplementares)->setText(u("Informações Complementares - IRPJ"));
  } else {
    // Puts the first caption back, since the branch above may have replaced it for an earlier
    // beneficiary.
    pageControl1_->Aba(InfComplementares)->setText(u(kLegendas[InfComplementares]));
  }
  AtualizaBotoes();
}

// At either end the buttons that lead nowhere are disabled; a button that
// had the focus hands it to the one that still leads somewhere.
void TFrComprovante::AtualizaBotoes() {
  if (!beneficiarios_) {
    for (QToolButton* b : {bbFirst_, bbPrior_, bbNext_, bbLast_}) b->setEnabled(false);
    return;
  }
  // Read before any button changes state: disabling the focused button makes Qt move the focus,
  // and the tests below need the button the user was on.
  QWidget* foco = QApplication::focusWidget();
  const bool inicio = beneficiarios_->NoInicio(), fim = beneficiarios_->NoFim();
  // The buttons that lead somewhere first, so that the focus can go to them.
  if (!inicio) {
    bbFirst_->setEnabled(true);
    bbPrior_->setEnabled(true);
  }
  if (!fim) {
    bbLast_->setEnabled(true);
    bbNext_->setEnabled(true);
  }
  if (inicio && (foco == bbFirst_ || foco == bbPrior_)) Foca(bbNext_);
  if (fim && (foco == bbLast_ || foco == bbNext_)) Foca(bbPrior_);
  if (inicio) {
    bbFirst_->setEnabled(false);
    bbPrior_->setEnabled(false);
  }
  if (fim) {
    bbLast_->setEnabled(false);
    bbNext_->setEnabled(false);
  }
}

void TFrComprovante::GravaComprovante() {
  // The mark is cleared after Grava returns, so repeated calls write once per change, and a store
  // that throws leaves the proof marked as changed.
  if (!atual_ || !comprovantes_ || !atual_->Alterado()) return;
  comprovantes_->Grava(*atual_);
  atual_->DefineAlterado(false);
}

void TFrComprovante::PosicionaBeneficiario(const std::string& ni) {
  // Unless a deduction was typed, PodeSair now passes without a check until CarregaComprovante
  // loads the proof of the new beneficiary and clears this mark.
  deducoesConferidas_ = true;
  if (!beneficiarios_ || !beneficiario_) return;
  // What was typed for the proof shown is not lost with it.
  GravaComprovante();
  // Comes after the store because the proof is built on this same object, which must still hold
  // the old beneficiary while the proof is written.
  beneficiario_->CarregaNi(ni);
  beneficiarios_->Localiza(*beneficiario_);
  pendente_ = true;
  AtualizaBotoes();
}

bool TFrComprovante::FocaCampo(int campo) {
  // Any other code is answered with false. So is a page whose name field cannot take the focus,
  // and then nothing is loaded; the pending mark, if set, stays for showEvent. On success the
  // proof of the current beneficiary is loaded, but the focus is not moved to a field here.
  if (campo != 0 && campo != 3 && campo != 41) return false;
  if (!PodeFocar(edtNomeBenef_)) return false;
  CarregaComprovante();
  return true;
}

// A proof positioned while the page was hidden is shown when the page is
// (after the entry into the page, which loads it too, has had its turn).
void TFrComprovante::showEvent(QShowEvent* evento) {
  TPaginaEditor::showEvent(evento);
  QTimer::singleShot(0, this, [this] {
    // Asked when the timer fires, not when the page was shown: by then the proof may have been
    // loaded, the declaration closed or the page hidden again. With this object as context, the
    // call is dropped if the page is destroyed first.
    if (pendente_ && inicializado_ && isVisible()) CarregaComprovante();
  });
}

void TFrComprovante::FocaInicial() {
  // A control on a tab that is not current does not count as visible, so these tests also tell
  // which page is in front: the deductions, the grid of a CNPJ proof, or another one, which leaves
  // the name. Under Regras2007 the deduction is read-only and its entry handler passes the focus
  // to the name as well.
  if (PodeFocar(edtPrevOficial_)) Foca(edtPrevOficial_);
  else if (PodeFocar(grdNatRendPJ_)) Foca(grdNatRendPJ_);
  else Foca(edtNomeBenef_);
}

// Qt's two answers take the parents into account, so a control on a hidden tab or a disabled page
// fails here although it was never hidden or disabled itself.
bool TFrComprovante::PodeFocar(const QWidget* w) const { return w && w->isVisible() && w->isEnabled(); }

void TFrComprovante::Foca(QWidget* w) const {
  if (PodeFocar(w)) w->setFocus(Qt::OtherFocusReason);
}

// --- leaving: the deductions check ----------------------------------------------------------------

bool TFrComprovante::PodeSair() {
  // The deductions cannot be typed under Regras2007, so there is nothing to check.
  if (!vesk_ || vesk_->Regras2007) return true;
  // The edit being typed in must accept its own content first. The window's focus widget is asked,
  // rather than the application's, because it is still known while another window is active.
  if (auto* e = qobject_cast<TVeskCustomEdit*>(window()->focusWidget()); e && isAncestorOf(e) && !e->ValidaSaida())
    return false;
  // The deductions are checked just from their own page and for a CPF proof. A check already
  // passed is not repeated unless one of them was typed since.
  if (!pf_ || atual_ != pf_.get() || pageControl1_->currentIndex() != RendTributaveis ||
      (deducoesConferidas_ && !deducoesAlteradas_))
    return true;
  bool resposta = true;
  // 190 refuses outright. 339 informs, and Ok lets the user go on; another way of closing the
  // message keeps the user here. Other results pass. After 190 the proof stays unchecked and the
  // next try asks again; after 339 with Ok it counts as checked until a deduction is typed.
  switch (const std::uint16_t n = pf_->ValidaDeducoes()) {
    case 190:
      TErro::MostraMensagem(TErro::FormataMensagem(n, {}), TipoDialogo::Erro, 30000, Botao::Ok);
      resposta = false;
      break;
    case 339:
      resposta = TErro::MostraMensagem(TErro::FormataMensagem(n, {}), TipoDialogo::Informacao, 30000, Botao::Ok) ==
                 Resposta::Ok;
      break;
    default: break;
  }
  // Deductions above the declaration's are checked again at every try, so
  // that they keep the user here until they are put right.
  deducoesConferidas_ = resposta;
  deducoesAlteradas_ = false;
  return resposta;
}

bool TFrComprovante::SaiDoComprovante() {
  const bool pode = PodeSair();
  // After a refusal the proof is left unstored when the focus can go back to the first deduction.
  // When it cannot, as with the page already hidden, the proof is stored all the same and the
  // answer is still false.
  if (!pode && PodeFocar(edtPrevOficial_)) {
    Foca(edtPrevOficial_);
    return false;
  }
  GravaComprovante();
  return pode;
}

// --- entering and leaving the page ------------------------------------------------------------------

void TFrComprovante::DeducoesSomenteLeitura(bool somenteLeitura) {
  for (TVeskEdit* e : {edtPrevOficial_, edtPrevPrivada_, edtPensaoAlim_}) SomenteLeitura(e, somenteLeitura);
}

void TFrComprovante::FrameEnter() {
  // Loading moves the focus, which can look like an entry into the page; the second test stops a
  // load from starting another.
  if (!inicializado_ || carregando_) return;
  // Disabled so that no field of this page can take the focus while the deductions are switched
  // and the beneficiary is read again. Reabilita sets the page right on every way out, the early
  // return and an exception included. It asks for the tab's state at that moment, because the
  // reload may have brought a CNPJ proof that hides the page.
  paginas_[RendTributaveis]->setEnabled(false);
  struct Reabilita {
    TFrComprovante* f;
    ~Reabilita() { f->paginas_[RendTributaveis]->setEnabled(f->FichaVisivel(RendTributaveis)); }
  } reabilita{this};
  DeducoesSomenteLeitura(vesk_ && vesk_->Regras2007);
  if (!beneficiarios_ || !beneficiario_) return;
  ReleBeneficiario();
}

// Items changed elsewhere show: the beneficiary is read again (or the one at
// the end the user was at), and one that is gone gives way to its neighbour.
// The collection reads afresh what was stored since it last read; a hard
// commit of the shared transaction would close the item lists of the other
// pages.
void TFrComprovante::ReleBeneficiario() {
  MarcaAtualizada();
  // The buttons serve as the record of where the user was, since AtualizaBotoes disables the pair
  // at each end. At the start, a beneficiary added before the one shown therefore becomes the one
  // shown. With a single beneficiary both pairs are disabled and this first test decides.
  if (!bbFirst_->isEnabled()) beneficiarios_->CarregaPrimeiro(*beneficiario_);
  else if (!bbLast_->isEnabled()) beneficiarios_->CarregaUltimo(*beneficiario_);
  else beneficiarios_->LocalizaOuVizinho(*beneficiario_);
  CarregaComprovante();
}

void TFrComprovante::AtualizaDados() {
  if (!beneficiarios_ || !beneficiario_ || carregando_) return;
  // Stored first because the reading below ends in CarregaComprovante, which clears the proof and
  // would lose what was typed.
  GravaComprovante();
  ReleBeneficiario();
}

void TFrComprovante::FrameExit() {
  if (!inicializado_) return;
  SaiDoComprovante();
}

// The read-only fields hand the focus to the beneficiary; the deductions
// typed under the rules before 2007 keep it.
void TFrComprovante::EntradaSomenteLeitura(QObject* edit) {
  auto* e = qobject_cast<TVeskEdit*>(edit);
  if (e && e->isReadOnly()) Foca(edtNomeBenef_);
}

// --- navigation ----------------------------------------------------------------------------------------

void TFrComprovante::Navega(bool (TFrComprovante::*passo)()) {
  // The four buttons share this order. A refused check leaves beneficiary and proof as they are.
  // The store has to precede the step, which refills the beneficiary the proof is built on. The
  // step's own answer is not used: the proof of whichever beneficiary is then current is loaded
  // again.
  if (!beneficiarios_ || !beneficiario_ || !PodeSair()) return;
  GravaComprovante();
  (this->*passo)();
  CarregaComprovante();
}

bool TFrComprovante::PassoPrimeiro() { return beneficiarios_->CarregaPrimeiro(*beneficiario_); }
bool TFrComprovante::PassoAnterior() { return beneficiarios_->CarregaAnterior(*beneficiario_); }
bool TFrComprovante::PassoProximo() { return beneficiarios_->CarregaProximo(*beneficiario_); }
bool TFrComprovante::PassoUltimo() { return beneficiarios_->CarregaUltimo(*beneficiario_); }

void TFrComprovante::BbFirstClick() { Navega(&TFrComprovante::PassoPrimeiro); }
void TFrComprovante::BbPriorClick() { Navega(&TFrComprovante::PassoAnterior); }
void TFrComprovante::BbNextClick() { Navega(&TFrComprovante::PassoProximo); }
void TFrComprovante::BbLastClick() { Navega(&TFrComprovante::PassoUltimo); }

// What was typed since the last store goes.
void TFrComprovante::BbCancelClick() { CarregaComprovante(); }

// --- the pages -------------------------------------------------------------------------------------------

void TFrComprovante::PageControl1Change(int pagina) {
  // kContextos has eight entries, 0 to 7, so an index outside them, such as -1 for no page, is
  // turned away before it is used.
  if (pagina < 0 || pagina > ComprovanteVazio) return;
  int contexto = kContextos[pagina];
  if (pagina == InfComplementaresIN4) {
    const int natureza = CodigoNatureza();
    // Replaces the table's value by nature: 0 or 4 gives 14039, 2 gives 14037, and the others keep
    // 14036. The memo gets the same context as the control.
    contexto = natureza == 0 || natureza == 4 ? 14039 : natureza == 2 ? 14037 : 14036;
    DefineContextoAjuda(edtInfComplIN4_, contexto);
  }
  DefineContextoAjuda(pageControl1_, contexto);
}

void TFrComprovante::EdtPensaoAlimPressEnter() {
  if (!paginas_[RendIsentos]->isEnabled()) return;
  // The page changes before the focus: Foca passes over a control that is not visible, and this
  // field is not visible until its page is current.
  pageControl1_->setCurrentIndex(RendIsentos);
  Foca(edt65anos_);
}

void TFrComprovante::EdtIsentoOutrosPressEnter() {
  // Asks isHidden, which tells whether the grid itself was hidden. isVisible would be false here
  // in any case, since its page is not yet the current one. Without the grid, Enter goes on to the
  // nature of the income.
  if (!grdRendimentosParciais_->isHidden() && paginas_[TribExclusiva]->isEnabled()) {
    pageControl1_->setCurrentIndex(TribExclusiva);
    Foca(grdRendimentosParciais_);
  } else if (paginas_[InformacoesPF]->isEnabled()) {
    pageControl1_->setCurrentIndex(InformacoesPF);
    Foca(edtNatureza_);
  }
}

// --- the memos -------------------------------------------------------------------------------------------

bool TFrComprovante::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    // Keys without text, such as the arrows, pass unmeasured, so the caret can still be moved in a
    // memo that is too long.
    if (auto* memo = qobject_cast<TVeskMemo*>(objeto); memo && !static_cast<QKeyEvent*>(evento)->text().isEmpty())
      return LimitaLinhasMemo(memo);
  } else if (evento->type() == QEvent::MouseMove && objeto == edtInfComplPF_->viewport()) {
    EdtInfComplPFMouseMove();
  }
  return TPaginaEditor::eventFilter(objeto, evento);
}

// The lines as the memo shows them (a long line wraps into several): past
// kLinhasMemo, the ones after go, the caret goes to the start and the key is
// dropped.
bool TFrComprovante::LimitaLinhasMemo(TVeskMemo* memo) {
  // Measured before the key acts: the key that makes the memo too long is accepted, and the next
  // one with text finds the excess and is dropped. The cut position is noted during the count and
  // used after it.
  QTextDocument* doc = memo->document();
  int linhas = 0, corte = -1;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    doc->documentLayout()->blockBoundingRect(b);  // lays the block out
    const QTextLayout* layout = b.layout();
    // A paragraph without laid-out lines still counts as one.
    const int n = layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    // The cut falls at the first line past the limit. With a limit of 5 and paragraphs of 2, 3 and
    // 1 lines, it is the start of the third paragraph less one, so the line break goes too. With
    // paragraphs of 2 and 4 lines, it is where the fourth line of the second one begins, inside
    // its text.
    for (int i = 0; i < n; ++i, ++linhas)
      if (linhas == kLinhasMemo && corte < 0) {
        // A paragraph's first line goes with the line break before it.
        const int inicio = i > 0 ? layout->lineAt(i).textStart() : 0;
        corte = b.position() + inicio - (i == 0 ? 1 : 0);
      }
  }
  if (linhas <= kLinhasMemo) return false;
  QTextCursor c(doc);
  // A cut at the very first line would give -1, which is not a valid position.
  c.setPosition(std::max(0, corte));
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  memo->moveCursor(QTextCursor::Start);
  TErro::MostraMensagem(platform::utf8ToCp1252("Limite de caracteres ultapassado !!!"), TipoDialogo::Aviso, 0,
                        Botao::Ok);
  return true;
}

// A proof changed since its last store is stored; otherwise nothing is
// written.
void TFrComprovante::EdtInfComplPFMouseMove() {
  if (atual_ && atual_ == pf_.get()) GravaComprovante();
}

// Looks a field up by the object name given when it was built, exact in its case: the memo of the
// CPF proof is "EdtInfComplPF", that of the CNPJ proof "edtInfComplPJ". An unknown name gives
// null, so renaming a field affects callers without a compile error.
TVeskEdit* TFrComprovante::Edit(const char* nome) const { return findChild<TVeskEdit*>(QString::fromLatin1(nome)); }
TVeskMemo* TFrComprovante::Memo(const char* nome) const { return findChild<TVeskMemo*>(QString::fromLatin1(nome)); }

} // namespace vesk
