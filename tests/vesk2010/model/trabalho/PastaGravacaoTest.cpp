// The delivery writing's work folder: beside the data folder, it goes with
// what it recorded making and nothing else; what a killed writing left goes
// at the next writing by its record, and a clerk's file found in it keeps
// the folder.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "platform/files/Paths.h"
#include "vesk2010/model/trabalho/PastaGravacao.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

// Every file under a folder (relative path, content), its work folders' marks
// left out.
std::map<std::string, std::string> Retrato(const fs::path& pasta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    if (e.path().filename() == "gravacao.marca") continue;
    r[fs::relative(e.path(), pasta).string()] = e.is_regular_file() ? readFile(e.path()) : "<pasta>";
  }
  return r;
}

class PastaGravacao : public ::testing::Test {
protected:
  PastaGravacao() : antes_(platform::programFolder()) {
    platform::setProgramFolder(raiz_.path());
    // The clerk's files of the writing's names, in the data folder.
    for (const char* nome : {"Declar.txt", "RECIBO.INI", "recibo.ini"})
      writeFile(raiz_.path() / "DADOS" / nome, std::string("do escriturário: ") + nome);
  }
  ~PastaGravacao() override { platform::setProgramFolder(antes_); }

  // What lies beside the data folder.
  std::vector<fs::path> AoLado() const {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(raiz_.path()))
      if (e.path().filename() != "DADOS") r.push_back(e.path());
    return r;
  }

  // A writing killed with its files written; answers its folder.
  fs::path Morta(const std::function<void(const fs::path&)>& depois = {}) {
    fs::path pasta;
    int canal[2];
    EXPECT_EQ(::pipe(canal), 0);
    const ChildProcess::End fim = ChildProcess::run([&] {
      vesk::TPastaGravacao p;
      std::string motivo;
      if (!p.Cria(motivo)) return 1;
      writeFile(p.Arquivo("RECIBO.INI"), "[Declaracao]\r\nCRC=1\r\n");
      writeFile(p.Arquivo("Declar.txt"), "texto");
      const std::string nome = p.Pasta().string();
      if (::write(canal[1], nome.data(), nome.size()) != static_cast<ssize_t>(nome.size())) return 2;
      ::close(canal[1]);
      ChildProcess::stopHere();
      return 3;
    });
    ::close(canal[1]);
    std::string nome(4096, '\0');
    const ssize_t n = ::read(canal[0], nome.data(), nome.size());
    ::close(canal[0]);
    EXPECT_TRUE(fim.killed) << fim.exitCode;
    if (n > 0) pasta = nome.substr(0, static_cast<std::size_t>(n));
    if (depois && !pasta.empty()) depois(pasta);
    return pasta;
  }

  TempDir raiz_;
  fs::path antes_;
};

TEST_F(PastaGravacao, KilledWritingsGoByTheirRecordAndAClerksFileKeepsItsFolder) {
  if (ChildProcess::ranAlone()) return;
  const auto antes = Retrato(raiz_.path() / "DADOS");
  // The first killed writing's folder later holds a clerk's files: one
  // under a name it made in another case, one of its own name.
  const fs::path primeira = Morta([](const fs::path& p) {
    writeFile(p / "notas.txt", "notas");
    writeFile(p / "declar.TXT", "do escriturário");
  });
  ASSERT_FALSE(primeira.empty());
  EXPECT_EQ(primeira.parent_path(), raiz_.path());
  // The second killed writing cleared the first's record at its start.
  const fs::path segunda = Morta();
  ASSERT_FALSE(segunda.empty());
  EXPECT_TRUE(fs::exists(segunda / "RECIBO.INI"));
  EXPECT_EQ(AoLado().size(), 2u);

  {
    vesk::TPastaGravacao p;
    std::string motivo;
    ASSERT_TRUE(p.Cria(motivo)) << motivo;
    // The second one's folder went whole; this one's is new and empty.
    EXPECT_EQ(AoLado().size(), 2u);
    EXPECT_TRUE(Retrato(p.Pasta()).empty());
    writeFile(p.Arquivo("RECIBO.INI"), "novo");
    EXPECT_EQ(p.Feito("RECIBO.INI"), p.Pasta() / "RECIBO.INI");
    EXPECT_TRUE(p.Feito("Declar.txt").empty());
  }
  EXPECT_EQ(Retrato(raiz_.path() / "DADOS"), antes);
  // The first one's folder alone is left, with the clerk's files only.
  const std::vector<fs::path> resta = AoLado();
  ASSERT_EQ(resta.size(), 1u);
  EXPECT_EQ(Retrato(resta[0]),
            (std::map<std::string, std::string>{{"notas.txt", "notas"}, {"declar.TXT", "do escriturário"}}));
  // Looked at again, it stays as it is.
  {
    vesk::TPastaGravacao p;
    std::string motivo;
    ASSERT_TRUE(p.Cria(motivo)) << motivo;
  }
  ASSERT_EQ(AoLado(), resta);
  EXPECT_EQ(Retrato(resta[0]).size(), 2u);
}

// A clerk's file put in the folder while the writing works keeps the folder
// (with its mark, for a later look); what the writing made goes.
TEST_F(PastaGravacao, AtItsEndOnlyWhatItRecordedGoes) {
  {
    vesk::TPastaGravacao p;
    std::string motivo;
    ASSERT_TRUE(p.Cria(motivo)) << motivo;
    const fs::path pasta = p.Pasta();
    writeFile(p.Arquivo("Declar.txt"), "texto");
    writeFile(pasta / "DECLAR.TXT", "do escriturário");
    EXPECT_TRUE(p.Apaga("Declar.txt"));
    EXPECT_FALSE(fs::exists(pasta / "Declar.txt"));
    writeFile(p.Arquivo("Declar.txt"), "de novo");
    EXPECT_FALSE(p.Remove());
  }
  const std::vector<fs::path> resta = AoLado();
  ASSERT_EQ(resta.size(), 1u);
  EXPECT_EQ(Retrato(resta[0]), (std::map<std::string, std::string>{{"DECLAR.TXT", "do escriturário"}}));
}

} // namespace
