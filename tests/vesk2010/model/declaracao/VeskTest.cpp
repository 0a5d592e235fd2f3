#include "support/TestSupport.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::cp;

namespace {

// Valid numbers: a head office, a branch of the same company, a person.
constexpr const char* kCnpjMatriz = "11222333000181";
constexpr const char* kCnpjFilial = "11222333000262";
constexpr const char* kCpf = "52998224725";

struct Declaracao {
  Declaracao() { vesk.DefineErros(&erros); }
  explicit Declaracao(const char* ni, const char* ano = "2009") : Declaracao() {
    if (*ni) vesk.ObtemContribuinte().AtribuiNi(ni);
    vesk.AtribuiAnoCalendario(ano);
  }
  std::vector<int> Codigos() const {
    std::vector<int> r;
    for (const TNatureza* n : vesk.ObtemNaturezas().Permitidas()) r.push_back(n->Codigo());
    return r;
  }
  TErros erros;
  TVesk vesk;
};

int NumeroLancado(const std::function<void()>& f) {
  try {
    f();
  } catch (const EVeskError& e) {
    return e.Numero();
  }
  return 0;
}

} // namespace

TEST(Vesk, NewDeclarationDefaults) {
  TVesk vesk;
  EXPECT_EQ(vesk.ObtemAnoCalendario(), "2009");
  EXPECT_EQ(vesk.ObtemTipoDeclaracao(), "O");
  EXPECT_EQ(vesk.ObtemNatureza()->Codigo(), 8);
  EXPECT_EQ(vesk.ObtemFonteDk(), "1");
  EXPECT_EQ(vesk.TipoJustica, 255);
  EXPECT_TRUE(vesk.ObtemVeskDk().empty());
  EXPECT_EQ(vesk.ObtemSituacaoEspecial(), 0);
  EXPECT_FALSE(vesk.ObtemDataGeracao().isValid());
}

TEST(Vesk, CalendarYearStrictAndLenient) {
  struct Caso {
    const char* ano;
    bool aceitaVazio;
    int esperado;
  } casos[] = {{"2004", false, 0}, {"2010", false, 0},  {"2003", false, 138}, {"2011", false, 138},
               {"20a9", false, 138}, {"", false, 138},   {"  ", true, 0},      {"", true, 0},
               {"2009 ", false, 138}, {" 2009", true, 138}};
  for (const Caso& c : casos) EXPECT_EQ(TVesk::ValidaAnoCalendario(c.ano, c.aceitaVazio), c.esperado) << c.ano;

  Declaracao d(kCnpjMatriz);
  // A padded year would be stored padded and then sort after "2009".
  EXPECT_EQ(NumeroLancado([&] { d.vesk.AtribuiAnoCalendario("2009 "); }), 138);
  EXPECT_EQ(d.vesk.ObtemSituacaoEspecial(), 0);
  EXPECT_EQ(NumeroLancado([&] { d.vesk.AtribuiAnoCalendario("2003"); }), 138);
  EXPECT_TRUE(d.vesk.ObtemAnoCalendario().empty());

  d.vesk.CarregaAnoCalendario("2008");
  d.vesk.CarregaAnoCalendario("2003");
  EXPECT_TRUE(d.vesk.ObtemAnoCalendario().empty());
  ASSERT_EQ(d.erros.Quantidade(), 1);
  EXPECT_EQ(d.erros.ObtemErro(0).Numero(), 138);
  EXPECT_EQ(d.erros.ObtemErro(0).Argumentos(), "2003");
}

TEST(Vesk, Year2010ForcesSpecialSituationOnlyThroughTheStrictSetter) {
  Declaracao d(kCnpjMatriz);
  d.vesk.AtribuiAnoCalendario("2010");
  EXPECT_EQ(d.vesk.ObtemSituacaoEspecial(), 1);
  EXPECT_EQ(d.vesk.ObtemVersaoLeiaute(), 8);

  Declaracao lenta(kCnpjMatriz);
  lenta.vesk.CarregaAnoCalendario("2010");
  EXPECT_EQ(lenta.vesk.ObtemSituacaoEspecial(), 0);
}

TEST(Vesk, SpecialSituationErrorsByDeclarantKind) {
  for (auto [ni, esperado] : {std::pair{kCnpjMatriz, 375}, std::pair{kCpf, 376}}) {
    Declaracao d(ni, "2010");
    d.erros.Limpa();
    d.vesk.CarregaSituacaoEspecial(0);
    ASSERT_EQ(d.erros.Quantidade(), 1) << ni;
    EXPECT_EQ(d.erros.ObtemErro(0).Numero(), esperado);
    EXPECT_EQ(d.vesk.ObtemSituacaoEspecial(), 1);  // kept
    EXPECT_EQ(NumeroLancado([&] { d.vesk.AtribuiSituacaoEspecial(0); }), 56);
  }
  EXPECT_EQ(TVesk::ValidaSituacaoEspecial(0, "2009"), 0);
}

