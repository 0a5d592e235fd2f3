// The data of a declaration kept away from its name by an earlier end, and
// offered back at the next start: the declaration's file removed while it
// was open, a month typed, then the session's end with the data folder, the
// program folder and C: taking nothing, so that the data went to the
// temporary folder with a record of where. However the program is ended
// while the offer waits, nothing of it is lost: the next start offers it
// again, and "Sim" brings every value back under the declaration's name.
#include "VeskFora.h"

#include "support/fora/SemGravacao.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vesk_fora;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A box's text as read, without the joiners that keep a path on one line.
std::string SemJuncoes(std::string t) {
  for (std::size_t i; (i = t.find("\xE2\x81\xA0")) != std::string::npos;) t.erase(i, 3);
  return t;
}

// Answers with Return every box the program shows until it ends; their
// texts.
std::vector<std::string> RespondeAteOFim(fora::Tela& tela, fora::Programa& p) {
  std::vector<std::string> vistas;
  std::optional<fora::Caixa> aberta;
  const auto caixaOuFim = [&] { return !p.Vivo() || (aberta = p.CaixaAberta()).has_value(); };
  while (tela.Espera(caixaOuFim, fora::Daqui(fora::kEspera)) && aberta) {
    vistas.push_back(SemJuncoes(aberta->Texto()));
    aberta.reset();
    p.Tecla("Return");
  }
  return vistas;
}

// The suite's declaration, then a run that keeps its January in the
// temporary folder: what the end's boxes said is kept for the cases.
struct GuardadaPorTeclas {
  static constexpr const char* kPrograma = "vesk2010";
  static inline std::vector<std::string> caixasDoFim;
  static inline fs::path raiz;  // the model's
  static fora::Fim Faz(fora::Instalacao& i) {
    raiz = i.Raiz();
    if (const fora::Fim feita = FazDeclaracao(i); feita != fora::Fim{} || !fora::SemGravacao::Possivel()) return feita;
    fora::Tela tela;
    fora::Programa p(i, tela);
    Abre(p, false);
    NaRendaDeJaneiro(p);
    fs::remove(Declaracao(i));
    p.Digita("7777");
    fora::SemGravacao dados(i.Pasta() / "DADOS");
    fora::SemGravacao programa(i.Pasta());
    fora::SemGravacao casa(i.Home());
    p.Sinal(SIGTERM);
    caixasDoFim = RespondeAteOFim(tela, p);
    return p.EsperaFim();
  }
};

const std::string kArquivo = std::string("VESK2010") + kCnpj + kAno + ".FDB";

class VeskForaCopiaGuardada : public fora::ComModelo<GuardadaPorTeclas> {
protected:
  void SetUp() override {
    if (!fora::SemGravacao::Possivel()) GTEST_SKIP() << "no folder can be made unwritable here (immutable: root only)";
  }
  // A copy of the suite's folders with the temporary folder's copy and its
  // record, which name the copy's own places, as if that machine's folders
  // had been these all along.
  static std::shared_ptr<fora::Instalacao> ComACopia() {
    std::shared_ptr<fora::Instalacao> i = Copia();
    const fs::path de = GuardadaPorTeclas::raiz / "tmp";
    fs::copy_file(de / kArquivo, i->Temporaria() / kArquivo);
    std::ifstream lido(de / "Vesk2010Copias.ini", std::ios::binary);
    std::string registro((std::istreambuf_iterator<char>(lido)), std::istreambuf_iterator<char>());
    for (std::size_t n; (n = registro.find(GuardadaPorTeclas::raiz.string())) != std::string::npos;)
      registro.replace(n, GuardadaPorTeclas::raiz.string().size(), i->Raiz().string());
    std::ofstream(i->Temporaria() / "Vesk2010Copias.ini", std::ios::binary) << registro;
    return i;
  }
  static std::string Oferta() {
    return "Os dados da declaração D:\\programa\\DADOS\\" + kArquivo + " estão guardados em D:\\tmp\\" + kArquivo +
           ". Essa é uma pasta temporária, que o sistema pode esvaziar.\nDeseja colocá-los de volta na pasta "
           "D:\\programa\\DADOS com o nome " +
           kArquivo + "?";
  }
  // Answers the boxes of the start with Return (their texts in vistas)
  // until the start window has the keyboard.
  static void AteAJanelaInicial(fora::Tela& tela, fora::Programa& p, std::vector<std::string>& vistas) {
    std::optional<fora::Caixa> aberta;
    bool inicial = false;
    const auto pronto = [&] {
      aberta.reset();
      const std::optional<fora::No> a = p.Ativa();
      if (!a) return false;
      if (a->papel == "alert") return (aberta = p.CaixaAberta()).has_value();
      const fora::No* f = a->Focado();
      inicial = f && f->papel == "radio button" && f->nome == "Abrir uma declaração já existente";
      return inicial;
    };
    while (tela.Espera(pronto, fora::Daqui(fora::kEspera)) && aberta) {
      vistas.push_back(SemJuncoes(aberta->Texto()));
      p.Tecla("Return");
    }
    if (!inicial) throw fora::Falha("the start window did not come:\n" + p.Descreve());
  }
};

