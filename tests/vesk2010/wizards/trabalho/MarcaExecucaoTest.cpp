// The mark of a run: it appears in its place only held and whole, never
// over another one, and a process number in it is judged only on the
// machine and boot that wrote it.
#include "support/TestSupport.h"

#include "vesk2010/wizards/trabalho/MarcaExecucao.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string le(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The first line of a mark this process writes.
std::string primeiraLinha(const fs::path& pasta) {
  vesk::TMarcaExecucao marca;
  EXPECT_TRUE(marca.Cria(pasta / "primeira.marca", "texto"));
  const std::string t = le(pasta / "primeira.marca");
  marca.Remove();
  return t.substr(0, t.find("\r\n"));
}

} // namespace

TEST(MarcaExecucao, AppearsHeldAndWholeNeverOverAnotherAndLeavesNothingElse) {
  testsupport::TempDir pasta;
  vesk::TMarcaExecucao marca;
  ASSERT_TRUE(marca.Cria(pasta.path() / "x.marca", "o texto\r\n"));
  EXPECT_EQ(marca.Texto(), "o texto\r\n");
  // Held: no other run takes it for an ended one's.
  vesk::TMarcaExecucao outra;
  EXPECT_FALSE(outra.Assume(pasta.path() / "x.marca"));
  EXPECT_FALSE(outra.Cria(pasta.path() / "x.marca", "outro"));
  EXPECT_EQ(le(pasta.path() / "x.marca").substr(le(pasta.path() / "x.marca").find("\r\n") + 2), "o texto\r\n");
  // Nothing of its making stays beside it.
  int arquivos = 0;
  for (const auto& e : fs::directory_iterator(pasta.path())) {
    ++arquivos;
    EXPECT_EQ(e.path().filename(), "x.marca");
  }
  EXPECT_EQ(arquivos, 1);
  marca.Solta();
  EXPECT_TRUE(outra.Assume(pasta.path() / "x.marca"));
}

TEST(MarcaExecucao, AProcessNumberIsJudgedOnlyOnTheMachineAndBootThatWroteIt) {
  testsupport::TempDir pasta;
  const std::string linha = primeiraLinha(pasta.path());
  const std::string pid = std::to_string(::getpid());
  ASSERT_EQ(linha.rfind(pid + "\t", 0), 0u) << linha;
  const std::string aqui = linha.substr(pid.size() + 1);
  const std::string host = aqui.substr(0, aqui.find('\t'));
  ASSERT_NE(aqui.find('\t'), std::string::npos) << linha;
  ASSERT_EQ(aqui.size(), host.size() + 1 + 36) << "a boot id after the host: " << linha;
  // A process that has ended: the first free number far above any in use.
  pid_t morto = 0x3ffffff0;
  const std::string vivo = std::to_string(::getppid()), fim = std::to_string(morto);
  struct Caso {
    const char* nome;
    std::string conteudo;
    bool viva;
  } casos[] = {
      {"running, this machine and boot", vivo + "\t" + aqui + "\r\n", true},
      {"ended, this machine and boot", fim + "\t" + aqui + "\r\n", false},
      {"a running number, this machine before a restart", vivo + "\t" + host + "\t" + std::string(36, '0') + "\r\n",
       false},
      {"an ended number, another machine", fim + "\tnoutra-maquina\t" + std::string(36, '0') + "\r\n", true},
      {"written before machines were named: by number", vivo + "\r\n", true},
      {"written before machines were named, ended", fim + "\r\n", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(vesk::TMarcaExecucao::ExecucaoViva(c.conteudo), c.viva) << c.nome;
}
