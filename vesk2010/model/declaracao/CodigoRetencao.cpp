/*
 * Works out the fields of a code row that are not plain copies: deduction flags from a text of
 * letters, the special number from year and code.
 */
#include "vesk2010/model/declaracao/CodigoRetencao.h"

namespace vesk {

void TCodigoRetencao::Limpa() {
  const std::string anexo = anexo_;
  const std::int32_t especial = CodigoEspecial;
  *this = TCodigoRetencao();
  anexo_ = anexo;
  CodigoEspecial = especial;
}

void TCodigoRetencao::DefineDeducao(const std::string& deducao, bool regras2007) {
  auto tem = [&](char c) -> std::uint8_t { return deducao.find(c) != std::string::npos ? 1 : 0; };
  // Cleared first, so no flag of the other rule set remains. Under regras2007, "13" sets official
  // pension and dependants only.
  permiteDeducao_ = deducaoPrevidenciaOficial_ = deducaoPrevidenciaPrivada_ = deducaoDependentes_ = deducaoPensao_ =
      0;
  if (regras2007) {
    deducaoPrevidenciaOficial_ = tem('1');
    deducaoPrevidenciaPrivada_ = tem('2');
    deducaoDependentes_ = tem('3');
    deducaoPensao_ = tem('4');
  } else {
    permiteDeducao_ = tem('T');
  }
}

void TCodigoRetencao::CalculaCodigoEspecial() {
  CodigoEspecial = 0;
  // Compared as text, which orders four-digit years correctly; an empty year comes before "2005"
  // and leaves 0.
  if (Ano < "2005") return;
  if (codigo_ == "5928") CodigoEspecial = 1;
  else if (codigo_ == "5936") CodigoEspecial = 2;
}

} // namespace vesk
