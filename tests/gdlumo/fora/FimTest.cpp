// How the program ends, from outside: what was typed into a form and not
// yet stored is kept when the session ends the program (SIGTERM), when the
// terminal that started it goes (SIGHUP), on a second SIGTERM, and when the
// display goes (at once, or 8 s after the last key). A value the form's
// checks refuse keeps the program up with the check's box; with no display
// it is offered back at the next start. Each kind of field is tried: a text,
// a masked box, a date, a choice in a list and a Sim/Não answer.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace gdlumo_fora;

// Some column of the row holds that text, in one of its forms (a date as
// typed or as written out).
bool Guardado(const fora::Linha& linha, const std::string& texto) {
  std::vector<std::string> formas{texto};
  if (texto.size() == 8 && texto.find_first_not_of("0123456789") == std::string::npos)
    formas.insert(formas.end(), {texto.substr(0, 2) + "/" + texto.substr(2, 2) + "/" + texto.substr(4),
                                 texto.substr(4) + "-" + texto.substr(2, 2) + "-" + texto.substr(0, 2)});
  for (const auto& [coluna, valor] : linha)
    for (const std::string& f : formas)
      if (valor == f) return true;
  return false;
}

std::string Mostra(const fora::Linha& linha) {
  std::string s;
  for (const auto& [coluna, valor] : linha) s += coluna + "=" + valor + " ";
  return s;
}

// The program ended by itself, not by the signal nor hung.
void Terminou(fora::Programa& p) {
  const fora::Fim fim = p.EsperaFim();
  EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
}

class GdlumoForaFim : public ComDeclaracao {
protected:
  // For every end, on a copy of the suite's declaration and a display of its
  // own: edita leaves an edit pending, the end comes, and what was typed
  // (texto) is in the table afterwards.
  void TodosOsFins(const std::function<void(fora::Programa&)>& edita, const std::string& tabela,
                   const std::string& texto) {
    TodosOsFins(edita, tabela, [&texto](const fora::Linha& linha) {
      EXPECT_TRUE(Guardado(linha, texto)) << texto << " not in " << Mostra(linha);
    });
  }
  // The same, confere given the table's one row.
  void TodosOsFins(const std::function<void(fora::Programa&)>& edita, const std::string& tabela,
                   const std::function<void(const fora::Linha&)>& confere) {
    std::vector<fora::Cenario> cenarios;
    const std::vector<Fim> fins = Fins(true);
    for (const Fim& f : fins) {
      std::shared_ptr<fora::Instalacao> i = Copia();
      cenarios.push_back({f.nome, [i, &f, &edita, &tabela, &confere] {
                            {
                              fora::Tela tela;
                              fora::Programa p(*i, tela);
                              Abre(p, false);
                              edita(p);
                              f.termina(tela, p);
                              Terminou(p);
                              // Told in Portuguese to a clerk who started it from a terminal.
                              if (f.semTela) {
                                EXPECT_NE(p.Saida().find("A conexão com a tela foi perdida"), std::string::npos)
                                    << p.Saida();
                              }
                            }
                            confere(Linha(*i, tabela));
                          }});
    }
    fora::ComTempos(cenarios);
    fora::EmParalelo(cenarios);
  }
};

// The establishment's street, typed on in its form and not left.
TEST_F(GdlumoForaFim, OEstabelecimentoDigitadoFicaGravado) {
  TodosOsFins(
      [](fora::Programa& p) {
        p.Teclas({"Alt+D", "Down", "Return"});
        Em(p, "the establishment list's filter", Texto("Nome/Firma/Razão Social"));
        p.TabAte([](const fora::No& n) { return n.papel == "table"; }, "the establishment list");
        p.Tecla("Return");
        Em(p, "Logradouro in the establishment's form", Texto("Logradouro ( rua, avenida, praça, ... )"));
        p.Tecla("End");
        p.Digita(" 2");
      },
      "bd8emp", "RUA DAS FLORES 2");
}

// The establishment's CEP, a masked field, typed over and not left.
TEST_F(GdlumoForaFim, OCepDigitadoFicaGravado) {
  TodosOsFins(
      [](fora::Programa& p) {
        p.Teclas({"Alt+D", "Down", "Return"});
        Em(p, "the establishment list's filter", Texto("Nome/Firma/Razão Social"));
        p.TabAte([](const fora::No& n) { return n.papel == "table"; }, "the establishment list");
        p.Tecla("Return");
        Em(p, "Logradouro in the establishment's form", Texto("Logradouro ( rua, avenida, praça, ... )"));
        Ate(p, "CEP");
        p.Digita("01002000");
      },
      "bd8emp", "01002000");
}

// The employee's birth date, a date field, typed over and not left.
TEST_F(GdlumoForaFim, ADataDigitadaFicaGravada) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreEmpregado(p);
        Ate(p, "Data de Nascimento (dd/mm/aaaa)");
        p.Digita("16041981");
      },
      "bd8vinc", "16041981");
}

