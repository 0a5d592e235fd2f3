/*
 * Runs the beneficiary search: widgets collect the criteria, a statement is built and opened on
 * Firebird, and a table model feeds the hits to the grid. Inicializa binds the frame to a
 * declaration and prepares the transactions; ExecutarClick then turns the boxes into a query and
 * hands the open cursor to the model, which reads further rows as the grid scrolls. The chosen row
 * goes out through the call-back or through ObtemCpfCnpjSelecionado. Model and frame share one
 * query that the frame owns, so FechaResultado detaches the model before it closes the cursor, and
 * Finaliza does that before destroying anything.
 */
#include "vesk2010/ui/ferramentas/FPesquisarVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace fb = platform::fb;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
// Text from the database, the ini file and the model is cp1252 in std::string; it becomes a
// QString only on its way to a widget.
QString q(const std::string& cp1252) { return platform::cp1252ToQString(cp1252); }
std::string Texto(const fb::Value& v) { return v.asString(); }

constexpr int kContexto = 11070;
// Limits both the searches kept per box and the lines its drop-down shows.
constexpr int kHistorico = 10;
// Reads see the latest committed version of a row and do not wait for a lock held by another
// transaction.
const std::vector<std::string> kLeitura = {"read_committed", "rec_version", "nowait"};

// The position in the list is cast straight to TCriterioNi, so the order here must follow that
// enumeration.
const char* const kCriteriosNi[] = {"Completo", "Parte inicial do CPF", "Parte inicial do CNPJ", "Somente PF",
                                    "Somente PJ"};
// Same rule as above, with TCriterioNome: moving a line changes which search it runs.
const char* const kCriteriosNome[] = {"Exatamente igual ao Nome/Nome Empresarial",
                                      "Igual a parte inicial do Nome/Nome Empresarial",
                                      "Primeira palavra igual  ao início do Nome/Nome Empresarial",
                                      "Todas as palavras em qualquer parte do Nome/Nome Empresarial"};

// Works byte by byte. The cast to unsigned char is needed because accented cp1252 letters lie
// above 127, and toupper is undefined for the negative values a signed char would give.
std::string MaiusculasSemCaixa(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  return s;
}

} // namespace

// --- the rows ----------------------------------------------------------------------------------------

TModeloBeneficiarios::TModeloBeneficiarios(QObject* parent) : QAbstractTableModel(parent) {}

// Drops the old rows and starts on a new cursor, which must already be open. A null cursor sets
// fim_ at once, so canFetchMore answers false and nothing is read.
void TModeloBeneficiarios::Abre(fb::Query* consulta) {
  beginResetModel();
  consulta_ = consulta;
  linhas_.clear();
  primeira_ = true;
  fim_ = consulta == nullptr;
  ordem_ = Nenhuma;
  endResetModel();
  // The first packet is read after endResetModel, because Le announces its own row insertion and
  // that must not be nested in a reset.
  if (consulta_) fetchMore({});
}

// Gathers the rows in a local list and announces them to the view in one insertion. True only
// means that the end has not been seen yet: with exactly 20 hits, Le(20) reads them all and
// returns true, and the next call finds eof, adds nothing and returns false.
bool TModeloBeneficiarios::Le(int n) {
  if (fim_ || !consulta_) return false;
  std::vector<Linha> novas;
  try {
    while (n-- > 0) {
      // A freshly opened cursor already stands on its first row; calling next() here would lose
      // it. Later reads, in this call or another, advance first.
      if (primeira_) {
        primeira_ = false;
        if (consulta_->isEmpty()) {
          fim_ = true;
          break;
        }
      } else {
        consulta_->next();
        if (consulta_->eof()) {
          fim_ = true;
          break;
        }
      }
      Linha l;
      l.fonteDk = consulta_->field("E_FONTE_DK").asInt();
      l.itemDk = consulta_->field("VESK_ITEM_DK").asInt();
      l.codigo = Texto(consulta_->field("TRIB_TRIBU"));
      l.tipo = Texto(consulta_->field("IN_PF_PJ"));
      l.numero = Texto(consulta_->field("NR_PF_PJ"));
      l.nome = Texto(consulta_->field("NM_NM_EMPR"));
      // The stored number has no check digits: 111444777 gains 35 and is then masked as
      // 111.444.777-35. Both steps go by length, so the digits must be appended before the mask is
      // applied.
      l.cpfCnpj = l.numero + TNi::CalculaDVPorTamanho(l.numero);
      TNi::FormataPorTamanho(l.cpfCnpj);
      novas.push_back(std::move(l));
    }
  } catch (const fb::Error&) {
    // The cursor went (its transaction or connection ended): the rows read
    // so far stay.
    fim_ = true;
  }
  // An empty insertion is not allowed, since its last row would come before its first. With 20
  // rows held and 20 new ones, the range announced is 20 to 39.
  if (!novas.empty()) {
    const int de = static_cast<int>(linhas_.size());
    beginInsertRows({}, de, de + static_cast<int>(novas.size()) - 1);
    linhas_.insert(linhas_.end(), std::make_move_iterator(novas.begin()), std::make_move_iterator(novas.end()));
    endInsertRows();
  }
  return !fim_;
}

