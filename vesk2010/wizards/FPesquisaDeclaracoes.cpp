#include "vesk2010/wizards/FPesquisaDeclaracoes.h"

#include "platform/Cp1252.h"
#include "platform/EventPump.h"
#include "vesk2010/ui/Janelas.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Rows are toggled one by one as with check boxes; Shift+click selects every
// row between the last one clicked and this one.
class TGradeGeradas : public QTableWidget {
public:
  using QTableWidget::QTableWidget;
  using QTableWidget::sizeHintForColumn;

  // The width a cell of this grid needs for the text (with the tick box when
  // marca), as the grid's own delegate measures it.
  int LarguraCelula(const QString& texto, bool marca) const {
    QStyleOptionViewItem opcao;
    initViewItemOption(&opcao);
    opcao.features |= QStyleOptionViewItem::HasDisplay;
    opcao.text = texto;
    if (marca) {
      opcao.features |= QStyleOptionViewItem::HasCheckIndicator;
      opcao.checkState = Qt::Unchecked;
    }
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &opcao, QSize(), this).width() + (showGrid() ? 1 : 0);
  }

  std::function<void()> AoRedimensionar;

protected:
  void mousePressEvent(QMouseEvent* evento) override {
    const QModelIndex i = indexAt(evento->position().toPoint());
    if (evento->button() == Qt::LeftButton && i.isValid() && (evento->modifiers() & Qt::ShiftModifier) && ancora_ >= 0 &&
        ancora_ < rowCount()) {
      const int de = std::min(ancora_, i.row()), ate = std::max(ancora_, i.row());
      QItemSelection faixa(model()->index(de, 0), model()->index(ate, columnCount() - 1));
      selectionModel()->select(faixa, QItemSelectionModel::Select);
      selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
      evento->accept();
      return;
    }
    if (i.isValid()) ancora_ = i.row();
    QTableWidget::mousePressEvent(evento);
  }

  // Also when a scroll bar comes or goes and only the viewport changes.
  void resizeEvent(QResizeEvent* evento) override {
    QTableWidget::resizeEvent(evento);
    if (AoRedimensionar) AoRedimensionar();
  }

public:
  int ancora_ = -1;
};

// A title wider than its column ends in "…" (the style sheet's painting
// would cut it without a mark); the whole title is its tool tip.
class TCabecalhoGeradas : public QHeaderView {
public:
  using QHeaderView::QHeaderView;

protected:
  void paintSection(QPainter* pintor, const QRect& area, int coluna) const override {
    if (!area.isValid()) return;
    QStyleOptionHeaderV2 opcao;
    initStyleOption(&opcao);
    initStyleOptionForIndex(&opcao, coluna);
    opcao.rect = area;
    const QRect rotulo = style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, this);
    opcao.text = fontMetrics().elidedText(opcao.text, Qt::ElideRight, rotulo.width());
    style()->drawControl(QStyle::CE_Header, &opcao, pintor, this);
  }
};

const char* const kTitulos[] = {" ",
                                "CPF/CNPJ",
                                "Ano",
                                "Data de Gravação",
                                "Número do Recibo",
                                "Tipo",
                                "Nome do arquivo",
                                "Caminho Completo",
                                "Nome/Nome Empresarial"};

// The widest value of each column, so that the widths do not hang on the
// files found and the wizard can take its size before the search: the
// longest name the generation gives a delivery file, the layout's folder of
// a legal entity's declaration.
const char* const kMaisLargos[] = {"",
                                   "00.000.000/0000-00",
                                   "0000",
                                   "00/00/0000 00:00:00",
                                   "00.00.00.00.00-00",
                                   "Retificadora",
                                   "00000000000-VESK-2010-0000-RETIF-ESPOLIOSAIDA.dec",
                                   "C:\\Declaracoes Gravadas OZT\\Vesk2010\\00000000000000\\0000",
                                   ""};

// What the declarant's name asks before any file is found, in capitals of
// the grid's font.
constexpr int kCaracteresNome = 45;

// The least the folder and the declarant's name are given, in capitals of
// the grid's font: cut in the middle, both ends still tell one from another.
constexpr int kCaracteresLegiveis = 8;

