// A name the program fills in while the clerk is in the field is selected:
// what the clerk types replaces it, never joins it, and stays when the
// keyboard passes through the field again.
#include "VeskFora.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk_fora;

class VeskForaAdvogado : public ComDeclaracao {};

// From the start window: the court question answered "Sim", a new process
// 888 of the first court, the lawyer's CPF a beneficiary's, and the
// keyboard in the lawyer's name; what the program filled in there.
std::string NoNomeDoAdvogado(fora::Programa& p) {
  Abre(p, false);
  AbreDeclaracao(p);
  p.Tecla("Alt+I");
  p.TabAte(Descrito("Assinale \"não\" quando o declarante não for instituição financeira"),
           "the answer to the court deposits' question", 20);
  p.Tecla("Up");
  const fora::Caixa c = p.EsperaCaixa();
  EXPECT_EQ(c.Texto(), "As informações dos beneficiários associados a processos da justiça do trabalho/federal "
                       "deverão ser preenchidas na respectiva ficha.");
  p.Tecla("Return");
  p.Teclas({"Alt+J", "Alt+Insert"});
  Em(p, "the new process's number", [](const fora::No& n) { return n.papel == "text"; });
  p.Digita("888");
  p.Tecla("Tab");
  Em(p, "the court", Chamado("combo box", "Justiça"));
  p.Teclas({"Down", "Return"});
  Em(p, "the lawyer's CPF/CNPJ", Chamado("text", "CPF/CNPJ"));
  p.Digita(kCpf);
  p.Tecla("Tab");
  return Em(p, "the lawyer's name", Chamado("text", "Advogado/Escritório de advocacia")).texto;
}

// Closes the declaration (Ctrl+F) and the program.
void Fecha(fora::Programa& p) {
  p.Tecla("Ctrl+F");
  p.EsperaJanela([](const fora::JanelaX& j) { return j.visivel && j.titulo == "Vesk 2010 - Versão 1.0"; },
                 "the main window with no declaration open");
  EXPECT_EQ(Sai(p), fora::Fim{});
}

std::vector<fora::Linha> Advogado(const fora::Instalacao& i) {
  return fora::Isql(Declaracao(i), "SELECT NM_ADVOGADO FROM FONTES WHERE NR_PF_PJ = '00000000000000888'");
}

// The court page of a new process: the lawyer's CPF is a beneficiary's, so
// the program fills in the beneficiary's name; the office's name typed over
// it is what is stored.
TEST_F(VeskForaAdvogado, ONomeDoAdvogadoPreenchidoPeloProgramaESubstituido) {
  auto i = Copia();
  std::string preenchido;
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    preenchido = NoNomeDoAdvogado(p);
    p.Digita("ESCRITORIO SILVA");
    p.Tecla("Tab");
    Fecha(p);
  }
  EXPECT_EQ(preenchido, kBeneficiario);
  EXPECT_EQ(Advogado(*i), (std::vector<fora::Linha>{{{"NM_ADVOGADO", "ESCRITORIO SILVA"}}}));
}

// The office's name typed over the filled-in one stays when the keyboard
// passes through the name again (Shift+Tab back from the code, then Tab).
TEST_F(VeskForaAdvogado, ONomeDigitadoFicaQuandoOTecladoPassaDeNovo) {
  auto i = Copia();
  std::string visto;
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    NoNomeDoAdvogado(p);
    p.Digita("ESCRITORIO SILVA");
    p.Tecla("Tab");
    Em(p, "the withholding code", [](const fora::No& n) { return n.papel == "text" && n.nome.empty(); });
    p.Tecla("Shift+Tab");
    visto = Em(p, "the lawyer's name again", Chamado("text", "Advogado/Escritório de advocacia")).texto;
    p.Tecla("Tab");
    Fecha(p);
  }
  EXPECT_EQ(visto, "ESCRITORIO SILVA");
  EXPECT_EQ(Advogado(*i), (std::vector<fora::Linha>{{{"NM_ADVOGADO", "ESCRITORIO SILVA"}}}));
}

} // namespace
