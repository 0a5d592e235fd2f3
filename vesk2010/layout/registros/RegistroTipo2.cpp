/*
 * Turns one beneficiary item into a main line and the continuation lines it calls for. GravaLinha
 * drives the work: it builds the main line, writes it, checks its key against the previous one,
 * then does the same for each variant due, copying the identifying columns from the main line.
 * Every builder sends its monthly amounts through AcrescentaMeses, which writes them and adds them
 * to the accumulators in cents, and adds annual amounts to the totals in ten-thousandths. Derived
 * records change the type, source field, key, CRC order and some builders through the virtual
 * methods, while the sequence in GravaLinha stays the same.
 */
#include "vesk2010/layout/registros/RegistroTipo2.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/layout/registros/SeriesItem.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

using namespace ConvencoesCampo;

// ---------------------------------------------------------------- shared

void TRegistroTipo2::AcrescentaMeses(std::string& linha, const TColunasMeses& colunas,
                                     TAcumuladoresCodigo& acumuladores) {
  // Months run 1 to 13 for the accumulators but 0 to 12 in the arrays. Each month writes its three
  // amounts side by side, so at fifteen columns an amount the loop fills 13 * 3 * 15 = 585
  // columns, 103 to 687 of the line.
  for (int mes = 1; mes <= 13; ++mes) {
    const auto i = static_cast<std::size_t>(mes - 1);
    const std::int64_t valores[3] = {colunas.Primeira[i], colunas.Segunda[i], colunas.Terceira[i]};
    for (int c = 0; c < 3; ++c) {
      AcrescentaValor(linha, valores[c]);
      // Series 0, 1 and 2 are the column positions, whatever kind of value the line carries. A
      // code's sums therefore mix main and continuation lines by position, just as the text shows
      // them.
      acumuladores(c, mes) += Centavos(valores[c]);
    }
  }
}

std::int64_t TRegistroTipo2::Anual(const std::array<std::int64_t, 13>& coluna) {
  std::int64_t soma = 0;
  // Negative months count as zero, so they cannot lower the annual value.
  for (std::int64_t v : coluna) soma += std::max<std::int64_t>(v, 0);
  // The sum is rounded once, not month by month: two months of 10050 give 20100, exactly 201
  // cents, and the result stays 20100. Rounding each month to cents first could not reach 201.
  return Centavos(soma) * 100;
}

bool TRegistroTipo2::TemValor(const std::array<std::int64_t, 13>& coluna) {
  for (std::int64_t v : coluna)
    if (v > 0) return true;
  return false;
}

// Builds a continuation line; fimPrefixo is a column number counted from 1. The main line must
// already hold its columns up to fimPrefixo, because append copies what is there and throws when
// the text is shorter than nine characters. With 102 it copies 93 characters, columns 10 to 102;
// the number is fresh and the record type comes from column 9 of the main line, so derived records
// keep their own type.
std::string TRegistroTipo2::MontaVariante(std::int32_t numeroLinha, const std::string& principal, int fimPrefixo,
                                          const TColunasMeses& colunas, std::string_view marcador,
                                          TAcumuladoresCodigo& acumuladores) {
  std::string linha;
  LeiauteDeclaracao::IniciaLinha(linha, numeroLinha, principal.size() > 8 ? principal[8] : ' ');
  linha.append(principal, 9, static_cast<std::size_t>(fimPrefixo - 9));
  AcrescentaMeses(linha, colunas, acumuladores);
  linha += marcador;
  LeiauteDeclaracao::CompletaLinha(linha);
  return linha;
}

// ---------------------------------------------------------------- type 2

std::string TRegistroTipo2::CampoFonte(const TVeskItem& item) const {
  return CampoNi(item.Fonte().ObtemContribuinte().ObtemNi());
}

bool TRegistroTipo2::DeducoesDetalhadas(const TVeskItem& item) const { return item.Vesk().Regras2007 != 0; }

std::string TRegistroTipo2::Chave(const std::string& linha) const {
  // The 33 characters are source (14), code (4), person kind (1) and beneficiary number (14); the
  // name is left out and does not affect the order. The line must already be completed, since
  // substr throws when it ends before column 688.
  return linha.substr(9, 33) + linha.substr(687, 2);
}