// Ordering needs the whole result, so the cursor is read to its end first; on a large result this
// is the slow part.
void TModeloBeneficiarios::Ordena(Ordem ordem) {
  {
    platform::BusyCursor ampulheta;
    // Le inserts rows with its own signals, so the loop must finish before beginResetModel below.
    while (Le(1000)) {
    }
  }
  beginResetModel();
  // Each branch must return the same tuple type, so keys with fewer than three parts are filled up
  // with empty strings.
  auto chave = [ordem](const Linha& l) {
    switch (ordem) {
      case PorNome: return std::make_tuple(MaiusculasSemCaixa(l.nome), l.codigo, std::string());
      // The type comes before the number, so CPF and CNPJ rows are not mixed; the code separates
      // several rows of one beneficiary.
      case PorNi: return std::make_tuple(l.tipo, l.numero, l.codigo);
      case PorCodigo: return std::make_tuple(MaiusculasSemCaixa(l.codigo), std::string(), std::string());
      case Nenhuma: break;
    }
    return std::make_tuple(std::string(), std::string(), std::string());
  };
  // The sort is stable: rows with equal keys keep the order they had before, so a second ordering
  // refines on top of the first.
  if (ordem != Nenhuma)
    std::stable_sort(linhas_.begin(), linhas_.end(), [&](const Linha& a, const Linha& b) { return chave(a) < chave(b); });
  ordem_ = ordem;
  endResetModel();
}

int TModeloBeneficiarios::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children. columnCount,
  // canFetchMore and fetchMore follow the same rule.
  return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloBeneficiarios::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant TModeloBeneficiarios::data(const QModelIndex& index, int role) const {
  // Only the display text is supplied; for other roles the view falls back on its defaults.
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
  const Linha& l = linhas_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case 0: return q(l.codigo);
    case 1: return q(l.cpfCnpj);
    default: return q(l.nome);
  }
}

QVariant TModeloBeneficiarios::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 0: return u("Cód.");
    case 1: return u("CPF/CNPJ");
    default: return u("Nome/Nome Empresarial");
  }
}

// The view asks this when it nears the last row; fim_ also turns true after a read error, which
// stops further requests.
bool TModeloBeneficiarios::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !fim_; }

void TModeloBeneficiarios::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  platform::BusyCursor ampulheta;
  Le(Pacote);
}

// --- the frame -------------------------------------------------------------------------------------

TFrPesquisarVesk::TFrPesquisarVesk(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrPesquisarVesk"));
  Monta();
}

// The child widgets still exist here, as QWidget's own destructor deletes them later, so Finaliza
// may touch the button and the model. It also copes with having run before, because it tests or
// resets pointers that may be null.
TFrPesquisarVesk::~TFrPesquisarVesk() { Finaliza(); }

