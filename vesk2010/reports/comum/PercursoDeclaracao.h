#pragma once
// The walk of the reports fed from the open declaration's database: a
// scratch copy of the declaration, the declarant's own items, then every
// annex source in the order the reports print them with that source's
// items, all read as a list in one item order, with the amount series the
// report prints (the others load as zero), as monthly or annual figures.

#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/reports/comum/FoRelato.h"

#include <cstdint>
#include <memory>

namespace vesk {

class TAnexoFC;
class TColecaoAnexo;
class TColecaoVesk;
class TVeskItem;

// Item orders of the list mode.
inline constexpr std::uint8_t kOrdemItensChave = 1;
inline constexpr std::uint8_t kOrdemItensBeneficiario = 2;

// The series of the annual columns: income, deductions and tax in the plain
// layout; income, the four itemised deductions and tax in the split one.
inline constexpr std::uint8_t SeriesColunas(bool dividido) {
  using C = TColecaoVeskItem;
  return dividido ? C::LeRendimento | C::LePrevidenciaOficial | C::LePrevidenciaPrivada | C::LeDependentes |
                        C::LePensao | C::LeImposto
                  : C::LeRendimento | C::LeDeducoes | C::LeImposto;
}

struct TPercursoDeclaracao {
  // Out of line: the members' types are complete only there.
  // anual: the walk only sums each series over the year (see
  // TColecaoVeskItem::DefineSomenteAnual).
  explicit TPercursoDeclaracao(std::uint8_t ordem, std::uint8_t series = TColecaoVeskItem::LeTodas,
                               bool anual = false);
  ~TPercursoDeclaracao();
  TPercursoDeclaracao(const TPercursoDeclaracao&) = delete;
  TPercursoDeclaracao& operator=(const TPercursoDeclaracao&) = delete;

  // Loads the scratch copy and opens the walk; false when the declaration
  // cannot be loaded.
  bool Carrega(const TVesk& vesk, TColecaoVesk& colecao);
  // The declarant's first item, the first annex and its first item (none
  // without annexes).
  void Reinicia();
  // The current annex's items, at their first one.
  void AbreItensAnexo();
  // Leaves the current annex for the next one and opens its items; false
  // after the last annex.
  bool ProximoAnexo();

  // Declared first, so that it goes last: it owns the collections below.
  TDeclaracaoRelato declaracao;
  TColecaoVeskItem* itensDeclarante = nullptr;
  TColecaoAnexo* anexos = nullptr;
  TColecaoVeskItem* itensAnexo = nullptr;
  std::unique_ptr<TVeskItem> itemDeclarante;
  std::unique_ptr<TAnexoFC> anexoAtual;
  std::unique_ptr<TVeskItem> itemAnexo;

private:
  std::uint8_t ordem_;
  std::uint8_t series_;
  bool anual_;
};

} // namespace vesk