// Long values are cut in the middle, so that both ends show: the file's
// kind and extension, the folder's number and year, the end of a name.
class TCorteNoMeio : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
    QStyledItemDelegate::initStyleOption(opcao, indice);
    opcao->textElideMode = Qt::ElideMiddle;
  }
};

// The file's name, its folder and the declarant's name: the columns whose
// values run long.
bool Longa(int coluna) {
  using F = TFrPesquisaDeclaracoes;
  return coluna == F::ColArquivo || coluna == F::ColCaminho || coluna == F::ColNome;
}

// Of those, the ones that may be cut: the file's name is what tells the
// files apart and is shown whole.
bool Cortavel(int coluna) {
  using F = TFrPesquisaDeclaracoes;
  return coluna == F::ColCaminho || coluna == F::ColNome;
}

} // namespace

TFrPesquisaDeclaracoes::TFrPesquisaDeclaracoes(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrPesquisaDeclaracoes"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* painel = new QWidget(this);
  painel->setObjectName(QStringLiteral("PnMensagem"));
  auto* lp = new QVBoxLayout(painel);
  lp->setContentsMargins(2, 2, 2, 4);
  lbMens_ = new QLabel(painel);
  lbMens_->setObjectName(QStringLiteral("LbMens"));
  lbMens_->setWordWrap(true);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(13);
  f.setBold(true);
  lbMens_->setFont(f);
  lbMens_->setMinimumHeight(36);
  lp->addWidget(lbMens_);
  layout->addWidget(painel);

  auto* grade = new TGradeGeradas(0, static_cast<int>(std::size(kTitulos)), this);
  dbgGeradas_ = grade;
  dbgGeradas_->setObjectName(QStringLiteral("DbgGeradas"));
  dbgGeradas_->setSelectionMode(QAbstractItemView::MultiSelection);
  dbgGeradas_->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgGeradas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgGeradas_->setWordWrap(false);
  // Sideways by pixels: a list fitted again to another width is scrolled
  // within its new length, never past its last column.
  dbgGeradas_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The wizards' font, narrower than the system's: the file's name whole
  // and room left for the folder and the declarant's name on a small screen.
  QFont fonte(QStringLiteral("Arial"));
  fonte.setPixelSize(12);
  dbgGeradas_->setFont(fonte);
  dbgGeradas_->verticalHeader()->hide();
  dbgGeradas_->verticalHeader()->setDefaultSectionSize(dbgGeradas_->fontMetrics().height() + 6);
  auto* cabecalho = new TCabecalhoGeradas(Qt::Horizontal, dbgGeradas_);
  dbgGeradas_->setHorizontalHeader(cabecalho);
  cabecalho->setDefaultAlignment(Qt::AlignCenter);
  cabecalho->setHighlightSections(false);
  QFont negrito = cabecalho->font();
  negrito.setBold(true);
  cabecalho->setFont(negrito);
  cabecalho->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #0000FF; color: white; "
                                          "padding: 2px; border: 0px; border-right: 1px solid #8080FF; }"));
  QStringList titulos;
  for (const char* t : kTitulos) titulos << u(t);
  dbgGeradas_->setHorizontalHeaderLabels(titulos);
  for (int c = 0; c < static_cast<int>(std::size(kTitulos)); ++c)
    if (!titulos[c].trimmed().isEmpty()) dbgGeradas_->horizontalHeaderItem(c)->setToolTip(titulos[c]);
  // The widths are set by AjustaColunas whenever the grid's width changes;
  // every column can be widened or narrowed by dragging its border, and a
  // width the user chose stays.
  cabecalho->setStretchLastSection(false);
  cabecalho->setSectionResizeMode(QHeaderView::Interactive);
  connect(cabecalho, &QHeaderView::sectionResized, this, [this](int coluna, int, int nova) {
    if (!ajustando_ && nova > 0 && !dbgGeradas_->isColumnHidden(coluna)) escolhidas_[coluna] = nova;
  });
  // Their titles, when the column is narrower, read from the start.
  for (int c = 0; c < static_cast<int>(std::size(kTitulos)); ++c)
    if (Longa(c)) dbgGeradas_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grade->AoRedimensionar = [this] {
    if (dbgGeradas_->viewport()->width() != larguraAjustada_) AjustaColunas();
  };
  auto* corte = new TCorteNoMeio(dbgGeradas_);
  for (int c = 0; c < static_cast<int>(std::size(kTitulos)); ++c)
    if (Longa(c)) dbgGeradas_->setItemDelegateForColumn(c, corte);
  layout->addWidget(dbgGeradas_, 1);
  connect(dbgGeradas_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { MudouSelecao(); });
}

