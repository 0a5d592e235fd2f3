// The annex sources on a real declaration database: saving and reading back
// funds and court sources with their lawyers, locating, counting by type,
// deleting, and the duplicate-root questions.

#include "ItensVesk.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::DeclaracaoItens;

namespace {

constexpr const char* kFundo = "44556677000186";
constexpr const char* kOutroFundo = "11222333000181";
constexpr const char* kProcessoLongo = "20090012345670001";

struct Declaracao : DeclaracaoItens {
  Declaracao() : DeclaracaoItens("2009") {
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    catalogo.IncluiDeclaracao(vesk);
  }

  // A stored source of that type.
  std::string Fonte(std::int16_t tipo, const char* ni, const char* nome, const char* advogado = "",
                    std::uint8_t justica = 255) {
    TAnexoFC f(vesk, tipo);
    f.ObtemContribuinte().DefineTipoFonte(tipo);
    f.ObtemContribuinte().AtribuiNi(ni);
    f.ObtemContribuinte().Nome.CarregaNome(nome);
    if (*advogado) {
      f.Advogado().AtribuiAdvogado(advogado, &vesk);
      f.Advogado().Nome.AtribuiTexto("ADVOGADOS ASSOCIADOS");
    }
    f.TipoJustica = justica;
    ObtemAnexos(vesk).Grava(f);
    return f.ObtemFonteDk();
  }

  std::map<std::string, std::string> Linha(const std::string& sql) {
    return testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), sql);
  }

  TColecaoVesk catalogo;
};

} // namespace

TEST(ColecaoAnexo, SavesFundsAndCourtSourcesAndReadsThemBackByType) {
  Declaracao d;
  const std::string fundo = d.Fonte(0, kFundo, "FUNDO DE ACOES");
  const std::string processo = d.Fonte(1, kProcessoLongo, "", "11222333000181", 1);
  EXPECT_GT(std::stoi(fundo), 1);
  EXPECT_GT(std::stoi(processo), std::stoi(fundo));

  auto linha = d.Linha("SELECT * FROM FONTES WHERE FONTE_DK = " + processo);
  EXPECT_EQ(linha["IN_PF_PJ"], "2");
  EXPECT_EQ(linha["NR_PF_PJ"], kProcessoLongo);
  EXPECT_EQ(linha["IN_TIPO"], "1");
  EXPECT_EQ(linha["NR_ADVOGADO"], "112223330001");
  EXPECT_EQ(linha["IN_PF_PJ_ADVOGADO"], "2");
  EXPECT_EQ(linha["TIPO_PROCESSO"], "2");
  // New sources get their zero totals, marked up to date.
  EXPECT_EQ(d.Linha("SELECT OK FROM RESUMOS WHERE E_FONTE_DK = " + fundo)["OK"], "1");

  TColecaoAnexo& anexos = ObtemAnexos(d.vesk);
  EXPECT_EQ(anexos.QuantidadePorTipo(0), 1);
  EXPECT_EQ(anexos.QuantidadePorTipo(1), 1);
  EXPECT_EQ(anexos.TipoDaFonte(std::stoi(processo)), 1);
  EXPECT_EQ(anexos.TipoDaFonte(999), 0);

  anexos.AbrePorTipo(1);
  EXPECT_EQ(anexos.ObtemQuantidade(), 1);
  TAnexoFC f(d.vesk, 1);
  anexos.CarregaPrimeiro(f);
  EXPECT_EQ(f.ObtemFonteDk(), processo);
  EXPECT_EQ(f.ObtemContribuinte().ObtemNi(), kProcessoLongo);
  EXPECT_EQ(f.ObtemContribuinte().TipoFonte(), 1);
  EXPECT_EQ(f.Advogado().ObtemNiFormatado(), "11.222.333/0001-81");
  EXPECT_EQ(f.Advogado().Nome.ObtemTexto(), "ADVOGADOS ASSOCIADOS");
  EXPECT_TRUE(f.Advogado().Preenchido());
  EXPECT_EQ(f.TipoJustica, 1);
  EXPECT_TRUE(anexos.NoInicio());

  anexos.AbreTodas();
  EXPECT_EQ(anexos.ObtemQuantidade(), 2);
  TAnexoFC g(d.vesk, 0);
  anexos.CarregaPrimeiro(g);
  EXPECT_EQ(g.ObtemFonteDk(), fundo);  // by type, then number
  EXPECT_EQ(g.ObtemContribuinte().Nome.ObtemTexto(), "FUNDO DE ACOES");
  EXPECT_FALSE(anexos.NoFim());
  anexos.CarregaProximoChave(g);  // the key loader: lawyer with its stored kind, no totals
  EXPECT_EQ(g.ObtemFonteDk(), processo);
  EXPECT_EQ(g.Advogado().TipoNi(), TiposNi::Cnpj);
  EXPECT_FALSE(anexos.NoFim());  // the end shows once the cursor moves past the last row
  anexos.CarregaProximoChave(g);
  EXPECT_TRUE(anexos.NoFim());
  EXPECT_EQ(g.ObtemFonteDk(), processo);
}

