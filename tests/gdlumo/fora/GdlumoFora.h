#pragma once
// The labour-registry program on the outside-in rig: its windows as a clerk
// meets them, the steps of a short job by keys, and its tables read back
// with sqlite3.

#include "support/fora/ComModelo.h"
#include "support/fora/Fora.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdlumo_fora {

// An end that comes from outside the program. termina returns at once, but
// for the end a service manager or a shutdown gives (morte: SIGTERM, then
// SIGKILL 8 s later with the program still up), which returns once the
// program ended, with the box it showed when it was killed, if any.
struct Fim {
  const char* nome;
  bool semTela;
  std::function<std::optional<fora::Caixa>(fora::Tela&, fora::Programa&)> termina;
  bool morte = false;
};

// SIGTERM, SIGHUP, a second SIGTERM, SIGTERM then SIGKILL 8 s later, and
// the display killed at once; with oitoSegundosDepois, the display killed
// 8 s after the last key too.
inline std::vector<Fim> Fins(bool oitoSegundosDepois) {
  using Caixa = std::optional<fora::Caixa>;
  std::vector<Fim> fins = {
      {"SIGTERM", false, [](fora::Tela&, fora::Programa& p) -> Caixa { p.Sinal(SIGTERM); return {}; }},
      {"SIGHUP", false, [](fora::Tela&, fora::Programa& p) -> Caixa { p.Sinal(SIGHUP); return {}; }},
      {"a second SIGTERM", false,
       [](fora::Tela&, fora::Programa& p) -> Caixa {
         p.Sinal(SIGTERM);
         p.Sinal(SIGTERM);
         return {};
       }},
      {"SIGTERM, then SIGKILL 8 s later", false,
       [](fora::Tela&, fora::Programa& p) -> Caixa {
         Caixa esperando;
         p.SinalEMataApos(SIGTERM, std::chrono::seconds(8), &esperando);
         return esperando;
       },
       true},
      {"the display killed at once", true, [](fora::Tela& tela, fora::Programa&) -> Caixa {
         tela.Mata(SIGKILL);
         return {};
       }},
  };
  if (oitoSegundosDepois)
    fins.push_back({"the display killed 8 s after the last key", true, [](fora::Tela& tela, fora::Programa& p) -> Caixa {
                      p.EsperaDesdeUltimaTecla(std::chrono::seconds(8));
                      tela.Mata(SIGKILL);
                      return {};
                    }});
  return fins;
}

// The text every box says while the program, asked to end, waits for the
// clerk.
inline constexpr const char* kPedidoDeFim = "O programa foi solicitado a encerrar";

inline constexpr const char* kCnpj = "11222333000181";
// The declaration file takes no accented letters: the program refuses them.
inline constexpr const char* kRazao = "PADARIA SAO JOAO LTDA";
inline constexpr const char* kPis = "12000000012";
inline constexpr const char* kEmpregado = "JOSE DOS SANTOS";

inline std::filesystem::path Tabela(const fora::Instalacao& i, const std::string& nome) {
  return i.Pasta() / "dados" / (nome + ".db");
}

// The one row of a declaration table, as stored.
inline fora::Linha Linha(const fora::Instalacao& i, const std::string& tabela) {
  const auto linhas = fora::Sqlite(Tabela(i, tabela), "SELECT * FROM " + tabela);
  if (linhas.size() != 1) throw fora::Falha(tabela + " holds " + std::to_string(linhas.size()) + " rows");
  return linhas.front();
}

inline std::function<bool(const fora::No&)> Chamado(const std::string& papel, const std::string& nome) {
  return [papel, nome](const fora::No& n) { return n.papel == papel && n.nome == nome; };
}
inline std::function<bool(const fora::No&)> Texto(const std::string& nome) { return Chamado("text", nome); }

// The keyboard is on such a node; fails naming what it saw.
inline void Em(fora::Programa& p, const std::string& oQue, const std::function<bool(const fora::No&)>& no) {
  p.EsperaFoco(no, oQue);
}

// The main window is up; at a first start the useful-information window is
// put away for good: "Não mostrar este quadro novamente" ticked, then "Ok"
// once its countdown enabled it and gave it the keyboard.
inline void Abre(fora::Programa& p, bool primeiraVez) {
  p.EsperaJanela("GDLumo2009");
  if (primeiraVez) {
    Em(p, "\"Não mostrar este quadro novamente\"", Chamado("check box", "Não mostrar este quadro novamente"));
    p.Tecla("space");
    Em(p, "\"Ok\" after the countdown",
       [](const fora::No& n) { return n.papel == "push button" && n.nome == "Ok" && n.Tem("enabled"); });
    p.Tecla("Return");
  }
  p.EsperaAtiva([](const fora::No& a) { return a.papel == "frame" && a.nome.rfind("GDLumo2009", 0) == 0; },
                "the main window in front");
}