// Called once, from the constructor. The shortcuts, event filters and tab order at the end refer
// to the widgets made before them, so those must stay last.
void TFrPesquisarVesk::Monta() {
  DefineContextoAjuda(this, kContexto);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  raiz->setSpacing(4);

  // Tool bar.
  auto* barra = new QHBoxLayout;
  barra->setSpacing(2);
  auto botao = [&](const char* legenda, const char* nome, const char* dica, QStyle::StandardPixmap icone) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(u(legenda));
    b->setIcon(style()->standardIcon(icone));
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont fonte = b->font();
    fonte.setPointSizeF(fonte.pointSizeF() * 0.85);
    b->setFont(fonte);
    b->setToolTip(u(dica));
    b->setFixedSize(62, 38);
    b->setAutoRaise(true);
    // The button takes focus by Tab but not by a click, so clicking leaves the keyboard in the
    // field the user was in, which TbLocalizarClick then restores.
    b->setFocusPolicy(Qt::TabFocus);
    DefineContextoAjuda(b, kContexto);
    barra->addWidget(b);
    return b;
  };
  tbLimpar_ = botao("&Limpar", "TbLimpar", "Limpa os argumentos de pesquisa   (CTRL+H)", QStyle::SP_DialogResetButton);
  tbExecutar_ = botao("&Executar", "TbExecutar", "Executa a pesquisa de acordo com os argumentos informados  (CTRL+J)",
                      QStyle::SP_FileDialogContentsView);
  tbLocalizar_ = botao("&Posicionar", "TbLocalizar", "Posiciona no beneficiário/código selecionado   (CTRL+K)",
                       QStyle::SP_ArrowRight);
  // Stays disabled until a search brings at least one row; FechaResultado disables it again.
  tbLocalizar_->setEnabled(false);
  auto* instrucao = new QLabel(u("Defina os critérios para a pesquisa e clique  no botão executar. "), this);
  instrucao->setObjectName(QStringLiteral("LbInstrucao"));
  QFont negrito = instrucao->font();
  negrito.setBold(true);
  instrucao->setFont(negrito);
  instrucao->setStyleSheet(QStringLiteral("color: #000080;"));
  instrucao->setWordWrap(true);
  barra->addSpacing(6);
  barra->addWidget(instrucao, 1);
  raiz->addLayout(barra);
  connect(tbLimpar_, &QToolButton::clicked, this, [this] { TbLimparClick(); });
  connect(tbExecutar_, &QToolButton::clicked, this, [this] { ExecutarClick(); });
  connect(tbLocalizar_, &QToolButton::clicked, this, [this] { TbLocalizarClick(); });

  // Criteria.
  auto* criterios = new QHBoxLayout;
  criterios->setSpacing(6);
  pnCodigo_ = new QWidget(this);
  pnCodigo_->setObjectName(QStringLiteral("PnCodigo"));
  auto* lCodigo = new QVBoxLayout(pnCodigo_);
  lCodigo->setContentsMargins(0, 0, 0, 0);
  lCodigo->setSpacing(2);
  auto* lbCodigo = new QLabel(u("Código"), pnCodigo_);
  lbCodigo->setObjectName(QStringLiteral("LbCodigo"));
  lbCodigo->setToolTip(u("Código de receita"));
  dblcCodRet_ = new TVeskLookupCombo(pnCodigo_);
  dblcCodRet_->setObjectName(QStringLiteral("DblcCodRet"));
  dblcCodRet_->DefineColunas({{QStringLiteral("COD_RETENCAO"), u("Cód."), 5},
                              {QStringLiteral("PF"), u("PF"), 2, Qt::AlignCenter, true},
                              {QStringLiteral("PJ"), u("PJ"), 2, Qt::AlignCenter, true},
                              {QStringLiteral("RESUMO"), u("Descrição"), 84}});
  dblcCodRet_->DefineEstilo(TVeskLookupCombo::TEstilo::DropDownList);
  dblcCodRet_->setMaxLength(4);
  dblcCodRet_->DefineLinhasVisiveis(12);
  dblcCodRet_->setFixedWidth(70);
  // The code box is not under the event filter installed below, so its Enter key is tied to the
  // search here.
  dblcCodRet_->OnPressEnter = [this] { tbExecutar_->click(); };
  lbCodigo->setBuddy(dblcCodRet_->Edit());
  lCodigo->addWidget(lbCodigo);
  lCodigo->addWidget(dblcCodRet_);
  lCodigo->addStretch(1);
  criterios->addWidget(pnCodigo_);

  // Creates a label, an editable box and its criterion list in one column, and stores both combos
  // in the members passed by reference. The members are null until it has run, so the lists can be
  // filled only afterwards.
  auto coluna = [&](const char* legenda, const char* nomeRotulo, QComboBox*& combo, const char* nomeCombo,
                    QComboBox*& lista, const char* nomeLista) {
    auto* l = new QVBoxLayout;
    l->setSpacing(2);
    auto* rotulo = new QLabel(u(legenda), this);
    rotulo->setObjectName(QString::fromLatin1(nomeRotulo));
    combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(nomeCombo));
    combo->setEditable(true);
    // Typed text does not enter the list by itself; GuardaHistorico alone adds it, after the
    // criteria have passed their checks.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(kHistorico);
    lista = new QComboBox(this);
    lista->setObjectName(QString::fromLatin1(nomeLista));
    rotulo->setBuddy(combo);
    l->addWidget(rotulo);
    l->addWidget(combo);
    l->addWidget(lista);
    DefineContextoAjuda(combo, kContexto);
    DefineContextoAjuda(lista, kContexto);
    return l;
  };
  criterios->addLayout(coluna("CPF/CNPJ", "Label2", dbcbCPFCNPJ_, "DbcbCPFCNPJ", cbCriteriosCPFCNPJ_,
                              "CbCriteriosCPFCNPJ"));
  criterios->addLayout(coluna("Nome/nome empresarial", "Label3", dbcbNome_, "DbcbNome", cbCriteriosNome_,
                              "CbCriteriosNome"),
                       1);
  for (const char* c : kCriteriosNi) cbCriteriosCPFCNPJ_->addItem(u(c));
  for (const char* c : kCriteriosNome) cbCriteriosNome_->addItem(u(c));
  // Room for a masked CNPJ: 14 digits plus two dots, a slash and a hyphen make 18.
  dbcbCPFCNPJ_->lineEdit()->setMaxLength(18);
  dbcbCPFCNPJ_->setMinimumWidth(150);
  // The name goes into the statement with 11 characters more: it stays
  // within the column's 150.
  dbcbNome_->lineEdit()->setMaxLength(85);
  cbCriteriosNome_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbCriteriosNome_->setMinimumContentsLength(30);
  raiz->addLayout(criterios);
  // The activated signal comes from a user's choice only, so setting the index in Inicializa does
  // not bring up the message.
  connect(cbCriteriosCPFCNPJ_, &QComboBox::activated, this, [this] { CbCriteriosCPFCNPJCloseUp(); });

  // Result.
  resultado_ = new TModeloBeneficiarios(this);
  dbgVeskItem_ = new QTableView(this);
  dbgVeskItem_->setObjectName(QStringLiteral("DbgVeskItem"));
  dbgVeskItem_->setModel(resultado_);
  dbgVeskItem_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgVeskItem_->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgVeskItem_->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgVeskItem_->verticalHeader()->hide();
  dbgVeskItem_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  dbgVeskItem_->verticalHeader()->setDefaultSectionSize(dbgVeskItem_->fontMetrics().height() + 4);
  // Tab leaves the grid for the next control instead of walking through its cells.
  dbgVeskItem_->setTabKeyNavigation(false);
  dbgVeskItem_->setWordWrap(false);
  QHeaderView* titulos = dbgVeskItem_->horizontalHeader();
  titulos->setSectionsClickable(true);
  titulos->setHighlightSections(false);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(9);
  titulos->setFont(arial);
  titulos->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #0000C0; color: white; "
                                        "padding: 2px; border: 1px solid #8080FF; }"));
  const int largura = dbgVeskItem_->fontMetrics().averageCharWidth();
  dbgVeskItem_->setColumnWidth(0, largura * 4 + 16);
  dbgVeskItem_->setColumnWidth(1, largura * 18 + 16);
  dbgVeskItem_->setColumnWidth(2, largura * 85);
  DefineContextoAjuda(dbgVeskItem_, kContexto);
  raiz->addWidget(dbgVeskItem_, 1);
  connect(titulos, &QHeaderView::sectionClicked, this, [this](int c) { DbgVeskItemTitleButtonClick(c); });
  connect(dbgVeskItem_, &QAbstractItemView::doubleClicked, this, [this] { DbgBeneficiariosDblClick(); });

  // Keys.
  for (QWidget* w : {static_cast<QWidget*>(dbgVeskItem_), static_cast<QWidget*>(dblcCodRet_),
                     static_cast<QWidget*>(dbcbCPFCNPJ_), static_cast<QWidget*>(dbcbNome_)}) {
    // The same three keys are registered once for each of the four widgets. The context limits
    // each set to its widget and that widget's children, such as the line edit in a combo; with a
    // window-wide context the keys would be ambiguous and none would fire.
    auto atalho = [this, w](char letra, QToolButton* alvo) {
      auto* s = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(letra)), w);
      s->setContext(Qt::WidgetWithChildrenShortcut);
      connect(s, &QShortcut::activated, this, [w, alvo] {
        // An open list is closed first, so that it does not stay over the grid or the editor while
        // the command runs.
        if (auto* combo = qobject_cast<QComboBox*>(w)) combo->hidePopup();
        if (auto* lookup = qobject_cast<TVeskLookupCombo*>(w); lookup && lookup->ListaAberta())
          lookup->FechaLista(false);
        if (alvo->isEnabled()) alvo->click();
      });
    };
    atalho('H', tbLimpar_);
    atalho('J', tbExecutar_);
    atalho('K', tbLocalizar_);
  }
  // The combos keep the focus and hand keys and focus to their line edits
  // themselves: they are watched, not the line edits.
  for (QObject* o : {static_cast<QObject*>(dbgVeskItem_), static_cast<QObject*>(dbcbNome_),
                     static_cast<QObject*>(dbcbCPFCNPJ_), static_cast<QObject*>(cbCriteriosCPFCNPJ_),
                     static_cast<QObject*>(cbCriteriosNome_)})
    o->installEventFilter(this);

  // The chain starts at the inner edit of the code box, which is the part that takes the keyboard.
  setTabOrder(dblcCodRet_->Edit(), dbcbCPFCNPJ_);
  setTabOrder(dbcbCPFCNPJ_, cbCriteriosCPFCNPJ_);
  setTabOrder(cbCriteriosCPFCNPJ_, dbcbNome_);
  setTabOrder(dbcbNome_, cbCriteriosNome_);
  setTabOrder(cbCriteriosNome_, dbgVeskItem_);
}

