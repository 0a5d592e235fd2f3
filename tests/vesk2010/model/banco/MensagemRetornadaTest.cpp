// Why the program could not write a file of its own, in the clerk's words:
// a file written under another name and renamed into place (a list, a
// settings file) is refused by its folder when the folder takes no new
// file, whatever the file itself allows; a file the folder would take is
// refused by the file.
#include "support/TestSupport.h"

#include "platform/text/Cp1252.h"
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

// Each cause in words of its own: a file another program uses is not a
// read-only one, a write-protected disk is not a file's protection, and a
// refusal the table has no plainer words for is neither a disk's failure
// nor anything else it is not: it keeps the system's number.
TEST(MensagemRetornada, EachCauseIsToldAsWhatItIs) {
  testsupport::TempDir pasta;
  const fs::path lista = pasta.path() / "Verifica.xml";
  testsupport::writeFile(lista, "<lista/>");
  const std::string nome = lista.string();
  const struct {
    int erro;
    std::string texto;  // UTF-8
  } casos[] = {
      {EBUSY, "O arquivo " + nome + " está em uso por outro programa. Feche esse programa e tente novamente. "},
      {EROFS, "O disco do arquivo " + nome + " está protegido contra gravação. Libere a gravação no disco e tente "
                                             "novamente. "},
      {ENOSPC, "O disco do arquivo " + nome + " está cheio. Libere espaço no disco e tente novamente. "},
      {EIO, "O disco do arquivo " + nome + " apresentou um erro de entrada e saída ao gravar. Verifique o disco e "
                                           "tente novamente. "},
      {EOVERFLOW, "O arquivo " + nome + " não pôde ser usado ao gravar: o sistema recusou a operação (erro " +
                      std::to_string(EOVERFLOW) + "). Verifique o arquivo e tente novamente. "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.erro);
    EXPECT_EQ(vesk::CausaDaGravacao(c.erro, lista), platform::utf8ToCp1252(c.texto));
  }
}

} // namespace
