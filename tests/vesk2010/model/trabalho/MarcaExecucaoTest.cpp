// The mark of a run: it appears in its place only held and whole, never
// over another one, is rewritten whole, is judged with read access alone,
// and a process number in it is judged only on the machine and boot that
// wrote it.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

// Whether a run holds its mark is told with read access alone: another user
// who may only read it sees the run at work, then an ended run's mark, and
// may not take it.
TEST(MarcaExecucao, ReadAccessAloneTellsWhetherARunHoldsIt) {
  if (testsupport::ChildProcess::ranAlone()) return;
  if (::geteuid() != 0) GTEST_SKIP() << "runs a child as another user: runs as root";
  testsupport::TempDir pasta;
  ::chmod(pasta.path().c_str(), 0755);
  const fs::path arquivo = pasta.path() / "x.marca";
  vesk::TMarcaExecucao marca;
  ASSERT_TRUE(marca.Cria(arquivo, "texto"));
  const auto outroUsuario = [&] {
    return testsupport::ChildProcess::run([&] {
             if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) return 9;
             const auto s = vesk::TMarcaExecucao::Examina(arquivo);
             vesk::TMarcaExecucao outra;
             const bool tomou = outra.Assume(arquivo);
             const int erro = errno;
             if (tomou || erro != EACCES || !s.legivel || s.texto != "texto") return 8;
             return s.estado == vesk::TMarcaExecucao::Estado::Viva ? 1 : s.estado == vesk::TMarcaExecucao::Estado::Livre ? 2 : 3;
           })
        .exitCode;
  };
  EXPECT_EQ(outroUsuario(), 1);
  marca.Solta();
  EXPECT_EQ(outroUsuario(), 2);
}

// Where the file system keeps no locks, the mark's first line decides, and
// only on the machine and boot that wrote it; a mark of another machine
// cannot be judged here.
TEST(MarcaExecucao, WithoutLocksTheMachineAndBootThatWroteItDecide) {
  testsupport::TempDir pasta;
  const std::string linha = primeiraLinha(pasta.path());
  const std::string aqui = linha.substr(linha.find('\t') + 1);
  const std::string host = aqui.substr(0, aqui.find('\t'));
  using E = vesk::TMarcaExecucao::Estado;
  struct Caso {
    const char* nome;
    std::string conteudo;
    E estado;
  } casos[] = {
      {"a live process of this machine and boot", std::to_string(::getppid()) + "\t" + aqui + "\r\nt", E::Viva},
      {"an ended process of this machine and boot", "1073741808\t" + aqui + "\r\nt", E::Livre},
      {"this machine before a restart", "1\t" + host + "\t" + std::string(36, '0') + "\r\nt", E::Livre},
      {"another machine", "1073741808\toutra-maquina\t" + std::string(36, '0') + "\r\nt", E::OutraMaquina},
      {"cut short", std::to_string(::getppid()) + "\t" + host, E::Livre},
      {"empty", "", E::Livre},
  };
  vesk::TMarcaExecucao::DefineSemTravas(true);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testsupport::writeFile(pasta.path() / "m.marca", c.conteudo);
    const auto s = vesk::TMarcaExecucao::Examina(pasta.path() / "m.marca");
    EXPECT_EQ(s.estado, c.estado);
    if (c.estado == E::OutraMaquina) {
      EXPECT_EQ(s.maquina, "outra-maquina");
    }
    vesk::TMarcaExecucao tomada;
    EXPECT_EQ(tomada.Assume(pasta.path() / "m.marca"), c.estado == E::Livre);
  }
  vesk::TMarcaExecucao::DefineSemTravas(false);
}

