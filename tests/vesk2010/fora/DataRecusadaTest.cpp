// A date the extinction's event refuses, typed and then another page asked
// for by its Alt letter: the box says why once, the keyboard is back in the
// date on the same page, and a valid date then lets the clerk go on.
#include "VeskFora.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk_fora;

class VeskForaDataRecusada : public ComDeclaracao {};

TEST_F(VeskForaDataRecusada, AOutraPaginaEsperaADataValida) {
  auto i = Copia();
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    Abre(p, false);
    AbreDeclaracao(p);
    p.Tecla("Alt+I");
    Em(p, "the company's name on Informações", Chamado("text", "Nome empresarial"));
    p.TabAte(Descrito("Assinale \"não\" quando a empresa não estiver enquadrada nos casos de extinção"),
             "the extinction's answer", 20);
    p.Tecla("Left");
    const auto data = [](const fora::No& n) { return n.papel == "text" && n.texto.find('/') == 2; };
    p.TabAte([](const fora::No& n) { return n.papel == "text" && n.texto == "//"; }, "the event's date");
    p.Digita("31132009");
    p.Tecla("Alt+B");
    const fora::Caixa c = p.EsperaCaixa();
    EXPECT_EQ(c.Texto(), "Data do evento inválida.");
    p.Tecla("Return");
    // Back in the date on Informações, with no box after it.
    EXPECT_EQ(Em(p, "the refused date, the box answered", data).texto, "31/13/2009");
    EXPECT_FALSE(p.CaixaAberta());
    p.Digita("15062009");
    p.Tecla("Alt+B");
    Em(p, "the withholding code on Beneficiários", Descrito("Código de Retenção"));
    p.Tecla("Ctrl+F");
    p.EsperaJanela([](const fora::JanelaX& j) { return j.visivel && j.titulo == "Vesk 2010 - Versão 1.0"; },
                   "the main window with no declaration open");
    EXPECT_EQ(Sai(p), fora::Fim{});
  }
  EXPECT_EQ(fora::Isql(Declaracao(*i), "SELECT DATA_EVENTO FROM VESKS"),
            (std::vector<fora::Linha>{{{"DATA_EVENTO", "2009-06-15"}}}));
}

} // namespace
