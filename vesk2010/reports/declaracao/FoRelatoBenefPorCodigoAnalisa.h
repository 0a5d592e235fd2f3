#pragma once
// The totals by withholding code fed from a declaration text:
// TFoRelatoBenefPorCodigoAnalisa in the plain layout,
// TFoRelatoBenefPorCodigoAnalisaDed in the split-deduction layout. The text
// is read from top to bottom, one record per call of the sub-detail; a
// group ends at the totals record of its code (types 3, 6 and 9), and every
// annex source of the text, fund or court, opens a page of its own.

#include "vesk2010/reports/totais/FoTotaisPorCodigo.h"
#include "vesk2010/reports/comum/LeitoresRelato.h"
#include "vesk2010/reports/comum/LeituraTextoRelato.h"

#include <filesystem>
#include <memory>

namespace vesk {

class TColecaoVesk;

class TFoRelatoBenefPorCodigoAnalisa : public TFoTotaisPorCodigo {
public:
  explicit TFoRelatoBenefPorCodigoAnalisa(bool analitico, bool dividido = false);
  ~TFoRelatoBenefPorCodigoAnalisa() override;

  // Opens the text and reads its declarant; false when the text cannot be
  // opened.
  bool Prepara(const std::filesystem::path& arquivo);

protected:
  const TVesk& DeclaracaoImpressa() const override { return leitores_.Declaracao(); }
  QString TextoEvento() const override { return leitores_.TextoEvento(Dividido()); }
  bool MaisGrupos() override;
  bool ProximoItem() override;

private:
  // After the line that opens a source: the code of its first beneficiary
  // line (columns a to b) into the code header, and the page.
  void AbreFonte(int deColuna, int ateColuna);

  TLeituraTextoRelato texto_;
  TLeitoresRelato leitores_{texto_};
  // The codes' descriptions come from the catalogue's control database.
  std::unique_ptr<TColecaoVesk> catalogo_;
};

class TFoRelatoBenefPorCodigoAnalisaDed : public TFoRelatoBenefPorCodigoAnalisa {
public:
  explicit TFoRelatoBenefPorCodigoAnalisaDed(bool analitico) : TFoRelatoBenefPorCodigoAnalisa(analitico, true) {}
};

// Entry routines: the preview (visualizar) or a direct print, analytic or
// synthetic. They return at once while the same report is running, and
// print nothing for a text that cannot be opened.
void ImprimeRelatoBenefPorCodigoAnalisa(const std::filesystem::path& arquivo, bool visualizar, bool analitico);
void ImprimeRelatoBenefPorCodigoAnalisaDed(const std::filesystem::path& arquivo, bool visualizar, bool analitico);

} // namespace vesk
