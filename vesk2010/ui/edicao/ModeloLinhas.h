#pragma once
// Read-only rows for the lists and grids of the data-entry windows: named
// columns with their titles, widths (in characters) and alignment, and rows
// of display texts. The windows fill it from their queries; a lookup combo
// or a table view shows it.

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class QTableView;

namespace vesk {

class TModeloLinhas : public QAbstractTableModel {
  Q_OBJECT
public:
  struct Coluna {
    QString campo;       // the field's name
    QString titulo;      // "~" breaks the title into lines
    int largura = 10;    // in characters
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    // Drawn as a check box, ticked for "1", "S" or "T" (a calculated flag).
    bool marca = false;
  };

  explicit TModeloLinhas(QObject* parent = nullptr);

  void DefineColunas(std::vector<Coluna> colunas);
  const std::vector<Coluna>& Colunas() const { return colunas_; }
  // -1 when there is no column of that field.
  int IndiceColuna(const QString& campo) const;
  // Each row holds one text per column, in column order (missing ones are
  // empty).
  void DefineLinhas(std::vector<QStringList> linhas);
  int Quantidade() const { return static_cast<int>(linhas_.size()); }
  bool Vazio() const { return linhas_.empty(); }
  // The text of a row's field; empty outside the rows or columns.
  QString Valor(int linha, const QString& campo) const;
  QString Valor(int linha, int coluna) const;
  // The first row whose field equals the text, or (parcial) begins with it;
  // -1 when none does. An empty text matches nothing.
  int Localiza(const QString& campo, const QString& texto, bool parcial) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  std::vector<Coluna> colunas_;
  std::vector<QStringList> linhas_;
};

// Column widths of a grid from the model's widths in characters (never
// narrower than the title's longest line).
void AjustaLarguras(QTableView* grade, const TModeloLinhas& modelo);

} // namespace vesk
