#pragma once
// The choice of a retification: the establishments of the base year, each
// with the employee links ticked to resend, as the retification wizard's
// second page builds it. The recording pages copy it into the work tables
// (CopiaSelecao) before their consistency run; it lives until that page
// closes (LiberaSelecao). Texts are CP1252 as the tables hold them.

#include <string>
#include <vector>

namespace gdlumo {

class TdmDadosResp;

// One ticked link: the fields of the link's primary key after those of its
// establishment, and its place in the link list.
struct TVinculoRetificado {
  std::string CoPisPasepEmpregado;
  std::string DaAdmissaoEmpregado;
  std::string NoEmpregado;
  std::string NuSequencialRegistro;
  std::string InInscrEstabelecimento;
  std::string CoCgcVinculado;
  std::string DaDesligamentoEmpregado;
  std::string CoCbo;
  int posicao = 0;
};

struct TEstabelecimentoRetificado {
  std::string AnBase;
  std::string CoCgcCeiEstabelecimento;
  std::string NuPrefixoEstabelecimento;
  int posicao = 0;             // in the establishment list
  bool temEmpregados = false;  // InLumoNegEstabelecimento "0"
  bool escolhido = false;      // ticked, its links being chosen
  std::vector<TVinculoRetificado> vinculos; // in the order ticked
};

class TSelecaoRetificacao {
public:
  std::vector<TEstabelecimentoRetificado> estabelecimentos; // in list order
  int atual = -1; // the establishment whose links are shown; -1 none

  TEstabelecimentoRetificado* Atual() {
    return atual >= 0 && atual < static_cast<int>(estabelecimentos.size()) ? &estabelecimentos[atual] : nullptr;
  }
  // Not chosen any more, its links gone.
  static void Libera(TEstabelecimentoRetificado& estabelecimento) {
    estabelecimento.escolhido = false;
    estabelecimento.vinculos.clear();
  }
  // LiberaSelecao: every establishment and link gone, none current.
  void LiberaSelecao() {
    estabelecimentos.clear();
    atual = -1;
  }
};

// Copies the responsible row, the chosen establishments and their chosen
// links from the stored tables into Te8resp, Te8emp and Te8vinc, all three
// emptied first. A record no longer stored shows "1925", a link twice in
// the work table "1926"; either answers false.
bool CopiaSelecao(TdmDadosResp& dados, const TSelecaoRetificacao& selecao);

} // namespace gdlumo
