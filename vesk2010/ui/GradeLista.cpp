#include "vesk2010/ui/GradeLista.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>

namespace vesk {

namespace {

// A title wider than its column ends in "…" (a style sheet's painting would
// cut it without a mark).
class TCabecalhoLista : public QHeaderView {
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

// The least a column that may be cut is given, in capitals of the grid's
// font: cut, its value can still be told from the others.
constexpr int kCaracteresLegiveis = 8;

} // namespace

void TDelegadoCorte::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const {
  QStyledItemDelegate::initStyleOption(opcao, indice);
  opcao->textElideMode = corte_;
}

bool TDelegadoCorte::Cortado(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const {
  QStyleOptionViewItem o = opcao;
  initStyleOption(&o, indice);
  if (o.text.isEmpty()) return false;
  const QWidget* w = o.widget;
  const QStyle* estilo = w ? w->style() : QApplication::style();
  // The style paints the text within its rectangle less a margin on each
  // side, and cuts it when it is wider than that.
  const QRect texto = estilo->subElementRect(QStyle::SE_ItemViewItemText, &o, w);
  const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
  return QFontMetricsF(o.font).horizontalAdvance(o.text) > texto.width() - 2 * margem;
}

bool TDelegadoCorte::helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcao,
                               const QModelIndex& indice) {
  if (evento && evento->type() == QEvent::ToolTip && indice.isValid() && Cortado(opcao, indice)) {
    QToolTip::showText(evento->globalPos(), indice.data(Qt::DisplayRole).toString(), vista->viewport(), opcao.rect);
    return true;
  }
  return QStyledItemDelegate::helpEvent(evento, vista, opcao, indice);
}

TGradeLista::TGradeLista(int linhas, int colunas, QWidget* pai) : QTableWidget(linhas, colunas, pai) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list, as it leaves the program's other lists: the row the
  // clerk chose is never moved by it (the arrows, the mouse and the list's
  // own search move it).
  setTabKeyNavigation(false);
  setWordWrap(false);
  // Sideways by pixels: a list fitted again to another width is scrolled
  // within its new length, never past its last column.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setItemDelegate(new TDelegadoCorte(Qt::ElideRight, this));
  auto* cabecalho = new TCabecalhoLista(Qt::Horizontal, this);
  setHorizontalHeader(cabecalho);
  cabecalho->setHighlightSections(false);
  // The widths are set by AjustaColunas whenever the grid's width changes;
  // every column can be widened or narrowed by dragging its border, and a
  // width the user chose stays.
  cabecalho->setStretchLastSection(false);
  cabecalho->setSectionResizeMode(QHeaderView::Interactive);
  connect(cabecalho, &QHeaderView::sectionResized, this, [this](int coluna, int, int nova) {
    if (!ajustando_ && nova > 0 && !isColumnHidden(coluna)) escolhidas_[coluna] = nova;
  });
}

void TGradeLista::DefineTitulos(const QStringList& titulos) {
  setHorizontalHeaderLabels(titulos);
  for (int c = 0; c < titulos.size() && c < columnCount(); ++c)
    if (!titulos[c].trimmed().isEmpty()) horizontalHeaderItem(c)->setToolTip(titulos[c]);
}

void TGradeLista::MostraColuna(int coluna, bool mostra) {
  ajustando_ = true;
  setColumnHidden(coluna, !mostra);
  ajustando_ = false;
  AjustaColunas();
}

QSize TGradeLista::TamanhoCelula(const QString& texto, bool marca, const QIcon& figura) const {
  QStyleOptionViewItem opcao;
  initViewItemOption(&opcao);
  opcao.features |= QStyleOptionViewItem::HasDisplay;
  opcao.text = texto;
  if (marca) {
    opcao.features |= QStyleOptionViewItem::HasCheckIndicator;
    opcao.checkState = Qt::Unchecked;
  }
  if (!figura.isNull()) {
    opcao.features |= QStyleOptionViewItem::HasDecoration;
    opcao.icon = figura;
  }
  const int linha = showGrid() ? 1 : 0;
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &opcao, QSize(), this) + QSize(linha, linha);
}

int TGradeLista::LarguraLegivel() const { return LarguraCelula(QString(kCaracteresLegiveis, QLatin1Char('X'))); }

int TGradeLista::LarguraNatural(int coluna, bool amostra) const {
  const int valores = Mede ? Mede(coluna, amostra).valores : 0;
  return std::max(valores, horizontalHeader()->sectionSizeHint(coluna));
}

int TGradeLista::LarguraInteira(bool amostra) const {
  int largura = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  if (!verticalHeader()->isHidden()) largura += verticalHeader()->sizeHint().width();
  for (int c = 0; c < columnCount(); ++c)
    if (!isColumnHidden(c)) largura += LarguraNatural(c, amostra);
  return largura;
}

std::vector<int> TGradeLista::Larguras(int disponivel) const {
  const int n = columnCount();
  const int legivel = LarguraLegivel();
  std::vector<int> largura(static_cast<std::size_t>(n), 0), natural(largura), minimo(largura), desejo(largura);
  std::vector<int> inteiras, cortaveis;
  int somaNatural = 0, somaMinimo = 0;
  for (int c = 0; c < n; ++c) {
    if (isColumnHidden(c)) continue;
    const auto i = static_cast<std::size_t>(c);
    if (const auto escolhida = escolhidas_.find(c); escolhida != escolhidas_.end()) {
      largura[i] = escolhida->second;
      disponivel -= escolhida->second;
      continue;
    }
    const Medida medida = Mede ? Mede(c, false) : Medida{};
    const int titulo = horizontalHeader()->sectionSizeHint(c);
    if (medida.cortavel) {
      cortaveis.push_back(c);
      desejo[i] = std::max({legivel, medida.valores, titulo});
      continue;
    }
    inteiras.push_back(c);
    minimo[i] = medida.valores;
    natural[i] = std::max(medida.valores, titulo);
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

void TGradeLista::AjustaColunas() {
  // A scroll bar that comes or goes afterwards resizes the grid, which
  // calls this again.
  if (ajustando_ || !Mede) return;
  ajustando_ = true;
  larguraAjustada_ = viewport()->width();
  const std::vector<int> largura = Larguras(larguraAjustada_);
  for (int c = 0; c < columnCount(); ++c)
    if (!isColumnHidden(c)) horizontalHeader()->resizeSection(c, largura[static_cast<std::size_t>(c)]);
  ajustando_ = false;
}

void TGradeLista::resizeEvent(QResizeEvent* evento) {
  QTableWidget::resizeEvent(evento);
  if (viewport()->width() != larguraAjustada_) AjustaColunas();
}

} // namespace vesk