TEST(Vesk, TypeOfDeclaration) {
  Declaracao d(kCnpjMatriz);
  EXPECT_EQ(NumeroLancado([&] { d.vesk.AtribuiTipoDeclaracao("X"); }), 61);
  d.vesk.AtribuiTipoDeclaracao("R");
  d.vesk.CarregaTipoDeclaracao("Z");
  EXPECT_EQ(d.vesk.ObtemTipoDeclaracao(), "R");
  ASSERT_EQ(d.erros.Quantidade(), 1);
  EXPECT_EQ(d.erros.ObtemErro(0).Numero(), 61);
}

TEST(Vesk, LayoutVersionAndRuleFlagsByYear) {
  struct Caso {
    const char* ano;
    int especial;
    int versao;
    int regras2007;
    int apos2005;
  } casos[] = {{"2004", 0, 3, 0, 0}, {"2005", 0, 4, 0, 0}, {"2006", 0, 5, 0, 1}, {"2007", 0, 6, 1, 1},
               {"2008", 0, 7, 1, 1}, {"2009", 0, 7, 1, 1}, {"2004", 1, 2, 0, 0}, {"2007", 1, 5, 0, 1},
               {"2008", 1, 6, 1, 1}, {"2009", 1, 7, 1, 1}, {"2010", 1, 8, 1, 1}};
  for (const Caso& c : casos) {
    Declaracao d(kCnpjMatriz, c.ano);
    d.vesk.AtribuiSituacaoEspecial(static_cast<std::uint8_t>(c.especial));
    EXPECT_EQ(d.vesk.ObtemVersaoLeiaute(), c.versao) << c.ano << " " << c.especial;
    EXPECT_EQ(d.vesk.Regras2007, c.regras2007) << c.ano << " " << c.especial;
    EXPECT_EQ(d.vesk.ObtemAnoApos2005(), c.apos2005) << c.ano;
  }
}

TEST(Vesk, AllowedNaturesByDeclarantAndYear) {
  struct Caso {
    const char* ni;
    const char* ano;
    std::vector<int> naturezas;
  } casos[] = {
      {kCnpjMatriz, "2004", {0, 1, 2, 3, 4, 7}}, {kCnpjFilial, "2004", {1, 2, 7}},
      {kCnpjFilial, "2005", {0, 1, 2, 3, 4, 7}}, {kCpf, "2009", {5}},
      {"", "2004", {0, 1, 2, 3, 4, 5, 7}},
  };
  for (const Caso& c : casos) {
    Declaracao d(c.ni, c.ano);
    EXPECT_EQ(d.Codigos(), c.naturezas) << c.ni << " " << c.ano;
  }
}

TEST(Vesk, NatureChecks) {
  Declaracao d(kCnpjMatriz);
  TNaturezas& n = d.vesk.ObtemNaturezas();
  EXPECT_EQ(d.vesk.ValidaNatureza(d.vesk.EntradaNatureza(8), true), 0);
  EXPECT_EQ(d.vesk.ValidaNatureza(d.vesk.EntradaNatureza(8), false), 400);
  EXPECT_EQ(d.vesk.ValidaNatureza(d.vesk.EntradaNatureza(5), false), 60);
  EXPECT_EQ(d.vesk.ValidaNatureza(n.BuscaNatureza(3), false), 0);
  EXPECT_EQ(NumeroLancado([&] { d.vesk.AtribuiNatureza(d.vesk.EntradaNatureza(5)); }), 60);

  d.vesk.CarregaNatureza(d.vesk.EntradaNatureza(5));
  EXPECT_EQ(d.vesk.ObtemNatureza()->Codigo(), 5);  // stored all the same
  ASSERT_EQ(d.erros.Quantidade(), 1);
  EXPECT_EQ(d.erros.ObtemErro(0).Numero(), 60);
  EXPECT_EQ(d.erros.ObtemErro(0).Argumentos(), cp("Pessoa Física"));
}

