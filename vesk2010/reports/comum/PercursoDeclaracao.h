#pragma once
// The walk of the reports fed from the open declaration's database: a
// scratch copy of the declaration, the declarant's own items, then every
// annex source in the order the reports print them with that source's
// items, all read as a list in one item order.

#include "vesk2010/reports/comum/FoRelato.h"

#include <cstdint>
#include <memory>

namespace vesk {

class TAnexoFC;
class TColecaoAnexo;
class TColecaoVesk;
class TColecaoVeskItem;
class TVeskItem;

// Item orders of the list mode.
inline constexpr std::uint8_t kOrdemItensChave = 1;
inline constexpr std::uint8_t kOrdemItensBeneficiario = 2;

struct TPercursoDeclaracao {
  // Out of line: the members' types are complete only there.
  explicit TPercursoDeclaracao(std::uint8_t ordem);
  ~TPercursoDeclaracao();
  TPercursoDeclaracao(const TPercursoDeclaracao&) = delete;
  TPercursoDeclaracao& operator=(const TPercursoDeclaracao&) = delete;

  // Loads the scratch copy and opens the walk; false when the declaration
  // cannot be loaded.
  bool Carrega(const TVesk& vesk, TColecaoVesk& colecao);
  // The declarant's first item, the first annex and its first item.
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
};

} // namespace vesk
