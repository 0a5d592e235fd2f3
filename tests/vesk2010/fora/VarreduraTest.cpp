// The keyboard sweep of the withholding-tax program on the optimised
// program, real keys, read through the accessibility bus: every window of
// its inventory reached, each keeping the rules a keyboard clerk relies on
// (support/fora/varredura/Varredura.h).
#include "VeskFora.h"

#include "support/fora/varredura/Inventarios.h"
#include "support/fora/varredura/Varredura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

using namespace vesk_fora;

// Drives the program by keys through a series of sweeps that gather their findings in one
// Resultado, and judges them at the end. The tips and the start window are swept first, then the
// menus as a Roteiro describes them, then the analyser's menu through an altered copy of that
// Roteiro. The rules must show no failure, and each class known to the Reconhecedor must have been
// met or be listed with a reason. That last check depends on the earlier sweeps having filled the
// shared result.
class VeskForaVarredura : public ComDeclaracao {};

std::string Linhas(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += "  " + l + "\n";
  return s;
}

TEST_F(VeskForaVarredura, CadaJanelaAlcancadaPeloTecladoSegueAsRegras) {
  const varredura::Reconhecedor r(varredura::InventarioDe("vesk2010"));
  varredura::Resultado resultado;
  std::cout << "Inventory: " << r.Classes().size() << " windows\n";

  // The first start's tips, then the start window, each on a program of its own.
  fora::EmParalelo({{"the tips",
                     [&] {
                       // A fresh folder is needed here: in the model behind Copia() the tips have
                       // already been put away for good.
                       fora::Instalacao i("vesk2010");
                       fora::Tela tela;
                       fora::Programa p(i, tela);
                       p.EsperaAtiva([](const fora::No& a) { return a.nome == "Dicas"; }, "the tips");
                       varredura::Varredura v(p, r, resultado, [](const fora::No& a) { return a.papel == "frame"; });
                       v.Confere("the first start");
                     }},
                    {"the start window", [&] {
                       auto i = Copia();
                       fora::Tela tela;
                       fora::Programa p(*i, tela);
                       // The copy comes from a finished job, so no tips are awaited and the start
                       // window is the dialog that comes up.
                       Abre(p, false);
                       p.EsperaAtiva([](const fora::No& a) { return a.papel == "dialog"; }, "the start window");
                       varredura::Varredura v(p, r, resultado, [](const fora::No& a) { return a.papel == "frame"; });
                       v.buscas = {"Vesk 2010"};
                       v.Confere("the start");
                     }}});

  varredura::Roteiro roteiro;
  // A function and not a ready installation, so a new copy of the model can be made for each
  // program started.
  roteiro.instalacao = [] { return Copia(); };
  // Brings a program to the common starting point. The wait at the end keeps the first menu keys
  // from going to the start window while it is still closing.
  roteiro.abre = [](fora::Programa& p) {
    Abre(p, false);
    AbreDeclaracao(p);
    p.EsperaAtiva([](const fora::No& a) { return a.papel == "frame"; }, "the declaration's window");
  };
  // Each key is the menu's title and the item's, joined by " > " as the clerk sees them, and the
  // value says why the item is not followed.
  roteiro.naoSeguidos = {
      {"Declaração > Fechar", "closes the declaration, with no window of its own"},
      {"Ferramentas > Habilitar analisador", "a setting kept (the analyser's menu, swept below in that state)"},
      {"Ferramentas > Sincronizar o comprovante de rendimentos", "a setting ticked on and off"},
      {"Ferramentas > Cópia de segurança automática", "a setting ticked on and off"},
      {"Ferramentas > Mostra apresentação Vesk", "a setting ticked on and off"},
      {"Ferramentas > Atualizar o resumo da declaração",
       "its one window is a progress that closes itself once the summary is made: seen or not as the machine is fast"}};
  roteiro.buscas = {"Abrir declaração", "Excluir declaração", "Pesquisar"};
  roteiro.escProprio = {
      {"Calculadora", "Esc is the calculator's clear key, as on a desk calculator (a second one clears its memory)"}};
  varredura::Percorre(roteiro, r, resultado);

  // The analyser's menu, once the clerk turned it on.
  varredura::Roteiro analisador = roteiro;
  // The copy keeps the exclusions, searches and Esc exception set above; only the state's name,
  // the menus and the way of opening change.
  analisador.estado = "the analyser on";
  analisador.soMenus = {"Analisador"};
  // Opens the declaration as the first run does, then turns the analyser on unless its menu is
  // already in the bar.
  analisador.abre = [&](fora::Programa& p) {
    roteiro.abre(p);
    // A result of its own, dropped on return, so that this preparatory step adds nothing to the
    // findings being judged.
    varredura::Resultado ligando;
    varredura::Varredura v(p, r, ligando, [](const fora::No& a) { return a.papel == "frame" && a.Com("menu bar"); });
    const auto menus = v.Menus();
    if (std::find(menus.begin(), menus.end(), "Analisador") != menus.end()) return;  // kept from before
    const auto ferramentas = std::find(menus.begin(), menus.end(), "Ferramentas");
    if (ferramentas == menus.end()) throw fora::Falha("no menu Ferramentas");
    // The menu is given by its place in the bar counted from 0, so a fourth menu would be 3. It is
    // worked out from the bar as read, which keeps the step right if menus are added before it.
    v.Segue(static_cast<int>(ferramentas - menus.begin()), "Ferramentas", {"Habilitar analisador"});
    p.EsperaAtiva([](const fora::No& a) { return a.papel == "frame" && a.Com("menu bar"); }, "the main window");
  };
  varredura::Percorre(analisador, r, resultado);

  std::string vistas;
  for (const varredura::Vista& v : resultado.Vistas()) {
    vistas += "  " + (v.classe.empty() ? "?" : v.classe) + " \"" + v.titulo + "\" <- " + v.caminho;
    // At most three texts are shown. The first opens the bracket and the others follow a comma, so
    // texts A and B give [by "A", "B"]; with no text there is no bracket to close.
    for (std::size_t k = 0; k < v.textos.size() && k < 3; ++k) vistas += (k ? ", \"" : " [by \"") + v.textos[k] + "\"";
    vistas += v.textos.empty() ? "\n" : "]\n";
  }
  std::cout << "Windows met:\n" << vistas;
  std::cout << "Rules kept otherwise, with why:\n" << Linhas(resultado.Excecoes());
  std::cout << "Rules broken:\n" << Linhas(resultado.Falhas());
  // A failure here does not stop the test, so the windows never reached are still reported in the
  // same run.
  EXPECT_EQ(resultado.Falhas(), std::vector<std::string>{}) << Linhas(resultado.Detalhes());
  // The keys are class names as the inventory spells them. TFoCalculaResumo goes with the
  // "Atualizar o resumo da declaração" item left out above, so the two entries should change
  // together.
  const std::map<std::string, std::string> semVarredura = {
      {"TFoDescomprimeDeclaracao", "a progress window while an archived declaration is unpacked: gone before keys reach it"},
      {"TFoCalculaResumo", "a progress window that closes itself once the summary is made: met or not as the machine is fast"},
      {"TFormCopSegAuto", "shown as the program ends with the automatic backup on; the ends have tests of their own"},
      // Met and checked, but not told apart by their texts:
      {"TFoAbreDeclaracao", "\"Abrir declaração\" (Declaração > Abrir...): its texts are the catalogue list's"},
      {"TFoAssistGeracao", "\"Gravação da declaração\": title and texts shared with the analyser's recording"},
      {"TFoAssistGeraAnalise", "the analyser's \"Gravação da declaração\": shared with the declaration's recording"},
      {"TFoAssistRelatoriosAnalisa", "the analyser's \"Imprimir - ...\" (Analisador > Imprimir > ...): they open on the "
                                     "declarations' search, whose texts the transmission wizard's source holds too"}};
  const auto faltam = varredura::NaoAlcancadas(r, resultado, semVarredura);
  EXPECT_EQ(faltam, std::vector<std::string>{}) << "windows of the inventory the sweep never reached:\n"
                                                << Linhas(faltam);
}

} // namespace
