// A name the program fills in while the clerk is in the field is selected:
// what the clerk types replaces it, never joins it.
#include "VeskFora.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk_fora;

class VeskForaAdvogado : public ComDeclaracao {};

// The court page of a new process: the lawyer's CPF is a beneficiary's, so
// the program fills in the beneficiary's name; the office's name typed over
// it is what is stored.
TEST_F(VeskForaAdvogado, ONomeDoAdvogadoPreenchidoPeloProgramaESubstituido) {
  auto i = Copia();
  std::string preenchido;
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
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
    preenchido = Em(p, "the lawyer's name", Chamado("text", "Advogado/Escritório de advocacia")).texto;
    p.Digita("ESCRITORIO SILVA");
    p.Tecla("Tab");
    p.Tecla("Ctrl+F");
    p.EsperaJanela([](const fora::JanelaX& j) { return j.visivel && j.titulo == "Vesk 2010 - Versão 1.0"; },
                   "the main window with no declaration open");
    EXPECT_EQ(Sai(p), fora::Fim{});
  }
  EXPECT_EQ(preenchido, kBeneficiario);
  EXPECT_EQ(fora::Isql(Declaracao(*i), "SELECT NM_ADVOGADO FROM FONTES WHERE NR_PF_PJ = '00000000000000888'"),
            (std::vector<fora::Linha>{{{"NM_ADVOGADO", "ESCRITORIO SILVA"}}}));
}

} // namespace
