// Esc where the clerk typed a page of data: the recording wizard's page of
// the responsible person and the employee's form ask before throwing it
// away; "Não" keeps every value and the keyboard where it was, "Sim" closes
// and nothing is stored.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace gdlumo_fora;

constexpr const char* kPergunta = "As informações não salvas serão perdidas. Deseja sair?";
// The employee's form words it with its own blank.
constexpr const char* kPerguntaEmpregado = "As informações não salvas serão perdidas. Deseja sair ?";

void Pergunta(fora::Programa& p, const char* texto = kPergunta) {
  const fora::Caixa c = p.EsperaCaixa();
  EXPECT_EQ(c.Texto(), texto);
  EXPECT_EQ(c.botoes, (std::vector<std::string>{"Sim", "Não"}));
}

const fora::No& Campo(const fora::No& janela, const std::string& nome) {
  const fora::No* n = janela.Busca(Texto(nome));
  if (!n) throw fora::Falha("no field \"" + nome + "\" in:\n" + janela.Desenho());
  return *n;
}

// What a masked box shows, without its points, bars and dashes.
std::string SemMascara(const std::string& t) {
  std::string s;
  for (unsigned char c : t)
    if (std::isalnum(c) || c == '@' || c == ' ') s += static_cast<char>(c);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class GdlumoForaEscDados : public ComDeclaracao {};

// "Gravar Declaração", its page "Dados do Responsável": fourteen fields
// typed, Esc asks; "Não" keeps the wizard, every value and the keyboard in
// the last field; Esc, "Sim" ends the wizard and the responsible person
// stored is as it was.
TEST_F(GdlumoForaEscDados, NaGravacaoOsDadosDoResponsavelFicamComNaoESimNadaGrava) {
  auto i = Copia();
  const auto antes = fora::Sqlite(Tabela(*i, "bd8resp"), "SELECT * FROM bd8resp");
  // Each field by its name, and what is typed there.
  const std::vector<std::pair<std::string, std::string>> campos = {
      {"Inscrição (CNPJ/CEI/CPF)", kCnpj},
      {"Nome/Razão Social", "CONTABIL EXATA LTDA"},
      {"Logradouro", "RUA DAS PALMEIRAS"},
      {"Número", "45"},
      {"Complemento", "SALA 2"},
      {"Bairro", "CENTRO"},
      {"CEP", "01001000"},
      {"Município", "3550308"},
      {"DDD", "11"},
      {"Telefone", "32345678"},
      {"E-mail", "contabil@exemplo.com.br"},
      {"Nome", "MARIA DE SOUZA"},
      {"CPF", "11144477735"},
      {"Data de Nascimento", "15031980"},
  };
  const auto assistente = [](const fora::No& a) { return a.nome == "Assistente para Gravação"; };
  std::vector<std::pair<std::string, std::string>> depoisDoNao;
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    Abre(p, false);
    p.Teclas({"Alt+D", "g"});
    p.EsperaAtiva(assistente, "the recording wizard");
    Em(p, "\"Avançar\" of the wizard's first page", Chamado("push button", "Avançar >"));
    p.Tecla("Return");
    // Each page opens after the key that asked for it: awaited by where the
    // keyboard lands.
    Em(p, "the establishments to record", [](const fora::No& n) { return n.papel == "list"; });
    p.Teclas({"space", "Alt+A"});
    Em(p, "the kind of registration of the responsible person", Chamado("radio button", "CNPJ"));
    p.Tecla("space");
    for (const auto& [nome, valor] : campos) {
      p.TabAte(Texto(nome), "\"" + nome + "\"", 4);
      p.Digita(valor);
    }
    p.Tecla("Escape");
    Pergunta(p);
    p.Tecla("Alt+N");
    Em(p, "\"Data de Nascimento\" after \"Não\"", Texto("Data de Nascimento"));
    const fora::No janela = p.EsperaAtiva(assistente, "the wizard after \"Não\"");
    for (const auto& [nome, valor] : campos) depoisDoNao.push_back({nome, SemMascara(Campo(janela, nome).texto)});
    p.Tecla("Escape");
    Pergunta(p);
    p.Tecla("Alt+S");
    Abre(p, false);
    p.Tecla("Alt+F4");
    EXPECT_EQ(p.EsperaFim(), fora::Fim{});
  }
  std::vector<std::pair<std::string, std::string>> digitados;
  for (const auto& [nome, valor] : campos) digitados.push_back({nome, SemMascara(valor)});
  EXPECT_EQ(depoisDoNao, digitados);
  EXPECT_EQ(fora::Sqlite(Tabela(*i, "bd8resp"), "SELECT * FROM bd8resp"), antes);
}

// The employee's form: the work card's series typed, Esc asks; after "Não"
// the keyboard is in the series again, so the next key goes there and the
// name is left alone; Esc, "Sim" closes and the link stored is as it was.
TEST_F(GdlumoForaEscDados, NoEmpregadoNaoVoltaAoCampoEONomeFicaComoEra) {
  auto i = Copia();
  const auto antes = fora::Sqlite(Tabela(*i, "bd8vinc"), "SELECT * FROM bd8vinc");
  std::string nome, serie;
  {
    fora::Tela tela;
    fora::Programa p(*i, tela);
    Abre(p, false);
    AbreEmpregado(p);
    p.TabAte(Texto("Série"), "the work card's series", 30);
    p.Digita("AB12");
    p.Tecla("Escape");
    Pergunta(p, kPerguntaEmpregado);
    p.Tecla("Alt+N");
    Em(p, "the series after \"Não\"", Texto("Série"));
    p.Digita("Z");
    const fora::No janela = *p.Ativa();
    nome = Campo(janela, "Nome do empregado / servidor").texto;
    serie = Campo(janela, "Série").texto;
    p.Tecla("Escape");
    Pergunta(p, kPerguntaEmpregado);
    p.Tecla("Alt+S");
    p.EsperaAtiva([](const fora::No& a) { return a.nome == "GDLumo - Informações Referentes aos Empregados / Servidores"; },
                  "the employee list");
    p.Tecla("Escape");
    p.EsperaAtiva([](const fora::No& a) { return a.nome == "GDLumo - Informações Referentes aos Estabelecimentos"; },
                  "the establishment list");
    p.Tecla("Escape");
    Abre(p, false);
    p.Tecla("Alt+F4");
    EXPECT_EQ(p.EsperaFim(), fora::Fim{});
  }
  EXPECT_EQ(nome, kEmpregado);
  EXPECT_NE(serie.find('Z'), std::string::npos) << serie;
  EXPECT_EQ(fora::Sqlite(Tabela(*i, "bd8vinc"), "SELECT * FROM bd8vinc"), antes);
}

} // namespace
