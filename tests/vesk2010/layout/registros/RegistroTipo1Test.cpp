/*
 * Checks the type 1 record, the line that carries the declarant and the responsible person, column
 * by column. GravaLinha advances the line counter, writes the line while feeding the running CRC,
 * and records keys for the receipt in an ini file; MontaLinha gives the line alone. One writer
 * object counts the original and rectifying declarations it has handled, and those counts number
 * the receipt keys. The text file, CRC and line counter belong to the caller and carry on from one
 * record to the next.
 */
#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/model/declaracao/Resumo.h"

#include "platform/files/IniFile.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;
using testsupport::cp;

namespace {

// A legal entity of 2006 (no special situation) whose responsible person has
// no phone data.
void Preenche2006(TVesk& vesk) {
  vesk.AtribuiNatureza(vesk.ObtemNaturezas().BuscaNatureza(2));
  // Longer than the 60 columns of the field, with accents and an apostrophe, so one name exercises
  // folding, cutting and the company rule.
  vesk.ObtemContribuinte().Nome.CarregaNome(cp("Prefeitura Municipal de São João d'Aliança e Região do Planalto Central"));
  vesk.ObtemResponsavelCnpj().CarregaNi(kCpfBeneficiario);
  vesk.ObtemResponsavel().AtribuiNi(kCpf);
  vesk.ObtemResponsavel().Nome.CarregaNome(cp("Antônio Araújo"));
  vesk.DefineScp(true);  // layout 5 writes no SCP indicator whatever the flag
}

// An individual's final declaration of 2010 (special situation), rectifying.
void Preenche2010(TVesk& vesk) {
  // The type chosen here decides both the letter in column 32 and the receipt section: R goes to
  // Retificadora, O to Original.
  vesk.AtribuiTipoDeclaracao("R");
  vesk.DefineDataEvento("15/06/2010");
  vesk.TipoEvento = 1;
  vesk.DefineDepositarioJudicial(1);
  vesk.DefineScp(true);
  vesk.ObtemContribuinte().Nome.CarregaNome(cp("José da Silva"));
  vesk.ObtemResponsavel().AtribuiNi(kCpfBeneficiario);
  vesk.ObtemResponsavel().Nome.CarregaNome(cp("Inês Magalhães"));
  vesk.ObtemResponsavel().Fone.DDD.CarregaDDD("61");
  vesk.ObtemResponsavel().Fone.Numero.CarregaNumero("32221234");
  vesk.ObtemResponsavel().Fone.Ramal.CarregaRamal("12");
  vesk.ObtemResponsavel().Fax.Numero.CarregaNumero("32225678");
  vesk.ObtemResponsavel().Email.CarregaEmail("ines@exemplo.com.br");
  vesk.ObtemResumoTotal().TOT_DEP_SUBJUD.AtribuiValor(10 * R);
}

} // namespace

