// A value pasted from the clipboard into the months' grid, as a clerk
// copies it from a spreadsheet or a mail, is taken as written.
#include "VeskFora.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk_fora;

class VeskForaColagem : public ComDeclaracao {
protected:
  // texto pasted into March's income, the cell left with Up and the
  // declaration closed (which keeps it): what the cell then showed, and
  // what the database holds.
  std::pair<std::string, std::string> ColaEmMarco(const std::string& texto) {
    auto i = Copia();
    std::string mostrado;
    {
      fora::Tela tela;
      fora::Programa p(*i, tela);
      Abre(p, false);
      NaRendaDeJaneiro(p);
      p.Teclas({"Down", "Down"});
      tela.Copia(texto);
      p.Teclas({"Ctrl+V", "Up"});
      const auto ativa = p.Ativa();
      const fora::No* grade =
          ativa ? ativa->Busca([](const fora::No& n) { return n.papel == "table" && n.Tem("focused"); }) : nullptr;
      const fora::No* marco = grade ? Celula(*grade, "Março", "Rendimento Tributável") : nullptr;
      if (marco) mostrado = marco->nome;
      p.Tecla("Ctrl+F");
      p.EsperaJanela([](const fora::JanelaX& j) { return j.visivel && j.titulo == "Vesk 2010 - Versão 1.0"; },
                     "the main window with no declaration open");
      EXPECT_EQ(Sai(p), fora::Fim{});
    }
    return {mostrado, Item(*i).at("REND_03")};
  }
};

TEST_F(VeskForaColagem, UmValorEscritoComoOProgramaMostraEntraComoEscrito) {
  const auto [mostrado, gravado] = ColaEmMarco("1.234,56");
  EXPECT_EQ(mostrado, "1.234,56");
  EXPECT_EQ(gravado, "1234.5600");
}

} // namespace
