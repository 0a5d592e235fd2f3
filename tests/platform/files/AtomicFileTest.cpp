// The one writer of files that replace the clerk's: the old file stays
// whole until the new one is, whatever stops the writing (a failure, a
// process killed at any step), and nothing is left beside it.
#include "platform/files/AtomicFile.h"
#include "platform/files/MadeNames.h"
#include "platform/files/Paths.h"
#include "support/ArquivosAlheios.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"
#include "support/MortesNaPasta.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using platform::AtomicFile;
using testsupport::ChildProcess;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

std::set<std::string> names(const fs::path& folder) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(folder)) r.insert(e.path().filename().string());
  return r;
}

// Bigger than the writer's buffer, so that a part of it is in the file
// before the end.
std::string content(char c) { return std::string(300000, c) + "\r\n"; }

TEST(AtomicFile, TheTargetChangesOnlyAtTheCommit) {
  TempDir dir;
  const fs::path target = dir / "Lumo2009.dec";
  testsupport::writeFile(target, "old");
  AtomicFile f;
  ASSERT_TRUE(f.create(target)) << f.error().message();
  ASSERT_TRUE(f.write(content('a')));
  ASSERT_TRUE(f.flush());
  EXPECT_EQ(testsupport::readFile(target), "old");
  // The content so far can be read by others before it is in place.
  EXPECT_EQ(testsupport::readFile(f.contentPath()), content('a'));
  EXPECT_EQ(names(dir.path()), std::set<std::string>{"Lumo2009.dec"});
  ASSERT_TRUE(f.commit()) << f.error().message();
  EXPECT_EQ(testsupport::readFile(target), content('a'));
  EXPECT_EQ(names(dir.path()), std::set<std::string>{"Lumo2009.dec"});
  // A new file gets the permissions of one made the ordinary way.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST(AtomicFile, AStreamAndASlotFilledAtTheEnd) {
  TempDir dir;
  const fs::path target = dir / "x.dec";
  AtomicFile f;
  ASSERT_TRUE(f.create(target));
  ASSERT_TRUE(f.write("head|"));
  std::FILE* s = f.stream();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(std::fputs("body|slot....|end", s), 1);
  ASSERT_TRUE(f.writeAt(f.size() - 8, "HASH"));
  EXPECT_EQ(f.size(), 22u);
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(testsupport::readFile(target), "head|body|slotHASH|end");
}

// The process killed at each step: before the commit the old file is
// there as it was, after it the new one; the next file written there
// takes away what the killed one left under a temporary name.
TEST(AtomicFile, AKillAtAnyStepLeavesOneWholeFile) {
  if (ChildProcess::ranAlone()) return;
  struct Caso {
    const char* step;
    std::function<void(AtomicFile&)> until;
    bool replaced;
  } casos[] = {
      {"created", [](AtomicFile&) {}, false},
      {"half written", [](AtomicFile& f) { f.write(content('n')); f.flush(); }, false},
      {"finished, not in place", [](AtomicFile& f) { f.write(content('n')); f.finish(); }, false},
      {"committed", [](AtomicFile& f) { f.write(content('n')); f.commit(); }, true},
  };
  for (const Caso& c : casos) {
    TempDir dir;
    const fs::path target = dir / "Resumo.pdf";
    testsupport::writeFile(target, "old");
    const ChildProcess::End end = ChildProcess::run([&] {
      AtomicFile f;
      if (!f.create(target)) return 1;
      c.until(f);
      ChildProcess::stopHere();
    });
    ASSERT_TRUE(end.killed) << c.step;
    EXPECT_EQ(testsupport::readFile(target), c.replaced ? content('n') : "old") << c.step;
    ASSERT_TRUE(platform::writeFileAtomically(target, "next")) << c.step;
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"Resumo.pdf"}) << c.step;
  }
}