// --- life ------------------------------------------------------------------------------------------------

void TFrPesquisarVesk::Inicializa(TVesk& vesk, TPosicionaCampo posiciona) {
  // SelBeneficiario must be set before this call: its setter only stores the flag, and the
  // visibility of the button and the code panel is worked out here.
  cbCriteriosNome_->setCurrentIndex(static_cast<int>(TCriterioNome::ParteInicial));
  cbCriteriosCPFCNPJ_->setCurrentIndex(static_cast<int>(TCriterioNi::Completo));
  CarregaHistorico(dbcbCPFCNPJ_, "PesquisasNI");
  CarregaHistorico(dbcbNome_, "PesquisasNome");
  // Filling an empty combo makes its first item current and shows its text, so the boxes are
  // cleared after the histories are loaded.
  dbcbCPFCNPJ_->setEditText({});
  dbcbNome_->setEditText({});
  // Must be set before AbreCodigos, which reads the taxpayer through it.
  vesk_ = &vesk;
  // A scratch item used only to check the typed number and name with the model's own rules. Empty
  // values are permitted in it because both criteria are optional.
  item_ = TVeskItem::Create(vesk, vesk);
  item_->Beneficiario().DefinePermiteVazio(true);
  item_->Beneficiario().Nome.DefinePermiteVazio(true);
  posiciona_ = std::move(posiciona);
  tbLocalizar_->setVisible(!selBeneficiario_);
  pnCodigo_->setVisible(!selBeneficiario_);
  AbreCodigos();
  // The query was built on the transaction's pointer, so it is destroyed first.
  ibQryBeneficiarios_.reset();
  ibTransBeneficiarios_.reset();
  // With no declaration database open both pointers stay null, and ExecutarClick stops after
  // emptying the grid.
  if (fb::Database* banco = TColecao::ObtemBancoDeclaracao()) {
    ibTransBeneficiarios_ = std::make_unique<fb::Transaction>(banco, kLeitura);
    ibQryBeneficiarios_ = std::make_unique<fb::Query>(ibTransBeneficiarios_.get(), fb::Query::Mode::Forward);
  }
}

