/*
 * Writes the lines of one court-annex beneficiary: a main income line, then a continuation line
 * for each further kind of value the item holds. GravaLinha chooses the process or the lawyer path
 * by year. The process builders add their amounts to the totals while building, so each must run
 * once per line. Counter, CRC, totals, accumulators and keys belong to the caller and are updated
 * in place. Process continuation lines take their prefix from the line before, lawyer ones from
 * the main line.
 */
#include "vesk2010/layout/registros/RegistroTipo8.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/layout/registros/SeriesItem.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"
#include "vesk2010/model/itens/VeskItem.h"

#include "platform/text/Text.h"

namespace vesk {

using namespace ConvencoesCampo;

namespace {

// Columns 9-105 of the process form are copied into continuation lines.
constexpr int FimPrefixoProcesso = 105;

} // namespace

// The same field helper as types 7 and 9 use in the lawyer form, which keeps the source number
// alike in opening, beneficiary and closing lines; MontaInicioProcesso puts the process number
// there instead.
std::string TRegistroTipo8::CampoFonte(const TVeskItem& item) const {
  return CampoNiAnexo(item.Fonte().ObtemContribuinte().ObtemNi());
}

// The 33 characters cover the process number (17), the code (4), the person kind (1) and the first
// 11 of the beneficiary's 14. Lines of one group share them, so the two indicators alone decide
// the order within it. The line must already be filled.
std::string TRegistroTipo8::ChaveProcesso(const std::string& linha) {
  return linha.substr(9, 33) + linha.substr(690, 2);
}

std::string TRegistroTipo8::ChaveAdvogado(const std::string& linha) { return linha.substr(9, 33) + linha[687]; }

// ---------------------------------------------------------------- process form

std::string TRegistroTipo8::MontaInicioProcesso(const TVeskItem& item, std::int32_t numeroLinha) const {
  // The fields end at column 105, 9 + 17 + 4 + 1 + 14 + 60, where the month columns start; a width
  // changed here would shift the amounts and the positions ChaveProcesso reads.
  const TBeneficiarioVesk& beneficiario = item.Beneficiario();
  const bool pessoaFisica = beneficiario.TipoNi() == TiposNi::Cpf;
  std::string linha;
  LeiauteDeclaracao::IniciaLinha(linha, numeroLinha, '8');
  linha += CampoProcesso(item.Fonte().ObtemContribuinte().ObtemNi());   // 10-26
  AcrescentaTexto(linha, item.CodigoRetencao().Codigo(), 4);            // 27-30
  linha += pessoaFisica ? '1' : '2';                                    // 31
  linha += CampoNi(beneficiario.ObtemNi());                             // 32-45
  AcrescentaNome(linha, beneficiario.Nome.ObtemTexto(), pessoaFisica);  // 46-105
  return linha;
}

// With detail on, Segunda holds only zeros and the deductions reach totais.Deducoes through the
// "01" and "02" lines, so they count once: annual sums of 300 in the first and 100 in the second
// add 400.
void TRegistroTipo8::MontaLinhaRendimentosProcesso(const TVeskItem& item, std::string& linha,
                                                   TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores) {
  const bool detalhadas = DeducoesDetalhadas(item);
  const TColunasMeses colunas = SeriesItem::Rendimentos(item.Rendimentos(), detalhadas);
  AcrescentaMeses(linha, colunas, acumuladores);  // 106-690
  linha += detalhadas ? "00" : "0 ";              // 691-692
  LeiauteDeclaracao::CompletaLinha(linha);
  totais.Rendimentos += Anual(colunas.Primeira);
  if (!detalhadas) totais.Deducoes += Anual(colunas.Segunda);
  totais.Imposto += Anual(colunas.Terceira);
}

// All three columns are deductions, so their annual sums join one total: 200 + 60 + 40 adds 300.
// The indicators end up in the key, so a wrong pair would upset the order check in GravaProcesso.
std::string TRegistroTipo8::MontaLinhaDeducoesProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                       TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                       const std::string& anterior, std::string_view indicadores) {
  const TColunasMeses colunas = SeriesItem::Deducoes(item.Rendimentos());
  totais.Deducoes += Anual(colunas.Primeira) + Anual(colunas.Segunda) + Anual(colunas.Terceira);
  return MontaVariante(numeroLinha, anterior, FimPrefixoProcesso, colunas, indicadores, acumuladores);
}

