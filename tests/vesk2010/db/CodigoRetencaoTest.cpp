/*
 * Checks the table of retention codes and its row type, nearly all of it against database copies
 * that BancosVesk puts in a folder of their own. A test fills a TCodigoRetencao with year, sheet
 * and code, and CarregaCodigo completes that same object, which may come back with the year and
 * sheet of the row really found. The collection takes its rule set from its owner and remembers
 * its last row, so the tests choose between a new collection and a reused one on purpose.
 * BancosVesk has to be declared first: it sets the program folder before any connection and closes
 * the connections last.
 */
#include "BancosVesk.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::BancosVesk;
using testsupport::cp;

namespace {

// An annex source (fund, club or court case).
struct FonteAnexo : TVeskAnexo {
  void DefineErros(TErros* erros) override { erros_ = erros; }
};

// Sets only the search key, so whatever else a test reads from the row afterwards was put there by
// the lookup.
TCodigoRetencao Pedido(const char* ano, const char* anexo, const char* codigo) {
  TCodigoRetencao linha;
  linha.Ano = ano;
  linha.DefineAnexo(anexo);
  linha.DefineCodigo(codigo);
  return linha;
}

} // namespace

// Nivel tells which search step matched, and 0 means none did. From step 2 on the request is
// rewritten: 1889 asked for 2009 comes back with year 2010. A failed search leaves year and sheet
// as they were asked.
TEST(CodigoRetencao, ThreeLevelLookup) {
  BancosVesk bancos;
  TVesk vesk;
  FonteAnexo fundo;
  struct Caso {
    TVeskAnexo* dono;
    const char* ano;
    const char* anexo;
    const char* codigo;
    bool achado;
    int nivel;
    const char* anoAchado;
    const char* anexoAchado;
  } casos[] = {
      {&vesk, "2009", "0", "0561", true, 1, "2009", "0"},   // year and sheet
      {&vesk, "2009", "0", "5928", true, 2, "2009", "2"},   // the year has it on another sheet only
      {&vesk, "2009", "0", "1889", true, 3, "2010", "0"},   // only another year has it
      {&vesk, "2009", "0", "9999", false, 0, "2009", "0"},  // nowhere
      {&fundo, "2009", "1", "6800", true, 1, "2009", "1"},
      {&fundo, "2009", "1", "0561", true, 2, "2009", "0"},
  };
  // A new collection for each case, so that no row remembered from the case before can answer.
  for (const Caso& c : casos) {
    TColecaoCodigoRetencao codigos(c.dono);
    TCodigoRetencao linha = Pedido(c.ano, c.anexo, c.codigo);
    EXPECT_EQ(codigos.CarregaCodigo(linha), c.achado) << c.codigo;
    EXPECT_EQ(codigos.Nivel(), c.nivel) << c.codigo;
    EXPECT_EQ(linha.Ano, c.anoAchado) << c.codigo;
    EXPECT_EQ(linha.Anexo(), c.anexoAchado) << c.codigo;
  }
  TColecaoCodigoRetencao codigos(&vesk);
  TCodigoRetencao linha = Pedido("2009", "0", "0561");
  ASSERT_TRUE(codigos.CarregaCodigo(linha));
  EXPECT_EQ(linha.Resumo(), "Rendimento do trabalho assalariado");
  EXPECT_EQ(linha.PfPjAmbos(), "F");
  EXPECT_EQ(linha.Regime(), "C");
  EXPECT_EQ(linha.Comprovante(), "S");
  EXPECT_EQ(linha.In4(), 0);
  EXPECT_EQ(linha.PermiteSubJudice, 1);
  EXPECT_EQ(linha.NaturezasDeclarante, "0123456789");
  // The table was read from the database once for every owner and year.
  EXPECT_EQ(TColecaoCodigoRetencao::LeiturasTabela(), 1);
  EXPECT_TRUE(bancos.dialogos.shown().empty());
}

TEST(CodigoRetencao, DeductionLettersFollowTheRuleSet) {
  BancosVesk bancos;
  struct Caso {
    int regras2007;
    int permite, oficial, privada, dependentes, pensao;
  } casos[] = {{0, 1, 0, 0, 0, 0}, {1, 0, 1, 0, 1, 1}};  // DEDUCAO "T134"
  // Both cases load the same stored text. With rule set 0 it yields just the general permission;
  // with 1 that permission is 0 and the separate flags count, the private pension staying off.
  for (const Caso& c : casos) {
    TVesk vesk;
    vesk.Regras2007 = static_cast<std::uint8_t>(c.regras2007);
    TColecaoCodigoRetencao codigos(&vesk);
    TCodigoRetencao linha = Pedido("2009", "2", "5936");
    ASSERT_TRUE(codigos.CarregaCodigo(linha));
    EXPECT_EQ(linha.PermiteDeducao(), c.permite);
    EXPECT_EQ(linha.DeducaoPrevidenciaOficial(), c.oficial);
    EXPECT_EQ(linha.DeducaoPrevidenciaPrivada(), c.privada);
    EXPECT_EQ(linha.DeducaoDependentes(), c.dependentes);
    EXPECT_EQ(linha.DeducaoPensao(), c.pensao);
  }
}

