// The backup and the restore windows from outside: while a run goes the
// window has no title bar, so no close box a click could stop it with
// (the window manager keeps the close box whatever the window's functions
// say, and drops it only with the bar); a restore is told once, however
// the program ends after it.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

using namespace gdlumo_fora;

// The program's window with that title, as the window manager has it.
fora::JanelaX Janela(fora::Programa& p, const std::string& titulo) {
  return p.EsperaJanela([&](const fora::JanelaX& j) { return j.visivel && j.titulo == titulo; }, titulo);
}

// The title bar's height: the frame's top beyond its side.
int Barra(const fora::JanelaX& j) { return j.topo - j.esquerda; }

class GdlumoForaCopia : public ComDeclaracao {};

// From the main window, Utilitários > Cópia de Segurança > Gravar into the
// home folder, up to the box of its outcome: the window has its title bar
// before Iniciar and none while the run shows the outcome.
void Grava(fora::Programa& p) {
  p.Teclas({"Alt+U", "s", "g"});
  const std::string gravar = "Cópia de Segurança (Gravar)";
  Em(p, "Iniciar of the backup", Chamado("push button", "Iniciar"));
  EXPECT_GT(Barra(Janela(p, gravar)), 0);
  p.Tecla("Return");
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Cópia de Segurança"; }, "the dialog of the archive's name");
  p.Tecla("Return");  // the name proposed, in the home folder
  EXPECT_EQ(p.EsperaCaixa().Texto(), "Gravação da cópia bem sucedida.");
  EXPECT_EQ(Barra(Janela(p, gravar)), 0);
}

// From the main window, Restaurar from that archive, up to the box of its
// outcome, the title bar as for the backup.
void Restaura(fora::Programa& p, const std::filesystem::path& arquivo) {
  p.Teclas({"Alt+U", "s", "r"});
  const std::string restaurar = "Restaurar Cópia de Segurança ";
  Em(p, "Iniciar of the restore", Chamado("push button", "Iniciar"));
  EXPECT_GT(Barra(Janela(p, restaurar)), 0);
  p.Tecla("Return");
  const fora::Caixa confirma = p.EsperaCaixa();
  EXPECT_EQ(confirma.focado, "Sim");
  p.Tecla("Return");
  p.EsperaAtiva([&](const fora::No& a) { return a.nome != restaurar && a.nome.rfind("GDLumo2009", 0) != 0; },
                "the dialog of the archive to restore");
  p.Digita(arquivo.string());
  p.Tecla("Return");
  EXPECT_EQ(p.EsperaCaixa().Texto(), "Restauração da cópia bem sucedida.");
  EXPECT_EQ(Barra(Janela(p, restaurar)), 0);
}

// A backup, then a restore from it, each window without its title bar
// while its run shows its outcome.
TEST_F(GdlumoForaCopia, AJanelaNaoTemBarraEnquantoCopiaERestaura) {
  std::unique_ptr<fora::Instalacao> i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  Grava(p);
  p.Tecla("Return");
  Abre(p, false);
  Restaura(p, i->Home() / "Lumo2009_backup.bkp");
  p.Tecla("Return");
  Abre(p, false);
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

// The session ends while the restore's success is up, not yet seen: the
// next start tells that the restore was done, and the one after says
// nothing more.
TEST_F(GdlumoForaCopia, UmFimSobreOSucessoDaRestauracaoEContadoNoInicioSeguinte) {
  std::unique_ptr<fora::Instalacao> i = Copia();
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    Abre(p, false);
    Grava(p);
    p.Tecla("Return");
    Abre(p, false);
    Restaura(p, i->Home() / "Lumo2009_backup.bkp");
    p.Sinal(SIGTERM);
    const fora::Fim fim = p.EsperaFim();
    EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
  }
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    const fora::Caixa c = p.EsperaCaixa();
    EXPECT_EQ(c.Texto(),
              "A última restauração de cópia de segurança foi interrompida depois de colocar no lugar todas as "
              "tabelas da cópia: a cópia de segurança foi restaurada.");
    p.Tecla("Return");
    Abre(p, false);
    p.Tecla("Alt+F4");
    EXPECT_EQ(p.EsperaFim(), fora::Fim{});
  }
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  EXPECT_FALSE(p.CaixaAberta());
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

} // namespace
