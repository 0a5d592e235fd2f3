// A work folder left half made holds only its mark's new file: on a file
// system that keeps no locks, it goes only when that file says a run of
// this machine wrote it and has ended; one another machine is writing stays.
#include "support/TestSupport.h"

#include "vesk2010/wizards/trabalho/MarcaExecucao.h"
#include "vesk2010/wizards/trabalho/PastaTrabalho.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct SemTravas {
  SemTravas() { vesk::TMarcaExecucao::DefineSemTravas(true); }
  ~SemTravas() { vesk::TMarcaExecucao::DefineSemTravas(false); }
};

} // namespace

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
