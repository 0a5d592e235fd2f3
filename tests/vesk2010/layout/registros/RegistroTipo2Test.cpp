/*
 * Checks how an item becomes type 2 lines of the declaration text and how a type 3 line sums them.
 * One Texto holds the running state: GravaLinha appends to the file, advances the line counter and
 * the CRC, remembers the last key, and adds to the accumulators and the declaration totals. The
 * totals line has to be written after the item lines, because it prints the accumulators they
 * filled. Fields are compared by 1-based column, and the finished CRC must match one computed over
 * the whole text.
 */
#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;
using testsupport::cp;

TEST(RegistroTipo2, Declaration2006OneMainLineWithDeductionsAndACompensationLineThenTheCodeTotals) {
  Declaracao d(kCnpj, "2006");
  ASSERT_EQ(d.vesk.Regras2007, 0);
  auto item = Item(d.vesk, d.vesk, "0561", kCpfBeneficiario, cp("Maria José da Conceição"));
  // Amounts are held in ten-thousandths, while the text carries cents in 15 digits: 1000 * R is
  // printed as 100000. The 500 * R + 55 below is 5000055, or 50000.55 cents, which is printed as
  // 50001.
  item->Rendimentos().Rendimento(1).AtribuiValor(1000 * R);
  item->Rendimentos().Deducoes(1).AtribuiValor(100 * R);
  item->Rendimentos().PrevidenciaOficial(1).AtribuiValor(100 * R);
  item->Rendimentos().ImpostoRetido(1).AtribuiValor(50 * R);
  item->Rendimentos().Rendimento(13).AtribuiValor(500 * R + 55);  // 500.0055 rounds to 500.01
  item->Rendimentos().ImpostoRetido(2).AtribuiValor(-30 * R);     // negative: zeros
  item->Compensacao().CompensadoAnosAnteriores(1).AtribuiValor(50 * R);
  item->Compensacao().CompensadoAnoAtual(13).AtribuiValor(7 * R);

  Texto t;
  TRegistroTipo2 tipo2;
  EXPECT_EQ(tipo2.GravaLinha(*item, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais, t.Estado.Acumuladores,
                             t.Estado.ContadorLinhas, t.Arquivo),
            0);
  ASSERT_EQ(t.Estado.ContadorLinhas, 2);
  TRegistroTipo3 tipo3;
  // The 2 is the number of lines in the group and ends up in columns 28 to 35; the totals line
  // itself takes number 3 and is not part of that count.
  EXPECT_EQ(tipo3.GravaLinha(d.vesk, t.Crc, 2, t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo, "0561"), 0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 3u);

  const std::string& p = linhas[0];
  EXPECT_EQ(Col(p, 1, 9), "000000012");
  EXPECT_EQ(Col(p, 10, 23), kCnpj);
  EXPECT_EQ(Col(p, 24, 27), "0561");
  EXPECT_EQ(Col(p, 28, 28), "1");
  EXPECT_EQ(Col(p, 29, 42), std::string("000") + kCpfBeneficiario);
  EXPECT_EQ(Col(p, 43, 102), "MARIA JOSE DA CONCEICAO" + Brancos(37));
  // The amounts fill 13 months of three 15-digit columns from column 103 to 687. Month m, column c
  // starts at 103 + (m - 1) * 45 + (c - 1) * 15, so month 13 starts at 103 + 540 = 643.
  EXPECT_EQ(Mes(p, 103, 1, 1), Valor(100000));
  EXPECT_EQ(Mes(p, 103, 1, 2), Valor(10000));  // total deductions without the 2007 rules
  EXPECT_EQ(Mes(p, 103, 1, 3), Valor(5000));
  EXPECT_EQ(Mes(p, 103, 2, 3), Zeros(15));
  EXPECT_EQ(Col(p, 643, 657), Valor(50001));  // month 13 starts at column 643
  EXPECT_EQ(Col(p, 688, 689), "0 ");
  EXPECT_EQ(Col(p, 690, 730), Brancos(41));

  const std::string& c = linhas[1];
  EXPECT_EQ(Col(c, 1, 8), "00000002");
  // A compensation line repeats the record type, declarant, code and beneficiary of its main line;
  // the line number and the marker in columns 688 and 689 tell them apart.
  EXPECT_EQ(Col(c, 9, 102), Col(p, 9, 102));
  EXPECT_EQ(Mes(c, 103, 1, 1), Valor(5000));  // previous years
  EXPECT_EQ(Mes(c, 103, 13, 2), Valor(700));  // current year
  EXPECT_EQ(Mes(c, 103, 1, 3), Zeros(15));
  EXPECT_EQ(Col(c, 688, 689), "1 ");
  // The key is columns 10 to 42 plus the two marker columns of the last line written, so the next
  // item is compared with the compensation line and not with the main one.
  EXPECT_EQ(t.ChaveAnterior, Col(c, 10, 42) + "1 ");

  // Compensation amounts share the three columns with income and tax.
  const std::string& s = linhas[2];
  EXPECT_EQ(Col(s, 1, 9), "000000033");
  EXPECT_EQ(Col(s, 10, 23), kCnpj);
  EXPECT_EQ(Col(s, 24, 27), "0561");
  EXPECT_EQ(Col(s, 28, 35), "00000002");
  EXPECT_EQ(Col(s, 36, 102), Brancos(67));
  // January adds 1000.00 of income from the main line to 50.00 of compensation for previous years:
  // 100000 + 5000 cents.
  EXPECT_EQ(Mes(s, 103, 1, 1), Valor(105000));
  EXPECT_EQ(Mes(s, 103, 1, 2), Valor(10000));
  EXPECT_EQ(Mes(s, 103, 1, 3), Valor(5000));
  EXPECT_EQ(Mes(s, 103, 13, 1), Valor(50001));
  EXPECT_EQ(Mes(s, 103, 13, 2), Valor(700));
  EXPECT_EQ(Col(s, 688, 730), Brancos(43));

  const TTotaisDeclaracao& tot = t.Estado.Totais;
  // The total sums amounts already rounded to cents: 1000.00 + 500.01 is 150001 cents, times 100
  // to return to ten-thousandths. The stored 55 would otherwise leave a remainder.
  EXPECT_EQ(tot.Rendimentos, 150001 * 100);
  EXPECT_EQ(tot.Deducoes, 100 * R);
  EXPECT_EQ(tot.Imposto, 50 * R);
  EXPECT_EQ(tot.CompensacaoAnosAnteriores, 50 * R);
  EXPECT_EQ(tot.CompensacaoAnoAtual, 7 * R);
  EXPECT_EQ(tot.DepositoJudicial, 0);
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
}

