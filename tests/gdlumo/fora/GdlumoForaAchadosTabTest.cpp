// Tab walks out of the wizards' check lists of establishments and comes
// back to them: every control of the page, in reading order, no trap.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gdlumo_fora;

class GdlumoForaAchadosTab : public ComDeclaracao {};

// Role and quoted name in one string, such as push button "Cancelar", so a whole walk of Tab stops
// compares as a list and a failure shows where it went astray.
std::string Onde(fora::Programa& p) {
  const auto f = p.Focado();
  return f ? f->papel + " \"" + f->nome + "\"" : "nowhere";
}

TEST_F(GdlumoForaAchadosTab, TabSaiDaListaDeEmpresasEVolta) {
  struct Assistente {
    const char* nome;
    std::vector<const char*> teclas;
    const char* titulo;
  };
  const std::vector<Assistente> assistentes = {
      {"the verification wizard", {"Alt+D", "v"}, "Assistente para Verificar Inconsistências das Declarações"},
      {"the recording wizard", {"Alt+D", "g"}, "Assistente para Gravação"},
  };
  // Has no closing quote on purpose: it is compared as a prefix, and the item's name may go on
  // after the number.
  const std::string empresa = "list item \"11.222.333/0001-81";
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  for (const Assistente& a : assistentes) {
    SCOPED_TRACE(a.nome);
    for (const char* t : a.teclas) p.Tecla(t);
    // Enter presses "Avançar >" only while the keyboard is on it, so the focus is waited for
    // first.
    Em(p, "\"Avançar >\" on the first page", Chamado("push button", "Avançar >"));
    p.Tecla("Return");
    p.EsperaAtiva([](const fora::No& j) { return j.Com("list") != nullptr; }, "the list of establishments");
    p.TabAte([](const fora::No& n) { return n.papel == "list"; }, "the list");
    std::vector<std::string> paradas;
    // Four controls stand outside the list, so the fifth Tab has to be back in it.
    for (int k = 0; k < 5; ++k) {
      p.Tecla("Tab");
      paradas.push_back(Onde(p));
    }
    // The last place is filled with the stop itself and so matches here; the next check judges it
    // by its prefix.
    EXPECT_EQ(paradas, (std::vector<std::string>{"check box \"Seleciona / Desmarca todas as empresas.\"",
                                                 "push button \"< Voltar\"", "push button \"Avançar >\"",
                                                 "push button \"Cancelar\"", paradas.back()}));
    EXPECT_EQ(paradas.back().rfind(empresa, 0), 0u) << paradas.back();
    p.Tecla("Escape");
    Abre(p, false);
  }
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

} // namespace
