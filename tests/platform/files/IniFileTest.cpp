/*
 * Exercises IniFile through real files in a temporary folder: each test writes or plants a file,
 * then checks what read, entries and sections give back and, where the layout matters, the raw
 * bytes on disk. The last test covers refusal instead, running every changing operation as another
 * user against two unreadable files and comparing the files before and after.
 */
#include "platform/files/IniFile.h"
#include "support/ArquivosAlheios.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

using platform::IniFile;
using testsupport::cp;
using testsupport::TempDir;

TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault) {
  TempDir dir;
  IniFile ini(dir / "Vesk2010.ini");
  EXPECT_EQ(ini.read("Apresentacao", "exibe", "1"), "1");
  // This write creates the file, so the next two reads miss first on the key and then on the
  // section, not on the file.
  ASSERT_TRUE(ini.write("Apresentacao", "exibe", "0"));
  EXPECT_EQ(ini.read("Apresentacao", "outra", "x"), "x");
  EXPECT_EQ(ini.read("Outra", "exibe", "y"), "y");
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndKeepTheirSpelling) {
  TempDir dir;
  IniFile ini(dir / "a.ini");
  ASSERT_TRUE(ini.write("Copia de Seguranca", "DirCsDefault", "C:\\Backup"));
  ASSERT_TRUE(ini.write("Copia de seguranca", "dircsdefault", "D:\\Outro"));
  ASSERT_TRUE(ini.write("COPIA DE SEGURANCA", "ArqCsUltimo", "x.cmp"));
  EXPECT_EQ(ini.sections().size(), 1u);
  EXPECT_EQ(ini.read("copia de SEGURANCA", "DIRCSDEFAULT"), "D:\\Outro");
  // Three writes leave one section and two keys: the second replaced the value under the first
  // spelling, and the third joined the section already there.
  EXPECT_EQ(testsupport::readFile(dir / "a.ini"),
            "[Copia de Seguranca]\r\nDirCsDefault=D:\\Outro\r\nArqCsUltimo=x.cmp\r\n");
}

TEST(IniFile, ValuesAreStoredAsTheyAreInCp1252) {
  TempDir dir;
  IniFile ini(dir / "b.ini");
  // The value has its own semicolon, quotes and equals sign, so reading it back whole needs the
  // line split at its first equals sign only.
  std::string value = cp("São Paulo; \"aspas\" = 100%");
  ASSERT_TRUE(ini.write(cp("Seção"), "Nome", value));
  EXPECT_EQ(ini.read(cp("SEÇÃO"), "nome"), value);
  EXPECT_NE(testsupport::readFile(dir / "b.ini").find(value), std::string::npos);
}

TEST(IniFile, ReadsFilesWrittenByOthers) {
  TempDir dir;
  testsupport::writeFile(dir / "c.ini", "; comment\n[Geral]\n  Chave =  valor com  brancos  \nsem igual\n[Outra]\nChave=2\n");
  IniFile ini(dir / "C.INI");  // found without regard to case
  EXPECT_EQ(ini.read("geral", "chave"), "valor com  brancos");
  EXPECT_EQ(ini.read("outra", "chave"), "2");
  // Geral is followed by another section, so the new key has to go in before [Outra] and leave
  // that section's Chave at 2.
  ASSERT_TRUE(ini.write("Geral", "Nova", "1"));
  EXPECT_EQ(ini.read("Geral", "Nova"), "1");
  EXPECT_EQ(ini.read("Outra", "Chave"), "2");
  // Chave and Nova count; the line without an equals sign is no entry.
  EXPECT_EQ(ini.entries("geral").size(), 2u);
}

// A settings file that is there but cannot be read is never taken for an
// empty one: a write or a removal refuses it and says so, and the file
// keeps its bytes, mode and owner. One of another user, and one this user
// may write but not read (where the writer alone would replace it).
TEST(IniFile, AFileThatCannotBeReadIsNeverWrittenOver) {
  if (testsupport::ChildProcess::ranAlone()) return;
  TempDir dir;
  const testsupport::ArquivosAlheios alheios(dir.path(), "Vesk.ini");
  const std::filesystem::path soEscrita = alheios.AjustesAlheios().parent_path() / "Lumonet.ini";
  testsupport::writeFile(soEscrita, "[Declaracao]\r\nArquivo=A:\\x.dec\r\n");
  // Mode 0200 lets only the owner write, so under root the file must belong to the other user for
  // it to be writable yet unreadable.
  if (::geteuid() == 0) ::chown(soEscrita.c_str(), testsupport::ArquivosAlheios::kNinguem, 0);
  ::chmod(soEscrita.c_str(), 0200);
  struct stat antes {};
  ASSERT_EQ(::stat(soEscrita.c_str(), &antes), 0);
  for (const std::filesystem::path& arquivo : {alheios.AjustesAlheios(), soEscrita}) {
    SCOPED_TRACE(arquivo.filename().string());
    const int fim = alheios.ComoOutroUsuario([&] {
      const std::function<bool(IniFile&)> escritas[] = {
          [](IniFile& i) { return i.write("Geral", "JahMostrou", "0"); },
          [](IniFile& i) { return i.removeKey("Geral", "JahMostrou"); },
          [](IniFile& i) { return i.removeSection("Geral"); },
      };
      // The result names the operation that went wrong: 2 means removeKey succeeded, 12 that it
      // failed but reported something other than a read refused with EACCES on an existing file.
      int n = 0;
      for (const auto& escreve : escritas) {
        ++n;
        IniFile ini(arquivo);
        if (escreve(ini)) return n;
        if (!ini.failure().reading || ini.failure().error != EACCES || !ini.failure().existed) return 10 + n;
      }
      return 0;
    });
    EXPECT_EQ(fim, 0);
  }
  EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
  struct stat depois {};
  ASSERT_EQ(::stat(soEscrita.c_str(), &depois), 0);
  // A replacement by rename would give the name a new inode even with equal bytes.
  EXPECT_EQ(depois.st_ino, antes.st_ino);
  EXPECT_EQ(depois.st_mode, antes.st_mode);
  EXPECT_EQ(depois.st_uid, antes.st_uid);
  ::chmod(soEscrita.c_str(), 0600);
  EXPECT_EQ(testsupport::readFile(soEscrita), "[Declaracao]\r\nArquivo=A:\\x.dec\r\n");
}
