// A start that cannot go on: another run of the program is restoring a
// backup into the same data folder (its work folder in DADOS\TEMP, its mark
// held). The start says so in a box and ends there, before its main window,
// through the program's one end: by the clerk's Return, or by the session's
// end while the box waits. The data folder is left as it was, the other
// run's work included, and once that run is gone the next start opens the
// declaration.
#include "VeskFora.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vesk_fora;
namespace fs = std::filesystem;

// A restore's work folder in the data folder with its mark, held by this
// process as the run that restores holds it, while the object lives.
class RestauracaoEmOutraExecucao {
public:
  explicit RestauracaoEmOutraExecucao(const fora::Instalacao& i)
      : pasta_(i.Pasta() / "DADOS" / "TEMP" / "Restauracao") {
    fs::create_directories(pasta_);
    {
      std::ofstream marca(pasta_ / "restauracao.marca", std::ios::binary);
      marca << ::getpid() << "\r\n";
    }
    fd_ = ::open((pasta_ / "restauracao.marca").c_str(), O_RDWR | O_CLOEXEC);
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    if (fd_ < 0 || ::fcntl(fd_, F_OFD_SETLK, &l) != 0)
      throw fora::Falha(std::string("cannot hold the restore's mark: ") + std::strerror(errno));
  }
  ~RestauracaoEmOutraExecucao() { Termina(); }
  RestauracaoEmOutraExecucao(const RestauracaoEmOutraExecucao&) = delete;
  RestauracaoEmOutraExecucao& operator=(const RestauracaoEmOutraExecucao&) = delete;
  // That run ended: its mark is free.
  void Termina() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  const fs::path& Pasta() const { return pasta_; }

private:
  fs::path pasta_;
  int fd_ = -1;
};

std::string SemJuncoes(std::string t) {
  for (std::size_t i; (i = t.find("\xE2\x81\xA0")) != std::string::npos;) t.erase(i, 3);
  return t;
}

struct Fim {
  const char* nome;
  bool semTela;
  std::function<void(fora::Tela&, fora::Programa&)> pede;
};

class VeskForaInicioFalha : public ComDeclaracao {};

TEST_F(VeskForaInicioFalha, UmaRestauracaoEmOutraExecucaoEncerraOInicio) {
  const std::vector<Fim> fins = {
      {"Return on the box", false, [](fora::Tela&, fora::Programa& p) { p.Tecla("Return"); }},
      {"SIGTERM", false, [](fora::Tela&, fora::Programa& p) { p.Sinal(SIGTERM); }},
      {"SIGHUP", false, [](fora::Tela&, fora::Programa& p) { p.Sinal(SIGHUP); }},
      {"the display killed", true, [](fora::Tela& tela, fora::Programa&) { tela.Mata(SIGKILL); }},
  };
  std::vector<fora::Cenario> cenarios;
  for (const Fim& f : fins) {
    std::shared_ptr<fora::Instalacao> i = Copia();
    cenarios.push_back({f.nome, [i, &f] {
                          RestauracaoEmOutraExecucao outra(*i);
                          {
                            fora::Tela tela;
                            fora::Programa p(*i, tela);
                            const fora::Caixa c = p.EsperaCaixa();
                            EXPECT_EQ(SemJuncoes(c.Texto()),
                                      "Uma restauração de cópia de segurança está em andamento nesta pasta de dados, "
                                      "em outra execução deste programa. Este programa não trabalha na pasta de "
                                      "dados enquanto ela não terminar: abra-o novamente quando a restauração "
                                      "terminar.");
                            EXPECT_EQ(c.botoes, std::vector<std::string>{"OK"});
                            // Nothing of the program shows but the box.
                            for (const fora::JanelaX& j : p.Janelas())
                              EXPECT_FALSE(j.visivel && j.titulo.find("Vesk 2010") != std::string::npos)
                                  << j.Descreve();
                            f.pede(tela, p);
                            const fora::Fim fim = p.EsperaFim();
                            // A start that could not do its work ends with a
                            // failure's status, however its end came.
                            EXPECT_EQ(fim, (fora::Fim{false, 0, 1})) << fim.Descreve() << "\n" << p.Saida();
                          }
                          // The other run's work is as it left it.
                          EXPECT_TRUE(fs::exists(outra.Pasta() / "restauracao.marca"));
                          outra.Termina();
                          EXPECT_EQ(Item(*i).at("REND_01"), "10000.0000");
                          // The next start finds that run ended with nothing
                          // swapped, says so, and works on the data folder
                          // again.
                          fora::Tela tela;
                          fora::Programa p(*i, tela);
                          EXPECT_EQ(SemJuncoes(p.EsperaCaixa().Texto()),
                                    "A última restauração de cópia de segurança foi interrompida antes de terminar. "
                                    "Nada foi restaurado: os arquivos da pasta de dados estão como estavam antes dela.");
                          p.Tecla("Return");
                          Abre(p, false);
                          AbreDeclaracao(p);
                          p.Sinal(SIGTERM);
                          EXPECT_EQ(p.EsperaFim(), fora::Fim{}) << p.Saida();
                        }});
  }
  fora::ComTempos(cenarios);
  fora::EmParalelo(cenarios);
}

} // namespace
