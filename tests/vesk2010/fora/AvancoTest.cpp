// The months' grid moves on by itself after a value's second decimal; a
// clerk who ends each value with Tab as well lands in the column aimed at.
#include "VeskFora.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk_fora;

class VeskForaAvanco : public ComDeclaracao {};

// March: the income, Tab, the official pension, Tab, the private pension
// (the deductions, their sum, take no typing).
TEST_F(VeskForaAvanco, UmTabLogoAposOAvancoDaGradeNaoPulaColuna) {
  auto i = Copia();
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    Abre(p, false);
    NaRendaDeJaneiro(p);
    p.Teclas({"Down", "Down"});
    p.Digita("10000,00");
    p.Tecla("Tab");
    p.Digita("500,00");
    p.Tecla("Tab");
    p.Digita("100,00");
    p.Tecla("Ctrl+F");
    p.EsperaJanela([](const fora::JanelaX& j) { return j.visivel && j.titulo == "Vesk 2010 - Versão 1.0"; },
                   "the main window with no declaration open");
    EXPECT_EQ(Sai(p), fora::Fim{});
  }
  const fora::Linha item = Item(*i);
  EXPECT_EQ(item.at("REND_03"), "10000.0000");
  EXPECT_EQ(item.at("PREV_03"), "500.0000");
  EXPECT_EQ(item.at("PRIV_03"), "100.0000");
  EXPECT_EQ(item.at("DEP_03"), "0.0000");
}

} // namespace
