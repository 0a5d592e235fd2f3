#pragma once
// What the month grids of an item share: row 0 the captions, rows 1 to 12
// the months, row 13 the totals (never reached or edited), row 14 the
// thirteenth salary while DecimoTerceiro is on; one column per series. The
// cells read and write the item's amounts directly; a typed amount is cut
// after its second decimal and goes through the amount's strict setter;
// leaving a row shows the month's plausibility warnings.
//
// Inside, a month index names a row: 1 to 12 the months, 13 the thirteenth
// salary (row 14), 14 the totals (row 13), 0 the caption row.

#include "vesk2010/ui/edicao/VeskCustomGrid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

class TVeskItem;
class TVeskItemGridValida;

class TVeskGridMensal : public TVeskCustomGrid {
  Q_OBJECT
public:
  static constexpr int kLinhaTotais = 13;
  static constexpr int kMesTotais = 14;
  static constexpr int kMesDecimoTerceiro = 13;

  ~TVeskGridMensal() override;

  // 15 rows with the thirteenth salary, 14 without; the grid repaints.
  bool DecimoTerceiro() const { return decimoTerceiro_; }
  void DefineDecimoTerceiro(bool decimo);
  // The item shown (not owned; nullptr shows zeros). The frame unbinds it
  // before the item goes.
  void DefineItem(TVeskItem* item);
  TVeskItem* Item() const { return item_; }

  static int MesDaLinha(int row) { return row == kLinhaTotais ? kMesTotais : row == 14 ? kMesDecimoTerceiro : row; }
  // "Janeiro" .. "Dezembro", "13º Salário", "Totais".
  static QString TituloMes(int mes);
  // The code rules of calendar years 2002 and 2003 for a typed text: 0 when
  // the text may be stored, else the message (198 to 201) that refuses it.
  static std::uint16_t VigenciaCodigo(std::string_view ano, std::string_view codigo, bool pessoaFisica, int mes,
                                      const QString& texto);
  // The text cut after the second character behind its first ",".
  static std::string CortaDecimais(const QString& texto);

  // Operations of the descendants, by series (column) and month index.
  virtual int SerieDaColuna(int col) const { return col; }
  virtual QString ObtemValor(int serie, int mes, bool exibicao) const;
  virtual void AtribuiValor(int serie, int mes, const QString& texto);
  virtual QString ObtemTotal(int serie) const;
  virtual QString ObtemTituloColuna(int serie) const;
  virtual QString ObtemTituloLinha(int mes) const { return TituloMes(mes); }

  bool CelulaEditavel(int col, int row) const override;
  QString ObtemTextoCelula(int col, int row) const override;
  // Steps of a typed text: "0" before a leading ",", the code rules of
  // 2002 and 2003 (message shown, zero stored instead), then AtribuiValor.
  void AtribuiTextoCelula(int col, int row, const QString& texto) override;
  void AjustaLayout() override;
  void DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) override;
  void ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const override;
  // The month's warnings, each in its box; the cursor moves on in any case.
  bool ValidaLinha(int row) override;
  QString ObtemTextoEdicao(int col, int row) const override;
  // Stores, then repaints: a value changes its totals (and, under the rules
  // from 2007 on, the month's deductions).
  void GravaTextoEdicao(int col, int row, const QString& texto) override;
  // Only on an item already stored.
  bool AceitaArrasto(int col, int row) const override;

protected:
  // colunas and the caption form decide the layout; the grids of the
  // deduction family give their caption row room for two lines.
  TVeskGridMensal(int colunas, bool layoutDeducoes, QWidget* parent);
  // The end of a grid's construction: the layout and the cursor on the first
  // cell of the navigation area, by the grid's own rules.
  void Inicia();
  // The calendar year the code rules look at: the item's declaration's.
  virtual std::string AnoCalendario() const;
  // Queues the warnings of one month of the item; none by default.
  virtual void ValidaMes(TVeskItemGridValida& validador, const TVeskItem& item, int mes);

private:
  TVeskItem* item_ = nullptr;
  bool decimoTerceiro_ = true;
  bool layoutDeducoes_;
  std::unique_ptr<TVeskItemGridValida> validador_;
};

} // namespace vesk
