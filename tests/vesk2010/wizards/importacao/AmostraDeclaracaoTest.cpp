// The sample of a declaration text on the import wizard's preview page:
// the cells of each kind of beneficiary line, how many rows the first lines
// leave room for, and the layout year the court-annex lines are split by,
// also behind the header record of a delivery file.
#include "support/TestSupport.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"
#include "vesk2010/wizards/importacao/AmostraDeclaracao.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using vesk::TVeskGridImpDecl;

namespace {

// A 730-column line with the texts at their (1-based) columns.
std::string Linha(std::vector<std::pair<int, std::string>> campos) {
  std::string l(730, ' ');
  for (const auto& [coluna, texto] : campos) l.replace(static_cast<std::size_t>(coluna - 1), texto.size(), texto);
  return l;
}

const std::string kNome = "FULANO DE TAL";

// A beneficiary line of the declarant (2) or of a fund (5), or a court-annex
// line (8) in the layout before 2007: the same columns.
std::string Beneficiario(char tipo, int ordem) {
  return Linha({{1, "0000000" + std::to_string(ordem % 10)},
                {9, std::string(1, tipo)},
                {10, "11222333000181"},
                {24, "0561"},
                {28, "1"},
                {29, "000"},
                {32, "11144477735"},
                {43, kNome},
                {103, "000000000123456"},
                {118, "00000000000012a"},
                {673, "000000000000099"},
                {688, "S"},
                {689, "N"}});
}

// A court-annex line of the process form (2007 on): three columns further.
std::string Processo() {
  return Linha({{1, "00000009"},
                {9, "8"},
                {10, "20090012345670001"},
                {27, "5936"},
                {31, "2"},
                {32, "44556677000186"},
                {46, kNome},
                {106, "000000000250050"},
                {676, "000000000000001"},
                {691, "1"},
                {692, "2"}});
}

std::string Declarante(const std::string& versao) {
  return Linha({{1, "00000001"}, {9, "1"}, {10, "11222333000181"}, {24, "VESK"}, {28, "2009"}, {37, versao}});
}

// The header record of a delivery file: its columns 37 to 40 hold numbers of
// the container, not a layout year.
const std::string kCabecalho = "VESK    20102009208011222333000181" + std::string("0210051") + std::string(335, ' ');

std::string Celula(TVeskGridImpDecl& g, int col, int row) { return g.ObtemTextoCelula(col, row).toStdString(); }

struct Amostra {
  explicit Amostra(const std::vector<std::string>& linhas) {
    std::string conteudo;
    for (const std::string& l : linhas) conteudo += l + "\r\n";
    testsupport::writeFile(pasta / "texto.txt", conteudo);
    EXPECT_TRUE(arquivo.Abre(pasta / "texto.txt"));
    resultado = vesk::PreencheAmostra(arquivo, grade, "    ");
  }
  testsupport::TempDir pasta;
  vesk::ArquivoTexto arquivo;
  TVeskGridImpDecl grade;
  vesk::TAmostraDeclaracao resultado;
};

} // namespace