void TFrPesquisaDeclaracoes::SetaMostraRecibo(bool mostra) {
  ajustando_ = true;
  dbgGeradas_->setColumnHidden(ColRecibo, !mostra);
  ajustando_ = false;
  AjustaColunas();
}

int TFrPesquisaDeclaracoes::LarguraLegivel() const {
  return static_cast<const TGradeGeradas*>(dbgGeradas_)->LarguraCelula(QString(kCaracteresLegiveis, QLatin1Char('X')),
                                                                       false);
}

// The widest value of the column. Short columns: the widest their format
// has, so that their width does not hang on the files found. The others:
// the widest of the files found, or before a search (amostra) the widest a
// file can have.
int TFrPesquisaDeclaracoes::LarguraValores(int coluna, bool amostra) const {
  const auto* grade = static_cast<const TGradeGeradas*>(dbgGeradas_);
  int largura = 0;
  if (!Longa(coluna) || amostra || dbgGeradas_->rowCount() == 0) {
    largura = grade->LarguraCelula(u(kMaisLargos[coluna]), coluna == ColSelecionada);
    if (coluna == ColNome)
      largura = std::max(largura, grade->LarguraCelula(QString(kCaracteresNome, QLatin1Char('X')), false));
  }
  for (int r = 0; r < dbgGeradas_->rowCount(); ++r)
    if (const QTableWidgetItem* item = dbgGeradas_->item(r, coluna))
      largura = std::max(largura, grade->LarguraCelula(item->text(), coluna == ColSelecionada));
  return largura;
}

// The column with its title and widest value whole.
int TFrPesquisaDeclaracoes::LarguraNatural(int coluna, bool amostra) const {
  return std::max(LarguraValores(coluna, amostra), dbgGeradas_->horizontalHeader()->sectionSizeHint(coluna));
}

QSize TFrPesquisaDeclaracoes::sizeHint() const {
  QSize dica = QWidget::sizeHint();
  int largura = 0;
  for (int c = 0; c < dbgGeradas_->columnCount(); ++c)
    if (!dbgGeradas_->isColumnHidden(c)) largura += LarguraNatural(c, true);
  const QMargins margens = layout()->contentsMargins();
  largura += margens.left() + margens.right() + 2 * dbgGeradas_->frameWidth() +
             dbgGeradas_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dbgGeradas_);
  dica.setWidth(std::max(dica.width(), largura));
  return dica;
}