TEST(RegistroTipo2, Declaration2010DeductionsTravelInTheirOwnLines) {
  Declaracao d(kCpf, "2010");
  ASSERT_EQ(d.vesk.Regras2007, 1);
  auto item = Item(d.vesk, d.vesk, "0588", kCnpjBeneficiario, "Empresa Beneficiaria Ltda");
  auto& r = item->Rendimentos();
  r.Rendimento(3).AtribuiValor(2000 * R);
  r.Deducoes(3).AtribuiValor(300 * R);
  r.PrevidenciaOficial(3).AtribuiValor(200 * R);
  r.Dependentes(3).AtribuiValor(60 * R);
  r.PensaoAlimenticia(3).AtribuiValor(40 * R);
  r.ImpostoRetido(3).AtribuiValor(80 * R);
  r.PrevidenciaPrivada(13).AtribuiValor(100);  // a month-13 value of 0.01 alone is enough
  auto& s = item->SubJudice();
  s.Rendimento(4).AtribuiValor(900 * R);
  s.Deducoes(4).AtribuiValor(90 * R);
  s.PrevidenciaOficial(4).AtribuiValor(90 * R);
  s.DepositoJudicial(5).AtribuiValor(33 * R);

  Texto t;
  // The counter holds the number of the last line written, so starting at 1 makes the first line
  // number 2.
  t.Estado.ContadorLinhas = 1;
  TRegistroTipo2 tipo2;
  EXPECT_EQ(tipo2.GravaLinha(*item, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais, t.Estado.Acumuladores,
                             t.Estado.ContadorLinhas, t.Arquivo),
            0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 6u);
  // The first character tells the group: 0 for income, 2 for suspended amounts, 3 for judicial
  // deposits. In the first two groups the second character is 0 for the main line, 1 for official
  // pension, dependants and alimony, and 2 for private pension.
  const char* marcadores[] = {"00", "01", "02", "20", "21", "3 "};
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    SCOPED_TRACE(marcadores[i]);
    EXPECT_EQ(Col(linhas[i], 1, 8), "0000000" + std::to_string(i + 2));
    EXPECT_EQ(Col(linhas[i], 9, 9), "2");
    EXPECT_EQ(Col(linhas[i], 10, 23), std::string("000") + kCpf);
    EXPECT_EQ(Col(linhas[i], 28, 42), std::string("2") + kCnpjBeneficiario);
    EXPECT_EQ(Col(linhas[i], 688, 689), marcadores[i]);
    EXPECT_EQ(Col(linhas[i], 690, 730), Brancos(41));
  }
  // Main line: no deductions in the second column.
  EXPECT_EQ(Mes(linhas[0], 103, 3, 1), Valor(200000));
  EXPECT_EQ(Mes(linhas[0], 103, 3, 2), Zeros(15));
  EXPECT_EQ(Mes(linhas[0], 103, 3, 3), Valor(8000));
  EXPECT_EQ(Mes(linhas[1], 103, 3, 1), Valor(20000));
  EXPECT_EQ(Mes(linhas[1], 103, 3, 2), Valor(6000));
  EXPECT_EQ(Mes(linhas[1], 103, 3, 3), Valor(4000));
  EXPECT_EQ(Col(linhas[2], 103, 642), Zeros(540));
  EXPECT_EQ(Col(linhas[2], 643, 687), Valor(1) + Zeros(30));
  EXPECT_EQ(Mes(linhas[3], 103, 4, 1), Valor(90000));
  EXPECT_EQ(Mes(linhas[3], 103, 4, 2), Zeros(15));
  EXPECT_EQ(Mes(linhas[4], 103, 4, 1), Valor(9000));
  EXPECT_EQ(Mes(linhas[5], 103, 5, 1), Valor(3300));

  // The second accumulator gets the deductions through the "01" line only.
  const TAcumuladoresCodigo& a = t.Estado.Acumuladores;
  // The first index is the column counted from 0, the second the month counted from 1. Column 0 of
  // March mixes income and official pension, 2000.00 + 200.00, because both lines print in the
  // same place.
  EXPECT_EQ(a(0, 3), 200000 + 20000);
  EXPECT_EQ(a(1, 3), 6000);
  EXPECT_EQ(a(2, 3), 8000 + 4000);
  EXPECT_EQ(a(0, 4), 90000 + 9000);
  const TTotaisDeclaracao& tot = t.Estado.Totais;
  EXPECT_EQ(tot.Rendimentos, 2000 * R);
  EXPECT_EQ(tot.Deducoes, 300 * R + 100);  // 200 + 60 + 40 + 0.01, never the total deductions
  EXPECT_EQ(tot.Imposto, 80 * R);
  EXPECT_EQ(tot.RendimentosSuspensos, 900 * R);
  EXPECT_EQ(tot.DeducoesSuspensas, 90 * R);
  EXPECT_EQ(tot.DepositoJudicial, 33 * R);
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
}