TEST(Vesk, GenerationIndicatorBothWays) {
  // nature, fund flag -> indicator, for a company.
  struct Caso {
    int natureza;
    int fundos;
    int indicador;
  } casos[] = {{0, 1, 3}, {0, 0, 0}, {3, 1, 4}, {3, 0, 5}, {4, 1, 6}, {4, 0, 7}, {7, 0, 8}, {1, 0, 1}, {2, 1, 2}};
  for (const Caso& c : casos) {
    Declaracao d(kCnpjMatriz);
    d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().BuscaNatureza(static_cast<std::uint8_t>(c.natureza)));
    d.vesk.DefineAdministradorFundos(static_cast<std::uint8_t>(c.fundos));
    EXPECT_EQ(d.vesk.ObtemIndicadorGeracao(), c.indicador) << c.natureza << "/" << c.fundos;
  }
  Declaracao pf(kCpf);
  EXPECT_EQ(pf.vesk.ObtemIndicadorGeracao(), 9);

  // indicator -> nature, fund flag, court flag.
  struct Volta {
    const char* ano;
    int especial;
    int indicador;
    int natureza;
    int fundos;
    int judicial;
  } voltas[] = {{"2009", 0, 3, 0, 1, 1}, {"2009", 0, 4, 3, 1, 1}, {"2009", 0, 5, 3, 0, 1}, {"2009", 0, 6, 4, 1, 1},
                {"2009", 0, 7, 4, 0, 1}, {"2009", 0, 8, 7, 1, 1}, {"2008", 0, 8, 7, 1, 1}, {"2008", 1, 8, 7, 0, 0},
                {"2007", 0, 8, 7, 0, 0}, {"2009", 0, 1, 1, 0, 0}};
  for (const Volta& v : voltas) {
    Declaracao d(kCnpjMatriz, v.ano);
    d.vesk.AtribuiSituacaoEspecial(static_cast<std::uint8_t>(v.especial));
    d.vesk.DefineIndicadorGeracao(v.indicador);
    EXPECT_TRUE(d.erros.Vazia());
    EXPECT_EQ(d.vesk.ObtemNatureza()->Codigo(), v.natureza) << v.ano << " " << v.indicador;
    EXPECT_EQ(d.vesk.AdministradorFundos, v.fundos) << v.ano << " " << v.indicador;
    EXPECT_EQ(d.vesk.DepositarioJudicial, v.judicial) << v.ano << " " << v.indicador;
    EXPECT_EQ(d.vesk.ObtemIndicadorGeracao(), v.indicador) << v.ano << " " << v.indicador;
  }
  pf.vesk.DefineIndicadorGeracao(9);
  EXPECT_EQ(pf.vesk.ObtemNatureza()->Codigo(), 5);
}

TEST(Vesk, GenerationIndicatorRefusals) {
  Declaracao pf(kCpf), pj(kCnpjMatriz);
  EXPECT_EQ(pf.vesk.ValidaIndicadorGeracao(3, "2009"), 401);
  EXPECT_EQ(pj.vesk.ValidaIndicadorGeracao(9, "2009"), 401);
  EXPECT_EQ(pj.vesk.ValidaIndicadorGeracao(10, "2009"), 60);
  EXPECT_EQ(pj.vesk.ValidaIndicadorGeracao(10, "2003"), 0);

  pj.vesk.AtribuiNatureza(pj.vesk.ObtemNaturezas().BuscaNatureza(2));
  pj.vesk.DefineIndicadorGeracao(9);
  ASSERT_EQ(pj.erros.Quantidade(), 1);
  EXPECT_EQ(pj.erros.ObtemErro(0).Numero(), 401);
  EXPECT_EQ(pj.vesk.ObtemNatureza()->Codigo(), 2);  // nothing else changes

  // A nature the year does not allow keeps the one chosen before.
  Declaracao filial(kCnpjFilial, "2004");
  filial.vesk.AtribuiNatureza(filial.vesk.ObtemNaturezas().BuscaNatureza(1));
  filial.vesk.DefineIndicadorGeracao(3);
  EXPECT_EQ(filial.vesk.ObtemNatureza()->Codigo(), 1);
}

TEST(Vesk, FlagsLimitedByYear) {
  Declaracao d(kCnpjMatriz, "2004");
  d.vesk.DefineAdministradorFundos(1);
  d.vesk.DefineDepositarioJudicial(1);
  EXPECT_EQ(d.vesk.AdministradorFundos, 1);
  EXPECT_EQ(d.vesk.DepositarioJudicial, 1);
  // A year refused on load is left empty, which sorts before both limits.
  d.vesk.CarregaAnoCalendario("1998");
  d.vesk.DefineAdministradorFundos(1);
  d.vesk.DefineDepositarioJudicial(1);
  EXPECT_EQ(d.vesk.AdministradorFundos, 0);
  EXPECT_EQ(d.vesk.DepositarioJudicial, 0);
}

TEST(Vesk, EventDate) {
  Declaracao d(kCnpjMatriz, "2009");
  struct Caso {
    const char* texto;
    int esperado;
  } casos[] = {{"  /  /  ", 0},     {"  /  /    ", 0},   {"30/12/1899", 0}, {"30/12/99", 0},
               {"31/12/2009", 0},   {"01/01/2009", 0},   {"01/01/2010", 244}, {"31/12/2008", 244},
               {"31/02/2009", 235}, {"abc", 235},        {"15/06/09", 0},   {"15/06/10", 244}};
  for (const Caso& c : casos) EXPECT_EQ(d.vesk.ValidaDataEvento(c.texto), c.esperado) << c.texto;
  d.vesk.CarregaAnoCalendario("");
  EXPECT_EQ(d.vesk.ValidaDataEvento("01/01/2010"), 0);
}

