// How the program ends, from outside: what was typed and not yet confirmed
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

// A new declaration's name, typed on and not left.
TEST(VeskForaFimTexto, SigtermGuardaONomeDigitado) {
  fora::Instalacao i("vesk2010");
  {
    fora::Tela tela;
    fora::Programa p(i, tela);
    p.EsperaJanela("Vesk 2010");
    p.EsperaAtiva([](const fora::No& a) { return a.nome == "Dicas"; }, "the tips");
    p.Teclas({"space", "Escape"});  // the tips put away for good
    p.EsperaFoco([](const fora::No& n) { return n.nome == "Criar uma nova declaração"; }, "the start");
    p.Tecla("Return");
    p.EsperaFoco([](const fora::No& n) { return n.papel == "text"; }, "the CPF/CNPJ");
    p.Digita("11222333000181");
    p.Teclas({"Tab", "Tab"});
    p.Digita("EMPRESA LTDA");
    p.Tecla("Return");
    p.EsperaFoco([](const fora::No& n) { return n.nome == "Nome empresarial"; }, "the name");
    p.Tecla("End");
    p.Digita(" NOVA");
    p.Sinal(SIGTERM);
    EXPECT_EQ(p.EsperaFim(), fora::Fim{});
  }
  EXPECT_EQ(fora::Isql(i.Pasta() / "DADOS" / "Vesk.FDB", "SELECT NM_NM_EMPR FROM VESKS"),
            (std::vector<fora::Linha>{{{"NM_NM_EMPR", "EMPRESA LTDA NOVA"}}}));
}

} // namespace
