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

// The widest value of each short column, so that its width does not hang
// on the files found and the wizard can take its size before the search.
const char* const kMaisLargos[] = {"",
                                   "00.000.000/0000-00",
                                   "0000",
                                   "00/00/0000 00:00:00",
                                   "00.00.00.00.00-00",
                                   "Retificadora",
                                   "",
                                   "",
                                   ""};

// The least the file's name, its folder and the declarant's name are given,
// in characters of the grid's font: enough to tell files apart by their
// ends (name and folder are cut in the middle).
constexpr int kCaracteresLegiveis = 18;

// The file's name and its folder are told apart by their ends: cut in the
// middle when narrower than their text.
class TCorteNoMeio : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
    QStyledItemDelegate::initStyleOption(opcao, indice);
    opcao->textElideMode = Qt::ElideMiddle;
  }
};

bool Longa(int coluna) {
  using F = TFrPesquisaDeclaracoes;
  return coluna == F::ColArquivo || coluna == F::ColCaminho || coluna == F::ColNome;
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
  // The widths are set by AjustaColunas whenever the grid's width changes.
  cabecalho->setStretchLastSection(false);
  cabecalho->setSectionResizeMode(QHeaderView::Fixed);
  // Their titles, when the column is narrower, read from the start.
  for (int c = 0; c < static_cast<int>(std::size(kTitulos)); ++c)
    if (Longa(c)) dbgGeradas_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grade->AoRedimensionar = [this] { AjustaColunas(); };
  auto* corte = new TCorteNoMeio(dbgGeradas_);
  dbgGeradas_->setItemDelegateForColumn(ColArquivo, corte);
  dbgGeradas_->setItemDelegateForColumn(ColCaminho, corte);
  layout->addWidget(dbgGeradas_, 1);
  connect(dbgGeradas_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { MudouSelecao(); });
}

void TFrPesquisaDeclaracoes::SetaMostraRecibo(bool mostra) {
  dbgGeradas_->setColumnHidden(ColRecibo, !mostra);
  AjustaColunas();
}

int TFrPesquisaDeclaracoes::LarguraLegivel() const {
  return dbgGeradas_->fontMetrics().averageCharWidth() * kCaracteresLegiveis +
         static_cast<const TGradeGeradas*>(dbgGeradas_)->LarguraCelula(QString(), false);
}

// A short column with its title and widest value whole.
int TFrPesquisaDeclaracoes::LarguraNatural(int coluna) const {
  const auto* grade = static_cast<const TGradeGeradas*>(dbgGeradas_);
  return std::max({grade->LarguraCelula(u(kMaisLargos[coluna]), coluna == ColSelecionada),
                   grade->sizeHintForColumn(coluna), grade->horizontalHeader()->sectionSizeHint(coluna)});
}

QSize TFrPesquisaDeclaracoes::sizeHint() const {
  QSize dica = QWidget::sizeHint();
  int largura = 0;
  for (int c = 0; c < dbgGeradas_->columnCount(); ++c)
    if (!dbgGeradas_->isColumnHidden(c)) largura += Longa(c) ? LarguraLegivel() : LarguraNatural(c);
  const QMargins margens = layout()->contentsMargins();
  largura += margens.left() + margens.right() + 2 * dbgGeradas_->frameWidth() +
             dbgGeradas_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dbgGeradas_);
  dica.setWidth(std::max(dica.width(), largura));
  return dica;
}

// The short columns as wide as their titles and widest values; the file's
// name, its folder and the declarant's name share the rest, each given what
// its longest value asks while there is room, never less than a readable
// width. When that does not fit, the short columns' titles are cut (their
// values stay whole); when even that does not fit, the list scrolls
// sideways.
std::vector<int> TFrPesquisaDeclaracoes::Larguras(int disponivel) const {
  const auto* grade = static_cast<const TGradeGeradas*>(dbgGeradas_);
  const int n = dbgGeradas_->columnCount();
  const int legivel = LarguraLegivel();
  std::vector<int> largura(static_cast<std::size_t>(n), 0), natural(largura), minimo(largura), desejo(largura);
  std::vector<int> curtas, longas;
  int somaNatural = 0, somaMinimo = 0;
  for (int c = 0; c < n; ++c) {
    if (dbgGeradas_->isColumnHidden(c)) continue;
    const auto i = static_cast<std::size_t>(c);
    if (Longa(c)) {
      longas.push_back(c);
      desejo[i] = std::max({legivel, grade->sizeHintForColumn(c), grade->horizontalHeader()->sectionSizeHint(c)});
      continue;
    }
    curtas.push_back(c);
    minimo[i] = std::max(grade->LarguraCelula(u(kMaisLargos[c]), c == ColSelecionada), grade->sizeHintForColumn(c));
    natural[i] = LarguraNatural(c);
    somaNatural += natural[i];
    somaMinimo += minimo[i];
  }
  const int paraLongas = static_cast<int>(longas.size()) * legivel;
  if (disponivel - somaNatural >= paraLongas) {
    for (int c : curtas) largura[static_cast<std::size_t>(c)] = natural[static_cast<std::size_t>(c)];
    // The narrowest wishes first: what one does not need goes to the others.
    std::vector<int> ordem = longas;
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
    for (std::size_t k = 0; k < longas.size(); ++k) {
      const int parte = resto / static_cast<int>(longas.size() - k);
      largura[static_cast<std::size_t>(longas[k])] += parte;
      resto -= parte;
    }
  } else {
    for (int c : longas) largura[static_cast<std::size_t>(c)] = legivel;
    const int sobra = std::max(0, disponivel - paraLongas - somaMinimo);
    const int cortavel = somaNatural - somaMinimo;
    for (int c : curtas) {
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
  const std::vector<int> largura = Larguras(dbgGeradas_->viewport()->width());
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