// The employee's name, typed on in its form and not left.
TEST_F(GdlumoForaFim, OEmpregadoDigitadoFicaGravado) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreEmpregado(p);
        p.Tecla("End");
        p.Digita(" FILHO");
      },
      "bd8vinc", std::string(kEmpregado) + " FILHO");
}

// The employee's sex, another one chosen in its list (Down) and not left.
TEST_F(GdlumoForaFim, OSexoEscolhidoFicaGravado) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreEmpregado(p);
        p.TabAte([](const fora::No& n) { return n.papel == "combo box"; }, "Sexo", 20);
        p.Tecla("Down");
        Em(p, "the other sex chosen", Chamado("combo box", "2-Feminino"));
      },
      "bd8vinc", [](const fora::Linha& l) { EXPECT_EQ(l.at("InSexo"), "2"); });
}

// The establishment's simple tax scheme answered "Não" instead of "Sim",
// the choice not left.
TEST_F(GdlumoForaFim, ONaoEscolhidoFicaGravado) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreEstabelecimento(p);
        p.TabAte(Chamado("radio button", "Microempresa"), "the size", 40);
        p.Tecla("Tab");
        Em(p, "the simple tax scheme", Chamado("radio button", "Sim"));
        p.Teclas({"Down", "space"});  // "Não" is below "Sim"
        Em(p, "\"Não\" chosen", [](const fora::No& n) {
          return n.papel == "radio button" && n.nome == "Não" && n.Tem("checked");
        });
      },
      "bd8emp", [](const fora::Linha& l) { EXPECT_EQ(l.at("InOptanteSimples"), "2"); });
}

// The responsible person's window, only a name typed: its checks refuse
// it. With the display there, the program stays up with the check's box,
// which says the program was asked to end; with the display gone, or the
// program killed while it waited, the next start offers it back and opens
// the window with the name.
TEST_F(GdlumoForaFim, UmResponsavelRecusadoFicaNaJanelaOuVoltaNoInicio) {
  std::vector<fora::Cenario> cenarios;
  const std::vector<Fim> fins = Fins(true);
  for (const Fim& f : fins) {
    std::shared_ptr<fora::Instalacao> i = Copia();
    cenarios.push_back({f.nome, [i, &f] {
                          {
                            fora::Tela tela;
                            fora::Programa p(*i, tela);
                            Abre(p, false);
                            p.Teclas({"Alt+D", "d"});
                            Em(p, "the kind of registration", Chamado("radio button", "CNPJ"));
                            p.Teclas({"space", "Tab"});
                            Em(p, "the registration", Texto("Inscrição (CNPJ/CEI/CPF)"));
                            p.Digita("98765432000198");
                            p.TabAte(Texto("Nome/Razão Social"), "the responsible person's name");
                            p.Digita("CONTABIL EXATA");
                            const std::optional<fora::Caixa> esperando = f.termina(tela, p);
                            if (!f.semTela && !f.morte) {
                              const fora::Caixa c = p.EsperaCaixa();
                              EXPECT_FALSE(c.Texto().empty());
                              EXPECT_TRUE(p.Vivo());
                              p.Tecla("Return");
                              p.EsperaFoco(
                                  [](const fora::No& n) { return n.papel == "text"; }, "a field of the window");
                              const std::optional<fora::No> janela = p.Ativa();
                              ASSERT_TRUE(janela);
                              EXPECT_TRUE(janela->Busca([](const fora::No& n) {
                                return n.papel == "text" && n.texto == "CONTABIL EXATA";
                              })) << janela->Desenho();
                              return;
                            }
                            if (f.morte) {
                              // Killed while it waited for the clerk, and
                              // said so.
                              ASSERT_TRUE(esperando) << p.Saida();
                              EXPECT_NE(esperando->Texto().find(kPedidoDeFim), std::string::npos)
                                  << esperando->Texto();
                            } else {
                              Terminou(p);
                            }
                          }
                          fora::Tela tela;
                          fora::Programa p(*i, tela);
                          p.EsperaJanela("GDLumo2009");
                          const fora::Caixa c = p.EsperaCaixa();
                          EXPECT_EQ(c.Texto(),
                                    "Quando o programa foi encerrado, o que estava digitado nos dados do "
                                    "responsável pela declaração não pôde ser gravado. Deseja abrir os dados do "
                                    "responsável com o que foi digitado?");
                          EXPECT_EQ(c.focado, "Sim");
                          p.Tecla("Return");
                          const fora::No janela = p.EsperaAtiva(
                              [](const fora::No& a) {
                                return a.nome == "Informações do Responsável pela Declaração da Lumo";
                              },
                              "the responsible person's window");
                          EXPECT_TRUE(janela.Busca([](const fora::No& n) {
                            return n.papel == "text" && n.texto == "CONTABIL EXATA";
                          })) << janela.Desenho();
                        }});
  }
  fora::ComTempos(cenarios);
  fora::EmParalelo(cenarios);
}

} // namespace
