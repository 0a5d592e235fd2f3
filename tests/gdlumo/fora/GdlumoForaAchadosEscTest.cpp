// Esc in the windows where the clerk names a file, or starts a new
// declaration, asks before throwing away what was typed there; "Não" keeps
// the window and the text, "Sim" closes it.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace gdlumo_fora;

// Compared whole with the box's text, once before "Não" and once before "Sim", so a changed comma
// fails the test as a missing box does.
constexpr const char* kPergunta = "As informações não salvas serão perdidas. Deseja sair?";

// The title is matched by its start only, so text after "GDLumo2009" does not matter.
bool Principal(const fora::No& a) { return a.papel == "frame" && a.nome.rfind("GDLumo2009", 0) == 0; }

// One row of the table: how to open the window, how to know it, and what to type there. `titulo`
// is a prefix, and `digitado` must still be in the field after "Não".
struct Janela {
  const char* nome;
  std::vector<const char*> teclas;   // from the main window
  const char* titulo;                // its title starts so
  // A function for each row because "Nova Declaração" needs its CNPJ choice made before the number
  // can be typed.
  std::function<void(fora::Programa&)> aoCampo;  // the keyboard to the box typed in
  const char* digitado;
};

// Presses no key: it holds only for windows that open with the keyboard already in an editable
// box.
void AoCaminho(fora::Programa& p) {
  p.EsperaFoco([](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); }, "the file's path");
}

class GdlumoForaAchadosEsc : public ComDeclaracao {};

// The rows share one run of the program, so each must end back at the main window, where the next
// row's keys start.
TEST_F(GdlumoForaAchadosEsc, OQueFoiDigitadoPerguntaAntesDeSairNaoMantemSimFecha) {
  const std::vector<Janela> janelas = {
      {"the analyser", {"Alt+A"}, "Assistente para Analisar um arquivo LUMO", AoCaminho, "lumo.txt"},
      {"the partition", {"Alt+U", "p"}, "Assistente para Particionar Arquivo", AoCaminho, "lumo.txt"},
      {"the import of the year before", {"Alt+D", "p", "Return"},
       "Assistente para Importação de Estabelecimentos (Declaração Ano-Base Anterior", AoCaminho, "lumo.txt"},
      {"the import of this year", {"Alt+D", "p", "Down", "Return"},
       "Assistente para Importação de Estabelecimentos (Declaração Ano-Base Atual", AoCaminho, "lumo.txt"},
      {"the file's query", {"Alt+D", "c"}, "Consulta Arquivo do Ano-Base", AoCaminho, "lumo.txt"},
      {"the new declaration", {"Alt+D", "n"}, "GDLumo - Nova Declaração",
       [](fora::Programa& p) {
         // Space ticks CNPJ first, and the next Tab must then land on the number's box.
         Em(p, "the CNPJ choice", Chamado("radio button", "CNPJ"));
         p.Teclas({"space", "Tab"});
         Em(p, "CNPJ/CEI", Texto("CNPJ/CEI"));
       },
       "1122"},
  };
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  for (const Janela& j : janelas) {
    SCOPED_TRACE(j.nome);
    const std::string titulo = j.titulo;
    const auto estaJanela = [&](const fora::No& a) { return a.nome.rfind(titulo, 0) == 0; };
    for (const char* t : j.teclas) p.Tecla(t);
    p.EsperaAtiva(estaJanela, j.nome);
    j.aoCampo(p);
    p.Digita(j.digitado);
    p.Tecla("Escape");
    // Either outcome ends the wait, so a window that closes without asking is reported at once and
    // not as a wait that ran out.
    const fora::No depois =
        p.EsperaAtiva([&](const fora::No& a) { return a.papel == "alert" || Principal(a); }, "a box, or the main window");
    // The main window is already in front here, so the next row can start and one failure does not
    // hide the others.
    if (depois.papel != "alert") {
      ADD_FAILURE() << "Esc closed " << j.nome << " with \"" << j.digitado << "\" typed, no question";
      continue;
    }
    const fora::Caixa c = p.EsperaCaixa();
    EXPECT_EQ(c.Texto(), kPergunta);
    EXPECT_EQ(c.botoes, (std::vector<std::string>{"Sim", "Não"}));
    p.Tecla("Alt+N");
    // The typed characters are looked for inside the field's text, so what the box shows before or
    // after them does not fail the check.
    const fora::No campo = p.EsperaFoco([](const fora::No& n) { return n.papel == "text"; }, "the box after \"Não\"");
    EXPECT_NE(campo.texto.find(j.digitado), std::string::npos) << campo.nome << ": \"" << campo.texto << "\"";
    EXPECT_TRUE(estaJanela(*p.Ativa()));
    // The second Esc must ask again: "Não" has to leave the text counted as unsaved, not merely
    // visible.
    p.Tecla("Escape");
    Responde(p, kPergunta, "Alt+S");
    Abre(p, false);
  }
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

} // namespace
