#include "vesk2010/wizards/FPesquisaDeclaracoes.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "vesk2010/ui/GradeLista.h"
#include "vesk2010/ui/Janelas.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Rows are toggled one by one as with check boxes; Shift+click selects every
// row between the last one clicked and this one.
class TGradeGeradas : public TGradeLista {
public:
  using TGradeLista::TGradeLista;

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

public:
  int ancora_ = -1;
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
  // The wizards' font, narrower than the system's: the file's name whole
  // and room left for the folder and the declarant's name on a small screen.
  QFont fonte(QStringLiteral("Arial"));
  fonte.setPixelSize(12);
  dbgGeradas_->setFont(fonte);
  dbgGeradas_->verticalHeader()->hide();
  dbgGeradas_->verticalHeader()->setDefaultSectionSize(dbgGeradas_->fontMetrics().height() + 6);
  QHeaderView* cabecalho = dbgGeradas_->horizontalHeader();
  cabecalho->setDefaultAlignment(Qt::AlignCenter);
  QFont negrito = cabecalho->font();
  negrito.setBold(true);
  cabecalho->setFont(negrito);
  cabecalho->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #0000FF; color: white; "
                                          "padding: 2px; border: 0px; border-right: 1px solid #8080FF; }"));
  QStringList titulos;
  for (const char* t : kTitulos) titulos << u(t);
  grade->DefineTitulos(titulos);
  // Their titles, when the column is narrower, read from the start.
  for (int c = 0; c < static_cast<int>(std::size(kTitulos)); ++c)
    if (Longa(c)) dbgGeradas_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The short columns and the file's name are shown whole; the folder and
  // the declarant's name share the rest.
  grade->Mede = [this](int coluna, bool amostra) {
    return TGradeLista::Medida{Cortavel(coluna), LarguraValores(coluna, amostra)};
  };
  // Long values are cut in the middle, so that both ends show: the file's
  // kind and extension, the folder's number and year, the end of a name.
  auto* corte = new TDelegadoCorte(Qt::ElideMiddle, dbgGeradas_);
  for (int c = 0; c < static_cast<int>(std::size(kTitulos)); ++c)
    if (Longa(c)) dbgGeradas_->setItemDelegateForColumn(c, corte);
  layout->addWidget(dbgGeradas_, 1);
  connect(dbgGeradas_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { MudouSelecao(); });
}

QTableWidget* TFrPesquisaDeclaracoes::DbgGeradas() const { return dbgGeradas_; }

void TFrPesquisaDeclaracoes::SetaMostraRecibo(bool mostra) { dbgGeradas_->MostraColuna(ColRecibo, mostra); }

// The widest value of the column. Short columns: the widest their format
// has, so that their width does not hang on the files found. The others:
// the widest of the files found, or before a search (amostra) the widest a
// file can have.
int TFrPesquisaDeclaracoes::LarguraValores(int coluna, bool amostra) const {
  const TGradeLista* grade = dbgGeradas_;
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

QSize TFrPesquisaDeclaracoes::sizeHint() const {
  QSize dica = QWidget::sizeHint();
  const QMargins margens = layout()->contentsMargins();
  dica.setWidth(std::max(dica.width(), dbgGeradas_->LarguraInteira(true) + margens.left() + margens.right()));
  return dica;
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
  TPesquisaDeclaracoes::GravaGeradas(linhas_);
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
  dbgGeradas_->AjustaColunas();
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
