// The program changes its environment only while it has one thread: a
// change made while another runs races that thread's reads (getenv takes no
// lock; the toolkit's threads and the engine's read it). Its folder lies on
// no drive, so its start gives it one and passes it on in the environment.
#include "VeskFora.h"

#include "support/fora/MudancasAmbiente.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(VeskForaAmbiente, MudaSoAntesDeHaverOutraLinha) {
  fora::Instalacao i("vesk2010");
  const fora::MudancasAmbiente mudancas(i.Raiz() / "ambiente.txt");
  {
    fora::Tela tela;
    fora::Programa::Opcoes opcoes;
    opcoes.ambiente = mudancas.Ambiente(AMBIENTE_MUDADO);
    fora::Programa p(i, tela, opcoes);
    p.EsperaJanela("Vesk 2010");
    p.Sinal(SIGTERM);
    p.EsperaFim();
  }
  const std::string lidas = mudancas.Texto();
  // The drive given to the program folder reached the environment.
  EXPECT_NE(lidas.find("setenv SUITE_DRIVES "), std::string::npos) << lidas;
  EXPECT_TRUE(lidas.starts_with("carregada ")) << lidas;
  EXPECT_EQ(mudancas.ComOutrasLinhas(), std::vector<std::string>{}) << lidas;
}

} // namespace
