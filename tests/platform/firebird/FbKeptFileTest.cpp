// A file held open whose name is gone (the only copy of a database removed
// while open) is copied under a name only once the copy is whole, on a file
// system that refuses hard links too (FAT, exFAT), never over a name that is
// taken; a copy is read back against the file, and made anew over an earlier
// one.

#include "platform/firebird/FbFilePlace.h"

#include "platform/files/MadeNames.h"
#include "support/ArquivosAlheios.h"
#include "support/ChildProcess.h"
#include "support/MortesNaPasta.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::fb::KeptFile;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Bytes no two places of which look alike, over more than one buffer of
// the copy.
std::string Conteudo(std::size_t tamanho) {
  std::string s(tamanho, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

std::map<std::string, std::string> Linhas(const fs::path& arquivo) {
  std::map<std::string, std::string> linhas;
  std::istringstream texto(readFile(arquivo));
  for (std::string linha; std::getline(texto, linha);)
    if (const auto igual = linha.find('='); igual != std::string::npos)
      linhas[linha.substr(0, igual)] = linha.substr(igual + 1);
  return linhas;
}

// The copy of the file at arquivo, removed while held open, made under copia
// by a process with preload (CopiaSemLinkMain): what it saw.
std::map<std::string, std::string> CopiaSob(const std::string& preload, const fs::path& arquivo, const fs::path& copia,
                                            const fs::path& saida) {
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::setenv("LD_PRELOAD", preload.c_str(), 1);
    // The sanitizers' runtime need not come first: the preloads have none.
    const char* antes = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(antes ? antes : "") + ":verify_asan_link_order=0").c_str(), 1);
    ::execl(COPIA_SEM_LINK, COPIA_SEM_LINK, arquivo.c_str(), copia.c_str(), saida.c_str(), nullptr);
    ::_exit(127);
  }
  int estado = 0;
  if (filho < 0 || !testsupport::endsWithin(filho, estado, std::chrono::seconds(60)) || !WIFEXITED(estado) ||
      WEXITSTATUS(estado) != 0) {
    ADD_FAILURE() << "the copying process failed: " << estado;
    return {};
  }
  return Linhas(saida);
}

std::vector<std::string> Nomes(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
  return nomes;
}

} // namespace