// Names the writer's temporary files have or had, and every other file
// beside the target, are the clerk's: a write and the next start take
// nothing but what a run recorded making.
TEST(AtomicFile, ANameNoRunRecordedIsNeverTakenWhateverItLooksLike) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const testsupport::ArquivosAlheios alheios(dir.path(), "Lumonet.ini");
  const std::set<std::string> antes = names(dir.path());
  ASSERT_TRUE(platform::writeFileAtomically(dir / "Lumonet.ini", "novo"));
  std::error_code ec;
  ASSERT_TRUE(platform::MadeNames::removeLeftovers(ec)) << ec.message();
  std::set<std::string> depois = antes;
  depois.insert("Lumonet.ini");
  EXPECT_EQ(names(dir.path()), depois);
  EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
}

// The file replaced keeps its permissions, owner and group, and its links:
// a link is followed, and its file replaced where it is; a file of two
// names, a read-only file and one this user may not write are refused with
// the writer's own causes. Nothing else beside them changes.
TEST(AtomicFile, KeepsWhatItReplacesAndRefusesWhatItMayNot) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const testsupport::ArquivosAlheios alheios(dir.path(), "x.ini");
  using Escritor = std::function<bool(const fs::path&, std::error_code&)>;
  const std::pair<const char*, Escritor> escritores[] = {
      {"writeFileAtomically",
       [](const fs::path& alvo, std::error_code& ec) { return platform::writeFileAtomically(alvo, "novo", ec); }},
      {"copyFileAtomically",
       [&](const fs::path& alvo, std::error_code& ec) {
         testsupport::writeFile(dir / "fonte" / "novo", "novo");
         return platform::copyFileAtomically(dir / "fonte" / "novo", alvo, ec);
       }},
  };
  struct Caso {
    fs::path alvo;
    int recusa;           // the writer's error, 0: replaced
    fs::path substituido; // the file that takes the new content
  };
  const Caso casos[] = {
      {alheios.Privado(), 0, alheios.Privado()},
      {alheios.Ligacao(), 0, alheios.Ligado()},
      {alheios.SomenteLeitura(), platform::kTargetReadOnly, {}},
      {alheios.ComVinculos(), platform::kTargetLinked, {}},
      {alheios.Vinculo(), platform::kTargetLinked, {}},
  };
  for (const auto& [nome, escreve] : escritores) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(nome) + " " + c.alvo.filename().string());
      std::error_code ec;
      EXPECT_EQ(escreve(c.alvo, ec), c.recusa == 0);
      EXPECT_EQ(ec.value(), c.recusa);
      if (c.recusa == 0) {
        EXPECT_EQ(testsupport::readFile(c.substituido), "novo");
      }
      EXPECT_EQ(alheios.Mudancas({alheios.Privado(), alheios.Ligado()}), std::vector<std::string>{});
    }
  }
  EXPECT_TRUE(fs::is_symlink(alheios.Ligacao()));
  // A file this user may not write, in a folder where it may write: it
  // could be replaced, and is not.
  const fs::path ajustes = alheios.AjustesAlheios();
  EXPECT_EQ(alheios.ComoOutroUsuario([&] {
    std::error_code ec;
    if (platform::writeFileAtomically(ajustes, "[Geral]\r\nx=1\r\n", ec)) return 1;
    return ec.value() == platform::kTargetReadOnly ? 0 : 2;
  }),
            0);
  EXPECT_EQ(alheios.Mudancas({alheios.Privado(), alheios.Ligado()}), std::vector<std::string>{});
}

