#pragma once
// The read-only grid of a list: rows of a plain record, columns that each
// turn a row into its display text. The rows are replaced as a whole after
// each search; texts are made only for the rows on screen.

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

namespace gdlumo {

template <class Linha>
struct ColunaLista {
  QString titulo;
  std::function<QString(const Linha&)> texto;
  Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

template <class Linha>
class TModeloLinhas : public QAbstractTableModel {
public:
  TModeloLinhas(std::vector<ColunaLista<Linha>> colunas, QObject* parent)
      : QAbstractTableModel(parent), colunas_(std::move(colunas)) {}

  void DefineLinhas(std::vector<Linha> linhas) {
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
  }
  const std::vector<Linha>& Linhas() const { return linhas_; }

  int rowCount(const QModelIndex& pai = {}) const override {
    return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
  }
  int columnCount(const QModelIndex& pai = {}) const override {
    return pai.isValid() ? 0 : static_cast<int>(colunas_.size());
  }
  QVariant data(const QModelIndex& indice, int papel) const override {
    if (!indice.isValid() || indice.row() >= rowCount()) return {};
    const auto& coluna = colunas_[static_cast<size_t>(indice.column())];
    if (papel == Qt::DisplayRole) return coluna.texto(linhas_[static_cast<size_t>(indice.row())]);
    if (papel == Qt::TextAlignmentRole) return QVariant(coluna.alinhamento.toInt());
    return {};
  }
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < columnCount())
      return colunas_[static_cast<size_t>(secao)].titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
  }

private:
  std::vector<ColunaLista<Linha>> colunas_;
  std::vector<Linha> linhas_;
};

} // namespace gdlumo
