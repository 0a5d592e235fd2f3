// Tab through the editor's pages: every stop is something the clerk sees
// take the keyboard (a field, a button, a page tab), never the area that
// only frames a page's fields.
#include "VeskFora.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vesk_fora;

class VeskForaTab : public ComDeclaracao {};

std::string Diz(const fora::No& n) { return n.papel + " \"" + n.nome + "\""; }

// A stop that shows the keyboard: not a pane, a filler or a panel of its own
// (the frame of the page's fields draws no focus).
bool Mostra(const fora::No& n) {
  return n.papel != "scroll pane" && n.papel != "filler" && n.papel != "panel" && n.papel != "viewport" &&
         n.papel != "unknown";
}

// Whether the keyboard is on a node for which p holds, or inside one (a
// lookup box's own text).
bool EmOuDentro(fora::Programa& p, const std::function<bool(const fora::No&)>& no) {
  const std::optional<fora::No> janela = p.Ativa();
  if (!janela) return false;
  for (const fora::No* n = janela->Focado(); n; n = janela->PaiDe(n))
    if (no(*n)) return true;
  return false;
}

// Tab until the keyboard is on a node for which fim holds, at most maximo
// times; the stops on the way as the accessibility bus tells them.
std::vector<std::string> Caminho(fora::Programa& p, const std::function<bool(const fora::No&)>& fim, int maximo,
                                 std::vector<std::string>& escondidas) {
  std::vector<std::string> caminho;
  for (int i = 0; i < maximo; ++i) {
    p.Tecla("Tab");
    const std::optional<fora::No> f = p.Focado();
    if (!f) {
      caminho.push_back("nothing");
      escondidas.push_back("nothing has the keyboard after Tab " + std::to_string(i + 1));
      continue;
    }
    caminho.push_back(Diz(*f));
    if (EmOuDentro(p, fim)) return caminho;
    if (!Mostra(*f)) escondidas.push_back(Diz(*f));
  }
  ADD_FAILURE() << "Tab never reached the end of the walk: " << ::testing::PrintToString(caminho);
  return caminho;
}

// From the value grid, Tab leaves the grid for the page tabs and then the
// withholding code: no stop where nothing visible changes in between.
TEST_F(VeskForaTab, NosBeneficiariosDaGradeOTabVaiPelasAbasAteOCodigo) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  NaRendaDeJaneiro(p);
  // Through the grid's cells to its last one, then out.
  int n = 0;
  for (;; ++n) {
    ASSERT_LT(n, 80) << "Tab never left the value grid";
    p.Tecla("Tab");
    const std::optional<fora::No> f = p.Focado();
    ASSERT_TRUE(f) << p.Descreve();
    const std::optional<fora::No> janela = p.Ativa();
    ASSERT_TRUE(janela);
    const fora::No* dono = janela->PaiDe(janela->Focado());
    if (f->papel != "table cell" && f->papel != "table" && !(dono && dono->papel == "table")) break;
  }
  std::vector<std::string> escondidas;
  const fora::No primeiro = *p.Focado();
  std::vector<std::string> caminho{Diz(primeiro)};
  if (!EmOuDentro(p, Descrito("Código de Retenção"))) {
    if (!Mostra(primeiro)) escondidas.push_back(Diz(primeiro));
    for (const std::string& s : Caminho(p, Descrito("Código de Retenção"), 6, escondidas)) caminho.push_back(s);
  }
  EXPECT_EQ(escondidas, std::vector<std::string>{}) << ::testing::PrintToString(caminho);
  for (size_t k = 0; k + 1 < caminho.size(); ++k)
    EXPECT_EQ(caminho[k].rfind("page tab", 0), 0u) << ::testing::PrintToString(caminho);
  // The code reached by Tab is selected: another code typed replaces it.
  p.Digita("0588");
  EXPECT_EQ(p.Focado()->texto, "0588");
}

// Informações, from the company's name round to it again: every stop shows.
TEST_F(VeskForaTab, NasInformacoesTodaParadaDoTabSeVe) {
  auto i = Copia();
  fora::Tela tela;
  fora::Programa p(*i, tela);
  Abre(p, false);
  AbreDeclaracao(p);
  p.Tecla("Alt+I");
  Em(p, "the company's name on Informações", Chamado("text", "Nome empresarial"));
  std::vector<std::string> escondidas;
  const std::vector<std::string> caminho = Caminho(p, Chamado("text", "Nome empresarial"), 60, escondidas);
  EXPECT_EQ(escondidas, std::vector<std::string>{}) << ::testing::PrintToString(caminho);
}

} // namespace