std::string TRegistroTipo2::MontaInicio(const TVeskItem& item, std::int32_t numeroLinha) const {
  const TBeneficiarioVesk& beneficiario = item.Beneficiario();
  const bool pessoaFisica = beneficiario.TipoNi() == TiposNi::Cpf;
  std::string linha;
  LeiauteDeclaracao::IniciaLinha(linha, numeroLinha, TipoRegistro());
  linha += CampoFonte(item);                                         // 10-23
  AcrescentaTexto(linha, item.CodigoRetencao().Codigo(), 4);         // 24-27
  linha += pessoaFisica ? '1' : '2';                                 // 28
  linha += CampoNi(beneficiario.ObtemNi());                          // 29-42
  AcrescentaNome(linha, beneficiario.Nome.ObtemTexto(), pessoaFisica);  // 43-102
  return linha;
}

void TRegistroTipo2::MontaLinhaRendimentos(const TVeskItem& item, std::string& linha, TTotaisDeclaracao& totais,
                                           TAcumuladoresCodigo& acumuladores) {
  // The same flag picks the series, the marker and whether the middle column enters the totals;
  // the three must agree, or deductions would be counted twice or not at all.
  const bool detalhadas = DeducoesDetalhadas(item);
  const TColunasMeses colunas = SeriesItem::Rendimentos(item.Rendimentos(), detalhadas);
  AcrescentaMeses(linha, colunas, acumuladores);
  // Second character 0 announces separate deduction lines, a blank means the deductions are in
  // this line. Both sort before the continuation markers, as a blank is lower than a digit.
  linha += detalhadas ? "00" : "0 ";
  LeiauteDeclaracao::CompletaLinha(linha);
  totais.Rendimentos += Anual(colunas.Primeira);
  // With detailed rules the deductions reach the totals from the "01" and "02" lines instead.
  if (!detalhadas) totais.Deducoes += Anual(colunas.Segunda);
  totais.Imposto += Anual(colunas.Terceira);
}

std::string TRegistroTipo2::MontaLinhaDeducoes(const TVeskItem& item, std::int32_t numeroLinha,
                                               TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                               const std::string& principal) {
  const TColunasMeses colunas = SeriesItem::Deducoes(item.Rendimentos());
  // All three columns of this line are deductions, so they go to one total, although the
  // accumulators keep them apart by position.
  totais.Deducoes += Anual(colunas.Primeira) + Anual(colunas.Segunda) + Anual(colunas.Terceira);
  return MontaVariante(numeroLinha, principal, 102, colunas, "01", acumuladores);
}

std::string TRegistroTipo2::MontaLinhaPrevidenciaPrivada(const TVeskItem& item, std::int32_t numeroLinha,
                                                         TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                         const std::string& principal) {
  const TColunasMeses colunas = SeriesItem::PrevidenciaPrivada(item.Rendimentos());
  totais.Deducoes += Anual(colunas.Primeira);
  return MontaVariante(numeroLinha, principal, 102, colunas, "02", acumuladores);
}

std::string TRegistroTipo2::MontaLinhaCompensacao(const TVeskItem& item, std::int32_t numeroLinha,
                                                  TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                  const std::string& principal) {
  const TColunasMeses colunas = SeriesItem::Compensacao(item.Compensacao());
  // The first two columns go to separate totals, earlier years and current year; the third is
  // written and accumulated but adds nothing to the totals here.
  totais.CompensacaoAnosAnteriores += Anual(colunas.Primeira);
  totais.CompensacaoAnoAtual += Anual(colunas.Segunda);
  return MontaVariante(numeroLinha, principal, 102, colunas, "1 ", acumuladores);
}

std::string TRegistroTipo2::MontaLinhaSuspensa(const TVeskItem& item, std::int32_t numeroLinha,
                                               TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                               const std::string& principal) {
  const bool detalhadas = DeducoesDetalhadas(item);
  const TColunasMeses colunas = SeriesItem::Rendimentos(item.SubJudice(), detalhadas);
  totais.RendimentosSuspensos += Anual(colunas.Primeira);
  // Mirrors the main line for the suspended amounts: under detailed rules the deductions are added
  // by the "21" and "22" lines.
  if (!detalhadas) totais.DeducoesSuspensas += Anual(colunas.Segunda);
  totais.ImpostoSuspenso += Anual(colunas.Terceira);
  return MontaVariante(numeroLinha, principal, 102, colunas, detalhadas ? "20" : "2 ", acumuladores);
}

std::string TRegistroTipo2::MontaLinhaDeducoesSuspensas(const TVeskItem& item, std::int32_t numeroLinha,
                                                        TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                                        const std::string& principal) {
  const TColunasMeses colunas = SeriesItem::Deducoes(item.SubJudice());
  totais.DeducoesSuspensas += Anual(colunas.Primeira) + Anual(colunas.Segunda) + Anual(colunas.Terceira);
  return MontaVariante(numeroLinha, principal, 102, colunas, "21", acumuladores);
}

