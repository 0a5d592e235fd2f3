// The guard for declaration files from outside, on copies of the shipped
// template: damaged ones end in a clear result within the time limit, a
// busy machine only delays a sound one, a stuck or endless validation is
// given up, the caller may stop the wait, a child that does not go when
// ended does not hold the caller, and neither a hang nor a crash of the
// engine reaches this process. When the guard gives up is decided on what
// it sees of the child, followed here on looks given to it.

#include "ArquivosDanificados.h"
#include "FilhosDeixados.h"
#include "ArquivosRecusados.h"
#include "SemEscrita.h"
#include "platform/text/Cp1252.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbOutsideServices.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/firebird/FbValidationWatch.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::fb;
namespace ad = arquivosdanificados;
using namespace arquivosrecusados;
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

// Every pointer page names itself as the next one: the engine's validation
// walks the chain for ever, growing as it goes.
void cadeiaCircular(Bytes& b) {
  for (std::uint64_t p = 1; (p + 1) * ad::kPagina <= b.size(); ++p)
    if (b[p * ad::kPagina] == 4) ad::poe32(b, p * ad::kPagina + 20, static_cast<std::uint32_t>(p));
}

} // namespace

TEST_F(FbOutsideDatabase, AValidationPastItsTimeIsEndedAndLeavesTheFileFree) {
  // An endless validation, so that only the limit can end it; with a
  // millisecond, at the guard's first look.
  Bytes circular = original;
  cadeiaCircular(circular);
  ad::grava(arquivo, circular);
  const OutsideDatabaseCheck c = verifyOutsideDatabase(arquivo, 1ms);
  EXPECT_EQ(c.result, R::Hung);
  EXPECT_NE(c.detail.find("tempo"), std::string::npos) << c.detail;
  // Nothing of the stopped child holds the file.
  ad::grava(arquivo, original);
  EXPECT_EQ(verifyOutsideDatabase(arquivo, kFolga).result, R::Sound);
  EXPECT_EQ(detail::childrenLeft(), 0u);
}

namespace {

// Busy threads that share one processor with this thread and so with the
// validation child it starts (which inherits the processor), while the
// processors of the tests running beside this one stay free.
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
    fim_ = true;
    for (std::thread& t : ocupadas_) t.join();
    ::sched_setaffinity(0, sizeof antes_, &antes_);
  }

private:
  cpu_set_t antes_{};
  std::atomic<bool> fim_{false};
  std::vector<std::thread> ocupadas_;
};

} // namespace

// A processor shared with many busy threads delays a sound file without
// refusing it under the limit the programs give it: that limit counts the
// child's own processor time, of which a sound validation needs a small
// part, and a child ready to run is starved, not stuck. (How the guard
// judges a child held back for many stretches is followed on samples in
// FbValidationWatchTest.)
TEST_F(FbOutsideDatabase, ABusyMachineDelaysASoundFileWithoutRefusingIt) {
  ad::grava(arquivo, original);
  OutsideDatabaseCheck c;
  {
    ProcessadorOcupado ocupado(12);
    c = verifyOutsideDatabase(arquivo, verificationTimeFor(arquivo));
  }
  EXPECT_EQ(c.result, R::Sound) << c.detail;
}

namespace {

// Looks at the child as the guard does, but stops it at the first look,
// before it gets to the validation: it never ends by itself and never does
// anything more.
struct ParaNoInicio {
  pid_t parado = 0;
  detail::ChildSample olha(const detail::ChildProcess& filho) {
    if (parado == 0) {
      parado = filho.pid();
      ::kill(parado, SIGSTOP);
    }
    return detail::lookAt(filho);
  }
};

bool existe(pid_t pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }

} // namespace