// The commit answers true once the new file has its name: a flush of the
// folder that fails after the rename is told apart, never as a file not
// written.
TEST(AtomicFile, AFailedFlushOfTheFolderAfterTheRenameIsToldApart) {
  TempDir dir;
  const fs::path alvo = dir / "Resumo.txt", saida = dir / "visto.txt", novo = dir / "novo.txt";
  testsupport::writeFile(alvo, "antigo");
  testsupport::writeFile(novo, "novo");
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::setenv("LD_PRELOAD", SEM_SINCRONIA, 1);
    const char* antes = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(antes ? antes : "") + ":verify_asan_link_order=0").c_str(), 1);
    ::execl(GRAVA_FILHO, GRAVA_FILHO, alvo.c_str(), novo.c_str(), saida.c_str(), nullptr);
    ::_exit(127);
  }
  int estado = 0;
  ASSERT_TRUE(filho > 0 && testsupport::endsWithin(filho, estado, std::chrono::seconds(60)));
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
  EXPECT_EQ(testsupport::readFile(saida), "commit=1\nerro=0\ndescarga=" + std::to_string(EIO) + "\n");
  EXPECT_EQ(testsupport::readFile(alvo), "novo");
  EXPECT_EQ(names(dir.path()), (std::set<std::string>{"Resumo.txt", "novo.txt", "visto.txt"}));
}

// A failure says what the system refused, and leaves the old file and no
// other behind.
TEST(AtomicFile, AFailureIsToldByItsErrorAndChangesNothing) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  std::error_code ec;
  EXPECT_FALSE(platform::writeFileAtomically(dir / "no-folder" / "x.ini", "abc", ec));
  EXPECT_EQ(ec.value(), ENOENT);

  // A folder where the file should be: the rename refuses.
  fs::create_directory(dir / "pasta.ini");
  EXPECT_FALSE(platform::writeFileAtomically(dir / "pasta.ini", "abc", ec));
  EXPECT_EQ(ec.value(), EISDIR);
  EXPECT_TRUE(fs::is_directory(dir / "pasta.ini"));

  // A device that fills up halfway (a file-size limit stands for it).
  const fs::path target = dir / "Declar.txt";
  testsupport::writeFile(target, "old");
  const ChildProcess::End end = ChildProcess::run([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::error_code erro;
    if (platform::writeFileAtomically(target, content('n'), erro)) return 1;
    return erro.value() == EFBIG ? 0 : 2;
  });
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(testsupport::readFile(target), "old");
  EXPECT_EQ(names(dir.path()), (std::set<std::string>{"Declar.txt", "pasta.ini"}));
}

TEST(AtomicFile, ACopyReplacesItsTargetWhole) {
  TempDir dir;
  testsupport::writeFile(dir / "modelo.db", content('m'));
  testsupport::writeFile(dir / "alvo.db", "old");
  ASSERT_EQ(::chmod((dir / "alvo.db").c_str(), 0640), 0);
  std::error_code ec;
  bool leitura = true;
  ASSERT_TRUE(platform::copyFileAtomically(dir / "modelo.db", dir / "alvo.db", ec, 0600, &leitura));
  EXPECT_FALSE(leitura);
  EXPECT_EQ(testsupport::readFile(dir / "alvo.db"), content('m'));
  // The mode given is a new file's; one replaced keeps its own.
  EXPECT_EQ(fs::status(dir / "alvo.db").permissions(), static_cast<fs::perms>(0640));
  ASSERT_TRUE(platform::copyFileAtomically(dir / "modelo.db", dir / "novo.db", ec, 0600, &leitura));
  EXPECT_EQ(fs::status(dir / "novo.db").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(platform::copyFileAtomically(dir / "nada.db", dir / "alvo.db", ec, 0666, &leitura));
  EXPECT_EQ(ec.value(), ENOENT);
  EXPECT_TRUE(leitura);
  EXPECT_EQ(names(dir.path()), (std::set<std::string>{"alvo.db", "modelo.db", "novo.db"}));
}

// The writer in a child killed at each of its file operations in turn: the
// target is the old file or the new one, whole; what is left beside it is
// only what the child recorded making, which the next start removes; the
// names like it that the clerk has there stay. (On this disk; the FAT
// driver the tests can run as a program, fusefat, writes only as a trial
// and hangs some renames in such a folder: on FAT, the kill of a write
// that has a name is the case above.)
TEST(AtomicFile, AKillAtEveryStepLeavesOneWholeFileAndOnlyRecordedNames) {
  TempDir dir;
  const fs::path folder = dir / "disk";
  fs::create_directories(folder);
  const fs::path target = folder / "Resumo.pdf";
  const testsupport::ArquivosAlheios alheios(folder, "Resumo.pdf");
  testsupport::writeFile(target, "old");
  const std::set<std::string> before = names(folder);
  const std::string novo = content('n');
  testsupport::writeFile(dir / "novo", novo);
  const int steps = testsupport::MataEmCadaPasso(
      {GRAVA_FILHO, target.string(), (dir / "novo").string(), (dir / "visto.txt").string()}, folder,
      [&] { testsupport::writeFile(target, "old"); },
      [&](int step) {
        const std::string now = testsupport::readFile(target);
        EXPECT_TRUE(now == "old" || now == novo) << "step " << step << ": " << now.size() << " bytes";
        std::error_code ec;
        ASSERT_TRUE(platform::MadeNames::removeLeftovers(ec)) << ec.message();
        EXPECT_EQ(names(folder), before) << "step " << step;
        EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{}) << "step " << step;
      });
  EXPECT_GT(steps, 3);
  EXPECT_TRUE(testsupport::readFile(target) == novo);
  EXPECT_EQ(names(folder), before);
}

