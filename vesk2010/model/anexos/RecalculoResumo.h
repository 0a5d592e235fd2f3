#pragma once
// The recomputation of a declaration's totals from its items: those of the
// declarant's own source and, for a fund or club administrator or a
// depositary of court-ordered credits, those of every annex source.
//
// It reads through a work copy of the declaration, so that the collections
// the open declaration's windows walk keep their cursors. It sums into work
// totals: a source's totals reach the open declaration (marked up to date and
// stored) only once every item of that source was added, and the
// declaration's total only after the whole run. A cancelled run therefore
// leaves what it did not finish exactly as it was, in memory and stored.

#include <functional>
#include <memory>

namespace vesk {

class TErros;
class TVesk;

class TRecalculoResumo {
public:
  // Called before each item is added; false stops the run (cancel).
  using TPasso = std::function<bool()>;

  // vesk: the open, stored declaration (not owned).
  explicit TRecalculoResumo(TVesk& vesk);
  ~TRecalculoResumo();
  TRecalculoResumo(const TRecalculoResumo&) = delete;
  TRecalculoResumo& operator=(const TRecalculoResumo&) = delete;

  // The items of every source of the declaration's database.
  int TotalItens();
  // True when every source was summed and the declaration's total is up to
  // date; false when passo stopped it or the database could not be read.
  bool Executa(const TPasso& passo);

private:
  TVesk& vesk_;
  std::unique_ptr<TErros> errosCopia_;
  std::unique_ptr<TVesk> copia_;
};

} // namespace vesk
