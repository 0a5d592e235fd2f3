// Why the program could not write a file of its own, in the clerk's words:
// a file written under another name and renamed into place (a list, a
// settings file) is refused by its folder when the folder takes no new
// file, whatever the file itself allows; a file the folder would take is
// refused by the file.
#include "support/TestSupport.h"

#include "platform/Cp1252.h"
#include "vesk2010/model/banco/MensagemRetornada.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(MensagemRetornada, AFolderThatTakesNoNewFileIsTheCauseNotItsFile) {
  testsupport::TempDir pasta;
  const fs::path lista = pasta.path() / "Verifica.xml";
  testsupport::writeFile(lista, "<lista/>");
  const std::string nome = platform::utf8ToCp1252(lista.string());
  // The file itself may be written: only the folder refuses.
  const std::string trava = "chattr +i '" + pasta.path().string() + "' 2>/dev/null";
  if (std::system(trava.c_str()) != 0) GTEST_SKIP() << "no immutable folders here";
  struct Solta {
    std::string pasta;
    ~Solta() { (void)!std::system(("chattr -i '" + pasta + "' 2>/dev/null").c_str()); }
  } solta{pasta.path().string()};
  EXPECT_EQ(vesk::CausaDaGravacao(EPERM, lista),
            platform::utf8ToCp1252("A pasta do arquivo ") + nome +
                platform::utf8ToCp1252(" não permite a gravação. Permita a gravação na pasta e tente novamente. "));
  (void)!std::system(("chattr -i '" + pasta.path().string() + "' 2>/dev/null").c_str());
  // A folder that takes new files: the file refused.
  EXPECT_EQ(vesk::CausaDaGravacao(EACCES, lista),
            platform::utf8ToCp1252("O arquivo ") + nome +
                platform::utf8ToCp1252(" é somente leitura ou está protegido contra gravação. Permita a gravação do "
                                       "arquivo e tente novamente. "));
}

} // namespace