// A FAT image made for the test in dir, as a clerk's stick; why it cannot
// be had here, or empty once it is ready to be mounted.
std::string ImagemFat(const fs::path& dir, std::optional<testsupport::DiscoImagem>& disk) {
  if (::geteuid() != 0) return "mounts a disk image: runs as root";
  if (std::string why = testsupport::MontagensProprias(); !why.empty()) return why;
  disk.emplace(dir / "fat.img", "16M", testsupport::SistemaArquivos::Fat);
  return disk->Falta();
}

// Whoever watches a target is told each temporary name of its new content
// before the name appears in the folder, and the file's number before the
// first byte (a name a kill may leave is known exactly); a refusal gives
// the write up. On the test's own disk the content has no name until it is
// whole; on a FAT disk, as a stick is, it has one from the start.
class TemporaryNames : public ::testing::TestWithParam<bool> {};

TEST_P(TemporaryNames, AreToldBeforeTheyAppear) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const fs::path folder = dir / "disk";
  fs::create_directories(folder);
  std::optional<testsupport::DiscoImagem> disk;
  if (GetParam()) {
    if (const std::string why = ImagemFat(dir.path(), disk); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(disk->Monta(folder), 0);
  }
  const fs::path target = folder / "Resumo.pdf";
  testsupport::writeFile(target, "old");
  struct Told {
    fs::path name;
    std::optional<ino_t> number;
    bool there;
    std::uintmax_t size;
  };
  std::vector<Told> told;
  {
    AtomicFile::NameWatch watch(target, [&](const fs::path& name, std::optional<ino_t> number) {
      std::error_code ec;
      const bool there = fs::exists(name, ec);
      told.push_back({name, number, there, there ? fs::file_size(name, ec) : 0});
      return true;
    });
    // Another target's names are not told.
    ASSERT_TRUE(platform::writeFileAtomically(folder / "Outro.pdf", "x"));
    EXPECT_TRUE(told.empty());
    AtomicFile f;
    ASSERT_TRUE(f.create(target)) << f.error().message();
    ASSERT_TRUE(f.write(content('n')));
    ASSERT_TRUE(f.commit()) << f.error().message();
  }
  ASSERT_FALSE(told.empty());
  for (const Told& t : told) {
    EXPECT_EQ(t.name.parent_path(), folder);
    EXPECT_TRUE(t.name.filename().string().starts_with(".Resumo.pdf.")) << t.name;
    EXPECT_EQ(t.name, told.front().name);
  }
  EXPECT_FALSE(told.front().there);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(told.back().number, st.st_ino);
  if (GetParam()) {
    // Named from the start: told again once made, still empty.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told.front().number.has_value());
    EXPECT_TRUE(told.back().there);
    EXPECT_EQ(told.back().size, 0u);
  }
  EXPECT_EQ(testsupport::readFile(target), content('n'));
  EXPECT_EQ(names(folder), (std::set<std::string>{"Outro.pdf", "Resumo.pdf"}));

  // A name that cannot be recorded is never made: the old file stays.
  {
    AtomicFile::NameWatch watch(target, [](const fs::path&, std::optional<ino_t>) { return false; });
    std::error_code ec;
    EXPECT_FALSE(platform::writeFileAtomically(target, "new", ec));
    EXPECT_EQ(ec.value(), ECANCELED);
  }
  EXPECT_EQ(testsupport::readFile(target), content('n'));
  EXPECT_EQ(names(folder), (std::set<std::string>{"Outro.pdf", "Resumo.pdf"}));
}

