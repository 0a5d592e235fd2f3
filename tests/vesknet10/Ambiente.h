#pragma once
// Test surroundings of the library: a drive table of temporary folders, the
// scripted dialogs, and small readers of container bytes.

#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "support/TestSupport.h"
#include "vesknet10/Estado.h"
#include "vesknet10/Vesknet10.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vesknettest {

namespace fs = std::filesystem;

// C: is a fixed drive in a temporary folder; tests add A: and others.
class ComUnidades : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "c");
    platform::DriveTable::instance().set({{'C', platform::Drive{dir.path() / "c", platform::DriveType::Fixed, 0}}});
    progresso.clear();
    vesknet::limpaFlags();  // leave no flag behind from an earlier test
    vesknet::estado().listaArquivos.clear();
  }
  void TearDown() override { platform::DriveTable::instance().reset(); }

  fs::path c(const std::string& rel) const { return dir.path() / "c" / rel; }
  void escreve(const std::string& rel, std::string_view conteudo) const { testsupport::writeFile(c(rel), conteudo); }
  std::string le(const std::string& rel) const { return testsupport::readFile(c(rel)); }
  static void adiciona(std::string caminho) { ASSERT_EQ(AdicionaArquivo(caminho.data()), 1) << caminho; }

  static void registraProgresso(std::int32_t p) { progresso.push_back(p); }

  testsupport::TempDir dir;
  platform::ScriptedDialogs dialogs;
  static inline std::vector<int> progresso;
};

inline std::uint64_t leLE(std::string_view s, std::size_t off, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(off + static_cast<std::size_t>(i)));
  return v;
}

// A header record of the current year as the program builds it: 374
// characters and CR LF, state "SP" at 99-100.
inline std::string registroCabecalho() {
  std::string r = "VESK    201020102080012345678000195" "2100";
  r += std::string("EMPRESA TESTE LTDA").append(42, ' ');
  r += "SP";
  r.resize(374, ' ');
  r += "\r\n";
  return r;
}

// While alive, no file may grow past the limit: writes beyond it fail with
// EFBIG, buffered ones at the flush that carries them.
class LimiteArquivo {
public:
  explicit LimiteArquivo(rlim_t limite) {
    getrlimit(RLIMIT_FSIZE, &antes_);
    sinal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = antes_;
    r.rlim_cur = limite;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~LimiteArquivo() {
    setrlimit(RLIMIT_FSIZE, &antes_);
    std::signal(SIGXFSZ, sinal_);
  }
  LimiteArquivo(const LimiteArquivo&) = delete;
  LimiteArquivo& operator=(const LimiteArquivo&) = delete;

private:
  rlimit antes_{};
  void (*sinal_)(int) = nullptr;
};

} // namespace vesknettest
