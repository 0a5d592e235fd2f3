#pragma once
// Record type 2 of the declaration text: one beneficiary under one
// withholding code of the declarant's own source. A main line with thirteen
// monthly groups of taxable income, deductions and tax, then one line per
// further kind of value the item holds, told apart by a two-character marker
// in columns 688-689 that keeps the text ascending. The writer adds every
// amount to the code-group accumulators and to the declaration totals.
// Fund/club (type 5) and court (type 8) beneficiaries derive from it.

#include "vesk2010/layout/linha/EstadoGeracao.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class ArquivoTexto;
class TVeskItem;

// The three amount columns of one line, month by month (months 1 to 12 and
// the thirteenth salary), in ten-thousandths; a column of zeros is written
// as fifteen zeros a month.
struct TColunasMeses {
  std::array<std::int64_t, 13> Primeira{}, Segunda{}, Terceira{};
};

class TRegistroTipo2 {
public:
  virtual ~TRegistroTipo2() = default;

  // Writes every line of one item: 0, 180 when a line could not be written
  // (the next lines are still written) or 174 when a line's key is not
  // strictly above the previous one (writing stops at once).
  // chaveAnterior: the key of the last line written for this source (34
  // zeros at the start of each declaration); chaveAtual receives each key.
  std::uint16_t GravaLinha(TVeskItem& item, std::uint32_t& crc, std::string& chaveAnterior, std::string& chaveAtual,
                           TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                           std::int32_t& contadorLinhas, ArquivoTexto& texto);

  // Builders of the line variants. The main one appends columns 103-730 to
  // a line holding columns 1-102; the others return the whole line, with
  // columns 9-102 copied from the main line.
  virtual void MontaLinhaRendimentos(const TVeskItem& item, std::string& linha, TTotaisDeclaracao& totais,
                                     TAcumuladoresCodigo& acumuladores);
  virtual std::string MontaLinhaCompensacao(const TVeskItem& item, std::int32_t numeroLinha,
                                            TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                            const std::string& principal);
  virtual std::string MontaLinhaSuspensa(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                         TAcumuladoresCodigo& acumuladores, const std::string& principal);
  virtual std::string MontaLinhaDeposito(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                         TAcumuladoresCodigo& acumuladores, const std::string& principal);
  std::string MontaLinhaDeducoes(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                 TAcumuladoresCodigo& acumuladores, const std::string& principal);
  std::string MontaLinhaPrevidenciaPrivada(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                           TAcumuladoresCodigo& acumuladores, const std::string& principal);
  std::string MontaLinhaDeducoesSuspensas(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                          TAcumuladoresCodigo& acumuladores, const std::string& principal);
  std::string MontaLinhaPrevidenciaPrivadaSuspensa(const TVeskItem& item, std::int32_t numeroLinha,
                                                   TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                   const std::string& principal);

  // Columns 1-102 of the main line.
  std::string MontaInicio(const TVeskItem& item, std::int32_t numeroLinha) const;

  // ----- shared by the beneficiary records of every source
  // The 585 columns of thirteen month groups; each amount also goes, in
  // cents, to the first three accumulator series.
  static void AcrescentaMeses(std::string& linha, const TColunasMeses& colunas, TAcumuladoresCodigo& acumuladores);
  // Annual value of a column (months 1 to 12 plus month 13) rounded to cents,
  // in ten-thousandths.
  static std::int64_t Anual(const std::array<std::int64_t, 13>& coluna);
  // A continuation line: its number, columns 9..fimPrefixo of the main line,
  // the month groups, the two-character marker and blanks to column 730.
  static std::string MontaVariante(std::int32_t numeroLinha, const std::string& principal, int fimPrefixo,
                                   const TColunasMeses& colunas, std::string_view marcador,
                                   TAcumuladoresCodigo& acumuladores);
  // Whether a deduction-detail line is due: any month 1 to 13 above zero.
  static bool TemValor(const std::array<std::int64_t, 13>& coluna);

protected:
  virtual char TipoRegistro() const { return '2'; }
  // Columns 10-23: the source's number (a CPF after "000").
  virtual std::string CampoFonte(const TVeskItem& item) const;
  // Whether deductions travel in their own lines ("01", "02", "21", "22")
  // with zeros in the main and suspended lines: the rules from 2007 on.
  virtual bool DeducoesDetalhadas(const TVeskItem& item) const;
  // The ordering key: columns 10-42 and the marker.
  virtual std::string Chave(const std::string& linha) const;
  // Continuation lines feed the CRC before their order is checked.
  virtual bool AlimentaCRCAntesDaOrdem() const { return true; }
};

} // namespace vesk
