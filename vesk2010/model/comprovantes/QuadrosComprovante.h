#pragma once
// The boxes of an individual's income proof: box 3 (taxable income, with its
// deductions and the tax withheld), box 4 (exempt income, typed) and box 5
// (income taxed exclusively at source).

#include "vesk2010/model/comprovantes/MonetarioMais65.h"
#include "vesk2010/model/valores/MonetarioTotal.h"
#include "vesk2010/model/valores/Texto.h"

#include <cstdint>
#include <string>

namespace vesk {

// Box 3. The detailed variant (declarations under the rules from 2007 on)
// builds lines 02 to 04 from the items; the plain one holds them as typed
// values. The partial-income lines add their typed compensable parts to the
// totals of lines 01 and 05.
class TQuadroRendTributaveis {
public:
  explicit TQuadroRendTributaveis(bool detalhado);
  TQuadroRendTributaveis(const TQuadroRendTributaveis&) = delete;
  TQuadroRendTributaveis& operator=(const TQuadroRendTributaveis&) = delete;

  bool Detalhado() const { return detalhado_ != 0; }

  TMonetarioTotal& TotalRendimentos() { return TotalLinha01; }
  TMonetarioTotal& TotalPrevidenciaOficial() { return TotalLinha02; }
  TMonetarioTotal& TotalPrevidenciaPrivada() { return TotalLinha03; }
  TMonetarioTotal& TotalPensaoAlimenticia() { return TotalLinha04; }
  TMonetarioTotal& TotalImpostoRetido() { return TotalLinha05; }

  // Every total loses its members and every value of the variant goes to 0;
  // the lines built from the items rejoin their totals.
  void Limpa();
  // Cached once true: a line 02 to 04 of the variant was changed.
  bool Alterado();
  void DefineAlterado(bool alterado);

  // Built from the "C" items (lines 02 to 04 in the detailed variant only).
  TMonetario Linha01, Linha02, Linha03, Linha04, Linha05;
  // Deductions the declaration holds for the "C" items.
  TMonetario DeducoesInformadas;
  // Typed lines 02 to 04 of the plain variant (columns Q3L2 to Q3L4).
  TMonetario PrevidenciaOficial, PrevidenciaPrivada, PensaoAlimenticia;
  // Declared after the values they observe.
  TMonetarioTotal TotalLinha01, TotalLinha02, TotalLinha03, TotalLinha04, TotalLinha05;

private:
  void Monta();

  std::uint8_t alterado_ = 0;
  std::uint8_t detalhado_;
};

// Box 4: every value typed by the user. It has no line 06.
class TQuadroRendIsentos {
public:
  explicit TQuadroRendIsentos(std::string ano) { Linha01.DefineAno(std::move(ano)); }
  TQuadroRendIsentos(const TQuadroRendIsentos&) = delete;
  TQuadroRendIsentos& operator=(const TQuadroRendIsentos&) = delete;

  void Limpa();
  bool Alterado();
  void DefineAlterado(bool alterado);

  TMonetarioMais65 Linha01;
  TMonetario Linha02, Linha03, Linha04, Linha05, Linha07, Linha08;
  TTexto DescricaoLinha08;

private:
  std::uint8_t alterado_ = 0;
};

// Box 5: line 01 the net thirteenth salaries, line 02 the income taxed
// exclusively at source, with the rest of the partial-income lines.
class TQuadroTribExclusiva {
public:
  TQuadroTribExclusiva() { TotalLinha02.AdicionaParcela(Linha02); }
  TQuadroTribExclusiva(const TQuadroTribExclusiva&) = delete;
  TQuadroTribExclusiva& operator=(const TQuadroTribExclusiva&) = delete;

  void Limpa();
  void DefineAlterado(bool alterado);
  // The proof reads this flag directly.
  bool Alterado() const { return alterado_ != 0; }

  TMonetario Linha01, Linha02;
  TMonetarioTotal TotalLinha02;

private:
  std::uint8_t alterado_ = 0;
};

} // namespace vesk
