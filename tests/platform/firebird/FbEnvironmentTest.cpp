// The engine's lock folder is this user's alone: a folder under the
// temporary folder that another user made first (or may write in) holds
// none of the engine's lock files; another place is taken, and the folder
// found there is left as it was.
#include "platform/firebird/FbEnvironment.h"

#include "support/ArquivosAlheios.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using testsupport::ChildProcess;

namespace {

struct Pasta {
  mode_t modo = 0;
  uid_t dono = 0;
  bool ligacao = false;
};

Pasta Olha(const fs::path& p) {
  struct stat st {};
  Pasta r;
  if (::lstat(p.c_str(), &st) != 0) return r;
  r.modo = st.st_mode & 07777;
  r.dono = st.st_uid;
  r.ligacao = S_ISLNK(st.st_mode);
  return r;
}

TEST(EngineFolders, ALockFolderOfAnotherUserOrOpenToOthersIsRefusedAndAnotherTaken) {
  if (ChildProcess::ranAlone()) return;
  const bool root = ::geteuid() == 0;
  const uid_t eu = ::geteuid();
  const std::string nome = "suite-firebird-" + std::to_string(::getuid());
  struct Caso {
    const char* nome;
    std::function<void(const fs::path& raiz)> planta;
    bool propria;  // the folder under the temporary folder is taken
    const char* olhada;  // the folder planted ("lock", or "" for its parent)
    Pasta fica;          // what it is after
    bool soRoot;
  };
  const Caso casos[] = {
      {"nothing there", [](const fs::path&) {}, true, "lock", {0700, eu, false}, false},
      {"another user's lock folder",
       [](const fs::path& raiz) {
         fs::create_directories(raiz / "lock");
         ::chmod(raiz.c_str(), 0700);
         ::chown((raiz / "lock").c_str(), testsupport::ArquivosAlheios::kOutroDono, 0);
         ::chmod((raiz / "lock").c_str(), 0700);
       },
       false, "lock", {0700, testsupport::ArquivosAlheios::kOutroDono, false}, true},
      {"a lock folder open to all",
       [](const fs::path& raiz) {
         fs::create_directories(raiz / "lock");
         ::chmod(raiz.c_str(), 0700);
         ::chmod((raiz / "lock").c_str(), 0777);
       },
       false, "lock", {0777, eu, false}, false},
      {"its parent another user's",
       [](const fs::path& raiz) {
         fs::create_directories(raiz);
         ::chown(raiz.c_str(), testsupport::ArquivosAlheios::kOutroDono, 0);
         ::chmod(raiz.c_str(), 0755);
       },
       false, "", {0755, testsupport::ArquivosAlheios::kOutroDono, false}, true},
      {"its parent a link elsewhere",
       [](const fs::path& raiz) {
         fs::create_directories(raiz.parent_path() / "alheia");
         fs::create_directory_symlink("alheia", raiz);
       },
       false, "", {0777, eu, true}, false},
      {"an earlier version's, readable by others",
       [](const fs::path& raiz) {
         fs::create_directories(raiz / "lock");
         ::chmod(raiz.c_str(), 0755);
         ::chmod((raiz / "lock").c_str(), 0755);
       },
       true, "lock", {0700, eu, false}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.soRoot && !root) continue;
    testsupport::TempDir dir;
    const fs::path tmp = dir / "tmp", cache = dir / "cache", visto = dir / "visto.txt";
    fs::create_directories(tmp);
    const fs::path raiz = tmp / nome;
    c.planta(raiz);
    const fs::path olhada = *c.olhada ? raiz / c.olhada : raiz;
    const ChildProcess::End fim = ChildProcess::run([&] {
      ::setenv("TMPDIR", tmp.c_str(), 1);
      ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
      ::unsetenv("XDG_RUNTIME_DIR");
      ::unsetenv("FIREBIRD_LOCK");
      ::unsetenv("FIREBIRD_TMP");
      platform::fb::prepareEngineFolders();
      testsupport::writeFile(visto, std::string(std::getenv("FIREBIRD_LOCK")) + "\n" + std::getenv("FIREBIRD_TMP"));
      return 0;
    });
    ASSERT_EQ(fim.exitCode, 0);
    const std::string escolhidas = testsupport::readFile(visto);
    const std::string trava = escolhidas.substr(0, escolhidas.find('\n'));
    EXPECT_EQ(trava, ((c.propria ? raiz : cache / "suite-firebird") / "lock").string());
    const Pasta escolhida = Olha(trava);
    EXPECT_EQ(escolhida.modo, 0700u);
    EXPECT_EQ(escolhida.dono, eu);
    // What was found there is as it was (closed to others, when it was
    // this user's only to read).
    const Pasta f = Olha(olhada);
    EXPECT_EQ(f.ligacao, c.fica.ligacao);
    if (!f.ligacao) {
      EXPECT_EQ(f.modo, c.fica.modo);
    }
    EXPECT_EQ(f.dono, c.fica.dono);
  }
}

} // namespace
