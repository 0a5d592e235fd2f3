// The establishment list's bulk wizards as a keyboard clerk meets them: the
// transfer's page of the new registration keeps what was typed from Esc and
// Cancelar, and Tab walks its every control, each named by its label.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace gdlumo_fora;

class GdlumoForaAchadosAssistentes : public ComDeclaracao {};

constexpr const char* kPergunta = "As informações não salvas serão perdidas. Deseja sair?";

std::function<bool(const fora::No&)> Mostra(const std::string& nome) {
  return [nome](const fora::No& a) { return a.Busca([&](const fora::No& n) { return n.nome == nome; }) != nullptr; };
}

std::string Onde(fora::Programa& p) {
  const auto f = p.Focado();
  return f ? f->papel + " \"" + f->nome + "\"" : "nowhere";
}

// Declaração > Abrir...: the establishment list, the keyboard in its rows.
void NaLista(fora::Programa& p) {
  p.Teclas({"Alt+D", "Down", "Return"});
  Em(p, "the establishment list's filter", Texto("Nome/Firma/Razão Social"));
  p.TabAte([](const fora::No& n) { return n.papel == "table"; }, "the establishment list");
}

// The transfer wizard up to its page of the new registration: the
// establishment chosen, its first employee ticked.
void AteInscricaoNova(fora::Programa& p) {
  NaLista(p);
  p.Tecla("Alt+F3");
  p.EsperaAtiva([](const fora::No& j) { return j.nome.rfind("Assistente", 0) == 0; }, "the transfer wizard");
  p.Tecla("Alt+A");
  Em(p, "the establishments of the wizard", [](const fora::No& n) { return n.papel == "combo box"; });
  p.Teclas({"Down", "Alt+A"});
  p.EsperaAtiva(Mostra("Selecione os empregados que serão transferidos e clique no botão Avançar."),
                "the employees to transfer");
  p.TabAte([](const fora::No& n) { return n.papel == "list"; }, "the employees");
  p.Teclas({"space", "Alt+A"});
  p.EsperaAtiva(Mostra("Inscrição CNPJ/CEI"), "the new registration");
  Em(p, "the new registration", [](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); });
}

TEST_F(GdlumoForaAchadosAssistentes, InscricaoNovaEscPerguntaETabPassaPorTodos) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  AteInscricaoNova(p);
  const std::string pagina = p.Ativa()->nome;

  // Esc after a number was typed asks; "Não" keeps the page and the number.
  p.Digita("1122");
  p.Tecla("Escape");
  const fora::No depois = p.EsperaAtiva([&](const fora::No& a) { return a.papel == "alert" || a.nome != pagina; },
                                        "a box, or another window");
  ASSERT_EQ(depois.papel, "alert") << "Esc closed the page with \"1122\" typed, no question: now in \"" << depois.nome
                                   << "\"";
  EXPECT_EQ(p.EsperaCaixa().Texto(), kPergunta);
  p.Tecla("Alt+N");
  const fora::No campo = p.EsperaFoco([](const fora::No& n) { return n.papel == "text"; }, "the box after \"Não\"");
  EXPECT_NE(campo.texto.find("1122"), std::string::npos) << campo.nome << ": \"" << campo.texto << "\"";

  // A valid number, then Tab: every control once, and back to the first.
  p.Tecla("Ctrl+a");
  p.Digita(kCnpj);
  std::vector<std::string> paradas;
  for (int k = 0; k < 6; ++k) {
    p.Tecla("Tab");
    if (p.CaixaAberta()) FAIL() << "a box after Tab from " << (paradas.empty() ? "the number" : paradas.back()) << ":\n"
                                << p.Descreve();
    paradas.push_back(Onde(p));
  }
  EXPECT_EQ(paradas, (std::vector<std::string>{"text \"Prefixo\"", "push button \"<Voltar\"",
                                               "push button \"Concluir\"", "push button \"Cancelar\"",
                                               paradas[4], paradas[5]}));
  EXPECT_EQ(paradas[4], "text \"Inscrição CNPJ/CEI\"");

  // Its Cancelar by its letter asks as Esc does; "Sim" closes the wizard.
  p.Tecla("Alt+a");
  Responde(p, kPergunta, "Alt+S");
  p.EsperaAtiva([](const fora::No& j) { return j.nome.rfind("Assistente", 0) != 0; }, "the list again");
  p.Tecla("Escape");
  Abre(p, false);
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