// A mark that names another machine is that machine's to judge, also where
// the locks work and its lock reads as free: on a shared folder whose
// locks stay on each machine, a run at work there holds one this machine
// cannot see. It is neither taken for an ended run's nor taken over.
TEST(MarcaExecucao, AFreeMarkNamingAnotherMachineIsThatMachines) {
  testsupport::TempDir pasta;
  const std::string linha = primeiraLinha(pasta.path());
  const std::string aqui = linha.substr(linha.find('\t') + 1);
  using E = vesk::TMarcaExecucao::Estado;
  struct Caso {
    const char* nome;
    std::string conteudo;
    E estado;
  } casos[] = {
      {"another machine", "1073741808\toutra-maquina\t" + std::string(36, '0') + "\r\nt", E::OutraMaquina},
      {"this machine", "1073741808\t" + aqui + "\r\nt", E::Livre},
      {"written before machines were named", "1073741808\r\nt", E::Livre},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testsupport::writeFile(pasta.path() / "m.marca", c.conteudo);
    const auto s = vesk::TMarcaExecucao::Examina(pasta.path() / "m.marca");
    EXPECT_EQ(s.estado, c.estado);
    vesk::TMarcaExecucao tomada;
    errno = 0;
    EXPECT_EQ(tomada.Assume(pasta.path() / "m.marca"), c.estado == E::Livre);
    if (c.estado != E::Livre) {
      EXPECT_EQ(errno, EAGAIN);
    }
  }
}

// A look at a mark tells this run's own from another run's at work: the
// gate to the data folder lets this run's own work through.
TEST(MarcaExecucao, AMarkThisProcessHoldsIsItsOwn) {
  if (testsupport::ChildProcess::ranAlone()) return;
  testsupport::TempDir pasta;
  const fs::path propria = pasta.path() / "p.marca", alheia = pasta.path() / "a.marca";
  {
    vesk::TMarcaExecucao marca;
    ASSERT_TRUE(marca.Cria(propria, "texto"));
    const auto s = vesk::TMarcaExecucao::Examina(propria);
    EXPECT_EQ(s.estado, vesk::TMarcaExecucao::Estado::Viva);
    EXPECT_TRUE(s.propria);
    ASSERT_TRUE(marca.Reescreve("outro"));
    EXPECT_TRUE(vesk::TMarcaExecucao::Examina(propria).propria);
  }
  EXPECT_EQ(vesk::TMarcaExecucao::Examina(propria).estado, vesk::TMarcaExecucao::Estado::Livre);
  // Held by another process: at work, and not this run's.
  int pronto[2], solta[2];
  ASSERT_EQ(::pipe(pronto), 0);
  ASSERT_EQ(::pipe(solta), 0);
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::close(pronto[0]);
    ::close(solta[1]);
    vesk::TMarcaExecucao marca;
    const char c = marca.Cria(alheia, "texto") ? '1' : '0';
    (void)!::write(pronto[1], &c, 1);
    char fim = 0;
    (void)!::read(solta[0], &fim, 1);
    ::_exit(0);
  }
  ::close(pronto[1]);
  ::close(solta[0]);
  char c = 0;
  ASSERT_EQ(::read(pronto[0], &c, 1), 1);
  ::close(pronto[0]);
  EXPECT_EQ(c, '1');
  const auto s = vesk::TMarcaExecucao::Examina(alheia);
  ::close(solta[1]);
  int status = 0;
  ::waitpid(filho, &status, 0);
  EXPECT_EQ(s.estado, vesk::TMarcaExecucao::Estado::Viva);
  EXPECT_FALSE(s.propria);
}

// A mark is rewritten whole: killed at any step of a rewrite, it says what
// it said or what it was to say, whole, and nothing else is left beside it
// but what an ended rewrite was writing.
TEST(MarcaExecucao, ARewriteKilledAtAnyStepLeavesTheOldMarkOrTheNewOneWhole) {
  if (testsupport::ChildProcess::ranAlone()) return;
  testsupport::TempDir pasta;
  const fs::path arquivo = pasta.path() / "x.marca";
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    fs::remove_all(pasta.path());
    fs::create_directories(pasta.path());
    const auto fim = testsupport::ChildProcess::run([&] {
      vesk::TMarcaExecucao marca;
      if (!marca.Cria(arquivo, "velho\r\n")) return 1;
      int vistas = 0;
      vesk::DefineAposOperacao([&] {
        if (++vistas == n) testsupport::ChildProcess::stopHere();
      });
      return marca.Reescreve("novo\r\n") ? 0 : 2;
    });
    const auto s = vesk::TMarcaExecucao::Examina(arquivo);
    EXPECT_TRUE(s.legivel);
    EXPECT_TRUE(s.texto == "velho\r\n" || s.texto == "novo\r\n") << s.texto;
    EXPECT_EQ(s.estado, vesk::TMarcaExecucao::Estado::Livre);
    if (!fim.killed) {
      EXPECT_EQ(fim.exitCode, 0);
      EXPECT_EQ(s.texto, "novo\r\n");
      break;
    }
  }
}
