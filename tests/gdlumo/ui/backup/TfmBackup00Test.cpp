// The backup window: what it saves and under which title, the save dialog,
// the engine's errors, volumes spread over diskettes by the room on each,
// and Cancel while it runs.
#include "CopiaTeste.h"

#include "gdlumo/ui/backup/CopiaSeguranca.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>

using namespace gdlumo;
using namespace gdlumo_test;
using platform::table::Database;

namespace {

const QString kSucesso = QString::fromUtf8("Gravação da cópia bem sucedida.");

std::vector<std::string> Nomes(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

class TfmBackup00Test : public CopiaTeste {
protected:
  void SetUp() override { Preenche(dados, 3, 4, "GUARDADO"); }

  // A diskette drive A: whose disks are kept on a shelf between changes.
  void DriveA(std::uint64_t capacidade) {
    drive = programa.pasta() / "a";
    fs::create_directories(drive);
    platform::DriveTable::instance().setDrive('A', {drive, platform::DriveType::Removable, capacidade});
  }
  // The disk in the drive goes to the shelf under the next number.
  void GuardaDisco() {
    const fs::path disco = programa.pasta() / "discos" / std::to_string(++discos);
    fs::create_directories(disco);
    for (const auto& e : fs::directory_iterator(drive)) fs::rename(e.path(), disco / e.path().filename());
  }
  // The disk of that number from the shelf goes into the drive.
  void PoeDisco(int numero) {
    fs::remove_all(drive);
    fs::create_directories(drive);
    for (const auto& e : fs::directory_iterator(programa.pasta() / "discos" / std::to_string(numero)))
      fs::copy_file(e.path(), drive / e.path().filename());
  }

  fs::path drive;
  int discos = 0;
};

TEST_F(TfmBackup00Test, SavesTheThreeTablesUnderTheTitleOfTheYear) {
  const auto antes = Declaracoes();
  Grava(programa.dados() / "copia");
  ASSERT_EQ(dialogos.texts(), QStringList{kSucesso});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Information);
  ASSERT_EQ(dialogos.fileRequests().size(), 1u);
  const auto& pedido = dialogos.fileRequests()[0];
  EXPECT_EQ(pedido.kind, platform::FileRequest::Kind::Save);
  EXPECT_EQ(pedido.title, QString::fromUtf8("Cópia de Segurança"));
  EXPECT_EQ(pedido.fileName, "Lumo2009_backup.bkp");
  EXPECT_EQ(pedido.filter, "Backup GDLUMO (BKP) (*.BKP *.bkp)");
  EXPECT_EQ(pedido.defaultSuffix, "BKP");
  // The window asks its own question over an archive there, not the dialog.
  EXPECT_FALSE(pedido.confirmOverwrite);
  EXPECT_TRUE(pedido.callerConfirmsOverwrite);

  const fs::path arquivo = programa.dados() / "copia.BKP";
  TBackupFile motor;
  std::string titulo;
  motor.GetArchiveInfo(arquivo.string(), nullptr, titulo);
  EXPECT_EQ(titulo, "Lumo2009");
  const fs::path saida = programa.pasta() / "saida";
  ASSERT_TRUE(motor.Restore(arquivo.string(), saida.string()));
  EXPECT_EQ(Nomes(saida), (std::vector<std::string>{"bd8emp.db", "bd8resp.db", "bd8vinc.db"}));
  const Database copia("SAIDA", saida);
  for (const char* t : {"Bd8emp", "Bd8vinc", "bd8resp"}) EXPECT_EQ(LinhasDe(copia, t), antes.at(t)) << t;

}

// An archive there is replaced only by a clear choice: the question names
// when it was made and Enter answers No, which offers the dialog again where
// the clerk was; only Yes replaces it.
TEST_F(TfmBackup00Test, AnArchiveThereIsReplacedOnlyAfterAQuestionWhoseDefaultIsNo) {
  const fs::path pasta = programa.pasta() / "copias";
  fs::create_directories(pasta);
  const fs::path arquivo = pasta / "Lumo2009_backup.bkp";
  Grava(arquivo);
  const std::string primeira = testsupport::readFile(arquivo);
  const QDateTime feita = QFileInfo(QString::fromStdString(arquivo.string())).lastModified();
  const QString pergunta = QString::fromUtf8("C:\\copias\\Lumo2009_backup.bkp já existe: é a cópia de segurança "
                                             "gravada em %1 às %2.\nDeseja substituí-la?")
                               .arg(feita.toString("dd/MM/yyyy"), feita.toString("HH:mm"));
  Preenche(dados, 1, 1, "NOVA");

  // No, then the dialog cancelled: nothing written.
  dialogos.clear();
  dialogos.answer(platform::Result::No);
  dialogos.answerFile(QString::fromStdString(arquivo.string()));
  dialogos.answerFile(std::nullopt);
  Grava(arquivo);
  ASSERT_EQ(dialogos.texts(), QStringList{pergunta});
  const auto& caixa = dialogos.shown()[0];
  EXPECT_EQ(caixa.buttons, platform::Button::Yes | platform::Button::No);
  EXPECT_EQ(caixa.defaultButton, platform::Button::No);
  EXPECT_EQ(caixa.type, platform::DialogType::Warning);
  ASSERT_EQ(dialogos.fileRequests().size(), 2u);
  EXPECT_EQ(fs::path(dialogos.fileRequests()[1].folder.toStdString()), pasta);
  EXPECT_EQ(dialogos.fileRequests()[1].fileName, "Lumo2009_backup.bkp");
  EXPECT_TRUE(testsupport::readFile(arquivo) == primeira);

  // Yes replaces it.
  dialogos.clear();
  dialogos.answer(platform::Result::Yes);
  Grava(arquivo);
  EXPECT_EQ(dialogos.texts(), (QStringList{pergunta, kSucesso}));
  EXPECT_FALSE(testsupport::readFile(arquivo) == primeira);
}

// The dialog never opens in the data folder it protects: the home folder at
// first, then the folder of the last archive written, unless that was the
// data folder.
TEST_F(TfmBackup00Test, TheDialogProposesAFolderOutsideTheDataFolder) {
  const fs::path pasta = programa.pasta() / "pendrive";
  fs::create_directories(pasta);
  struct Caso {
    fs::path gravado;  // the archive written after the dialog was seen
    fs::path proposta;
  } casos[] = {
      {programa.dados() / "Lumo2009_backup.bkp", QDir::homePath().toStdString()},
      {pasta / "a.bkp", QDir::homePath().toStdString()},
      {programa.dados() / "b.bkp", pasta},
      {pasta / "c.bkp", QDir::homePath().toStdString()},
      {pasta / "d.bkp", pasta},
  };
  LembraPastaCopia({});
  for (const Caso& c : casos) {
    dialogos.clear();
    Grava(c.gravado);
    ASSERT_EQ(dialogos.fileRequests().size(), 1u);
    EXPECT_EQ(fs::path(dialogos.fileRequests()[0].folder.toStdString()), c.proposta) << c.gravado;
    EXPECT_NE(fs::path(dialogos.fileRequests()[0].folder.toStdString()), programa.dados());
  }
}

TEST_F(TfmBackup00Test, TheEnginesErrorIsShownInBrackets) {
  Grava(programa.pasta() / "nao-existe" / "Lumo2009_backup.bkp");
  ASSERT_EQ(dialogos.texts(),
            QStringList{QString::fromUtf8("Ocorreu um erro durante o processo de backup: [Cannot write to archive].")});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
}

// An archive the disk takes no more of (a file-size limit stands for a full
// disk), or one there that is not to be replaced (read-only, another name on
// the disk), is told as what it is, naming the archive and that the one
// there was kept, which it was; no text of the engine's own.
TEST_F(TfmBackup00Test, AFullDiskOrAnArchiveNotToBeReplacedIsToldAndTheEarlierKept) {
  const fs::path pasta = programa.pasta() / "copias";
  fs::create_directories(pasta);
  const fs::path arquivo = pasta / "Lumo2009_backup.bkp", outroNome = programa.pasta() / "outro.bkp";
  const QString alvo = QString::fromUtf8("C:\\copias\\Lumo2009_backup.bkp");
  rlimit livre{};
  ::getrlimit(RLIMIT_FSIZE, &livre);
  const struct {
    const char* nome;
    std::function<void()> prepara, desfaz;
    QString texto;
  } casos[] = {
      {"full disk",
       [&] {
         rlimit cheio = livre;
         cheio.rlim_cur = 200;
         ::setrlimit(RLIMIT_FSIZE, &cheio);
       },
       [&] { ::setrlimit(RLIMIT_FSIZE, &livre); },
       QString::fromUtf8("Não há espaço suficiente no disco para gravar o arquivo ") + alvo +
           QString::fromUtf8(". O arquivo que já havia com esse nome foi mantido como estava. Libere espaço no disco "
                             "e tente novamente.")},
      {"read-only", [&] { fs::permissions(arquivo, fs::perms::owner_read | fs::perms::group_read); },
       [&] { fs::permissions(arquivo, fs::perms::owner_read | fs::perms::owner_write); },
       QString::fromUtf8("Não foi possível gravar o arquivo ") + alvo +
           QString::fromUtf8(": o arquivo é somente leitura. O arquivo que já havia com esse nome foi mantido como "
                             "estava. Libere a gravação do arquivo ou grave com outro nome.")},
      {"hard link", [&] { fs::create_hard_link(arquivo, outroNome); }, [&] { fs::remove(outroNome); },
       QString::fromUtf8("Não foi possível gravar o arquivo ") + alvo +
           QString::fromUtf8(": o arquivo tem mais de um nome no disco (vínculos), e gravá-lo separaria esses nomes. "
                             "O arquivo que já havia com esse nome foi mantido como estava. Grave com outro nome.")},
  };
  const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    testsupport::writeFile(arquivo, "a anterior");
    fs::permissions(arquivo, fs::perms::owner_read | fs::perms::owner_write);
    dialogos.clear();
    dialogos.answer(platform::Result::Yes);  // "... já existe ... Deseja substituí-la?"
    c.prepara();
    Grava(arquivo);
    c.desfaz();
    ASSERT_EQ(dialogos.texts().size(), 2) << dialogos.texts().join("|").toStdString();
    EXPECT_EQ(dialogos.texts()[1].toStdString(), c.texto.toStdString());
    EXPECT_EQ(dialogos.shown()[1].type, platform::DialogType::Error);
    EXPECT_EQ(testsupport::readFile(arquivo), "a anterior");
    EXPECT_EQ(fs::hard_link_count(arquivo), 1u);
    EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"Lumo2009_backup.bkp"});
  }
  std::signal(SIGXFSZ, sinal);
}

