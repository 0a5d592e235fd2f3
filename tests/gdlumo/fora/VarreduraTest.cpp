// The keyboard sweep of the labour-registry program on the optimised
// program, real keys, read through the accessibility bus: every window of
// its inventory reached, each keeping the rules a keyboard clerk relies on
// (support/fora/varredura/Varredura.h).
#include "GdlumoFora.h"

#include "support/fora/varredura/Inventarios.h"
#include "support/fora/varredura/Varredura.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace gdlumo_fora;

class GdlumoForaVarredura : public ComDeclaracao {
public:
  using ComDeclaracao::Copia;
};

std::string Linhas(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += "  " + l + "\n";
  return s;
}

bool Principal(const fora::No& a) { return a.papel == "frame" && a.nome.rfind("GDLumo2009", 0) == 0; }

// The rules a window breaks by design, each with why; printed when met.
std::vector<varredura::Excecao> Excecoes() {
  const std::string primeiroFoco = "the first focus is on the first field or the first control";
  return {
      {"GDLumo - Informações úteis", "Esc closes the window",
       "at the first start the notice stays up for its six-second countdown; \"Ok\" puts it away after", "",
       "the first start"},
      {"GDLumo - Informações úteis", "the window can be closed",
       "at the first start the notice stays up for its six-second countdown; \"Ok\" puts it away after", "",
       "the first start"},
      {"GDLumo - Informações úteis", primeiroFoco,
       "from the Ajuda menu its \"Ok\" is enabled at once and has the keyboard, as the countdown leaves it at the "
       "first start, so that Enter puts the notice away; the tick is one Shift+Tab back",
       "on push button \"Ok\"", "Ajuda > Informações Úteis"},
      {"Assistente para Verificar Inconsistências das Declarações", primeiroFoco,
       "the page of establishments opens on \"Avançar >\": Enter verifies those ticked, and the list is one Tab away",
       "on push button \"Avançar >\""},
      {"Assistente para Imprimir Declaração", primeiroFoco,
       "its last page opens on \"Visualizar Relatório\": Enter shows the report the pages before chose",
       "on push button \"Visualizar Relatório\""},
      {"GDLumo - Informações Referentes ao Estabelecimento", primeiroFoco,
       "opens on the street of its first page: the registration, name and type above it were given in \"Nova "
       "Declaração\", and the clerk's work starts at the address",
       "on text \"Logradouro"},
      {"Visualização do Relatório", primeiroFoco,
       "the report's pages have the keyboard as it opens (Page Up, Page Down, the arrows), shown by their frame; "
       "its buttons above are Tab stops with their letters",
       "on filler"},
      {"Ajuda > Layout Arquivo LUMO > Emitir Cartela", "the command opens a window with the keyboard",
       "prints the file layout straight to the printer: no window is meant to come"},
  };
}

// The sweep of the whole program, once for both cases: it takes minutes.
struct Varrida {
  varredura::Reconhecedor r{varredura::InventarioDe("gdlumo")};
  varredura::Resultado resultado{Excecoes()};
};

const Varrida& Varre() {
  // Left to the end of the process: both cases read it.
  static const Varrida* const feita = [] {
    auto* v = new Varrida;
    std::cout << "Inventory: " << v->r.Classes().size() << " windows\n";

    // The first start's useful information, on a program of its own.
    fora::EmParalelo({{"the first start", [&] {
                         fora::Instalacao i("gdlumo");
                         fora::Tela tela;
                         fora::Programa p(i, tela);
                         p.EsperaAtiva([](const fora::No& a) { return a.papel == "dialog"; }, "the useful information");
                         varredura::Varredura vr(p, v->r, v->resultado, Principal);
                         vr.Confere("the first start");
                       }}});

    varredura::Roteiro roteiro;
    roteiro.instalacao = [] { return GdlumoForaVarredura::Copia(); };
    roteiro.abre = [](fora::Programa& p) { Abre(p, false); };
    roteiro.naoSeguidos = {{"Declaração > Sair", "ends the program; the ends have tests of their own"}};
    roteiro.buscas = {"GDLumo - Informações Referentes aos Estabelecimentos",
                      "GDLumo - Informações Referentes aos Empregados / Servidores",
                      // A pick window's first field finds a row: "Localizar:".
                      "Relação de Unidades da Federação"};
    varredura::Percorre(roteiro, v->r, v->resultado);

    std::string vistas;
    for (const varredura::Vista& w : v->resultado.Vistas()) {
      vistas += "  " + (w.classe.empty() ? "?" : w.classe) + " \"" + w.titulo + "\" <- " + w.caminho;
      for (std::size_t k = 0; k < w.textos.size() && k < 3; ++k) vistas += (k ? ", \"" : " [by \"") + w.textos[k] + "\"";
      vistas += w.textos.empty() ? "\n" : "]\n";
    }
    std::cout << "Windows met:\n" << vistas;
    std::cout << "Rules broken by design, each with why:\n" << Linhas(v->resultado.Excecoes());
    std::cout << "Rules broken:\n" << Linhas(v->resultado.Falhas());
    return v;
  }();
  return *feita;
}

TEST_F(GdlumoForaVarredura, CadaJanelaAlcancadaPeloTecladoSegueAsRegras) {
  const Varrida& v = Varre();
  EXPECT_EQ(v.resultado.Falhas(), std::vector<std::string>{}) << Linhas(v.resultado.Detalhes());
}

TEST_F(GdlumoForaVarredura, CadaJanelaDoInventarioEAlcancada) {
  const Varrida& v = Varre();
  const std::map<std::string, std::string> semVarredura = {
      {"TfmPesq", "the satisfaction survey: its command on the menu bar is hidden in the state swept"},
      // Met and checked, but not told apart by their texts:
      {"TfmSemEmpregados", "\"GDLumo2009 - Declaração Sem Empregados\" (Declaração > Nova... > the choice \"Sem Empregados\")"},
      {"TfmVerInco00", "the verification wizard's first page (Declaração > Verificar Inconsistências das Declarações ...)"}};
  const auto faltam = varredura::NaoAlcancadas(v.r, v.resultado, semVarredura);
  EXPECT_EQ(faltam, std::vector<std::string>{}) << "windows of the inventory the sweep never reached:\n"
                                                << Linhas(faltam);
}

} // namespace
