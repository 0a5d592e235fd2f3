// The guard for declaration files from outside, on copies of the shipped
// template: damaged ones end in a clear result within the time limit, a
// busy machine only delays a sound one, a stuck validation is given up, and
// neither a hang nor a crash of the engine reaches this process.

#include "ArquivosDanificados.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbTransaction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace platform::fb;
namespace ad = arquivosdanificados;
using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<unsigned char>;
using R = OutsideDatabaseCheck::Result;

// Far above what any of these files needs: reaching it would be a failure
// of the guard, not of the file.
constexpr std::chrono::milliseconds kFolga = 120s;

class FbOutsideDatabase : public ::testing::Test {
protected:
  void SetUp() override {
    const ad::fs::path modelo = ad::modeloDeclaracao();
    ASSERT_FALSE(modelo.empty()) << "the build has not laid out the declaration template";
    original = ad::le(modelo);
    arquivo = (dir / "VESK2010123456782010.FDB").string();
  }

  OutsideDatabaseCheck verifica(const std::function<void(Bytes&)>& muda) {
    Bytes b = original;
    muda(b);
    ad::grava(arquivo, b);
    return verifyOutsideDatabase(arquivo, kFolga);
  }

  testsupport::TempDir dir;
  Bytes original;
  std::string arquivo;
};

TEST_F(FbOutsideDatabase, ASoundFileIsVerifiedAndThenOpensHere) {
  const OutsideDatabaseCheck c = verifica([](Bytes&) {});
  ASSERT_EQ(c.result, R::Sound) << c.detail;
  EXPECT_TRUE(c.sound());
  // The child let the file go: this process attaches it at once.
  Database db(arquivo);
  db.connect();
  Transaction t(&db);
  Query q(&t);
  q.setSql("SELECT COUNT(*) AS N FROM RDB$RELATIONS");
  q.open();
  EXPECT_GT(q.field("N").asInt(), 0);
}

TEST_F(FbOutsideDatabase, DamagedFilesEndInAClearRefusal) {
  const std::uint64_t dados = ad::paginaDeDados(original);
  const std::uint64_t indices = ad::paginaRaizIndices(original);
  ASSERT_NE(dados, 0u);
  ASSERT_NE(indices, 0u);
  struct Caso {
    const char* nome;
    std::function<void(Bytes&)> muda;
    std::vector<R> aceitos;
  } casos[] = {
      // The engine would grow its cache without end at attach.
      {"page buffers 0x04000000", [](Bytes& b) { ad::poe32(b, 68, 0x04000000); }, {R::Damaged}},
      {"structure of another engine", [](Bytes& b) { ad::poe16(b, 18, 0x800D); }, {R::OtherVersion}},
      // Found by the engine's validation in the child.
      {"data page record count", [&](Bytes& b) { ad::poe16(b, dados * ad::kPagina + 22, 0xFFFF); }, {R::Damaged}},
      {"data page scribbled", [&](Bytes& b) { ad::rabisca(b, dados, 0xFF); }, {R::Damaged}},
      // The engine itself crashes on this one: only the child goes down.
      {"index root page scribbled", [&](Bytes& b) { ad::rabisca(b, indices, 0xEE); }, {R::Crashed, R::Damaged}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto inicio = std::chrono::steady_clock::now();
    const OutsideDatabaseCheck r = verifica(c.muda);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, kFolga);
    EXPECT_NE(std::find(c.aceitos.begin(), c.aceitos.end(), r.result), c.aceitos.end())
        << static_cast<int>(r.result) << ": " << r.detail;
    EXPECT_FALSE(r.detail.empty());
  }
  EXPECT_EQ(verifyOutsideDatabase((dir / "nada.fdb").string(), kFolga).result, R::Unreadable);
}

