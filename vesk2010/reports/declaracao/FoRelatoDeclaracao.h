#pragma once
// The complete declaration fed from the open declaration's database:
// TFoRelatoDeclaracao in the plain layout, TFoRelatoDeclaracaoDed in the
// split-deduction layout. The walk prints the declarant's items in key
// order, then every annex source as the declaration prints them, each from
// a page of its own: one call opens the source's pages, one call per item,
// one call passes to the next source.

#include "vesk2010/reports/comum/PercursoDeclaracao.h"
#include "vesk2010/reports/declaracao/FoDeclaracaoCompleta.h"

namespace vesk {

class TColecaoVesk;
class TVesk;

class TFoRelatoDeclaracao : public TFoDeclaracaoCompleta {
public:
  explicit TFoRelatoDeclaracao(TColecaoVesk& colecao, bool dividido = false);

  // Loads the scratch copy of the declaration and opens the walk; false
  // when the declaration cannot be loaded.
  bool Prepara(const TVesk& vesk);

protected:
  const TVesk& DeclaracaoImpressa() const override { return percurso_.declaracao.Declaracao(); }
  bool Proximo() override;
  QString TextoEvento() const override;

private:
  void AntesDeImprimir();
  // The annex box of the current source.
  TTextosFonte TextosDaFonte() const;

  TColecaoVesk& colecao_;
  TPercursoDeclaracao percurso_{kOrdemItensChave};
  bool primeiraChamada_ = true;
  bool cabecalhoAnexoImpresso_ = false;
};

class TFoRelatoDeclaracaoDed : public TFoRelatoDeclaracao {
public:
  explicit TFoRelatoDeclaracaoDed(TColecaoVesk& colecao) : TFoRelatoDeclaracao(colecao, true) {}
};

// Entry routines: the preview (visualizar) or a direct print. They return
// at once while the same report is running.
void ImprimeRelatoDeclaracao(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar);
void ImprimeRelatoDeclaracaoDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar);

} // namespace vesk
