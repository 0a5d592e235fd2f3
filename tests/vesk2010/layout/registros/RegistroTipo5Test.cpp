/*
 * Checks the type 5 lines of a fund's beneficiaries and the type 6 line that sums them. The calls
 * share the same keys, accumulators, counter and CRC, and the type 6 line comes last because it
 * prints what the type 5 lines accumulated. Both identify the source by its own number in columns
 * 10 to 23, not by that of the declarant.
 */
#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/registros/RegistroTipo5.h"
#include "vesk2010/layout/registros/RegistroTipo6.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;

TEST(RegistroTipo5, FundBeneficiaryKeepsTotalDeductionsUnderThe2007Rules) {
  Declaracao d(kCnpj, "2009");
  ASSERT_EQ(d.vesk.Regras2007, 1);
  FonteAnexo fundo(d.erros, kCnpjBeneficiario);
  auto item = Item(d.vesk, fundo, "3277", kCpfBeneficiario, "COTISTA");
  auto& r = item->Rendimentos();
  r.Rendimento(1).AtribuiValor(800 * R);
  r.Deducoes(1).AtribuiValor(120 * R);
  r.PrevidenciaOficial(1).AtribuiValor(120 * R);
  r.ImpostoRetido(1).AtribuiValor(40 * R);
  item->SubJudice().Rendimento(2).AtribuiValor(70 * R);
  item->SubJudice().Deducoes(2).AtribuiValor(7 * R);
  item->SubJudice().PrevidenciaOficial(2).AtribuiValor(7 * R);
  auto outro = Item(d.vesk, fundo, "3277", kCnpj, "OUTRO COTISTA");
  outro->Rendimentos().Rendimento(1).AtribuiValor(1 * R);
  // The same source, code and beneficiary as the item before it give an equal key, and an equal
  // key is refused just as a lower one is.
  auto repetido = Item(d.vesk, fundo, "3277", kCnpj, "OUTRO COTISTA");

  Texto t;
  TRegistroTipo5 tipo5;
  auto grava = [&](TVeskItem& i) {
    return tipo5.GravaLinha(i, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais, t.Estado.Acumuladores,
                            t.Estado.ContadorLinhas, t.Arquivo);
  };
  EXPECT_EQ(grava(*item), 0);
  EXPECT_EQ(grava(*outro), 0);
  const std::uint32_t crc = t.Crc;
  EXPECT_EQ(grava(*repetido), 174);
  EXPECT_EQ(t.Crc, crc);
  const std::int32_t linhasGrupo = t.Estado.ContadorLinhas - 1;  // the refused line took a number
  TRegistroTipo6 tipo6;
  // The line count comes from the caller. The counter stands at 4 after the refused line, so 3 is
  // passed, while the totals line itself is number 5.
  EXPECT_EQ(tipo6.GravaLinha(*item, t.Crc, linhasGrupo, t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo,
                             "3277"),
            0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 5u);  // main, suspended, main, the refused main line, totals

  const std::string& p = linhas[0];
  EXPECT_EQ(Col(p, 1, 9), "000000015");
  EXPECT_EQ(Col(p, 10, 23), kCnpjBeneficiario);
  EXPECT_EQ(Col(p, 24, 28), "32771");
  // The second column holds the total deductions, 120.00, although the 2007 rules are on; no
  // separate deduction line follows.
  EXPECT_EQ(Mes(p, 103, 1, 2), Valor(12000));
  EXPECT_EQ(Col(p, 688, 689), "0 ");
  // Suspended income and its deductions share a single line marked with 2 and a blank, instead of
  // the separate 20 and 21 lines of type 2.
  EXPECT_EQ(Col(linhas[1], 688, 689), "2 ");
  EXPECT_EQ(Mes(linhas[1], 103, 2, 1), Valor(7000));
  EXPECT_EQ(Mes(linhas[1], 103, 2, 2), Valor(700));
  EXPECT_EQ(Col(linhas[2], 28, 42), std::string("2") + kCnpj);

  const std::string& s = linhas[4];
  EXPECT_EQ(Col(s, 1, 9), "000000056");
  EXPECT_EQ(Col(s, 10, 23), kCnpjBeneficiario);
  EXPECT_EQ(Col(s, 24, 35), "327700000003");
  // Both beneficiaries are summed: 800.00 + 1.00 gives 80100 cents. The refused item has no
  // amounts to add.
  EXPECT_EQ(Mes(s, 103, 1, 1), Valor(80100));
  EXPECT_EQ(Mes(s, 103, 1, 2), Valor(12000));
  EXPECT_EQ(Mes(s, 103, 2, 2), Valor(700));

  EXPECT_EQ(t.Estado.Totais.Deducoes, 120 * R);
  EXPECT_EQ(t.Estado.Totais.DeducoesSuspensas, 7 * R);
  EXPECT_EQ(t.Estado.Totais.Rendimentos, 801 * R);
}

TEST(RegistroTipo5, AnIndividualSourceHasNoZerosInFrontInType5ButHasThemInType6) {
  Declaracao d(kCnpj, "2008");
  // Nine digits are a CPF without its check digits; both lines print it completed with 35.
  FonteAnexo fonte(d.erros, "111444777");
  auto item = Item(d.vesk, fonte, "3277", kCpf, "A");
  Texto t;
  TRegistroTipo5 tipo5;
  EXPECT_EQ(tipo5.GravaLinha(*item, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais, t.Estado.Acumuladores,
                             t.Estado.ContadorLinhas, t.Arquivo),
            0);
  TRegistroTipo6 tipo6;
  EXPECT_EQ(tipo6.GravaLinha(*item, t.Crc, 1, t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo, "3277"), 0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 2u);
  // Here the eleven digits start at column 10 and are padded with blanks on the right, while type
  // 6 pads to fourteen with zeros on the left. Code that matches the two lines by these columns
  // has to allow for that.
  EXPECT_EQ(Col(linhas[0], 10, 23), "11144477735   ");
  EXPECT_EQ(Col(linhas[1], 10, 23), "00011144477735");
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
}