std::string TRegistroTipo8::MontaLinhaPrevidenciaPrivadaProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                                 TTotaisDeclaracao& totais,
                                                                 TAcumuladoresCodigo& acumuladores,
                                                                 const std::string& anterior,
                                                                 std::string_view indicadores) {
  const TColunasMeses colunas = SeriesItem::PrevidenciaPrivada(item.Rendimentos());
  totais.Deducoes += Anual(colunas.Primeira);
  return MontaVariante(numeroLinha, anterior, FimPrefixoProcesso, colunas, indicadores, acumuladores);
}

// The "1 " sorts after the deduction detail ("02") and before the suspended values ("2 " or "20").
std::string TRegistroTipo8::MontaLinhaCompensacaoProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                          TTotaisDeclaracao& totais,
                                                          TAcumuladoresCodigo& acumuladores,
                                                          const std::string& anterior) {
  const TColunasMeses colunas = SeriesItem::Compensacao(item.Compensacao());
  totais.CompensacaoAnosAnteriores += Anual(colunas.Primeira);
  totais.CompensacaoAnoAtual += Anual(colunas.Segunda);
  return MontaVariante(numeroLinha, anterior, FimPrefixoProcesso, colunas, "1 ", acumuladores);
}

// Mirrors the main line for the suspended values but feeds only the suspended totals, leaving
// ordinary income and tax untouched. With detail on, deductions are left to the "21" and "22"
// lines.
std::string TRegistroTipo8::MontaLinhaSuspensaProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                       TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                       const std::string& anterior) {
  const bool detalhadas = DeducoesDetalhadas(item);
  const TColunasMeses colunas = SeriesItem::Rendimentos(item.SubJudice(), detalhadas);
  totais.RendimentosSuspensos += Anual(colunas.Primeira);
  if (!detalhadas) totais.DeducoesSuspensas += Anual(colunas.Segunda);
  totais.ImpostoSuspenso += Anual(colunas.Terceira);
  return MontaVariante(numeroLinha, anterior, FimPrefixoProcesso, colunas, detalhadas ? "20" : "2 ", acumuladores);
}

std::string TRegistroTipo8::MontaLinhaDeducoesSuspensasProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                                TTotaisDeclaracao& totais,
                                                                TAcumuladoresCodigo& acumuladores,
                                                                const std::string& anterior,
                                                                std::string_view indicadores) {
  const TColunasMeses colunas = SeriesItem::Deducoes(item.SubJudice());
  totais.DeducoesSuspensas += Anual(colunas.Primeira) + Anual(colunas.Segunda) + Anual(colunas.Terceira);
  return MontaVariante(numeroLinha, anterior, FimPrefixoProcesso, colunas, indicadores, acumuladores);
}

std::string TRegistroTipo8::MontaLinhaPrevidenciaPrivadaSuspensaProcesso(
    const TVeskItem& item, std::int32_t numeroLinha, TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
    const std::string& anterior, std::string_view indicadores) {
  const TColunasMeses colunas = SeriesItem::PrevidenciaPrivada(item.SubJudice());
  totais.DeducoesSuspensas += Anual(colunas.Primeira);
  return MontaVariante(numeroLinha, anterior, FimPrefixoProcesso, colunas, indicadores, acumuladores);
}

std::string TRegistroTipo8::MontaLinhaDepositoProcesso(const TVeskItem& item, std::int32_t numeroLinha,
                                                       TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                       const std::string& anterior) {
  const TColunasMeses colunas = SeriesItem::Deposito(item.SubJudice());
  totais.DepositoJudicial += Anual(colunas.Primeira);
  return MontaVariante(numeroLinha, anterior, FimPrefixoProcesso, colunas, "3 ", acumuladores);
}