TEST(AmostraDeclaracao, EachKindOfBeneficiaryLineIsSplitIntoItsColumns) {
  const std::string nome = kNome + std::string(60 - kNome.size(), ' ');
  for (const auto& [tipo, ano] : std::vector<std::pair<char, std::string>>{{'2', "2010"}, {'5', "2010"}, {'8', "2006"},
                                                                           {'8', "    "}}) {
    SCOPED_TRACE(std::string(1, tipo) + " " + ano);
    const auto c = vesk::CelulasAmostra(Beneficiario(tipo, 2), ano);
    EXPECT_EQ(c[0], "00000002");
    EXPECT_EQ(c[1], std::string(1, tipo));
    EXPECT_EQ(c[2], "11222333000181");
    EXPECT_EQ(c[3], "0561");
    EXPECT_EQ(c[4], "1");
    EXPECT_EQ(c[5], "11144477735");  // an individual: 11 digits
    EXPECT_EQ(c[6], nome);
    EXPECT_EQ(c[7], "1234,56");
    EXPECT_EQ(c[8], "00000000000012a");  // not all digits: as it stands
    EXPECT_EQ(c[9], std::string(15, ' '));
    EXPECT_EQ(c[45], "0,99");
    EXPECT_EQ(c[46], "S");
    EXPECT_EQ(c[47], "N");
  }
  // A company beneficiary: columns 29 to 42.
  std::string empresa = Beneficiario('2', 3);
  empresa.replace(27, 15, "244556677000186");
  EXPECT_EQ(vesk::CelulasAmostra(empresa, "2010")[5], "44556677000186");

  const auto p = vesk::CelulasAmostra(Processo(), "2007");
  EXPECT_EQ(p[2], "20090012345670001");
  EXPECT_EQ(p[3], "5936");
  EXPECT_EQ(p[4], "2");
  EXPECT_EQ(p[5], "44556677000186");
  EXPECT_EQ(p[6].substr(0, kNome.size()), kNome);
  EXPECT_EQ(p[7], "2500,50");
  EXPECT_EQ(p[45], "0,01");
  EXPECT_EQ(p[46], "1");
  EXPECT_EQ(p[47], "2");
  // A short line gives empty cells where it ends.
  EXPECT_EQ(vesk::CelulasAmostra("00000004", "2010")[6], "");
}

TEST(AmostraDeclaracao, NineteenRowsOrEighteenAfterTheHeaderOrTheDeclarantRecord) {
  std::vector<std::string> beneficiarios;
  for (int i = 0; i < 25; ++i) beneficiarios.push_back(Beneficiario(i % 2 ? '5' : '2', i + 2));
  {
    Amostra a(beneficiarios);
    EXPECT_EQ(a.resultado.linhas, 19);
    EXPECT_EQ(Celula(a.grade, 0, 19), "00000000");  // the 19th line
    EXPECT_EQ(Celula(a.grade, 0, 20), "");
  }
  {
    // The declarant record counts; totals and source records between the
    // beneficiaries do not.
    std::vector<std::string> linhas = {Declarante("2010")};
    for (int i = 0; i < 25; ++i) {
      linhas.push_back(beneficiarios[static_cast<std::size_t>(i)]);
      if (i % 5 == 0) linhas.push_back(Linha({{1, "00000003"}, {9, "3"}}));
    }
    Amostra a(linhas);
    EXPECT_EQ(a.resultado.linhas, 18);
    EXPECT_EQ(a.resultado.anoLeiaute, "2010");
    EXPECT_FALSE(a.resultado.erroLeitura);
  }
  {
    Amostra a({kCabecalho, Declarante("2010"), beneficiarios[0]});
    EXPECT_EQ(a.resultado.linhas, 1);
  }
}

// The court-annex lines of a text laid out for 2007 on are split by the
// process form, also when the text was unpacked from a delivery file and
// begins with the header record; an older layout splits them as the other
// beneficiary lines.
TEST(AmostraDeclaracao, CourtAnnexLinesFollowTheLayoutYearOfTheDeclarantRecord) {
  for (const auto& [linhas, processo] :
       std::vector<std::pair<std::vector<std::string>, bool>>{{{kCabecalho, Declarante("2010"), Processo()}, true},
                                                              {{Declarante("2010"), Processo()}, true},
                                                              {{Declarante("2006"), Beneficiario('8', 2)}, false},
                                                              {{kCabecalho, Declarante("2006"), Beneficiario('8', 2)},
                                                               false}}) {
    SCOPED_TRACE(linhas.front().substr(0, 16));
    Amostra a(linhas);
    ASSERT_EQ(a.resultado.linhas, 1);
    EXPECT_EQ(Celula(a.grade, 2, 1), processo ? "20090012345670001" : "11222333000181");
    EXPECT_EQ(Celula(a.grade, 3, 1), processo ? "5936" : "0561");
    EXPECT_EQ(Celula(a.grade, 7, 1), processo ? "2500,50" : "1234,56");
  }
  // Without a declarant record the first line's columns 37 to 40 are taken.
  Amostra a({Linha({{1, "00000001"}, {9, "4"}, {37, "2008"}}), Processo()});
  EXPECT_EQ(a.resultado.anoLeiaute, "2008");
  EXPECT_EQ(Celula(a.grade, 2, 1), "20090012345670001");
}
