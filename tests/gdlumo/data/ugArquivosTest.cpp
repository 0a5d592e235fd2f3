/*
 * Checks how a receipt number is taken from the ".rec" file beside a ".dec" file, and how the
 * program folder is spelt. The expected number is the receipt's first digit, then "90", then up to
 * nine characters from the start of its first line, so "5123" gives "5905123". Paths go in as code
 * page 1252 text.
 */
#include "gdlumo/data/ugArquivos.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace gdlumo;
namespace fs = std::filesystem;

// A receipt with a refused first digit or no content answers "", while one that can't be found
// answers " ".
TEST(ugArquivos, ReceiptNumberFromTheReceiptBesideTheFile) {
  testsupport::TempDir tmp;
  const struct { const char* arquivoRecibo; std::string conteudo; const char* numero; } casos[] = {
      {"d1.rec", "512345678901234567890\r\n2 resto", "590512345678"},
      {"d2.rec", "398765432100\n", "390398765432"},
      {"d3.rec", "9000000001", "990900000000"},
      {"d4.rec", "5123\r\n", "5905123"},
      {"d5.rec", "112345678901\r\n", ""},
      {"d6.rec", "", ""},
      {"d7.REC", "512345678901\r\n", "590512345678"},  // written by another program, in upper case
  };
  // Rebuilds d1.dec, d2.dec and so on, so the rows must stay in that order; the .dec files
  // themselves are never written.
  int i = 1;
  for (const auto& c : casos) {
    testsupport::writeFile(tmp / c.arquivoRecibo, c.conteudo);
    std::string dec = platform::utf8ToCp1252((tmp / ("d" + std::to_string(i++) + ".dec")).string());
    EXPECT_EQ(ObtemNumeroRecibo(dec), c.numero) << c.arquivoRecibo;
  }
  // No receipt, a folder in its place, no ".dec" to replace.
  EXPECT_EQ(ObtemNumeroRecibo(platform::utf8ToCp1252((tmp / "sem.dec").string())), " ");
  fs::create_directories(tmp / "pasta.rec");
  EXPECT_EQ(ObtemNumeroRecibo(platform::utf8ToCp1252((tmp / "pasta.dec").string())), " ");
  // d1.rec is still here from the loop, yet d1.txt must not lead to it.
  testsupport::writeFile(tmp / ".rec", "512345678901");
  EXPECT_EQ(ObtemNumeroRecibo(platform::utf8ToCp1252((tmp / "d1.txt").string())), " ");
}

TEST(ugArquivos, ReceiptIsReadNoFurtherThanItsNumber) {
  testsupport::TempDir tmp;
  auto dec = [&](const char* nome) { return platform::utf8ToCp1252((tmp / nome).string()); };
  // A first line far longer than the number: only its start counts.
  testsupport::writeFile(tmp / "longo.rec", "3" + std::string(1 << 20, '7') + "\r\n");
  EXPECT_EQ(ObtemNumeroRecibo(dec("longo.dec")), "390377777777");
  testsupport::writeFile(tmp / "linhas.rec", "5123\n4567890\n");
  EXPECT_EQ(ObtemNumeroRecibo(dec("linhas.dec")), "5905123");
  // A receipt without end must not be read to its end.
  std::error_code ec;
  // The first byte read is a NUL, which can't start a number, so the answer is "".
  fs::create_symlink("/dev/zero", tmp / "infinito.rec", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  EXPECT_EQ(ObtemNumeroRecibo(dec("infinito.dec")), "");
}

TEST(ugArquivos, ProgramFolderEndsInASeparator) {
  testsupport::TempDir tmp;
  // The program folder is shared by the process and must be put back for later tests.
  auto antes = platform::programFolder();
  platform::setProgramFolder(tmp.path());
  EXPECT_EQ(ObtemDiretorioPrograma(), platform::utf8ToCp1252(tmp.path().string()) + "/");
  platform::setProgramFolder(antes);
}
