// Windows of the withholding-tax program a keyboard clerk opens from an
// open declaration: each starts with the keyboard on its first control and
// Esc closes it ("Pesquisar", "Verificação de pendências",
// the print preview, the CNPJ-change wizard's page whose number the program
// filled in; the calculator, whose own key Esc is, by Alt+F4); a wizard page with a path typed asks before Esc throws it
// away, and after "Não" the text and the keyboard are still in the field.
#include "VeskFora.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vesk_fora;

class VeskForaAchados : public ComDeclaracao {};

bool Principal(const fora::No& a) { return a.papel == "frame" && a.Com("menu bar"); }

struct Janela {
  std::string nome;                                  // its title
  std::vector<std::string> teclas;                   // from the main window
  std::function<bool(const fora::No&)> primeiroFoco;  // where the keyboard is as it opens
  std::string primeiro;                              // that control, for a failure's message
  std::function<void(fora::Programa&)> paginas;       // to the page tried, once the window is up
  std::function<bool(const fora::No&)> pronta;        // the window done with what it does as it opens
  std::string fecha = "Escape";                      // the key that closes it
};

TEST_F(VeskForaAchados, CadaJanelaAbreNoPrimeiroControleEFechaComEsc) {
  const auto chamado = [](std::string papel, std::string nome) {
    return [papel, nome](const fora::No& n) { return n.papel == papel && n.nome == nome; };
  };
  const std::vector<Janela> janelas = {
      // Esc clears the calculator (a second one its memory), as on a desk
      // calculator; the window closes as any other.
      {"Calculadora", {"Ctrl+L"}, nullptr, "", nullptr, nullptr, "Alt+F4"},
      {"Pesquisar", {"Ctrl+S"}, nullptr, ""},
      {"Verificação de pendências", {"Ctrl+E"}, nullptr, ""},
      // Once its pages are made (an Esc before stops their making instead).
      {"Visualizar Impressão", {"Ctrl+M", "d"}, nullptr, "", nullptr,
       [](const fora::No& a) {
         return a.Busca([](const fora::No& n) {
           return n.papel == "push button" && n.nome == "Imprimir" && n.Tem("enabled");
         }) != nullptr;
       }},
      {"Sobre a Vesk 2010", {"Alt+A", "s"}, chamado("push button", "OK"), "its OK"},
      {"Configuração de página", {"Alt+D", "c"}, chamado("combo box", "Milímetros (mm)"), "its units"},
      // Its third page, the declaration's number filled in and not typed.
      {"Alteração de indicação de matriz do CNPJ", {"Alt+F", "l"}, Descrito("Número de ordem"), "the number to change",
       [](fora::Programa& p) {
         p.Tecla("Alt+A");
         Em(p, "the list of declarations", [](const fora::No& n) { return n.papel == "table"; });
         p.Tecla("Alt+A");
       }},
      {"Abrir declaração", {"Ctrl+A"}, Descrito("Informe CPF/CNPJ"), "the CPF/CNPJ of its filter"},
  };
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  AbreDeclaracao(p);
  for (const Janela& j : janelas) {
    SCOPED_TRACE(j.nome);
    p.EsperaAtiva(Principal, "the declaration's window");
    for (const std::string& t : j.teclas) p.Tecla(t);
    p.EsperaAtiva([&](const fora::No& a) { return a.nome == j.nome && (!j.pronta || j.pronta(a)); }, j.nome);
    if (j.paginas) j.paginas(p);
    if (j.primeiroFoco) {
      try {
        Em(p, j.primeiro + " of " + j.nome + " as it opens", j.primeiroFoco);
      } catch (const fora::Falha& e) {
        ADD_FAILURE() << e.what();
      }
    }
    p.Tecla(j.fecha);
    try {
      p.EsperaAtiva(Principal, "the declaration's window, " + j.nome + " closed by " + j.fecha);
    } catch (const fora::Falha& e) {
      ADD_FAILURE() << e.what();
      p.Tecla("Alt+F4");  // so that the next window is tried
    }
  }
  p.EsperaAtiva(Principal, "the declaration's window");
  EXPECT_EQ(Sai(p), fora::Fim{});
}