TEST(KeptFile, ARemovedFileIsCopiedWhereTheFileSystemRefusesHardLinks) {
  TempDir pasta, fora;
  const fs::path arquivo = pasta / "dados.fdb", copia = pasta / "copia.fdb", saida = fora / "saida.txt";
  const std::string conteudo = Conteudo((std::size_t{5} << 19) + 17);
  writeFile(arquivo, conteudo);
  ASSERT_EQ(::chmod(arquivo.c_str(), 0640), 0);
  const std::map<std::string, std::string> visto = CopiaSob(SEM_LINK, arquivo, copia, saida);
  ASSERT_EQ(visto.at("link"), std::to_string(EPERM)) << "the preload refuses no link";
  EXPECT_EQ(visto.at("copia"), "0");
  EXPECT_EQ(visto.at("outra"), std::to_string(EEXIST));
  EXPECT_EQ(visto.at("lida"), "0");
  EXPECT_TRUE(readFile(copia) == conteudo);
  struct stat st {};
  ASSERT_EQ(::stat(copia.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing else is left in the folder: no temporary name, no second copy.
  EXPECT_EQ(Nomes(pasta.path()), std::vector<std::string>{"copia.fdb"});
}

// A disk that does not keep the copy's new name (the folder's write fails):
// the copy is not done, and no name is left to it, given by a hard link or
// by a rename alike; a second try meets the same.
TEST(KeptFile, ACopyWhoseNameTheDiskDoesNotKeepIsNotLeft) {
  for (const std::string& preload : {std::string(SEM_SINCRONIA), std::string(SEM_LINK) + ":" + SEM_SINCRONIA}) {
    SCOPED_TRACE(preload);
    TempDir pasta, fora;
    const fs::path arquivo = pasta / "dados.fdb", copia = pasta / "copia.fdb", saida = fora / "saida.txt";
    writeFile(arquivo, Conteudo(4096 + 7));
    const std::map<std::string, std::string> visto = CopiaSob(preload, arquivo, copia, saida);
    ASSERT_FALSE(visto.empty());
    EXPECT_EQ(visto.at("copia"), std::to_string(EIO));
    EXPECT_EQ(visto.at("outra"), std::to_string(EIO));
    EXPECT_EQ(visto.at("lida"), std::to_string(ENOENT));
    EXPECT_EQ(Nomes(pasta.path()), std::vector<std::string>{});
  }
}

// Reading back tells a copy that is not the file, however it differs; one
// made anew over it is.
TEST(KeptFile, ACopyIsReadBackAndMadeAnewOverAnEarlierOne) {
  TempDir pasta;
  const fs::path arquivo = pasta / "dados.fdb", copia = pasta / "copia.fdb";
  const std::string conteudo = Conteudo((std::size_t{1} << 20) + 5);
  writeFile(arquivo, conteudo);
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const KeptFile guardado = KeptFile::reopen(fd);
  ::close(fd);
  ASSERT_EQ(guardado.copyTo(copia.string()), 0);
  EXPECT_EQ(guardado.compareWith(copia.string()), 0);
  struct Caso {
    const char* nome;
    std::function<std::string(std::string)> altera;
  };
  const Caso casos[] = {
      {"a byte changed after the first buffer",
       [](std::string s) {
         s[(std::size_t{1} << 20) + 2] ^= 1;
         return s;
       }},
      {"a byte more", [](std::string s) { return s + 'x'; }},
      {"a byte less", [](std::string s) { return s.substr(0, s.size() - 1); }},
      {"empty", [](const std::string&) { return std::string(); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    writeFile(copia, c.altera(conteudo));
    EXPECT_EQ(guardado.compareWith(copia.string()), EIO);
    ASSERT_EQ(guardado.copyOver(copia.string()), 0);
    EXPECT_EQ(guardado.compareWith(copia.string()), 0);
    EXPECT_TRUE(readFile(copia) == conteudo);
  }
  EXPECT_EQ(guardado.compareWith((pasta / "nao-ha.fdb").string()), ENOENT);
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta.path()), fs::directory_iterator()), 2);
}

// Either copy killed at each of its steps, here and where the file system
// refuses hard links (the copy then has a name before it is whole): the
// copy's name holds nothing, the earlier copy or the whole new one; what is
// left beside it is only what the run recorded making, which the next start
// removes; the clerk's files around it stay.
TEST(KeptFile, ACopyKilledAtEveryStepLeavesOnlyWhatItRecorded) {
  const std::pair<std::string, std::string> casos[] = {{"para", ""}, {"sobre", ""}, {"para", SEM_LINK}};
  for (const auto& [modo, semLink] : casos) {
    SCOPED_TRACE(modo + " " + semLink);
    TempDir raiz;
    const fs::path pasta = raiz / "DADOS";
    const fs::path copia = pasta / "VESK2010123456782010.FDB.copia";
    const testsupport::ArquivosAlheios alheios(pasta, copia.filename().string());
    const std::string conteudo = Conteudo((std::size_t{1} << 20) + 17);
    writeFile(raiz / "dados.fdb", conteudo);
    const std::string anterior = "a cópia anterior";
    const auto prepara = [&] {
      if (modo == "sobre") writeFile(copia, anterior);
      else fs::remove(copia);
    };
    prepara();
    std::set<std::string> antes;
    for (const std::string& n : Nomes(pasta)) antes.insert(n);
    const int passos = testsupport::MataEmCadaPasso(
        {COPIA_FILHO, modo, (raiz / "dados.fdb").string(), copia.string()}, pasta, prepara, [&](int passo) {
          std::error_code ec;
          const bool ha = fs::exists(copia, ec);
          const std::string agora = ha ? readFile(copia) : std::string();
          EXPECT_TRUE(modo == "sobre" ? agora == anterior || agora == conteudo : !ha || agora == conteudo)
              << "passo " << passo << ": " << agora.size() << " bytes";
          ASSERT_TRUE(platform::MadeNames::removeLeftovers(ec)) << ec.message();
          std::set<std::string> depois;
          for (const std::string& n : Nomes(pasta)) depois.insert(n);
          depois.insert(copia.filename().string());
          std::set<std::string> esperado = antes;
          esperado.insert(copia.filename().string());
          EXPECT_EQ(depois, esperado) << "passo " << passo;
          EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{}) << "passo " << passo;
        },
        semLink);
    EXPECT_GT(passos, 3);
    EXPECT_TRUE(readFile(copia) == conteudo);
  }
}