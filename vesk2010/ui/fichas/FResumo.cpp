/*
 * Builds and fills a page that sums up a declaration: one tab with the total fields, the recording
 * data and the list of retention codes, another with a grid of totals per paying source.
 * Inicializa keeps a pointer to the declaration, binds the fields to its totals and prepares two
 * queries on a transaction of their own. FrameEnter, run on entering the page, decides which tab,
 * groups and columns are shown, restarts that transaction and reads both lists anew. Finaliza
 * undoes the binding and has to come before the declaration is destroyed, since the page and its
 * fields point into it.
 */
#include "vesk2010/ui/fichas/FResumo.h"

#include "platform/text/Cp1252.h"
#include "platform/forms/Dragging.h"
#include "platform/forms/FocusRouting.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/CodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/Ni.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/edicao/CampoData.h"
#include "vesk2010/ui/edicao/ModeloLinhas.h"
#include "vesk2010/ui/edicao/VeskEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vesk {

namespace fb = platform::fb;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// In pixels, on either axis: a move of 20 across and 3 down starts a drag, one of 19 by 19 does
// not.
constexpr int kDistanciaArrasto = 20;

// The detail grid's columns; the amounts from TOT_REND on are dragged.
const TModeloLinhas::Coluna kColunasDetalhe[] = {
    {"TIPO_FONTE", "Tipo Fonte", 15},
    {"CPF_CNPJ", "Fonte Pagadora", 18},
    {"TOT_BENEF", "Total de~Beneficiários", 12, Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_REND", "Total de~Rendimentos", 16, Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_DED", "Total de~Deduções", 14, Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_IRRF", "Total de~Imposto Retido", 14, Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_ANO_ATU", "Total de Imposto~Compensado por~Decisão Judicial~(Ano Calendário)", 15,
     Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_ANO_ANT", "Total de Imposto~Compensado por~Decisão Judicial~(Anos Anteriores)", 15,
     Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_REND_SUBJUD", "Total de~Rendimentos com~Exigibilidade~Suspensa", 16, Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_DED_SUBJUD", "Total de~Deduções com~Exigibilidade~Suspensa", 15, Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_IRRF_SUBJUD", "Total de~IRRF com~Exigibilidade~Suspensa", 15, Qt::AlignRight | Qt::AlignVCenter},
    {"TOT_DEP_SUBJUD", "Total de~Depósito Judicial", 15, Qt::AlignRight | Qt::AlignVCenter},
    {"NM_NM_EMPR", "Nome Empresarial", 65},
};
// Positions in kColunasDetalhe, counted from 0: TOT_REND is 3, the court columns run from
// TOT_ANO_ATU (6) to TOT_DEP_SUBJUD (11). A column put in or taken out before the last one shifts
// them, and the cells built in AbreDiscriminado must follow the same order.
constexpr int kColunaRendimentos = 3;
constexpr int kPrimeiraJudicial = 6;
constexpr int kUltimaJudicial = 11;

std::vector<TModeloLinhas::Coluna> ColunasDetalhe() {
  return {std::begin(kColunasDetalhe), std::end(kColunasDetalhe)};
}

// Texts of CHAR columns come padded.
std::string Texto(const fb::Value& v) {
  // A null becomes an empty text. Only trailing blanks go; leading ones are kept.
  std::string t = v.isNull() ? std::string() : v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// "##,###,###,##0" and "##,###,###,##0.00" with the program's separators.
QString Numero(const fb::Value& v) {
  // FormataValor works on scaled integers, so a plain count is first multiplied by kEscala and
  // then shown with no decimals. Null shows as zero.
  return QString::fromLatin1(TMonetario::FormataValor(v.isNull() ? 0 : v.asInt64() * TMonetario::kEscala, 0, true));
}
QString Dinheiro(const fb::Value& v) {
  // The amount is already asked for as a scaled integer (scale -4), so unlike a count it is not
  // multiplied again. Two decimals are shown, and null shows as zero.
  return QString::fromLatin1(TMonetario::FormataValor(v.isNull() ? 0 : v.asScaled(-4), 2, true));
}

// The parent may be null: Grupo's layout takes the field over as soon as it is added. The object
// name matters, because Edit finds the fields by it.
TVeskEdit* NovoEdit(const char* nome, QWidget* pai, const QString& dica = {}) {
  auto* e = new TVeskEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->DefineTipoDeDado(TTipoDeDado::Numerico);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setToolTip(dica);
  e->setFixedHeight(21);
  DefineContextoAjuda(e, 50200);
  return e;
}

// A group of captioned fields side by side.
QGroupBox* Grupo(const char* nome, const QString& titulo, QWidget* pai,
                 const std::vector<std::pair<QString, QWidget*>>& campos) {
  auto* g = new QGroupBox(titulo, pai);
  g->setObjectName(QString::fromLatin1(nome));
  auto* l = new QGridLayout(g);
  // Tight: the groups keep the places the page gives them.
  l->setContentsMargins(8, 0, 8, 1);
  l->setVerticalSpacing(0);
  l->setHorizontalSpacing(12);
  // Each pair takes one grid column, caption in row 0 and field in row 1, and all columns share
  // the width equally. The buddy link lets a caption's shortcut lead to its field.
  for (std::size_t i = 0; i < campos.size(); ++i) {
    auto* rotulo = new QLabel(campos[i].first, g);
    rotulo->setBuddy(campos[i].second);
    rotulo->setFixedHeight(rotulo->fontMetrics().height());
    l->addWidget(rotulo, 0, static_cast<int>(i));
    l->addWidget(campos[i].second, 1, static_cast<int>(i));
    l->setColumnStretch(static_cast<int>(i), 1);
  }
  return g;
}

} // namespace

// --- TGradeResumo ---------------------------------------------------------------------------

void TGradeResumo::mousePressEvent(QMouseEvent* evento) {
  // The base class handles the press first, so the cell is selected as usual. The old origin is
  // then dropped, so a press on a cell that cannot be dragged, or with another button, never
  // leaves an earlier cell armed for mouseMoveEvent.
  QTableView::mousePressEvent(evento);
  origem_ = {};
  if (evento->button() != Qt::LeftButton) return;
  const QModelIndex i = indexAt(evento->position().toPoint());
  if (i.isValid() && ColunaMonetaria && ColunaMonetaria(i.column())) {
    origem_ = i;
    inicio_ = evento->position().toPoint();
  }
}

void TGradeResumo::mouseMoveEvent(QMouseEvent* evento) {
  // With no armed cell the move is an ordinary one. Once a cell is armed, moves no longer reach
  // the base class, so the selection does not run along with the mouse before the drag starts.
  if (!origem_.isValid() || !(evento->buttons() & Qt::LeftButton)) {
    QTableView::mouseMoveEvent(evento);
    return;
  }
  const QPoint d = evento->position().toPoint() - inicio_;
  if (qAbs(d.x()) < kDistanciaArrasto && qAbs(d.y()) < kDistanciaArrasto) return;
  const QModelIndex i = origem_;
  // Disarmed before the drag is made: one press gives one drag at most, even when creating the
  // data fails, and a new press is needed to try again.
  origem_ = {};
  QMimeData* dados = nullptr;
  try {
    dados = CriaDragMonetario(ValorArrastado ? ValorArrastado(i.row(), i.column()) : QString());
  } catch (const TErro& erro) {
    // A value that cannot be turned into drag data gives its message here, so the exception does
    // not leave the event handler, through which Qt does not support throwing.
    erro.Mostra();
    return;
  }
  platform::forms::startDrag(this, dados);
}

// --- TFrResumo ----------------------------------------------------------------------------

TFrResumo::TFrResumo(QWidget* parent) : TPaginaEditor(u("Resumo"), parent) {
  setObjectName(QStringLiteral("FrResumo"));
  // The base's title gives way to the page's own controls.
  auto* l = static_cast<QVBoxLayout*>(layout());
  // Deleting the layout items frees only their places, not the widgets in them. The title stays a
  // child of the page and so has to be hidden as well.
  titulo_->hide();
  while (QLayoutItem* item = l->takeAt(0)) delete item;
  l->setContentsMargins(0, 0, 0, 0);
  pgResumo_ = new QTabWidget(this);
  pgResumo_->setObjectName(QStringLiteral("PgResumo"));
  l->addWidget(pgResumo_);
  // The order fixes the tab numbers: FrameEnter relies on the general tab being 0 and the detail
  // tab being 1.
  MontaGeral();
  MontaDiscriminado();
  platform::forms::setEnterHandler(this, [this] { FrameEnter(); });
}

TFrResumo::~TFrResumo() {
  // The queries were built on the transaction's raw pointer, so they go before it. Finaliza may
  // already have emptied all three, in which case this does nothing.
  ibQryCodDec_.reset();
  ibQryDetResumo_.reset();
  ibTransResumo_.reset();
}

void TFrResumo::MontaGeral() {
  tsGeral_ = new QWidget;
  tsGeral_->setObjectName(QStringLiteral("TsGeral"));
  DefineContextoAjuda(tsGeral_, 50200);
  pgResumo_->addTab(tsGeral_, u("&Geral"));

  const QString semSuspensa = u(", incluído o 13º salário e excluídos os valores com exigibilidade suspensa");
  auto* deTotBen = NovoEdit("DeTotBen", nullptr, u("Total de beneficiários/código"));
  auto* deTotRend = NovoEdit("DeTotRend", nullptr, u("Total de rendimentos tributáveis") + semSuspensa);
  auto* deTotDed = NovoEdit("DeTotDed", nullptr, u("Total de deduções") + semSuspensa);
  auto* deTotIrrf = NovoEdit("DeTotIrrf", nullptr, u("Total do imposto retido na fonte") + semSuspensa);
  gbTotais_ = Grupo("GbTotais", u("Totais"), tsGeral_,
                    {{u("Número de beneficiários por código"), deTotBen},
                     {u("Rendimentos tributáveis"), deTotRend},
                     {u("Deduções"), deTotDed},
                     {u("Imposto retido na fonte"), deTotIrrf}});

  auto* deTotAnoAtual = NovoEdit("DeTotAnoAtual", nullptr);
  auto* deTotAnosAnteriores = NovoEdit("DeTotAnosAnteriores", nullptr);
  gbCompensacao_ = Grupo("GbCompensacao", u("Compensação de imposto por decisão judicial"), tsGeral_,
                         {{u("Ano-calendário"), deTotAnoAtual}, {u("Anos anteriores"), deTotAnosAnteriores}});

  auto* deTotRendSubJud = NovoEdit("DeTotRendSubJud", nullptr);
  auto* deTotDedSubJud = NovoEdit("DeTotDedSubJud", nullptr);
  auto* deTotIrrfSubJud = NovoEdit("DeTotIrrfSubJud", nullptr);
  auto* deTotDepSubJud = NovoEdit("DeTotDepSubJud", nullptr);
  gbSubJudice_ = Grupo("GbSubJudice", u("Totais referentes à tributação com exigibilidade suspensa"), tsGeral_,
                       {{u("Rendimentos tributáveis"), deTotRendSubJud},
                        {u("Deduções"), deTotDedSubJud},
                        {u("Imposto retido na fonte"), deTotIrrfSubJud},
                        {u("Depósito judicial"), deTotDepSubJud}});

  dtpDataGera_ = new TCampoData;
  dtpDataGera_->setObjectName(QStringLiteral("DtpDataGera"));
  dtpDataGera_->setToolTip(u("Data da última gravação da declaração"));
  dtpDataGera_->DefineSomenteLeitura(true);
  dtpDataGera_->setFixedHeight(21);
  // The date is only shown. Closing the calendar puts the declaration's own date back, whatever
  // day was picked.
  dtpDataGera_->OnCloseUp = [this](bool) { AplicaDataGeracao(); };
  auto* deQtdVolumes = NovoEdit("DeQtdVolumes", nullptr, u("Quantidade de volumes gravados"));
  // The volume count is bound to the declaration, so a change in its text is taken as the sign to
  // read the recording date again.
  connect(deQtdVolumes, &QLineEdit::textChanged, this, [this] { AplicaDataGeracao(); });
  gbGravacao_ = Grupo("GbGravacao", u("Informações sobre a gravação"), tsGeral_,
                      {{u("Data de gravação"), dtpDataGera_}, {u("Quantidade de volumes"), deQtdVolumes}});
  // An empty third column with stretch 2 beside two columns of stretch 1 takes about half the
  // width, which leaves the date and the volume count a quarter each.
  static_cast<QGridLayout*>(gbGravacao_->layout())->setColumnStretch(2, 2);

  gbCodigos_ = new QGroupBox(u("Códigos constantes da declaração"), tsGeral_);
  gbCodigos_->setObjectName(QStringLiteral("GbCodigos"));
  auto* lc = new QVBoxLayout(gbCodigos_);
  lc->setContentsMargins(6, 4, 6, 6);
  modeloCodigos_ = new TModeloLinhas(this);
  // The description takes the rest of the grid's width.
  modeloCodigos_->DefineColunas({{"COD_RETENCAO", u("Código"), 4}, {"RESUMO", u("Descrição"), 40}});
  dbgCodigos_ = new QTableView(gbCodigos_);
  dbgCodigos_->setObjectName(QStringLiteral("DbgCodigos"));
  dbgCodigos_->setModel(modeloCodigos_);
  dbgCodigos_->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgCodigos_->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgCodigos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Read, not typed into: the arrows walk the rows and Tab leaves the list,
  // as in the program's other lists.
  dbgCodigos_->setTabKeyNavigation(false);
  dbgCodigos_->verticalHeader()->hide();
  dbgCodigos_->verticalHeader()->setDefaultSectionSize(dbgCodigos_->fontMetrics().height() + 4);
  DefineContextoAjuda(dbgCodigos_, 50200);
  lc->addWidget(dbgCodigos_);

  // The order must match the dados array in AssociaTotais item by item, as the two are paired by
  // index: 11 entries in each. A field added to one list only would bind the wrong total or read
  // past the array.
  edits_ = {deTotBen,        deTotRend,       deTotDed,        deTotIrrf,      deTotAnoAtual, deTotAnosAnteriores,
            deTotRendSubJud, deTotDedSubJud, deTotIrrfSubJud, deTotDepSubJud, deQtdVolumes};
  // The groups on this tab are placed by hand, not by a layout, so each resize has to reach
  // Posiciona through eventFilter. The first call waits until every group exists, because it moves
  // them all.
  tsGeral_->installEventFilter(this);
  Posiciona();
}

void TFrResumo::MontaDiscriminado() {
  tsDiscriminado_ = new QWidget;
  tsDiscriminado_->setObjectName(QStringLiteral("TsDiscriminado"));
  DefineContextoAjuda(tsDiscriminado_, 50200);
  auto* l = new QVBoxLayout(tsDiscriminado_);
  l->setContentsMargins(4, 4, 4, 4);
  modeloDiscriminado_ = new TModeloLinhas(this);
  modeloDiscriminado_->DefineColunas(ColunasDetalhe());
  dbgDiscriminado_ = new TGradeResumo(tsDiscriminado_);
  dbgDiscriminado_->setObjectName(QStringLiteral("DbgDiscriminado"));
  dbgDiscriminado_->setToolTip(
      u("Na primeira linha, dados do Administrador, nas demais, dos Fundos ou Clubes de Investimento"));
  dbgDiscriminado_->setModel(modeloDiscriminado_);
  dbgDiscriminado_->setSelectionBehavior(QAbstractItemView::SelectItems);
  dbgDiscriminado_->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgDiscriminado_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgDiscriminado_->verticalHeader()->hide();
  dbgDiscriminado_->verticalHeader()->setDefaultSectionSize(dbgDiscriminado_->fontMetrics().height() + 4);
  dbgDiscriminado_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // Money columns are 3 to 11. The source's type, number, count of beneficiaries and name cannot
  // be dragged.
  dbgDiscriminado_->ColunaMonetaria = [](int coluna) {
    return coluna >= kColunaRendimentos && coluna <= kUltimaJudicial;
  };
  dbgDiscriminado_->ValorArrastado = [this](int linha, int coluna) {
    // The dots that part the thousands are taken out, so a cell showing 1.234,56 is dragged as
    // 1234,56.
    return modeloDiscriminado_->Valor(linha, coluna).remove('.');
  };
  DefineContextoAjuda(dbgDiscriminado_, 50200);
  AjustaLarguras(dbgDiscriminado_, *modeloDiscriminado_);
  l->addWidget(dbgDiscriminado_);
  pgResumo_->addTab(tsDiscriminado_, u("Discri&minado"));
}

// Looks through all the page's descendants by object name; null when no field has that name.
TVeskEdit* TFrResumo::Edit(const char* nome) const { return findChild<TVeskEdit*>(QString::fromLatin1(nome)); }

// --- binding ----------------------------------------------------------------------------

void TFrResumo::Inicializa(TVesk& vesk, TColecaoVesk*, int, bool) {
  // Set before AssociaTotais, which returns at once while there is no declaration. The page does
  // not own it.
  vesk_ = &vesk;
  AssociaTotais();
  inicializado_ = true;
}

void TFrResumo::Finaliza() {
  // The fields let go of the declaration here, while it still exists.
  LiberaTotais();
  inicializado_ = false;
}

void TFrResumo::AssociaTotais() {
  if (!vesk_) return;
  // Makes a second call without Finaliza in between harmless: queries of an earlier declaration go
  // first, then the transaction they were built on.
  ibQryCodDec_.reset();
  ibQryDetResumo_.reset();
  ibTransResumo_.reset();
  vesk_->ObtemResumos();  // connects the declaration's database
  if (fb::Database* banco = TColecao::ObtemBancoDeclaracao()) {
    // Read committed with record versions lets the queries see what other transactions have
    // committed; nowait makes a lock conflict fail at once instead of blocking the page. Without a
    // database the three pointers stay null and the lists are skipped, but the totals below are
    // still bound.
    ibTransResumo_ = std::make_unique<fb::Transaction>(banco, std::vector<std::string>{"read_committed", "rec_version",
                                                                                      "nowait"});
    ibQryCodDec_ = std::make_unique<fb::Query>(ibTransResumo_.get());
    ibQryCodDec_->setSql("SELECT * FROM BUSCA_CODIGOS_DEC");
    ibQryDetResumo_ = std::make_unique<fb::Query>(ibTransResumo_.get());
    // A starting text only: AbreDiscriminado replaces it, with its filter, before each opening.
    ibQryDetResumo_->setSql("SELECT * FROM BUSCA_RESUMOS");
  }
  TResumo& total = vesk_->ObtemResumoTotal();
  TDadoBasico* dados[] = {&total.TOT_BENEF,       &total.TOT_REND,       &total.TOT_DED,
                          &total.TOT_IRRF,        &total.TOT_ANO_ATU,    &total.TOT_ANO_ANT,
                          &total.TOT_REND_SUBJUD, &total.TOT_DED_SUBJUD, &total.TOT_IRRF_SUBJUD,
                          &total.TOT_DEP_SUBJUD,  &vesk_->Disquetes};
  // The fields receive addresses inside the declaration and its total, so these must stay alive
  // and in place until LiberaTotais passes null to each field.
  for (std::size_t i = 0; i < edits_.size(); ++i) edits_[i]->AssociaDado(dados[i]);
}

void TFrResumo::LiberaTotais() {
  // Runs while vesk_ is still set, since a field that changes its text on being released may call
  // AplicaDataGeracao. vesk_ is cleared last, and from then on FrameEnter and AplicaDataGeracao
  // return at once.
  for (TVeskEdit* e : edits_) e->AssociaDado(nullptr);
  modeloCodigos_->DefineLinhas({});
  modeloDiscriminado_->DefineLinhas({});
  ibQryCodDec_.reset();
  ibQryDetResumo_.reset();
  // Committed only after both queries are gone. A failed commit is ignored so that the release
  // always reaches its end; the page has only run selects on this transaction.
  if (ibTransResumo_) {
    try {
      if (ibTransResumo_->active()) ibTransResumo_->commit();
    } catch (const fb::Error&) {
    }
  }
  ibTransResumo_.reset();
  vesk_ = nullptr;
}

// The text last given to the detail query, filter included; empty when no database was bound.
std::string TFrResumo::TextoDiscriminado() const { return ibQryDetResumo_ ? ibQryDetResumo_->sql() : std::string(); }

// --- entering the page -------------------------------------------------------------------

void TFrResumo::FocaInicial() {
  // FrameEnter is called directly in two cases: the focus was already inside, so no entry will be
  // noticed, or it could not be moved into the page. When the focus does move in, the handler set
  // in the constructor does the refresh, and a second call would read the lists twice.
  QWidget* foco = QApplication::focusWidget();
  const bool dentro = foco && isAncestorOf(foco);
  if (!dentro) pgResumo_->setFocus(Qt::OtherFocusReason);
  foco = QApplication::focusWidget();
  // Entering the page by the focus refreshes it; otherwise it is done here.
  if (dentro || !(foco && isAncestorOf(foco))) FrameEnter();
}

void TFrResumo::AplicaDataGeracao() {
  if (!vesk_) return;
  try {
    const QDateTime& data = vesk_->ObtemDataGeracao();
    // An invalid date, or one up to and including 30/12/1899, counts as no date: the box is
    // emptied and its button hidden. 31/12/1899 would be the first one shown.
    const bool temData = data.isValid() && data.date() > QDate(1899, 12, 30);
    dtpDataGera_->DefineBotaoVisivel(temData);
    if (temData)
      dtpDataGera_->DefineData(data.date());
    else
      dtpDataGera_->Limpa();
  } catch (...) {
    // Showing the date never stops the page.
  }
}

void TFrResumo::Posiciona() {
  // The 16 units taken from the width are the left margin of 8 and the same on the right. All
  // measures pass through Escalado to fit the screen.
  const int largura = tsGeral_->width() - Escalado(16, this);
  const int esquerda = Escalado(8, this);
  auto poe = [&](QGroupBox* g, int topo, int altura) {
    g->setGeometry(esquerda, Escalado(topo, this), largura, Escalado(altura, this));
  };
  poe(gbTotais_, 2, 56);
  gbCompensacao_->setVisible(judiciais_);
  gbCompensacao_->setEnabled(judiciais_);
  gbSubJudice_->setVisible(judiciais_);
  gbSubJudice_->setEnabled(judiciais_);
  // With the court groups the tops are 2, 61, 124 and 188, and the codes begin at 250. Without
  // them the recording group moves up to 61 and the codes to 123, so no gap is left.
  if (judiciais_) {
    poe(gbCompensacao_, 61, 58);
    poe(gbSubJudice_, 124, 58);
    poe(gbGravacao_, 188, 56);
  } else {
    poe(gbGravacao_, 61, 56);
  }
  const int topoCodigos = Escalado(judiciais_ ? 250 : 123, this);
  // The codes take what height remains, less 10 at the foot, but never under 40. Unscaled, a tab
  // 400 high with the court groups gives 400 - 10 - 250 = 140; one 280 high would give 20 and gets
  // 40.
  gbCodigos_->setGeometry(esquerda, topoCodigos, largura,
                          std::max(Escalado(40, this), tsGeral_->height() - Escalado(10, this) - topoCodigos));
}

void TFrResumo::MostraColunasJudiciais(bool mostra) {
  // Hides or shows columns 6 to 11 together; the other columns are not touched.
  for (int c = kPrimeiraJudicial; c <= kUltimaJudicial; ++c) dbgDiscriminado_->setColumnHidden(c, !mostra);
}

void TFrResumo::FrameEnter() {
  // Also reached through the focus after Finaliza or before Inicializa, when there is nothing to
  // show.
  if (!vesk_) return;
  // 1. The first page, and the recording date.
  try {
    pgResumo_->setCurrentIndex(0);
  } catch (...) {
  }
  AplicaDataGeracao();
  // 2. The detail page only with funds or as a depositary of court credits.
  const bool discriminado = mostraFundos_ || vesk_->DepositarioJudicial != 0;
  // The tab is both disabled and hidden, so it can be reached neither by mouse nor by keyboard.
  // Step 5 uses the same flag, so the detail query is not run for a hidden tab.
  pgResumo_->setTabEnabled(1, discriminado);
  pgResumo_->setTabVisible(1, discriminado);
  // 3. The court groups only when the total has amounts of court decisions.
  judiciais_ = vesk_->ObtemResumoTotal().TemValoresJudiciais();
  Posiciona();
  // 4. A fresh view of the database.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Both grids are kept from painting while their rows are replaced, and are given back in step 6.
  // An early return added between here and there would leave the detail grid hidden and the codes
  // frozen.
  dbgCodigos_->setUpdatesEnabled(false);
  dbgDiscriminado_->hide();
  modeloCodigos_->DefineLinhas({});
  modeloDiscriminado_->DefineLinhas({});
  // Closed before the commit below, since an open result belongs to the transaction that is about
  // to end.
  if (ibQryCodDec_) ibQryCodDec_->close();
  if (ibQryDetResumo_) ibQryDetResumo_->close();
  if (ibTransResumo_) {
    try {
      // Ending the old transaction and starting another lets the lists show what was saved since
      // the last visit. If the commit fails, the start is skipped too.
      if (ibTransResumo_->active()) ibTransResumo_->commit();
      ibTransResumo_->start();
    } catch (const fb::Error&) {
      // The lists stay empty; opening them says why.
    }
  }
  // 5. The totals of each paying source.
  if (discriminado) {
    MostraColunasJudiciais(judiciais_);
    const std::string& ano = vesk_->ObtemAnoCalendario();
    // The years are compared as text, which agrees with their number as long as they have four
    // digits. 2006 onwards gets the title with the process number, 2004 and 2005 the one with the
    // lawyer, 2003 and before the plain one.
    const char* titulo = ano > "2005"   ? "Fonte pagadora/~Nº do processo"
                         : ano > "2003" ? "Fonte pagadora/~advogado/esc. advocacia"
                                        : "Fonte pagadora";
    std::vector<TModeloLinhas::Coluna> colunas = modeloDiscriminado_->Colunas();
    colunas[1].titulo = u(titulo);
    modeloDiscriminado_->DefineColunas(colunas);
    AjustaLarguras(dbgDiscriminado_, *modeloDiscriminado_);
    // Set once more after the columns were defined and sized anew, so that judiciais_ has the last
    // word on what is visible.
    MostraColunasJudiciais(judiciais_);
    AbreDiscriminado();
    dbgDiscriminado_->setCurrentIndex(modeloDiscriminado_->index(0, 1));
  }
  // 6. The codes, and both grids shown again.
  AbreCodigos();
  dbgDiscriminado_->show();
  dbgCodigos_->setUpdatesEnabled(true);
}

void TFrResumo::AbreDiscriminado() {
  if (!ibQryDetResumo_) return;
  fb::Query& q = *ibQryDetResumo_;
  // With funds, all rows of IN_TIPO 0 come; without them, only the one source with FONTE_DK 1. The
  // judicial rows are added by an "or", so the whole reads ((IN_TIPO = 0) and (FONTE_DK = 1)) or
  // IN_TIPO = 1, and the brackets keep the first condition together.
  std::vector<std::string> texto = {"select * from BUSCA_RESUMOS",
                                    mostraFundos_ ? "where IN_TIPO = 0" : "where ((IN_TIPO = 0) and (FONTE_DK = 1))"};
  if (mostraJudicial_) texto.push_back("or IN_TIPO = 1");
  q.setSql(texto);
  // On failure the grid keeps the empty rows FrameEnter gave it.
  if (!TColecao::AbreDataSet(q)) return;
  std::vector<QStringList> linhas;
  for (; !q.isEmpty() && !q.eof(); q.next()) {
    // The padding has to be gone first, because both the check digits and the mask are chosen by
    // the number's length. The check digits are appended before the mask is applied, as the mask
    // needs the whole number.
    std::string numero = Texto(q.field("NR_PF_PJ"));
    numero += TNi::CalculaDVPorTamanho(numero);
    TNi::FormataPorTamanho(numero);
    // The first row is labelled by its place alone, whatever its IN_TIPO, so the query has to
    // deliver the declarant or administrator first. Later rows go by IN_TIPO.
    const QString tipo = linhas.empty() ? (mostraFundos_ ? u("Adm") : u("Decl"))
                         : q.field("IN_TIPO").asInt() != 0 ? u("Just trab/fed")
                                                           : u("FC");
    // Thirteen cells in the order of kColunasDetalhe: type, number, count, nine amounts, name. The
    // model pairs them with the columns by position.
    QStringList l{tipo, platform::cp1252ToQString(numero), Numero(q.field("TOT_BENEF"))};
    for (const char* campo : {"TOT_REND", "TOT_DED", "TOT_IRRF", "TOT_ANO_ATU", "TOT_ANO_ANT", "TOT_REND_SUBJUD",
                              "TOT_DED_SUBJUD", "TOT_IRRF_SUBJUD", "TOT_DEP_SUBJUD"})
      l << Dinheiro(q.field(campo));
    l << platform::cp1252ToQString(Texto(q.field("NM_NM_EMPR")));
    linhas.push_back(std::move(l));
  }
  q.close();
  modeloDiscriminado_->DefineLinhas(std::move(linhas));
}

void TFrResumo::AbreCodigos() {
  if (!ibQryCodDec_) return;
  fb::Query& q = *ibQryCodDec_;
  // As with the detail grid, a query that does not open leaves the list empty.
  if (!TColecao::AbreDataSet(q)) return;
  std::vector<QStringList> linhas;
  for (; !q.isEmpty() && !q.eof(); q.next()) {
    // The description is the year's, from the shipped code table.
    TCodigoRetencao linha;
    // The object serves first as the search key (code, calendar year and annex "0") and after a
    // successful search as the source of the description. A code that is not in the table is still
    // listed, with an empty description.
    linha.DefineCodigo(Texto(q.field("COD_RETENCAO")));
    linha.Ano = vesk_->ObtemAnoCalendario();
    linha.DefineAnexo("0");
    const std::string codigo = linha.Codigo();
    const std::string resumo = vesk_->ObtemCodigosRetencao().Localiza(linha) ? linha.Resumo() : std::string();
    linhas.push_back({platform::cp1252ToQString(codigo), platform::cp1252ToQString(resumo)});
  }
  q.close();
  modeloCodigos_->DefineLinhas(std::move(linhas));
  // Widths are set only now that the rows are in; the last column is then stretched over the space
  // that remains.
  AjustaLarguras(dbgCodigos_, *modeloCodigos_);
  dbgCodigos_->horizontalHeader()->setStretchLastSection(true);
}

bool TFrResumo::eventFilter(QObject* objeto, QEvent* evento) {
  // Only the general tab is placed by hand; the detail tab has a layout. The event is passed on to
  // the base class in either case.
  if (objeto == tsGeral_ && evento->type() == QEvent::Resize) Posiciona();
  return TPaginaEditor::eventFilter(objeto, evento);
}

} // namespace vesk