TEST(RegistroTipo1, LegalEntityOf2006ColumnByColumn) {
  Declaracao d(kCnpj, "2006");
  Preenche2006(d.vesk);
  Texto t;
  platform::IniFile recibo(t.Pasta().Dados() / "RECIBO.INI");
  TRegistroTipo1 registro;
  EXPECT_EQ(registro.GravaLinha(d.vesk, t.Arquivo, "", 0, recibo, t.Crc, t.Estado.ContadorLinhas), 0);
  EXPECT_EQ(t.Estado.ContadorLinhas, 1);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 1u);
  const std::string& l = linhas[0];
  // Eight digits of line number, then the record type: the counter went from 0 to 1 before the
  // line was built.
  EXPECT_EQ(Col(l, 1, 9), "000000011");
  EXPECT_EQ(Col(l, 10, 23), kCnpj);
  EXPECT_EQ(Col(l, 24, 27), "VESK");
  EXPECT_EQ(Col(l, 28, 31), "2006");
  EXPECT_EQ(Col(l, 32, 32), "O");
  EXPECT_EQ(Col(l, 33, 33), "1");
  EXPECT_EQ(Col(l, 34, 34), "2");
  EXPECT_EQ(Col(l, 35, 35), "2");  // the generation indicator of nature 2
  EXPECT_EQ(Col(l, 36, 36), "0");
  EXPECT_EQ(Col(l, 37, 40), "2010");
  EXPECT_EQ(Col(l, 41, 41), "0");
  EXPECT_EQ(Col(l, 42, 42), " ");  // layout 5: no SCP indicator
  // Cut to 60, accents folded, upper case; a company keeps its apostrophe.
  EXPECT_EQ(Col(l, 43, 102), "PREFEITURA MUNICIPAL DE SAO JOAO D'ALIANCA E REGIAO DO PLANA");
  EXPECT_EQ(Col(l, 103, 113), kCpfBeneficiario);
  EXPECT_EQ(Col(l, 114, 122), Brancos(9));
  EXPECT_EQ(Col(l, 123, 405), Brancos(283));
  EXPECT_EQ(Col(l, 406, 416), kCpf);
  EXPECT_EQ(Col(l, 417, 476), "ANTONIO ARAUJO" + Brancos(46));
  // Empty phone data of the responsible person.
  EXPECT_EQ(Col(l, 477, 480), "0000");
  EXPECT_EQ(Col(l, 481, 488), "00000000");
  EXPECT_EQ(Col(l, 489, 494), "000000");
  EXPECT_EQ(Col(l, 495, 502), "00000000");
  EXPECT_EQ(Col(l, 503, 730), Brancos(228));
  // The same character as column 33 of the line: 1 here, 2 for the individual in the next test.
  EXPECT_EQ(registro.Situacao, '1');

  EXPECT_EQ(recibo.read("Declarante", "OrgaoPublico"), "1");
  // The order and check digits of the CNPJ, its last six digits. The 1 in the key is this writer's
  // count of originals, not the line number.
  EXPECT_EQ(recibo.read("Original", "OR1"), "000181");
  EXPECT_EQ(recibo.read("ExtOriginal", "ENCERRA1"), "NAO");
  EXPECT_EQ(recibo.read("Declaracao", "TP_Arquivo"), "O");
  EXPECT_TRUE(recibo.keys("Retificadora").empty());
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
}

TEST(RegistroTipo1, IndividualFinalDeclarationOf2010ColumnByColumn) {
  Declaracao d(kCpf, "2010");
  ASSERT_EQ(d.vesk.ObtemSituacaoEspecial(), 1);
  Preenche2010(d.vesk);
  Texto t;
  // Starting at 41 shows that the counter is advanced first: the line carries 00000042, followed
  // by the record type 1.
  t.Estado.ContadorLinhas = 41;
  platform::IniFile recibo(t.Pasta().Dados() / "RECIBO.INI");
  TRegistroTipo1 registro;
  EXPECT_EQ(registro.GravaLinha(d.vesk, t.Arquivo, "123456789091", 0, recibo, t.Crc, t.Estado.ContadorLinhas), 0);
  const std::string l = t.Linhas().at(0);
  EXPECT_EQ(Col(l, 1, 9), "000000421");
  EXPECT_EQ(Col(l, 10, 23), std::string("000") + kCpf);
  EXPECT_EQ(Col(l, 28, 42), "2010R2191201011");
  EXPECT_EQ(Col(l, 43, 102), "JOSE DA SILVA" + Brancos(47));
  EXPECT_EQ(Col(l, 103, 113), Brancos(11));
  EXPECT_EQ(Col(l, 114, 121), "15062010");
  EXPECT_EQ(Col(l, 122, 122), "1");
  // The receipt number handed to GravaLinha, here for a rectifying declaration, lands unformatted
  // in these twelve columns.
  EXPECT_EQ(Col(l, 165, 176), "123456789091");
  EXPECT_EQ(Col(l, 406, 416), kCpfBeneficiario);
  EXPECT_EQ(Col(l, 417, 476), "INES MAGALHAES" + Brancos(46));
  // Four columns of area code (0061), eight of telephone (32221234), six of extension (000012) and
  // eight of fax (32225678), each zero filled on the left.
  EXPECT_EQ(Col(l, 477, 502), "0061322212340000123222567" "8");
  EXPECT_EQ(Col(l, 503, 552), "INES@EXEMPLO.COM.BR" + Brancos(31));
  EXPECT_EQ(registro.Situacao, '2');

  EXPECT_EQ(recibo.read("Declarante", "OrgaoPublico"), "0");
  // Not a CNPJ: no order, only the check digits of the first 12 columns.
  EXPECT_EQ(recibo.read("Retificadora", "RE1"), "93");
  EXPECT_EQ(recibo.read("ExtRetificadora", "ENCERRA1"), "SIM");
  EXPECT_EQ(recibo.read("Declaracao", "TP_Arquivo"), "R");
}

