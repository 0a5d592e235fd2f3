#pragma once
// The monthly totals by withholding code fed from a declaration text, in
// the plain layout: the text read from top to bottom, one record per
// master call; a code's beneficiaries add up until its totals record
// (types 3, 6 and 9) prints the group. Fund and court sources each open a
// page of their own.

#include "vesk2010/reports/totais/FoTotalMensal.h"
#include "vesk2010/reports/comum/LeitoresRelato.h"
#include "vesk2010/reports/comum/LeituraTextoRelato.h"

#include <filesystem>

namespace vesk {

class TFoRelatoTotalMensalCodigoAnalisa : public TFoTotalMensal {
public:
  TFoRelatoTotalMensalCodigoAnalisa();
  ~TFoRelatoTotalMensalCodigoAnalisa() override;

  // Opens the text and reads its declarant; false when the text cannot be
  // opened.
  bool Prepara(const std::filesystem::path& arquivo);

protected:
  const TVesk& DeclaracaoImpressa() const override { return leitores_.Declaracao(); }
  // No event line: the year line tells the special situation.
  QString TextoEvento() const override { return {}; }
  bool ProximoGrupo() override;

private:
  QString LinhaAno() const;

  TLeituraTextoRelato texto_;
  TLeitoresRelato leitores_{texto_};
  bool declaranteTerminado_ = false;
};

// Entry routine: the preview (visualizar) or a direct print. It returns at
// once while the report is running, and prints nothing for a text that
// cannot be opened.
void ImprimeRelatoTotalMensalCodigoAnalisa(const std::filesystem::path& arquivo, bool visualizar);

} // namespace vesk
