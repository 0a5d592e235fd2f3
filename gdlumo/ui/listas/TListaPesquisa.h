#pragma once
// What the establishment list and the employee list share: two search boxes
// (a number and a name) that search again at every keystroke, the letter
// panel ("Todos", A, B, C, D, EF, ... YZ) that filters by initial letters,
// the search when a box is left, the three focus rules and the grid, where
// Enter and a double click open the row.
//
// Focus rules: 1 the number box; 2 the name box when the number box is
// empty, else rule 3; 3 by the number of rows (each list decides). Leaving
// the number box by Tab or Enter applies rule 2, the name box rule 3; a box
// the clerk goes into by a click or Shift+Tab keeps the focus. The row
// chosen is the selected one.

#include "gdlumo/ui/declaracao/TDialogoCadeia.h"

#include <QPointer>

#include <string>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QTableView;
class QToolButton;

namespace gdlumo {

class TCaixaMascara;
class TConvencoesFormulario;

class TListaPesquisa : public TDialogoCadeia {
  Q_OBJECT
public:
  QTableView* grade() const { return grade_; }
  TCaixaMascara* caixaNumero() const { return numero_; }
  QLineEdit* caixaNome() const { return nome_; }
  QToolButton* btTodos() const { return todos_; }
  // The letter button of that caption ("A", "EF"...), or null.
  QToolButton* btLetra(const QString& rotulo) const;

  // The grid's selected row, -1 when none.
  int LinhaAtual() const;
  // The buttons' clicks.
  void PressionaTodos();
  void PressionaLetra(const QString& rotulo);

  const std::string& FiltroLetra1() const { return letra1_; }
  const std::string& FiltroLetra2() const { return letra2_; }

protected:
  explicit TListaPesquisa(QWidget* parent);
  ~TListaPesquisa() override;

  // Wires the boxes and the grid (made by the list, which lays them out).
  void MontaPesquisa(TCaixaMascara* numero, QLineEdit* nome, QTableView* grade);
  QWidget* CriaPainelLetras(QWidget* pai);
  // Leaving a box towards this control runs no search.
  void NaoPesquisaAoIrPara(QWidget* controle) { semPesquisa_.push_back(controle); }

  virtual void Pesquisa() = 0;
  virtual int QuantidadeLinhas() const = 0;
  virtual void FocoRegra3() = 0;
  // Enter or a double click on the grid.
  virtual void AbreLinha() = 0;

  void FocoRegra1();
  void FocoRegra2();
  // Empties both boxes and both letter filters without searching; the
  // "Todos" button shows pressed.
  void Esvazia();
  // After new rows: the first one is current.
  void PosicionaNoInicio(int linha = 0);

  bool eventFilter(QObject* objeto, QEvent* evento) override;

  TConvencoesFormulario* convencoes_;

private:
  void saiu(QWidget* caixa);
  void focoMudou(QWidget* antigo, QWidget* novo);
  bool semPesquisaPara(QWidget* destino) const;

  TCaixaMascara* numero_ = nullptr;
  QLineEdit* nome_ = nullptr;
  QTableView* grade_ = nullptr;
  QToolButton* todos_ = nullptr;
  QButtonGroup* letras_ = nullptr;
  std::vector<QPointer<QWidget>> semPesquisa_;
  std::string letra1_;
  std::string letra2_;
  bool silencio_ = false;
  // The search box last entered was entered by Tab (or Enter, which tabs).
  bool entradaPorTab_ = false;
};

} // namespace gdlumo
