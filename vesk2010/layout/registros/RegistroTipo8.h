#pragma once
// Record type 8 of the declaration text: the beneficiaries of the
// court-decision annex, one group of lines per beneficiary under one source
// and one withholding code. From calendar year 2006 the process form (the
// source is a court process; its own columns and builders); up to 2005 the
// lawyer form (the beneficiary layout, with the item's process, court and
// municipality in the main line).

#include "vesk2010/layout/registros/RegistroTipo2.h"

namespace vesk {

class TRegistroTipo8 : public TRegistroTipo2 {
public:
  // 0; 180 when a line could not be written (writing goes on); 174 when a
  // continuation line of the process form does not sort after the line
  // before (the group ends at once).
  std::uint16_t GravaLinha(TVeskItem& item, std::uint32_t& crc, std::string& chaveAnterior, std::string& chaveAtual,
                           TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                           std::int32_t& contadorLinhas, ArquivoTexto& texto);

  // Process form. The main builder appends columns 106-730 to columns 1-105.
  std::string MontaInicioProcesso(const TVeskItem& item, std::int32_t numeroLinha) const;
  void MontaLinhaRendimentosProcesso(const TVeskItem& item, std::string& linha, TTotaisDeclaracao& totais,
                                     TAcumuladoresCodigo& acumuladores);
  // indicadores: "01" or "02", and "21" or "22" for the suspended ones.
  std::string MontaLinhaDeducoesProcesso(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                         TAcumuladoresCodigo& acumuladores, const std::string& anterior,
                                         std::string_view indicadores);
  std::string MontaLinhaPrevidenciaPrivadaProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                   TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                   const std::string& anterior, std::string_view indicadores);
  std::string MontaLinhaCompensacaoProcesso(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                            TAcumuladoresCodigo& acumuladores, const std::string& anterior);
  std::string MontaLinhaSuspensaProcesso(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                         TAcumuladoresCodigo& acumuladores, const std::string& anterior);
  std::string MontaLinhaDeducoesSuspensasProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                  TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                  const std::string& anterior, std::string_view indicadores);
  std::string MontaLinhaPrevidenciaPrivadaSuspensaProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                           TTotaisDeclaracao& totais,
                                                           TAcumuladoresCodigo& acumuladores,
                                                           const std::string& anterior, std::string_view indicadores);
  std::string MontaLinhaDepositoProcesso(const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais,
                                         TAcumuladoresCodigo& acumuladores, const std::string& anterior);

  // Lawyer form: appends columns 103-730 to columns 1-102.
  void MontaLinhaRendimentosAdvogado(const TVeskItem& item, std::string& linha, TTotaisDeclaracao& totais,
                                     TAcumuladoresCodigo& acumuladores);

  // Keys: columns 10-42 and the indicators (691-692 in the process form,
  // 688 in the lawyer form).
  static std::string ChaveProcesso(const std::string& linha);
  static std::string ChaveAdvogado(const std::string& linha);

protected:
  char TipoRegistro() const override { return '8'; }
  std::string CampoFonte(const TVeskItem& item) const override;

private:
  std::uint16_t GravaProcesso(TVeskItem& item, std::uint32_t& crc, std::string& chaveAnterior,
                              std::string& chaveAtual, TTotaisDeclaracao& totais,
                              TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas, ArquivoTexto& texto);
  std::uint16_t GravaAdvogado(TVeskItem& item, std::uint32_t& crc, std::string& chaveAnterior,
                              std::string& chaveAtual, TTotaisDeclaracao& totais,
                              TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas, ArquivoTexto& texto);
};

} // namespace vesk
