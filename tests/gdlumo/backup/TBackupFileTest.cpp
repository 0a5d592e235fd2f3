// The backup engine through real files: the archive layout, round trips of
// the declaration tables through one volume and through diskettes, the
// restore modes, the archive information, and runs that fail or are stopped.
#include "gdlumo/backup/TBackupFile.h"

#include "ArquivoBackupTeste.h"
#include "gdlumo/backup/DataDos.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using namespace gdlumo;
using namespace gdlumo::teste;
using testsupport::readFile;
using testsupport::writeFile;

// Files made by cria take this date unless told otherwise. It is the one the hand-built archives
// use, so an archive written by the engine can be compared with them byte for byte.
constexpr std::int32_t kData = ArquivoManual::kData;
// 3 March 2010, 08:00:00: later than kData.
constexpr std::int32_t kDataNova = static_cast<std::int32_t>((30u << 9 | 3u << 5 | 3u) << 16 | (8u << 11));

class BackupTest : public ::testing::Test {
protected:
  // Mapping C: to the temporary folder makes the stored names predictable: raiz/dados/x is
  // archived as c:\dados\x. The OnError handler collects the codes, so a test can check both which
  // errors came and that none did.
  void SetUp() override {
    platform::DriveTable::instance().set({{'C', platform::Drive{raiz.path(), platform::DriveType::Fixed, 0}}});
    engine.OnError = [this](TBackupFile&, std::int32_t codigo, const std::string&) { erros.push_back(codigo); };
  }
  // The drive table is one shared instance, so a mapping left in place would carry over into the
  // next test.
  void TearDown() override { platform::DriveTable::instance().reset(); }

  // The date is applied after the contents are written, because writing sets the modification time
  // anew.
  fs::path cria(const std::string& relativo, const std::string& dados, std::int32_t data = kData) {
    const fs::path arquivo = raiz / relativo;
    fs::create_directories(arquivo.parent_path());
    writeFile(arquivo, dados);
    AplicaDataDos(arquivo, data);
    return arquivo;
  }
  std::string caminho(const std::string& relativo) const { return (raiz / relativo).string(); }

  // Declared first and therefore destroyed last, after the engine that works on files inside it.
  testsupport::TempDir raiz;
  platform::ScriptedDialogs dialogos;
  TBackupFile engine;
  std::vector<std::int32_t> erros;
};

// One mask per table, with the extension left open. The dot right after the name keeps out longer
// names such as bd8empx.db.
std::vector<std::string> tabelas(const fs::path& dados) {
  return {(dados / "bd8emp.*").string(), (dados / "bd8vinc.*").string(), (dados / "bd8resp.*").string()};
}

