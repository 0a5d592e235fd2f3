#include "platform/files/IniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using platform::IniFile;
using testsupport::cp;
using testsupport::TempDir;

TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault) {
  TempDir dir;
  IniFile ini(dir / "Vesk2010.ini");
  EXPECT_EQ(ini.read("Apresentacao", "exibe", "1"), "1");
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
  EXPECT_EQ(testsupport::readFile(dir / "a.ini"),
            "[Copia de Seguranca]\r\nDirCsDefault=D:\\Outro\r\nArqCsUltimo=x.cmp\r\n");
}

TEST(IniFile, ValuesAreStoredAsTheyAreInCp1252) {
  TempDir dir;
  IniFile ini(dir / "b.ini");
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
  ASSERT_TRUE(ini.write("Geral", "Nova", "1"));
  EXPECT_EQ(ini.read("Geral", "Nova"), "1");
  EXPECT_EQ(ini.read("Outra", "Chave"), "2");
  EXPECT_EQ(ini.entries("geral").size(), 2u);
}
