// Damaged and hostile archives: each ends in its error, restores nothing (not
// even the good files before the fault), leaves the target's files as they
// were and writes nothing outside the target folder.
#include "gdlumo/backup/TBackupFile.h"

#include "ArquivoBackupTeste.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using namespace gdlumo;
using namespace gdlumo::teste;

// Differs from the "previous file" that SetUp puts in alvo/bom.txt, so a good entry restored too
// early shows up as changed content.
const std::string kBom = "good file before the fault";

// A good entry first, then the entry under test, then the end.
ArquivoManual comBom(const std::function<void(ArquivoManual&)>& resto) {
  // The header announces two entries, the good one and the one resto adds. The stored text is 26
  // bytes long, so its chunk carries the length -26, and the 0 from fim ends that entry's data.
  // What resto adds must bring its own ends: one fim for the entry's data and one more for the
  // archive, unless leaving them out is part of the fault.
  ArquivoManual a;
  a.cabecalho("Lumo2009", 0, 2).entrada("c:\\dados\\bom.txt").ec2().guardado(kBom).fim();
  resto(a);
  return a;
}

// One damaged archive and how Restore must refuse it. The defaults let a row stop after its error
// code; a row that expects an exception gives 0 and the text.
struct Caso {
  const char* nome;
  std::string bytes;
  // Tells the test which path to check: a code means that Restore returns false and reports it
  // through OnError, 0 means that it throws and OnError stays silent.
  std::int32_t erro;           // expected error code, 0 when an exception is expected
  std::string excecao = {};    // expected exception text
  // Passed to setRestoreFullPath. The rows whose fault lies in the stored folders need it on.
  bool caminhoCompleto = false;
};

