#pragma once
// The pending-issues report: the rows of the pending-issues list, each kind
// printed in its own place and font (declaration header, fund or court
// header, section with its tick when it has no problems, "ERRO : " and
// "AVISO: " rows), with the run's totals of errors and warnings at the end.
// A4, printed also when the list is empty.
//
// The pending-issues frame's print button calls it (through the hook the
// program's start sets, LigaRelatorios).

#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/reports/comum/FoRelato.h"

#include <vector>

namespace vesk {

class TFrRelPendencias : public TFoRelato {
public:
  // lista: the rows; contadores: the run whose totals print.
  TFrRelPendencias(const std::vector<LinhaPendencia>& lista, const ListaPendencias& contadores);
  ~TFrRelPendencias() override;

  // The text a row prints: DESCRICAO from its third character, at most 120
  // characters, with "ERRO : " or "AVISO: " before an error or a warning.
  static QString TextoLinha(const LinhaPendencia& linha);

private:
  void Monta();
  bool PrecisaDados();

  const std::vector<LinhaPendencia>& lista_;
  const ListaPendencias& contadores_;
  int indice_ = -1;
  bool vazio_ = false;
};

// Shows the report in the preview (visualizar) or prints it; a second call
// while one is being produced does nothing.
void ImprimeRelPendencias(bool visualizar, const std::vector<LinhaPendencia>& lista, const ListaPendencias& frame);

} // namespace vesk
