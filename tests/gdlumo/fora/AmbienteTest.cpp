// The program changes its environment only while it has one thread: a
// change made while another runs races that thread's reads (getenv takes no
// lock; the toolkit's threads read it).
#include "GdlumoFora.h"

#include "support/fora/MudancasAmbiente.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(GdlumoForaAmbiente, MudaSoAntesDeHaverOutraLinha) {
  fora::Instalacao i("gdlumo");
  const fora::MudancasAmbiente mudancas(i.Raiz() / "ambiente.txt");
  {
    fora::Tela tela;
    fora::Programa::Opcoes opcoes;
    opcoes.ambiente = mudancas.Ambiente(AMBIENTE_MUDADO);
    fora::Programa p(i, tela, opcoes);
    p.EsperaJanela("GDLumo2009");
    p.Sinal(SIGTERM);
    p.EsperaFim();
  }
  const std::string lidas = mudancas.Texto();
  EXPECT_TRUE(lidas.starts_with("carregada ")) << lidas;
  EXPECT_EQ(mudancas.ComOutrasLinhas(), std::vector<std::string>{}) << lidas;
}

} // namespace