// A box with that text; answered with the key given.
inline void Responde(fora::Programa& p, const std::string& texto, const char* tecla = "Return") {
  const fora::Caixa c = p.EsperaCaixa();
  EXPECT_EQ(c.Texto(), texto);
  p.Tecla(tecla);
}

// Declaração > Nova: the company's CNPJ and name, then "Ok" into the
// establishment's form.
inline void NovaDeclaracao(fora::Programa& p) {
  p.Teclas({"Alt+D", "Return"});
  Em(p, "the CNPJ choice of \"Nova Declaração\"", Chamado("radio button", "CNPJ"));
  p.Teclas({"space", "Tab"});
  Em(p, "CNPJ/CEI", Texto("CNPJ/CEI"));
  p.Digita(kCnpj);
  p.Teclas({"Tab", "Tab", "Tab"});
  Em(p, "Razão Social", Texto("Razão Social"));
  p.Digita(kRazao);
  p.Tecla("Tab");
  Responde(p, "Confira a razão social: deve ser a mesma do cadastro do CNPJ/CEI.");
  // The window has the keyboard again before its Alt letter: sent while the
  // box goes, the key would reach the box.
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "GDLumo - Nova Declaração"; }, "\"Nova Declaração\" after the box");
  p.Tecla("Alt+O");
}

// Tab up to a field by its accessible name.
inline void Ate(fora::Programa& p, const std::string& nome) { p.TabAte(Texto(nome), "\"" + nome + "\""); }

// The establishment's form filled page by page, and "Ok": with employees,
// the employee's form comes next.
inline void PreencheEstabelecimento(fora::Programa& p) {
  Em(p, "Logradouro", Texto("Logradouro ( rua, avenida, praça, ... )"));
  p.Digita("RUA DAS FLORES");
  Ate(p, "Número");
  p.Digita("123");
  Ate(p, "Bairro/Distrito");
  p.Digita("CENTRO");
  Ate(p, "CEP");
  p.Digita("01001000");
  Ate(p, "Código");
  p.Digita("3550308");  // the municipality
  Ate(p, "DDD");
  p.Digita("11");
  Ate(p, "Número");
  p.Digita("32345678");
  Ate(p, "E-mail do Estabelecimento");
  p.Digita("padaria@exemplo.com.br");
  Ate(p, "Atividade Econômica (CNAE)");  // the next page
  p.Digita("4721102");
  Ate(p, "Natureza Jurídica");
  p.Digita("2062");
  Ate(p, "Informe o número de proprietários");
  p.Digita("2");
  Ate(p, "Mês");
  p.Digita("5");  // the month of the pay agreement
  p.TabAte(Chamado("radio button", "Microempresa"), "the size, on the next page");
  p.Teclas({"space", "Tab"});
  Em(p, "the simple tax scheme", Chamado("radio button", "Sim"));
  p.Teclas({"space", "Tab"});
  Em(p, "the meal programme", Chamado("radio button", "Sim"));
  p.Teclas({"Right", "space", "Tab"});  // not in the programme
  Em(p, "centralised union dues, on the last page", Chamado("radio button", "Sim"));
  p.Teclas({"Right", "space"});  // not centralised
  p.Tecla("Alt+O");
  Responde(p, "Informe se o estabelecimento é filiado a sindicato.");
  Em(p, "the union membership", Chamado("radio button", "Sim"));
  p.Teclas({"Right", "space", "Alt+O"});
}

