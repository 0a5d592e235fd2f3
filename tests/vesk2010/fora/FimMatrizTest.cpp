// Every end keeps what was typed: each kind of edit left pending, by each
// way the program is ended (the clerk's Alt+F4, the session's SIGTERM, the
// terminal's SIGHUP, the display gone at once or 8 s after the last key, a
// second SIGTERM before the first was taken). A case is one kind of edit;
// its ends run at once, each on a display of its own.
#include "VeskFora.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <mutex>

namespace {

using namespace vesk_fora;
using namespace std::chrono_literals;

struct Fim {
  const char* nome;
  // Ends the program, the edit pending; returns once it ended.
  std::function<void(fora::Tela&, fora::Programa&)> termina;
};

// A signal's end: the program ends by itself, not by the signal.
void PorSinais(fora::Programa& p, std::initializer_list<int> sinais) {
  for (int s : sinais) p.Sinal(s);
  const fora::Fim fim = p.EsperaFim();
  EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
}

// The display gone: the clerk who started the program from a terminal
// reads why it ends, in Portuguese.
void SemTela(fora::Tela& tela, fora::Programa& p) {
  tela.Mata(SIGKILL);
  const fora::Fim fim = p.EsperaFim();
  EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
  EXPECT_NE(p.Saida().find("A conexão com a tela foi perdida: o programa guarda o que foi digitado e será encerrado."),
            std::string::npos)
      << p.Saida();
}

const std::vector<Fim>& Fins() {
  static const std::vector<Fim> fins = {
      {"Alt+F4 and Sim", [](fora::Tela&, fora::Programa& p) { EXPECT_EQ(Sai(p), fora::Fim{}) << p.Saida(); }},
      {"SIGTERM", [](fora::Tela&, fora::Programa& p) { PorSinais(p, {SIGTERM}); }},
      {"SIGHUP", [](fora::Tela&, fora::Programa& p) { PorSinais(p, {SIGHUP}); }},
      {"a second SIGTERM", [](fora::Tela&, fora::Programa& p) { PorSinais(p, {SIGTERM, SIGTERM}); }},
      {"the display killed at once", SemTela},
      {"the display killed 8 s after the last key",
       [](fora::Tela& tela, fora::Programa& p) {
         p.EsperaDesdeUltimaTecla(8s);
         SemTela(tela, p);
       }},
  };
  return fins;
}

class VeskForaFimMatriz : public ComDeclaracao {
protected:
  // For every end: a copy of the suite's declaration, the program started
  // on a display of its own, edita (the edit left pending), the end, then
  // confere on what was stored.
  void TodosOsFins(const std::function<void(fora::Programa&)>& edita,
                   const std::function<void(const fora::Instalacao&)>& confere) {
    std::vector<fora::Cenario> cenarios;
    for (const Fim& f : Fins()) {
      std::shared_ptr<fora::Instalacao> i = Copia();
      cenarios.push_back({f.nome, [i, &f, &edita, &confere] {
                            {
                              fora::Tela tela;
                              fora::Programa p(*i, tela);
                              Abre(p, false);
                              edita(p);
                              f.termina(tela, p);
                            }
                            confere(*i);
                          }});
    }
    fora::EmParalelo(cenarios);
  }

  static void RendaDeJaneiro(const fora::Instalacao& i) { EXPECT_EQ(Item(i).at("REND_01"), "7777.0000"); }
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

} // namespace
