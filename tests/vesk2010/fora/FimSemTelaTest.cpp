// The display goes away (the X server killed) while a month value typed in
// the beneficiaries' grid waits, confirmed by leaving its cell: the value is
// stored. Each way of leaving the cell and of killing the server is a
// scenario of its own display, all run at once (the 8 s after the last key
// are waited for once).
#include "VeskFora.h"

#include <gtest/gtest.h>

#include <csignal>
#include <mutex>

namespace {

using namespace vesk_fora;
using namespace std::chrono_literals;

class VeskForaFimSemTela : public ComDeclaracao {};

TEST_F(VeskForaFimSemTela, OValorConfirmadoNaGradeFicaGravado) {
  struct Caso {
    const char* saida;  // the key that leaves the cell
    int sinal;          // what the X server gets
  };
  const Caso casos[] = {{"Down", SIGTERM}, {"Down", SIGKILL}, {"Tab", SIGTERM}, {"Tab", SIGKILL}};
  std::vector<fora::Cenario> cenarios;
  std::mutex m;
  for (const Caso& c : casos) {
    const std::string nome = std::string(c.saida) + ", X server " + (c.sinal == SIGKILL ? "killed" : "terminated");
    std::unique_ptr<fora::Instalacao> i;
    {
      std::lock_guard g(m);
      i = Copia();
    }
    cenarios.push_back({nome, [i = std::shared_ptr<fora::Instalacao>(std::move(i)), c] {
                          {
                            fora::Tela tela;
                            fora::Programa p(*i, tela);
                            Abre(p, false);
                            NaRendaDeJaneiro(p);
                            p.Digita("7777");
                            p.Tecla(c.saida);
                            p.EsperaDesdeUltimaTecla(8s);
                            tela.Mata(c.sinal);
                            p.EsperaFim();
                          }
                          EXPECT_EQ(Item(*i).at("REND_01"), "7777.0000");
                        }});
  }
  fora::EmParalelo(cenarios);
}

} // namespace
