// How the program ends, from outside: a value typed and not yet confirmed
// is kept when the session ends the program (SIGTERM).
#include "VeskFora.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace vesk_fora;

class VeskForaFim : public ComDeclaracao {};

TEST_F(VeskForaFim, SigtermGuardaOValorDigitadoNaCelula) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  NaRendaDeJaneiro(p);
  p.Digita("7777");
  p.Sinal(SIGTERM);
  const fora::Fim fim = p.EsperaFim();
  EXPECT_EQ(fim, fora::Fim{}) << fim.Descreve() << "\n" << p.Saida();
  EXPECT_EQ(Item(*i).at("REND_01"), "7777.0000");
}

} // namespace
