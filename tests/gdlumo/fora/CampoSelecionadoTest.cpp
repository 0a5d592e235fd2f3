// A field the program puts the keyboard into has its text selected: the
// code typed next replaces it.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

namespace {

using namespace gdlumo_fora;

class GdlumoForaCampoSelecionado : public ComDeclaracao {};

// Raça/Cor typed over with a code the table lacks and left through its
// "..." button: the box, then the keyboard in Raça/Cor, where another code
// typed takes its place and its description.
TEST_F(GdlumoForaCampoSelecionado, OCodigoRecusadoVoltaSelecionadoEOSeguinteOSubstitui) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  AbreEmpregado(p);
  Ate(p, "Raça/Cor");
  p.Digita("3");
  p.Teclas({"Tab", "Tab"});
  const fora::Caixa c = p.EsperaCaixa();
  EXPECT_EQ(c.Texto(), "Raça/cor não encontrada na tabela.");
  p.Tecla("Return");
  Em(p, "Raça/Cor after the box", Texto("Raça/Cor"));
  p.Digita("1");
  const fora::No janela = *p.Ativa();
  const fora::No* raca = janela.Busca(Texto("Raça/Cor"));
  ASSERT_TRUE(raca) << janela.Desenho();
  EXPECT_EQ(raca->texto, "1");
  // Taken: Tab goes on past its button to the disability answer, no box.
  p.Teclas({"Tab", "Tab"});
  Em(p, "the disability answer after the code taken", Chamado("radio button", "Não"));
}

// The establishment's activity chosen in its pick window: the keyboard goes
// on to the legal nature, where another code typed replaces the one shown.
TEST_F(GdlumoForaCampoSelecionado, DepoisDaEscolhaDaAtividadeANaturezaSeSubstitui) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  AbreEstabelecimento(p);
  p.Tecla("Ctrl+Next");
  Em(p, "the activity on the economic page", Texto("Atividade Econômica (CNAE)"));
  p.Tecla("Tab");
  Em(p, "the activity's \"...\"", Chamado("push button", "..."));
  p.Tecla("Return");
  p.EsperaAtiva([](const fora::No& a) { return a.nome.rfind("Relação de Atividades Econômicas", 0) == 0; },
                "the activities' pick window");
  p.Teclas({"Down", "Return"});
  Em(p, "the legal nature after the pick", Texto("Natureza Jurídica"));
  p.Digita("2135");
  const fora::No janela = *p.Ativa();
  const fora::No* natureza = janela.Busca(Texto("Natureza Jurídica"));
  ASSERT_TRUE(natureza) << janela.Desenho();
  EXPECT_EQ(natureza->texto, "213-5");
}

} // namespace
