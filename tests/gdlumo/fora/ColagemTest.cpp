// A value pasted from the clipboard into the employee's monthly pay, as a
// clerk copies it from a spreadsheet or a mail, is taken as written.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

namespace {

using namespace gdlumo_fora;

class GdlumoForaColagem : public ComDeclaracao {
protected:
  // texto pasted into February's pay, the box left with Tab and the form
  // confirmed: what the box then showed, and what the table holds.
  std::pair<std::string, std::string> ColaEmFevereiro(const std::string& texto) {
    auto i = Copia();
    std::string mostrado;
    {
      fora::Tela tela;
      fora::Programa p(*i, tela);
      Abre(p, false);
      AbreEmpregado(p);
      for (int pagina = 0; pagina < 5; ++pagina) p.Tecla("Ctrl+Tab");
      NoMes(p, "Janeiro");
      p.Teclas({"Tab", "Tab"});
      NoMes(p, "Fevereiro");
      tela.Copia(texto);
      p.Teclas({"Ctrl+V", "Tab"});
      for (int caixas = 0; caixas < 5; ++caixas) {
        const auto c = p.CaixaAberta();
        if (!c) break;
        ADD_FAILURE() << "leaving the pasted value brought a box: " << c->Texto();
        p.Tecla("Return");
      }
      mostrado = ValorDoMes(*p.Ativa(), "Fevereiro");
      p.Tecla("Alt+O");
      const fora::No depois = p.EsperaAtiva(
          [](const fora::No& a) {
            return a.papel == "alert" || a.nome == "GDLumo - Informações Referentes aos Empregados / Servidores";
          },
          "the employee list after Ok, or a box");
      if (depois.papel == "alert") {
        ADD_FAILURE() << "\"Ok\" refused the employee: " << p.CaixaAberta()->Texto();
        return {mostrado, ""};
      }
      p.Tecla("Escape");
      p.EsperaAtiva([](const fora::No& a) { return a.nome == "GDLumo - Informações Referentes aos Estabelecimentos"; },
                    "the establishment list");
      p.Tecla("Escape");
      Abre(p, false);
      p.Tecla("Alt+F4");
      EXPECT_EQ(p.EsperaFim(), fora::Fim{});
    }
    return {mostrado, Linha(*i, "bd8vinc").at("VaFevereiroEmpregado")};
  }
};

TEST_F(GdlumoForaColagem, UmValorEscritoComoOProgramaMostraEntraComoEscrito) {
  const auto [mostrado, gravado] = ColaEmFevereiro("1.234,56");
  EXPECT_EQ(mostrado, "1.234,56");
  EXPECT_EQ(gravado, "000123456");
}

} // namespace