// Call it once the window is showing: isVisible is false for a panel in a hidden window, and the
// focus would go to the CPF/CNPJ box even where there is a code.
void TFrPesquisarVesk::FocaInicial() {
  if (pnCodigo_->isVisible()) {
    dblcCodRet_->Edit()->setFocus(Qt::OtherFocusReason);
    dblcCodRet_->SelecionaTudo();
  } else {
    dbcbCPFCNPJ_->setFocus(Qt::OtherFocusReason);
    dbcbCPFCNPJ_->lineEdit()->selectAll();
  }
}

// Refills the code list from the control database, a different one from that of the search, hence
// the separate transaction. If that database is not open or the query fails to open, the list is
// left empty.
void TFrPesquisarVesk::AbreCodigos() {
  ibQryCodigos_.reset();
  ibTransCodigos_.reset();
  std::vector<QStringList> linhas;
  if (fb::Database* controle = TColecao::ObtemBancoControle()) {
    ibTransCodigos_ = std::make_unique<fb::Transaction>(controle, kLeitura);
    ibQryCodigos_ = std::make_unique<fb::Query>(ibTransCodigos_.get());
    // The codes offered depend on whether the declaration's taxpayer is a person (CPF) or not.
    const bool pessoaFisica = vesk_->ObtemContribuinte().TipoNi() == TiposNi::Cpf;
    if (TColecaoCodigoRetencao::AbreCodigosDistintos(*vesk_, *ibQryCodigos_, pessoaFisica)) {
      fb::Query& qc = *ibQryCodigos_;
      for (qc.first(); !qc.isEmpty() && !qc.eof(); qc.next()) {
        const std::string tipo = Texto(qc.field("PF_PJ_AMBOS"));
        // Turns one letter into the two flag columns: F gives 1 and 0, J gives 0 and 1, A gives 1
        // and 1. With another value both stay blank.
        const bool conhecido = tipo == "F" || tipo == "J" || tipo == "A";
        const QString pf = conhecido ? (tipo != "J" ? u("1") : u("0")) : QString();
        const QString pj = conhecido ? (tipo != "F" ? u("1") : u("0")) : QString();
        linhas.push_back({q(Texto(qc.field("COD_RETENCAO"))), pf, pj, q(Texto(qc.field("RESUMO")))});
      }
    }
  }
  dblcCodRet_->DefineLinhas(std::move(linhas));
  dblcCodRet_->DefineTexto({});
}

