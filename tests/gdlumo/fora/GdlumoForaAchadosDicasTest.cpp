// The notice shown at the first start ("GDLumo - Informações úteis") is put
// away by Esc or Alt+F4 while its Ok still counts down, and, its choice not
// stored, comes again at the next start.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

namespace {

using namespace gdlumo_fora;

bool Principal(const fora::No& a) { return a.papel == "frame" && a.nome.rfind("GDLumo2009", 0) == 0; }

TEST(GdlumoForaAchadosDicas, EscEAltF4FechamOAvisoDuranteAContagem) {
  fora::Instalacao i("gdlumo");
  for (const char* tecla : {"Escape", "Alt+F4"}) {
    SCOPED_TRACE(tecla);
    fora::Tela tela;
    fora::Programa p(i, tela);
    const fora::No aviso =
        p.EsperaAtiva([](const fora::No& a) { return a.nome == "GDLumo - Informações úteis"; }, "the notice");
    const fora::No* ok = aviso.Com("push button", "Ok");
    ASSERT_NE(ok, nullptr) << aviso.Desenho();
    EXPECT_FALSE(ok->Tem("enabled")) << "the countdown was over before the key";
    p.Tecla(tecla);
    p.TelaDele().SincronizaGerenciador(fora::Daqui(fora::kEspera));
    p.Sincroniza();
    const fora::No depois = *p.Ativa();
    EXPECT_TRUE(Principal(depois)) << "after " << tecla << " the keyboard is in \"" << depois.nome << "\"";
    if (!Principal(depois)) {  // the countdown ends; its Ok closes the notice
      p.EsperaFoco([](const fora::No& n) { return n.nome == "Ok" && n.Tem("enabled"); }, "Ok after the countdown");
      p.Tecla("Return");
      p.EsperaAtiva(Principal, "the main window");
    }
    p.Tecla("Alt+F4");
    EXPECT_EQ(p.EsperaFim(), fora::Fim{});
  }
}

} // namespace
