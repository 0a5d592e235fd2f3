#pragma once
// The totals by withholding code fed from the open declaration's database:
// TFoRelatoBenefPorCodigo in the plain layout, TFoRelatoBenefPorCodigoDed
// in the split-deduction layout. A group is a run of items of one code in
// the key order of a source; the declarant's own items first, then every
// annex source as the reports print them, each from a new page.

#include "vesk2010/reports/comum/PercursoDeclaracao.h"
#include "vesk2010/reports/totais/FoTotaisPorCodigo.h"

#include <string>

namespace vesk {

class TColecaoVesk;

class TFoRelatoBenefPorCodigo : public TFoTotaisPorCodigo {
public:
  TFoRelatoBenefPorCodigo(TColecaoVesk& colecao, bool analitico, bool dividido = false);

  // Loads the scratch copy of the declaration and opens the walk; false
  // when the declaration cannot be loaded.
  bool Prepara(const TVesk& vesk);

protected:
  const TVesk& DeclaracaoImpressa() const override { return percurso_.declaracao.Declaracao(); }
  QString TextoEvento() const override { return TextoEventoPorTipo(percurso_.declaracao.Declaracao()); }
  bool MaisGrupos() override;
  bool ProximoItem() override;
  void AntesCabecalho() override;

private:
  void AntesDeImprimir();
  void AbreFonte();

  TColecaoVesk& colecao_;
  TPercursoDeclaracao percurso_;
  bool faseAnexos_ = false;
  bool anexoEmCurso_ = false;
  std::string codigoAtual_;
};

class TFoRelatoBenefPorCodigoDed : public TFoRelatoBenefPorCodigo {
public:
  TFoRelatoBenefPorCodigoDed(TColecaoVesk& colecao, bool analitico) : TFoRelatoBenefPorCodigo(colecao, analitico, true) {}
};

// Entry routines: the preview (visualizar) or a direct print, analytic or
// synthetic. They return at once while the same report is running.
void ImprimeRelatoBenefPorCodigo(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar, bool analitico);
void ImprimeRelatoBenefPorCodigoDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar, bool analitico);

} // namespace vesk