// The model lets go of the cursor before it is closed, so the grid cannot ask for rows from a
// closed query.
void TFrPesquisarVesk::FechaResultado() {
  resultado_->Fecha();
  if (ibQryBeneficiarios_) ibQryBeneficiarios_->close();
  tbLocalizar_->setEnabled(false);
}

void TFrPesquisarVesk::Finaliza() {
  FechaResultado();
  // The transactions are only read from here, so a commit that fails loses nothing, and the
  // release below goes on regardless.
  for (auto* t : {ibTransBeneficiarios_.get(), ibTransCodigos_.get()}) {
    try {
      if (t && t->active()) t->commit();
    } catch (const fb::Error&) {
    }
  }
  // Each query goes before the transaction it runs on.
  ibQryBeneficiarios_.reset();
  ibTransBeneficiarios_.reset();
  ibQryCodigos_.reset();
  ibTransCodigos_.reset();
  item_.reset();
  vesk_ = nullptr;
  // Releases whatever the call-back holds, and makes TbLocalizarClick return without doing
  // anything.
  posiciona_ = nullptr;
  tbLocalizar_->setVisible(!selBeneficiario_);
}

// --- histories --------------------------------------------------------------------------------------------

void TFrPesquisarVesk::CarregaHistorico(QComboBox* combo, const char* secao) {
  // Keys run from 1 without gaps, so the first empty value marks the end of the list.
  combo->clear();
  for (int i = 1; i <= kHistorico; ++i) {
    const std::string v = TArquivoIni::LeValor(secao, std::to_string(i), "");
    if (v.empty()) break;
    combo->addItem(q(v));
  }
}

void TFrPesquisarVesk::GuardaHistorico(QComboBox* combo, const char* secao) {
  // The newest search moves to the front and its older copy is dropped: with A, B, C stored,
  // searching B gives B, A, C. An eleventh entry falls off the end. Empty text is not recorded.
  const QString texto = combo->currentText();
  if (texto.isEmpty()) return;
  QStringList lista{texto};
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i) != texto) lista << combo->itemText(i);
  while (lista.size() > kHistorico) lista.removeLast();
  // Rebuilding the list would otherwise signal index and text changes that are not the user's. It
  // also wipes the edit text, which is why that is put back afterwards.
  const QSignalBlocker bloqueio(combo);
  combo->clear();
  combo->addItems(lista);
  combo->setEditText(texto);
  for (int i = 0; i < lista.size(); ++i)
    TArquivoIni::GravaValor(secao, std::to_string(i + 1), platform::qstringToCp1252(lista[i]));
}

// --- the search -------------------------------------------------------------------------------------------

TCriteriosPesquisa TFrPesquisarVesk::Criterios() const {
  // Only reads the boxes; tipoNi and niSemDV are filled in later by ExecutarClick, and only for a
  // complete number.
  TCriteriosPesquisa k;
  k.selBeneficiario = selBeneficiario_;
  if (vesk_) {
    // The two flags add up: with both set the text is "01", with neither it stays empty.
    if (vesk_->AdministradorFundos != 0) k.tiposAnexo += "0";
    if (vesk_->DepositarioJudicial != 0) k.tiposAnexo += "1";
  }
  k.codigo = platform::qstringToCp1252(dblcCodRet_->Texto());
  k.cpfCnpj = platform::qstringToCp1252(dbcbCPFCNPJ_->currentText());
  // A combo without a selection reports -1; that counts as the first choice rather than being cast
  // to an invalid value.
  k.criterioNi = static_cast<TCriterioNi>(std::max(0, cbCriteriosCPFCNPJ_->currentIndex()));
  std::string nome = platform::qstringToCp1252(dbcbNome_->currentText());
  NormalizaTextoPChar(nome);
  k.nome = nome;
  k.criterioNome = static_cast<TCriterioNome>(std::max(0, cbCriteriosNome_->currentIndex()));
  return k;
}