// A child that gets no processor time (stopped here, as one waiting for
// what never comes) is stuck, not starved: it is given up after a stretch
// as long as its limit, or two, and the file is free afterwards.
TEST_F(FbOutsideDatabase, AStuckValidationIsGivenUpAfterAStretchOfItsLimit) {
  ad::grava(arquivo, original);
  constexpr auto limite = 2s;
  ParaNoInicio filho;
  const auto inicio = std::chrono::steady_clock::now();
  const OutsideDatabaseCheck c = detail::verifyOutsideDatabase(
      arquivo, limite, {}, [&](const detail::ChildProcess& p) { return filho.olha(p); });
  const auto decorrido = std::chrono::steady_clock::now() - inicio;
  ASSERT_GT(filho.parado, 0);
  EXPECT_EQ(c.result, R::Hung) << c.detail;
  EXPECT_NE(c.detail.find("tempo"), std::string::npos) << c.detail;
  // Not before a whole stretch: the guard waits that long on what it sees.
  EXPECT_GE(decorrido, limite);
  EXPECT_FALSE(existe(filho.parado));
  EXPECT_EQ(verifyOutsideDatabase(arquivo, kFolga).result, R::Sound);
}

// The guard as a whole on looks it is given (the child itself is stopped
// at the first one, so that only they decide): a child always seen at work
// but doing almost nothing, as one held in the kernel by a drive that does
// not answer, is given up at twenty times its limit in wall time with the
// message of a validation past its time; one past its memory with that
// message; and the caller's stop is asked before each look.
TEST_F(FbOutsideDatabase, WhatTheGuardSeesDecidesWhenItGivesTheChildUp) {
  ad::grava(arquivo, original);
  constexpr auto limite = 1s;
  constexpr auto passo = 250ms;
  struct Caso {
    const char* nome;
    long long memoria;
    int paraNaPergunta;  // 0: never
    R resultado;
    const char* texto;
    int olhares;         // after the first
  } casos[] = {
      {"always at work, almost no processor", 0, 0, R::Hung, "não terminou no tempo previsto", 20 * 4},
      {"past its memory", 2ll << 30, 0, R::Hung, "consumiu memória", 1},
      // Asked before each look: the fifth comes before the fifth look.
      {"stopped by the caller", 0, 5, R::Cancelled, "cancelada", 4},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ParaNoInicio filho;
    int olhares = -1;
    int perguntas = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const OutsideDatabaseCheck c = detail::verifyOutsideDatabase(
        arquivo, limite, [&] { return ++perguntas == caso.paraNaPergunta; },
        [&](const detail::ChildProcess& p) {
          filho.olha(p);
          ++olhares;
          detail::ChildSample s;
          s.at = t0 + olhares * passo;
          s.processorTime = olhares * 1ms;  // under a hundredth of each look's stretch
          s.ownTime = olhares * 1ms;
          s.progressing = true;
          s.residentBytes = caso.memoria;
          return s;
        });
    EXPECT_EQ(c.result, caso.resultado) << c.detail;
    EXPECT_NE(c.detail.find(platform::utf8ToCp1252(caso.texto)), std::string::npos) << c.detail;
    EXPECT_EQ(olhares, caso.olhares);
    EXPECT_EQ(perguntas, caso.paraNaPergunta ? caso.paraNaPergunta : caso.olhares);
    EXPECT_FALSE(existe(filho.parado));
  }
  EXPECT_EQ(verifyOutsideDatabase(arquivo, kFolga).result, R::Sound);
}

namespace {

// Collects nothing while held: a child the kernel does not let go. The
// patience is counted on a clock of its own that the pauses move on.
class ColetaPresa {
public:
  ColetaPresa() {
    detail::setCollector({[](pid_t, int*) { return pid_t{0}; },
                          [this](std::chrono::milliseconds p) { agora_ += p; },
                          [this] { return agora_; }});
  }
  ~ColetaPresa() { detail::setCollector({}); }
  std::chrono::steady_clock::duration Esperou() const { return agora_ - inicio_; }

private:
  const std::chrono::steady_clock::time_point inicio_{};
  std::chrono::steady_clock::time_point agora_{};
};

} // namespace