TEST(CodigoRetencao, SpecialCodesFrom2005) {
  BancosVesk bancos;
  TVesk vesk;
  TColecaoCodigoRetencao codigos(&vesk);
  struct Caso {
    const char* ano;
    const char* codigo;
    int especial;
  } casos[] = {{"2004", "5928", 0}, {"2005", "5928", 1}, {"2009", "5936", 2}, {"2009", "0561", 0}};
  // One collection serves all the cases. The first two differ only in the year, so a remembered
  // row matched by code alone would give 0 for 2005 instead of 1.
  for (const Caso& c : casos) {
    TCodigoRetencao linha = Pedido(c.ano, "2", c.codigo);
    ASSERT_TRUE(codigos.CarregaCodigo(linha)) << c.ano << c.codigo;
    EXPECT_EQ(linha.CodigoEspecial, c.especial) << c.ano << c.codigo;
  }
}

TEST(CodigoRetencao, LastRowAnswersWithoutTheDatabase) {
  BancosVesk bancos;
  TVesk vesk;
  TColecaoCodigoRetencao codigos(&vesk);
  TCodigoRetencao linha = Pedido("2009", "0", "0561");
  ASSERT_TRUE(codigos.CarregaCodigo(linha));
  // Once the control database is unusable only the cached row still answers.
  TColecao::DefineBancoControleInutilizavel(true);
  // A new object with the same key, so the summary compared below can only come from the
  // collection.
  TCodigoRetencao mesma = Pedido("2009", "0", "0561");
  EXPECT_TRUE(codigos.CarregaCodigo(mesma));
  EXPECT_EQ(mesma.Resumo(), linha.Resumo());
  TCodigoRetencao outra = Pedido("2009", "0", "0588");
  EXPECT_FALSE(codigos.CarregaCodigo(outra));

  TColecao::DefineBancoControleInutilizavel(false);
  TColecao::DefineBancoDeclaracaoInutilizavel(true);
  // A collection with no remembered row: with the control database usable again, the lookup still
  // fails while the declaration database is not.
  TColecaoCodigoRetencao semBanco(&vesk);
  EXPECT_FALSE(semBanco.CarregaCodigo(outra));
}

// Works in memory, without databases. The copy is taken before the clear, which empties code, year
// and deduction flags.
TEST(CodigoRetencao, RowClearKeepsSheetAndSpecialCode) {
  TCodigoRetencao linha = Pedido("2009", "2", "5936");
  linha.DefineResumo("x");
  linha.DefineDeducao("T", false);
  linha.CodigoEspecial = 2;
  TCodigoRetencao copia;
  linha.CopiaPara(copia);
  EXPECT_EQ(copia.Resumo(), "x");
  linha.Limpa();
  EXPECT_TRUE(linha.Codigo().empty());
  EXPECT_TRUE(linha.Ano.empty());
  EXPECT_EQ(linha.PermiteDeducao(), 0);
  EXPECT_EQ(linha.Anexo(), "2");
  EXPECT_EQ(linha.CodigoEspecial, 2);
}

TEST(CodigoRetencao, CodeListsOfTheWindows) {
  BancosVesk bancos;
  TErros erros;
  TVesk vesk;
  vesk.DefineErros(&erros);
  // Number, year and nature are set before the lists are opened; the rows of the first list are
  // checked against nature 0 below.
  vesk.ObtemContribuinte().AtribuiNi("11222333000181");
  vesk.AtribuiAnoCalendario("2009");
  vesk.AtribuiNatureza(vesk.ObtemNaturezas().BuscaNatureza(0));  // indicator 0
  platform::fb::Transaction t(TColecao::ObtemBancoControle());
  platform::fb::Query q(&t);
  // Rewinds before reading, so it can run on a query already walked, and leaves it at the end.
  auto codigos = [&] {
    std::vector<std::string> r;
    for (q.first(); !q.eof(); q.next()) r.push_back(q.field("COD_RETENCAO").asString());
    return r;
  };

  ASSERT_TRUE(TColecaoCodigoRetencao::AbreCodigos(vesk, q, "0", 0));
  const std::vector<std::string> declaracao = codigos();
  EXPECT_GT(declaracao.size(), 10u);
  EXPECT_TRUE(std::is_sorted(declaracao.begin(), declaracao.end()));
  for (q.first(); !q.eof(); q.next()) {
    EXPECT_EQ(q.field("ANEXO").asString(), "0");
    EXPECT_NE(q.field("NAT_DECLARANTE").asString().find('0'), std::string::npos);
  }

  ASSERT_TRUE(TColecaoCodigoRetencao::AbreCodigos(vesk, q, "0", 1));  // the court sheet
  // The same two codes that get a CodigoEspecial other than 0 in the test of special codes.
  EXPECT_EQ(codigos(), (std::vector<std::string>{"5928", "5936"}));

  // Both ends of the range are included: from 0561 to 0561 still gives one code.
  ASSERT_TRUE(TColecaoCodigoRetencao::AbreFaixaCodigos(vesk, q, "0", 0, "0561", "0561"));
  EXPECT_EQ(codigos(), std::vector<std::string>{"0561"});

  // True narrows the list to codes for individuals, which keeps 0561 and drops 1708; false gives a
  // longer list.
  ASSERT_TRUE(TColecaoCodigoRetencao::AbreCodigosDistintos(vesk, q, true));
  const std::vector<std::string> pessoaFisica = codigos();
  EXPECT_NE(std::find(pessoaFisica.begin(), pessoaFisica.end(), "0561"), pessoaFisica.end());
  EXPECT_EQ(std::find(pessoaFisica.begin(), pessoaFisica.end(), "1708"), pessoaFisica.end());
  ASSERT_TRUE(TColecaoCodigoRetencao::AbreCodigosDistintos(vesk, q, false));
  EXPECT_GT(codigos().size(), pessoaFisica.size());
  q.close();
  t.commit();
  EXPECT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();
}