void TFrPesquisarVesk::ExecutarClick() {
  // The old result goes first, so a search stopped by any of the returns below leaves an empty
  // grid and not hits of earlier criteria.
  FechaResultado();
  if (!vesk_ || !ibQryBeneficiarios_) return;
  TCriteriosPesquisa k = Criterios();
  try {
    // A complete number and an exact name are checked as the item's would
    // be: a fault stops the search with the model's message.
    if (k.criterioNi == TCriterioNi::Completo && !k.cpfCnpj.empty()) {
      // AtribuiNi throws a TErro on a number it refuses. The search then uses the number without
      // its check digits, since the table rows are stored that way, with type "1" for a CPF and
      // "2" for the rest.
      TBeneficiarioVesk& b = item_->Beneficiario();
      b.AtribuiNi(k.cpfCnpj);
      k.tipoNi = b.TipoNi() == TiposNi::Cpf ? "1" : "2";
      k.niSemDV = b.ObtemNiSemDV();
    }
    if (!k.nome.empty() && k.criterioNome == TCriterioNome::Exatamente)
      item_->Beneficiario().Nome.AtribuiTexto(platform::qstringToCp1252(dbcbNome_->currentText()));
  } catch (const TErro&) {
    TVesk2010::ApplicationEvents1Exception(std::current_exception());
    return;
  }
  // Saved only after the checks, so a refused number or name does not enter the history.
  GuardaHistorico(dbcbCPFCNPJ_, "PesquisasNI");
  GuardaHistorico(dbcbNome_, "PesquisasNome");

  consulta_ = MontaConsultaPesquisa(k);
  fb::Query& qb = *ibQryBeneficiarios_;
  qb.setSql(consulta_.linhas);
  // A declaration made from an earlier template has other indexes under the
  // names the plan gives: the engine refuses the plan, and the search runs
  // with the engine's own.
  if (!consulta_.plano.empty() && !TColecao::BancoDeclaracaoInutilizavel()) {
    try {
      qb.prepare();
    } catch (const fb::Error&) {
      // The plan is the last line of the statement. It is removed from a copy, so consulta_, which
      // UltimaConsulta hands out, still holds the statement as it was built.
      std::vector<std::string> semPlano = consulta_.linhas;
      semPlano.pop_back();
      qb.setSql(semPlano);
    }
  }
  // Set after the choice between the two texts, so the same values serve either one.
  for (const auto& [nome, valor] : consulta_.parametros) qb.setParam(nome, valor);
  platform::BusyCursor ampulheta;
  platform::pumpEvents(true);
  if (TColecao::AbreDataSet(qb)) {
    resultado_->Abre(&qb);
    // This order is made in the model and not by the statement, so the whole result is read at
    // once instead of 20 rows at a time.
    if (consulta_.ordenaPorNi) resultado_->Ordena(TModeloBeneficiarios::PorNi);
  }
  dbgVeskItem_->setColumnHidden(0, selBeneficiario_);
  tbLocalizar_->setEnabled(!resultado_->Vazio());
  // The current cell must be in a visible column: the code column is hidden when picking, so
  // column 1 is used there.
  if (!resultado_->Vazio()) dbgVeskItem_->setCurrentIndex(resultado_->index(0, selBeneficiario_ ? 1 : 0));
  try {
    // Commit retaining ends the unit of work but keeps the cursor open; a plain commit would close
    // it, and the grid could not fetch its remaining rows.
    if (ibTransBeneficiarios_->active()) ibTransBeneficiarios_->commitRetaining();
  } catch (const fb::Error&) {
  }
}

// Clears the typed values only; the two criterion lists and the rows on screen stay as they are.
void TFrPesquisarVesk::TbLimparClick() {
  dblcCodRet_->DefineTexto({});
  dbcbCPFCNPJ_->setEditText({});
  dbcbNome_->setEditText({});
}

std::string TFrPesquisarVesk::ObtemCpfCnpjSelecionado() const {
  const QModelIndex i = dbgVeskItem_->currentIndex();
  // LinhaEm throws on a row outside the list, so the index is checked first. The number returned
  // carries its mask.
  if (!i.isValid() || i.row() >= resultado_->rowCount()) return {};
  return resultado_->LinhaEm(i.row()).cpfCnpj;
}

QWidget* TFrPesquisarVesk::ControleAtivo() const {
  QWidget* janela = window();
  // Null when the frame is itself the top-level window, as there is then no host window to ask.
  return janela && janela != this ? janela->focusWidget() : nullptr;
}

void TFrPesquisarVesk::TbLocalizarClick() {
  // Enter and double click on the grid arrive here without passing through the button, so its
  // conditions are tested again.
  if (!tbLocalizar_->isEnabled() || selBeneficiario_ || resultado_->Vazio() || !posiciona_) return;
  const QModelIndex i = dbgVeskItem_->currentIndex();
  const int linha = i.isValid() ? i.row() : 0;
  // Copied, so the values stay valid for both calls even if the first one leads to the result
  // being replaced.
  const TModeloBeneficiarios::Linha l = resultado_->LinhaEm(linha);
  platform::BusyCursor ampulheta;
  // The call-back moves the editor and may destroy widgets; the QPointer then turns null and the
  // focus is left where it is.
  QPointer<QWidget> ativo = ControleAtivo();
  const std::string fonte = std::to_string(l.fonteDk);
  // The income proof follows the beneficiary, then the item.
  posiciona_(fonte, l.cpfCnpj, 0);
  posiciona_(fonte, std::to_string(l.itemDk), l.fonteDk < 2 ? 19 : 27);
  if (ativo && ativo->isVisible() && ativo->isEnabled() && ativo->focusPolicy() != Qt::NoFocus)
    ativo->setFocus(Qt::OtherFocusReason);
}

