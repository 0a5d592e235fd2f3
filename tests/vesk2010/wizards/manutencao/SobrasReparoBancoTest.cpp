// A repair killed midway (SIGKILL, in a process of its own), while the
// engine writes its backup image or restores it, leaves the .GBK (and the
// .FBK) in its work folder beside the declaration's file. The next start,
// or the next repair (of another declaration), removes them, and nothing of
// the clerk's: not files of those kinds that no repair made (named like the
// killed run's, beside the file, before it started), not a copy an earlier
// repair kept for the clerk, not the files of a repair still at work.
#include "ManutencaoTeste.h"
#include "support/ChildProcess.h"

#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/trabalho/MarcaExecucao.h"
#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>

using namespace testsupport;
using namespace manutencaoteste;

namespace {

struct Caso {
  const char* nome;
  const char* linha;  // killed at the first log line holding it
  bool reparo;        // the next repair, else the next start
};

std::ostream& operator<<(std::ostream& o, const Caso& c) { return o << c.nome; }

// The service program a killed run started outlives it: this process,
// made their subreaper, receives it, and it ends (by itself, or killed
// after a generous while) before anything looks at the folder.
void RecolheOrfaos() {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    const pid_t r = ::waitpid(-1, nullptr, WNOHANG);
    if (r < 0 && errno == ECHILD) return;
    if (r > 0) continue;
    if (std::chrono::steady_clock::now() > limite) break;
    ::usleep(20000);
  }
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream status(e.path() / "status");
    for (std::string linha; std::getline(status, linha);)
      if (linha.rfind("PPid:", 0) == 0 && std::atol(linha.c_str() + 5) == ::getpid())
        ::kill(static_cast<pid_t>(std::atol(e.path().filename().c_str())), SIGKILL);
  }
  while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
  }
}

class SobrasReparo : public ::testing::TestWithParam<Caso> {
protected:
  BancosVesk bancos;
  TempDir outra;
};

} // namespace

TEST_P(SobrasReparo, WhatAKilledRepairLeftGoesAndNothingElse) {
  if (!ChildProcess::singleThreaded()) GTEST_SKIP() << "forks: run it in a process of its own, as CTest does";
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const Caso caso = GetParam();
  const fs::path dados = bancos.Dados();
  const ChildProcess::End fim = ChildProcess::run([&] {
    const fs::path motor = outra / "motor";
    fs::create_directories(motor);
    ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
    const std::string arquivo = CriaDeclaracao(dados, "11222333000181", "2009", "EMPRESA A REPARAR", 300);
    writeFile(outra / "arquivos.txt", arquivo + "\n" + CriaDeclaracao(dados, "11144477735", "2009", "OUTRA", 20));
    // The clerk's own files named like the repair's images.
    const std::string base = arquivo.substr(0, arquivo.size() - 4);
    for (const char* extensao : {".GBK", ".FBK"}) writeFile(dados / (base + extensao), "da contadora: " + base + extensao);
    vesk::TReparoBanco reparo;
    reparo.Registra = [&](const std::string& linha) {
      if (linha.find(caso.linha) != std::string::npos) ChildProcess::stopHere();
    };
    reparo.Executa(arquivo);
    return 30;
  });
  ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;
  RecolheOrfaos();
  const std::string arquivos = readFile(outra / "arquivos.txt");
  const std::string arquivo = arquivos.substr(0, arquivos.find('\n'));
  const std::string outro = arquivos.substr(arquivos.find('\n') + 1);
  const std::string base = arquivo.substr(0, arquivo.size() - 4);
  const std::string trabalho = "." + arquivo + ".reparo.1";
  std::vector<std::string> deixados;
  for (const char* extensao : {".GBK", ".FBK"})
    if (fs::exists(dados / trabalho / (base + extensao))) deixados.push_back(trabalho + "/" + base + extensao);
  ASSERT_FALSE(deixados.empty()) << "the killed repair left nothing";
  deixados.push_back(trabalho);
  // A copy an earlier repair kept for the clerk in its folder, and the
  // clerk's files named like the images.
  const std::string guardada = "." + arquivo + ".reparo.7/" + base + ".FBK";
  fs::create_directory(dados / ("." + arquivo + ".reparo.7"));
  writeFile(dados / guardada, "da contadora: " + guardada);
  std::vector<std::string> alheios = {"VESK2010999999999992009.GBK", "VESK2010999999999992009.FBK", "copia.gbk",
                                      ".notas.reparo", ".VESK2010999999999992009.FDB.reparo",
                                      "VESK2010888888888882009.GBK", "VESK2010888888888882009.FBK"};
  for (const std::string& nome : alheios) writeFile(dados / nome, "da contadora: " + nome);
  alheios.push_back(guardada);
  for (const char* extensao : {".GBK", ".FBK"}) alheios.push_back(base + extensao);

  // A repair at work (its mark held by this process) with its image.
  fs::create_directory(dados / ".VESK2010888888888882009.FDB.reparo.1");
  writeFile(dados / ".VESK2010888888888882009.FDB.reparo.1/VESK2010888888888882009.GBK", "imagem");
  vesk::TMarcaExecucao emCurso;
  ASSERT_TRUE(emCurso.Cria(dados / ".VESK2010888888888882009.FDB.reparo", "reparo\r\n.VESK2010888888888882009.FDB.reparo.1\r\n"));

  if (caso.reparo) {
    vesk::TReparoBanco reparo;
    EXPECT_EQ(reparo.Executa(outro), vesk::TReparoBanco::Fim::Concluido);
  } else {
    fs::create_directories(outra / "guardas");
    AmbientePrincipal ambiente(outra / "guardas");
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    ASSERT_FALSE(programa.Inicia());
  }
  for (const std::string& nome : deixados) EXPECT_FALSE(fs::exists(dados / nome)) << nome;
  EXPECT_FALSE(fs::exists(dados / ("." + arquivo + ".reparo")));
  EXPECT_TRUE(fs::exists(dados / arquivo));
  for (const std::string& nome : alheios) EXPECT_EQ(readFile(dados / nome), "da contadora: " + nome) << nome;
  EXPECT_TRUE(fs::exists(dados / ".VESK2010888888888882009.FDB.reparo"));
  EXPECT_EQ(readFile(dados / ".VESK2010888888888882009.FDB.reparo.1/VESK2010888888888882009.GBK"), "imagem");
}

INSTANTIATE_TEST_SUITE_P(Pontos, SobrasReparo,
                         ::testing::Values(Caso{"WritingTheImageThenAStart", "registros escritos", false},
                                           Caso{"RestoringThenARepair", "registros restaurados", true}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });
