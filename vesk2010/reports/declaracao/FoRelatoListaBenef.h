#pragma once
// The list of beneficiaries fed from the open declaration's database:
// TFoRelatoListaBenef in the plain layout, TFoRelatoListaBenefDed in the
// split-deduction layout. The walk prints the declarant's items, then each
// annex source (funds and clubs, then court sources) from a page of its
// own, skipping the kinds whose flag the declaration has off; the summary
// shows the stored number of items.

#include "vesk2010/reports/comum/PercursoDeclaracao.h"
#include "vesk2010/reports/declaracao/FoListaBeneficiarios.h"

namespace vesk {

class TColecaoVesk;
class TVesk;

class TFoRelatoListaBenef : public TFoListaBeneficiarios {
public:
  explicit TFoRelatoListaBenef(TColecaoVesk& colecao, bool dividido = false);

  // Loads the scratch copy of the declaration and opens the walk; false
  // when the declaration cannot be loaded.
  bool Prepara(const TVesk& vesk);

protected:
  const TVesk& DeclaracaoImpressa() const override;
  bool Proximo() override;
  void AntesCabecalho() override;
  QString TextoTotal() const override;
  QString TextoEvento() const override;

private:
  void AntesDeImprimir();
  // Frees the current source and loads the next; false at the end.
  bool AvancaFonte();

  TColecaoVesk& colecao_;
  TPercursoDeclaracao percurso_;
  QString textoTotal_;
  bool anexoJudicial_ = false;
  bool cabecalhoAnexoImpresso_ = false;
};

class TFoRelatoListaBenefDed : public TFoRelatoListaBenef {
public:
  explicit TFoRelatoListaBenefDed(TColecaoVesk& colecao) : TFoRelatoListaBenef(colecao, true) {}
};

// Entry routines: the preview (visualizar) or a direct print. They return
// at once while the same report is running.
void ImprimeRelatoListaBenef(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar);
void ImprimeRelatoListaBenefDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar);

} // namespace vesk