TEST_F(FbOutsideDatabase, AValidationPastItsTimeIsEndedAndLeavesTheFileFree) {
  const OutsideDatabaseCheck c = verifica([](Bytes&) {});
  ASSERT_EQ(c.result, R::Sound) << c.detail;
  // No validation finishes in a millisecond: the child is stopped there.
  const OutsideDatabaseCheck parada = verifyOutsideDatabase(arquivo, 1ms);
  EXPECT_EQ(parada.result, R::Hung);
  EXPECT_NE(parada.detail.find("tempo"), std::string::npos) << parada.detail;
  // Nothing of the stopped child holds the file.
  EXPECT_EQ(verifyOutsideDatabase(arquivo, kFolga).result, R::Sound);
}

// The validation child this process started, once it runs the validation
// program; 0 while there is none.
pid_t filhoVerificador() {
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string linha;
    if (!std::getline(stat, linha)) continue;
    const auto fecha = linha.rfind(')');
    const auto abre = linha.find('(');
    if (fecha == std::string::npos || abre == std::string::npos) continue;
    std::istringstream resto(linha.substr(fecha + 1));
    std::string estado;
    long pai = 0;
    resto >> estado >> pai;
    if (pai == ::getpid() && linha.substr(abre + 1, fecha - abre - 1) == kVerifierProgram)
      return static_cast<pid_t>(std::stol(e.path().filename().string()));
  }
  return 0;
}

// Processor time spent in their own code by this process's children that
// ended and were collected: what the limit counts.
std::chrono::microseconds tempoDosFilhos() {
  rusage uso{};
  ::getrusage(RUSAGE_CHILDREN, &uso);
  return std::chrono::seconds(uso.ru_utime.tv_sec) + std::chrono::microseconds(uso.ru_utime.tv_usec);
}

