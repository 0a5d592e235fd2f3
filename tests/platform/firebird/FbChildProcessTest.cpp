// The layer's child processes: what the guard reads of their state, a
// kill that does not hang the caller when the child does not go, nor leaves
// zombies behind, and helpers that end with the process that started them.

#include "FilhosDeixados.h"

#include "platform/firebird/FbChildProcess.h"
#include "platform/firebird/FbDatabase.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::fb::detail;
using namespace std::chrono_literals;

namespace {

// Starts /bin/sh with a script.
void comeca(ChildProcess& filho, const std::string& script) {
  std::string por;
  ASSERT_TRUE(filho.start("/bin/sh", {"-c", script}, true, {}, por)) << por;
  ASSERT_GT(filho.pid(), 0);
}

// The state letter /proc gives the process (0 once it is gone).
char estado(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string linha;
  if (!std::getline(stat, linha)) return 0;
  const auto fecha = linha.rfind(')');
  return fecha != std::string::npos && fecha + 2 < linha.size() ? linha[fecha + 2] : 0;
}

using filhos::aguarda;
using filhos::recolhidos;

// A child of this process still there (running, or a zombie not collected).
bool nosso(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) >= 0;
}

} // namespace

// A child ready to run is making its way; one asleep or stopped is not.
TEST(ChildProcess, RunningIsProgressAsleepOrStoppedIsNot) {
  ChildProcess ocupado;
  comeca(ocupado, "while :; do :; done");
  EXPECT_TRUE(ocupado.progressing());
  EXPECT_GT(ocupado.residentBytes(), 0);

  ChildProcess dorme;
  comeca(dorme, "exec sleep 600");
  ASSERT_TRUE(aguarda([&] { return estado(dorme.pid()) == 'S'; }));
  EXPECT_FALSE(dorme.progressing());
  ::kill(ocupado.pid(), SIGSTOP);
  ASSERT_TRUE(aguarda([&] { return estado(ocupado.pid()) == 'T'; }));
  EXPECT_FALSE(ocupado.progressing());
  EXPECT_FALSE(ocupado.ended());
  // A stopped child is killed all the same.
  ocupado.kill();
  EXPECT_TRUE(ocupado.ended());
  EXPECT_FALSE(ocupado.left());
  EXPECT_EQ(WTERMSIG(ocupado.status()), SIGKILL);
  EXPECT_FALSE(ocupado.progressing());
}

// A killed child the kernel does not let go (asleep on a drive that does not
// answer) is waited for the patience, then left behind; it is collected
// once it goes, so that no zombie stays.
TEST(ChildProcess, AKilledChildThatDoesNotGoIsLeftBehindAndCollectedLater) {
  ASSERT_EQ(childrenLeft(), 0u);
  ChildProcess filho;
  comeca(filho, "exec sleep 600");
  const pid_t pid = filho.pid();
  int tentativas = 0;
  auto agora = std::chrono::steady_clock::time_point();
  setCollector({[&](pid_t, int*) {
                  ++tentativas;
                  return pid_t{0};
                },
                [&](std::chrono::milliseconds p) { agora += p; }, [&] { return agora; }});
  filho.kill();
  setCollector({});
  EXPECT_TRUE(filho.left());
  EXPECT_TRUE(filho.ended());
  EXPECT_EQ(agora - std::chrono::steady_clock::time_point(), kKillPatience);
  EXPECT_GT(tentativas, 1);
  EXPECT_EQ(childrenLeft(), 1u);
  // It was killed for real: with the system's collection it goes.
  EXPECT_TRUE(recolhidos());
  EXPECT_FALSE(nosso(pid));
}

// A real child killed without patience goes a moment after the kill: it is
// left, and the next child started collects it; a child that goes at once
// is collected by the kill itself.
TEST(ChildProcess, AChildThatGoesLateIsCollectedByTheNextStart) {
  ASSERT_EQ(childrenLeft(), 0u);
  ChildProcess tarde;
  comeca(tarde, "exec sleep 600");
  const pid_t pid = tarde.pid();
  tarde.kill(0ms);
  EXPECT_TRUE(tarde.ended());
  EXPECT_EQ(childrenLeft(), tarde.left() ? 1u : 0u);
  // Gone, not yet collected: the zombie is what each start clears.
  ASSERT_TRUE(aguarda([&] { return estado(pid) == 'Z' || estado(pid) == 0; }));
  ChildProcess proximo;
  comeca(proximo, "exit 3");
  EXPECT_EQ(childrenLeft(), 0u);
  EXPECT_FALSE(nosso(pid));
  ASSERT_TRUE(aguarda([&] { return proximo.ended(); }));
  EXPECT_EQ(WEXITSTATUS(proximo.status()), 3);

  ChildProcess logo;
  comeca(logo, "exec sleep 600");
  logo.kill();
  EXPECT_FALSE(logo.left());
  EXPECT_EQ(WTERMSIG(logo.status()), SIGKILL);
  EXPECT_EQ(childrenLeft(), 0u);
}