// The employee's form filled page by page, and "Ok": the employee list
// comes next.
inline void PreencheEmpregado(fora::Programa& p) {
  Em(p, "Código PIS/PASEP", Texto("Código PIS/PASEP"));
  p.Digita(kPis);
  Ate(p, "Nome do empregado / servidor");
  p.Digita(kEmpregado);
  Ate(p, "Data de Nascimento (dd/mm/aaaa)");
  p.Digita("15031980");
  Ate(p, "Raça/Cor");
  p.Digita("2");
  p.TabAte(Chamado("radio button", "Sim "), "the disability answer");
  p.Teclas({"Right", "space"});
  p.TabAte([](const fora::No& n) { return n.papel == "combo box"; }, "Sexo");
  p.Tecla("Down");
  Ate(p, "Nacionalidade");
  p.Digita("10");
  Ate(p, "Grau de instrução ");
  p.Digita("07");
  Ate(p, "CPF ");
  p.Digita("11144477735");
  Ate(p, "Data (dd/mm/aaaa)");  // the admission, on the next page
  p.Digita("01012009");
  Ate(p, "Cód.");
  p.Digita("2");  // admission type
  Ate(p, "Valor (R$)");
  p.Digita("1000,00");
  Ate(p, "Horas");
  p.Digita("44");
  Ate(p, "Cód.");
  p.Digita("1");  // monthly salary
  Ate(p, "Código Brasileiro de Ocupações (CBO) ");
  p.Digita("421125");
  Ate(p, "Vínculo ");  // the next page
  p.Digita("10");
  p.TabAte([](const fora::No& n) { return n.papel == "text" && n.nome == "Código" &&
                                          n.descricao.rfind("Informe o código do município", 0) == 0; },
           "the municipality of work");
  p.Digita("3550308");
  p.Teclas({"Ctrl+Tab", "Ctrl+Tab", "Ctrl+Tab"});
  Em(p, "January's pay", Texto("Remunerações Mensais e Horas Extras Mensais"));
  for (int mes = 1; mes <= 12; ++mes) {  // the month's pay, then its extra hours
    p.Digita("1200,00");
    p.Teclas({"Tab", "Tab"});
  }
  p.Tecla("Alt+O");
  Responde(p, "Informe se o empregado é filiado a sindicato.");
  Em(p, "the employee's union membership", Chamado("radio button", "Sim"));
  p.Teclas({"Right", "space", "Alt+O"});
  p.EsperaAtiva([](const fora::No& a) { return a.nome == "GDLumo - Informações Referentes aos Empregados / Servidores"; },
                "the employee list");
}

// The clerk's short job on a fresh program folder: the first start, a new
// declaration with its establishment and one employee, all by keys; back to
// the main window (Esc on the employee list) and Alt+F4. Returns how the
// program ended.
inline fora::Fim FazDeclaracao(fora::Instalacao& i) {
  fora::Tela tela;
  fora::Programa p(i, tela);
  Abre(p, true);
  NovaDeclaracao(p);
  PreencheEstabelecimento(p);
  PreencheEmpregado(p);
  p.Tecla("Escape");
  Abre(p, false);
  p.Tecla("Alt+F4");
  return p.EsperaFim();
}

// From the main window, the establishment's form (Declaração > Abrir, its
// row in the list, Enter).
inline void AbreEstabelecimento(fora::Programa& p) {
  p.Teclas({"Alt+D", "Down", "Return"});
  Em(p, "the establishment list's filter", Texto("Nome/Firma/Razão Social"));
  p.TabAte([](const fora::No& n) { return n.papel == "table"; }, "the establishment list");
  p.Tecla("Return");
  Em(p, "Logradouro in the establishment's form", Texto("Logradouro ( rua, avenida, praça, ... )"));
}

// From the main window, the establishment's form, then its employees
// (Alt+V) and the employee's form (its row, Enter).
inline void AbreEmpregado(fora::Programa& p) {
  AbreEstabelecimento(p);
  p.Tecla("Alt+V");
  Em(p, "the employee list's filter", Texto("PIS/PASEP"));
  p.TabAte([](const fora::No& n) { return n.papel == "table"; }, "the employee list");
  p.Tecla("Return");
  Em(p, "the employee's name", Texto("Nome do empregado / servidor"));
}

// On the page "Remunerações Mensais" of the employee's form, the keyboard
// in the month's value (the box on the month's row).
inline void NoMes(fora::Programa& p, const std::string& mes) {
  p.EsperaAtiva(
      [&](const fora::No& j) {
        const fora::No* rotulo = j.Busca([&](const fora::No& n) { return n.papel == "label" && n.nome == mes; });
        const fora::No* f = j.Focado();
        return rotulo && f && f->papel == "text" && f->y <= rotulo->y + rotulo->altura / 2 &&
               rotulo->y + rotulo->altura / 2 <= f->y + f->altura && f->x > rotulo->x;
      },
      mes + "'s pay");
}

// The text of the month's value box (on the month's row) in that window.
inline std::string ValorDoMes(const fora::No& janela, const std::string& mes) {
  const fora::No* rotulo = janela.Busca([&](const fora::No& n) { return n.papel == "label" && n.nome == mes; });
  if (!rotulo) throw fora::Falha("no row of " + mes + " on the page:\n" + janela.Desenho());
  const int meio = rotulo->y + rotulo->altura / 2;
  const fora::No* caixa = janela.Busca([&](const fora::No& n) {
    return n.papel == "text" && n.x > rotulo->x && n.y <= meio && meio <= n.y + n.altura;
  });
  if (!caixa) throw fora::Falha("no value box on the row of " + mes);
  return caixa->texto;
}

// Each case works on a copy of a program folder where FazDeclaracao ran,
// made once for the suite.
struct FeitaPorTeclas {
  static constexpr const char* kPrograma = "gdlumo";
  static fora::Fim Faz(fora::Instalacao& i) { return FazDeclaracao(i); }
};
using ComDeclaracao = fora::ComModelo<FeitaPorTeclas>;

} // namespace gdlumo_fora