// Busy threads that share one processor with this thread and so with the
// validation child it starts: for the child, more runnable threads than
// cores, while the processors of the tests running beside this one stay
// free.
class ProcessadorOcupado {
public:
  explicit ProcessadorOcupado(int ocupadas) {
    ::sched_getaffinity(0, sizeof antes_, &antes_);
    int cpu = ::sched_getcpu();
    for (int c = 0; cpu < 0 || !CPU_ISSET(cpu, &antes_); ++c) cpu = c;
    cpu_set_t um;
    CPU_ZERO(&um);
    CPU_SET(cpu, &um);
    ::sched_setaffinity(0, sizeof um, &um);
    for (int i = 0; i < ocupadas; ++i)
      ocupadas_.emplace_back([this] {
        while (!fim_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~ProcessadorOcupado() {
    Libera();
    ::sched_setaffinity(0, sizeof antes_, &antes_);
  }
  // The busy threads end; this thread stays on its processor.
  void Libera() {
    fim_ = true;
    for (std::thread& t : ocupadas_) t.join();
    ocupadas_.clear();
  }
  // Puts every thread of that process on this processor, behind everything
  // else that wants it; Devolve gives it back its place there.
  static void PoeAtras(pid_t processo) { Muda(processo, SCHED_IDLE); }
  static void Devolve(pid_t processo) { Muda(processo, SCHED_OTHER); }

private:
  static void Muda(pid_t processo, int politica) {
    cpu_set_t um;
    ::sched_getaffinity(0, sizeof um, &um);
    const sched_param parametro{};
    std::error_code erro;
    for (std::filesystem::directory_iterator t("/proc/" + std::to_string(processo) + "/task", erro), fim;
         !erro && t != fim; t.increment(erro)) {
      const pid_t tarefa = static_cast<pid_t>(std::stol(t->path().filename().string()));
      ::sched_setaffinity(tarefa, sizeof um, &um);
      ::sched_setscheduler(tarefa, politica, &parametro);
    }
  }

  cpu_set_t antes_{};
  std::atomic<bool> fim_{false};
  std::vector<std::thread> ocupadas_;
};

// A machine with more busy threads than the validation has cores delays a
// sound file far past its limit in plain time without refusing it: the limit
// counts the processor time the child used.
TEST_F(FbOutsideDatabase, ABusyMachineDelaysASoundFileWithoutRefusingIt) {
  const auto antes = tempoDosFilhos();
  ASSERT_EQ(verifica([](Bytes&) {}).result, R::Sound);
  const auto precisa = std::max<std::chrono::microseconds>(tempoDosFilhos() - antes, 1ms);
  // Twice what a sound validation takes here: the child's own need fits
  // whatever sharing a processor adds to it.
  const auto limite = std::max<std::chrono::milliseconds>(std::chrono::ceil<std::chrono::milliseconds>(2 * precisa), 1s);
  // Enough busy threads that the child's share of its processor stretches
  // it to about three times its limit.
  const int ocupadas = std::max(5, static_cast<int>(3 * limite / precisa));
  OutsideDatabaseCheck c;
  std::chrono::steady_clock::duration decorrido{};
  {
    ProcessadorOcupado ocupado(ocupadas);
    const auto inicio = std::chrono::steady_clock::now();
    c = verifyOutsideDatabase(arquivo, limite);
    decorrido = std::chrono::steady_clock::now() - inicio;
  }
  EXPECT_EQ(c.result, R::Sound) << c.detail;
  // Past its limit in plain time at least: the need measured while other
  // tests run beside this one can be larger than what the child takes here.
  EXPECT_GT(decorrido, limite) << "the load did not hold the child back";
}

// A child that is ready to run but gets almost nothing of its processor (put
// behind busy threads here, as on a machine loaded far beyond its cores, or
// one whose disk keeps it waiting) is held back, not stuck: it goes on for
// as many stretches as it takes and its sound file is accepted.
TEST_F(FbOutsideDatabase, AChildHeldBackForStretchesIsNotTakenForStuck) {
  ASSERT_EQ(verifica([](Bytes&) {}).result, R::Sound);
  constexpr auto limite = 2s;
  OutsideDatabaseCheck c;
  std::chrono::steady_clock::duration decorrido{};
  {
    ProcessadorOcupado ocupado(2);
    pid_t atras = 0;
    bool devolvido = false;
    const auto inicio = std::chrono::steady_clock::now();
    c = verifyOutsideDatabase(arquivo, limite, [&] {
      if (atras == 0 && (atras = filhoVerificador()) > 0) ProcessadorOcupado::PoeAtras(atras);
      // Two whole stretches behind: the few milliseconds it ran before it
      // was put there count in the first one only.
      if (atras > 0 && !devolvido && std::chrono::steady_clock::now() - inicio > 5 * limite / 2) {
        ocupado.Libera();
        ProcessadorOcupado::Devolve(atras);
        devolvido = true;
      }
      return false;
    });
    decorrido = std::chrono::steady_clock::now() - inicio;
    ASSERT_GT(atras, 0) << "the child was never seen";
  }
  EXPECT_EQ(c.result, R::Sound) << c.detail;
  EXPECT_GT(decorrido, 2 * limite);
}

// A child that gets no processor time (stopped here, as one waiting for
// what never comes) is stuck, not starved: it is given up after a stretch as
// long as its limit, or two when it had run for a while first; the file is
// free afterwards.
TEST_F(FbOutsideDatabase, AStuckValidationIsGivenUpAfterAStretchOfItsLimit) {
  ASSERT_EQ(verifica([](Bytes&) {}).result, R::Sound);
  constexpr auto limite = 2s;
  pid_t parado = 0;
  const auto inicio = std::chrono::steady_clock::now();
  const OutsideDatabaseCheck c = verifyOutsideDatabase(arquivo, limite, [&] {
    if (parado == 0 && (parado = filhoVerificador()) > 0) ::kill(parado, SIGSTOP);
    return false;
  });
  const auto decorrido = std::chrono::steady_clock::now() - inicio;
  ASSERT_GT(parado, 0) << "the child was never seen";
  EXPECT_EQ(c.result, R::Hung) << c.detail;
  EXPECT_NE(c.detail.find("tempo"), std::string::npos) << c.detail;
  EXPECT_GE(decorrido, limite);
  EXPECT_LT(decorrido, 3 * limite);
  EXPECT_EQ(verifyOutsideDatabase(arquivo, kFolga).result, R::Sound);
}

} // namespace

namespace {

// Every pointer page names itself as the next one: the engine's validation
// walks the chain for ever, growing as it goes.
void cadeiaCircular(Bytes& b) {
  for (std::uint64_t p = 1; (p + 1) * ad::kPagina <= b.size(); ++p)
    if (b[p * ad::kPagina] == 4) ad::poe32(b, p * ad::kPagina + 20, static_cast<std::uint32_t>(p));
}

} // namespace

// The time limit of a file of a few megabytes gives such a file up within
// seconds of the processor time it burns (more in plain time on a busy
// machine), and the caller may end the wait sooner; either way the child is
// gone and the file free.
TEST_F(FbOutsideDatabase, AnEndlessValidationIsGivenUpInSecondsOrWhenTheCallerStops) {
  Bytes circular = original;
  cadeiaCircular(circular);
  ad::grava(arquivo, circular);
  const auto limite = verificationTimeFor(arquivo);
  EXPECT_LT(limite, 10s);
  const auto antes = tempoDosFilhos();
  auto inicio = std::chrono::steady_clock::now();
  OutsideDatabaseCheck r = verifyOutsideDatabase(arquivo, limite);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, kFolga);
  EXPECT_EQ(r.result, R::Hung) << r.detail;
  const auto usado = tempoDosFilhos() - antes;
  EXPECT_GE(usado, limite);
  EXPECT_LT(usado, limite + 2s);

  int perguntas = 0;
  inicio = std::chrono::steady_clock::now();
  r = verifyOutsideDatabase(arquivo, kFolga, [&] { return ++perguntas == 5; });
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 2s);
  EXPECT_EQ(r.result, R::Cancelled) << r.detail;
  EXPECT_EQ(perguntas, 5);
  EXPECT_NE(r.detail.find("cancelada"), std::string::npos) << r.detail;

  ad::grava(arquivo, original);
  r = verifyOutsideDatabase(arquivo, kFolga, [&] { return false; });
  EXPECT_EQ(r.result, R::Sound) << r.detail;
  // The header as read comes with the answer.
  EXPECT_TRUE(r.header.forcedWrites());
  EXPECT_EQ(r.header.pageSize, ad::kPagina);
}

// Warnings alone are what a process killed mid-write leaves: space, not damage.
TEST(ValidationFindings, ErrorsAreDamageWarningsAloneAreNot) {
  struct Caso {
    const char* relatorio;
    long erros, avisos;
    bool danificado;
  } casos[] = {
      {"", 0, 0, false},
      {"Summary of validation errors\n\tNumber of index page warnings\t: 5\n\tNumber of database page warnings\t: 339\n",
       0, 344, false},
      {"Summary of validation errors\n\tNumber of index page errors\t: 25\n\tNumber of index page warnings\t: 5\n", 25,
       5, true},
      {"Summary of validation errors\n\tNumber of data page errors\t: 145\n", 145, 0, true},
      // Anything but the summary's counts is the engine's own failure.
      {"database file appears corrupt (/tmp/d.fdb)\nwrong page type\n", 0, 0, true},
      {"Summary of validation errors\n\tNumber of record level warnings\t: many\n", 0, 0, true},
      {"Summary of validation errors\n\tNumber of something else\t: 3\n", 0, 0, true},
      // The engine sometimes gives the title alone: nothing is known.
      {"Summary of validation errors\n", 0, 0, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.relatorio);
    const ValidationFindings f = countValidationFindings(c.relatorio);
    EXPECT_EQ(f.errors, c.erros);
    EXPECT_EQ(f.warnings, c.avisos);
    EXPECT_EQ(f.damaged(), c.danificado);
  }
  EXPECT_TRUE(countValidationFindings("Summary of validation errors\n").titleOnly);
  EXPECT_FALSE(countValidationFindings("Summary of validation errors\n\tNumber of data page errors\t: 1\n").titleOnly);
  EXPECT_FALSE(countValidationFindings("").titleOnly);
}
