// The engine's lock folder on a disk with no room left: every way of the
// layer to the engine (a connection, a service here, a service and the
// guard in their child programs) is refused with the folder named and what
// to do, as a refusal that is no fault of the file; no signal ends the
// process, which a page of a lock file the engine could not be given room
// for would.

#include "ArquivosDanificados.h"
#include "platform/text/Cp1252.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbOutsideServices.h"
#include "platform/firebird/FbServices.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace platform::fb;
namespace ad = arquivosdanificados;
namespace fs = std::filesystem;

namespace {

// A folder on a disk of its own whose every byte is taken.
class DiscoCheio {
public:
  DiscoCheio() {
    if (::mount("tmpfs", disco_.path().c_str(), "tmpfs", 0, "size=256k") != 0) return;
    montado_ = true;
    fs::create_directory(pasta());
    const int fd = ::open((disco_ / "cheio").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string bloco(4096, 'x');
    while (fd >= 0 && ::write(fd, bloco.data(), bloco.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  }
  ~DiscoCheio() {
    if (montado_) ::umount2(disco_.path().c_str(), MNT_DETACH);
  }
  DiscoCheio(const DiscoCheio&) = delete;
  DiscoCheio& operator=(const DiscoCheio&) = delete;

  bool montado() const { return montado_; }
  fs::path pasta() const { return disco_ / "travas"; }

private:
  testsupport::TempDir disco_;
  bool montado_ = false;
};

TEST(LockRoom, AFullDiskUnderTheLockFolderIsARefusalNamingItNotASignal) {
  if (testsupport::ChildProcess::ranAlone()) return;
  if (const std::string falta = testsupport::MontagensProprias(); !falta.empty()) GTEST_SKIP() << falta;
  const fs::path modelo = ad::modeloDeclaracao();
  ASSERT_FALSE(modelo.empty()) << "the build has not laid out the declaration template";
  testsupport::TempDir pasta;
  const std::string arquivo = (pasta / "VESK2010123456782010.FDB").string();
  fs::copy_file(modelo, arquivo);
  DiscoCheio disco;
  if (!disco.montado()) GTEST_SKIP() << "no tmpfs here";
  const fs::path saida = pasta / "visto.txt";
  const std::string travas = disco.pasta().string();
  // The engine starts in the child, with the full folder as its own.
  const testsupport::ChildProcess::End fim = testsupport::ChildProcess::run([&] {
    ::setenv("FIREBIRD_LOCK", travas.c_str(), 1);
    const std::string esperado = platform::utf8ToCp1252(
        "Não há espaço no disco da pasta " + travas +
        ", onde o banco de dados guarda seus arquivos de controle. Libere espaço nesse disco e tente novamente.");
    std::ofstream visto(saida);
    const auto anota = [&](const char* onde, const Error& e) {
      visto << onde << "=" << (e.refusal() == FileRefusal::EngineFolderFull ? "recusa" : "outra") << ","
            << (e.text() == esperado ? "texto" : e.text()) << "\n";
    };
    try {
      Database db(arquivo);
      db.connect();
      visto << "conexao=aberta\n";
    } catch (const Error& e) {
      anota("conexao", e);
    }
    try {
      Services().validate(arquivo);
      visto << "servico=feito\n";
    } catch (const Error& e) {
      anota("servico", e);
    }
    try {
      OutsideServices().validate(arquivo, {});
      visto << "filho=feito\n";
    } catch (const Error& e) {
      anota("filho", e);
    }
    const OutsideDatabaseCheck v = verifyOutsideDatabase(arquivo, std::chrono::minutes(2));
    visto << "guarda=" << (v.result == OutsideDatabaseCheck::Result::NotVerified ? "nao julgado" : "julgado") << ","
          << (v.detail == esperado ? "texto" : v.detail) << "\n";
    return 0;
  });
  ASSERT_FALSE(fim.signalled) << "a signal ended the process";
  EXPECT_EQ(fim.exitCode, 0);
  EXPECT_EQ(testsupport::readFile(saida),
            "conexao=recusa,texto\nservico=recusa,texto\nfilho=recusa,texto\nguarda=nao julgado,texto\n");
}

// The engine reads its lock folder once, at its start; the guard learns it
// then too: the environment named anew afterwards (by any thread) leaves
// the engine's files guarded, and a second connection on the full disk is
// refused as the first, not ended by a signal.
TEST(LockRoom, ALockFolderNamedAnewAfterTheStartLeavesTheEnginesGuarded) {
  if (testsupport::ChildProcess::ranAlone()) return;
  if (const std::string falta = testsupport::MontagensProprias(); !falta.empty()) GTEST_SKIP() << falta;
  const fs::path modelo = ad::modeloDeclaracao();
  ASSERT_FALSE(modelo.empty()) << "the build has not laid out the declaration template";
  testsupport::TempDir pasta, outra;
  const std::string arquivo = (pasta / "VESK2010123456782010.FDB").string();
  fs::copy_file(modelo, arquivo);
  DiscoCheio disco;
  if (!disco.montado()) GTEST_SKIP() << "no tmpfs here";
  const fs::path saida = pasta / "visto.txt";
  const std::string travas = disco.pasta().string();
  const testsupport::ChildProcess::End fim = testsupport::ChildProcess::run([&] {
    ::setenv("FIREBIRD_LOCK", travas.c_str(), 1);
    std::ofstream visto(saida);
    for (int vez = 1; vez <= 2; ++vez) {
      try {
        Database db(arquivo);
        db.connect();
        visto << "aberta\n";
      } catch (const Error& e) {
        visto << (e.refusal() == FileRefusal::EngineFolderFull ? "recusa" : "outra") << "\n";
      }
      visto.flush();
      ::setenv("FIREBIRD_LOCK", outra.path().c_str(), 1);
    }
    return 0;
  });
  ASSERT_FALSE(fim.signalled) << "a signal ended the process";
  EXPECT_EQ(fim.exitCode, 0);
  EXPECT_EQ(testsupport::readFile(saida), "recusa\nrecusa\n");
}

} // namespace
