#pragma once
// Record type 5 of the declaration text: a beneficiary of a fund or club
// annex. The beneficiary record with the fund's or club's number in columns
// 10-23 (check digits, no "000"), no deduction-detail lines in any year (the
// main and suspended lines always carry their deductions), and the key made
// of columns 10-42 and column 688 alone.

#include "vesk2010/layout/registros/RegistroTipo2.h"

namespace vesk {

class TRegistroTipo5 : public TRegistroTipo2 {
protected:
  char TipoRegistro() const override { return '5'; }
  std::string CampoFonte(const TVeskItem& item) const override;
  bool DeducoesDetalhadas(const TVeskItem&) const override { return false; }
  std::string Chave(const std::string& linha) const override;
  // Every line is built, written, checked for order and only then fed.
  bool AlimentaCRCAntesDaOrdem() const override { return false; }
};

} // namespace vesk
