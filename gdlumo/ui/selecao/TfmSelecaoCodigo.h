#pragma once
// A code-table pick window: a modal tree of the codes of one table (or of
// the twelve months) set up by its row of DefinicoesSelecao. A pick on the
// pickable level copies the start of the node text into the target field of
// the record the calling form is editing and closes the window; a pick on a
// group node does nothing. Hierarchical tables have a search that walks the
// whole tree depth first, collapsed branches included, without wrapping
// round.
//
// The employee form creates the flat windows and the occupation window for
// one pick and frees them; the activity window lives for the whole run
// (fmTb8Cnae), so its tree, selection and search text persist.

#include "gdlumo/ui/selecao/DefinicoesSelecao.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSize>

#include <string>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gdlumo {

class TfmSelecaoCodigo : public QDialog {
  Q_OBJECT
public:
  explicit TfmSelecaoCodigo(TabelaSelecao tabela, QWidget* parent = nullptr);
  ~TfmSelecaoCodigo() override;

  const DefinicaoSelecao& Definicao() const { return definicao_; }

  // Picks the selected node: on the pickable level it writes the code and
  // closes the window (true); otherwise nothing happens (the month window
  // closes all the same).
  bool Escolhe();
  // "&Próxima" and "&Anterior": true when a node was found and selected.
  bool Proxima();
  bool Anterior();

  // The employee form's box that the disability window fills with the
  // description of the picked kind.
  void DefineCaixaDescricao(QLineEdit* caixa) { caixaDescricao_ = caixa; }

  // As wide as the widest node needs, within the free area of the screen
  // (the window's own screen unless given); nodes that still do not fit are
  // cut short and show their whole text as a tooltip.
  void AjustaTamanho(QSize areaLivre = QSize());

  // The level of a node, by the length of its code.
  int NivelDe(const QTreeWidgetItem* no) const;

  QTreeWidget* tvCodigos() const { return arvore_; }
  QLineEdit* edLocalizar() const { return localizar_; }
  QPushButton* btProxima() const { return proxima_; }
  QPushButton* btAnterior() const { return anterior_; }
  QPushButton* btSelecionar() const { return selecionar_; }

protected:
  // Writes the picked code into the target.
  virtual void Grava(const std::string& codigo);
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

private:
  void monta();
  void enter();
  bool pesquisa(bool adiante);

  const DefinicaoSelecao& definicao_;
  QTreeWidget* arvore_ = nullptr;
  QLineEdit* localizar_ = nullptr;
  QPushButton* proxima_ = nullptr;
  QPushButton* anterior_ = nullptr;
  QPushButton* selecionar_ = nullptr;
  QPointer<QLineEdit> caixaDescricao_;
};

// The activity window of the whole run, or null.
TfmSelecaoCodigo* fmTb8Cnae();

} // namespace gdlumo
