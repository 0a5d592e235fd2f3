// A run's work folder appears only whole, with its mark, and is removed so
// that a kill at any step leaves something the next look recognises: killed
// after any change while it is made or removed, what is left is either
// nothing, or the folder under its own name with the mark of an ended run
// (its run's work to judge), once what was half made or half removed is
// cleared; and a later folder takes the plain name again.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/PastaTrabalho.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

struct SemTravas {
  SemTravas() { vesk::TMarcaExecucao::DefineSemTravas(true); }
  ~SemTravas() { vesk::TMarcaExecucao::DefineSemTravas(false); }
};

std::vector<std::string> Nomes(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

} // namespace

TEST(PastaTrabalho, KilledAfterAnyChangeWhileMadeOrRemovedItIsRecognisedAndCleared) {
  if (ChildProcess::ranAlone()) return;
  TempDir pai;
  const fs::path clerk = pai.path() / "planilha.xls";
  writeFile(clerk, "do escritório");
  int vivas = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    const ChildProcess::End fim = ChildProcess::run([&] {
      int vistas = 0;
      vesk::DefineAposOperacao([&] {
        if (++vistas == n) ChildProcess::stopHere();
      });
      vesk::TPastaTrabalho pasta;
      if (!pasta.Cria(pai.path(), "Trabalho", "trabalho.marca", "texto\r\n")) return 1;
      writeFile(pasta.Pasta() / "dentro" / "a.txt", "a");
      return pasta.Remove() ? 0 : 2;
    });
    vesk::TPastaTrabalho::LimpaInacabadas(pai.path(), "Trabalho", "trabalho.marca");
    const std::vector<vesk::TPastaTrabalho::TEncontrada> achadas =
        vesk::TPastaTrabalho::Encontra(pai.path(), "Trabalho", "trabalho.marca");
    std::vector<std::string> esperado{"planilha.xls"};
    if (!achadas.empty()) {
      // A whole folder of an ended run, under its own name.
      ASSERT_EQ(achadas.size(), 1u);
      EXPECT_EQ(achadas[0].fase, vesk::TPastaTrabalho::Fase::Propria);
      EXPECT_EQ(achadas[0].pasta.filename(), "Trabalho");
      EXPECT_EQ(achadas[0].marca.estado, vesk::TMarcaExecucao::Estado::Livre);
      EXPECT_EQ(achadas[0].marca.texto, "texto\r\n");
      esperado.push_back("Trabalho");
      ++vivas;
    }
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(Nomes(pai.path()), esperado);
    EXPECT_EQ(readFile(clerk), "do escritório");
    // Its run's work to judge: taken and removed.
    if (!achadas.empty()) {
      vesk::TPastaTrabalho pasta;
      ASSERT_TRUE(pasta.Assume(achadas[0].pasta, "Trabalho", "trabalho.marca"));
      EXPECT_TRUE(pasta.Remove());
    }
    EXPECT_EQ(Nomes(pai.path()), std::vector<std::string>{"planilha.xls"});
    if (!fim.killed) {
      EXPECT_EQ(fim.exitCode, 0);
      break;
    }
  }
  EXPECT_GT(vivas, 0);
  // And the next folder takes the plain name.
  vesk::TPastaTrabalho pasta;
  ASSERT_TRUE(pasta.Cria(pai.path(), "Trabalho", "trabalho.marca", ""));
  EXPECT_EQ(pasta.Pasta().filename(), "Trabalho");
}

// A folder a run at work is making or removing, or works in, is its own:
// another look leaves it, and sees it held.
TEST(PastaTrabalho, ARunAtWorkKeepsItsFolder) {
  TempDir pai;
  vesk::TPastaTrabalho pasta;
  ASSERT_TRUE(pasta.Cria(pai.path(), "Trabalho", "trabalho.marca", ""));
  vesk::TPastaTrabalho::LimpaInacabadas(pai.path(), "Trabalho", "trabalho.marca");
  const auto achadas = vesk::TPastaTrabalho::Encontra(pai.path(), "Trabalho", "trabalho.marca");
  ASSERT_EQ(achadas.size(), 1u);
  EXPECT_EQ(achadas[0].marca.estado, vesk::TMarcaExecucao::Estado::Viva);
  vesk::TPastaTrabalho outra;
  EXPECT_FALSE(outra.Assume(achadas[0].pasta, "Trabalho", "trabalho.marca"));
  // A second folder beside it takes the next name.
  ASSERT_TRUE(outra.Cria(pai.path(), "Trabalho", "trabalho.marca", ""));
  EXPECT_EQ(outra.Pasta().filename(), "Trabalho-1");
}