// Apart from its one fault, a row keeps the lengths and ends around it sound where it can, so that
// the expected code comes from that fault. The lowest integer has a row of its own because stored
// chunks carry negative lengths and its negation does not fit in 32 bits. Strings holding zero
// bytes are given their size, since they would otherwise end at the first zero.
std::vector<Caso> casos() {
  const std::string zlib = ArquivoManual::zlib("conteúdo comprimido");
  // 20,000 equal bytes compress to very few, so the chunk's length is acceptable and only the
  // inflated output is too large.
  const std::string grande = ArquivoManual::zlib(std::string(20'000, 'x'));
  // Appends an entry with one legacy block: the area's size, the block's size, then the block. In
  // the rows below the area also counts the block's own four-byte size: an area of 12 exactly
  // holds a block of 8, one of 6 is too small for a block of 4, and one of 100 is left with 92
  // bytes unfilled.
  const auto area = [](ArquivoManual& a, std::int32_t tamanhoArea, const std::string& bloco) {
    a.entrada("c:\\dados\\antigo.txt").cru(std::string("ECS\0", 4)).inteiro(tamanhoArea)
        .inteiro(static_cast<std::int32_t>(bloco.size())).cru(bloco);
  };
  // Sound as it stands, and cut by the first two rows. It ends in 8 data bytes and two 4-byte
  // zeros, so dropping 10 bytes leaves 6 of the 8 data bytes, while dropping 4 takes only the
  // archive's closing 0.
  std::string completo = comBom([](ArquivoManual& a) { a.entrada("c:\\dados\\x.txt").ec2().guardado("12345678").fim().fim(); }).bytes();
  return {
      {"archive cut inside a chunk", completo.substr(0, completo.size() - 10), ErroBackup::LeituraArquivamento},
      {"archive without its closing 0", completo.substr(0, completo.size() - 4), ErroBackup::LeituraArquivamento},
      {"compressed chunk larger than its buffer",
       comBom([](auto& a) { a.entrada("c:\\x.txt").ec2().inteiro(16'385).cru(std::string(16'385, 'z')).fim().fim(); }).bytes(),
       ErroBackup::TipoInvalido},
      {"stored chunk larger than its buffer",
       comBom([](auto& a) { a.entrada("c:\\x.txt").ec2().guardado(std::string(16'385, 'z')).fim().fim(); }).bytes(),
       ErroBackup::TipoInvalido},
      {"chunk length of the lowest integer",
       comBom([](auto& a) { a.entrada("c:\\x.txt").ec2().inteiro(INT32_MIN).fim().fim(); }).bytes(), ErroBackup::TipoInvalido},
      {"negative name length", comBom([](auto& a) { a.inteiro(-5).cru("abcde").fim(); }).bytes(), ErroBackup::TipoInvalido},
      {"huge name length", comBom([](auto& a) { a.inteiro(INT32_MAX).cru("abc"); }).bytes(), ErroBackup::TipoInvalido},
      {"name longer than the archive", comBom([](auto& a) { a.inteiro(4'000).cru("abc"); }).bytes(),
       ErroBackup::LeituraArquivamento},
      {"compressed chunk that is no zlib stream",
       comBom([](auto& a) { a.entrada("c:\\x.txt").ec2().inteiro(10).cru("not zlib!!").fim().fim(); }).bytes(),
       ErroBackup::Compressao},
      {"zlib stream that ends before its chunk",
       comBom([&](auto& a) {
         // The chunk's length counts the two extra bytes, so the archive reads on correctly and
         // only the decompression can notice them.
         a.entrada("c:\\x.txt").ec2().inteiro(static_cast<std::int32_t>(zlib.size() + 2)).cru(zlib + "xx").fim().fim();
       }).bytes(),
       ErroBackup::Compressao},
      {"zlib stream cut short",
       comBom([&](auto& a) {
         // The length matches the shortened data, so this is no cut archive. A zlib stream ends in
         // a four-byte checksum, and the three missing bytes belong to it.
         a.entrada("c:\\x.txt").ec2().inteiro(static_cast<std::int32_t>(zlib.size() - 3)).cru(zlib.substr(0, zlib.size() - 3)).fim().fim();
       }).bytes(),
       ErroBackup::Compressao},
      {"zlib stream that inflates past its buffer",
       comBom([&](auto& a) {
         a.entrada("c:\\x.txt").ec2().inteiro(static_cast<std::int32_t>(grande.size())).cru(grande).fim().fim();
       }).bytes(),
       ErroBackup::Compressao},
      {"legacy area of negative length",
       comBom([](auto& a) { a.entrada("c:\\x.txt").cru(std::string("ECS\0", 4)).inteiro(-1).fim(); }).bytes(),
       ErroBackup::TipoInvalido},
      {"legacy block larger than its buffer",
       comBom([&](auto& a) { area(a, 40'000, "\x80" + std::string(32'783, 'y')); a.fim(); }).bytes(), ErroBackup::TipoInvalido},
      {"legacy block past its area", comBom([&](auto& a) { area(a, 6, std::string("\x80xyz", 4)); a.fim(); }).bytes(),
       ErroBackup::TipoInvalido},
      {"legacy match before the start of the output",
       comBom([&](auto& a) { area(a, 12, std::string("\x40\x80\x00\x00\x10\x00\x00\x00", 8)); a.fim(); }).bytes(),
       ErroBackup::Compressao},
      {"legacy block that leaves the area short",
       comBom([&](auto& a) { area(a, 100, std::string("\x80xyz", 4)); a.fim(); }).bytes(), ErroBackup::TipoInvalido},
      {"name climbing out of the target", comBom([](auto& a) { a.entrada("..\\..\\fora\\x.txt").ec2().fim().fim(); }).bytes(),
       ErroBackup::TipoInvalido, {}, true},
      {"name climbing out with forward slashes", comBom([](auto& a) { a.entrada("c:/dados/../../../x.txt").ec2().fim().fim(); }).bytes(),
       ErroBackup::TipoInvalido, {}, true},
      {"full path through a file where its folder should be",
       comBom([](auto& a) { a.entrada("c:\\bom.txt\\x.txt").ec2().guardado("x").fim().fim(); }).bytes(),
       ErroBackup::CriacaoPasta, {}, true},
      {"file name that is a parent reference", comBom([](auto& a) { a.entrada("c:\\dados\\..").ec2().fim().fim(); }).bytes(),
       ErroBackup::TipoInvalido},
      {"file name with a drive", comBom([](auto& a) { a.entrada("c:x.txt").ec2().fim().fim(); }).bytes(), ErroBackup::TipoInvalido},
      {"name of nothing but separators", comBom([](auto& a) { a.entrada("\\\\").ec2().fim().fim(); }).bytes(), ErroBackup::TipoInvalido},
      {"name with a control character", comBom([](auto& a) { a.entrada("c:\\a\x01.txt").ec2().fim().fim(); }).bytes(),
       ErroBackup::TipoInvalido},
      {"volume change to a volume out of turn", comBom([](auto& a) { a.texto("NEXT:DISK005"); }).bytes(), ErroBackup::TipoInvalido},
      {"volume change without digits", comBom([](auto& a) { a.texto("NEXT:DISKabc"); }).bytes(), ErroBackup::TipoInvalido},
      {"volume change with a long number", comBom([](auto& a) { a.texto("NEXT:DISK0002"); }).bytes(), ErroBackup::TipoInvalido},
      {"unknown data block of a file being restored",
       comBom([](auto& a) { a.entrada("c:\\x.txt").cru(std::string("XYZ\0", 4)).fim().fim(); }).bytes(), ErroBackup::LeituraArquivo},
      {"unknown data block of a file being skipped",
       comBom([](auto& a) { a.entrada("FILE:LIST").cru(std::string("XYZ\0", 4)).fim().fim(); }).bytes(), 0,
       "Invalid archive type"},
      {"header cut short", std::string("\x08\x00\x00\x00Lumo", 8), 0, "Cannot read archive"},
      {"negative title length", ArquivoManual().inteiro(-1).bytes(), 0, "Cannot read archive"},
      {"huge title length", ArquivoManual().inteiro(INT32_MAX).cru("Lumo2009").bytes(), 0, "Cannot read archive"},
      {"negative entry count", ArquivoManual().cabecalho("Lumo2009", 0, -1).fim().bytes(), 0, "Cannot read archive"},
      {"table in another table format",
       comBom([](auto& a) {
         // 16 bytes and 2,032 zeros make 2,048, well below the chunk size refused above, so the
         // content is what gets the table refused.
         a.entrada("c:\\dados\\bd8emp.db").ec2().guardado(std::string("\x7a\x08\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16) +
                                                        std::string(2'032, '\0')).fim().fim();
       }).bytes(),
       ErroBackup::FormatoTabela},
      {"table file too short for any table",
       comBom([](auto& a) { a.entrada("c:\\dados\\bd8vinc.DB").ec2().guardado("SQLite").fim().fim(); }).bytes(),
       ErroBackup::FormatoTabela},
  };
}

class ArquivoHostilTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Names on drive C resolve inside the temporary root, where confereNadaRestaurado would find a
    // stray file.
    platform::DriveTable::instance().set({{'C', platform::Drive{raiz.path(), platform::DriveType::Fixed, 0}}});
    std::filesystem::create_directories(raiz / "alvo");
    testsupport::writeFile(raiz / "alvo/bd8emp.db", "previous table");
    testsupport::writeFile(raiz / "alvo/bom.txt", "previous file");
  }
  // The drive table is one shared instance, so without the reset later tests would still see this
  // test's folder as drive C.
  void TearDown() override { platform::DriveTable::instance().reset(); }

  // The root holds the archive and the target, and the target what it held.
  void confereNadaRestaurado() {
    // Three files: arquivo.bkp and the two in alvo. A test that adds files or folders of its own
    // under the root cannot use this check.
    const auto tudo = conteudo(raiz.path());
    EXPECT_EQ(tudo.size(), 3u);
    EXPECT_EQ(tudo.count("arquivo.bkp"), 1u);
    EXPECT_EQ(conteudo(raiz / "alvo"),
              (std::map<std::string, std::string>{{"bd8emp.db", "previous table"}, {"bom.txt", "previous file"}}));
    // conteudo lists regular files only, so a folder left behind, even an empty one, has to be
    // looked for here.
    for (const auto& e : fs::recursive_directory_iterator(raiz.path()))
      EXPECT_FALSE(e.is_directory() && e.path() != raiz / "alvo") << e.path();
  }

  testsupport::TempDir raiz;
  platform::ScriptedDialogs dialogos;
};

TEST_F(ArquivoHostilTest, EachFaultEndsInItsErrorWithNothingRestored) {
  // The cases share one target that is not refilled between them, so the check at the end of each
  // round also guarantees the next one its starting state.
  for (const auto& c : casos()) {
    SCOPED_TRACE(c.nome);
    testsupport::writeFile(raiz / "arquivo.bkp", c.bytes);
    TBackupFile engine;
    std::vector<std::int32_t> erros;
    engine.OnError = [&](TBackupFile&, std::int32_t codigo, const std::string&) { erros.push_back(codigo); };
    engine.setRestoreFullPath(c.caminhoCompleto);
    if (c.erro) {
      EXPECT_FALSE(engine.Restore((raiz / "arquivo.bkp").string(), (raiz / "alvo").string()));
      // Comparing the whole list also proves that the error was reported just once.
      EXPECT_EQ(erros, std::vector<std::int32_t>{c.erro});
    } else {
      // A damaged header, or an unknown block in an entry being skipped, is expected to throw
      // instead of reaching OnError.
      try {
        engine.Restore((raiz / "arquivo.bkp").string(), (raiz / "alvo").string());
        ADD_FAILURE() << "no exception";
      } catch (const BackupException& e) {
        EXPECT_EQ(std::string(e.what()), c.excecao);
      }
      EXPECT_TRUE(erros.empty());
    }
    // Must hold after a throw as well as after a plain failure.
    EXPECT_FALSE(engine.IsBusy());
    confereNadaRestaurado();
  }
}

TEST_F(ArquivoHostilTest, ArchiveInformationOfADamagedArchiveIsAnError) {
  const std::vector<std::pair<const char*, std::string>> danificados = {
      {"cut header", std::string("\x08\x00\x00\x00Lu", 6)},
      {"huge title", ArquivoManual().inteiro(INT32_MAX).bytes()},
      {"list block cut short", ArquivoManual().cabecalho().entrada("FILE:LIST").ec2().inteiro(500).cru("ab").bytes()},
      {"list of unknown block", ArquivoManual().cabecalho().entrada("FILE:LIST").cru(std::string("ZZZ\0", 4)).bytes()},
  };
  // The last two archives have a sound header with the title Lumo2009, yet the title must come
  // back empty: a fault in the list discards what was already read. The cut header, which makes
  // Restore throw, is reported through OnError here.
  for (const auto& [nome, bytes] : danificados) {
    SCOPED_TRACE(nome);
    testsupport::writeFile(raiz / "arquivo.bkp", bytes);
    TBackupFile engine;
    std::vector<std::int32_t> erros;
    engine.OnError = [&](TBackupFile&, std::int32_t codigo, const std::string&) { erros.push_back(codigo); };
    // Filled beforehand, so that outputs left untouched are not taken for cleared ones.
    std::vector<std::string> lista{"stale"};
    std::string titulo = "stale";
    engine.GetArchiveInfo((raiz / "arquivo.bkp").string(), &lista, titulo);
    EXPECT_EQ(titulo, "");
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(erros, std::vector<std::int32_t>{ErroBackup::TipoInvalido});
  }
}

TEST_F(ArquivoHostilTest, AStoredNameCannotLeaveThroughALinkInTheTarget) {
  fs::create_directories(raiz / "fora");
  // The stored name has no parent reference and looks as if it stays in alvo; only following the
  // link shows that it leads to fora.
  fs::create_directory_symlink(raiz / "fora", raiz / "alvo/atalho");
  comBom([](auto& a) { a.entrada("c:\\atalho\\x.txt").ec2().guardado("escaped").fim().fim(); }).grava(raiz / "arquivo.bkp");
  TBackupFile engine;
  std::vector<std::int32_t> erros;
  engine.OnError = [&](TBackupFile&, std::int32_t codigo, const std::string&) { erros.push_back(codigo); };
  // By default c:\dados\x.txt goes straight to alvo/x.txt, so without this the name would never
  // pass through atalho.
  engine.setRestoreFullPath(true);
  EXPECT_FALSE(engine.Restore((raiz / "arquivo.bkp").string(), (raiz / "alvo").string()));
  EXPECT_EQ(erros, std::vector<std::int32_t>{ErroBackup::TipoInvalido});
  EXPECT_TRUE(conteudo(raiz / "fora").empty());
}

TEST_F(ArquivoHostilTest, TablesOfAnotherFormatAreRefusedWithAClearMessage) {
  comBom([](auto& a) { a.entrada("c:\\dados\\bd8resp.db").ec2().guardado(std::string(64, '\x03')).fim().fim(); })
      .grava(raiz / "arquivo.bkp");
  // OnError is left unset, and the message is expected in a single dialog.
  TBackupFile engine;
  EXPECT_FALSE(engine.Restore((raiz / "arquivo.bkp").string(), (raiz / "alvo").string()));
  // An assertion that stops the test, since the next lines read the first dialog.
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("As tabelas desta cópia de segurança estão em outro formato de "
                                                        "tabela, que este programa não usa. A cópia não pode ser restaurada."));
  // The archive itself can still be read.
  std::string titulo;
  engine.GetArchiveInfo((raiz / "arquivo.bkp").string(), nullptr, titulo);
  EXPECT_EQ(titulo, "Lumo2009");
  confereNadaRestaurado();
}

TEST_F(ArquivoHostilTest, AFolderInTheWayStopsTheRestoreBeforeAnythingIsReplaced) {
  // The second entry is to become alvo/x.txt, and a folder already has that name.
  fs::create_directories(raiz / "alvo/x.txt");
  comBom([](auto& a) { a.entrada("c:\\dados\\x.txt").ec2().guardado("file").fim().fim(); }).grava(raiz / "arquivo.bkp");
  TBackupFile engine;
  std::vector<std::int32_t> erros;
  engine.OnError = [&](TBackupFile&, std::int32_t codigo, const std::string&) { erros.push_back(codigo); };
  EXPECT_FALSE(engine.Restore((raiz / "arquivo.bkp").string(), (raiz / "alvo").string()));
  EXPECT_EQ(erros, std::vector<std::int32_t>{ErroBackup::LeituraArquivo});
  // bom.txt comes first in the archive, so an engine that replaced files as it read them would
  // already have overwritten it.
  EXPECT_EQ(testsupport::readFile(raiz / "alvo/bom.txt"), "previous file");
  EXPECT_TRUE(fs::is_directory(raiz / "alvo/x.txt"));
}

} // namespace
