#pragma once
// The lookup combo of the data-entry windows (codes, funds and processes,
// states, responsible persons, search boxes): a text box with a drop-down
// list of several columns. The window fills the list and reacts to its hooks;
// the combo itself binds to no value.
//
// - Style: drop-down (the text is typed freely; typing positions the list on
//   the first row that begins with it) or drop-down list (only rows of the
//   list: typing finds the first row that begins with what was typed in a
//   short burst and picks it). With EstiloPorLista the style follows the
//   list: drop-down while the list is empty, drop-down list once it has rows.
// - The drop-down button can be hidden while the list is empty.
// - Hooks: OnDropDown before the list opens (the window positions it),
//   OnCloseUp when it closes (whether a row was picked), OnChange when the
//   user changed the text, OnPressEnter for Enter with the list closed.
// - Filters: the most characters that can be typed and, optionally, the
//   characters that may be typed or pasted at all.
// - Keys: Alt+Down or F4 open the list; in the list, arrows and pages move,
//   Enter picks, Esc closes without picking. Esc with the list closed undoes
//   the typing since the box was entered.

#include "vesk2010/ui/edicao/ModeloLinhas.h"

#include <QFrame>
#include <QLineEdit>

#include <functional>
#include <vector>

class QTableView;
class QToolButton;
class QTimer;

namespace vesk {

class TVeskLookupCombo : public QFrame {
  Q_OBJECT
public:
  enum class TEstilo { DropDown, DropDownList };

  explicit TVeskLookupCombo(QWidget* parent = nullptr);
  ~TVeskLookupCombo() override;

  // --- the list ---------------------------------------------------------------
  // Columns of width 0 carry fields the list does not show.
  void DefineColunas(std::vector<TModeloLinhas::Coluna> colunas);
  // New rows; the current row is lost. Applies the style and button rules.
  void DefineLinhas(std::vector<QStringList> linhas);
  const TModeloLinhas& Modelo() const { return *modelo_; }
  bool ListaVazia() const { return modelo_->Vazio(); }
  // The field a picked row gives the text (the first column when unset), and
  // the field typing locates in (the shown field when unset).
  void DefineCampoExibido(const QString& campo) { campoExibido_ = campo; }
  void DefineCampoBusca(const QString& campo) { campoBusca_ = campo; }
  // The row the list stands on, -1 for none.
  int LinhaAtual() const { return linhaAtual_; }
  void DefineLinhaAtual(int linha);
  QString ValorAtual(const QString& campo) const { return modelo_->Valor(linhaAtual_, campo); }
  // Positions the list on the first row whose field equals the text (or,
  // parcial, begins with it); false, and no row, when none does.
  bool Localiza(const QString& campo, const QString& texto, bool parcial);
  // Rows shown at once when the list opens.
  void DefineLinhasVisiveis(int n) { linhasVisiveis_ = n; }

  // --- style, button, filters ---------------------------------------------------
  TEstilo Estilo() const { return estilo_; }
  void DefineEstilo(TEstilo estilo);
  void DefineEstiloPorLista(bool porLista);
  void DefineBotaoPorLista(bool porLista);
  bool BotaoVisivel() const;
  void setMaxLength(int tamanho) { tamanhoMaximo_ = tamanho; }
  int maxLength() const { return tamanhoMaximo_; }
  // Empty: any character.
  void DefineCaracteresPermitidos(const QString& caracteres) { permitidos_ = caracteres; }

  // --- text ------------------------------------------------------------------------
  QString Texto() const;
  // Sets the text without calling OnChange.
  void DefineTexto(const QString& texto);
  void SelecionaTudo();
  QLineEdit* Edit() const;
  QToolButton* Botao() const { return botao_; }

  // --- the drop-down ----------------------------------------------------------------
  bool ListaAberta() const;
  void AbreLista();
  // Closes the list; escolher picks its current row first.
  void FechaLista(bool escolher);
  QTableView* Lista() const { return lista_; }

  std::function<void()> OnDropDown;
  std::function<void(bool escolheu)> OnCloseUp;
  std::function<void()> OnChange;
  std::function<void()> OnPressEnter;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  class TEditLookup;
  class TFiltroLookup;
  bool TeclaDaLista(QKeyEvent* evento);
  bool TeclaDoTexto(QKeyEvent* evento);
  bool AceitaTexto(const QString& atual, const QString& novo) const;
  void BuscaDigitada(const QString& c);
  void AplicaRegrasLista();
  void Escolhe(int linha);
  QString CampoExibido() const;
  QString CampoBusca() const;

  TModeloLinhas* modelo_;
  TEditLookup* edit_;
  QToolButton* botao_;
  QFrame* popup_;
  QTableView* lista_;
  QTimer* busca_;
  QString digitado_;  // the burst typed in drop-down list style
  QString textoEntrada_;
  QString campoExibido_, campoBusca_, permitidos_;
  TEstilo estilo_ = TEstilo::DropDown;
  bool estiloPorLista_ = false;
  bool botaoPorLista_ = false;
  int tamanhoMaximo_ = 32767;
  int linhaAtual_ = -1;
  int linhasVisiveis_ = 8;
  bool mudandoTexto_ = false;

  friend class TEditLookup;
  friend class TFiltroLookup;
};

} // namespace vesk
