#pragma once
// The amount columns each beneficiary line variant takes from an item's
// series, month by month, as the money values read (negatives as zero).

#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/Compensacao.h"
#include "vesk2010/model/valores/RendimentosTributaveis.h"

#include <array>

namespace vesk::SeriesItem {

// Income, total deductions (zeros when deductions travel in their own
// lines) and tax.
inline TColunasMeses Rendimentos(const TRendimentosTributaveis& r, bool deducoesDetalhadas) {
  TColunasMeses c;
  for (int m = 1; m <= 13; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    c.Primeira[i] = r.Rendimento(m).Valor();
    c.Segunda[i] = deducoesDetalhadas ? 0 : r.Deducoes(m).Valor();
    c.Terceira[i] = r.ImpostoRetido(m).Valor();
  }
  return c;
}

// Official pension, dependants, alimony.
inline TColunasMeses Deducoes(const TRendimentosTributaveis& r) {
  TColunasMeses c;
  for (int m = 1; m <= 13; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    c.Primeira[i] = r.PrevidenciaOficial(m).Valor();
    c.Segunda[i] = r.Dependentes(m).Valor();
    c.Terceira[i] = r.PensaoAlimenticia(m).Valor();
  }
  return c;
}

inline TColunasMeses PrevidenciaPrivada(const TRendimentosTributaveis& r) {
  TColunasMeses c;
  for (int m = 1; m <= 13; ++m) c.Primeira[static_cast<std::size_t>(m - 1)] = r.PrevidenciaPrivada(m).Valor();
  return c;
}

// Compensated for previous years, for the current year.
inline TColunasMeses Compensacao(const TCompensacao& comp) {
  TColunasMeses c;
  for (int m = 1; m <= 13; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    c.Primeira[i] = comp.CompensadoAnosAnteriores(m).Valor();
    c.Segunda[i] = comp.CompensadoAnoAtual(m).Valor();
  }
  return c;
}

inline TColunasMeses Deposito(const TSubJudice& s) {
  TColunasMeses c;
  for (int m = 1; m <= 13; ++m) c.Primeira[static_cast<std::size_t>(m - 1)] = s.DepositoJudicial(m).Valor();
  return c;
}

inline bool TemDeducoes(const TRendimentosTributaveis& r) {
  const TColunasMeses c = Deducoes(r);
  return TRegistroTipo2::TemValor(c.Primeira) || TRegistroTipo2::TemValor(c.Segunda) ||
         TRegistroTipo2::TemValor(c.Terceira);
}

inline bool TemPrevidenciaPrivada(const TRendimentosTributaveis& r) {
  return TRegistroTipo2::TemValor(PrevidenciaPrivada(r).Primeira);
}

// Which further lines an item needs, in the order they are written
// (deductions, private pension, compensation, suspended values, their
// deductions and private pension, deposits); deduction detail travels in
// lines of its own only when deducoesDetalhadas.
inline std::array<bool, 7> VariantesDevidas(const TVeskItem& item, bool deducoesDetalhadas) {
  const TRendimentosTributaveis& rendimentos = item.Rendimentos();
  const TSubJudice& suspensos = item.SubJudice();
  return {
      deducoesDetalhadas && TemDeducoes(rendimentos),
      deducoesDetalhadas && TemPrevidenciaPrivada(rendimentos),
      !item.Compensacao().SemValores(),
      !suspensos.SemValores(),
      deducoesDetalhadas && TemDeducoes(suspensos),
      deducoesDetalhadas && TemPrevidenciaPrivada(suspensos),
      !suspensos.SemDepositoJudicial(),
  };
}

} // namespace vesk::SeriesItem