TEST(Vesk, HeaderCheckListsEveryFaultWithItsObjectKind) {
  Declaracao d(kCnpjMatriz, "2010");
  d.vesk.ObtemContribuinte().Nome.CarregaNome("");
  d.vesk.DefineDataEvento("31/02/2010");
  d.vesk.CarregaTipoDeclaracao("O");
  d.vesk.AtribuiNatureza(d.vesk.EntradaNatureza(8));
  TErros erros;
  d.vesk.ValidaDeclarante(erros);
  std::vector<std::pair<int, int>> achados;
  for (const TErro& e : erros) {
    achados.emplace_back(e.Numero(), e.Objeto());
    EXPECT_EQ(e.AQuemPertence(), "1");
    EXPECT_EQ(e.QuemEh(), "11.222.333/0001-81");
    EXPECT_EQ(e.TipoDialogo(), TipoDialogo::Erro);
  }
  // The name, the nature missing, the event date; the special situation is on.
  EXPECT_NE(std::find(achados.begin(), achados.end(), std::pair{400, 8}), achados.end());
  EXPECT_NE(std::find(achados.begin(), achados.end(), std::pair{235, 7}), achados.end());
  for (auto [n, o] : achados) EXPECT_NE(n, 56);
}

TEST(Vesk, ClearKeepsFlagsEventAndFile) {
  Declaracao d(kCnpjMatriz, "2008");
  d.vesk.DefineVeskDk("12");
  d.vesk.DefineAdministradorFundos(1);
  d.vesk.DefineDataEvento("01/02/2008");
  d.vesk.Arquivo = "X.FDB";
  d.vesk.DefineNumeroDisquetes(3);
  d.erros.Adiciona(TErro::Create(1));
  d.vesk.Limpa();
  EXPECT_EQ(d.vesk.ObtemAnoCalendario(), "2009");
  EXPECT_TRUE(d.vesk.ObtemVeskDk().empty());
  EXPECT_TRUE(d.vesk.ObtemContribuinte().ObtemNi().empty());
  EXPECT_EQ(d.vesk.ObtemNumeroDisquetes(), 0);
  EXPECT_EQ(d.vesk.Disquetes.Valor(), 0);
  EXPECT_TRUE(d.erros.Vazia());
  EXPECT_EQ(d.vesk.AdministradorFundos, 1);
  EXPECT_EQ(d.vesk.ObtemDataEvento(), "01/02/2008");
  EXPECT_EQ(d.vesk.Arquivo, "X.FDB");
}

TEST(Vesk, CopyCarriesHeaderIdentityAndNature) {
  Declaracao d(kCnpjFilial, "2008");
  d.vesk.DefineVeskDk("7");
  d.vesk.CalculaRegras2007();
  d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().BuscaNatureza(3));
  d.vesk.DefineAdministradorFundos(1);
  d.vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
  d.vesk.ObtemResponsavel().AtribuiNi(kCpf);
  d.vesk.ObtemResponsavel().Fone.DDD.CarregaDDD("61");
  d.vesk.ObtemResumo().TOT_REND.AtribuiValor(123);
  Declaracao copia;
  d.vesk.CopiaPara(copia.vesk);
  EXPECT_EQ(copia.vesk.ObtemVeskDk(), "7");
  EXPECT_EQ(copia.vesk.ObtemAnoCalendario(), "2008");
  EXPECT_EQ(copia.vesk.ObtemContribuinte().ObtemNi(), kCnpjFilial);
  EXPECT_EQ(copia.vesk.ObtemContribuinte().Nome.ObtemTexto(), "EMPRESA");
  EXPECT_EQ(copia.vesk.ObtemNatureza()->Codigo(), 3);
  EXPECT_EQ(copia.vesk.AdministradorFundos, 1);
  EXPECT_EQ(copia.vesk.Regras2007, 1);
  EXPECT_EQ(copia.vesk.ObtemResponsavel().ObtemNi(), kCpf);
  EXPECT_EQ(copia.vesk.ObtemResponsavel().Fone.DDD.ObtemTexto(), "61");
  EXPECT_EQ(copia.vesk.ObtemResumo().TOT_REND.Valor(), 123);
}

TEST(Vesk, ScpFlagIsSharedAndScratchDeclarationsLeaveIt) {
  TVesk aberta;
  aberta.DefineScp(true);
  {
    TVesk rascunho;  // a scratch copy made for a search
    EXPECT_TRUE(rascunho.ObtemScp());
  }
  EXPECT_TRUE(aberta.ObtemScp());
  TVesk outra;
  outra.DefineScp(false);
  EXPECT_FALSE(aberta.ObtemScp());
}


