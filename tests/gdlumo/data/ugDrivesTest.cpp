/*
 * Checks the drive helpers against a made-up drive table whose drives are folders in a temporary
 * directory. A missing folder stands for an empty drive, so creating it puts a diskette in. User
 * prompts go to scripted dialogs, which give queued answers and record what was shown. The later
 * tests look for files on the diskettes A and B or, for other letters, in the program's Transmite
 * folder.
 */
#include "gdlumo/data/ugDrives.h"

#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gdlumo;
using namespace platform;
namespace fs = std::filesystem;

namespace {

// A diskette that goes into the drive while a prompt is open.
class DialogosComAcao : public ScriptedDialogs {
public:
  // Runs the action before the base class answers, so the code under test finds the change when it
  // probes the drive after the prompt.
  int message(const MessageRequest& r) override {
    // shown() holds the earlier prompts, so with quando at 2 the action runs while one is recorded
    // and the second is being answered.
    if (acao && shown().size() + 1 == quando) acao();
    return ScriptedDialogs::message(r);
  }
  std::function<void()> acao;
  // Counts from 1; 0 matches no prompt and leaves the action off.
  size_t quando = 0;
};

// The drive table and the program folder belong to the process, so TearDown puts both back before
// tmp and its folders go away. A test may replace the table without restoring it.
class ugDrives : public ::testing::Test {
protected:
  void SetUp() override {
    programaAntes = programFolder();
    setProgramFolder(tmp / "prog");
    fs::create_directories(tmp / "prog");
    fs::create_directories(tmp / "a");
    fs::create_directories(tmp / "c");
    DriveTable::instance().set({
        {'A', Drive{tmp / "a", DriveType::Removable, 1457664}},
        {'B', Drive{tmp / "b", DriveType::Removable, 0}},  // empty drive: no folder
        {'C', Drive{tmp / "c", DriveType::Fixed, 0}},
    });
  }
  void TearDown() override {
    DriveTable::instance().reset();
    setProgramFolder(programaAntes);
  }
  fs::path transmite() const { return tmp / "prog" / "Transmite"; }

  testsupport::TempDir tmp;
  fs::path programaAntes;
};

} // namespace

// The letter and the type must both fit: a removable D, a fixed A and a removable C are left out.
TEST_F(ugDrives, OnlyRemovableAAndBAndAFixedCAreOffered) {
  using Tabela = std::map<char, Drive>;
  const struct { Tabela tabela; std::vector<std::string> letras; } casos[] = {
      {{{'A', {tmp / "a", DriveType::Removable, 0}}, {'C', {tmp / "c", DriveType::Fixed, 0}}}, {"A", "C"}},
      {{{'A', {tmp / "a", DriveType::Removable, 0}}, {'B', {tmp / "b", DriveType::Removable, 0}},
        {'C', {tmp / "c", DriveType::Fixed, 0}}, {'D', {tmp / "c", DriveType::Removable, 0}}},
       {"A", "B", "C"}},
      {{{'A', {tmp / "a", DriveType::Fixed, 0}}, {'C', {tmp / "c", DriveType::Removable, 0}}}, {}},
      {{}, {}},
  };
  for (const auto& c : casos) {
    DriveTable::instance().set(c.tabela);
    // The leftover entry shows that the list is emptied first, even when no drive is offered.
    std::vector<std::string> letras{"Z"};
    ListaDrivesDisponiveis(letras);
    EXPECT_EQ(letras, c.letras);
  }
}

TEST_F(ugDrives, DiskPresenceAndSize) {
  // Letters count in either case. A letter without a disk has size -1, whereas a character that is
  // no letter has size 0.
  const struct { char letra; bool presente; std::int64_t tamanho; } casos[] = {
      {'A', true, 1457664}, {'a', true, 1457664}, {'B', false, -1},
      {'Z', false, -1},     {'1', false, 0},      {':', false, 0},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(DiscoPresente(c.letra), c.presente) << c.letra;
    EXPECT_EQ(ObtemTamanhoDisco(c.letra), c.tamanho) << c.letra;
  }
  // C was set up with size 0, so no fixed figure can be expected here.
  EXPECT_GT(ObtemTamanhoDisco('C'), 0);  // the file system's own figure
}