// A write killed while its content has a name (on a FAT disk from the
// start, on any disk between its last byte and its rename) leaves that one
// name beside the target, which the next start removes by the record of the
// killed run, after the disk was mounted again too; the names like it that
// the clerk has there stay.
TEST_P(TemporaryNames, AKilledWritesNameGoesAtTheNextStartAndNothingElse) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const fs::path folder = dir / "disk";
  fs::create_directories(folder);
  std::optional<testsupport::DiscoImagem> disk;
  if (GetParam()) {
    if (const std::string why = ImagemFat(dir.path(), disk); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(disk->Monta(folder), 0);
  }
  const fs::path target = folder / "Resumo.pdf";
  testsupport::writeFile(target, "old");
  const pid_t gone = testsupport::ArquivosAlheios::ProcessoQueNaoHa();
  for (const std::string& n : {".Resumo.pdf." + std::to_string(gone) + "-123456789", std::string("Resumo.pdf.tmp"),
                               std::string(".Resumo.pdf.2010-03")})
    testsupport::writeFile(folder / n, "do escriturário");
  const std::set<std::string> before = names(folder);
  struct Caso {
    const char* step;
    std::function<void(AtomicFile&)> until;
    bool named;  // the content has a name by then
  } casos[] = {
      {"half written", [](AtomicFile& f) { f.write(content('n')); f.flush(); }, GetParam()},
      {"finished, not in place", [](AtomicFile& f) { f.write(content('n')); f.finish(); }, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.step);
    const ChildProcess::End end = ChildProcess::run([&] {
      AtomicFile f;
      if (!f.create(target)) return 1;
      c.until(f);
      ChildProcess::stopHere();
    });
    ASSERT_TRUE(end.killed);
    std::set<std::string> left;
    for (const std::string& n : names(folder))
      if (!before.count(n)) left.insert(n);
    ASSERT_EQ(left.size(), c.named ? 1u : 0u);
    if (c.named) {
      EXPECT_TRUE(left.begin()->starts_with(".Resumo.pdf.")) << *left.begin();
    }
    if (disk) {
      // The stick put back, or the machine started again after a power
      // loss: the disk numbers its files anew, the leftover first.
      const fs::path leftover = folder / *left.begin();
      struct stat made {}, now {};
      ASSERT_EQ(::lstat(leftover.c_str(), &made), 0);
      ASSERT_EQ(disk->Desmonta(), 0);
      ASSERT_EQ(disk->Monta(folder), 0);
      ASSERT_EQ(::lstat(leftover.c_str(), &now), 0);
      ASSERT_NE(now.st_ino, made.st_ino) << "the disk kept its numbers across the mount";
    }
    std::error_code ec;
    ASSERT_TRUE(platform::MadeNames::removeLeftovers(ec)) << ec.message();
    EXPECT_EQ(names(folder), before);
    EXPECT_EQ(testsupport::readFile(target), "old");
    for (const std::string& n : before) {
      if (n == "Resumo.pdf") continue;
      EXPECT_EQ(testsupport::readFile(folder / n), "do escriturário") << n;
    }
  }
}