// Avançar with no establishment chosen: the box, then the keyboard in the
// list the clerk has to choose from.
TEST_F(GdlumoForaAchadosAssistentes, NenhumEstabelecimentoEscolhidoVoltaALista) {
  struct Assistente {
    const char* nome;
    std::vector<const char*> teclas;  // from the establishment list
  };
  const std::vector<Assistente> assistentes = {
      {"the transfer", {"Alt+F3"}},
      {"the change of bonds", {"Alt+F5"}},
      {"the bulk deletion", {"Menu", "Down", "Down", "Return"}},
  };
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  for (const Assistente& a : assistentes) {
    SCOPED_TRACE(a.nome);
    NaLista(p);
    for (const char* t : a.teclas) p.Tecla(t);
    p.EsperaAtiva([](const fora::No& j) { return j.nome.rfind("Assistente", 0) == 0; }, a.nome);
    p.Tecla("Alt+A");
    Em(p, "the establishments of the wizard", [](const fora::No& n) { return n.papel == "combo box"; });
    p.TabAte(Chamado("push button", "Avançar >"), "\"Avançar >\"");
    p.Tecla("space");
    EXPECT_EQ(p.EsperaCaixa().Texto(), "Nenhum estabelecimento foi selecionado.");
    p.Tecla("Return");
    p.EsperaAtiva([](const fora::No& j) { return j.papel != "alert"; }, "the page after the box");
    EXPECT_EQ(Onde(p).rfind("combo box", 0), 0u) << Onde(p);
    p.Tecla("Escape");
    p.EsperaAtiva([](const fora::No& j) { return j.nome.rfind("Assistente", 0) != 0; }, "the list again");
    p.Tecla("Escape");
    Abre(p, false);
  }
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

// Avançar with no employee ticked: the box, then the keyboard in the list to
// tick from.
TEST_F(GdlumoForaAchadosAssistentes, NenhumEmpregadoMarcadoVoltaALista) {
  struct Assistente {
    const char* nome;
    std::vector<const char*> teclas;  // from the establishment list
    std::vector<std::string> paginas;  // what the pages up to the list show
  };
  const std::vector<Assistente> assistentes = {
      {"the transfer", {"Alt+F3"}, {"Selecione os empregados que serão transferidos e clique no botão Avançar."}},
      {"the bulk deletion",
       {"Menu", "Down", "Down", "Return"},
       {"Ordenar Empregados/Servidores por",
        "Selecione os empregados/servidores que deseja excluir e clique no botão Avançar."}},
  };
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  for (const Assistente& a : assistentes) {
    SCOPED_TRACE(a.nome);
    NaLista(p);
    for (const char* t : a.teclas) p.Tecla(t);
    p.EsperaAtiva([](const fora::No& j) { return j.nome.rfind("Assistente", 0) == 0; }, a.nome);
    p.Tecla("Alt+A");
    Em(p, "the establishments of the wizard", [](const fora::No& n) { return n.papel == "combo box"; });
    p.Tecla("Down");
    for (const std::string& pagina : a.paginas) {
      p.Tecla("Alt+A");
      p.EsperaAtiva(Mostra(pagina), pagina);
    }
    p.TabAte(Chamado("push button", "Avançar >"), "\"Avançar >\"");
    p.Tecla("space");
    EXPECT_EQ(p.EsperaCaixa().Texto(), "Nenhum empregado foi marcado.");
    p.Tecla("Return");
    p.EsperaAtiva([](const fora::No& j) { return j.papel != "alert"; }, "the page after the box");
    EXPECT_EQ(Onde(p).rfind("list", 0), 0u) << Onde(p);
    p.Tecla("Escape");
    p.EsperaAtiva([](const fora::No& j) { return j.nome.rfind("Assistente", 0) != 0; }, "the list again");
    p.Tecla("Escape");
    Abre(p, false);
  }
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

} // namespace
