// The repair window over a real program folder and the real engine (its
// services run in the service program): a repaired declaration leaves only
// its .FDB, with every row, and the log lines in their order; a cancel
// during the backup or the restore, a missing or locked file, and a restored
// file that cannot take the place all leave the declaration's file as it
// was.

#include "ManutencaoTeste.h"
#include "tests/platform/firebird/ArquivosRecusados.h"

#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbHeaderPage.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/wizards/manutencao/FRepararBanco.h"
#include "vesk2010/wizards/manutencao/GradeCatalogo.h"
#include "vesk2010/wizards/manutencao/ReparoBanco.h"
#include "vesk2010/model/trabalho/PastaTrabalho.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>

using namespace testsupport;
using namespace manutencaoteste;
using vesk::TFoRepararBanco;

namespace {

const char* const kTraco = "--------------------------------------------";
const char* const kNi = "11222333000181";

// Makes the folder refuse to create, remove or rename its entries (the
// files in it can still be written), or undoes it; false when this system
// does not allow it.
bool TravaPasta(const fs::path& pasta, bool trava) {
  if (::geteuid() != 0) return ::chmod(pasta.c_str(), trava ? 0555 : 0755) == 0;
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = trava ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

ino_t Inode(const fs::path& p) {
  struct stat s {};
  return ::stat(p.c_str(), &s) == 0 ? s.st_ino : 0;
}

class Reparo : public ::testing::Test {
protected:
  void SetUp() override {
    arquivo = CriaDeclaracao(bancos.Dados(), kNi, "2009", "EMPRESA A REPARAR", 300);
    caminho = bancos.Dados() / arquivo;
    antes = Conteudo(caminho);
    inode = Inode(caminho);
  }

  std::unique_ptr<TFoRepararBanco> Janela() {
    auto j = std::make_unique<TFoRepararBanco>(nullptr);
    EXPECT_TRUE(j->AbreConsulta());
    MostraAtiva(j.get());
    return j;
  }

  static QStringList Log(TFoRepararBanco& j) { return j.Memo1()->toPlainText().split(QLatin1Char('\n')); }

  // The lines in this order, others between them allowed.
  static void EmOrdem(const QStringList& log, const QStringList& esperadas) {
    int i = 0;
    for (const QString& l : log)
      if (i < esperadas.size() && l == esperadas[i]) ++i;
    EXPECT_EQ(i, esperadas.size()) << "missing from the log: " << esperadas.value(i).toStdString() << "\nlog:\n"
                                   << log.join(QLatin1Char('\n')).toStdString();
  }

  // The work folder of a repair, beside the file.
  fs::path Trabalho() const { return bancos.Dados() / ("." + arquivo + ".reparo.trabalho"); }
  std::string Base() const { return arquivo.substr(0, arquivo.size() - 4); }

  // Each line the log gets, in order, as the window shows it (lines that
  // came together are shown together).
  static void ACadaLinha(TFoRepararBanco& j, std::function<void(const QString&)> faz) {
    auto vistas = std::make_shared<int>(0);
    QObject::connect(j.Memo1(), &QPlainTextEdit::textChanged, &j, [&j, vistas, faz] {
      const QTextDocument* d = j.Memo1()->document();
      for (QTextBlock b = d->findBlockByNumber(*vistas); b.isValid(); b = b.next()) faz(b.text());
      *vistas = d->blockCount();
    });
  }

  // "&Fechar" at the first engine line after that step's title.
  static void CancelaNaEtapa(TFoRepararBanco& j, const char* etapa) {
    auto naEtapa = std::make_shared<bool>(false);
    ACadaLinha(j, [&j, naEtapa, etapa](const QString& linha) {
      if (linha == QString::fromUtf8(etapa)) *naEtapa = true;
      else if (*naEtapa && linha.startsWith(QStringLiteral("gbak:")) && !j.Cancelado()) j.BitBtn2()->click();
    });
  }

  // The declaration's file is the same file with the same content.
  void Intocado() {
    EXPECT_EQ(Inode(caminho), inode);
    EXPECT_EQ(Conteudo(caminho), antes);
  }

  BancosVesk bancos;
  std::string arquivo;
  fs::path caminho;
  std::map<std::string, std::string> antes;
  ino_t inode = 0;
};

TEST_F(Reparo, TheRepairedFileAloneStaysWithEveryRowAndTheLogTellsEachStep) {
  auto j = Janela();
  ASSERT_EQ(j->DBGrDeclaracao()->rowCount(), 1);
  EXPECT_EQ(j->DBGrDeclaracao()->item(0, 0)->text(), QStringLiteral("11.222.333/0001-81"));
  EXPECT_EQ(j->DBGrDeclaracao()->item(0, 1)->text(), QStringLiteral("2009"));
  EXPECT_EQ(j->DBGrDeclaracao()->item(0, 2)->text(), QStringLiteral("EMPRESA A REPARAR"));
  ASSERT_TRUE(j->OKBtn()->isEnabled());
  // The program's folder on drive D:, as at a start.
  platform::DriveTable::instance().set({{'D', platform::Drive{platform::programFolder(), platform::DriveType::Fixed, 0}}});
  struct SemUnidades {
    ~SemUnidades() { platform::DriveTable::instance().reset(); }
  } semUnidades;
  Clica(j->OKBtn());
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join('\n').toStdString();
  EXPECT_TRUE(j->OKBtn()->isEnabled());

  const QStringList log = Log(*j);
  ASSERT_FALSE(log.isEmpty());
  // The file as the clerk knows it, in drive-letter form, here and in the
  // engine's lines.
  const QString relativo = QString::fromStdString(fs::relative(caminho, platform::programFolder()).string());
  const QString comUnidade = QStringLiteral("D:\\") + QString(relativo).replace(u'/', u'\\');
  EXPECT_EQ(log.front(), QStringLiteral("ARQUIVO: ") + comUnidade.toUpper());
  const QString t = QString::fromLatin1(kTraco);
  EmOrdem(log, {t, QStringLiteral("Iniciando validação"), t, QStringLiteral("procurando registros corrompidos ..."),
                QStringLiteral("validando estrutura de páginas ..."), QString(), t, QStringLiteral("Iniciando cópia"), t,
                QStringLiteral("gbak:preparando o banco %1 para backup").arg(comUnidade),
                QStringLiteral("gbak:escrevendo domínios "), QString(), t, QStringLiteral("Iniciando restauração"), t,
                QStringLiteral("gbak:terminando... fechando... "), QStringLiteral("Concluído.")});
  EXPECT_EQ(log.back(), QStringLiteral("Concluído."));
  // The items and the beneficiaries.
  EXPECT_EQ(log.filter(QStringLiteral("gbak:300 registros escritos")).size(), 2);
  EXPECT_EQ(log.filter(QStringLiteral("gbak:   300 registros restaurados")).size(), 2);
  EXPECT_TRUE(log.filter(QStringLiteral("readied database")).isEmpty());
  // Every line the engine gives on a declaration reads in Portuguese: none
  // is left in English, nor given as the engine's own text.
  for (const char* ingles : {"activating and creating deferred index", "fixing views dbkey length",
                             "updating ownership of packages", "adding missing privileges",
                             "adjusting system generators", "adjusting the ONLINE and FORCED WRITES flags"})
    EXPECT_TRUE(log.filter(QLatin1String(ingles)).isEmpty()) << ingles;
  EXPECT_TRUE(log.filter(QStringLiteral("mensagem do banco de dados")).isEmpty()) << log.join('\n').toStdString();
  EXPECT_EQ(log.filter(QStringLiteral("gbak:ajustando os indicadores ONLINE e FORCED WRITES")).size(), 1);
  EXPECT_TRUE(log.filter(QString::fromStdString(bancos.Dados().string())).isEmpty()) << log.join('\n').toStdString();

  // Only the .FDB stays, a new file with every row of the old one.
  EXPECT_EQ(Arquivos(bancos.Dados()), (std::vector<std::string>{arquivo, "VESK2010PD.FDB", "Vesk.FDB"}));
  EXPECT_NE(Inode(caminho), inode);
  EXPECT_EQ(Conteudo(caminho), antes);
  const platform::fb::OutsideDatabaseCheck guarda =
      platform::fb::verifyOutsideDatabase(caminho.string(), platform::fb::verificationTimeFor(caminho.string()));
  EXPECT_TRUE(guarda.sound()) << guarda.detail;
  EXPECT_EQ(guarda.header.pageBuffers, 500u);

  // A double click on the row repairs it again.
  QTableWidget* g = j->DBGrDeclaracao();
  const QPoint ponto = g->visualItemRect(g->item(0, 0)).center();
  // (the first press of a double click, then the second)
  Clica(g->viewport(), ponto);
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
  Processa();
  EXPECT_EQ(Log(*j).filter(QStringLiteral("ARQUIVO: ")).size(), 2);
  EXPECT_EQ(Log(*j).back(), QStringLiteral("Concluído."));
  EXPECT_EQ(Conteudo(caminho), antes);
}

// "&Fechar" while the engine writes the backup or the restore: the service
// stops, the window closes, and the declaration's file is the one it was.
TEST_F(Reparo, ACancelDuringTheBackupOrTheRestoreLeavesTheFileAsItWas) {
  for (const char* etapa : {"Iniciando cópia", "Iniciando restauração"}) {
    SCOPED_TRACE(etapa);
    auto j = Janela();
    CancelaNaEtapa(*j, etapa);
    Clica(j->OKBtn());
    EXPECT_TRUE(j->Cancelado());
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(j->result(), QDialog::Rejected);
    EXPECT_TRUE(bancos.dialogos.texts().isEmpty());
    EXPECT_FALSE(Log(*j).contains(QStringLiteral("Concluído.")));
    Intocado();
    // What the run made stays in its own folder until the next start or
    // repair (which took the first run's folder away before making its own).
    if (std::string(etapa) == "Iniciando restauração") EXPECT_TRUE(fs::exists(Trabalho() / (Base() + ".GBK")));
    else EXPECT_FALSE(fs::exists(Trabalho() / (Base() + ".FBK")));
    for (const char* extensao : {".GBK", ".FBK"}) EXPECT_FALSE(fs::exists(bancos.Dados() / (Base() + extensao)));
  }
  vesk::TReparoBanco::LimpaSobras();
  EXPECT_EQ(Arquivos(bancos.Dados()), (std::vector<std::string>{arquivo, "VESK2010PD.FDB", "Vesk.FDB"}));
}

// The clerk's own files named like the repair's backup image and restored
// file, beside the declaration's, in any case: a repair neither writes over
// them nor removes them, and the repair itself is done.
TEST_F(Reparo, TheClerksFilesNamedLikeTheRepairsImagesAreLeftAlone) {
  const std::vector<std::string> alheios = {Base() + ".GBK", Base() + ".FBK", Base() + ".gbk",
                                            "." + arquivo + ".reparo.1", "." + arquivo + ".reparo.trabalho"};
  for (const std::string& nome : alheios) writeFile(bancos.Dados() / nome, "da contadora: " + nome);
  auto j = Janela();
  Clica(j->OKBtn());
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join('\n').toStdString();
  EXPECT_EQ(Log(*j).back(), QStringLiteral("Concluído."));
  EXPECT_NE(Inode(caminho), inode);
  EXPECT_EQ(Conteudo(caminho), antes);
  vesk::TReparoBanco::LimpaSobras();
  for (const std::string& nome : alheios) EXPECT_EQ(readFile(bancos.Dados() / nome), "da contadora: " + nome) << nome;
  std::vector<std::string> esperados = {arquivo, "VESK2010PD.FDB", "Vesk.FDB"};
  esperados.insert(esperados.end(), alheios.begin(), alheios.end());
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(Arquivos(bancos.Dados()), esperados);
}

// What the clerk put in a repair's work folder is not the repair's: the
// repair, and the clean-up of one cancelled, remove only the image and the
// restored file they made there, and the clerk's file stays.
TEST_F(Reparo, TheClerksFileInTheRepairsWorkFolderStays) {
  {
    auto j = Janela();
    ACadaLinha(*j, [&](const QString& linha) {
      if (linha == QStringLiteral("Iniciando restauração")) writeFile(Trabalho() / "notas.txt", "da contadora");
    });
    Clica(j->OKBtn());
    EXPECT_EQ(Log(*j).back(), QStringLiteral("Concluído."));
    EXPECT_EQ(readFile(Trabalho() / "notas.txt"), "da contadora");
    for (const char* extensao : {".GBK", ".FBK"}) EXPECT_FALSE(fs::exists(Trabalho() / (Base() + extensao)));
    fs::remove_all(Trabalho());
  }
  auto j = Janela();
  CancelaNaEtapa(*j, "Iniciando restauração");
  Clica(j->OKBtn());
  ASSERT_TRUE(fs::exists(Trabalho() / (Base() + ".GBK")));
  writeFile(Trabalho() / "notas.txt", "da contadora");
  vesk::TReparoBanco::LimpaSobras();
  EXPECT_EQ(readFile(Trabalho() / "notas.txt"), "da contadora");
  for (const char* extensao : {".GBK", ".FBK"}) EXPECT_FALSE(fs::exists(Trabalho() / (Base() + extensao)));

  // A run killed while it removed its folder (renamed to say so, its mark
  // let go) with the clerk's file in it.
  fs::remove_all(Trabalho());
  const fs::path removida = bancos.Dados() / ("." + Trabalho().filename().string() + ".removida.123-abcdef");
  {
    vesk::TPastaTrabalho pasta;
    ASSERT_TRUE(pasta.Cria(bancos.Dados(), Trabalho().filename().string(), "reparo.marca", "reparo\r\n"));
    writeFile(pasta.Pasta() / (Base() + ".GBK"), "imagem");
    writeFile(pasta.Pasta() / "notas.txt", "da contadora");
    fs::rename(pasta.Pasta(), removida);
  }
  vesk::TReparoBanco::LimpaSobras();
  EXPECT_EQ(readFile(removida / "notas.txt"), "da contadora");
  EXPECT_FALSE(fs::exists(removida / (Base() + ".GBK")));
}

TEST_F(Reparo, AMissingOrLockedFileEndsTheRepairWithTheEnginesMessage) {
  {
    // Held by this process: the service program cannot have it.
    platform::fb::Database db(caminho.string());
    db.setParams({"user_name=sysdba", "password=tulipbark"});
    db.connect();
    auto j = Janela();
    Clica(j->OKBtn());
    const QStringList textos = bancos.dialogos.texts();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_FALSE(textos.front().isEmpty());
    EXPECT_TRUE(Log(*j).contains(QStringLiteral("procurando registros corrompidos ...")));
    EXPECT_FALSE(Log(*j).contains(QStringLiteral("Concluído.")));
    EXPECT_TRUE(j->OKBtn()->isEnabled());
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }
  Intocado();

  bancos.dialogos.clear();
  fs::rename(caminho, bancos.Dados() / "guardado");
  auto j = Janela();
  Clica(j->OKBtn());
  const QStringList textos = bancos.dialogos.texts();
  ASSERT_EQ(textos.size(), 1);
  EXPECT_TRUE(textos.front().contains(QString::fromStdString(arquivo))) << textos.front().toStdString();
  EXPECT_FALSE(fs::exists(caminho));
  EXPECT_EQ(Arquivos(bancos.Dados()), (std::vector<std::string>{"VESK2010PD.FDB", "Vesk.FDB", "guardado"}));
}

// A file refused for what is no fault of its own (another program holds
// it, it cannot be written, a connection of this run whose end was refused
// held it) is not repaired, and the clerk is told the true reason in
// the program's words, not the engine's; nothing is left beside it.
TEST_F(Reparo, AFileRefusedForNoFaultOfItsOwnIsNotRepairedAndTheReasonIsSaid) {
  namespace ar = arquivosrecusados;
  const std::vector<std::string> arquivos = Arquivos(bancos.Dados());
  for (const ar::Causa& c : ar::Causas(caminho, bancos.Dados().parent_path() / "outro-motor", true)) {
    SCOPED_TRACE(c.nome);
    const std::shared_ptr<void> causa = c.Produz();
    if (!causa) continue;
    bancos.dialogos.clear();
    auto j = Janela();
    Clica(j->OKBtn());
    EXPECT_EQ(bancos.dialogos.texts(), QStringList{platform::cp1252ToQString(c.texto)});
    EXPECT_FALSE(Log(*j).contains(QStringLiteral("Concluído.")));
    EXPECT_EQ(Inode(caminho), inode);
    EXPECT_EQ(Arquivos(bancos.Dados()), arquivos);
  }
}

// The restored file cannot take the place (here the data folder refuses
// any rename once the restore has written it): the declaration's file stays
// as it was, the restored one is kept, the user is told, and "Concluído." is
// not logged.
TEST_F(Reparo, WhenTheRestoredFileCannotTakeThePlaceBothFilesStay) {
  // The program's folder on drive D:: the boxes name files in drive-letter
  // form.
  platform::DriveTable::instance().set({{'D', platform::Drive{platform::programFolder(), platform::DriveType::Fixed, 0}}});
  struct SemUnidades {
    ~SemUnidades() { platform::DriveTable::instance().reset(); }
  } semUnidades;
  auto j = Janela();
  bool travada = false;
  ACadaLinha(*j, [&](const QString& linha) {
    if (!travada && linha.startsWith(QStringLiteral("gbak:terminando"))) travada = TravaPasta(bancos.Dados(), true);
  });
  Clica(j->OKBtn());
  TravaPasta(bancos.Dados(), false);
  if (!travada) GTEST_SKIP() << "this system does not let the test lock a folder";
  const QStringList textos = bancos.dialogos.texts();
  ASSERT_EQ(textos.size(), 1);
  EXPECT_TRUE(textos.front().startsWith(QStringLiteral("Não foi possível substituir o arquivo ")))
      << textos.front().toStdString();
  // Why, in the clerk's language (the system's own words are English).
  EXPECT_TRUE(textos.front().contains(
      QString::fromUtf8(": este usuário não tem permissão para gravar nesse lugar, ou ele está protegido contra "
                        "alteração.\n")))
      << textos.front().toStdString();
  const QString mantidoEm = QStringLiteral("O banco de dados reparado foi mantido em ");
  const qsizetype p = textos.front().indexOf(mantidoEm);
  ASSERT_GE(p, 0) << textos.front().toStdString();
  ASSERT_TRUE(textos.front().endsWith(QLatin1Char('.')));
  const QString mantido = textos.front().mid(p + mantidoEm.size(), textos.front().size() - p - mantidoEm.size() - 1);
  ASSERT_TRUE(mantido.startsWith(QStringLiteral("D:\\"))) << mantido.toStdString();
  EXPECT_TRUE(textos.front().contains(QStringLiteral("o arquivo D:\\"))) << textos.front().toStdString();
  const fs::path restaurado = platform::toLocalPath(mantido.toStdString());
  EXPECT_EQ(restaurado.filename(), Base() + ".FBK");
  EXPECT_FALSE(Log(*j).contains(QStringLiteral("Concluído.")));
  Intocado();
  EXPECT_EQ(Conteudo(restaurado), antes);
  j.reset();

  // The copy kept for the clerk is no later run's: repairs of the same file
  // cancelled during the backup and during the restore, and the next start,
  // leave it as it is.
  for (const char* etapa : {"Iniciando cópia", "Iniciando restauração"}) {
    SCOPED_TRACE(etapa);
    bancos.dialogos.clear();
    auto k = Janela();
    CancelaNaEtapa(*k, etapa);
    Clica(k->OKBtn());
    EXPECT_TRUE(k->Cancelado());
    EXPECT_TRUE(bancos.dialogos.texts().isEmpty());
    Intocado();
  }
  vesk::TReparoBanco::LimpaSobras();
  ASSERT_TRUE(fs::exists(restaurado));
  EXPECT_EQ(Conteudo(restaurado), antes);
  Intocado();
}

// The step itself: the restored file goes over the declaration's, which is
// never removed first; when the restored file is not there, the
// declaration's stays.
TEST_F(Reparo, TheRestoredFileGoesOverTheDeclarationsInOneStep) {
  const fs::path restaurado = bancos.Dados() / "RESTAURADO.FBK";
  EXPECT_THROW(vesk::TReparoBanco::Substitui(caminho.string(), restaurado.string()), vesk::EReparoBanco);
  Intocado();
  fs::copy_file(caminho, restaurado);
  vesk::TReparoBanco::Substitui(caminho.string(), restaurado.string());
  EXPECT_FALSE(fs::exists(restaurado));
  EXPECT_EQ(Conteudo(caminho), antes);
}

TEST_F(Reparo, WithoutARowIniciarIsDisabledAndAStrangeFileNameIsRefused) {
  // Only declarations of the years after 2003 are listed.
  {
    platform::fb::Database db((bancos.Dados() / "Vesk.FDB").string());
    db.setParams({"user_name=sysdba", "password=tulipbark"});
    db.connect();
    platform::fb::Transaction t(&db);
    platform::fb::Query q(&t);
    q.setSql("UPDATE VESKS SET AN_RETENCA = '2003'");
    q.execute();
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }
  {
    auto j = Janela();
    EXPECT_EQ(j->DBGrDeclaracao()->rowCount(), 0);
    EXPECT_FALSE(j->OKBtn()->isEnabled());
    j->OKBtnClick();
    EXPECT_TRUE(j->Memo1()->toPlainText().isEmpty());
  }
  // A catalogue row whose file name leaves the data folder.
  {
    platform::fb::Database db((bancos.Dados() / "Vesk.FDB").string());
    db.setParams({"user_name=sysdba", "password=tulipbark"});
    db.connect();
    platform::fb::Transaction t(&db);
    platform::fb::Query q(&t);
    q.setSql("UPDATE VESKS SET AN_RETENCA = '2009', ARQUIVO = '../" + arquivo + "'");
    q.execute();
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }
  auto j = Janela();
  ASSERT_TRUE(j->OKBtn()->isEnabled());
  Clica(j->OKBtn());
  ASSERT_EQ(bancos.dialogos.texts().size(), 1);
  EXPECT_TRUE(bancos.dialogos.texts().front().startsWith(QStringLiteral("Nome de arquivo de declaração inválido")));
  EXPECT_TRUE(j->Memo1()->toPlainText().isEmpty());
  Intocado();
}

} // namespace
