// Enter on a choice of the establishment form, as a clerk who types with
// Enter does: the arrows to an item, Space, then Return or the numeric pad's
// Enter, each key given to the window as the window system gives it. The
// choice is left as Tab leaves it, its exit handling runs, and "&Ok" stores
// the item chosen.
#include "gdlumo/ui/estabelecimento/EstabTeste.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

using namespace estab_teste;
using testsupport::TeclaComoOSistema;

namespace {

struct Caso {
  const char* nome;
  Campos guardado; // the stored establishment differs so
  const char* grupo;
  std::vector<Qt::Key> setas; // to the item chosen
  int item;
  const char* foco; // where the clerk is once the choice is left
  int pagina;
  Campos esperado; // stored by "&Ok"
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const Caso kCasos[] = {
    // The inscription itself is shown, not typed: Enter goes past it.
    {"inscription kind", {}, "dbrTipoInscr", {}, 0, "meCeiVinc", 0, {{"InInscrEstabelecimento", "1"}}},
    {"declaration type", {}, "dgTipoLumo", {}, 0, "deRazao", 0, {{"InLumoNegEstabelecimento", "0"}}},
    {"activity",
     {{"InLumoNegEstabelecimento", "1"}},
     "dgEmAtividade",
     {Qt::Key_Right},
     1,
     "dbrTipoInscr[0]",
     0,
     {{"InAtividadeAnoBase", "2"}}},
    {"size outside the Simples",
     {},
     "dgPorte",
     {Qt::Key_Down, Qt::Key_Down},
     2,
     "dgPat[1]",
     2,
     {{"InPorte", "3"}, {"InOptanteSimples", "2"}}},
    {"Simples", {}, "dgOptanteSimples", {Qt::Key_Down}, 1, "dgPat[1]", 2, {{"InOptanteSimples", "2"}}},
    {"meal programme left",
     {{"InParticipaPAT", "1"}, {"NuVinculoPatMaior5", "000010"}, {"PoServicoProprio", "100"}},
     "dgPat",
     {Qt::Key_Right},
     1,
     "dbrCentralizada[1]",
     4,
     {{"InParticipaPAT", "2"}, {"NuVinculoPatMaior5", "000000"}, {"PoServicoProprio", "000"}}},
    {"centralisation dropped",
     {{"InCentralizada", "1"}, {"CoCNPJCentralizada", CnpjFilial(11222333, "0002")},
      {"CoCNPJSindical", "00000000000000"}, {"VaGlobalSindical", "000000000"}},
     "dbrCentralizada",
     {Qt::Key_Right},
     1,
     "deSindical",
     4,
     {{"InCentralizada", "2"}, {"CoCNPJCentralizada", ""}}},
    {"union membership dropped",
     {{"InSindicalizada", "1"}, {"CoCNPJAssociativa", CnpjSindicato()}, {"VaGlobalAssociativa", "000001200"}},
     "dbrSindicato",
     {Qt::Key_Right},
     1,
     "deAssistencial",
     4,
     {{"InSindicalizada", "2"}, {"CoCNPJAssociativa", ""}, {"VaGlobalAssociativa", "000000000"}}},
};

class EnterEscolhasEstab : public ::testing::TestWithParam<std::tuple<Caso, Qt::Key>>, public FormularioEstab {};

TEST_P(EnterEscolhasEstab, EnterLeavesTheChoiceWithItsExitHandling) {
  const auto& [c, enter] = GetParam();
  const Qt::KeyboardModifiers teclado = enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  Grava(c.guardado);
  Abre();
  gdlumo::TGrupoEscolha* g = grupo(c.grupo);
  Sai(c.grupo);
  ASSERT_TRUE(g->ContemFoco()) << Foco();
  for (Qt::Key seta : c.setas) TeclaComoOSistema(janela.get(), seta);
  TeclaComoOSistema(janela.get(), Qt::Key_Space);
  ASSERT_EQ(g->Indice(), c.item);
  ASSERT_EQ(foco(), g->Botao(c.item));

  TeclaComoOSistema(janela.get(), enter, teclado);
  EXPECT_EQ(Foco(), c.foco);
  EXPECT_EQ(pagina(), c.pagina);
  EXPECT_TRUE(mensagens.numeros.empty());
  Ok();
  EXPECT_TRUE(mensagens.numeros.empty()) << mensagens.numeros.front();
  EXPECT_FALSE(janela->isVisible());
  Campos l = Linha();
  for (const auto& [campo, valor] : c.esperado) EXPECT_EQ(l[campo], valor) << campo;
}

INSTANTIATE_TEST_SUITE_P(Escolhas, EnterEscolhasEstab,
                         ::testing::Combine(::testing::ValuesIn(kCasos),
                                            ::testing::Values(Qt::Key_Return, Qt::Key_Enter)),
                         [](const auto& parametro) {
                           std::string nome = std::get<0>(parametro.param).nome;
                           for (char& ch : nome)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return nome + (std::get<1>(parametro.param) == Qt::Key_Enter ? "_KeypadEnter" : "_Return");
                         });

} // namespace
