#pragma once
// The month grids of an item's taxable income with its deductions: series 1
// income, 2 total deductions, 3 official pension, 4 private pension, 5
// dependants, 6 alimony, 7 tax, 8 (suspended amounts only) the judicial
// deposit. Each of the five deduction flags shows or hides its series' column
// (the columns after it move left). Under the rules from 2007 on, typing one
// of the four deductions makes the month's total deductions their sum.

#include "vesk2010/ui/edicao/VeskGridMensal.h"

#include <QStringList>

#include <array>

namespace vesk {

class TMonetario;
class TMonetarioTotal;
class TRendimentosTributaveis;

class TVeskGridMesesDeducoes : public TVeskGridMensal {
  Q_OBJECT
public:
  enum TSerie {
    Mes = 0, Rendimento = 1, Deducoes = 2, PrevidenciaOficial = 3, PrevidenciaPrivada = 4, Dependentes = 5,
    PensaoAlimenticia = 6, ImpostoRetido = 7, DepositoJudicial = 8
  };

  // The deduction flags: series 2 to 6.
  bool Deducao() const { return deducoes_[0]; }
  bool DeducaoPO() const { return deducoes_[1]; }
  bool DeducaoPP() const { return deducoes_[2]; }
  bool DeducaoDP() const { return deducoes_[3]; }
  bool DeducaoPA() const { return deducoes_[4]; }
  void DefineDeducao(bool mostra) { DefineFlagDeducao(0, mostra); }
  void DefineDeducaoPO(bool mostra) { DefineFlagDeducao(1, mostra); }
  void DefineDeducaoPP(bool mostra) { DefineFlagDeducao(2, mostra); }
  void DefineDeducaoDP(bool mostra) { DefineFlagDeducao(3, mostra); }
  void DefineDeducaoPA(bool mostra) { DefineFlagDeducao(4, mostra); }

  TVeskItem* VeskItem() const { return Item(); }
  void DefineVeskItem(TVeskItem* item) { DefineItem(item); }

  // Replaces the caption of one series in both caption forms (the
  // beneficiaries frame names series 7 "Valor Retido" or "Imposto Retido").
  void DefineTituloColuna(int indice, const QString& texto);

  int SerieDaColuna(int col) const override;
  QString ObtemTituloColuna(int serie) const override;
  QString ObtemValor(int serie, int mes, bool exibicao) const override;
  void AtribuiValor(int serie, int mes, const QString& texto) override;
  QString ObtemTotal(int serie) const override;

protected:
  // colunas: the grid's columns with every flag on.
  TVeskGridMesesDeducoes(int colunas, QWidget* parent);
  // Loads the captions: single-line and multi-line ("\r" between lines).
  void CarregaTitulos(const QStringList& simples, const QStringList& multiLinha);
  // The item's series shown (ordinary or suspended).
  virtual TRendimentosTributaveis& Series(TVeskItem& item) const = 0;
  // Series 8 and its total, where the grid has it.
  virtual TMonetario* Deposito(TVeskItem&, int) const { return nullptr; }
  virtual TMonetarioTotal* TotalDepositos(TVeskItem&) const { return nullptr; }

private:
  void DefineFlagDeducao(int indice, bool mostra);
  TMonetario* Valor(int serie, int mes) const;

  std::array<bool, 5> deducoes_{true, true, true, true, true};
  QStringList titulos_, titulosMultiLinha_;
};

// The ordinary series: 8 columns.
class TVeskGridRendimentosDeducoes : public TVeskGridMesesDeducoes {
  Q_OBJECT
public:
  explicit TVeskGridRendimentosDeducoes(QWidget* parent = nullptr);

protected:
  TRendimentosTributaveis& Series(TVeskItem& item) const override;
  void ValidaMes(TVeskItemGridValida& validador, const TVeskItem& item, int mes) override;
};

// The series under suspended enforceability and the judicial deposit: 9
// columns, captions of its own.
class TVeskGridSubJudiceDeducoes : public TVeskGridMesesDeducoes {
  Q_OBJECT
public:
  explicit TVeskGridSubJudiceDeducoes(QWidget* parent = nullptr);

protected:
  TRendimentosTributaveis& Series(TVeskItem& item) const override;
  TMonetario* Deposito(TVeskItem& item, int mes) const override;
  TMonetarioTotal* TotalDepositos(TVeskItem& item) const override;
  void ValidaMes(TVeskItemGridValida& validador, const TVeskItem& item, int mes) override;
};

} // namespace vesk
