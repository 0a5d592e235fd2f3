#pragma once
// A child program killed at each file operation it makes in a folder in
// turn (the file-operation preload, support/FalhaNaPasta.h: the n-th
// operation of any kind, n = 1, 2, ...), until it ends by itself: the sweep
// over every step of a writer. After each kill the test looks at what is
// left; the child's environment is the test's (its record of the names it
// makes among it), with the preload's variables.
//
// A test program that uses it names the preload with
// suite_uses_falha_na_pasta.

#include "support/FalhaNaPasta.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace testsupport {

struct FimDoFilho {
  bool morto = false;  // killed where the preload was asked to
  int codigo = -1;     // the exit code otherwise
};

// The child (argumentos[0] the program), killed at the vez-th operation in
// pasta (of the key chave: any, by default) when vez > 0; outroPreload,
// when given, is preloaded after it (a file system refusing links, say).
// proprias: variables (NAME=value) the child gets instead of the test's.
inline FimDoFilho ExecutaFilho(std::vector<std::string> argumentos, const std::filesystem::path& pasta, int vez,
                               const std::string& outroPreload = {}, const std::string& chave = "*",
                               const std::vector<std::string>& proprias = {}) {
  std::vector<std::string> ambiente = proprias;
  if (vez > 0) {
    ambiente.push_back("LD_PRELOAD=" + PreloadFalhaNaPasta() + (outroPreload.empty() ? "" : ":" + outroPreload));
    ambiente.push_back("FALHA_PASTA=" + pasta.string());
    ambiente.push_back("FALHA_CHAVE=" + chave);
    ambiente.push_back("FALHA_VEZ=" + std::to_string(vez));
    ambiente.push_back("FALHA_ACAO=mata");
  }
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    const bool propria = std::any_of(proprias.begin(), proprias.end(), [&](const std::string& p) {
      return v.starts_with(std::string_view(p).substr(0, p.find('=') + 1));
    });
    if (!propria && !v.starts_with("LD_PRELOAD=") && !v.starts_with("FALHA_")) ambiente.emplace_back(v);
  }
  std::vector<char*> argv, envp;
  for (std::string& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& a : ambiente) envp.push_back(a.data());
  envp.push_back(nullptr);
  FimDoFilho fim;
  pid_t filho = 0;
  if (::posix_spawn(&filho, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return fim;
  int estado = 0;
  while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
  }
  fim.morto = WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
  if (WIFEXITED(estado)) fim.codigo = WEXITSTATUS(estado);
  return fim;
}

// The sweep: prepara() lays the folder out before each run, depois(n) looks
// at it after the child was killed at its n-th operation. Answers how many
// steps were swept; a child that neither ended by itself with 0 nor was
// killed where asked fails the test.
inline int MataEmCadaPasso(const std::vector<std::string>& argumentos, const std::filesystem::path& pasta,
                           const std::function<void()>& prepara, const std::function<void(int)>& depois,
                           const std::string& outroPreload = {}) {
  for (int vez = 1; vez < 500; ++vez) {
    prepara();
    const FimDoFilho fim = ExecutaFilho(argumentos, pasta, vez, outroPreload);
    if (!fim.morto) {
      EXPECT_EQ(fim.codigo, 0) << "the child failed at its run past its last step " << vez;
      return vez - 1;
    }
    depois(vez);
    if (::testing::Test::HasFatalFailure()) return vez;
  }
  ADD_FAILURE() << "the child was still killed after 500 steps";
  return 500;
}

} // namespace testsupport