// The columns the user sized keep their width. Of the others, the short
// ones and the file's name get their widest values and titles whole; the
// folder and the declarant's name share the rest, each given what its
// longest value asks while there is room, never less than a readable width
// (they are cut in the middle). When that does not fit, the short columns'
// titles are cut (their values stay whole); when even that does not fit,
// the list scrolls sideways: no value of the file's name or of a short
// column is ever cut to make room.
std::vector<int> TFrPesquisaDeclaracoes::Larguras(int disponivel) const {
  const int n = dbgGeradas_->columnCount();
  const int legivel = LarguraLegivel();
  std::vector<int> largura(static_cast<std::size_t>(n), 0), natural(largura), minimo(largura), desejo(largura);
  std::vector<int> inteiras, cortaveis;
  int somaNatural = 0, somaMinimo = 0;
  for (int c = 0; c < n; ++c) {
    if (dbgGeradas_->isColumnHidden(c)) continue;
    const auto i = static_cast<std::size_t>(c);
    if (const auto escolhida = escolhidas_.find(c); escolhida != escolhidas_.end()) {
      largura[i] = escolhida->second;
      disponivel -= escolhida->second;
      continue;
    }
    if (Cortavel(c)) {
      cortaveis.push_back(c);
      desejo[i] = std::max(legivel, LarguraNatural(c));
      continue;
    }
    inteiras.push_back(c);
    minimo[i] = LarguraValores(c);
    natural[i] = LarguraNatural(c);
    somaNatural += natural[i];
    somaMinimo += minimo[i];
  }
  const int paraCortaveis = static_cast<int>(cortaveis.size()) * legivel;
  if (disponivel - somaNatural >= paraCortaveis) {
    for (int c : inteiras) largura[static_cast<std::size_t>(c)] = natural[static_cast<std::size_t>(c)];
    // The narrowest wishes first: what one does not need goes to the others.
    std::vector<int> ordem = cortaveis;
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
      return desejo[static_cast<std::size_t>(a)] < desejo[static_cast<std::size_t>(b)];
    });
    int resto = disponivel - somaNatural;
    for (std::size_t k = 0; k < ordem.size(); ++k) {
      const auto i = static_cast<std::size_t>(ordem[k]);
      largura[i] = std::min(desejo[i], resto / static_cast<int>(ordem.size() - k));
      resto -= largura[i];
    }
    // Room beyond every wish is shared alike, so that the list fills the grid.
    for (std::size_t k = 0; k < cortaveis.size(); ++k) {
      const int parte = resto / static_cast<int>(cortaveis.size() - k);
      largura[static_cast<std::size_t>(cortaveis[k])] += parte;
      resto -= parte;
    }
  } else {
    for (int c : cortaveis) largura[static_cast<std::size_t>(c)] = legivel;
    const int sobra = std::max(0, disponivel - paraCortaveis - somaMinimo);
    const int cortavel = somaNatural - somaMinimo;
    for (int c : inteiras) {
      const auto i = static_cast<std::size_t>(c);
      const int parte = cortavel > 0 ? static_cast<int>(static_cast<long long>(natural[i] - minimo[i]) *
                                                        std::min(sobra, cortavel) / cortavel)
                                     : 0;
      largura[i] = minimo[i] + parte;
    }
  }
  return largura;
}

void TFrPesquisaDeclaracoes::AjustaColunas() {
  // A scroll bar that comes or goes afterwards resizes the grid, which
  // calls this again.
  if (ajustando_) return;
  ajustando_ = true;
  larguraAjustada_ = dbgGeradas_->viewport()->width();
  const std::vector<int> largura = Larguras(larguraAjustada_);
  for (int c = 0; c < dbgGeradas_->columnCount(); ++c)
    if (!dbgGeradas_->isColumnHidden(c))
      dbgGeradas_->horizontalHeader()->resizeSection(c, largura[static_cast<std::size_t>(c)]);
  ajustando_ = false;
}

void TFrPesquisaDeclaracoes::LimpaSelecao() {
  silencio_ = true;
  dbgGeradas_->clearSelection();
  ordem_.clear();
  qtdSelecionadas_ = 0;
  silencio_ = false;
}

void TFrPesquisaDeclaracoes::Pesquisa(std::vector<std::string>& lista) {
  platform::BusyCursor ampulheta;
  qtdSelecionadas_ = 0;
  listaDestino_ = &lista;
  lista.clear();
  lbMens_->clear();
  platform::pumpEvents(true);
  LimpaSelecao();
  linhas_.clear();
  Preenche();
  linhas_ = pesquisa_.Pesquisa();
  // The list of what was found; a file that cannot be written leaves the
  // search as it is.
  TPesquisaDeclaracoes::GravaGeradas(TPesquisaDeclaracoes::ArquivoGeradas(), linhas_);
  Preenche();

  static const char* const kNenhuma[] = {
      "Não foram encontradas declarações gravadas para entrega à OZT e ainda não transmitidas nas suas unidades.",
      "Não foram encontradas declarações transmitidas nas suas unidades.",
      "Não foram encontradas declarações gravadas para entrega à OZT nas suas unidades."};
  static const char* const kEncontradas[] = {
      "Foram encontradas nas unidades as seguintes declarações já gravadas para entrega à OZT e ainda não "
      "transmitidas.  Selecione as declarações que deseja transmitir.",
      "Foram encontradas nas unidades as seguintes declarações já transmitidas.  Selecione as declarações para as "
      "quais deseja imprimir o recibo.",
      "Foram encontradas nas unidades as seguintes declarações gravadas para entrega à OZT."};
  const std::size_t modo = std::min<std::size_t>(pesquisa_.Modo, 2);
  lbMens_->setText(u(linhas_.empty() ? kNenhuma[modo] : kEncontradas[modo]));
  lbMens_->setStyleSheet(linhas_.empty() ? QStringLiteral("color: red;") : QStringLiteral("color: #000080;"));
}

