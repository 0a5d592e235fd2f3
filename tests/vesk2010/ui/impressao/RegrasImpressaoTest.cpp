// The rules the print commands apply before a report: the layout by year
// and special situation, what a declaration text's first lines say, and the
// removal of the work files of the data folder under any spelling.
#include "support/TestSupport.h"

#include "platform/files/Paths.h"
#include "vesk2010/ui/impressao/RegrasImpressao.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(RegrasImpressao, TheSplitLayoutFollowsTheYearAndIn2007TheSpecialSituation) {
  const struct {
    const char* ano;
    bool especial;
    bool dividido;
  } casos[] = {{"2006", false, false}, {"2006", true, false}, {"2007", false, true}, {"2007", true, false},
               {"2008", false, true},  {"2008", true, true},  {"2009", true, true},  {"", false, false}};
  for (const auto& c : casos)
    EXPECT_EQ(vesk::LeiauteDividido(c.ano, c.especial), c.dividido) << c.ano << " " << c.especial;
}

// A declarant's record: year in columns 28 to 31, situation in column 33.
std::string Declarante(const char* ano, char situacao) {
  std::string l = "000000021" + std::string(14, '1') + "VESK" + ano + "O" + situacao;
  l.resize(730, ' ');
  return l;
}

TEST(RegrasImpressao, TheTextsSecondLineGivesYearAndSituationAndThreeLinesAreData) {
  TempDir dir;
  const std::string cabecalho = "VESK    2010" + std::string(362, ' ');
  const struct {
    std::string texto;
    const char* ano;
    bool especial;
    bool dados;
  } casos[] = {
      {cabecalho + "\r\n" + Declarante("2007", '2') + "\r\n" + "000000039\r\n", "2007", true, true},
      {cabecalho + "\n" + Declarante("2007", '1') + "\n" + "000000039\n", "2007", false, true},
      {cabecalho + "\r\n" + Declarante("2008", '2') + "\r\n", "2008", true, false},
      {cabecalho + "\r\n", "", false, false},
      // A declarant's record cut short before column 33.
      {cabecalho + "\r\n" + Declarante("2007", '2').substr(0, 31) + "\r\nX\r\n", "2007", false, true},
  };
  int n = 0;
  for (const auto& c : casos) {
    const fs::path arquivo = dir / ("Declar" + std::to_string(++n) + ".txt");
    writeFile(arquivo, c.texto);
    const vesk::CabecalhoTexto lido = vesk::LeCabecalhoTexto(arquivo);
    EXPECT_EQ(lido.ano, c.ano) << n;
    EXPECT_EQ(lido.especial, c.especial) << n;
    EXPECT_EQ(lido.temDados, c.dados) << n;
  }
}

} // namespace
