// Every end keeps what was typed: each kind of edit left pending, by each
// way the program is ended (the clerk's Alt+F4, the session's SIGTERM, the
// terminal's SIGHUP, the display gone at once or 8 s after the last key, a
// second SIGTERM before the first was taken). A case is one kind of edit;
// its ends run at once, each on a display of its own. The ends that come
// while the program still starts, before its main loop, end it as cleanly.
#include "VeskFora.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

using namespace vesk_fora;
using namespace std::chrono_literals;

struct Fim {
  const char* nome;
  bool semTela;
  bool peloEscriturario;  // the clerk ends it, and is there to read what the end says
  // Asks the program to end, the edit pending.
  std::function<void(fora::Tela&, fora::Programa&)> pede;
};

const std::vector<Fim>& Fins() {
  static const std::vector<Fim> fins = {
      {"Alt+F4 and Sim", false, true,
       [](fora::Tela&, fora::Programa& p) {
         p.Tecla("Alt+F4");
         const fora::Caixa c = p.EsperaCaixa();
         EXPECT_EQ(c.Texto(), "Deseja sair do programa?");
         EXPECT_EQ(c.focado, "Sim");
         p.Tecla("Return");
       }},
      {"SIGTERM", false, false, [](fora::Tela&, fora::Programa& p) { p.Sinal(SIGTERM); }},
      {"SIGHUP", false, false, [](fora::Tela&, fora::Programa& p) { p.Sinal(SIGHUP); }},
      {"a second SIGTERM", false, false,
       [](fora::Tela&, fora::Programa& p) {
         p.Sinal(SIGTERM);
         p.Sinal(SIGTERM);
       }},
      {"the display killed at once", true, false, [](fora::Tela& tela, fora::Programa&) { tela.Mata(SIGKILL); }},
      {"the display killed 8 s after the last key", true, false,
       [](fora::Tela& tela, fora::Programa& p) {
         p.EsperaDesdeUltimaTecla(8s);
         tela.Mata(SIGKILL);
       }},
  };
  return fins;
}

// Ends the program that way and returns once it ended, by itself. The boxes
// the end shows are checked by caixa and answered with Return (one at least
// when the clerk ended it); with no caixa none is expected. With the
// display gone, the clerk who started the program from a terminal reads why
// it ends, in Portuguese.
void Termina(const Fim& f, fora::Tela& tela, fora::Programa& p,
             const std::function<void(const fora::Caixa&)>& caixa = {}) {
  f.pede(tela, p);
  if (caixa && !f.semTela) {
    std::optional<fora::Caixa> aberta;
    const auto caixaOuFim = [&] { return !p.Vivo() || (aberta = p.CaixaAberta()).has_value(); };
    int vistas = 0;
    while (tela.Espera(caixaOuFim, fora::Daqui(fora::kEspera)) && aberta) {
      caixa(*aberta);
      ++vistas;
      aberta.reset();
      p.Tecla("Return");
    }
    if (f.peloEscriturario) {
      EXPECT_GT(vistas, 0) << "the end told the clerk nothing";
    }
  }
  const fora::Fim fim = p.EsperaFim();
  EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
  if (f.peloEscriturario) {
    EXPECT_EQ(fim, fora::Fim{}) << fim.Descreve() << "\n" << p.Saida();
  }
  if (f.semTela) {
    EXPECT_NE(
        p.Saida().find("A conexão com a tela foi perdida: o programa guarda o que foi digitado e será encerrado."),
        std::string::npos)
        << p.Saida();
  }
}

class VeskForaFimMatriz : public ComDeclaracao {
protected:
  // For every end: a copy of the suite's declaration, the program started
  // on a display of its own, edita (the edit left pending), the end, then
  // confere on what was stored.
  void TodosOsFins(const std::function<void(fora::Programa&)>& edita,
                   const std::function<void(const fora::Instalacao&)>& confere,
                   const std::function<void(const fora::Caixa&)>& caixa = {}) {
    std::vector<fora::Cenario> cenarios;
    for (const Fim& f : Fins()) {
      std::shared_ptr<fora::Instalacao> i = Copia();
      cenarios.push_back({f.nome, [i, &f, &edita, &confere, &caixa] {
                            {
                              fora::Tela tela;
                              fora::Programa p(*i, tela);
                              Abre(p, false);
                              edita(p);
                              Termina(f, tela, p, caixa);
                            }
                            confere(*i);
                          }});
    }
    fora::ComTempos(cenarios);
    fora::EmParalelo(cenarios);
  }

