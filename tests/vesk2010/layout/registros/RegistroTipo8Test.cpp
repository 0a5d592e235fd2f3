/*
 * Checks the type 8 lines, which carry the beneficiaries of a court annex, and the type 9 line
 * that sums them. The year picks the layout: from 2006 on a line starts with a 17-digit process
 * number, before that with the 14-digit number of the lawyer, which moves the later columns by
 * three. Type 8 lines fill the accumulators, counter, key and CRC held in Texto, and type 9 then
 * prints the accumulators with a line count supplied by the caller. A Texto must therefore stay
 * with one group from its first line to its totals.
 */
#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/registros/RegistroTipo8.h"
#include "vesk2010/layout/registros/RegistroTipo9.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;
using testsupport::cp;

namespace {

// Passes the shared state of one Texto to GravaLinha, so that successive calls continue the same
// numbering, keys, totals and CRC.
std::uint16_t Grava8(TRegistroTipo8& tipo8, TVeskItem& item, Texto& t) {
  return tipo8.GravaLinha(item, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais, t.Estado.Acumuladores,
                          t.Estado.ContadorLinhas, t.Arquivo);
}

} // namespace

TEST(RegistroTipo8, ProcessFormUnderThe2007RulesWithItsTotalsLine) {
  Declaracao d(kCnpj, "2009");
  ASSERT_TRUE(d.vesk.ObtemAnoApos2005());
  FonteAnexo processo(d.erros, "123", TiposNi::Processo);
  auto a = Item(d.vesk, processo, "5936", kCpfBeneficiario, cp("João Beneficiário"));
  a->Rendimentos().Rendimento(1).AtribuiValor(1000 * R);
  a->Compensacao().CompensadoAnosAnteriores(1).AtribuiValor(10 * R);
  a->SubJudice().DepositoJudicial(2).AtribuiValor(20 * R);
  auto b = Item(d.vesk, processo, "5936", kCnpjBeneficiario, "Empresa");
  // The month-13 cent alone is enough to add a deduction line, marked 01, after a main line of
  // zeros.
  b->Rendimentos().PrevidenciaOficial(13).AtribuiValor(100);  // 0.01 in month 13 alone

  Texto t;
  t.Estado.ContadorLinhas = 7;
  TRegistroTipo8 tipo8;
  EXPECT_EQ(Grava8(tipo8, *a, t), 0);
  EXPECT_EQ(Grava8(tipo8, *b, t), 0);
  // The count is the difference in the counter: three lines for the first item (main,
  // compensation, deposit) and two for the second (main, deductions).
  const std::int32_t quantidade = t.Estado.ContadorLinhas - 7;
  EXPECT_EQ(quantidade, 5);
  TRegistroTipo9 tipo9;
  EXPECT_EQ(tipo9.GravaLinha(*b, t.Crc, quantidade, t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo, "5936"),
            0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 6u);

  const std::string& p = linhas[0];
  EXPECT_EQ(Col(p, 1, 9), "000000088");
  EXPECT_EQ(Col(p, 10, 26), "00000000000000123");
  EXPECT_EQ(Col(p, 27, 30), "5936");
  EXPECT_EQ(Col(p, 31, 31), "1");
  EXPECT_EQ(Col(p, 32, 45), std::string("000") + kCpfBeneficiario);
  EXPECT_EQ(Col(p, 46, 105), "JOAO BENEFICIARIO" + Brancos(43));
  // The amounts start at column 106 instead of 103 because the process number is three digits
  // longer than a CNPJ.
  EXPECT_EQ(Mes(p, 106, 1, 1), Valor(100000));
  EXPECT_EQ(Mes(p, 106, 1, 2), Zeros(15));
  const char* indicadores[] = {"00", "1 ", "3 ", "00", "01"};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Valor gives 15 digits; dropping the first 7 leaves the eight of the line number, from
    // 00000008 to 00000012.
    EXPECT_EQ(Col(linhas[i], 1, 8), Valor(static_cast<std::int64_t>(8 + i)).substr(7));
    EXPECT_EQ(Col(linhas[i], 691, 692), indicadores[i]);
    EXPECT_EQ(Col(linhas[i], 693, 730), Brancos(38));
  }
  EXPECT_EQ(Col(linhas[1], 9, 105), Col(p, 9, 105));
  EXPECT_EQ(Mes(linhas[1], 106, 1, 1), Valor(1000));
  EXPECT_EQ(Mes(linhas[2], 106, 2, 1), Valor(2000));
  EXPECT_EQ(Col(linhas[3], 31, 45), std::string("2") + kCnpjBeneficiario);
  EXPECT_EQ(Col(linhas[4], 646, 660), Valor(1));

  const std::string& s = linhas[5];
  EXPECT_EQ(Col(s, 1, 9), "000000139");
  EXPECT_EQ(Col(s, 10, 26), "00000000000000123");
  EXPECT_EQ(Col(s, 27, 30), "5936");
  EXPECT_EQ(Col(s, 31, 38), "00000005");
  EXPECT_EQ(Col(s, 39, 105), Brancos(67));
  // The totals line adds 1000.00 of income to 10.00 of compensation, since both are printed in the
  // first column of January.
  EXPECT_EQ(Mes(s, 106, 1, 1), Valor(101000));
  EXPECT_EQ(Mes(s, 106, 2, 1), Valor(2000));
  EXPECT_EQ(Col(s, 646, 690), Valor(1) + Zeros(30));  // month 13
  EXPECT_EQ(Col(s, 691, 730), Brancos(40));

  EXPECT_EQ(t.Estado.Totais.Rendimentos, 1000 * R);
  EXPECT_EQ(t.Estado.Totais.Deducoes, 100);
  EXPECT_EQ(t.Estado.Totais.CompensacaoAnosAnteriores, 10 * R);
  EXPECT_EQ(t.Estado.Totais.DepositoJudicial, 20 * R);
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
}

