// A repair killed midway (SIGKILL, in a process of its own), while the
// engine writes its backup image or restores it, leaves the .GBK (and the
// .FBK) in its work folder beside the declaration's file; killed at any
// step of making or removing that folder or its marks, it leaves them half
// made or half removed. The next start, or the next repair, removes them,
// and nothing of the clerk's: not files of those kinds that no repair made
// (named like the killed run's, beside the file, before it started), not a
// copy an earlier repair kept for the clerk, not the files of a repair
// still at work. What the previous version of the program left (its
// folders, listed in the mark beside the file) goes too, and a mark nobody
// holds that says nothing whole keeps no repair from its file.
#include "ManutencaoTeste.h"
#include "support/ChildProcess.h"

#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/manutencao/ReparoBanco.h"
#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/PastaTrabalho.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
  if (ChildProcess::ranAlone()) return;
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
  const std::string trabalho = "." + arquivo + ".reparo.trabalho";
  std::vector<std::string> deixados;
  for (const char* extensao : {".GBK", ".FBK"})
    if (fs::exists(dados / trabalho / (base + extensao))) deixados.push_back(trabalho + "/" + base + extensao);
  ASSERT_FALSE(deixados.empty()) << "the killed repair left nothing";
  deixados.push_back(trabalho);
  // What the previous version left for the other declaration: its mark
  // (its process, ended, and nothing else on its first line) names its
  // folder, which has no mark inside.
  const std::string antiga = "." + outro + ".reparo.3";
  const std::string baseOutro = outro.substr(0, outro.size() - 4);
  fs::create_directory(dados / antiga);
  writeFile(dados / antiga / (baseOutro + ".GBK"), "imagem antiga");
  writeFile(dados / antiga / (baseOutro + ".FBK"), "restaurado antigo");
  writeFile(dados / ("." + outro + ".reparo"), std::to_string(0x3ffffff0) + "\r\nreparo\r\n" + antiga + "\r\n");
  for (const std::string& nome : {antiga, "." + outro + ".reparo"}) deixados.push_back(nome);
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

  // Repairs at work (their marks held by this process) with their images:
  // one of the previous version, one of this one.
  fs::create_directory(dados / ".VESK2010888888888882009.FDB.reparo.1");
  writeFile(dados / ".VESK2010888888888882009.FDB.reparo.1/VESK2010888888888882009.GBK", "imagem");
  vesk::TMarcaExecucao emCurso;
  ASSERT_TRUE(emCurso.Cria(dados / ".VESK2010888888888882009.FDB.reparo", "reparo\r\n.VESK2010888888888882009.FDB.reparo.1\r\n"));
  vesk::TMarcaExecucao outroEmCurso;
  ASSERT_TRUE(outroEmCurso.Cria(dados / ".VESK2010777777777772009.FDB.reparo", "reparo\r\n"));
  vesk::TPastaTrabalho pastaEmCurso;
  ASSERT_TRUE(pastaEmCurso.Cria(dados, ".VESK2010777777777772009.FDB.reparo.trabalho", "reparo.marca", "reparo\r\n"));
  writeFile(pastaEmCurso.Pasta() / "VESK2010777777777772009.GBK", "imagem");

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
  EXPECT_TRUE(fs::exists(dados / ".VESK2010777777777772009.FDB.reparo"));
  EXPECT_EQ(readFile(pastaEmCurso.Pasta() / "VESK2010777777777772009.GBK"), "imagem");
}