// A path typed on the import's file page: Esc asks; "Não" keeps the text
// and the keyboard in the field; Esc again and "Sim" close the wizard.
TEST_F(VeskForaAchados, NaImportacaoEscPerguntaAntesDeLargarOCaminhoDigitado) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  AbreDeclaracao(p);
  p.Tecla("Ctrl+I");
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Análise/importação de arquivos"; }, "the import");
  p.Tecla("Alt+A");
  // The file page starts on its first control, the choice of what to import.
  Em(p, "the choice \"Declaração\" of the file page", Chamado("radio button", "Declaração"));
  const fora::No campo = p.TabAte([](const fora::No& n) { return n.papel == "text"; }, "the file's field");
  p.Digita("/tmp/ARQUIVO.TXT");
  p.Tecla("Escape");
  const fora::Caixa c = p.EsperaCaixa();
  EXPECT_EQ(c.Texto(), "As informações não salvas serão perdidas. Deseja sair?");
  p.Tecla("Escape");  // "Não"
  const fora::No volta = Em(p, "the file's field after \"Não\"", [](const fora::No& n) { return n.papel == "text"; });
  EXPECT_EQ(volta.texto, "/tmp/ARQUIVO.TXT");
  EXPECT_EQ(volta.y, campo.y);
  p.Tecla("Escape");
  const fora::Caixa outra = p.EsperaCaixa();
  EXPECT_EQ(outra.Texto(), "As informações não salvas serão perdidas. Deseja sair?");
  p.Tecla("Alt+S");  // "Sim"
  p.EsperaAtiva(Principal, "the declaration's window, the import closed");
  EXPECT_EQ(Sai(p), fora::Fim{});
}

// The restore's pages each start on their first control (the choice made,
// then the file's field); a path typed there is not thrown away by Esc
// without a question.
TEST_F(VeskForaAchados, NaRestauracaoCadaPaginaComecaNoPrimeiroControle) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  AbreDeclaracao(p);
  p.Teclas({"Alt+F", "i", "r"});
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Restauração de cópia de segurança"; }, "the restore");
  p.Tecla("Alt+A");
  Em(p, "the choice made on the restore's second page",
     [](const fora::No& n) { return n.papel == "radio button" && n.Tem("checked"); });
  p.Tecla("Alt+A");
  Em(p, "the file's field of the restore", [](const fora::No& n) { return n.papel == "text"; });
  p.Tecla("End");
  p.Digita("X");
  p.Tecla("Escape");
  EXPECT_EQ(p.EsperaCaixa().Texto(), "As informações não salvas serão perdidas. Deseja sair?");
  p.Tecla("Escape");  // "Não"
  const fora::No campo = Em(p, "the file's field after \"Não\"", [](const fora::No& n) { return n.papel == "text"; });
  EXPECT_EQ(campo.texto.empty() ? ' ' : campo.texto.back(), 'X') << campo.texto;
  p.Tecla("Escape");
  p.EsperaCaixa();
  p.Tecla("Alt+S");  // "Sim"
  p.EsperaAtiva(Principal, "the declaration's window, the restore closed");
  EXPECT_EQ(Sai(p), fora::Fim{});
}

} // namespace

namespace {

// One beneficiary's income proof with none chosen: after the refusal, the
// keyboard is back in the CPF/CNPJ typed, its text selected, so that what
// the clerk types next replaces it; whether "Avançar" was pressed by its
// letter or by Space once Tab took the keyboard there.
TEST_F(VeskForaAchados, NoComprovanteDeUmBeneficiarioARecusaVoltaAoCpfCnpj) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  AbreDeclaracao(p);
  p.Teclas({"Ctrl+M", "c", "u"});
  const auto cpfCnpj = [](const fora::No& n) { return n.papel == "text" && n.Tem("editable"); };
  Em(p, "the CPF/CNPJ of one beneficiary's proof", cpfCnpj);
  const std::vector<std::pair<std::string, std::function<void()>>> avancos = {
      {"Alt+A", [&] { p.Tecla("Alt+A"); }},
      {"Tab to it, Space", [&] {
         p.TabAte(Chamado("push button", "Avançar"), "\"Avançar\"");
         p.Tecla("space");
       }}};
  std::string antes = "999";
  p.Digita(antes);
  for (const auto& [como, avanca] : avancos) {
    SCOPED_TRACE(como);
    avanca();
    EXPECT_EQ(p.EsperaCaixa().Texto(), "Nenhum beneficiário foi selecionado");
    p.Tecla("Return");
    const fora::No volta = Em(p, "the CPF/CNPJ after the box", cpfCnpj);
    EXPECT_EQ(volta.texto, antes);
    p.Digita("1");
    antes = Em(p, "the CPF/CNPJ typed into again", cpfCnpj).texto;
    EXPECT_EQ(antes, "1");
  }
  // The page was typed into: the wizard asks before it goes.
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaCaixa().Texto(), "As informações não salvas serão perdidas. Deseja sair?");
  p.Tecla("Alt+S");  // "Sim"
  p.EsperaAtiva(Principal, "the declaration's window, the wizard closed");
  EXPECT_EQ(Sai(p), fora::Fim{});
}

} // namespace
