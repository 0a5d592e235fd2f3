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

class GdlumoForaVarredura : public ComDeclaracao {};

std::string Linhas(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += "  " + l + "\n";
  return s;
}

bool Principal(const fora::No& a) { return a.papel == "frame" && a.nome.rfind("GDLumo2009", 0) == 0; }

TEST_F(GdlumoForaVarredura, CadaJanelaAlcancadaPeloTecladoSegueAsRegras) {
  const varredura::Reconhecedor r(varredura::InventarioDe("gdlumo"));
  varredura::Resultado resultado;
  std::cout << "Inventory: " << r.Classes().size() << " windows\n";

  // The first start's useful information, on a program of its own.
  fora::EmParalelo({{"the first start", [&] {
                       fora::Instalacao i("gdlumo");
                       fora::Tela tela;
                       fora::Programa p(i, tela);
                       p.EsperaAtiva([](const fora::No& a) { return a.papel == "dialog"; }, "the useful information");
                       varredura::Varredura v(p, r, resultado, Principal);
                       v.Confere("the first start");
                     }}});

  varredura::Roteiro roteiro;
  roteiro.instalacao = [] { return Copia(); };
  roteiro.abre = [](fora::Programa& p) { Abre(p, false); };
  roteiro.naoSeguidos = {{"Declaração > Sair", "ends the program; the ends have tests of their own"}};
  roteiro.buscas = {"GDLumo - Informações Referentes aos Estabelecimentos",
                    "GDLumo - Informações Referentes aos Empregados / Servidores"};
  varredura::Percorre(roteiro, r, resultado);

  std::string vistas;
  for (const varredura::Vista& v : resultado.Vistas()) {
    vistas += "  " + (v.classe.empty() ? "?" : v.classe) + " \"" + v.titulo + "\" <- " + v.caminho;
    for (std::size_t k = 0; k < v.textos.size() && k < 3; ++k) vistas += (k ? ", \"" : " [by \"") + v.textos[k] + "\"";
    vistas += v.textos.empty() ? "\n" : "]\n";
  }
  std::cout << "Windows met:\n" << vistas;
  std::cout << "Rules broken:\n" << Linhas(resultado.Falhas());
  EXPECT_EQ(resultado.Falhas(), std::vector<std::string>{}) << Linhas(resultado.Detalhes());
  const std::map<std::string, std::string> semVarredura = {
      {"TfmPesq", "the satisfaction survey: its command on the menu bar is hidden in the state swept"},
      // Met and checked, but not told apart by their texts:
      {"TfmSemEmpregados", "\"GDLumo2009 - Declaração Sem Empregados\" (Declaração > Nova... > the choice \"Sem Empregados\")"},
      {"TfmVerInco00", "the verification wizard's first page (Declaração > Verificar Inconsistências das Declarações ...)"}};
  const auto faltam = varredura::NaoAlcancadas(r, resultado, semVarredura);
  EXPECT_EQ(faltam, std::vector<std::string>{}) << "windows of the inventory the sweep never reached:\n"
                                                << Linhas(faltam);
}

} // namespace