INSTANTIATE_TEST_SUITE_P(Pontos, SobrasReparo,
                         ::testing::Values(Caso{"WritingTheImageThenAStart", "registros escritos", false},
                                           Caso{"RestoringThenARepair", "registros restaurados", true}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

namespace {

// The rows of a database file, in a line per table.
std::string Resumo(const fs::path& arquivo) {
  std::ostringstream r;
  for (const auto& [tabela, linhas] : Conteudo(arquivo)) r << tabela << ": " << linhas << "\n";
  return r.str();
}

// Runs body in a child with an engine lock folder of its own, then
// collects what it started.
ChildProcess::End EmFilho(const fs::path& motor, const std::function<int()>& body) {
  const ChildProcess::End fim = ChildProcess::run([&] {
    fs::create_directories(motor);
    ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
    return body();
  });
  RecolheOrfaos();
  return fim;
}

} // namespace

// Killed after each step of its work on the folder and the marks (making
// the mark beside the file, making the work folder with its mark, removing
// it at the end), one step further each time until the repair ends by
// itself: a start's clean-up (or, every third time, a repair of the same
// file) after every kill leaves the data folder as the clerk had it, and
// the declaration's rows are all there at the end.
TEST(SobrasReparoPassos, AKillAtEveryStepOfItsFolderAndMarksLeavesWhatTheNextStartOrRepairClears) {
  if (ChildProcess::ranAlone()) return;
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  BancosVesk bancos;
  TempDir outra;
  const fs::path dados = bancos.Dados();
  const fs::path motor = outra / "motor";
  ASSERT_EQ(EmFilho(motor, [&] {
              const std::string arquivo = CriaDeclaracao(dados, "11222333000181", "2009", "EMPRESA A REPARAR", 3);
              writeFile(outra / "arquivo.txt", arquivo);
              writeFile(outra / "antes.txt", Resumo(dados / arquivo));
              return 0;
            }).exitCode,
            0);
  const std::string arquivo = readFile(outra / "arquivo.txt");
  const std::string base = arquivo.substr(0, arquivo.size() - 4);
  // The clerk's own files named like the repair's.
  const std::vector<std::string> alheios = {base + ".GBK", base + ".FBK"};
  for (const std::string& nome : alheios) writeFile(dados / nome, "da contadora: " + nome);
  const std::vector<std::string> comoEstava = Arquivos(dados);

  bool terminou = false;
  for (int passo = 1; passo < 80 && !terminou; ++passo) {
    SCOPED_TRACE("killed after step " + std::to_string(passo));
    ASSERT_TRUE(ChildProcess::singleThreaded());
    const ChildProcess::End fim = EmFilho(motor, [&] {
      int passos = 0;
      vesk::DefineAposOperacao([&] {
        if (++passos == passo) ChildProcess::stopHere();
      });
      vesk::TReparoBanco reparo;
      return reparo.Executa(arquivo) == vesk::TReparoBanco::Fim::Concluido ? 0 : 1;
    });
    if (!fim.killed) {
      terminou = true;
      EXPECT_EQ(fim.exitCode, 0);
    } else if (passo % 3 == 0) {
      // The next repair of the file.
      EXPECT_EQ(EmFilho(motor, [&] {
                  vesk::TReparoBanco r;
                  return r.Executa(arquivo) == vesk::TReparoBanco::Fim::Concluido ? 0 : 2;
                }).exitCode,
                0);
    } else {
      // The next start's clean-up.
      vesk::TReparoBanco::LimpaSobras();
    }
    EXPECT_EQ(Arquivos(dados), comoEstava);
    for (const std::string& nome : alheios) EXPECT_EQ(readFile(dados / nome), "da contadora: " + nome) << nome;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_TRUE(terminou) << "the repair never ended by itself";
  // Read by the engine in a child: this process forks no more.
  EXPECT_EQ(EmFilho(motor, [&] { return Resumo(dados / arquivo) == readFile(outra / "antes.txt") ? 0 : 3; }).exitCode,
            0);
}

// A mark beside the file that nobody holds and that says nothing whole (the
// previous version rewrote it in place, and a kill could cut it short):
// the next repair of that file removes it, the mark only, and goes through.
TEST(SobrasReparoPassos, AMarkNobodyHoldsThatSaysNothingWholeKeepsNoRepairFromItsFile) {
  BancosVesk bancos;
  const fs::path dados = bancos.Dados();
  const std::string arquivo = CriaDeclaracao(dados, "11222333000181", "2009", "EMPRESA A REPARAR", 5);
  const std::string base = arquivo.substr(0, arquivo.size() - 4);
  const fs::path marca = dados / ("." + arquivo + ".reparo");
  // A folder of the previous version the mark was naming when it was cut.
  const std::string antiga = "." + arquivo + ".reparo.1";
  const std::string pid = std::to_string(0x3ffffff0);
  struct Caso {
    const char* nome;
    std::string conteudo;
  } casos[] = {
      {"empty", ""},
      {"cut short in its first line", pid.substr(0, 3)},
      {"cut short in its list", pid + "\r\nreparo\r\n" + antiga + "\r\n.VESK20"},
      {"other bytes", "da contadora"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    fs::create_directory(dados / antiga);
    writeFile(dados / antiga / (base + ".FBK"), "restaurado antigo");
    writeFile(marca, caso.conteudo);
    const std::vector<std::string> antes = Arquivos(dados);
    vesk::TReparoBanco reparo;
    EXPECT_EQ(reparo.Executa(arquivo), vesk::TReparoBanco::Fim::Concluido);
    std::vector<std::string> depois = antes;
    std::erase(depois, marca.filename().string());
    EXPECT_EQ(Arquivos(dados), depois);
    EXPECT_EQ(readFile(dados / antiga / (base + ".FBK")), "restaurado antigo");
  }
}