// The archive spreads over as many diskettes as the room on each asks for; a
// drive without a disk says so and asks again. The restore asks for them in
// turn and gives the tables back row for row.
TEST_F(TfmBackup00Test, VolumesFollowTheRoomOnEachDiskAndRestoreInTurn) {
  Preenche(dados, 30, 100, "DISQUETES");
  const auto antes = Declaracoes();
  DriveA(60'000);
  bool semDisco = true;
  dialogos.aoMostrar = [&](const QString& texto) {
    if (!texto.startsWith(QString::fromUtf8("Insira o volume n° "))) return;
    if (fs::exists(drive)) GuardaDisco();
    if (semDisco) fs::remove_all(drive);
    else fs::create_directories(drive);
    semDisco = false;
  };
  Grava(drive / "Lumo2009_backup.bkp");
  GuardaDisco();
  const QStringList textos = dialogos.texts();
  ASSERT_GE(discos, 3) << textos.join("|").toStdString();
  QStringList esperados = {QString::fromUtf8("Insira o volume n° 2"), QStringLiteral("Unidade nao esta preparada.")};
  for (int v = 2; v <= discos; ++v) esperados << QString::fromUtf8("Insira o volume n° %1").arg(v);
  esperados << kSucesso;
  EXPECT_EQ(textos, esperados);
  EXPECT_EQ(dialogos.shown()[1].type, platform::DialogType::Custom);
  for (int d = 1; d <= discos; ++d)
    EXPECT_LT(fs::file_size(programa.pasta() / "discos" / std::to_string(d) /
                            (d == 1 ? std::string("Lumo2009_backup.bkp") : "Lumo2009_backup.00" + std::to_string(d))),
              40'000u)
        << d;

  Preenche(dados, 1, 1, "ATUAL");
  PoeDisco(1);
  dialogos.clear();
  dialogos.aoMostrar = [&](const QString& texto) {
    if (texto.startsWith(QString::fromUtf8("Insira o volume n° ")))
      PoeDisco(texto.mid(QString::fromUtf8("Insira o volume n° ").size()).toInt());
  };
  Restaura(drive / "Lumo2009_backup.bkp");
  EXPECT_EQ(dialogos.texts().size(), discos + 1);
  EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8("Restauração da cópia bem sucedida."));
  EXPECT_EQ(Declaracoes(), antes);
}

// Less room than one chunk needs: every disk ends at once and the next is
// asked for, until the user cancels; nothing is reported as saved.
TEST_F(TfmBackup00Test, TooLittleRoomAsksForDisksUntilCancelled) {
  DriveA(30'000);
  dialogos.aoMostrar = [&](const QString& texto) {
    if (texto.startsWith(QString::fromUtf8("Insira o volume n° "))) GuardaDisco();
  };
  dialogos.answer(platform::Result::Ok);
  dialogos.answer(platform::Result::Cancel);
  Grava(drive / "Lumo2009_backup.bkp");
  EXPECT_EQ(dialogos.texts(),
            (QStringList{QString::fromUtf8("Insira o volume n° 2"), QString::fromUtf8("Insira o volume n° 3")}));
}

// Yes to the question stops the backup: no archive under its name, nothing
// reported; the window waited for the run to return.
TEST_F(TfmBackup00Test, CancelYesStopsTheBackup) {
  Preenche(dados, 20, 600, "GRANDE");
  TfmBackup00 janela;
  bool clicou = false, visivelDepois = false;
  DiscoLento(janela, clicou);
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (clicou || !janela.Motor().IsBusy()) return;
    clicou = true;
    dialogos.answer(platform::Result::Yes);
    janela.bbCancel()->click();
    visivelDepois = janela.isVisible();
  });
  vigia.start(0);
  janela.show();
  const auto antes = Nomes(programa.dados());
  dialogos.answerFile(QString::fromStdString((programa.dados() / "Lumo2009_backup.bkp").string()));
  janela.bbAction()->click();
  ASSERT_TRUE(clicou);
  EXPECT_TRUE(visivelDepois);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Cancelar o processo de Backup ?")});
  EXPECT_EQ(Nomes(programa.dados()), antes);
}

} // namespace