TEST(RegistroTipo1, EventColumnsAndTheSecondDeclarationOfOneWriter) {
  // A legal entity in the special situation: the date, no event type.
  Declaracao d(kCnpj, "2008");
  d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().BuscaNatureza(2));
  d.vesk.AtribuiSituacaoEspecial(1);
  d.vesk.DefineDataEvento("01/02/2008");
  // An event type is set on purpose: column 122 must still be blank, since for a legal entity only
  // the date is written.
  d.vesk.TipoEvento = 2;
  TRegistroTipo1 registro;
  std::string l = registro.MontaLinha(d.vesk, 1, "");
  EXPECT_EQ(Col(l, 114, 122), "01022008 ");
  // Without the special situation the nine columns are blank.
  d.vesk.AtribuiSituacaoEspecial(0);
  l = registro.MontaLinha(d.vesk, 1, "");
  EXPECT_EQ(Col(l, 114, 122), Brancos(9));
  EXPECT_EQ(Col(l, 42, 42), "0");  // layout 7: the SCP indicator is written

  Texto t;
  platform::IniFile recibo(t.Pasta().Dados() / "RECIBO.INI");
  EXPECT_EQ(registro.GravaLinha(d.vesk, t.Arquivo, "", 0, recibo, t.Crc, t.Estado.ContadorLinhas), 0);
  d.vesk.AtribuiSituacaoEspecial(1);
  // The same writer is used again with only the special situation changed. Its count of originals
  // goes to 2, so the second set of keys is OR2 and ENCERRA2 and the first set is not overwritten;
  // a new writer would start again at 1.
  EXPECT_EQ(registro.GravaLinha(d.vesk, t.Arquivo, "", 0, recibo, t.Crc, t.Estado.ContadorLinhas), 0);
  EXPECT_EQ(recibo.read("Original", "OR1"), "000181");
  EXPECT_EQ(recibo.read("Original", "OR2"), "000181");
  EXPECT_EQ(recibo.read("ExtOriginal", "ENCERRA1"), "NAO");
  EXPECT_EQ(recibo.read("ExtOriginal", "ENCERRA2"), "SIM");
  EXPECT_EQ(registro.ContagemOriginais, 2);
  EXPECT_EQ(registro.ContagemRetificadoras, 0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(Col(linhas[1], 1, 8), "00000002");
}

TEST(RegistroTipo1, FailedWriteAnswers180AndStillRecordsTheReceiptKeys) {
  Declaracao d(kCnpj, "2009");
  Texto t;
  // Closing the text before the call is what makes the write fail.
  t.Arquivo.Fecha();
  platform::IniFile recibo(t.Pasta().Dados() / "RECIBO.INI");
  TRegistroTipo1 registro;
  EXPECT_EQ(registro.GravaLinha(d.vesk, t.Arquivo, "", 0, recibo, t.Crc, t.Estado.ContadorLinhas), 180);
  // The counter moves on even though no line was written, so after a 180 it no longer matches the
  // lines in the file.
  EXPECT_EQ(t.Estado.ContadorLinhas, 1);
  EXPECT_EQ(recibo.read("Original", "OR1"), "000181");
}

// The year and the special situation decide whether the indicator is required or must be blank. In
// these cases 2008 and later need 0 or 1, while 2002 and 2006 accept only a blank. 2007 depends on
// the situation: an ordinary declaration needs the indicator, a special one must leave it blank.
// For 2001 even a blank is refused.
TEST(RegistroTipo1, SilentPartnerIndicatorByYear) {
  struct Caso {
    int ano;
    bool especial;
    const char* indicador;
    bool valido;
  } casos[] = {
      {2008, false, "0", true},  {2010, true, "1", true},   {2008, false, "", false}, {2007, false, "1", true},
      {2007, true, "", true},    {2007, true, "0", false},  {2007, false, "", false}, {2006, false, "", true},
      {2002, true, "", true},    {2006, false, "0", false}, {2001, false, "", false}, {2009, false, "2", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.ano) + " [" + c.indicador + "]");
    EXPECT_EQ(TRegistroTipo1::ValidaSocioOstensivo(c.indicador, c.especial, c.ano), c.valido);
  }
}