// Covers three kinds of content: random bytes expected as a stored chunk, text expected as
// compressed chunks, and an empty file. The comparison is of the whole archive, so a change to any
// length, mark or name in the layout shows here.
TEST_F(BackupTest, WritesTheArchiveLayout) {
  const std::string aleatorio = bytesAleatorios(16'384);
  std::string texto;
  while (texto.size() < 20'000) texto += "linha de texto " + std::to_string(texto.size()) + "\r\n";
  // The loop stops somewhere past 20,000, so the text is cut to an exact size that the header
  // total can be checked against.
  texto.resize(20'000);
  cria("dados/Aleatorio.BIN", aleatorio);
  cria("dados/texto.txt", texto);
  cria("dados/vazio.txt", "");
  engine.setBackupTitle("Lumo2009");
  ASSERT_TRUE(engine.Backup({caminho("dados/*.*")}, caminho("copia.bkp")));

  // The header total is 16,384 + 20,000 + 0 = 36,384 bytes in 3 files. Contents are cut into
  // chunks of 16,384, so the text takes two, the second of 3,616 bytes. The empty file has its
  // magic and end mark but no chunk. Names are expected in lower case.
  const auto esperado = ArquivoManual()
                            .cabecalho("Lumo2009", 36'384, 3)
                            .entrada("c:\\dados\\aleatorio.bin").ec2().guardado(aleatorio).fim()
                            .entrada("c:\\dados\\texto.txt").ec2()
                            .comprimido1(texto.substr(0, 16'384)).comprimido1(texto.substr(16'384)).fim()
                            .entrada("c:\\dados\\vazio.txt").ec2().fim()
                            .fim();
  EXPECT_EQ(readFile(raiz / "copia.bkp"), esperado.bytes());
  EXPECT_EQ(engine.FileCount(), 3);
  EXPECT_TRUE(erros.empty());
}

TEST_F(BackupTest, RoundTripOfTheDeclarationTablesThroughOneVolume) {
  const fs::path dados = raiz / "programa/Dados";
  criaTabelasDeclaracao(dados, 2'000);
  cria("programa/Dados/bd8empx.db", "not saved");
  cria("programa/Dados/cbo.db", "not saved");
  // Taken before the backup, because the archive is written into this same folder and would
  // otherwise be part of the snapshot.
  const auto original = conteudo(dados);
  // The three tables and the two files that the masks must leave out.
  ASSERT_EQ(original.size(), 5u);

  engine.setBackupTitle("Lumo2009");
  // With 0 the archive is expected to stay in one volume; no OnNeedDisk handler is set here.
  engine.setMaxSize(0);
  ASSERT_TRUE(engine.Backup(tabelas(dados), (dados / "Lumo2009_backup.bkp").string()));
  EXPECT_EQ(engine.FileCount(), 3);

  const fs::path work = dados / "Work";
  ASSERT_TRUE(engine.Restore((dados / "Lumo2009_backup.bkp").string(), work.string()));
  EXPECT_EQ(engine.FileCount(), 3);
  auto restaurado = conteudo(work);
  ASSERT_EQ(restaurado.size(), 3u);
  // at() throws for a name that was not in the folder before, so a stray file fails the test as
  // much as a changed one does.
  for (const auto& [nome, bytes] : restaurado) EXPECT_EQ(bytes, original.at(nome)) << nome;
  for (const char* nome : {"bd8emp.db", "bd8vinc.db", "bd8resp.db"})
    EXPECT_EQ(DataDosDoArquivo(work / nome), DataDosDoArquivo(dados / nome)) << nome;
  EXPECT_TRUE(erros.empty());
}

// Changing a diskette is played by pointing drive A: at another folder. The OnNeedDisk handler
// does this with the number the engine asks for, so each folder ends up holding what was written
// to that disk and can be examined by itself.
TEST_F(BackupTest, SpreadsTheArchiveOverDiskettesAndReadsItBack) {
  const fs::path dados = raiz / "programa/Dados";
  criaTabelasDeclaracao(dados, 3'000);
  const auto original = conteudo(dados);
  const auto disco = [this](int n) { return raiz / ("disco" + std::to_string(n)); };
  const auto insere = [&](int n) {
    fs::create_directories(disco(n));
    platform::DriveTable::instance().setDrive('A', platform::Drive{disco(n), platform::DriveType::Removable, 0});
  };
  insere(1);
  constexpr std::int32_t kLimite = 40'000;
  std::vector<int> pedidos;
  engine.setBackupTitle("Lumo2009");
  engine.setMaxSize(kLimite);
  engine.OnNeedDisk = [&](TBackupFile&, std::uint16_t numero, bool&) {
    pedidos.push_back(numero);
    insere(numero);
  };
  ASSERT_TRUE(engine.Backup(tabelas(dados), "A:\\Lumo2009_backup.bkp"));
  // The first disk is in the drive from the start and is not asked for, hence one more volume than
  // requests.
  const int volumes = static_cast<int>(pedidos.size()) + 1;
  ASSERT_GE(volumes, 4);

  for (int n = 1; n <= volumes; ++n) {
    SCOPED_TRACE(n);
    if (n > 1) {
      // Requests begin with disk 2, so disk n is found at index n - 2.
      EXPECT_EQ(pedidos[static_cast<size_t>(n - 2)], n);
    }
    const auto arquivos = conteudo(disco(n));
    ASSERT_EQ(arquivos.size(), 1u);  // no temporary file left on any disk
    // The first volume keeps the given name and later ones take the number as a three-digit
    // extension. The fixed "00" prefix gives three digits for volumes 2 to 9.
    const std::string nome = n == 1 ? "Lumo2009_backup.bkp" : "Lumo2009_backup.00" + std::to_string(n);
    ASSERT_EQ(arquivos.begin()->first, nome);
    const std::string& bytes = arquivos.begin()->second;
    EXPECT_LT(bytes.size(), static_cast<size_t>(kLimite));
    if (n > 1) {
      // A later volume opens with the magic again. The explicit length 4 is needed because the
      // literal ends in a zero byte that belongs to the magic.
      EXPECT_EQ(bytes.substr(0, 4), std::string("EC2\0", 4));
    }
    if (n < volumes) {
      // A volume with a successor ends in a text naming the next disk: four bytes of length plus
      // the twelve characters of, for example, NEXT:DISK002, together 16. The last volume has no
      // such text.
      EXPECT_EQ(bytes.substr(bytes.size() - 16), ArquivoManual().texto("NEXT:DISK00" + std::to_string(n + 1)).bytes());
    }
  }

  // Restore asks for each disk in turn.
  insere(1);
  // The drive has just been set back to disk 1, because after the backup it still held the last
  // one and restoring starts from the first volume.
  std::vector<int> pedidosRestauracao;
  engine.OnNeedDisk = [&](TBackupFile&, std::uint16_t numero, bool&) {
    pedidosRestauracao.push_back(numero);
    insere(numero);
  };
  const fs::path work = dados / "Work";
  ASSERT_TRUE(engine.Restore("A:\\Lumo2009_backup.bkp", work.string()));
  // Reading must ask for the same disks in the same order as writing did.
  EXPECT_EQ(pedidosRestauracao, pedidos);
  EXPECT_EQ(conteudo(work), original);
  EXPECT_TRUE(erros.empty());
}

TEST_F(BackupTest, ALimitReachedAtTheEndOfAFileChangesVolumeInsideTheNextOne) {
  const std::string a = bytesAleatorios(16'384, 1), b = bytesAleatorios(100, 2);
  cria("d/a.bin", a);
  cria("d/b.bin", b);
  // Header, entry of a, its magic and one stored chunk: exactly the limit.
  const std::int32_t ateLimite = (4 + 8 + 4 + 4) + (4 + 10 + 4) + 4 + (4 + 16'384);
  // The sum is 20 + 18 + 4 + 16,388 = 16,430 bytes and the maximum is set 16,484 above it. The
  // volume is therefore expected to change well before the maximum of 32,914 is filled: the 100
  // bytes of b would still have fitted.
  engine.setBackupTitle("Lumo2009");
  engine.setMaxSize(ateLimite + 16'484);
  std::vector<int> pedidos;
  engine.OnNeedDisk = [&](TBackupFile&, std::uint16_t numero, bool&) { pedidos.push_back(numero); };
  ASSERT_TRUE(engine.Backup({caminho("d/*.bin")}, caminho("x.bkp")));
  // Finishing a does not ask for a disk by itself; the single request comes when b has data to
  // write.
  EXPECT_EQ(pedidos, std::vector<int>{2});
  // The entry and magic of b are already in the first volume when it closes, but none of its data
  // is. A reader has to carry the open entry over to the next volume.
  EXPECT_EQ(readFile(raiz / "x.bkp"), ArquivoManual()
                                          .cabecalho("Lumo2009", 16'484, 2)
                                          .entrada("c:\\d\\a.bin").ec2().guardado(a).fim()
                                          .entrada("c:\\d\\b.bin").ec2().fim()
                                          .texto("NEXT:DISK002")
                                          .bytes());
  // The second volume repeats the magic but not the entry of b, then closes first the file and
  // then the archive.
  EXPECT_EQ(readFile(raiz / "x.002"), ArquivoManual().ec2().comprimido1(b).fim().fim().bytes());
  ASSERT_TRUE(engine.Restore(caminho("x.bkp"), caminho("volta")));
  EXPECT_EQ(conteudo(raiz / "volta"), conteudo(raiz / "d"));
}

// The first run is given up at disk 3, when a second volume has already been asked for. Neither a
// partial archive nor a copia.002 may be left in the folder, and the previous archive must still
// have its contents.
TEST_F(BackupTest, VolumesInOneFolderTakeTheirNamesOnlyWhenTheArchiveIsComplete) {
  cria("dados/a.bin", bytesAleatorios(100'000));
  cria("saida/copia.bkp", "previous archive");
  engine.setMaxSize(40'000);
  int pedidos = 0;
  engine.OnNeedDisk = [&](TBackupFile&, std::uint16_t numero, bool& continua) {
    ++pedidos;
    if (numero == 3) continua = false;  // the user gives up at the third disk
  };
  EXPECT_FALSE(engine.Backup({caminho("dados/*.*")}, caminho("saida/copia.bkp")));
  EXPECT_EQ(pedidos, 2);
  EXPECT_EQ(conteudo(raiz / "saida"), (std::map<std::string, std::string>{{"copia.bkp", "previous archive"}}));
  // Giving up is the user's choice: Backup returns false but no error code is reported.
  EXPECT_TRUE(erros.empty());

  engine.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool&) {};
  ASSERT_TRUE(engine.Backup({caminho("dados/*.*")}, caminho("saida/copia.bkp")));
  const auto arquivos = conteudo(raiz / "saida");
  // The 100,000 random bytes make seven chunks of up to 16,384. Two fit below 40,000 and a third
  // would pass it, so the chunks fall as 2, 2, 2 and 1 over four volumes.
  EXPECT_EQ(arquivos.size(), 4u);
  for (const char* nome : {"copia.bkp", "copia.002", "copia.003", "copia.004"}) EXPECT_TRUE(arquivos.count(nome)) << nome;
  ASSERT_TRUE(engine.Restore(caminho("saida/copia.bkp"), caminho("volta")));
  EXPECT_EQ(conteudo(raiz / "volta"), conteudo(raiz / "dados"));
}

TEST_F(BackupTest, AStoppedOrFailedBackupKeepsThePreviousArchive) {
  cria("dados/a.bin", bytesAleatorios(200'000));
  cria("saida/copia.bkp", "previous archive");
  engine.OnProgress = [](TBackupFile& sender, const std::string& nome, int percentual, bool&) {
    // The opening and closing reports carry no file name, so testing the name makes the stop fall
    // within the work on a file.
    if (!nome.empty() && percentual >= 50) sender.Stop();
  };
  EXPECT_FALSE(engine.Backup({caminho("dados/*.*")}, caminho("saida/copia.bkp")));
  EXPECT_FALSE(engine.IsBusy());
  EXPECT_EQ(conteudo(raiz / "saida"), (std::map<std::string, std::string>{{"copia.bkp", "previous archive"}}));
  EXPECT_TRUE(erros.empty());

  // Without this the handler would still be in place and could stop the second run too, which is
  // meant to fail because its folder does not exist.
  engine.OnProgress = nullptr;
  EXPECT_FALSE(engine.Backup({caminho("dados/*.*")}, caminho("nao/existe/copia.bkp")));
  // One code in all: the stopped run added nothing, and the failed one reported once. The engine
  // does not create the missing folder either.
  EXPECT_EQ(erros, std::vector<std::int32_t>{ErroBackup::EscritaArquivamento});
  EXPECT_FALSE(fs::exists(raiz / "nao"));
}

// With no OnNeedDisk or OnError handler the engine falls back to message boxes. The scripted
// dialogs answer these and record text, type and buttons, so no window is needed.
TEST_F(BackupTest, WithoutHandlersTheEngineAsksAndReportsThroughTheDialogs) {
  cria("dados/a.bin", bytesAleatorios(60'000));
  // SetUp installed a handler, which has to go before the error can reach a dialog.
  engine.OnError = nullptr;
  engine.setMaxSize(40'000);
  // The answer is queued before the run, since the disk question comes up inside Backup. Cancel
  // has the same effect as a handler that sets its flag to false.
  dialogos.answer(platform::Result::Cancel);
  EXPECT_FALSE(engine.Backup({caminho("dados/*.*")}, caminho("copia.bkp")));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, "Please insert disk 2 and click OK to continue.");
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Information);
  EXPECT_EQ(dialogos.shown()[0].buttons, platform::Button::Ok | platform::Button::Cancel);
  EXPECT_FALSE(fs::exists(raiz / "copia.bkp"));

  // Drops the recorded disk question, so that index 0 below is the error box of the second run.
  dialogos.clear();
  EXPECT_FALSE(engine.Backup({caminho("dados/*.*")}, caminho("nao/existe/copia.bkp")));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, "Cannot write to archive");
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
}

TEST_F(BackupTest, ReportsProgressFromZeroToAHundred) {
  cria("dados/a.bin", bytesAleatorios(50'000));
  cria("dados/b.bin", bytesAleatorios(50'000, 3));
  std::vector<std::pair<std::string, int>> passos;
  // The handler keeps only the file name, which leaves the opening and closing reports with an
  // empty one.
  engine.OnProgress = [&](TBackupFile& sender, const std::string& nome, int percentual, bool&) {
    EXPECT_TRUE(sender.IsBusy());
    passos.emplace_back(fs::path(nome).filename().string(), percentual);
  };
  ASSERT_TRUE(engine.Backup({caminho("dados/*.bin")}, caminho("copia.bkp")));
  // At least the opening report, one for each of the two files, and the closing report.
  ASSERT_GE(passos.size(), 4u);
  EXPECT_EQ(passos.front(), (std::pair<std::string, int>{"", 0}));
  EXPECT_EQ(passos.back(), (std::pair<std::string, int>{"", 100}));
  EXPECT_EQ(passos[1].first, "a.bin");
  // Percentages count over the whole run and not per file, so they must not fall back when b.bin
  // begins.
  for (size_t i = 1; i < passos.size(); ++i) EXPECT_GE(passos[i].second, passos[i - 1].second);

  passos.clear();
  ASSERT_TRUE(engine.Restore(caminho("copia.bkp"), caminho("volta")));
  EXPECT_EQ(passos.back(), (std::pair<std::string, int>{"", 100}));
  // The report before the closing one is already at 100, so the last file is counted to its end.
  EXPECT_EQ(passos[passos.size() - 2].second, 100);

  // A restore stopped half-way leaves nothing behind.
  engine.OnProgress = [](TBackupFile& sender, const std::string& nome, int percentual, bool&) {
    // Each file is half of the total, so at 60 per cent a.bin has been read completely and b.bin
    // is under way. The finished file must disappear along with the unfinished one, and the target
    // folder too.
    if (!nome.empty() && percentual >= 60) sender.Stop();
  };
  EXPECT_FALSE(engine.Restore(caminho("copia.bkp"), caminho("parado")));
  EXPECT_FALSE(engine.IsBusy());
  EXPECT_TRUE(conteudo(raiz / "parado").empty());
  EXPECT_FALSE(fs::exists(raiz / "parado"));
  EXPECT_TRUE(erros.empty());
}

// The archived date kData lies between those of the two target files: novo.txt is newer on disk
// and velho.txt is older, while ausente.txt has no target at all. These three situations are
// enough to tell the five modes apart.
TEST_F(BackupTest, RestoreModesDecideWhichFilesAreWritten) {
  cria("dados/novo.txt", "archived");
  cria("dados/velho.txt", "archived");
  cria("dados/ausente.txt", "archived");
  ASSERT_TRUE(engine.Backup({caminho("dados/*.txt")}, caminho("copia.bkp")));

  struct Caso {
    TRestoreMode modo;
    std::set<std::string> restaurados;
  };
  const std::vector<Caso> casos = {
      {TRestoreMode::rmAll, {"novo.txt", "velho.txt", "ausente.txt"}},
      {TRestoreMode::rmNoOverwrite, {"ausente.txt"}},
      {TRestoreMode::rmNewer, {"velho.txt", "ausente.txt"}},
      {TRestoreMode::rmExisting, {"novo.txt", "velho.txt"}},
      {TRestoreMode::rmExistingNewer, {"velho.txt"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.modo));
    // The previous mode may have overwritten the target files, so they are made again for each
    // case.
    fs::remove_all(raiz / "alvo");
    cria("alvo/novo.txt", "target", kDataNova);  // newer than the archived one
    cria("alvo/velho.txt", "target", kData - 1);  // older
    engine.setRestoreMode(c.modo);
    ASSERT_TRUE(engine.Restore(caminho("copia.bkp"), caminho("alvo")));
    for (const char* nome : {"novo.txt", "velho.txt", "ausente.txt"}) {
      const bool restaurado = c.restaurados.count(nome) > 0;
      const fs::path arquivo = raiz / "alvo" / nome;
      if (restaurado) {
        EXPECT_EQ(readFile(arquivo), "archived") << nome;
        // A restored file takes the archived date and not the time of the restore; the newer modes
        // compare by that date.
        EXPECT_EQ(DataDosDoArquivo(arquivo), kData) << nome;
      } else if (fs::exists(arquivo)) {
        // This also catches a missing file that was restored against the mode, since its contents
        // would then be "archived".
        EXPECT_EQ(readFile(arquivo), "target") << nome;
      }
    }
    // After a restore the count is of the files written, not of those in the archive.
    EXPECT_EQ(engine.FileCount(), static_cast<int>(c.restaurados.size()));
  }
}

// Large files are sent on to the disk in steps while the archive is read: a
// file of several steps and a ragged end, and a small one, replace older
// files byte for byte and leave no temporary file.
TEST_F(BackupTest, LargeFilesReplaceTheOldOnesByteForByte) {
  // 17,500,001 is 1,068 chunks of 16,384 and a rest of 1,889 bytes, so the last chunk is a partial
  // one.
  const std::string grande = bytesAleatorios(17'500'001, 3);
  cria("dados/grande.bin", grande);
  cria("dados/pequeno.txt", "pequeno");
  ASSERT_TRUE(engine.Backup({caminho("dados/*.*")}, caminho("copia.bkp")));
  // The old file is the longer of the two, so a restore that only wrote over its beginning would
  // leave a tail behind.
  cria("alvo/grande.bin", bytesAleatorios(20'000'000, 4), kData - 1);
  cria("alvo/pequeno.txt", "antigo", kData - 1);
  ASSERT_TRUE(engine.Restore(caminho("copia.bkp"), caminho("alvo")));
  const auto restaurados = conteudo(raiz / "alvo");
  ASSERT_EQ(restaurados.size(), 2u);
  // Compared inside EXPECT_TRUE so that a failure does not print both strings of 17 MB.
  EXPECT_TRUE(restaurados.at("grande.bin") == grande);
  EXPECT_EQ(restaurados.at("pequeno.txt"), "pequeno");
  EXPECT_EQ(DataDosDoArquivo(raiz / "alvo/grande.bin"), kData);
  EXPECT_TRUE(erros.empty());
}

// The handler gets the target name by reference and may change it, even to a folder that does not
// exist yet, or clear the flag to skip the file. Skipping is no failure: Restore still returns
// true.
TEST_F(BackupTest, RestoreFileHandlerRenamesOrVetoes) {
  cria("dados/a.txt", "A");
  cria("dados/b.txt", "B");
  ASSERT_TRUE(engine.Backup({caminho("dados/*.txt")}, caminho("copia.bkp")));
  std::vector<std::int32_t> datas;
  engine.OnRestoreFile = [&](TBackupFile&, std::string& nome, std::int32_t data, bool& restaura) {
    datas.push_back(data);
    if (fs::path(nome).filename() == "a.txt") nome = (raiz / "outro" / "renomeado.txt").string();
    else restaura = false;
  };
  ASSERT_TRUE(engine.Restore(caminho("copia.bkp"), caminho("alvo")));
  // The handler is called for the vetoed file as well, and with the archived date.
  EXPECT_EQ(datas, (std::vector<std::int32_t>{kData, kData}));
  EXPECT_EQ(conteudo(raiz / "outro"), (std::map<std::string, std::string>{{"renomeado.txt", "A"}}));
  EXPECT_TRUE(conteudo(raiz / "alvo").empty());
}

TEST_F(BackupTest, FullPathsAndSubFolders) {
  cria("dados/raiz.txt", "1");
  cria("dados/sub/Relação.TXT", "2");
  // The /S after the mask is part of the string and makes the search go down into subfolders.
  ASSERT_TRUE(engine.Backup({caminho("dados/*.* /S")}, caminho("copia.bkp")));
  EXPECT_EQ(engine.FileCount(), 2);
  // Stored names are CP1252 in lower case.
  EXPECT_NE(readFile(raiz / "copia.bkp").find(testsupport::cp("c:\\dados\\sub\\relação.txt")), std::string::npos);

  ASSERT_TRUE(engine.Restore(caminho("copia.bkp"), caminho("plano")));
  // Without full paths the stored folders are dropped and both files land side by side.
  EXPECT_EQ(conteudo(raiz / "plano"), (std::map<std::string, std::string>{{"raiz.txt", "1"}, {"relação.txt", "2"}}));

  engine.setRestoreFullPath(true);
  ASSERT_TRUE(engine.Restore(caminho("copia.bkp"), caminho("completo")));
  // With full paths the folders are built again below the target, without the drive letter.
  EXPECT_EQ(conteudo(raiz / "completo"),
            (std::map<std::string, std::string>{{"dados/raiz.txt", "1"}, {"dados/sub/relação.txt", "2"}}));
}

TEST_F(BackupTest, ArchiveInformationAndTheFileIdList) {
  cria("dados/a.txt", "12345");
  cria("dados/b.txt", "");
  engine.setBackupTitle("Lumo2009");
  // Adds an entry to the archive that lists each file as name, tab, packed date, equals sign and
  // size. It is not counted as a file: FileCount stays at 2.
  engine.setSaveFileID(true);
  ASSERT_TRUE(engine.Backup({caminho("dados/*.txt")}, caminho("copia.bkp")));
  EXPECT_EQ(engine.FileCount(), 2);

  // A fresh engine without handlers, so a message of its own would go to the scripted dialogs,
  // where the check further down would see it.
  TBackupFile leitor;
  std::vector<std::string> lista;
  std::string titulo;
  leitor.GetArchiveInfo(caminho("copia.bkp"), &lista, titulo);
  EXPECT_EQ(titulo, "Lumo2009");
  EXPECT_EQ(leitor.EntryCount(), 2);
  const std::string data = std::to_string(kData);
  EXPECT_EQ(lista, (std::vector<std::string>{"c:\\dados\\a.txt\t" + data + "=5", "c:\\dados\\b.txt\t" + data + "=0"}));
  const std::string listaTexto = lista[0] + "\r\n" + lista[1] + "\r\n";
  // The list entry is left out of EntryCount but its bytes are part of the total: 5 for a.txt, 0
  // for b.txt and the two lines with their line ends.
  EXPECT_EQ(leitor.TotalSize(), static_cast<std::int64_t>(5 + listaTexto.size()));

  // Without a list only the title is read; the list entry is never restored.
  leitor.GetArchiveInfo(caminho("copia.bkp"), nullptr, titulo);
  EXPECT_EQ(titulo, "Lumo2009");
  ASSERT_TRUE(leitor.Restore(caminho("copia.bkp"), caminho("alvo")));
  EXPECT_EQ(conteudo(raiz / "alvo"), (std::map<std::string, std::string>{{"a.txt", "12345"}, {"b.txt", ""}}));

  // A missing archive gives an empty title and no message.
  leitor.GetArchiveInfo(caminho("nada.bkp"), &lista, titulo);
  // The variable still held "Lumo2009", so the call must have emptied it.
  EXPECT_EQ(titulo, "");
  EXPECT_TRUE(dialogos.shown().empty());
  // Placed after the dialog check, because only GetArchiveInfo is expected to stay silent about a
  // missing archive.
  EXPECT_FALSE(leitor.Restore(caminho("nada.bkp"), caminho("alvo")));
}

TEST_F(BackupTest, StreamsInsteadOfFiles) {
  cria("dados/a.bin", bytesAleatorios(40'000));
  cria("dados/b.txt", std::string(30'000, 'b'));
  std::stringstream fluxo;
  engine.setOutStream(&fluxo);
  engine.setBackupTitle("Lumo2009");
  // Both files together hold 70,000 bytes, far above this limit, yet no disk may be asked for.
  engine.setMaxSize(20'000);  // a stream is one volume whatever its size
  ASSERT_TRUE(engine.Backup({caminho("dados/*.*")}, TBackupFile::kStream));

  std::istringstream entrada(fluxo.str());
  engine.setInStream(&entrada);
  std::string titulo;
  engine.GetArchiveInfo(TBackupFile::kStream, nullptr, titulo);
  EXPECT_EQ(titulo, "Lumo2009");
  // GetArchiveInfo has already read from the stream. Its state is cleared first, as seekg does not
  // move a stream that is in a failed state; Restore then starts again at the first byte.
  entrada.clear();
  entrada.seekg(0);
  ASSERT_TRUE(engine.Restore(TBackupFile::kStream, caminho("alvo")));
  EXPECT_EQ(conteudo(raiz / "alvo"), conteudo(raiz / "dados"));
}

TEST_F(BackupTest, ReadsHandMadeArchivesOfBothKinds) {
  // The lengths 8 and 4 are given because the first block contains zero bytes. Its literal is
  // split before "abc" since a hex escape would otherwise take those letters as further digits.
  const std::string texto = "Relação anual de informações sociais " + std::string(300, '=');
  // "abcabcabc" in one LZRW1-KH block and a stored block, behind the area length.
  const std::string bloco1("\x40\x10\x00" "abc\x00\x33", 8), bloco2("\x80xyz", 4);
  // The EC2 entry mixes a compressed and a stored chunk and closes with an end mark. The ECS
  // entries have none: an area length says where they end, here 8 for the two block lengths plus 8
  // + 4 for the blocks, 20 in all, and 0 for the empty file. The header total of 0 shows that
  // restoring does not rely on it.
  const auto arquivo = ArquivoManual()
                           .cabecalho("Lumo2003", 0, 3)
                           .entrada("c:\\lumo\\dados\\atual.txt").ec2().comprimido(texto.substr(0, 100))
                           .guardado(texto.substr(100)).fim()
                           .entrada("c:\\lumo\\dados\\antigo.txt").cru(std::string("ECS\0", 4))
                           .inteiro(static_cast<std::int32_t>(8 + bloco1.size() + bloco2.size()))
                           .inteiro(static_cast<std::int32_t>(bloco1.size())).cru(bloco1)
                           .inteiro(static_cast<std::int32_t>(bloco2.size())).cru(bloco2)
                           .entrada("c:\\lumo\\dados\\vazio.txt").cru(std::string("ECS\0", 4)).inteiro(0)
                           .fim();
  arquivo.grava(raiz / "manual.bkp");
  std::string titulo;
  engine.GetArchiveInfo(caminho("manual.bkp"), nullptr, titulo);
  EXPECT_EQ(titulo, "Lumo2003");
  ASSERT_TRUE(engine.Restore(caminho("manual.bkp"), caminho("alvo")));
  EXPECT_EQ(conteudo(raiz / "alvo"),
            (std::map<std::string, std::string>{{"atual.txt", texto}, {"antigo.txt", "abcabcabcxyz"}, {"vazio.txt", ""}}));
  EXPECT_EQ(DataDosDoArquivo(raiz / "alvo/antigo.txt"), kData);
}

} // namespace