TEST(RegistroTipo2, OnlyJudicialDepositsAndTheOrderError174) {
  Declaracao d(kCnpj, "2009");
  auto primeiro = Item(d.vesk, d.vesk, "3208", kCpfBeneficiario, "ANA");
  primeiro->SubJudice().DepositoJudicial(2).AtribuiValor(10 * R);
  auto repetido = Item(d.vesk, d.vesk, "3208", kCpfBeneficiario, "ANA");
  repetido->Rendimentos().Rendimento(1).AtribuiValor(1 * R);

  Texto t;
  TRegistroTipo2 tipo2;
  auto grava = [&](TVeskItem& item) {
    return tipo2.GravaLinha(item, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais, t.Estado.Acumuladores,
                            t.Estado.ContadorLinhas, t.Arquivo);
  };
  // An item with deposits alone still gets a main line filled with zeros, followed by the deposit
  // line, so two lines are written here.
  EXPECT_EQ(grava(*primeiro), 0);
  const std::string chave = t.ChaveAnterior;
  const std::uint32_t crc = t.Crc;
  // The same code and beneficiary again: stops at the main line.
  EXPECT_EQ(grava(*repetido), 174);
  // The stored key ends in the deposit marker, while the repeated item starts again with a main
  // line for the same code and beneficiary. That key does not come after the stored one, and the
  // refusal leaves the stored key as it was.
  EXPECT_EQ(t.ChaveAnterior, chave);
  EXPECT_EQ(t.Crc, crc);  // the refused line is not fed to the CRC
  // Two lines come from the first item and the third is the refused one: it is in the text and has
  // taken a number, although neither the key nor the CRC moved on.
  EXPECT_EQ(t.Estado.ContadorLinhas, 3);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(Col(linhas[0], 103, 687), Zeros(585));
  EXPECT_EQ(Col(linhas[0], 688, 689), "00");
  EXPECT_EQ(Col(linhas[1], 688, 689), "3 ");
  EXPECT_EQ(Mes(linhas[1], 103, 2, 1), Valor(1000));
}