void TFrPesquisaDeclaracoes::Preenche() {
  silencio_ = true;
  dbgGeradas_->clearContents();
  dbgGeradas_->setRowCount(static_cast<int>(linhas_.size()));
  auto texto = [](const std::string& s) { return platform::cp1252ToQString(s); };
  for (int r = 0; r < static_cast<int>(linhas_.size()); ++r) {
    const TDeclaracaoGerada& l = linhas_[static_cast<std::size_t>(r)];
    const QString valores[] = {QString(),
                               texto(l.CpfCnpj()),
                               texto(l.Ano),
                               l.DataGera.isValid() ? l.DataGera.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString(),
                               texto(l.HashFormatado()),
                               texto(l.Tipo),
                               texto(l.NomeArquivo),
                               texto(l.Caminho),
                               texto(l.Nome)};
    for (int c = 0; c < static_cast<int>(std::size(valores)); ++c) {
      auto* item = new QTableWidgetItem(valores[c]);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (c == ColSelecionada) item->setData(Qt::CheckStateRole, Qt::Unchecked);
      if (c == ColAno || c == ColData || c == ColTipo) item->setTextAlignment(Qt::AlignCenter);
      if (Longa(c)) item->setToolTip(valores[c]);
      dbgGeradas_->setItem(r, c, item);
    }
  }
  static_cast<TGradeGeradas*>(dbgGeradas_)->ancora_ = -1;
  AjustaColunas();
  if (!linhas_.empty())
    dbgGeradas_->selectionModel()->setCurrentIndex(dbgGeradas_->model()->index(0, ColCpfCnpj),
                                                   QItemSelectionModel::NoUpdate);
  ordem_.clear();
  qtdSelecionadas_ = 0;
  silencio_ = false;
}

void TFrPesquisaDeclaracoes::MudouSelecao() {
  std::vector<bool> marcada(linhas_.size(), false);
  for (const QModelIndex& i : dbgGeradas_->selectionModel()->selectedRows())
    if (i.row() >= 0 && i.row() < static_cast<int>(marcada.size())) marcada[static_cast<std::size_t>(i.row())] = true;
  // Rows no longer selected leave the order; newly selected ones join its end.
  std::erase_if(ordem_, [&](int r) { return !marcada[static_cast<std::size_t>(r)]; });
  for (int r = 0; r < static_cast<int>(marcada.size()); ++r)
    if (marcada[static_cast<std::size_t>(r)] && std::find(ordem_.begin(), ordem_.end(), r) == ordem_.end())
      ordem_.push_back(r);
  for (int r = 0; r < static_cast<int>(marcada.size()); ++r)
    if (QTableWidgetItem* item = dbgGeradas_->item(r, ColSelecionada))
      item->setData(Qt::CheckStateRole, marcada[static_cast<std::size_t>(r)] ? Qt::Checked : Qt::Unchecked);
  qtdSelecionadas_ = linhas_.empty() ? 0 : static_cast<int>(ordem_.size());
  if (!silencio_ && OnChangeSelection) OnChangeSelection();
}

std::vector<std::string>& TFrPesquisaDeclaracoes::ObtemSelecionadas() {
  std::vector<std::string>& lista = listaDestino_ ? *listaDestino_ : listaPropria_;
  lista.clear();
  for (int r : ordem_) lista.push_back(linhas_[static_cast<std::size_t>(r)].CaminhoCompleto());
  return lista;
}

} // namespace vesk
