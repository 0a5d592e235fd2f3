// A code refused as it is left gives the keyboard back to its field with
// the code selected: the code typed next replaces it.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

namespace {

using namespace gdlumo_fora;

class GdlumoForaRecusa : public ComDeclaracao {};

// Raça/Cor typed over with a code the table lacks and left through its
// "..." button: the box, then the keyboard in Raça/Cor, where another code
// typed takes its place and its description.
TEST_F(GdlumoForaRecusa, OCodigoRecusadoVoltaSelecionadoEOSeguinteOSubstitui) {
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
  p.Teclas({"Tab", "Tab"});
  EXPECT_FALSE(p.CaixaAberta()) << p.CaixaAberta()->Texto();
}

} // namespace
