// A command of the main menu bar itself ("Analisador") leaves the bar as
// it was: its title is not shown as chosen under the wizard it opens.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gdlumo_fora;

bool Assistente(const fora::No& a) { return a.nome.rfind("Assistente para Analisar um arquivo LUMO", 0) == 0; }

// The states of the bar's title "Analisador" in the main window.
std::vector<std::string> EstadosDoTitulo(fora::Programa& p) {
  for (const fora::No& j : p.Arvore())
    if (j.papel == "frame" && j.nome.rfind("GDLumo2009", 0) == 0)
      if (const fora::No* m = j.Com("menu item", "Analisador")) return m->estados;
  throw fora::Falha("no title \"Analisador\" on the main window's bar");
}

class GdlumoForaAchadosMenu : public ComDeclaracao {};

TEST_F(GdlumoForaAchadosMenu, OTituloDoAnalisadorNaoFicaEscolhidoSobOAssistente) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  const std::vector<std::string> antes = EstadosDoTitulo(p);
  // Its letter, and the bar walked by arrows as the keyboard sweep does.
  for (const std::vector<const char*>& teclas : {std::vector<const char*>{"Alt+A"},
                                                 std::vector<const char*>{"Alt_L", "Right", "Return"}}) {
    SCOPED_TRACE(teclas.front());
    for (const char* t : teclas) p.Tecla(t);
    p.EsperaAtiva(Assistente, "the analyser's wizard");
    p.Sincroniza();
    EXPECT_EQ(EstadosDoTitulo(p), antes);
    p.Tecla("Escape");
    Abre(p, false);
  }
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

} // namespace