// A work folder left half made holds only its mark's new file: on a file
// system that keeps no locks, it goes only when that file says a run of
// this machine wrote it and has ended; one another machine is writing stays.
TEST(PastaTrabalho, AFolderHalfMadeGoesOnlyWhenItsMarkSaysARunOfThisMachineEnded) {
  testsupport::TempDir pasta;
  // This machine and boot, as a mark writes them.
  std::string aqui;
  {
    vesk::TMarcaExecucao marca;
    ASSERT_TRUE(marca.Cria(pasta.path() / "x.marca"));
    const std::string t = testsupport::readFile(pasta.path() / "x.marca");
    const std::string linha = t.substr(0, t.find("\r\n"));
    aqui = linha.substr(linha.find('\t') + 1);
    marca.Remove();
  }
  const std::string fim = std::to_string(0x3ffffff0);
  struct Caso {
    const char* nome;
    std::string primeiraLinha;
    bool fica;
  } casos[] = {
      {"another machine", fim + "\toutra-maquina\t" + aqui.substr(aqui.find('\t') + 1), true},
      {"this machine, ended", fim + "\t" + aqui, false},
  };
  SemTravas semTravas;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path nascendo = pasta.path() / ".trabalho.nova.123-abcdef012345";
    fs::create_directory(nascendo);
    testsupport::writeFile(nascendo / ".t.marca.123-abcdef01.nova", c.primeiraLinha + "\r\ntexto");
    vesk::TPastaTrabalho::LimpaInacabadas(pasta.path(), "trabalho", "t.marca");
    EXPECT_EQ(fs::exists(nascendo), c.fica);
    fs::remove_all(nascendo);
  }
}

// Removed with only what its run made named, a folder that holds anything
// else keeps it, and its mark with it, for the next look; a folder half
// removed without its mark, holding a file, goes only once empty when its
// kind removes only what it made.
TEST(PastaTrabalho, RemovedByNameItKeepsWhatItWasNotGivenAndItsMark) {
  TempDir pai;
  vesk::TPastaTrabalho pasta;
  ASSERT_TRUE(pasta.Cria(pai.path(), "Trabalho", "trabalho.marca", "texto\r\n"));
  writeFile(pasta.Pasta() / "nosso" / "a.txt", "nosso");
  writeFile(pasta.Pasta() / "notas.txt", "do escritório");
  EXPECT_FALSE(pasta.Remove({"nosso/a.txt", "nosso"}));
  const auto achadas = vesk::TPastaTrabalho::Encontra(pai.path(), "Trabalho", "trabalho.marca");
  ASSERT_EQ(achadas.size(), 1u);
  EXPECT_EQ(achadas[0].fase, vesk::TPastaTrabalho::Fase::Removendo);
  EXPECT_EQ(Nomes(achadas[0].pasta), (std::vector<std::string>{"notas.txt", "trabalho.marca"}));
  EXPECT_EQ(readFile(achadas[0].pasta / "notas.txt"), "do escritório");
  pasta.Solta();

  const fs::path semMarca = pai.path() / ".Trabalho.removida.1-abcdef";
  writeFile(semMarca / "outro.txt", "de outro programa");
  const auto nada = [](vesk::TPastaTrabalho&) { return false; };
  vesk::TPastaTrabalho::LimpaInacabadas(pai.path(), "Trabalho", "trabalho.marca", nada);
  EXPECT_EQ(readFile(semMarca / "outro.txt"), "de outro programa");
  EXPECT_EQ(readFile(achadas[0].pasta / "notas.txt"), "do escritório");
  fs::remove(semMarca / "outro.txt");
  vesk::TPastaTrabalho::LimpaInacabadas(pai.path(), "Trabalho", "trabalho.marca", nada);
  EXPECT_FALSE(fs::exists(semMarca));
}