TEST(RegistroTipo8, ProcessFormWithoutThe2007RulesCarriesTheDeductions) {
  Declaracao d(kCnpj, "2006");
  ASSERT_EQ(d.vesk.Regras2007, 0);
  FonteAnexo processo(d.erros, "20061234567890123", TiposNi::Processo);
  auto item = Item(d.vesk, processo, "5936", kCpfBeneficiario, "ANA");
  item->Rendimentos().Rendimento(6).AtribuiValor(500 * R);
  item->Rendimentos().Deducoes(6).AtribuiValor(50 * R);
  item->Rendimentos().PrevidenciaOficial(6).AtribuiValor(50 * R);
  item->Rendimentos().ImpostoRetido(6).AtribuiValor(5 * R);
  Texto t;
  TRegistroTipo8 tipo8;
  EXPECT_EQ(Grava8(tipo8, *item, t), 0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(Col(linhas[0], 10, 26), "20061234567890123");
  // Without the 2007 rules the total deductions stay in the second column of the main line, and no
  // deduction line follows even though official pension is filled.
  EXPECT_EQ(Mes(linhas[0], 106, 6, 2), Valor(5000));
  EXPECT_EQ(Col(linhas[0], 691, 692), "0 ");
  EXPECT_EQ(t.Estado.Totais.Deducoes, 50 * R);
}

TEST(RegistroTipo8, LawyerFormOf2005And2004WithItsTotalsLine) {
  struct Caso {
    const char* ano;
    const char* codigo;
    // Column 689 depends on both year and code: in 2005, code 5928 gives 1 and 5936 gives 2. The
    // other code in 2005, and 5928 itself in 2004, leave it blank.
    const char* coluna689;
  } casos[] = {{"2005", "5928", "1"}, {"2005", "5936", "2"}, {"2005", "0561", " "}, {"2004", "5928", " "}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ano) + " " + c.codigo);
    Declaracao d(kCnpj, c.ano);
    ASSERT_FALSE(d.vesk.ObtemAnoApos2005());
    FonteAnexo advogado(d.erros, "111444777");  // a CPF stored without its check digits
    auto item = Item(d.vesk, advogado, c.codigo, kCnpjBeneficiario, cp("Construções Ltda"));
    item->Rendimentos().Rendimento(1).AtribuiValor(300 * R);
    item->Rendimentos().Deducoes(1).AtribuiValor(30 * R);
    item->Compensacao().CompensadoAnoAtual(2).AtribuiValor(3 * R);
    // The blanks around the text are dropped, so the number starts right at column 690 and keeps
    // its leading zeros.
    item->Processo().AtribuiTexto(" 0001234 ");
    item->Vara().AtribuiTexto("2");
    item->Municipio().AtribuiTexto(cp("Brasília"));

    Texto t;
    TRegistroTipo8 tipo8;
    EXPECT_EQ(Grava8(tipo8, *item, t), 0);
    // The nine blanks stand for line number and record type, so that Col can cut columns 10 to 42:
    // lawyer, code and beneficiary, 14 + 4 + 1 + 14 characters. The final 1 is the marker of the
    // compensation line, the last one written.
    EXPECT_EQ(t.ChaveAnterior, Col(std::string(9, ' ') + "00011144477735" + c.codigo + "2" + kCnpjBeneficiario, 10, 42) + "1");
    TRegistroTipo9 tipo9;
    EXPECT_EQ(tipo9.GravaLinha(*item, t.Crc, 2, t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo, c.codigo),
              0);
    const auto linhas = t.Linhas();
    ASSERT_EQ(linhas.size(), 3u);
    const std::string& p = linhas[0];
    EXPECT_EQ(Col(p, 1, 9), "000000018");
    EXPECT_EQ(Col(p, 10, 23), "00011144477735");
    EXPECT_EQ(Col(p, 24, 27), c.codigo);
    EXPECT_EQ(Col(p, 28, 42), std::string("2") + kCnpjBeneficiario);
    EXPECT_EQ(Col(p, 43, 102), "CONSTRUCOES LTDA" + Brancos(44));
    EXPECT_EQ(Mes(p, 103, 1, 2), Valor(3000));
    EXPECT_EQ(Col(p, 688, 688), "0");
    EXPECT_EQ(Col(p, 689, 689), c.coluna689);
    EXPECT_EQ(Col(p, 690, 706), "0001234" + Brancos(10));
    EXPECT_EQ(Col(p, 707, 709), "2  ");
    // The city keeps its accents and lower case, unlike the beneficiary's name. In code page 1252
    // it takes eight bytes, leaving twelve blanks in the field of twenty.
    EXPECT_EQ(Col(p, 710, 729), cp("Brasília") + Brancos(12));
    EXPECT_EQ(Col(p, 730, 730), " ");

    const std::string& c2 = linhas[1];
    EXPECT_EQ(Col(c2, 9, 102), Col(p, 9, 102));
    // Compensation of the current year goes to the second column, that of previous years to the
    // first.
    EXPECT_EQ(Mes(c2, 103, 2, 2), Valor(300));
    EXPECT_EQ(Col(c2, 688, 689), "1 ");
    // Process, court and city appear on the main line and are not repeated here.
    EXPECT_EQ(Col(c2, 690, 730), Brancos(41));

    const std::string& s = linhas[2];
    EXPECT_EQ(Col(s, 1, 9), "000000039");
    EXPECT_EQ(Col(s, 10, 23), "00011144477735");
    EXPECT_EQ(Col(s, 24, 27), c.codigo);
    EXPECT_EQ(Col(s, 28, 35), "00000002");
    EXPECT_EQ(Col(s, 36, 102), Brancos(67));
    EXPECT_EQ(Mes(s, 103, 1, 1), Valor(30000));
    EXPECT_EQ(Mes(s, 103, 1, 2), Valor(3000));
    EXPECT_EQ(Mes(s, 103, 2, 2), Valor(300));
    EXPECT_EQ(Col(s, 688, 730), Brancos(43));
    EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
  }
}