TEST_F(ugDrives, WaitingForADiskette) {
  {
    // With the diskette already in, nothing is asked.
    ScriptedDialogs d;
    EXPECT_TRUE(AguardaDisquete('A'));
    EXPECT_TRUE(d.shown().empty());
  }
  const QString pedido = QString::fromUtf8("Disquete com problema ou não há disquete no drive B:");
  {
    ScriptedDialogs d;  // OK, then Cancel and No, then Cancel and Yes
    // OK probes the empty drive and asks again. Cancel asks for confirmation: No returns to the
    // request, Yes gives up with false. That makes three requests and two confirmations.
    for (int r : {Result::Ok, Result::Cancel, Result::No, Result::Cancel, Result::Yes}) d.answer(r);
    EXPECT_FALSE(AguardaDisquete('B'));
    EXPECT_EQ(d.texts(), (QStringList{pedido, pedido, "Deseja interromper?", pedido, "Deseja interromper?"}));
    EXPECT_EQ(d.shown()[0].type, DialogType::Information);
    EXPECT_EQ(d.shown()[0].buttons, Button::Ok | Button::Cancel);
    EXPECT_EQ(d.shown()[2].buttons, Button::Yes | Button::No);
  }
  {
    DialogosComAcao d;  // the diskette goes in while the second prompt is open
    // The first prompt is accepted with the drive still empty, so a second one must follow; the
    // folder b then exists and the wait ends.
    d.quando = 2;
    d.acao = [&] { fs::create_directories(tmp / "b"); };
    EXPECT_TRUE(AguardaDisquete('B'));
    EXPECT_EQ(d.shown().size(), 2u);
  }
}

// Unlike AguardaDisquete, SolicitaDisquete asks before it looks, because a diskette already in the
// drive may be the wrong volume.
TEST_F(ugDrives, AskingForAVolume) {
  const QString pedido = "Insira o disquete # 2\rno drive A:";
  {
    ScriptedDialogs d;  // asked once even with the diskette in
    EXPECT_TRUE(SolicitaDisquete('A', 2));
    EXPECT_EQ(d.texts(), QStringList{pedido});
    EXPECT_EQ(d.shown()[0].type, DialogType::Information);
    EXPECT_EQ(d.shown()[0].buttons, Button::Ok | Button::Cancel);
  }
  {
    // Answering No to the interruption doesn't bring the request back when the drive has a disk.
    ScriptedDialogs d;  // Cancel, then No: the drive is probed and answers
    d.answer(Result::Cancel);
    d.answer(Result::No);
    EXPECT_TRUE(SolicitaDisquete('A', 2));
    EXPECT_EQ(d.texts(), (QStringList{pedido, "Deseja interromper?"}));
  }
  {
    ScriptedDialogs d;  // empty drive: asked again until the user gives up
    for (int r : {Result::Ok, Result::Ok, Result::Cancel, Result::Yes}) d.answer(r);
    EXPECT_FALSE(SolicitaDisquete('B', 12));
    const QString b = "Insira o disquete # 12\rno drive B:";
    EXPECT_EQ(d.texts(), (QStringList{b, b, b, "Deseja interromper?"}));
  }
}

