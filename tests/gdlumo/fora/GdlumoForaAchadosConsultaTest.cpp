// The pages of the consultation of a declaration file open on the screen
// below the main window's menu bar: the clerk still sees the program's
// menus above the page he is reading.
#include "GdlumoFora.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace gdlumo_fora;

constexpr const char* kArquivo = "Lumo2009_123456780001950001G.dec";

class GdlumoForaAchadosConsulta : public ComDeclaracao {};

TEST_F(GdlumoForaAchadosConsulta, AsPaginasAbremAbaixoDoMenuPrincipal) {
  auto i = Copia();
  const std::filesystem::path arquivo = i->Home() / kArquivo;
  std::filesystem::copy_file(testsupport::sourceDir() / "tests/gdlumo/file/fixtures" / kArquivo, arquivo);
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  int fundoDoMenu = 0;
  for (const fora::No& j : p.Arvore())
    if (j.papel == "frame" && j.nome.rfind("GDLumo2009", 0) == 0)
      if (const fora::No* m = j.Com("menu bar")) fundoDoMenu = m->y + m->altura;
  ASSERT_GT(fundoDoMenu, 0) << "no menu bar on the main window";

  // The page with that title in front: whole on the screen, its frame below
  // the menu bar.
  const auto confere = [&](const std::string& titulo) {
    p.EsperaAtiva([&](const fora::No& a) { return a.nome == titulo; }, "\"" + titulo + "\"");
    const fora::JanelaX j = p.EsperaJanela([&](const fora::JanelaX& x) { return x.titulo == titulo && x.ativa; },
                                          "\"" + titulo + "\" from the window manager");
    EXPECT_TRUE(j.DentroDe(tela.Largura(), tela.Altura())) << j.Descreve();
    EXPECT_GE(j.y - j.topo, fundoDoMenu) << j.Descreve() << "; the menu bar ends at " << fundoDoMenu;
  };
  p.Teclas({"Alt+D", "c"});
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "Consulta Arquivo do Ano-Base"; }, "the file's query");
  p.EsperaFoco([](const fora::No& n) { return n.papel == "text"; }, "the file's path");
  p.Digita(arquivo.string());
  p.Tecla("Tab");
  confere("Consulta Arquivo LUMO");
  p.Tecla("Return");  // "Conteúdo do arquivo"
  confere("Consulta Arquivo Lumo - Seleção de Estabelecimento");
  p.Tecla("Return");  // its row
  confere("Consulta Estabelecimento");
  p.TabAte(Chamado("push button", "Empregados"), "\"Empregados\"", 20);
  p.Tecla("Return");
  confere("Consulta Arquivo Lumo - Seleção de Empregados/Servidores");
  // The list opens on its order; Tab to the rows, Enter on the row.
  p.TabAte([](const fora::No& n) { return n.papel == "table"; }, "the employees' rows", 10);
  p.Tecla("Return");
  confere("Consulta Empregados/Servidores");
  p.Tecla("Escape");  // "Fechar": the whole consultation ends
  Abre(p, false);
  p.Tecla("Alt+F4");
  EXPECT_EQ(p.EsperaFim(), fora::Fim{});
}

} // namespace
