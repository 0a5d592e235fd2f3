// Esc in a window where the clerk typed something asks before throwing it
// away, as the close box does; "Não" gives the keyboard back to the field
// it came from, so that the next key goes on there.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

namespace {

using namespace gdlumo_fora;

constexpr const char* kPergunta = "As informações não salvas serão perdidas. Deseja sair?";

const fora::No& NoCampo(const fora::No& janela, const std::string& nome) {
  const fora::No* n = janela.Busca(Texto(nome));
  if (!n) throw fora::Falha("no field \"" + nome + "\" in:\n" + janela.Desenho());
  return *n;
}

// The question after Esc, with both answers.
void Pergunta(fora::Programa& p) {
  const fora::Caixa c = p.EsperaCaixa();
  EXPECT_EQ(c.Texto(), kPergunta);
  EXPECT_EQ(c.botoes, (std::vector<std::string>{"Sim", "Não"}));
}

class GdlumoForaEsc : public ComDeclaracao {};

// The establishment's form: Bairro typed over, Esc, "Não": the keyboard is
// in Bairro again and the company's name is left alone; Esc, "Sim": the
// form closes and the stored Bairro is the old one.
TEST_F(GdlumoForaEsc, NoEstabelecimentoNaoVoltaAoCampoESimNadaGuarda) {
  auto i = Copia();
  std::string razao, bairro;
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    Abre(p, false);
    AbreEstabelecimento(p);
    Ate(p, "Bairro/Distrito");
    p.Digita("VILA NOVA");
    p.Tecla("Escape");
    Pergunta(p);
    p.Tecla("Alt+N");
    Em(p, "Bairro after \"Não\"", Texto("Bairro/Distrito"));
    p.Digita("Q");
    const fora::No janela = *p.Ativa();
    razao = NoCampo(janela, "Razão Social ").texto;
    bairro = NoCampo(janela, "Bairro/Distrito").texto;
    p.Tecla("Escape");
    Pergunta(p);
    p.Tecla("Alt+S");
    p.EsperaAtiva([](const fora::No& a) { return a.nome == "GDLumo - Informações Referentes aos Estabelecimentos"; },
                  "the establishment list");
    p.Tecla("Escape");
    Abre(p, false);
    p.Tecla("Alt+F4");
    EXPECT_EQ(p.EsperaFim(), fora::Fim{});
  }
  EXPECT_EQ(razao, kRazao);
  EXPECT_NE(bairro.find('Q'), std::string::npos) << bairro;
  const fora::Linha e = Linha(*i, "bd8emp");
  EXPECT_EQ(e.at("NoBairroEstabelecimento"), "CENTRO");
  EXPECT_EQ(e.at("NoRazaoEstabelecimento"), kRazao);
}

// "Informações do Responsável pela Declaração": CNPJ chosen and typed, Esc
// asks; "Não" keeps the window and the keyboard in that field; Esc, "Sim"
// closes it and nothing is stored. Opened again, Esc with nothing typed
// closes at once.
TEST_F(GdlumoForaEsc, NoResponsavelEscPerguntaAntesDeDescartar) {
  auto i = Copia();
  const auto antes = fora::Sqlite(Tabela(*i, "bd8resp"), "SELECT * FROM bd8resp");
  const auto janelaResp = [](const fora::No& a) {
    return a.nome == "Informações do Responsável pela Declaração da Lumo";
  };
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    Abre(p, false);
    p.Teclas({"Alt+D", "d"});
    p.EsperaAtiva(janelaResp, "the responsible person's window");
    Em(p, "the CNPJ choice", Chamado("radio button", "CNPJ"));
    p.Teclas({"space", "Tab"});
    const fora::No inscricao =
        p.EsperaFoco([](const fora::No& n) { return n.papel == "text"; }, "the file's CNPJ");
    p.Digita(kCnpj);
    p.Tecla("Escape");
    Pergunta(p);
    p.Tecla("Alt+N");
    const fora::No depois = p.EsperaFoco(
        [&](const fora::No& n) { return n.papel == "text" && n.nome == inscricao.nome; },
        "the file's CNPJ after \"Não\"");
    EXPECT_EQ(depois.texto, kCnpj);  // as typed: the points come when it is left
    p.Tecla("Escape");
    Pergunta(p);
    p.Tecla("Alt+S");
    Abre(p, false);
    p.Teclas({"Alt+D", "d"});
    p.EsperaAtiva(janelaResp, "the responsible person's window, again");
    p.Tecla("Escape");
    Abre(p, false);
    p.Tecla("Alt+F4");
    EXPECT_EQ(p.EsperaFim(), fora::Fim{});
  }
  EXPECT_EQ(fora::Sqlite(Tabela(*i, "bd8resp"), "SELECT * FROM bd8resp"), antes);
}

} // namespace
