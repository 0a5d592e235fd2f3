/*
 * Builds the declarant line in column order and records the declaration in the receipt settings.
 * GravaLinha advances the line counter, has MontaLinha build the text, writes it with the CRC and
 * then cuts the declarant's number back out of that same text for the receipt. The object keeps
 * running counts of originals and rectifications that number the receipt keys, so declarations
 * sharing a receipt need the same object; a new one would start again at 1.
 */
#include "vesk2010/layout/registros/RegistroTipo1.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include "platform/files/IniFile.h"

namespace vesk {

using namespace ConvencoesCampo;

std::string TRegistroTipo1::MontaLinha(TVesk& vesk, std::int32_t numeroLinha, std::string_view reciboAnterior) {
  const bool pessoaFisica = vesk.ObtemContribuinte().TipoNi() == TiposNi::Cpf;
  const std::string& ano = vesk.ObtemAnoCalendario();
  const bool especial = vesk.ObtemSituacaoEspecial() != 0;
  // Column 42 depends on the layout version, so this call has to come before ObtemVersaoLeiaute is
  // read below.
  vesk.CalculaVersaoLeiaute();

  std::string linha;
  LeiauteDeclaracao::IniciaLinha(linha, numeroLinha, '1');
  linha += CampoNi(vesk.ObtemContribuinte().ObtemNi());            // 10-23
  linha += "VESK";                                                  // 24-27
  AcrescentaTexto(linha, ano, 4);                                   // 28-31
  AcrescentaTexto(linha, vesk.ObtemTipoDeclaracao(), 1);            // 32
  Situacao = especial ? '2' : '1';
  linha += Situacao;                                                // 33
  linha += pessoaFisica ? '1' : '2';                                // 34
  // The remainder keeps the indicator to one character: 12 would be written as 2. A CPF declarant
  // gets a fixed 9 instead.
  linha += pessoaFisica ? '9' : static_cast<char>('0' + vesk.ObtemIndicadorGeracao() % 10);  // 35
  linha += vesk.ObtemResumoTotal().TemValoresJudiciais() ? '1' : '0';  // 36
  linha += vesk.AnoPrograma;                                        // 37-40
  linha += vesk.DepositarioJudicial ? '1' : '0';                    // 41
  if (vesk.ObtemVersaoLeiaute() < 6) linha += ' ';                  // 42
  else linha += vesk.ObtemScp() ? '1' : '0';
  AcrescentaNome(linha, vesk.ObtemContribuinte().Nome.ObtemTexto(), pessoaFisica);  // 43-102
  AcrescentaTexto(linha, vesk.ObtemResponsavelCnpj().ObtemNi(), 11);                // 103-113
  // Both branches must fill exactly nine columns, or everything from column 123 on shifts: nine
  // blanks, or an eight-column date plus one column for the event type. The years compare as text,
  // which orders four-digit years correctly.
  if (!especial || ano < "2004") {
    AcrescentaBrancos(linha, 9);                                    // 114-122
  } else {
    AcrescentaData(linha, TVesk::LeDataEvento(vesk.ObtemDataEvento()));
    // The event type is written for a CPF declarant alone, and a value outside 0 to 9 becomes a
    // blank, since it has no single-digit form for this column.
    if (pessoaFisica && vesk.TipoEvento >= 0 && vesk.TipoEvento <= 9)
      linha += static_cast<char>('0' + vesk.TipoEvento);
    else
      linha += ' ';
  }
  AcrescentaBrancos(linha, 42);                                     // 123-164
  AcrescentaTexto(linha, reciboAnterior, 12);                       // 165-176
  AcrescentaBrancos(linha, 229);                                    // 177-405
  const TResponsavel& responsavel = vesk.ObtemResponsavel();
  AcrescentaTexto(linha, responsavel.ObtemNi(), 11);                // 406-416
  AcrescentaNome(linha, responsavel.Nome.ObtemTexto(), true);       // 417-476
  linha += "00";                                                    // 477-478
  AcrescentaFone(linha, responsavel.Fone.DDD.ObtemTexto(), 2);      // 479-480
  AcrescentaFone(linha, responsavel.Fone.Numero.ObtemTexto(), 8);   // 481-488
  AcrescentaFone(linha, responsavel.Fone.Ramal.ObtemTexto(), 6);    // 489-494
  AcrescentaFone(linha, responsavel.Fax.Numero.ObtemTexto(), 8);    // 495-502
  AcrescentaEmail(linha, responsavel.Email.ObtemTexto());           // 503-552
  LeiauteDeclaracao::CompletaLinha(linha);                          // 553-730
  return linha;
}

std::uint16_t TRegistroTipo1::GravaLinha(TVesk& vesk, ArquivoTexto& texto, std::string_view reciboAnterior,
                                         int /*ordemCnpj*/, platform::IniFile& recibo, std::uint32_t& crc,
                                         std::int32_t& contadorLinhas) {
  ++contadorLinhas;
  const std::string linha = MontaLinha(vesk, contadorLinhas, reciboAnterior);
  const std::uint16_t resultado = LeiauteDeclaracao::GravaLinhaCRC(texto, linha, crc) ? 0 : 180;

  const TNatureza* natureza = vesk.ObtemNatureza();
  // A declaration without a nature counts as not being a public body, and its key is written as 0.
  const bool orgaoPublico = natureza && (natureza->Codigo() == 1 || natureza->Codigo() == 2);
  // A key refused leaves the rest unwritten: the receipt is not packed, and
  // the refusal stays in recibo.failure() for the one who tells it.
  if (!recibo.write("Declarante", "OrgaoPublico", orgaoPublico ? "1" : "0")) return 180;
  // Offset 9 and length 14 are columns 10-23, the declarant's number as CampoNi laid it out.
  const std::string ni = linha.substr(9, 14);
  // The check digits are computed from the first twelve characters of the field rather than copied
  // from its end.
  const std::string valor = TNi::ObtemOrdemCnpj(ni) + TNi::CalculaDVPorTamanho(ni.substr(0, 12));
  const char* encerra = vesk.ObtemSituacaoEspecial() ? "SIM" : "NAO";
  bool gravado = false;
  if (vesk.ObtemTipoDeclaracao() != "R") {
    // The count rises before use, so the first original gets OR1 and ENCERRA1, the shared suffix
    // tying the two keys together. It stays raised when a write below is refused.
    const std::string n = std::to_string(++ContagemOriginais);
    gravado = recibo.write("Original", "OR" + n, valor) && recibo.write("ExtOriginal", "ENCERRA" + n, encerra) &&
              recibo.write("Declaracao", "TP_Arquivo", "O");
  } else {
    const std::string n = std::to_string(++ContagemRetificadoras);
    gravado = recibo.write("Retificadora", "RE" + n, valor) &&
              recibo.write("ExtRetificadora", "ENCERRA" + n, encerra) &&
              recibo.write("Declaracao", "TP_Arquivo", "R");
  }
  if (!gravado) return 180;
  return resultado;
}

// From 2008 the indicator must be 0 or 1; from 2002 to 2006 it must be empty, and earlier years
// fail whatever it holds. In 2007 the situation decides: "1" passes for a normal declaration and
// fails for a special one, which needs it empty.
bool TRegistroTipo1::ValidaSocioOstensivo(std::string_view indicador, bool situacaoEspecial, int ano) {
  const bool zeroOuUm = indicador == "0" || indicador == "1";
  if (ano >= 2008) return zeroOuUm;
  if (ano == 2007) return situacaoEspecial ? indicador.empty() : zeroOuUm;
  if (ano >= 2002) return indicador.empty();
  return false;
}

} // namespace vesk