TEST(ColecaoAnexo, UpdatesInPlaceLocatesByNumberAndDeletes) {
  Declaracao d;
  const std::string fundo = d.Fonte(0, kFundo, "FUNDO DE ACOES");
  d.Fonte(0, kOutroFundo, "FUNDO DE RENDA FIXA");
  TColecaoAnexo& anexos = ObtemAnexos(d.vesk);
  anexos.AbreTodas();
  EXPECT_EQ(anexos.ObtemQuantidade(), 2);

  // Found by kind and number: the empty name is filled from the row.
  TAnexoFC f(d.vesk);
  f.ObtemContribuinte().AtribuiNi(kFundo);
  ASSERT_TRUE(anexos.Localiza(f));
  EXPECT_EQ(f.ObtemContribuinte().Nome.ObtemTexto(), "FUNDO DE ACOES");
  ASSERT_TRUE(anexos.Carrega(f));
  EXPECT_EQ(f.ObtemFonteDk(), fundo);

  // Saving a stored source updates its row under the same key.
  f.ObtemContribuinte().Nome.CarregaNome("FUNDO DE ACOES II");
  anexos.Grava(f);
  EXPECT_EQ(f.ObtemFonteDk(), fundo);
  EXPECT_EQ(anexos.ObtemQuantidade(), 2);
  EXPECT_EQ(d.Linha("SELECT NM_NM_EMPR FROM FONTES WHERE FONTE_DK = " + fundo)["NM_NM_EMPR"], "FUNDO DE ACOES II");

  anexos.Exclui(f);
  EXPECT_EQ(anexos.ObtemQuantidade(), 1);
  EXPECT_TRUE(d.Linha("SELECT * FROM FONTES WHERE FONTE_DK = " + fundo).empty());
  EXPECT_TRUE(d.Linha("SELECT * FROM RESUMOS WHERE E_FONTE_DK = " + fundo).empty());
  TAnexoFC outro(d.vesk);
  outro.ObtemContribuinte().AtribuiNi(kFundo);
  EXPECT_FALSE(anexos.Localiza(outro));

  anexos.ExcluiTipo(0);
  EXPECT_EQ(anexos.QuantidadePorTipo(0), 0);
  EXPECT_EQ(d.Linha("SELECT COUNT(*) AS N FROM FONTES")["N"], "1");  // the declarant's own source stays
}

TEST(ColecaoAnexo, ReaderSaveAnswersNewOrUpdatedAndNothingForAClearedDeclaration) {
  Declaracao d;
  TColecaoAnexo& anexos = ObtemAnexos(d.vesk);
  TAnexoFC f(d.vesk);
  f.ObtemContribuinte().AtribuiNi(kFundo);
  f.ObtemContribuinte().Nome.CarregaNome("FUNDO DE ACOES");
  EXPECT_EQ(anexos.GravaFonte(f), 0);  // "0": a new row
  const std::string chave = f.ObtemFonteDk();
  EXPECT_FALSE(chave.empty());
  f.DefineFonteDk({});
  EXPECT_EQ(anexos.GravaFonte(f), 1);  // same type and number: updated
  EXPECT_EQ(f.ObtemFonteDk(), chave);

  d.vesk.DefineFonteDk({});
  TAnexoFC g(d.vesk);
  g.ObtemContribuinte().AtribuiNi(kOutroFundo);
  EXPECT_EQ(anexos.GravaFonte(g), 0);
  EXPECT_TRUE(g.ObtemFonteDk().empty());
  EXPECT_EQ(anexos.QuantidadePorTipo(0), 1);
}

TEST(ColecaoAnexo, DuplicateRootQuestions) {
  Declaracao d;
  d.Fonte(0, kFundo, "FUNDO DE ACOES");
  TColecaoAnexo& anexos = ObtemAnexos(d.vesk);
  std::string resposta;
  anexos.VerificaFundoDuplicado("44556677000267", resposta);
  EXPECT_EQ(resposta, "FUNDO DE ACOES");
  anexos.VerificaFundoDuplicado(kOutroFundo, resposta);
  EXPECT_EQ(resposta, "SemErro");
  anexos.VerificaFonteDuplicada(kFundo, resposta);
  EXPECT_EQ(resposta, "JaTemFundo");
  anexos.VerificaFonteDuplicada("9999'--", resposta);  // no quote reaches the statement
  EXPECT_EQ(resposta, "SemErro");

  d.Fonte(1, kOutroFundo, "ESCRITORIO DE ADVOCACIA");
  anexos.VerificaFonteDuplicada(kOutroFundo, resposta);
  EXPECT_EQ(resposta, "JaTemProcesso");

  anexos.AbreTodas();
  // A court source on the fund's root, and a lawyer who is the fund.
  TAnexoFC corte(d.vesk, 1);
  corte.ObtemContribuinte().DefineTipoFonte(1);
  corte.ObtemContribuinte().AtribuiNi("44556677000267");
  EXPECT_TRUE(anexos.ExisteNumeroBasico(corte));
  corte.Advogado().AtribuiNi(kFundo);
  EXPECT_TRUE(anexos.ExisteAdvogado(corte));
  corte.Advogado().AtribuiNi("11144477735");
  EXPECT_FALSE(anexos.ExisteAdvogado(corte));
  TAnexoFC fundo(d.vesk);
  fundo.ObtemContribuinte().CarregaNi("11222333000262");  // a branch: refused by the strict setter
  EXPECT_TRUE(anexos.ExisteNumeroBasico(fundo));  // the court source has that root
}

TEST(ColecaoAnexo, PrintedSourcesFollowTheTextsOrderNotTheOrderTheyWereTyped) {
  Declaracao d;
  // Typed in the order a clerk met them: court sources and funds mixed.
  d.Fonte(1, kProcessoLongo, "");
  d.Fonte(0, kOutroFundo, "FUNDO B");
  d.Fonte(0, kFundo, "FUNDO A");
  TColecaoAnexo& anexos = ObtemAnexos(d.vesk);
  anexos.AbreImpressao();
  std::vector<std::string> numeros;
  TAnexoFC f(d.vesk, 1);
  for (anexos.CarregaPrimeiro(f); !anexos.NoFim(); anexos.CarregaProximo(f))
    numeros.push_back(f.ObtemContribuinte().ObtemNi());
  EXPECT_EQ(numeros, (std::vector<std::string>{kOutroFundo, kFundo, kProcessoLongo}));
}