std::uint16_t TRegistroTipo8::GravaProcesso(TVeskItem& item, std::uint32_t& crc, std::string& chaveAnterior,
                                            std::string& chaveAtual, TTotaisDeclaracao& totais,
                                            TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                                            ArquivoTexto& texto) {
  std::uint16_t resultado = 0;
  std::string anterior = MontaInicioProcesso(item, ++contadorLinhas);
  MontaLinhaRendimentosProcesso(item, anterior, totais, acumuladores);
  if (!LeiauteDeclaracao::GravaLinhaTexto(texto, anterior)) resultado = 180;
  // Both keys take the main line's key without a comparison, so the check below covers
  // continuation lines only; whatever the caller passed in them is overwritten.
  chaveAtual = ChaveProcesso(anterior);
  chaveAnterior = chaveAtual;
  LeiauteDeclaracao::AlimentaCRC(crc, anterior);

  const bool detalhadas = DeducoesDetalhadas(item);
  // The values index the array from VariantesDevidas, so the names must keep its order. That order
  // also gives the rising indicators the key check demands: "00", "01", "02", "1 ", "20", "21",
  // "22", "3 ", or without detail "0 ", "1 ", "2 ", "3 ".
  enum Variante { Deducoes, Privada, Compensacao, Suspensa, DeducoesSusp, PrivadaSusp, Deposito };
  const std::array<bool, 7> devidas = SeriesItem::VariantesDevidas(item, detalhadas);
  for (int v = Deducoes; v <= Deposito; ++v) {
    if (!devidas[static_cast<std::size_t>(v)]) continue;
    const std::int32_t numero = ++contadorLinhas;
    std::string linha;
    bool detalhe = true;
    switch (v) {
    case Deducoes: linha = MontaLinhaDeducoesProcesso(item, numero, totais, acumuladores, anterior, "01"); break;
    case Privada:
      linha = MontaLinhaPrevidenciaPrivadaProcesso(item, numero, totais, acumuladores, anterior, "02");
      break;
    case DeducoesSusp:
      linha = MontaLinhaDeducoesSuspensasProcesso(item, numero, totais, acumuladores, anterior, "21");
      break;
    case PrivadaSusp:
      linha = MontaLinhaPrevidenciaPrivadaSuspensaProcesso(item, numero, totais, acumuladores, anterior, "22");
      break;
    case Compensacao:
      detalhe = false;
      linha = MontaLinhaCompensacaoProcesso(item, numero, totais, acumuladores, anterior);
      break;
    case Suspensa:
      detalhe = false;
      linha = MontaLinhaSuspensaProcesso(item, numero, totais, acumuladores, anterior);
      break;
    default:
      detalhe = false;
      linha = MontaLinhaDepositoProcesso(item, numero, totais, acumuladores, anterior);
      break;
    }
    // Detail lines enter the CRC before the write and the order check, the others after both. The
    // lines are fed in the same sequence either way; the difference shows on a 174, when a refused
    // detail line is already in the CRC and another kind is not.
    if (detalhe) LeiauteDeclaracao::AlimentaCRC(crc, linha);
    if (!LeiauteDeclaracao::GravaLinhaTexto(texto, linha)) resultado = 180;
    chaveAtual = ChaveProcesso(linha);
    // An equal key fails too. On this return chaveAnterior holds the last accepted key and
    // chaveAtual the refused one, while the line has already gone to the writer and into the
    // totals.
    if (!(chaveAnterior < chaveAtual)) return 174;
    chaveAnterior = chaveAtual;
    if (!detalhe) LeiauteDeclaracao::AlimentaCRC(crc, linha);
    // Moved last because the key and the CRC still read linha; the next variant copies its prefix
    // from here.
    anterior = std::move(linha);
  }
  return resultado;
}

