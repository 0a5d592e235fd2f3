#pragma once
// The monthly totals by withholding code fed from the open declaration's
// database: TFoRelatoTotalMensalCodigo in the plain layout (9 series),
// TFoRelatoTotalMensalCodigoDed in the split-deduction layout (15). A group
// is a run of items of one code in the key order of a source; the
// declarant's own items first, then every annex source, each from a new
// page.

#include "vesk2010/reports/comum/PercursoDeclaracao.h"
#include "vesk2010/reports/totais/FoTotalMensal.h"

namespace vesk {

class TColecaoVesk;
class TColecaoVeskItem;

class TFoRelatoTotalMensalCodigo : public TFoTotalMensal {
public:
  explicit TFoRelatoTotalMensalCodigo(TColecaoVesk& colecao, bool dividido = false);

  // Loads the scratch copy of the declaration and opens the walk; false
  // when the declaration cannot be loaded.
  bool Prepara(const TVesk& vesk);

protected:
  const TVesk& DeclaracaoImpressa() const override { return percurso_.declaracao.Declaracao(); }
  QString TextoEvento() const override { return TextoEventoPorTipo(percurso_.declaracao.Declaracao()); }
  bool ProximoGrupo() override;
  void AntesCabecalho() override;

private:
  void AntesDeImprimir();
  // One code group from the current item on.
  void Grupo(TColecaoVeskItem& itens, TVeskItem& item);

  TColecaoVesk& colecao_;
  TPercursoDeclaracao percurso_;
  bool declaranteTerminado_ = false;
  bool anexoIniciado_ = false;
};

class TFoRelatoTotalMensalCodigoDed : public TFoRelatoTotalMensalCodigo {
public:
  explicit TFoRelatoTotalMensalCodigoDed(TColecaoVesk& colecao) : TFoRelatoTotalMensalCodigo(colecao, true) {}
};

// Entry routines: the preview (visualizar) or a direct print. They return
// at once while the same report is running.
void ImprimeRelatoTotalMensalCodigo(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar);
void ImprimeRelatoTotalMensalCodigoDed(const TVesk& vesk, TColecaoVesk& colecao, bool visualizar);

} // namespace vesk
