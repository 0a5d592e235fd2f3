/*
 * Checks the type 7 lines, which describe the source of a court annex in one of two layouts chosen
 * by the declaration's year. From 2006 on the line identifies a process, with the kind of court
 * and the lawyer; in 2005 it identifies the lawyer directly. GravaLinha numbers the line, writes
 * it and feeds the CRC, while MontaLinhaProcesso returns the 730 characters of the process layout
 * without needing a file.
 */
#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/model/anexos/AnexoFC.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;
using testsupport::cp;

TEST(RegistroTipo7, ProcessFormColumnByColumn) {
  Declaracao d(kCnpj, "2009");
  TAnexoFC fonte(d.vesk, 1);
  fonte.ObtemContribuinte().CarregaNi("123");
  fonte.TipoJustica = 1;
  fonte.Advogado().CarregaNi(kCpfBeneficiario);
  fonte.Advogado().Nome.CarregaNome(cp("Dr. João d'Ávila"));
  Texto t;
  t.Estado.ContadorLinhas = 9;
  TRegistroTipo7 tipo7;
  EXPECT_EQ(tipo7.GravaLinha(fonte, t.Crc, t.Arquivo, t.Estado.ContadorLinhas), 0);
  const std::string l = t.Linhas().at(0);
  EXPECT_EQ(Col(l, 1, 9), "000000107");
  // The process number is padded with zeros on the left to 17 digits.
  EXPECT_EQ(Col(l, 10, 26), "00000000000000123");
  EXPECT_EQ(Col(l, 27, 27), "2");  // labour court
  EXPECT_EQ(Col(l, 28, 64), Brancos(37));
  // Column 65 is the kind of person, 1 for an individual, and the CPF follows with zeros in front
  // to fill fourteen digits.
  EXPECT_EQ(Col(l, 65, 79), std::string("1000") + kCpfBeneficiario);
  // An individual's name loses its accents and has the apostrophe turned into a blank; a company's
  // name keeps the apostrophe, as the 2005 form below shows.
  EXPECT_EQ(Col(l, 80, 139), "DR. JOAO D AVILA" + Brancos(44));
  EXPECT_EQ(Col(l, 140, 730), Brancos(591));
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
}

TEST(RegistroTipo7, CourtKindByLayoutAndTheLawyerWithoutNumber) {
  struct Caso {
    const char* ano;
    std::uint8_t justica;
    const char* advogado;
    // From the 2008 layout on, court kind 0 is printed as 1; both 1 and 255, the value of a
    // cleared source, are printed as 2.
    const char* coluna27;
    const char* colunas65a79;
  } casos[] = {
      {"2006", 0, kCnpjBeneficiario, " ", "211444777000161"},  // layout 5: no court kind
      {"2008", 0, kCnpjBeneficiario, "1", "211444777000161"},
      {"2008", 255, "", "2", "               "},               // no number: no lawyer at all
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ano) + " " + c.advogado);
    Declaracao d(kCnpj, c.ano);
    TAnexoFC fonte(d.vesk, 1);
    fonte.ObtemContribuinte().CarregaNi("123456");
    fonte.TipoJustica = c.justica;
    // Without a number the name loaded next does not survive: it ends up empty and columns 65 to
    // 139 stay blank, so no line carries a nameless number or a numberless name.
    if (*c.advogado) fonte.Advogado().CarregaNi(c.advogado);
    fonte.Advogado().Nome.CarregaNome("ESCRITORIO");
    TRegistroTipo7 tipo7;
    const std::string l = tipo7.MontaLinhaProcesso(fonte, 1);
    ASSERT_EQ(l.size(), 730u);
    EXPECT_EQ(Col(l, 10, 26), "00000000000123456");
    EXPECT_EQ(Col(l, 27, 27), c.coluna27);
    EXPECT_EQ(Col(l, 65, 79), c.colunas65a79);
    if (*c.advogado) {
      EXPECT_EQ(Col(l, 80, 139), "ESCRITORIO" + Brancos(50));
    } else {
      EXPECT_EQ(Col(l, 65, 139), Brancos(75));
      EXPECT_EQ(fonte.Advogado().Nome.ObtemTexto(), "");
    }
  }
}

TEST(RegistroTipo7, LawyerFormOf2005) {
  Declaracao d(kCnpj, "2005");
  TAnexoFC pessoa(d.vesk, 1);
  pessoa.ObtemContribuinte().CarregaNi("111444777");
  pessoa.ObtemContribuinte().Nome.CarregaNome(cp("Advogada Conceição d'Ávila"));
  TAnexoFC escritorio(d.vesk, 1);
  escritorio.ObtemContribuinte().CarregaNi(kCnpjBeneficiario);
  escritorio.ObtemContribuinte().Nome.CarregaNome("ESCRITORIO D'OESTE");
  Texto t;
  TRegistroTipo7 tipo7;
  EXPECT_EQ(tipo7.GravaLinha(pessoa, t.Crc, t.Arquivo, t.Estado.ContadorLinhas), 0);
  EXPECT_EQ(tipo7.GravaLinha(escritorio, t.Crc, t.Arquivo, t.Estado.ContadorLinhas), 0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(Col(linhas[0], 1, 9), "000000017");
  EXPECT_EQ(Col(linhas[0], 10, 23), "00011144477735");
  // Ten blanks and then the kind of person put the digit in column 34, 1 for an individual and 2
  // for a company.
  EXPECT_EQ(Col(linhas[0], 24, 42), Brancos(10) + "1" + Brancos(8));
  EXPECT_EQ(Col(linhas[0], 43, 102), "ADVOGADA CONCEICAO D AVILA" + Brancos(34));
  EXPECT_EQ(Col(linhas[0], 103, 730), Brancos(628));
  EXPECT_EQ(Col(linhas[1], 1, 9), "000000027");
  EXPECT_EQ(Col(linhas[1], 10, 23), kCnpjBeneficiario);
  EXPECT_EQ(Col(linhas[1], 34, 34), "2");
  EXPECT_EQ(Col(linhas[1], 43, 102), "ESCRITORIO D'OESTE" + Brancos(42));
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(t.Crc), CrcZlib(t.Conteudo));
}