// ---------------------------------------------------------------- lawyer form

void TRegistroTipo8::MontaLinhaRendimentosAdvogado(const TVeskItem& item, std::string& linha,
                                                   TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores) {
  const bool detalhadas = DeducoesDetalhadas(item);
  const TColunasMeses colunas = SeriesItem::Rendimentos(item.Rendimentos(), detalhadas);
  AcrescentaMeses(linha, colunas, acumuladores);                       // 103-687
  linha += '0';                                                        // 688
  const std::int32_t especial = item.CodigoRetencao().CodigoEspecial;  // 689
  // The column holds one digit: 3 becomes '3', while 0, 12 or a negative code leaves it blank.
  linha += especial > 0 && especial <= 9 ? static_cast<char>('0' + especial) : ' ';
  // Trimmed so that surrounding spaces do not use up the narrow fields; 689 + 17 + 3 + 20 = 729,
  // and CompletaLinha supplies the last column.
  AcrescentaTexto(linha, platform::trim(item.Processo().ObtemTexto()), 17);  // 690-706
  AcrescentaTexto(linha, platform::trim(item.Vara().ObtemTexto()), 3);       // 707-709
  AcrescentaTexto(linha, platform::trim(item.Municipio().ObtemTexto()), 20); // 710-729
  LeiauteDeclaracao::CompletaLinha(linha);                                   // 730
  totais.Rendimentos += Anual(colunas.Primeira);
  if (!detalhadas) totais.Deducoes += Anual(colunas.Segunda);
  totais.Imposto += Anual(colunas.Terceira);
}

// Takes the continuation builders from the base class and makes no order check, so the result is 0
// or 180. Both keys end equal to the key of the last line built.
std::uint16_t TRegistroTipo8::GravaAdvogado(TVeskItem& item, std::uint32_t& crc, std::string& chaveAnterior,
                                            std::string& chaveAtual, TTotaisDeclaracao& totais,
                                            TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                                            ArquivoTexto& texto) {
  std::uint16_t resultado = 0;
  std::string principal = MontaInicio(item, ++contadorLinhas);
  MontaLinhaRendimentosAdvogado(item, principal, totais, acumuladores);
  if (!LeiauteDeclaracao::GravaLinhaCRC(texto, principal, crc)) resultado = 180;
  chaveAtual = ChaveAdvogado(principal);
  chaveAnterior = chaveAtual;

  const TSubJudice& suspensos = item.SubJudice();
  for (int v = 0; v < 3; ++v) {
    std::string linha;
    if (v == 0 && !item.Compensacao().SemValores())
      linha = MontaLinhaCompensacao(item, ++contadorLinhas, totais, acumuladores, principal);
    else if (v == 1 && !suspensos.SemValores())
      linha = MontaLinhaSuspensa(item, ++contadorLinhas, totais, acumuladores, principal);
    else if (v == 2 && !suspensos.SemDepositoJudicial())
      linha = MontaLinhaDeposito(item, ++contadorLinhas, totais, acumuladores, principal);
    else
      continue;
    if (!LeiauteDeclaracao::GravaLinhaCRC(texto, linha, crc)) resultado = 180;
    chaveAtual = ChaveAdvogado(linha);
    chaveAnterior = chaveAtual;
  }
  return resultado;
}

std::uint16_t TRegistroTipo8::GravaLinha(TVeskItem& item, std::uint32_t& crc, std::string& chaveAnterior,
                                         std::string& chaveAtual, TTotaisDeclaracao& totais,
                                         TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                                         ArquivoTexto& texto) {
  if (item.Vesk().ObtemAnoApos2005())
    return GravaProcesso(item, crc, chaveAnterior, chaveAtual, totais, acumuladores, contadorLinhas, texto);
  return GravaAdvogado(item, crc, chaveAnterior, chaveAtual, totais, acumuladores, contadorLinhas, texto);
}

} // namespace vesk
