/*
 * Exercises the small helpers of the packing library: queuing a path, ten-place numbers, volume
 * names, folder making and error boxes. The first three are checked by their answers alone. The
 * tests on PreparaPasta also look at the folders made, the boxes shown and the shared flags, which
 * have to be cleared between cases.
 */
#include "vesknet10/Estado.h"
#include "vesknet10/NomeVolume.h"
#include "vesknet10/Utilitarios.h"

#include "Ambiente.h"

using namespace vesknet;
using namespace vesknettest;

// The path is put into upper case in the caller's own buffer, so each call needs writable memory.
// That is why the refused paths are copied into a string first.
TEST(AdicionaArquivo, QueuesValidPathsUpperCasedAndRefusesTheRest) {
  char caminho[] = "C:\\PASTA\\Recibo.Ini";
  EXPECT_EQ(AdicionaArquivo(caminho), 1);
  EXPECT_STREQ(caminho, "C:\\PASTA\\RECIBO.INI");
  for (const char* ruim : {"", "C:", "C:\\", "C:\\PASTA\\", "C:PASTA", "C:\\\\PASTA", "1:\\X", "C:\\A/B",
                           "C:\\A:B", "C:\\A*", "C:\\A?", "C:\\A\"", "C:\\A<", "C:\\A>", "C:\\A|B"}) {
    std::string s = ruim;
    EXPECT_EQ(AdicionaArquivo(s.data()), 0) << ruim;
  }
  EXPECT_EQ(AdicionaArquivo(nullptr), 0);
}

TEST(NumeroDezDigitos, ZeroFilledToTenPlaces) {
  EXPECT_EQ(numeroDezDigitos(0), "0000000000");
  EXPECT_EQ(numeroDezDigitos(123), "0000000123");
  // The largest 32-bit value has exactly ten digits, so no input overflows the field.
  EXPECT_EQ(numeroDezDigitos(0xFFFFFFFFu), "4294967295");
}

// The suffix goes before the extension, and one already there is replaced, not doubled. A dot in a
// folder name does not count as an extension.
TEST(NomeVolume, NamesVolumesAndDropsAnOldSuffix) {
  EXPECT_EQ(NomeVolume("C:\\X\\NOME-VESK-2010.dec").nome(2), "C:\\X\\NOME-VESK-2010-V02.dec");
  EXPECT_EQ(NomeVolume("C:\\X\\NOME-VESK-2010-V02.dec").nome(1), "C:\\X\\NOME-VESK-2010-V01.dec");
  EXPECT_EQ(NomeVolume("C:\\X\\NOME.dec").nome(12), "C:\\X\\NOME-V12.dec");
  EXPECT_EQ(NomeVolume("C:\\X.Y\\NOME").nome(3), "C:\\X.Y\\NOME-V03");
  EXPECT_EQ(NomeVolume("A:\\VOLUME.dec").nome(1), "A:\\VOLUME-V01.dec");  // the letter V inside stays
}

class PreparaPasta : public ComUnidades {};

TEST_F(PreparaPasta, MakesMissingFoldersAndRefusesAbsentDrives) {
  const auto atual = fs::current_path();
  // With true the last part is a file name and only the folders above it are made; with false the
  // whole path is a folder.
  EXPECT_TRUE(preparaPasta("C:\\UM\\DOIS\\ARQ.DEC", true));
  EXPECT_EQ(fs::current_path(), atual);  // the host program's current folder stays
  EXPECT_TRUE(fs::is_directory(c("UM/DOIS")));
  EXPECT_FALSE(fs::exists(c("UM/DOIS/ARQ.DEC")));
  EXPECT_TRUE(preparaPasta("C:\\UM\\TRES", false));
  EXPECT_TRUE(fs::is_directory(c("UM/TRES")));
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_FALSE(preparaPasta("Q:\\PASTA\\ARQ", true));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8("Não foi possível criar diretórios na unidade especificada."));
  EXPECT_EQ(dialogs.shown()[0].caption, "Erro");
  EXPECT_TRUE(dialogs.shown()[0].noOwner);
}

TEST_F(PreparaPasta, FileErrorBoxesSetFlagsByCause) {
  struct {
    int causa;
    const char* texto;
    bool cancela;
  } casos[] = {
      {1, "Houve um erro de acesso ao arquivo X.DAT.", true},
      {2, "Não foi possível localizar o arquivo X.DAT.", false},
      {13, "Disco cheio.", true},
      {14, "Fim de arquivo.", false},
  };
  for (const auto& caso : casos) {
    dialogs.clear();
    // The flags outlast a call. Without this, cause 2, which must not interrupt, would still see
    // the interruption set by cause 1.
    vesknet::limpaFlags();
    mostraErroArquivo(caso.causa, "X.DAT");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(caso.texto));
    EXPECT_EQ(vesknet::interrompido(), caso.cancela) << caso.causa;
  }
  dialogs.clear();
  mostraErroArquivo(15, "X");
  EXPECT_TRUE(dialogs.shown().empty());
}
