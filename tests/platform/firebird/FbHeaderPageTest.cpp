// The header check on copies of the declaration template with one header
// field damaged, and on a database just made by our engine.

#include "ArquivosDanificados.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbHeaderPage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::fb;
namespace ad = arquivosdanificados;

namespace {

using Bytes = std::vector<unsigned char>;
using R = HeaderCheck::Result;

// Both files go through the same check, one made here by the engine and one laid out by the build,
// so a rule too strict for either shows up as a false refusal.
TEST(FbHeaderPage, TheShippedTemplateAndANewDatabaseAreSound) {
  testsupport::TempDir dir;
  const std::string novo = (dir / "novo.fdb").string();
  // 16384 is asked for explicitly so that this file's page size differs from the template's; the
  // size checks at the end then show that the value comes from each file's own header.
  Database::create(novo, 16384);
  const ad::fs::path modelo = ad::modeloDeclaracao();
  ASSERT_FALSE(modelo.empty()) << "the build has not laid out the declaration template";
  for (const std::string& arquivo : {novo, modelo.string()}) {
    SCOPED_TRACE(arquivo);
    const HeaderCheck c = checkHeaderPage(arquivo);
    EXPECT_EQ(c.result, R::Sound) << c.problem;
    EXPECT_TRUE(c.problem.empty());
    // The structure our engine makes is the one the check expects.
    EXPECT_EQ(c.header.odsMajor, kOdsMajor);
    EXPECT_EQ(c.header.odsMinor, kOdsMinor);
  }
  EXPECT_EQ(checkHeaderPage(novo).header.pageSize, 16384u);
  EXPECT_EQ(checkHeaderPage(modelo.string()).header.pageSize, ad::kPagina);
}

// Each case edits the template's bytes in memory, writes them out and runs the check on the
// result. The cases expected to be Sound keep the check from refusing legitimate variations.
TEST(FbHeaderPage, OneDamagedFieldIsRefusedBeforeAnyEngineSeesIt) {
  const ad::fs::path modelo = ad::modeloDeclaracao();
  ASSERT_FALSE(modelo.empty()) << "the build has not laid out the declaration template";
  const Bytes original = ad::le(modelo);
  struct Caso {
    const char* nome;
    // Edits the bytes in place and may also shorten or empty them, as the truncation cases do.
    std::function<void(Bytes&)> muda;
    R esperado;
  } casos[] = {
      {"page buffers 0x04000000", [](Bytes& b) { ad::poe32(b, 68, 0x04000000); }, R::Damaged},
      {"page buffers 500 (as a restore sets)", [](Bytes& b) { ad::poe32(b, 68, 500); }, R::Sound},
      {"page size 1000", [](Bytes& b) { ad::poe16(b, 16, 1000); }, R::Damaged},
      {"page size 16384 on 8192-byte pages", [](Bytes& b) { ad::poe16(b, 16, 16384); }, R::Damaged},
      {"not a header page", [](Bytes& b) { b[0] = 5; }, R::Damaged},
      {"structure 13.0", [](Bytes& b) { ad::poe16(b, 18, 0x800D); }, R::OtherVersion},
      {"structure 12.2", [](Bytes& b) { ad::poe16(b, 64, 2); }, R::OtherVersion},
      {"continuation file", [](Bytes& b) { ad::poe32(b, 24, 7); }, R::Damaged},
      {"shadow flag", [](Bytes& b) { ad::poe16(b, 42, ad::le16(b, 42) | 0x1); }, R::Damaged},
      {"difference file in use", [](Bytes& b) { ad::poe16(b, 42, ad::le16(b, 42) | 0x400); }, R::Damaged},
      {"encrypted", [](Bytes& b) { ad::poe16(b, 42, ad::le16(b, 42) | 0x40); }, R::Damaged},
      {"unknown flag", [](Bytes& b) { ad::poe16(b, 42, ad::le16(b, 42) | 0x4000); }, R::Damaged},
      {"next transaction beyond the file", [](Bytes& b) { ad::poe32(b, 36, 0xFFFFFFF0u); }, R::Damaged},
      {"oldest active after next", [](Bytes& b) { ad::poe32(b, 32, 0x7FFFFFFF); }, R::Damaged},
      {"transaction high word", [](Bytes& b) { ad::poe16(b, 124, 1); }, R::Damaged},
      {"page relation outside the file", [](Bytes& b) { ad::poe32(b, 20, 0x00FFFFFF); }, R::Damaged},
      {"page relation on another page type", [](Bytes& b) { ad::poe32(b, 20, 2); }, R::Damaged},
      {"variable part end past the page", [](Bytes& b) { ad::poe16(b, 66, 9000); }, R::Damaged},
      {"variable part end off its mark", [](Bytes& b) { ad::poe16(b, 66, 140); }, R::Damaged},
      {"sweep interval entry",
       [](Bytes& b) {
         // Type 4, length 4, then the value low byte first: d2 04 00 00 is 0x04D2, or 1234. The
         // last 0 is the end mark. Starting at 132, the entry takes 2 + 4 bytes, so the mark falls
         // on 138, the end offset stored at 66.
         const unsigned char entrada[] = {4, 4, 0xd2, 0x04, 0, 0, 0};
         for (size_t i = 0; i < sizeof entrada; ++i) b[132 + i] = entrada[i];
         ad::poe16(b, 66, 138);
       },
       R::Sound},
      {"entry naming another file",
       [](Bytes& b) {
         // Laid out exactly as the sweep entry, with the same length and the same end at 138, so
         // only the type 2 can be the cause of the refusal.
         const unsigned char entrada[] = {2, 4, 'x', '.', 'f', 'd', 0};
         for (size_t i = 0; i < sizeof entrada; ++i) b[132 + i] = entrada[i];
         ad::poe16(b, 66, 138);
       },
       R::Damaged},
      {"entry longer than the variable part",
       [](Bytes& b) {
         b[132] = 4;
         // A length of 200 would carry the entry to 132 + 2 + 200 = 334, far past the end at 138
         // declared below.
         b[133] = 200;
         ad::poe16(b, 66, 138);
       },
       R::Damaged},
      {"page inventory damaged", [](Bytes& b) { b[ad::kPagina] = 0xEE; }, R::Damaged},
      {"cut in the middle of a page", [](Bytes& b) { b.erase(b.end() - 100, b.end()); }, R::Damaged},
      {"only half a header page", [](Bytes& b) { b.resize(4000); }, R::Damaged},
      {"empty file", [](Bytes& b) { b.clear(); }, R::Damaged},
  };
  testsupport::TempDir dir;
  const std::string arquivo = (dir / "d.fdb").string();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh copy for each case, so that one case's damage never reaches the next.
    Bytes b = original;
    c.muda(b);
    ad::grava(arquivo, b);
    const HeaderCheck r = checkHeaderPage(arquivo);
    EXPECT_EQ(r.result, c.esperado) << r.problem;
    // A problem text must be there for OtherVersion as well as for Damaged, and must be absent
    // when the result is Sound.
    EXPECT_EQ(r.problem.empty(), c.esperado == R::Sound) << r.problem;
  }
  // A missing file and a folder are Unreadable, unlike the empty file above, which can be read and
  // counts as Damaged.
  EXPECT_EQ(checkHeaderPage((dir / "nada.fdb").string()).result, R::Unreadable);
  EXPECT_EQ(checkHeaderPage(dir.path().string()).result, R::Unreadable);
}

} // namespace
