/*
 * Checks the type 4 lines, which introduce the funds or other annex sources of a declaration. Each
 * call to GravaLinha writes one line, keeps the first eight digits of the source's number in the
 * shared state and stores the formatted number in the receipt file. The record object counts its
 * own calls, so the same one must serve all the sources for the receipt keys to run on.
 */
#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/registros/RegistroTipo4.h"

#include "platform/files/IniFile.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;
using testsupport::cp;

TEST(RegistroTipo4, SixteenFundsFifteenRootsSixteenReceiptKeys) {
  Declaracao d(kCnpj, "2009");
  Texto t;
  t.Estado.ContadorLinhas = 3;
  platform::IniFile recibo(t.Pasta().Dados() / "RECIBO.INI");
  TRegistroTipo4 tipo4;
  std::vector<std::string> cnpjs;
  for (int i = 0; i < 16; ++i) {
    const std::string base = std::to_string(20000000 + i) + "0001";
    cnpjs.push_back(base + TNi::CalculaDVCnpj(base));
    FonteAnexo fundo(d.erros, base.c_str());  // stored without check digits
    fundo.ObtemContribuinte().Nome.CarregaNome(cp("Fundo de Ações Número ") + std::to_string(i + 1));
    EXPECT_EQ(tipo4.GravaLinha(fundo, t.Crc, recibo, t.Estado, t.Arquivo), 0);
  }
  EXPECT_EQ(tipo4.Contagem, 16);
  std::string raizes;
  for (int i = 0; i < 15; ++i) raizes += cnpjs[static_cast<std::size_t>(i)].substr(0, 8);
  // The state keeps at most fifteen roots, 120 characters in all; the sixteenth fund still gets
  // its line and its receipt key.
  EXPECT_EQ(t.Estado.RaizesFundos(), raizes);
  for (int i = 0; i < 16; ++i) {
    std::string mascarado = cnpjs[static_cast<std::size_t>(i)];
    TNi::FormataCnpj(mascarado);
    EXPECT_EQ(recibo.read("Anexos", "CNPJ" + std::to_string(i + 1)), mascarado);
  }
  EXPECT_EQ(recibo.keys("Anexos").size(), 16u);

  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 16u);
  const std::string& l = linhas[15];
  // The counter started at 3, so the sixteenth line is number 19, followed by record type 4.
  EXPECT_EQ(Col(l, 1, 9), "000000194");
  EXPECT_EQ(Col(l, 10, 23), cnpjs[15]);
  EXPECT_EQ(Col(l, 24, 42), Brancos(19));
  EXPECT_EQ(Col(l, 43, 102), "FUNDO DE ACOES NUMERO 16" + Brancos(36));
  EXPECT_EQ(Col(l, 103, 730), Brancos(628));
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
}

TEST(RegistroTipo4, AnIndividualSourceGetsZerosInFront) {
  Declaracao d(kCnpj, "2009");
  Texto t;
  platform::IniFile recibo(t.Pasta().Dados() / "RECIBO.INI");
  FonteAnexo clube(d.erros, kCpfBeneficiario);
  TRegistroTipo4 tipo4;
  EXPECT_EQ(tipo4.GravaLinha(clube, t.Crc, recibo, t.Estado, t.Arquivo), 0);
  EXPECT_EQ(Col(t.Linhas().at(0), 10, 23), std::string("000") + kCpfBeneficiario);
  EXPECT_EQ(t.Estado.RaizesFundos(), std::string(kCpfBeneficiario).substr(0, 8));
  // The receipt key is named CNPJ1 for an individual too; the value takes the CPF mask.
  EXPECT_EQ(recibo.read("Anexos", "CNPJ1"), "111.444.777-35");
}