std::string TRegistroTipo2::MontaLinhaPrevidenciaPrivadaSuspensa(const TVeskItem& item, std::int32_t numeroLinha,
                                                                 TTotaisDeclaracao& totais,
                                                                 TAcumuladoresCodigo& acumuladores,
                                                                 const std::string& principal) {
  const TColunasMeses colunas = SeriesItem::PrevidenciaPrivada(item.SubJudice());
  totais.DeducoesSuspensas += Anual(colunas.Primeira);
  return MontaVariante(numeroLinha, principal, 102, colunas, "22", acumuladores);
}

std::string TRegistroTipo2::MontaLinhaDeposito(const TVeskItem& item, std::int32_t numeroLinha,
                                               TTotaisDeclaracao& totais, TAcumuladoresCodigo& acumuladores,
                                               const std::string& principal) {
  const TColunasMeses colunas = SeriesItem::Deposito(item.SubJudice());
  totais.DepositoJudicial += Anual(colunas.Primeira);
  return MontaVariante(numeroLinha, principal, 102, colunas, "3 ", acumuladores);
}

std::uint16_t TRegistroTipo2::GravaLinha(TVeskItem& item, std::uint32_t& crc, std::string& chaveAnterior,
                                         std::string& chaveAtual, TTotaisDeclaracao& totais,
                                         TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                                         ArquivoTexto& texto) {
  std::uint16_t resultado = 0;
  // The first line takes the next number; each variant due takes another below, so the numbering
  // has no gaps for variants skipped.
  std::string principal = MontaInicio(item, ++contadorLinhas);
  MontaLinhaRendimentos(item, principal, totais, acumuladores);
  // A failed write is remembered and the work goes on, so the later lines still count, total and
  // feed the CRC. A 174 further down replaces this 180.
  if (!LeiauteDeclaracao::GravaLinhaTexto(texto, principal)) resultado = 180;
  chaveAtual = Chave(principal);
  // The comparison is strict, so a repeated key fails too: the same source, code and beneficiary
  // in a second item starts again at marker "00" or "0 ", which is not above the last one written.
  // By now the line has been written, numbered and added to the sums, but has not fed the CRC.
  if (!(chaveAnterior < chaveAtual)) return 174;
  chaveAnterior = chaveAtual;
  LeiauteDeclaracao::AlimentaCRC(crc, principal);

  const bool detalhadas = DeducoesDetalhadas(item);
  // The order serves twice: each value is the index into the array from VariantesDevidas, and the
  // loop writes in this order. It must follow the markers, "01", "02", "1 ", "2 " or "20", "21",
  // "22", "3 ", or the key check would stop with 174.
  enum Variante { Deducoes, Privada, Compensacao, Suspensa, DeducoesSusp, PrivadaSusp, Deposito };
  const std::array<bool, 7> devidas = SeriesItem::VariantesDevidas(item, detalhadas);
  for (int v = Deducoes; v <= Deposito; ++v) {
    if (!devidas[static_cast<std::size_t>(v)]) continue;
    const std::int32_t numero = ++contadorLinhas;
    std::string linha;
    switch (v) {
    case Deducoes: linha = MontaLinhaDeducoes(item, numero, totais, acumuladores, principal); break;
    case Privada: linha = MontaLinhaPrevidenciaPrivada(item, numero, totais, acumuladores, principal); break;
    case Compensacao: linha = MontaLinhaCompensacao(item, numero, totais, acumuladores, principal); break;
    case Suspensa: linha = MontaLinhaSuspensa(item, numero, totais, acumuladores, principal); break;
    case DeducoesSusp: linha = MontaLinhaDeducoesSuspensas(item, numero, totais, acumuladores, principal); break;
    case PrivadaSusp:
      linha = MontaLinhaPrevidenciaPrivadaSuspensa(item, numero, totais, acumuladores, principal);
      break;
    default: linha = MontaLinhaDeposito(item, numero, totais, acumuladores, principal); break;
    }
    // The choice matters when the order check fails: fed before it, the refused line is part of
    // the CRC; fed after it, the line is not. For lines in order both ways give the same CRC.
    const bool crcAntes = AlimentaCRCAntesDaOrdem();
    if (crcAntes) LeiauteDeclaracao::AlimentaCRC(crc, linha);
    if (!LeiauteDeclaracao::GravaLinhaTexto(texto, linha)) resultado = 180;
    chaveAtual = Chave(linha);
    if (!(chaveAnterior < chaveAtual)) return 174;
    chaveAnterior = chaveAtual;
    if (!crcAntes) LeiauteDeclaracao::AlimentaCRC(crc, linha);
  }
  return resultado;
}

} // namespace vesk