  static void RendaDeJaneiro(const fora::Instalacao& i) { EXPECT_EQ(Item(i).at("REND_01"), "7777.0000"); }

  // The ends that come from outside while the program still starts (its
  // main loop not entered): for each, a folder from prepara, the program
  // started there, ateInicio (keys and waits up to the moment), the end,
  // then confere on what was stored.
  void FinsNoInicio(const std::function<std::shared_ptr<fora::Instalacao>()>& prepara,
                    const std::function<void(fora::Programa&)>& ateInicio,
                    const std::function<void(const fora::Instalacao&)>& confere) {
    std::vector<fora::Cenario> cenarios;
    for (const Fim& f : Fins()) {
      if (f.peloEscriturario) continue;
      std::shared_ptr<fora::Instalacao> i = prepara();
      cenarios.push_back({f.nome, [i, &f, &ateInicio, &confere] {
                            {
                              fora::Tela tela;
                              fora::Programa p(*i, tela);
                              ateInicio(p);
                              Termina(f, tela, p);
                              EXPECT_EQ(p.Terminou(), (f.semTela ? fora::Fim{false, 0, 1}  // an end cut short by the display
                                                                 : fora::Fim{}))
                                  << p.Saida();
                            }
                            confere(*i);
                          }});
    }
    fora::ComTempos(cenarios);
    fora::EmParalelo(cenarios);
  }

  // The suite's declaration as the clerk's job left it: its January and
  // February, the one row of the catalogue, and no other declaration file.
  static void ComoEstava(const fora::Instalacao& i) {
    const fora::Linha item = Item(i);
    EXPECT_EQ(item.at("REND_01"), "10000.0000");
    EXPECT_EQ(item.at("REND_02"), "5000.0000");
    EXPECT_EQ(fora::Isql(Catalogo(i), "SELECT NM_NM_EMPR FROM VESKS"),
              (std::vector<fora::Linha>{{{"NM_NM_EMPR", kEmpresa}}}));
    std::vector<std::string> declaracoes;
    for (const auto& e : std::filesystem::directory_iterator(i.Pasta() / "DADOS"))
      if (e.path().filename().string().rfind("VESK2010", 0) == 0 && e.path().extension() == ".FDB" &&
          e.path().filename() != "VESK2010PD.FDB")
        declaracoes.push_back(e.path().filename().string());
    EXPECT_EQ(declaracoes, std::vector<std::string>{Declaracao(i).filename().string()});
  }
};

TEST_F(VeskForaFimMatriz, UmValorNaCelulaNaoDeixada) {
  TodosOsFins(
      [](fora::Programa& p) {
        NaRendaDeJaneiro(p);
        p.Digita("7777");
      },
      RendaDeJaneiro);
}

TEST_F(VeskForaFimMatriz, UmValorDeixadoComDown) {
  TodosOsFins(
      [](fora::Programa& p) {
        NaRendaDeJaneiro(p);
        p.Digita("7777");
        p.Tecla("Down");
      },
      RendaDeJaneiro);
}

TEST_F(VeskForaFimMatriz, UmValorDeixadoComTab) {
  TodosOsFins(
      [](fora::Programa& p) {
        NaRendaDeJaneiro(p);
        p.Digita("7777");
        p.Tecla("Tab");
      },
      RendaDeJaneiro);
}

// The company's name on Informações, typed on and not left.
TEST_F(VeskForaFimMatriz, UmNomeNaoDeixado) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreDeclaracao(p);
        p.Tecla("Alt+I");
        Em(p, "the company's name on Informações", Chamado("text", "Nome empresarial"));
        p.Tecla("End");
        p.Digita(" NOVA");
      },
      [](const fora::Instalacao& i) {
        EXPECT_EQ(fora::Isql(Declaracao(i), "SELECT NM_NM_EMPR FROM VESKS"),
                  (std::vector<fora::Linha>{{{"NM_NM_EMPR", std::string(kEmpresa) + " NOVA"}}}));
      });
}