// The engine's shared locks are not freed when their holder is killed: each
// child runs the engine in a lock folder of its own, so that one ended in
// the middle of a lock holds no other engine, this process's included; the
// folder goes with the child.
TEST(ChildProcess, EachChildKeepsTheEnginesLocksInAFolderOfItsOwn) {
  const char* daqui = std::getenv("FIREBIRD_LOCK");
  ASSERT_NE(daqui, nullptr);
  std::filesystem::path pasta;
  {
    ChildProcess filho;
    comeca(filho, "printf '%s\\n' \"$FIREBIRD_LOCK\"; test -d \"$FIREBIRD_LOCK\" && echo existe");
    pasta = filho.engineFolder();
    ASSERT_TRUE(aguarda([&] {
      filho.read(100);
      return !filho.outputOpen() && filho.ended();
    }));
    EXPECT_EQ(filho.output(), pasta.string() + "\nexiste\n");
    EXPECT_NE(pasta, std::filesystem::path(daqui));
    ChildProcess outro;
    comeca(outro, "exit 0");
    EXPECT_NE(outro.engineFolder(), pasta);
    // One the caller names is kept.
    ChildProcess dado;
    std::string por;
    ASSERT_TRUE(dado.start("/bin/sh", {"-c", "printf '%s' \"$FIREBIRD_LOCK\""}, true, {"FIREBIRD_LOCK=/x"}, por));
    EXPECT_TRUE(dado.engineFolder().empty());
    ASSERT_TRUE(aguarda([&] {
      dado.read(100);
      return !dado.outputOpen();
    }));
    EXPECT_EQ(dado.output(), "/x");
  }
  EXPECT_FALSE(pasta.empty());
  EXPECT_FALSE(std::filesystem::exists(pasta));
}

namespace {

// Whether the process has the file open.
bool segura(pid_t pid, const std::filesystem::path& arquivo) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), fim; !ec && it != fim;
       it.increment(ec)) {
    std::error_code e;
    if (std::filesystem::read_symlink(it->path(), e) == arquivo) return true;
  }
  return false;
}

// This process takes in the orphans of its descendants while it lives.
class Adotante {
public:
  Adotante() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~Adotante() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
  Adotante(const Adotante&) = delete;
  Adotante& operator=(const Adotante&) = delete;
};

} // namespace

// The process that started a helper is killed (nothing of it runs to end
// the helper) while the helper is in the middle of a backup it cannot
// finish (into a named pipe no one reads), with nothing more to write: the
// helper ends too, and does not go on holding the database.
TEST(ChildProcess, AHelperEndsWhenTheProcessThatStartedItIsKilled) {
  const std::filesystem::path servico = findHelperProgram("fbservice");
  ASSERT_FALSE(servico.empty());
  testsupport::TempDir pasta;
  const std::filesystem::path banco = pasta / "BANCO.FDB", copia = pasta / "BANCO.GBK";
  platform::fb::Database::create(banco.string());
  ASSERT_EQ(::mkfifo(copia.c_str(), 0600), 0);

  Adotante adotante;
  ChildProcess iniciador;
  std::string por;
  ASSERT_TRUE(iniciador.start(INICIADOR, {servico.string(), "backup", banco.string(), copia.string()}, false, {}, por))
      << por;
  // At work: it said it writes the backup, and it holds the database.
  const bool trabalha = aguarda([&] {
    iniciador.read(100);
    return iniciador.output().find(copia.string()) != std::string::npos || !iniciador.outputOpen();
  });
  const pid_t ajudante = std::atoi(iniciador.output().c_str());
  ASSERT_GT(ajudante, 0) << iniciador.output() << iniciador.errors();
  EXPECT_TRUE(segura(ajudante, banco));
  ::kill(iniciador.pid(), SIGKILL);
  ASSERT_TRUE(aguarda([&] { return iniciador.ended(); }));
  // Its orphan is this process's now.
  int estado = 0;
  const bool terminou = aguarda([&] { return ::waitpid(ajudante, &estado, WNOHANG) == ajudante; });
  if (!terminou) {
    ::kill(ajudante, SIGKILL);
    ::waitpid(ajudante, &estado, 0);
  }
  EXPECT_TRUE(trabalha) << "the helper did not get to its backup: " << iniciador.output();
  ASSERT_TRUE(terminou) << "the helper went on after its starter was killed";
  EXPECT_TRUE(WIFSIGNALED(estado));
}