// The end's boxes said where the data went, and that the next start offers
// them back.
TEST_F(VeskForaCopiaGuardada, OFimDisseOndeEstaoOsDados) {
  ASSERT_FALSE(GuardadaPorTeclas::caixasDoFim.empty());
  const std::string& onde = GuardadaPorTeclas::caixasDoFim.front();
  EXPECT_NE(onde.find("foram recuperados em D:\\tmp\\" + kArquivo +
                      ". Essa é uma pasta temporária, que o sistema pode esvaziar: ao ser aberto de novo, este "
                      "programa oferecerá colocar esses dados de volta em seu lugar."),
            std::string::npos)
      << onde;
}

// Each end while the offer waits loses nothing: the copy and its record
// stay (or the data were put back whole), the next start offers them again,
// and "Sim" brings every value back under the declaration's name.
TEST_F(VeskForaCopiaGuardada, CadaFimNaOfertaNadaPerde) {
  struct Fim {
    const char* nome;
    bool semTela;
    std::function<void(fora::Tela&, fora::Programa&)> pede;
  };
  const std::vector<Fim> fins = {
      {"Alt+F4", false, [](fora::Tela&, fora::Programa& p) { p.Tecla("Alt+F4"); }},
      {"SIGTERM", false, [](fora::Tela&, fora::Programa& p) { p.Sinal(SIGTERM); }},
      {"SIGHUP", false, [](fora::Tela&, fora::Programa& p) { p.Sinal(SIGHUP); }},
      {"the display killed", true, [](fora::Tela& tela, fora::Programa&) { tela.Mata(SIGKILL); }},
  };
  std::vector<fora::Cenario> cenarios;
  for (const Fim& f : fins) {
    std::shared_ptr<fora::Instalacao> i = ComACopia();
    cenarios.push_back({f.nome, [i, &f] {
                          {
                            fora::Tela tela;
                            fora::Programa p(*i, tela);
                            const fora::Caixa c = p.EsperaCaixa();
                            EXPECT_EQ(SemJuncoes(c.Texto()), Oferta());
                            EXPECT_EQ(c.botoes, (std::vector<std::string>{"Sim", "Não"}));
                            f.pede(tela, p);
                            // A box closed by Alt+F4 answers it; the start
                            // goes on, and the session ends it there.
                            if (std::string(f.nome) == "Alt+F4") {
                              std::vector<std::string> vistas;
                              AteAJanelaInicial(tela, p, vistas);
                              EXPECT_EQ(vistas, std::vector<std::string>{}) << p.Saida();
                              p.Sinal(SIGTERM);
                            }
                            const fora::Fim fim = p.EsperaFim();
                            EXPECT_FALSE(fim.porSinal) << fim.Descreve() << "\n" << p.Saida();
                            EXPECT_EQ(fim, (f.semTela ? fora::Fim{false, 0, 1} : fora::Fim{})) << p.Saida();
                          }
                          const bool devolvida = fs::exists(Declaracao(*i));
                          if (!devolvida) {
                            EXPECT_TRUE(fs::exists(i->Temporaria() / kArquivo));
                            EXPECT_TRUE(fs::exists(i->Temporaria() / "Vesk2010Copias.ini"));
                          }
                          {
                            fora::Tela tela;
                            fora::Programa p(*i, tela);
                            if (!devolvida) {
                              const fora::Caixa c = p.EsperaCaixa();
                              EXPECT_EQ(SemJuncoes(c.Texto()), Oferta());
                              EXPECT_EQ(c.focado, "Sim");
                            }
                            std::vector<std::string> vistas;
                            AteAJanelaInicial(tela, p, vistas);
                            p.Sinal(SIGTERM);
                            EXPECT_EQ(p.EsperaFim(), fora::Fim{}) << p.Saida();
                          }
                          const fora::Linha item = Item(*i);
                          EXPECT_EQ(item.at("REND_01"), "7777.0000");
                          EXPECT_EQ(item.at("REND_02"), "5000.0000");
                          EXPECT_FALSE(fs::exists(i->Temporaria() / kArquivo));
                        }});
  }
  fora::ComTempos(cenarios);
  fora::EmParalelo(cenarios);
}

} // namespace