// The responsible person's CPF, a masked field, typed into and not left
// (no name yet).
TEST_F(VeskForaFimMatriz, UmCpfNaoDeixado) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreDeclaracao(p);
        p.Tecla("Alt+I");
        Em(p, "the company's name on Informações", Chamado("text", "Nome empresarial"));
        p.TabAte(Descrito("CPF do responsável pelo preenchimento"), "the responsible person's CPF", 20);
        p.Digita("98765432100");
      },
      [](const fora::Instalacao& i) {
        EXPECT_EQ(fora::Isql(Declaracao(i), "SELECT RESP_PF FROM VESKS"),
                  (std::vector<fora::Linha>{{{"RESP_PF", "987654321"}}}));
      });
}

// The extinction's event date, a date field, typed into and not left (the
// extinction answered "Sim" first, which opens the date).
TEST_F(VeskForaFimMatriz, UmaDataNaoDeixada) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreDeclaracao(p);
        p.Tecla("Alt+I");
        Em(p, "the company's name on Informações", Chamado("text", "Nome empresarial"));
        p.TabAte(Descrito("Assinale \"não\" quando a empresa não estiver enquadrada nos casos de extinção"),
                 "the extinction's answer", 20);
        p.Tecla("Left");
        Em(p, "the extinction answered Sim", [](const fora::No& n) {
          return n.papel == "radio button" && n.Tem("checked") &&
                 n.descricao.rfind("Assinale \"sim\" quando a empresa estiver enquadrada", 0) == 0;
        });
        p.TabAte([](const fora::No& n) { return n.papel == "text" && n.texto == "//"; }, "the event's date");
        p.Digita("15062009");
      },
      [](const fora::Instalacao& i) {
        EXPECT_EQ(fora::Isql(Declaracao(i), "SELECT DATA_EVENTO FROM VESKS"),
                  (std::vector<fora::Linha>{{{"DATA_EVENTO", "2009-06-15"}}}));
      });
}

// The income proof's "Informações Complementares", typed into and not left.
TEST_F(VeskForaFimMatriz, AsInformacoesComplementaresDoComprovante) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreDeclaracao(p);
        p.Teclas({"Alt+C", "Alt+O"});
        p.TabAte([](const fora::No& n) { return n.papel == "text" && n.nome == "Informações Complementares:"; },
                 "the proof's complementary information");
        p.Tecla("Ctrl+End");
        p.Digita("PAGO EM CONTA TERCEIRO");
      },
      [](const fora::Instalacao& i) {
        EXPECT_EQ(fora::Isql(Declaracao(i), "SELECT INFO_COMPL FROM COMPROV_PF"),
                  (std::vector<fora::Linha>{{{"INFO_COMPL", "PAGO EM CONTA TERCEIRO"}}}));
      });
}

// The declarant's nature, another one chosen in its list and not left.
TEST_F(VeskForaFimMatriz, UmaNaturezaEscolhidaNaLista) {
  const std::string antes = [this] {
    const auto i = Copia();
    return fora::Isql(Declaracao(*i), "SELECT IN_NATUREZADECLAR FROM VESKS").at(0).at("IN_NATUREZADECLAR");
  }();
  TodosOsFins(
      [](fora::Programa& p) {
        AbreDeclaracao(p);
        p.Tecla("Alt+I");
        Em(p, "the company's name on Informações", Chamado("text", "Nome empresarial"));
        p.Tecla("Tab");
        Em(p, "the declarant's nature", Chamado("combo box", "Pessoa jurídica de direito privado"));
        p.Teclas({"F4", "Down", "Return"});
        Em(p, "another nature", [](const fora::No& n) {
          return n.papel == "combo box" && n.nome != "Pessoa jurídica de direito privado";
        });
      },
      [antes](const fora::Instalacao& i) {
        const auto linhas = fora::Isql(Declaracao(i), "SELECT IN_NATUREZADECLAR FROM VESKS");
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_NE(linhas[0].at("IN_NATUREZADECLAR"), antes);
      });
}