// The folder a helper's engine keeps its locks in, left by a starter killed
// before it removed it, goes at the next start of a helper, by its record;
// a folder of the lock folder that no record accounts for stays, whatever
// its name says of a process.
TEST(ChildProcess, AKilledStartersEngineFolderGoesByItsRecordAndNothingElseDoes) {
  namespace fs = std::filesystem;
  const char* trava = std::getenv("FIREBIRD_LOCK");
  ASSERT_TRUE(trava && *trava);
  const pid_t morto = ::fork();
  if (morto == 0) ::_exit(0);
  ::waitpid(morto, nullptr, 0);
  // Named as the folders of an ended process once were.
  const fs::path alheia = fs::path(trava) / "children" / (std::to_string(morto) + "-a1b2c3");
  testsupport::writeFile(alheia / "fb_lock_00fe", "de outro programa");
  testsupport::writeFile(alheia / "notas.txt", "de outro programa");

  Adotante adotante;
  ChildProcess iniciador;
  std::string por;
  ASSERT_TRUE(iniciador.start(INICIADOR,
                              {"/bin/sh", "-c", "echo > \"$FIREBIRD_LOCK/fb_lock_00fe\"; echo \"$FIREBIRD_LOCK\"; "
                                                "exec sleep 600"},
                              false, {std::string("FIREBIRD_LOCK=") + trava}, por))
      << por;
  ASSERT_TRUE(aguarda([&] {
    iniciador.read(100);
    return std::count(iniciador.output().begin(), iniciador.output().end(), '\n') >= 2 || !iniciador.outputOpen();
  }));
  const std::string saida = iniciador.output();
  const pid_t ajudante = std::atoi(saida.c_str());
  const fs::path pasta = saida.substr(saida.find('\n') + 1, saida.rfind('\n') - saida.find('\n') - 1);
  ::kill(iniciador.pid(), SIGKILL);
  ASSERT_TRUE(aguarda([&] { return iniciador.ended(); }));
  ::kill(ajudante, SIGKILL);
  ::waitpid(ajudante, nullptr, 0);
  ASSERT_GT(ajudante, 0) << saida;
  ASSERT_TRUE(fs::exists(pasta / "fb_lock_00fe")) << saida;

  ChildProcess seguinte;
  comeca(seguinte, "exit 0");
  EXPECT_FALSE(fs::exists(pasta));
  EXPECT_EQ(testsupport::readFile(alheia / "fb_lock_00fe"), "de outro programa");
  EXPECT_EQ(testsupport::readFile(alheia / "notas.txt"), "de outro programa");
}

// A helper whose starter is gone by the time it runs (it belongs to another
// parent already) ends at once, doing nothing: each helper program.
TEST(ChildProcess, AHelperWhoseStarterIsGoneEndsAtOnce) {
  testsupport::TempDir pasta;
  const std::filesystem::path banco = pasta / "BANCO.FDB";
  platform::fb::Database::create(banco.string());
  const std::vector<std::string> casos[] = {{"fbverify", banco.string()}, {"fbservice", "validate", banco.string()}};
  for (const std::vector<std::string>& caso : casos) {
    SCOPED_TRACE(caso[0]);
    const std::filesystem::path programa = findHelperProgram(caso[0].c_str());
    ASSERT_FALSE(programa.empty());
    // Its own starter first: it does its work.
    for (const bool ausente : {false, true}) {
      ChildProcess ajudante;
      std::string por;
      std::vector<std::string> ambiente;
      if (ausente) ambiente.push_back(std::string(kStarterVariable) + "=1");
      ASSERT_TRUE(ajudante.start(programa, {caso.begin() + 1, caso.end()}, true, ambiente, por)) << por;
      ASSERT_TRUE(aguarda([&] {
        ajudante.read(100);
        return !ajudante.outputOpen() && ajudante.ended();
      }));
      if (ausente) {
        EXPECT_TRUE(WIFSIGNALED(ajudante.status()) && WTERMSIG(ajudante.status()) == SIGKILL) << ajudante.output();
        EXPECT_EQ(ajudante.output(), "");
      } else {
        EXPECT_TRUE(WIFEXITED(ajudante.status()) && WEXITSTATUS(ajudante.status()) == 0) << ajudante.output();
      }
    }
  }
}