// On a diskette a file such as LUMO2024.R01 is enough, but the delivery folder needs a .dec file,
// in either case. The steps build on each other, so their order matters.
TEST_F(ugDrives, FilesOnTheDisketteOrInTheDeliveryFolder) {
  using testsupport::writeFile;
  const int normal = Atributo::Arquivo;
  // Empty places first.
  EXPECT_FALSE(ExisteArquivoDeclaracao('A', normal));
  EXPECT_FALSE(ExisteArquivoDeclaracao('C', normal));  // no delivery folder yet
  EXPECT_FALSE(ExisteArquivoDeclaracao('B', normal));  // no diskette

  writeFile(tmp / "a" / "LUMO2024.R01", "x");
  writeFile(tmp / "c" / "raiz.dec", "x");  // the root of C: is not the delivery folder
  fs::create_directories(transmite());
  writeFile(transmite() / "leia.txt", "x");
  EXPECT_TRUE(ExisteArquivoDeclaracao('A', normal));
  EXPECT_TRUE(ExisteArquivoDeclaracao('a', normal));
  EXPECT_FALSE(ExisteArquivoDeclaracao('C', normal));
  writeFile(transmite() / "DECL01.DEC", "x");
  EXPECT_TRUE(ExisteArquivoDeclaracao('C', normal));
  // D isn't in the drive table: letters other than A and B lead to the delivery folder.
  EXPECT_TRUE(ExisteArquivoDeclaracao('D', normal));

  // Names match without regard to case and may hold wildcards. A name with a path in it is refused
  // even where it leads to an existing file, as both relative paths here do.
  const struct { char letra; const char* nome; bool existe; } casos[] = {
      {'C', "DECL01.DEC", true}, {'C', "decl01.dec", true}, {'C', "raiz.dec", false},
      {'X', "DECL01.DEC", true}, {'A', "LUMO2024.R01", true}, {'A', "lumo2024.r01", true},
      {'A', "DECL01.DEC", false}, {'B', "LUMO2024.R01", false}, {'A', "LUMO*.R0?", true},
      {'C', "../Transmite/DECL01.DEC", false}, {'A', "..\\prog\\Transmite\\DECL01.DEC", false},
      {'C', "", false}, {'C', "..", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ExisteArquivo(c.letra, normal, c.nome), c.existe) << c.letra << " " << c.nome;
}

// The mask says which kinds of entry count besides plain files, and the answer is true from two
// entries on.
TEST_F(ugDrives, SeveralEntriesCountByTheirAttributes) {
  using testsupport::writeFile;
  const int normal = Atributo::Arquivo;
  writeFile(tmp / "a" / "um.txt", "x");
  EXPECT_FALSE(ContemVariosArquivos('A', normal));
  writeFile(tmp / "a" / ".oculto", "x");
  fs::create_directories(tmp / "a" / "pasta");
  // Three entries now, but the hidden file and the folder stay out of the count under the plain
  // mask.
  EXPECT_FALSE(ContemVariosArquivos('A', normal));
  EXPECT_TRUE(ContemVariosArquivos('A', normal | Atributo::Oculto));
  EXPECT_TRUE(ContemVariosArquivos('A', normal | Atributo::Pasta));
  EXPECT_TRUE(ContemVariosArquivos('A', Atributo::Qualquer));
  writeFile(tmp / "a" / "dois.txt", "x");
  EXPECT_TRUE(ContemVariosArquivos('A', normal));
  EXPECT_FALSE(ContemVariosArquivos('B', Atributo::Qualquer));
  // Folders and hidden entries alone do not make a declaration present.
  fs::create_directories(transmite() / "sub.dec");
  // The name ends in .dec, but a folder counts only when the mask asks for folders.
  EXPECT_FALSE(ExisteArquivoDeclaracao('C', normal));
  EXPECT_TRUE(ExisteArquivoDeclaracao('C', Atributo::Pasta));
}

// A dialog that looks for a declaration file opens on the diskette when one
// answers, else in the delivery folder once the program has one, else at
// the root of C:.
TEST_F(ugDrives, DeclarationFilesAreLookedForOnTheDisketteOrInTheDeliveryFolder) {
  const struct {
    const char* caso;
    bool disquete, entrega;
    fs::path pasta;
  } casos[] = {
      {"nothing", false, false, tmp / "c"},
      {"delivery folder", false, true, transmite()},
      {"diskette", true, true, tmp / "a"},
  };
  // The rows depend on their order: the delivery folder made for the second stays for the third,
  // which so proves that the diskette comes first.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Folder b is never created in this test, so pointing A at it gives an empty drive.
    DriveTable::instance().set({
        {'A', Drive{tmp / (c.disquete ? "a" : "b"), DriveType::Removable, 1457664}},
        {'C', Drive{tmp / "c", DriveType::Fixed, 0}},
    });
    if (c.entrega) fs::create_directories(transmite());
    EXPECT_EQ(PastaProcuraDeclaracao(), c.pasta);
  }
}
