// A declaration recorded onto a FAT stick and killed midway leaves its new
// content under a temporary name (a stick makes no file without one): the
// next start of the program removes it, by the record of the killed run,
// and nothing of the clerk's beside it, whatever its name.
#include "gdlumo/file/DeclaracaoTeste.h"
#include "ProgramaEmExecucao.h"
#include "support/ArquivosAlheios.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"
#include "support/MortesNaPasta.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> Nomes(const fs::path& pasta) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(pasta)) r.insert(e.path().filename().string());
  return r;
}

class SobrasGravacao : public programa_teste::ProgramaEmExecucao {
protected:
  // Before the program starts: the stick on "Transmite", the clerk's files
  // on it, and a recording killed while it wrote there.
  void Preenche() override {
    if (::geteuid() != 0) {
      falta = "mounts a disk image: runs as root";
      return;
    }
    if (const std::string why = testsupport::MontagensProprias(); !why.empty()) {
      falta = why;
      return;
    }
    disco.emplace(imagem / "fat.img", "16M", testsupport::SistemaArquivos::Fat);
    if (!disco->Falta().empty()) {
      falta = disco->Falta();
      return;
    }
    const fs::path transmite = programa.pasta() / "Transmite";
    fs::create_directories(transmite);
    ASSERT_EQ(disco->Monta(transmite), 0);
    // The tips window off, as the fixture's own row does.
    gdlumo::teste::Linha responsavel = gdlumo::teste::responsavelPadrao();
    responsavel["InDicas"] = "True";
    gdlumo::teste::insereLinhas(banco, "bd8resp", {responsavel});
    gdlumo::teste::insereLinhas(banco, "Bd8emp", {gdlumo::teste::estabelecimentoPadrao()});
    std::vector<gdlumo::teste::Linha> vinculos;
    for (int i = 0; i < 300; ++i) {
      char pis[12];
      std::snprintf(pis, sizeof pis, "%011d", 10000000 + i);
      vinculos.push_back(gdlumo::teste::vinculoPadrao(pis, "EMPREGADO " + std::to_string(i)));
    }
    gdlumo::teste::insereLinhas(banco, "Bd8vinc", vinculos);
    // Names of the clerk's like the writer's own (of other forms than the
    // one the killed run's name has: the FAT driver these tests run on as a
    // program fails some operations beside 8.3 names that clash).
    for (const std::string& n : {std::string(kDeclaracao) + ".tmp", std::string(kDeclaracao) + ".copia~"})
      testsupport::writeFile(transmite / n, "do escriturário");
    antes = Nomes(transmite);
    const testsupport::FimDoFilho fim =
        testsupport::ExecutaFilho({ESCRITOR_FILHO, "declaracao", programa.pasta().string(), discoC.path().string(), ""},
                                  programa.pasta(), 100, {}, "grava Transmite*");
    ASSERT_TRUE(fim.morto) << "the recording was not killed while writing (exit " << fim.codigo << ")";
    for (const std::string& n : Nomes(transmite))
      if (!antes.count(n)) deixados.insert(n);
  }

  static constexpr const char* kDeclaracao = "Lumo2009_123456780001950001G.dec";
  testsupport::TempDir imagem;
  std::optional<testsupport::DiscoImagem> disco;
  std::string falta;
  std::set<std::string> antes, deixados;
};

TEST_F(SobrasGravacao, TheNextStartRemovesWhatAKilledRecordingLeftOnAStickAndNothingElse) {
  if (!falta.empty()) GTEST_SKIP() << falta;
  ASSERT_EQ(deixados.size(), 1u) << "the killed recording left no name of its own on the stick";
  EXPECT_TRUE(deixados.begin()->starts_with(std::string(".") + kDeclaracao + ".")) << *deixados.begin();
  // The program started (SetUp): the leftover is gone, the clerk's stay.
  EXPECT_EQ(Nomes(programa.pasta() / "Transmite"), antes);
  for (const std::string& n : antes)
    EXPECT_EQ(testsupport::readFile(programa.pasta() / "Transmite" / n), "do escriturário") << n;
}

} // namespace
