#include "vesk2010/ui/edicao/ModeloLinhas.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace vesk {

TModeloLinhas::TModeloLinhas(QObject* parent) : QAbstractTableModel(parent) {}

void TModeloLinhas::DefineColunas(std::vector<Coluna> colunas) {
  beginResetModel();
  colunas_ = std::move(colunas);
  endResetModel();
}

int TModeloLinhas::IndiceColuna(const QString& campo) const {
  for (std::size_t i = 0; i < colunas_.size(); ++i)
    if (colunas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

void TModeloLinhas::DefineLinhas(std::vector<QStringList> linhas) {
  beginResetModel();
  linhas_ = std::move(linhas);
  endResetModel();
}

QString TModeloLinhas::Valor(int linha, int coluna) const {
  if (linha < 0 || linha >= Quantidade() || coluna < 0) return {};
  const QStringList& l = linhas_[static_cast<std::size_t>(linha)];
  return coluna < l.size() ? l[coluna] : QString();
}

QString TModeloLinhas::Valor(int linha, const QString& campo) const { return Valor(linha, IndiceColuna(campo)); }

int TModeloLinhas::Localiza(const QString& campo, const QString& texto, bool parcial) const {
  const int coluna = IndiceColuna(campo);
  if (coluna < 0 || texto.isEmpty()) return -1;
  for (int i = 0; i < Quantidade(); ++i) {
    const QString v = Valor(i, coluna);
    if (parcial ? v.startsWith(texto, Qt::CaseInsensitive) : v.compare(texto, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

int TModeloLinhas::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Quantidade(); }

int TModeloLinhas::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TModeloLinhas::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Coluna& coluna = colunas_[static_cast<std::size_t>(index.column())];
  if (coluna.marca) {
    if (role != Qt::CheckStateRole) return {};
    const QString v = Valor(index.row(), index.column());
    return v == QLatin1String("1") || v == QLatin1String("S") || v == QLatin1String("T") ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::DisplayRole) return Valor(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(coluna.alinhamento);
  return {};
}

QVariant TModeloLinhas::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return QString(colunas_[static_cast<std::size_t>(section)].titulo).replace('~', '\n');
  return {};
}

void AjustaLarguras(QTableView* grade, const TModeloLinhas& modelo) {
  const QFontMetrics texto(grade->font());
  const QFontMetrics titulo(grade->horizontalHeader()->font());
  for (int c = 0; c < modelo.columnCount(); ++c) {
    const TModeloLinhas::Coluna& coluna = modelo.Colunas()[static_cast<std::size_t>(c)];
    // Widths count characters as wide as a digit: most columns hold numbers.
    const int caractere = std::max(texto.averageCharWidth(), texto.horizontalAdvance(QLatin1Char('0')));
    int largura = caractere * coluna.largura + 8;
    for (const QString& linha : QString(coluna.titulo).split('~'))
      largura = std::max(largura, titulo.horizontalAdvance(linha) + 12);
    grade->setColumnWidth(c, largura);
  }
}

} // namespace vesk
