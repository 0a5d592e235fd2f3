#pragma once
// The code-group bookkeeping of the analysis of an outside declaration text:
// after each beneficiary group (types 2, 5 and 8) it checks that a code is
// not reopened after its totals line (231) and that a code does not change
// without one (215), adds the group's monthly amounts to the sums its totals
// line is compared with, and rebuilds the declaration's annual totals and
// beneficiary counts that the receipt settings and the header record of the
// analysed text take. The sums are those the generation's writers add up for
// the same item, so a text the program wrote always agrees with them.

#include "vesk2010/layout/leitura/AnaliseTotais.h"
#include "vesk2010/layout/linha/EstadoGeracao.h"

#include <cstdint>
#include <string>

namespace vesk {

class TVeskItem;

// One beneficiary group as its reader left it.
struct TGrupoBeneficiario {
  char tipo = '2';                 // '2', '5' or '8'
  const TVeskItem& item;           // the values read
  int linhas = 0;                  // lines the group used
  int numeroPrimeira = 0;          // number and text of its first line
  const std::string& primeira;
  int numeroSeguinte = 0;          // number and text of the line after it
  const std::string& seguinte;
};

class TSomasCodigo {
public:
  // Everything zeroed: sums, codes, totals and counts.
  void Inicia();

  // Takes in one group. valido and tipoAnterior are the analysis state;
  // anoDeclaracao is the calendar year of the wizard's declaration. The
  // findings go to log (231 and 215 as errors, 256 as a warning counted in
  // avisos). Answers the error found (231 or 215) or 0.
  std::uint16_t AcrescentaGrupo(const TGrupoBeneficiario& grupo, std::uint8_t& valido, std::string& tipoAnterior,
                                const std::string& anoDeclaracao, TLogAnalise& log, int& avisos);

  // What the totals analyser of the group compares its line with.
  TGrupoTotais Grupo() const;
  // A totals line was read: its code is the last totalled one and the next
  // group starts from no lines.
  void Totalizado();
  void ZeraAcumuladores() { acumuladores_.Zera(); }
  // A fund/club or court source opens: no code is current or totalled.
  void LimpaCodigos();

  const std::string& CodigoAtual() const { return codigoAtual_; }
  const std::string& UltimoTotalizado() const { return ultimoTotalizado_; }
  int LinhasGrupo() const { return linhasGrupo_; }
  const TAcumuladoresCodigo& Acumuladores() const { return acumuladores_; }
  const TTotaisDeclaracao& Totais() const { return totais_; }
  std::int64_t PessoasFisicas() const { return pessoasFisicas_; }
  std::int64_t PessoasJuridicas() const { return pessoasJuridicas_; }
  // True once a type-2 group was taken into the totals.
  bool BeneficiarioDeclarante() const { return beneficiarioTipo2_; }

  // The six suspended amounts of the totals (income, deductions, tax,
  // compensations of both kinds, deposits): any above zero.
  bool TemValoresSuspensos() const;
  // Tax withheld + compensations + suspended tax + deposits, in cents.
  std::int64_t TotalControle() const;

  // 1 to 13: the item's ordinary tax withheld, in ten-thousandths.
  static std::int64_t ImpostoAnual(const TVeskItem& item);
  // The group's amounts as the writers add them, month by month in cents
  // (series 0 to 2), and its annual values into totais.
  static void SomaItem(char tipo, const TVeskItem& item, TAcumuladoresCodigo& acumuladores,
                       TTotaisDeclaracao& totais);

private:
  TAcumuladoresCodigo acumuladores_;
  TTotaisDeclaracao totais_;
  std::string codigoAtual_;
  std::string ultimoTotalizado_;
  int linhasGrupo_ = 0;
  std::int64_t pessoasFisicas_ = 0;
  std::int64_t pessoasJuridicas_ = 0;
  bool beneficiarioTipo2_ = false;
};

} // namespace vesk
