// The identities of annex sources and their lawyers: what the strict and the
// lenient setters refuse, the identity check with its object kinds, and what
// clearing and copying keep.

#include "platform/text/Cp1252.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vesk;

namespace {

constexpr const char* kDeclarante = "12345678000195";
// Shares the first eight digits, the company root, with the declarant and differs in the branch
// number, which is what the root rules look at.
constexpr const char* kFilialDeclarante = "12345678000276";
constexpr const char* kFundo = "44556677000186";
constexpr const char* kPessoa = "11144477735";

// A declaration whose declarant is already set, because the annex setters compare their numbers
// with it.
struct Declaracao {
  Declaracao() {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(kDeclarante);
  }
  // Declared before vesk so that it is built first and destroyed last; the constructor gives vesk
  // its address.
  TErros erros;
  TVesk vesk;
};

// The number a call throws as EAnexoInvalido; 0 when it throws nothing, -1
// for any other exception.
int Rejeicao(const std::function<void()>& f) {
  try {
    f();
  } catch (const EAnexoInvalido& e) {
    return e.Numero();
  } catch (...) {
    // Keeps an unrelated exception from passing as an accepted number or as one of the rule
    // numbers.
    return -1;
  }
  return 0;
}

} // namespace

// The type of source decides the rule: a fund equal to the declarant gives 45, a court source 257,
// and a court source sharing just the root gives 268. The refusal is thrown after the number is
// stored, so a caller that catches it still holds the refused number.
TEST(DeclaranteAnexo, StrictSetterRefusesTheDeclarantByTypeAndKeepsTheNumber) {
  struct Caso {
    const char* nome;
    std::int16_t tipo;
    const char* ni;
    int esperado;
  } casos[] = {
      {"fund with the declarant's CNPJ", 0, kDeclarante, 45},
      {"court source with the declarant's CNPJ", 1, kDeclarante, 257},
      {"court source, another branch of the declarant", 1, kFilialDeclarante, 268},
      {"court source, an unrelated company", 1, kFundo, 0},
      {"court source, a person", 1, kPessoa, 0},
      {"fund, an unrelated company", 0, kFundo, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Declaracao d;
    TDeclaranteAnexo id(&d.vesk, c.tipo);
    id.DefineTipoFonte(c.tipo);
    EXPECT_EQ(Rejeicao([&] { id.AtribuiNi(c.ni); }), c.esperado);
    EXPECT_EQ(id.ObtemNi(), c.ni);  // stored even when refused
  }
}

TEST(DeclaranteAnexo, LenientSetterReportsOnlyTheDeclarantsOwnNumber) {
  Declaracao d;
  TDeclaranteAnexo fundo(&d.vesk, 0);
  // The lenient setter does not throw; it adds its finding to this list, which has to be attached
  // before the load.
  fundo.DefineErros(&d.erros);
  fundo.CarregaNi(kDeclarante);
  ASSERT_EQ(d.erros.Quantidade(), 1);
  EXPECT_EQ(d.erros.ObtemErro(0).Numero(), 45);
  EXPECT_EQ(d.erros.ObtemErro(0).TipoDialogo(), TipoDialogo::Erro);

  // Emptied so that the count below covers the court source alone.
  d.erros.Limpa();
  TDeclaranteAnexo corte(&d.vesk, 1);
  corte.DefineTipoFonte(1);
  corte.DefineErros(&d.erros);
  corte.CarregaNi(kDeclarante);
  corte.CarregaNi(kFilialDeclarante);  // no 268 rule here
  // Two loads leave one error: the declarant's own number is reported, the other branch is not.
  ASSERT_EQ(d.erros.Quantidade(), 1);
  EXPECT_EQ(d.erros.ObtemErro(0).Numero(), 257);
  EXPECT_EQ(corte.ObtemNi(), kFilialDeclarante);
}

TEST(AdvogadoAnexo, StrictSetterRootRuleEmptyNumberAndFilledFlag) {
  Declaracao d;
  TAdvogadoAnexo adv(&d.vesk);
  // For a lawyer the shared root is enough to give 257, where a court source would get 268. The
  // number is stored, but the lawyer does not count as filled in.
  EXPECT_EQ(Rejeicao([&] { adv.AtribuiAdvogado(kFilialDeclarante, &d.vesk); }), 257);
  EXPECT_EQ(adv.ObtemNi(), kFilialDeclarante);
  EXPECT_FALSE(adv.Preenchido());
  EXPECT_EQ(Rejeicao([&] { adv.AtribuiAdvogado(kFundo, &d.vesk); }), 0);
  EXPECT_TRUE(adv.Preenchido());
  // A person with the declarant's first digits is no company of its group.
  EXPECT_EQ(Rejeicao([&] { adv.AtribuiAdvogado(kPessoa, &d.vesk); }), 0);
  // An empty number is refused by the number's own check first; the lawyer
  // stays as it was.
  EXPECT_THROW(adv.AtribuiAdvogado("", &d.vesk), EContribuinteInvalido);
  EXPECT_EQ(adv.ObtemNi(), kPessoa);
  EXPECT_TRUE(adv.Preenchido());
  adv.CarregaNi(kFundo);
  EXPECT_TRUE(adv.Preenchido());
  adv.Limpa();
  EXPECT_FALSE(adv.Preenchido());
  EXPECT_TRUE(adv.ObtemNi().empty());
}

// The object kind tells which field an error belongs to: 25 and 26 are the number and name of a
// fund, 33 and 34 those of a court source. A source equal to the declarant gives 45 for both types
// here, not the 257 of the setters.
TEST(AnexoFC, IdentityCheckUsesTheObjectKindsOfTheSourceType) {
  struct Caso {
    const char* nome;
    std::int16_t tipo;
    const char* ni;
    const char* nomeFonte;
    std::vector<std::pair<int, int>> esperado;  // number, object kind
  } casos[] = {
      {"valid fund", 0, kFundo, "FUNDO DE ACOES", {}},
      {"fund without a number or name", 0, "", "", {{76, 25}, {95, 26}}},
      {"fund that is the declarant", 0, kDeclarante, "FUNDO DE ACOES", {{45, 25}}},
      {"court source without a name", 1, kPessoa, "", {{142, 34}}},
      {"court source that is the declarant", 1, kDeclarante, "ESCRITORIO", {{45, 33}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Declaracao d;
    TAnexoFC fonte(d.vesk, c.tipo);
    fonte.DefineFonteDk("7");
    // The type given to the source does not reach its identity, so it is set here as well.
    fonte.ObtemContribuinte().DefineTipoFonte(c.tipo);
    fonte.ObtemContribuinte().CarregaNi(c.ni);
    fonte.ObtemContribuinte().Nome.CarregaNome(c.nomeFonte);
    // A list of its own collects what the check reports, apart from the declaration's errors.
    TErros erros;
    fonte.ValidaIdentificacao(erros);
    std::vector<std::pair<int, int>> obtido;
    for (const TErro& e : erros) {
      obtido.emplace_back(e.Numero(), e.Objeto());
      // Every error carries the key of its source, so that a list filled from several sources can
      // be traced back.
      EXPECT_EQ(e.AQuemPertence(), "7");
    }
    EXPECT_EQ(obtido, c.esperado);
  }
}

TEST(AnexoFC, ClearKeepsTypeAndFirstCodeAndCopyBringsLawyerAndCourtKind) {
  Declaracao d;
  TAnexoFC fonte(d.vesk, 1);
  EXPECT_EQ(fonte.TipoFonte(), 1);
  EXPECT_EQ(fonte.ObtemContribuinte().TipoFonte(), 0);  // the identity's type is set by its loader
  fonte.DefineFonteDk("3");
  // Seventeen digits are accepted as a process number, and the copy below returns all of them.
  fonte.ObtemContribuinte().AtribuiNi("12345678901234567");
  fonte.Advogado().AtribuiAdvogado(kFundo, &d.vesk);
  fonte.Advogado().Nome.AtribuiTexto("ADVOGADOS ASSOCIADOS");
  fonte.TipoJustica = 1;
  fonte.PrimeiroCodigo = "5928";

  TAnexoFC copia(d.vesk, 1);
  fonte.CopiaPara(copia);
  EXPECT_EQ(copia.ObtemFonteDk(), "3");
  EXPECT_EQ(copia.ObtemContribuinte().ObtemNi(), "12345678901234567");
  EXPECT_EQ(copia.Advogado().ObtemNiFormatado(), "44.556.677/0001-86");
  EXPECT_EQ(copia.Advogado().Nome.ObtemTexto(), "ADVOGADOS ASSOCIADOS");
  EXPECT_EQ(copia.TipoJustica, 1);

  fonte.Limpa();
  EXPECT_TRUE(fonte.ObtemFonteDk().empty());
  EXPECT_TRUE(fonte.ObtemContribuinte().ObtemNi().empty());
  EXPECT_TRUE(fonte.Advogado().ObtemNi().empty());
  EXPECT_FALSE(fonte.Advogado().Preenchido());
  // Clearing sets the court kind to 255 rather than 0, because 0 is itself a kind of court.
  EXPECT_EQ(fonte.TipoJustica, 255);
  EXPECT_EQ(fonte.TipoFonte(), 1);
  // The source's type and first code survive clearing, so code that reuses the object for another
  // source has to set the first code again.
  EXPECT_EQ(fonte.PrimeiroCodigo, "5928");
}