// A new item (Alt+Insert on Beneficiários): its code, a second beneficiary
// and January's income typed, the cell not left.
TEST_F(VeskForaFimMatriz, UmItemNovo) {
  TodosOsFins(
      [](fora::Programa& p) {
        AbreDeclaracao(p);
        p.Teclas({"Alt+B", "Alt+Insert"});
        Em(p, "the new item's withholding code", Descrito("Código de Retenção"));
        p.Digita("0561");
        p.Tecla("Tab");
        Em(p, "the beneficiary's CPF/CNPJ", Chamado("text", "CPF/CNPJ"));
        p.Digita("52998224725");
        p.Tecla("Tab");
        Em(p, "the beneficiary's name", Chamado("text", "Nome/Nome empresarial"));
        p.Digita("MARIA SOUZA");
        p.Tecla("Tab");
        Em(p, "the months' grid", [](const fora::No& n) { return n.papel == "table"; });
        p.Digita("4321");
      },
      [](const fora::Instalacao& i) {
        EXPECT_EQ(fora::Isql(Declaracao(i), "SELECT REND_01 FROM VESK_ITENS WHERE E_NR_PF_PJ = '529982247'"),
                  (std::vector<fora::Linha>{{{"REND_01", "4321.0000"}}}));
        EXPECT_EQ(fora::Isql(Declaracao(i), "SELECT REND_01 FROM VESK_ITENS WHERE E_NR_PF_PJ = '111444777'"),
                  (std::vector<fora::Linha>{{{"REND_01", "10000.0000"}}}));
      });
}

// The declaration's file removed from outside while it is open, then a
// value typed in a cell: the end puts the data back under its name, and
// tells the clerk who closed the program.
TEST_F(VeskForaFimMatriz, UmValorNumaDeclaracaoCujoArquivoFoiApagado) {
  TodosOsFins(
      [](fora::Programa& p) {
        NaRendaDeJaneiro(p);
        ASSERT_TRUE(std::filesystem::remove(Declaracao(p.Instalado())));
        p.Digita("7777");
      },
      RendaDeJaneiro,
      [](const fora::Caixa& c) {
        EXPECT_NE(c.Texto().find("foi apagado enquanto a declaração estava aberta"), std::string::npos)
            << c.Texto();
      });
}

// The end asked for while the start window is up (before the main loop)
// and a new declaration is being typed in "Nova declaração" opened from it:
// the program ends by itself at once, with the declaration in use as it was
// and no half-made one.
TEST_F(VeskForaFimMatriz, NaJanelaInicialComUmaNovaDeclaracaoDigitada) {
  FinsNoInicio([this] { return std::shared_ptr<fora::Instalacao>(Copia()); },
               [](fora::Programa& p) {
                 Abre(p, false);
                 Em(p, "the start window", Chamado("radio button", "Abrir uma declaração já existente"));
                 p.Teclas({"Up", "Up"});  // past "Importar dados"
                 Em(p, "\"Criar uma nova declaração\"", Chamado("radio button", "Criar uma nova declaração"));
                 p.Tecla("Return");
                 Em(p, "the CPF/CNPJ of \"Nova declaração\"", Descrito("CPF do declarante"));
                 p.Digita("34028316000103");
                 p.Teclas({"Tab", "Tab"});
                 Em(p, "the name of \"Nova declaração\"", Descrito("Nome do declarante"));
                 p.Digita("OUTRA EMPRESA");
               },
               ComoEstava);
}

// The end asked for while a question of the start waits, before the main
// window shows: a declaration file the catalogue does not list, "Deseja que
// essa declaração fique disponível para trabalho?". The box gives way, the
// program ends by itself, and the file is neither taken in nor deleted.
TEST_F(VeskForaFimMatriz, NaPerguntaDoInicio) {
  FinsNoInicio(
      [this] {
        auto i = std::make_shared<fora::Instalacao>("vesk2010");
        std::filesystem::copy_file(Declaracao(*Copia()), Declaracao(*i));
        return i;
      },
      [](fora::Programa& p) {
        const fora::Caixa c = p.EsperaCaixa();
        EXPECT_EQ(c.Texto(), "Existe 1 arquivo de banco de dados de declaração no diretório de trabalho. Deseja que "
                             "essa declaração fique disponível para trabalho?");
      },
      [](const fora::Instalacao& i) {
        EXPECT_EQ(Item(i).at("REND_01"), "10000.0000");
        EXPECT_EQ(fora::Isql(Catalogo(i), "SELECT NM_NM_EMPR FROM VESKS"), std::vector<fora::Linha>{});
      });
}

} // namespace