// In picker mode the first call returns at once, and the double click only reports the choice
// through OnGridDblClick.
void TFrPesquisarVesk::DbgBeneficiariosDblClick() {
  TbLocalizarClick();
  if (OnGridDblClick) OnGridDblClick();
}

void TFrPesquisarVesk::DbgVeskItemTitleButtonClick(int coluna) {
  using M = TModeloBeneficiarios;
  resultado_->Ordena(coluna == 0 ? M::PorCodigo : coluna == 1 ? M::PorNi : M::PorNome);
  // Ordering resets the model, which drops the current cell, so the first row is selected again.
  if (!resultado_->Vazio()) dbgVeskItem_->setCurrentIndex(resultado_->index(0, selBeneficiario_ ? 1 : 0));
}

void TFrPesquisarVesk::CbCriteriosCPFCNPJCloseUp() {
  const auto c = static_cast<TCriterioNi>(cbCriteriosCPFCNPJ_->currentIndex());
  // Only a warning: the typed number is left in the box, so it counts again if the user goes back
  // to another criterion.
  if ((c == TCriterioNi::SomentePF || c == TCriterioNi::SomentePJ) && !dbcbCPFCNPJ_->currentText().isEmpty())
    platform::showMessage(u("A informação digitada em CPF/CNPJ será desconsiderada."), platform::DialogType::Information);
}

// --- the CPF/CNPJ box ---------------------------------------------------------------------------------------

void TFrPesquisarVesk::DbcbCPFCNPJEnter() {
  // Takes the mask off for editing: 111.444.777-35 becomes 11144477735. The text is set only if it
  // changed, which leaves the cursor and selection alone otherwise.
  const QString texto = dbcbCPFCNPJ_->currentText();
  QString semMascara;
  for (QChar c : texto)
    if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/')) semMascara += c;
  if (semMascara != texto) dbcbCPFCNPJ_->setEditText(semMascara);
}

void TFrPesquisarVesk::DbcbCPFCNPJExit() {
  // Puts the mask on when the length fits a CPF (11) or a CNPJ (14); other lengths stay as typed.
  // The test relies on bare digits from DbcbCPFCNPJEnter, because a masked CPF also has 14
  // characters.
  std::string texto = platform::qstringToCp1252(dbcbCPFCNPJ_->currentText());
  if (texto.size() != 11 && texto.size() != 14) return;
  TNi::FormataPorTamanho(texto);
  dbcbCPFCNPJ_->setEditText(q(texto));
}

bool TFrPesquisarVesk::FiltraTeclaCpfCnpj(QKeyEvent* tecla) {
  // True means the key is swallowed. With Ctrl only C and V pass, along with keys that carry no
  // text, such as the arrows.
  const QString t = tecla->text();
  const bool ctrl = tecla->modifiers() & Qt::ControlModifier;
  if (ctrl) return tecla->key() != Qt::Key_C && tecla->key() != Qt::Key_V && !t.isEmpty();
  if (t.isEmpty()) return false;
  // Only a character that would be typed is refused: Tab, Shift+Tab, Enter
  // and the like keep their meaning.
  const QChar c = t[0];
  // So 5 and Backspace go through, while A or a typed dot is refused; the mask's separators are
  // added on leaving the box.
  if (c.isDigit() || !c.isPrint()) return false;
  return true;  // swallowed
}

bool TFrPesquisarVesk::eventFilter(QObject* objeto, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if (objeto == dbcbCPFCNPJ_) {
    if (tipo == QEvent::FocusIn) DbcbCPFCNPJEnter();
    // Opening a drop-down or menu also takes the focus, but the user has not left the box, so the
    // mask waits.
    if (tipo == QEvent::FocusOut && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
      DbcbCPFCNPJExit();
  }
  if (tipo != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
  auto* tecla = static_cast<QKeyEvent*>(evento);
  // Both Enter keys count, but not with Ctrl or Alt held.
  const bool enter = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                     !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (objeto == dbgVeskItem_) {
    if (enter) {
      // On the grid Enter goes to the selected item; the key is consumed so that the table does
      // not act on it too.
      TbLocalizarClick();
      return true;
    }
    return false;
  }
  if (enter) {
    // With the drop-down open, Enter belongs to the list and picks the highlighted entry; only
    // with it closed does it run the search.
    if (auto* lista = qobject_cast<QComboBox*>(objeto); lista && lista->view()->isVisible()) return false;
    tbExecutar_->click();
    return true;
  }
  if (objeto == dbcbCPFCNPJ_) return FiltraTeclaCpfCnpj(tecla);
  return false;
}

} // namespace vesk
