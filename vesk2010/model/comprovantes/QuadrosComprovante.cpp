/*
 * Resets the three boxes and tracks changes in them. The totals observe their lines through
 * AdicionaParcela, so clearing box 3 or 5 empties the totals, zeroes the lines and joins them
 * again, in that order. Boxes 3 and 4 work out their change flag from their values and then cache
 * it, while box 5 only stores what DefineAlterado gives it.
 */
#include "vesk2010/model/comprovantes/QuadrosComprovante.h"

namespace vesk {

// --- box 3 ---------------------------------------------------------------------------------------

TQuadroRendTributaveis::TQuadroRendTributaveis(bool detalhado) : detalhado_(detalhado ? 1 : 0) { Monta(); }

void TQuadroRendTributaveis::Monta() {
  TotalLinha01.AdicionaParcela(Linha01);
  if (detalhado_) {
    TotalLinha02.AdicionaParcela(Linha02);
    TotalLinha03.AdicionaParcela(Linha03);
    TotalLinha04.AdicionaParcela(Linha04);
  }
  TotalLinha05.AdicionaParcela(Linha05);
}

void TQuadroRendTributaveis::Limpa() {
  // This also drops the compensable parts that partial-income lines had added; Monta does not
  // bring those back.
  for (TMonetarioTotal* t : {&TotalLinha01, &TotalLinha02, &TotalLinha03, &TotalLinha04, &TotalLinha05}) t->Limpa();
  Linha01.AtribuiValor(0);
  Linha05.AtribuiValor(0);
  DeducoesInformadas.AtribuiValor(0);
  if (detalhado_)
    for (TMonetario* v : {&Linha02, &Linha03, &Linha04}) v->AtribuiValor(0);
  else
    for (TMonetario* v : {&PrevidenciaOficial, &PrevidenciaPrivada, &PensaoAlimenticia}) v->AtribuiValor(0);
  Monta();
}

bool TQuadroRendTributaveis::Alterado() {
  if (!alterado_)
    alterado_ = detalhado_ ? (Linha02.Alterado() || Linha03.Alterado() || Linha04.Alterado())
                           : (PrevidenciaOficial.Alterado() || PrevidenciaPrivada.Alterado() ||
                              PensaoAlimenticia.Alterado());
  return alterado_ != 0;
}

void TQuadroRendTributaveis::DefineAlterado(bool alterado) {
  Linha01.DefineAlterado(alterado);
  if (detalhado_)
    for (TMonetario* v : {&Linha02, &Linha03, &Linha04}) v->DefineAlterado(alterado);
  else
    for (TMonetario* v : {&PrevidenciaOficial, &PrevidenciaPrivada, &PensaoAlimenticia}) v->DefineAlterado(alterado);
  Linha05.DefineAlterado(alterado);
  alterado_ = alterado ? 1 : 0;
}

// --- box 4 ---------------------------------------------------------------------------------------

void TQuadroRendIsentos::Limpa() {
  // The cast gives the list a single element type; Linha01 is a TMonetarioMais65, and mixed
  // pointer types would not compile.
  for (TMonetario* v : {static_cast<TMonetario*>(&Linha01), &Linha02, &Linha03, &Linha04, &Linha05, &Linha07, &Linha08})
    v->Limpa();
  DescricaoLinha08.Limpa();
}

bool TQuadroRendIsentos::Alterado() {
  // Once true the flag holds, through Limpa too, until DefineAlterado(false).
  if (!alterado_)
    alterado_ = Linha01.Alterado() || Linha02.Alterado() || Linha03.Alterado() || Linha04.Alterado() ||
                Linha05.Alterado() || Linha07.Alterado() || Linha08.Alterado() || DescricaoLinha08.Alterado();
  return alterado_ != 0;
}

void TQuadroRendIsentos::DefineAlterado(bool alterado) {
  for (TMonetario* v : {static_cast<TMonetario*>(&Linha01), &Linha02, &Linha03, &Linha04, &Linha05, &Linha07, &Linha08})
    v->DefineAlterado(alterado);
  DescricaoLinha08.DefineAlterado(alterado);
  alterado_ = alterado ? 1 : 0;
}

// --- box 5 ---------------------------------------------------------------------------------------

void TQuadroTribExclusiva::Limpa() {
  TotalLinha02.Limpa();
  Linha01.AtribuiValor(0);
  Linha02.AtribuiValor(0);
  TotalLinha02.AdicionaParcela(Linha02);
}

// The one place that moves alterado_; a change in either line does not raise it by itself.
void TQuadroTribExclusiva::DefineAlterado(bool alterado) {
  Linha01.DefineAlterado(alterado);
  Linha02.DefineAlterado(alterado);
  alterado_ = alterado ? 1 : 0;
}

} // namespace vesk
