// The retification's rules window ("Retificação da Declaração"): Ok goes on
// to the wizard; Esc and Alt+F4 give the command up, back to the main window.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

namespace {

using namespace gdlumo_fora;

bool Principal(const fora::No& a) { return a.papel == "frame" && a.nome.rfind("GDLumo2009", 0) == 0; }
// Whole titles here and below: the rules and the wizard both speak of "Retificação", and the
// checks after each key depend on telling them apart.
bool Regras(const fora::No& a) { return a.nome == "Retificação da Declaração"; }
bool Assistente(const fora::No& a) { return a.nome == "Assistente para Retificação de Declaração"; }

class GdlumoForaAchadosRetificacao : public ComDeclaracao {};

TEST_F(GdlumoForaAchadosRetificacao, EscNasRegrasDesisteOkSegue) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  for (const char* tecla : {"Escape", "Alt+F4"}) {
    SCOPED_TRACE(tecla);
    p.Teclas({"Alt+D", "r"});
    p.EsperaAtiva(Regras, "the rules");
    p.Tecla(tecla);
    // The window manager and then the program are brought up to date before the active window is
    // read, so that it is not one from before the key.
    p.TelaDele().SincronizaGerenciador(fora::Daqui(fora::kEspera));
    p.Sincroniza();
    // Accepts whatever window follows the rules, so that the wizard opening by mistake is named in
    // the failure.
    const fora::No depois = p.EsperaAtiva([](const fora::No& a) { return !Regras(a); }, "the rules gone");
    EXPECT_TRUE(Principal(depois)) << "after " << tecla << " the keyboard is in \"" << depois.nome << "\"";
    // Puts a wizard opened by mistake away, so the other key is still tried from the main window.
    if (Assistente(depois)) p.Tecla("Escape");
    Abre(p, false);
  }
  p.Teclas({"Alt+D", "r"});
  p.EsperaAtiva(Regras, "the rules");
  p.Tecla("Return");
  p.EsperaAtiva(Assistente, "the retification wizard after Ok");
  p.Tecla("Escape");
  Abre(p, false);
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

} // namespace