// A validation child that does not go when it is ended (asleep in the
// kernel) does not hold the caller: the caller's stop ends the wait, the
// child is left behind after the patience, and collected once it goes.
TEST_F(FbOutsideDatabase, AChildThatDoesNotGoWhenEndedDoesNotHoldTheCaller) {
  ad::grava(arquivo, original);
  ParaNoInicio filho;
  OutsideDatabaseCheck c;
  {
    ColetaPresa presa;
    c = detail::verifyOutsideDatabase(arquivo, kFolga, [] { return true; },
                                      [&](const detail::ChildProcess& p) { return filho.olha(p); });
    EXPECT_GE(presa.Esperou(), detail::kKillPatience);
    EXPECT_EQ(detail::childrenLeft(), 1u);
  }
  EXPECT_EQ(c.result, R::Cancelled) << c.detail;
  EXPECT_TRUE(filhos::recolhidos());
  EXPECT_FALSE(existe(filho.parado));
}

// An endless validation under the limit the programs give it is given up
// (by its time or by the memory it grows to); the caller may end the wait
// sooner; either way the child is gone and the file free.
TEST_F(FbOutsideDatabase, AnEndlessValidationIsGivenUpOrEndedWhenTheCallerStops) {
  Bytes circular = original;
  cadeiaCircular(circular);
  ad::grava(arquivo, circular);
  OutsideDatabaseCheck r = verifyOutsideDatabase(arquivo, verificationTimeFor(arquivo));
  EXPECT_EQ(r.result, R::Hung) << r.detail;

  int perguntas = 0;
  r = verifyOutsideDatabase(arquivo, kFolga, [&] { return ++perguntas == 5; });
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

// A connection whose end the engine refused (its file could no longer be
// written, so its transaction could not be rolled back) is ended once the
// file can be written again: another engine then finds the file free and
// sound, without what the refused transaction wrote.
TEST_F(FbOutsideDatabase, AConnectionWhoseEndFailedIsEndedOnceTheFileCanBeWrittenAgain) {
  ad::grava(arquivo, original);
  {
    Database db(arquivo);
    db.connect();
    Transaction t(&db);
    Query q(&t);
    q.setSql("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) VALUES (2, 0, '2', '123456780001')");
    q.execute();
    SemEscrita semEscrita(arquivo);
    if (!semEscrita.feito()) GTEST_SKIP() << "a file cannot be made immutable here (it takes a privileged user)";
    EXPECT_THROW(t.commit(), Error);
    db.disconnect(Database::EndAction::Rollback);
    EXPECT_FALSE(db.connected());
    semEscrita.solta();
    const OutsideDatabaseCheck c = verifyOutsideDatabase(arquivo, kFolga);
    EXPECT_EQ(c.result, R::Sound) << c.detail;
  }
  Database db(arquivo);
  db.connect();
  Transaction t(&db);
  Query q(&t);
  q.setSql("SELECT COUNT(*) AS N FROM FONTES WHERE FONTE_DK = 2");
  q.open();
  EXPECT_EQ(q.field("N").asInt(), 0);
}

// A sound file refused for what is no fault of its own (another engine has
// it open, it cannot be written, a connection of this program whose end was
// refused held it): the guard, a connection and the services, here and in
// a child, say what is true in the program's words, and none takes the file
// for damaged.
TEST_F(FbOutsideDatabase, ASoundFileRefusedForNoFaultOfItsOwnSaysWhy) {
  for (const arquivosrecusados::Causa& c : arquivosrecusados::Causas(arquivo, dir / "outro-motor", true)) {
    SCOPED_TRACE(c.nome);
    ad::grava(arquivo, original);
    const std::shared_ptr<void> causa = c.Produz();
    if (!causa) continue;
    const OutsideDatabaseCheck v = verifyOutsideDatabase(arquivo, kFolga);
    EXPECT_EQ(v.result, c.recusa == FileRefusal::InUse ? R::InUse : R::NotWritable) << v.detail;
    EXPECT_EQ(v.detail, c.texto);
    Database db(arquivo);
    try {
      db.connect();
      ADD_FAILURE() << "the file was attached";
    } catch (const Error& e) {
      EXPECT_EQ(e.refusal(), c.recusa) << e.text();
      EXPECT_EQ(e.text(), c.texto);
      EXPECT_EQ(e.database(), arquivo);
    }
    // Each refusal keeps its kind and the database it refused, so that a
    // caller far from it can tell which of its databases it was.
    try {
      Services().validate(arquivo);
      ADD_FAILURE() << "the service ran here";
    } catch (const Error& e) {
      EXPECT_EQ(e.text(), c.texto);
      EXPECT_EQ(e.refusal(), c.recusa);
      EXPECT_EQ(e.database(), arquivo);
    }
    try {
      OutsideServices().mend(arquivo, {});
      ADD_FAILURE() << "the service ran in the child";
    } catch (const Error& e) {
      EXPECT_EQ(e.text(), c.texto);
      EXPECT_EQ(e.refusal(), c.recusa);
      EXPECT_EQ(e.database(), arquivo);
    }
  }
  // Every cause gone, the file is the same sound file.
  EXPECT_EQ(verifyOutsideDatabase(arquivo, kFolga).result, R::Sound);
}

// The validation program in the program folder but not one the system runs:
// a file without its run permission, or a damaged one (text where the
// program was). The guard says it is there and cannot be run, and why, in
// the clerk's words; it is neither "not found" nor the system's English.
TEST_F(FbOutsideDatabase, AValidationProgramThereButNotRunnableIsToldAsSuch) {
  const std::string inicio = "O programa de validação do banco de dados (fbverify) está na pasta do programa, mas não "
                             "pode ser executado: ";
  const struct {
    const char* nome;
    bool danificado;  // text in its place; else the real one without its run permission
    std::string esperado;
  } casos[] = {
      {"no run permission", false,
       inicio + "o arquivo do programa não tem permissão de execução para este usuário, ou está num disco que não "
                "permite executar programas. Instale o programa novamente."},
      {"damaged", true,
       inicio + "o arquivo do programa está danificado (não é um programa que este sistema execute). Instale o "
                "programa novamente."},
  };
  ad::grava(arquivo, original);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // A program folder: the program, the layer's libraries, fbverify.
    testsupport::TempDir pasta;
    for (const char* f : {VERIFICA_FORA, BIBLIOTECA_PLATAFORMA, BIBLIOTECA_CAMADA})
      ad::fs::copy_file(f, pasta.path() / ad::fs::path(f).filename());
    const ad::fs::path validador = pasta / "fbverify";
    if (c.danificado) {
      testsupport::writeFile(validador, "isto era o programa de validação\n");
      ASSERT_EQ(::chmod(validador.c_str(), 0755), 0);
    } else {
      ad::fs::copy_file(VALIDADOR, validador);
      ASSERT_EQ(::chmod(validador.c_str(), 0644), 0);
    }
    const std::string programa = (pasta.path() / ad::fs::path(VERIFICA_FORA).filename()).string();
    const std::string saida = (dir / "visto.txt").string();
    std::vector<std::string> variaveis{"LD_LIBRARY_PATH=" + pasta.path().string()};
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "LD_LIBRARY_PATH=", 16) != 0) variaveis.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variaveis) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> argumentos{programa, arquivo, saida};
    std::vector<char*> argv;
    for (std::string& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t filho = -1;
    ASSERT_EQ(::posix_spawn(&filho, programa.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int estado = 0;
    ASSERT_TRUE(testsupport::endsWithin(filho, estado, std::chrono::seconds(120))) << "still running";
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    const std::string visto = testsupport::readFile(saida);
    EXPECT_EQ(visto, "resultado=" + std::to_string(static_cast<int>(R::NotVerified)) + "\ndetalhe=" +
                         platform::utf8ToCp1252(c.esperado) + "\n");
  }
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