// After the disk was mounted again, the name a killed write left may hold
// another file (the leftover gone and the clerk's made there, of another
// size or time, or the leftover given another time). The disk's numbers
// tell nothing then: it numbers its files anew, and may give the clerk's
// the number the run's had. That file stays.
TEST(TemporaryNames, AfterARemountAFileThatTookTheNameStays) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const fs::path folder = dir / "disk";
  fs::create_directories(folder);
  std::optional<testsupport::DiscoImagem> disk;
  if (const std::string why = ImagemFat(dir.path(), disk); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(disk->Monta(folder), 0);
  const fs::path target = folder / "Resumo.pdf";
  testsupport::writeFile(target, "old");
  // A time the run's file cannot have.
  const auto earlier = [](const fs::path& p) {
    const struct timespec times[2] = {{1268000000, 0}, {1268000000, 0}};
    return ::utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
  };
  const std::string clerks = "do escriturário";
  const std::string sameSize = std::string(content('n').size() - clerks.size(), ' ') + clerks;
  struct Caso {
    const char* what;
    std::function<bool(const fs::path&)> put;
    std::string text;
  } casos[] = {
      {"removed, the clerk's made there",
       [&](const fs::path& p) {
         fs::remove(p);
         testsupport::writeFile(p, clerks);
         return true;
       },
       clerks},
      {"its time changed",
       [&](const fs::path& p) { return earlier(p); }, content('n')},
      {"removed, another of the same size made",
       [&](const fs::path& p) {
         fs::remove(p);
         testsupport::writeFile(p, sameSize);
         return earlier(p);
       },
       sameSize},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    const std::set<std::string> before = names(folder);
    const ChildProcess::End end = ChildProcess::run([&] {
      AtomicFile f;
      if (!f.create(target)) return 1;
      f.write(content('n'));
      f.finish();
      ChildProcess::stopHere();
    });
    ASSERT_TRUE(end.killed);
    std::string left;
    for (const std::string& n : names(folder))
      if (!before.count(n)) left = n;
    ASSERT_FALSE(left.empty());
    ASSERT_EQ(disk->Desmonta(), 0);
    ASSERT_EQ(disk->Monta(folder), 0);
    ASSERT_TRUE(c.put(folder / left));
    std::error_code ec;
    ASSERT_TRUE(platform::MadeNames::removeLeftovers(ec)) << ec.message();
    EXPECT_EQ(testsupport::readFile(folder / left), c.text);
    EXPECT_EQ(testsupport::readFile(target), "old");
  }
}

// A restore's file on a FAT disk takes the place of the clerk's: the disk
// gives both the same permissions and refuses any change of them (its
// driver running as a program refuses every one), so there is nothing to
// give and nothing to refuse the swap for.
TEST(AtomicFile, AFileOnAFatDiskTakesWhatTheDiskGivesTheOneItReplaces) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const fs::path folder = dir / "disk";
  fs::create_directories(folder);
  std::optional<testsupport::DiscoImagem> disk;
  if (const std::string why = ImagemFat(dir.path(), disk); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(disk->Monta(folder), 0);
  testsupport::writeFile(folder / "VESK.FDB", "do escriturário");
  testsupport::writeFile(folder / "novo", "restaurado");
  errno = 0;
  EXPECT_TRUE(platform::takeModeAndOwnerOf(folder / "VESK.FDB", folder / "novo")) << std::strerror(errno);
  struct stat antigo {}, novo {};
  ASSERT_EQ(::stat((folder / "VESK.FDB").c_str(), &antigo), 0);
  ASSERT_EQ(::stat((folder / "novo").c_str(), &novo), 0);
  EXPECT_EQ(novo.st_mode & 07777, antigo.st_mode & 07777);
}

INSTANTIATE_TEST_SUITE_P(Disks, TemporaryNames, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Fat" : "OwnDisk"; });

} // namespace
