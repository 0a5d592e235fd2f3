// The restore window over a real program folder: the round trip through both
// windows, the refusals, the upgrade of old tables, failures at every stage
// of a restore, an archive carrying other tables, and Cancel while it runs.
#include "CopiaTeste.h"

#include "gdlumo/backup/TrocaTabelas.h"
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/ui/backup/InstalacaoTabelas.h"
#include "platform/files/Paths.h"
#include "platform/table/Connection.h"
#include "platform/table/Transaction.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include <optional>
#include <set>


using namespace gdlumo;
using namespace gdlumo_test;
using platform::table::Database;

namespace {

const QString kConfirmacao = QString::fromUtf8(
    "Ao restaurar a Base de Dados do GDLUMO, os dados existentes nela serão perdidos.\r\nVocê confirma a operação?");
const QString kErro = QString::fromUtf8("Ocorreu um erro durante o processo de restauração.");
const QString kInvalido = QString::fromUtf8("Esse não é um arquivo de backup LUMO válido");
const QString kSucesso = QString::fromUtf8("Restauração da cópia bem sucedida.");

const char* const kColunasNovas[] = {"TxtCnae",  "TxtNatJur",       "TxtCBO",       "TxtVinculo", "TxtAdmisao",
                                     "TxtRaca",  "TxtDesligamento", "TxtInstrucao", "TxtSalario", "TxtNacionalidade"};

class TfmRestore00Test : public CopiaTeste {
protected:
  void SetUp() override {
    Preenche(dados, 3, 4, "GUARDADO");
    arquivo = programa.dados() / "Lumo2009_backup.bkp";
    Grava(arquivo);
    ASSERT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Gravação da cópia bem sucedida.")});
    guardadas = Declaracoes();
    Preenche(dados, 1, 2, "ATUAL");
    atuais = Declaracoes();
    mensagens = Mensagens();
    dialogos.clear();
  }

  // The tables of an older version: without the ten text columns.
  fs::path TabelasAntigas() {
    const fs::path pasta = programa.pasta() / "antigas";
    fs::create_directories(pasta);
    Database antigas("ANTIGAS", pasta);
    for (const auto& t : platform::table::readTableScript(PastaPrograma::script())) {
      if (t.name != "Bd8emp" && t.name != "Bd8vinc" && t.name != "bd8resp") continue;
      auto estrutura = t.structure;
      std::erase_if(estrutura.fields, [](const auto& f) { return f.name.rfind("Txt", 0) == 0; });
      antigas.createTable(t.name, estrutura);
    }
    Preenche(antigas, 2, 2, "ANTIGO");
    return pasta;
  }

  fs::path arquivo;
  std::map<std::string, Linhas> guardadas, atuais;
  Linhas mensagens;
};

// Both windows, round trip: the restored tables equal the saved ones row for
// row, the work folder is gone, the cursors left open read the new rows and
// the message table is untouched.
TEST_F(TfmRestore00Test, RestoresTheSavedTablesRowForRow) {
  TdmEntradaDados entrada(programa.dados());
  entrada.ta8Empresa.open();
  ASSERT_EQ(entrada.ta8Empresa.recordCount(), 1);
  QDir::setCurrent(QDir::tempPath());
  Restaura(arquivo);
  ASSERT_EQ(dialogos.texts(), (QStringList{kConfirmacao, kSucesso}));
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Confirmation);
  EXPECT_EQ(dialogos.shown()[0].buttons, platform::Button::Yes | platform::Button::No);
  EXPECT_EQ(dialogos.shown()[1].type, platform::DialogType::Information);
  ASSERT_EQ(dialogos.fileRequests().size(), 1u);
  EXPECT_EQ(dialogos.fileRequests()[0].kind, platform::FileRequest::Kind::Open);
  EXPECT_EQ(dialogos.fileRequests()[0].title, "Restaurar arquivo de Backup ...");
  EXPECT_EQ(dialogos.fileRequests()[0].filter, "Backup Files (*.BKP *.bkp)");
  EXPECT_EQ(Declaracoes(), guardadas);
  EXPECT_EQ(Mensagens(), mensagens);
  EXPECT_FALSE(TrabalhoExiste());
  ASSERT_TRUE(entrada.ta8Empresa.active());
  EXPECT_EQ(entrada.ta8Empresa.recordCount(), 3);
  EXPECT_EQ(fs::current_path(), fs::canonical(programa.pasta()));
}

// A restore is told once even when the program ends right after the swap:
// until the clerk saw the success, what the next start reads (the journal)
// still says the restore finished; once seen, nothing is left to tell. An
// end while the box is up (no answer) leaves it to the next start.
TEST_F(TfmRestore00Test, TheNextStartTellsTheRestoreUntilTheClerkSawItsSuccess) {
  for (const bool respondida : {true, false}) {
    SCOPED_TRACE(respondida ? "answered" : "the end came");
    Preenche(dados, 1, 2, "ATUAL");
    dialogos.clear();
    std::optional<TTrocaTabelas::TRetomada::Situacao> diria;
    dialogos.aoMostrar = [&](const QString& texto) {
      if (texto != kSucesso) return;
      diria = TTrocaTabelas::Retoma(programa.dados()).situacao;
      if (!respondida) dialogos.answerEnd();
    };
    Restaura(arquivo);
    dialogos.aoMostrar = {};
    ASSERT_TRUE(diria);
    EXPECT_EQ(*diria, TTrocaTabelas::TRetomada::Situacao::Concluida);
    EXPECT_EQ(Declaracoes(), guardadas);
    EXPECT_EQ(TTrocaTabelas::Retoma(programa.dados()).situacao,
              respondida ? TTrocaTabelas::TRetomada::Situacao::Nada : TTrocaTabelas::TRetomada::Situacao::Concluida);
    platform::forgetEndRequest();
  }
}

// An archive kept in the work folder is restored and kept; so is any other
// file there the restore did not make, whatever its name.
TEST_F(TfmRestore00Test, AnArchiveInTheWorkFolderIsKept) {
  const fs::path trabalho = programa.dados() / "Work";
  fs::create_directories(trabalho);
  fs::copy_file(arquivo, trabalho / "Lumo2009_backup.BKP");
  testsupport::writeFile(trabalho / "bd8emp.db", "de uma restauração anterior");
  Restaura(trabalho / "Lumo2009_backup.BKP");
  ASSERT_EQ(dialogos.texts(), (QStringList{kConfirmacao, kSucesso}));
  EXPECT_EQ(Declaracoes(), guardadas);
  EXPECT_EQ(testsupport::readFile(trabalho / "Lumo2009_backup.BKP"), testsupport::readFile(arquivo));
  EXPECT_EQ(testsupport::readFile(trabalho / "bd8emp.db"), "de uma restauração anterior");
  std::set<std::string> nomes;
  for (const auto& e : fs::directory_iterator(trabalho)) nomes.insert(e.path().filename().string());
  EXPECT_EQ(nomes, (std::set<std::string>{"Lumo2009_backup.BKP", "bd8emp.db"}));
}

// An archive of an older version holds descriptions that are not their
// codes': they are mended on the way in, while the window goes on answering,
// and said after the success.
TEST_F(TfmRestore00Test, DescriptionsAreMendedWhileTheWindowGoesOnAnswering) {
  Preenche(dados, 20, 300, "ANTIGO");
  {
    platform::table::Transaction t(dados, {"bd8vinc"});
    t.exec("update bd8vinc set CoVinculo = '10', TxtVinculo = 'TEXTO DE OUTRA VERSAO'");
    t.commit();
  }
  const fs::path antigo = programa.pasta() / "Lumo2009_antigo.bkp";
  Grava(antigo);
  Preenche(dados, 1, 2, "ATUAL");
  TfmRestore00 janela;
  // Events handled between the archive's end and the success.
  int atendidos = 0;
  bool lido = false, feito = false;
  janela.Motor().OnProgress = [&, andamento = janela.Motor().OnProgress](TBackupFile& motor, const std::string& nome,
                                                                         int percentual, bool& continua) {
    andamento(motor, nome, percentual, continua);
    lido = percentual == 100;
  };
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (lido && !feito) ++atendidos;
  });
  vigia.start(0);
  dialogos.clear();
  dialogos.aoMostrar = [&](const QString& texto) {
    if (texto == kSucesso) feito = true;
  };
  Restaura(antigo, &janela);
  ASSERT_EQ(dialogos.texts().mid(0, 2), (QStringList{kConfirmacao, kSucesso}));
  ASSERT_EQ(dialogos.texts().size(), 3);
  EXPECT_TRUE(dialogos.texts()[2].startsWith(QString::fromUtf8("As descrições de códigos gravadas em 6000 vínculo(s)")))
      << dialogos.texts()[2].toStdString();
  EXPECT_GT(atendidos, 0);
  platform::table::Transaction leitura(dados, {"bd8vinc", "tb8vinc"}, platform::table::Transaction::Mode::Read);
  EXPECT_EQ(leitura.scalar("select count(*) from bd8vinc"), "6000");
  EXPECT_EQ(leitura.scalar("select count(*) from bd8vinc where rtrim(TxtVinculo) <> "
                           "(select rtrim(substr(NoVinculo, 1, 100)) from tb8vinc where CoVinculo = '10')"),
            "0");
}

// The archive is checked before anything is touched, each refusal in a plain
// box; an unreadable archive first shows the window's error.
TEST_F(TfmRestore00Test, RefusesOtherYearsOtherExtensionsMissingAndForeignFiles) {
  const fs::path outroAno = programa.dados() / "Lumo2008_backup.bkp";
  Arquiva({programa.dados() / "bd8emp.db"}, outroAno, "Lumo2008");
  const fs::path zip = programa.dados() / "Lumo2009_backup.zip";
  fs::copy_file(arquivo, zip);
  const fs::path lixo = programa.dados() / "lixo.bkp";
  testsupport::writeFile(lixo, "xy");
  struct Caso {
    fs::path arquivo;
    QStringList mensagens;
  } casos[] = {
      {outroAno, {kInvalido}},
      {zip, {QString::fromUtf8("Extensao inválida de arquivo de backup.")}},
      {programa.dados() / "Lumo2009_nada.bkp", {QStringLiteral("Arquivo inexistente.")}},
      {lixo, {kErro, kInvalido}},
  };
  for (const auto& c : casos) {
    dialogos.clear();
    Restaura(c.arquivo);
    ASSERT_EQ(dialogos.texts(), QStringList{kConfirmacao} + c.mensagens) << c.arquivo;
    EXPECT_EQ(dialogos.shown().back().type, platform::DialogType::Custom) << c.arquivo;
    EXPECT_EQ(Declaracoes(), atuais) << c.arquivo;
    EXPECT_FALSE(TrabalhoExiste()) << c.arquivo;
  }
}

// Old tables get the ten columns unless the archive is named exactly
// "Lumo2009_noupdate.bkp"; the same name in capitals, with the upper-case
// extension, is upgraded.
TEST_F(TfmRestore00Test, UpgradesOldTablesUnlessTheNameSaysNoUpdate) {
  const fs::path antigas = TabelasAntigas();
  const Database banco("ANTIGAS", antigas);
  const auto linhasAntigas = LinhasDe(banco, "Bd8vinc");
  struct Caso {
    const char* nome;
    bool atualiza;
  } casos[] = {{"Lumo2009_noupdate.bkp", false}, {"LUMO2009_NOUPDATE.BKP", true}, {"Lumo2009_Antigas.BKP", true}};
  for (const auto& c : casos) {
    const fs::path copia = programa.pasta() / c.nome;
    Arquiva({antigas / "bd8emp.db", antigas / "bd8vinc.db", antigas / "bd8resp.db"}, copia);
    dialogos.clear();
    Restaura(copia);
    ASSERT_EQ(dialogos.texts(), (QStringList{kConfirmacao, kSucesso})) << c.nome;
    const auto emp = dados.structure("Bd8emp");
    const auto vinc = dados.structure("Bd8vinc");
    for (const char* coluna : kColunasNovas)
      EXPECT_EQ((emp.field(coluna) || vinc.field(coluna)), c.atualiza) << c.nome << " " << coluna;
    const auto linhas = LinhasDe(dados, "Bd8vinc");
    ASSERT_EQ(linhas.size(), linhasAntigas.size()) << c.nome;
    EXPECT_EQ(std::vector<std::string>(linhas[0].begin(), linhas[0].begin() + 6),
              std::vector<std::string>(linhasAntigas[0].begin(), linhasAntigas[0].begin() + 6));
    EXPECT_FALSE(TrabalhoExiste());
  }
}

class FalhaNaTerceira : public TInstalacaoTabelas {
public:
  using TInstalacaoTabelas::TInstalacaoTabelas;

protected:
  bool Renomeia(const fs::path& de, const fs::path& para) override {
    return ++feitas != 3 && TInstalacaoTabelas::Renomeia(de, para);
  }
  int feitas = 0;
};

// A restore that fails at any stage (the archive cut short, a table file
// this program would not have written, the tables' replacement) leaves every table as it was, and the
// cursors open on them.
TEST_F(TfmRestore00Test, AFailureMidwayLeavesEveryTableAsItWas) {
  std::string bytes = testsupport::readFile(arquivo);
  const fs::path cortado = programa.pasta() / "Lumo2009_cortado.bkp";
  testsupport::writeFile(cortado, bytes.substr(0, bytes.size() * 2 / 3));

  const fs::path danificadas = programa.pasta() / "danificadas";
  fs::create_directories(danificadas);
  Database banco("DANIFICADAS", danificadas);
  for (const char* t : {"bd8emp.db", "bd8vinc.db", "bd8resp.db"}) fs::copy_file(programa.dados() / t, danificadas / t);
  Preenche(banco, 10, 40, "DANIFICADO");
  {
    // Something this program never writes into a table file.
    platform::table::Connection estranha(danificadas / "bd8vinc.db", false);
    estranha.exec("CREATE VIEW resumo AS SELECT 1");
  }
  const fs::path comDano = programa.pasta() / "Lumo2009_danificado.bkp";
  Arquiva({danificadas / "bd8emp.db", danificadas / "bd8vinc.db", danificadas / "bd8resp.db"}, comDano);

  TdmEntradaDados entrada(programa.dados());
  entrada.ta8Empreg.open();
  for (int caso = 0; caso < 3; ++caso) {
    TfmRestore00 janela;
    if (caso == 2)
      janela.DefineInstalacao([](const Database& d) { return std::make_unique<FalhaNaTerceira>(d); });
    dialogos.clear();
    bool abertaNoErro = false;
    dialogos.aoMostrar = [&](const QString& texto) {
      if (texto == kErro) abertaNoErro = janela.isVisible();
    };
    Restaura(caso == 0 ? cortado : caso == 1 ? comDano : arquivo, &janela);
    dialogos.aoMostrar = nullptr;
    EXPECT_TRUE(abertaNoErro) << caso;
    ASSERT_EQ(dialogos.texts(), (QStringList{kConfirmacao, kErro})) << caso << dialogos.texts().join("|").toStdString();
    EXPECT_EQ(dialogos.shown()[1].type, platform::DialogType::Error);
    EXPECT_EQ(Declaracoes(), atuais) << caso;
    EXPECT_EQ(Mensagens(), mensagens) << caso;
    ASSERT_TRUE(entrada.ta8Empreg.active()) << caso;
    EXPECT_EQ(entrada.ta8Empreg.recordCount(), 2) << caso;
  }
  // The next restore empties the work folder first.
  dialogos.clear();
  Restaura(arquivo);
  EXPECT_EQ(dialogos.texts(), (QStringList{kConfirmacao, kSucesso}));
  EXPECT_EQ(Declaracoes(), guardadas);
  EXPECT_FALSE(TrabalhoExiste());
}

// An archive that also carries the message table was not made by this
// program: it is refused whole, and the message table never lands anywhere.
// Files of the three tables other than the tables themselves are passed over.
TEST_F(TfmRestore00Test, AnArchiveCarryingOtherTablesIsRefusedWhole) {
  const fs::path outras = programa.pasta() / "outras";
  fs::create_directories(outras);
  for (const char* t : {"bd8emp.db", "bd8vinc.db", "bd8resp.db", "tb8msg.db"})
    fs::copy_file(programa.dados() / t, outras / t);
  Database banco("OUTRAS", outras);
  Preenche(banco, 5, 1, "OUTRO");
  {
    platform::table::Table msg(banco, "tb8MSG");
    msg.open();
    msg.emptyTable();
  }
  testsupport::writeFile(outras / "bd8emp.PX", "indice antigo");
  const fs::path comMensagens = programa.pasta() / "Lumo2009_mensagens.bkp";
  Arquiva({outras / "bd8emp.*", outras / "bd8vinc.db", outras / "tb8msg.db", outras / "bd8resp.db"}, comMensagens);
  Restaura(comMensagens);
  ASSERT_EQ(dialogos.texts(), (QStringList{kConfirmacao, kInvalido}));
  EXPECT_EQ(dialogos.shown()[1].type, platform::DialogType::Custom);
  EXPECT_EQ(Declaracoes(), atuais);
  EXPECT_EQ(Mensagens(), mensagens);
  EXPECT_FALSE(fs::exists(programa.dados() / "Work" / "tb8msg.db"));

  const fs::path semMensagens = programa.pasta() / "Lumo2009_outras.bkp";
  Arquiva({outras / "bd8emp.*", outras / "bd8vinc.db", outras / "bd8resp.db"}, semMensagens);
  dialogos.clear();
  Restaura(semMensagens);
  ASSERT_EQ(dialogos.texts(), (QStringList{kConfirmacao, kSucesso}));
  EXPECT_EQ(LinhasDe(dados, "Bd8emp").size(), 5u);
  EXPECT_FALSE(platform::existsNoCase(programa.dados() / "bd8emp.px"));
}

// Cancel while the engine runs asks; No lets the restore finish, Yes stops
// it with every table as it was. The window stays until the run returns.
TEST_F(TfmRestore00Test, CancelAsksAndNoLetsTheRestoreFinish) {
  Preenche(dados, 20, 600, "GRANDE");
  const auto grandes = Declaracoes();
  const fs::path grande = programa.pasta() / "Lumo2009_grande.bkp";
  Grava(grande);
  Preenche(dados, 1, 2, "ATUAL");
  for (const int resposta : {platform::Result::No, platform::Result::Yes}) {
    dialogos.clear();
    TfmRestore00 janela;
    bool clicou = false, visivelDepois = false;
    DiscoLento(janela, clicou);
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (clicou || !janela.Motor().IsBusy()) return;
      clicou = true;
      dialogos.answer(resposta);
      janela.bbCancel()->click();
      visivelDepois = janela.isVisible();
    });
    vigia.start(0);
    Restaura(grande, &janela);
    ASSERT_TRUE(clicou) << resposta;
    EXPECT_TRUE(visivelDepois);
    const QString pergunta = QStringLiteral("Cancelar o processo de Restore ?");
    if (resposta == platform::Result::No) {
      EXPECT_EQ(dialogos.texts(), (QStringList{kConfirmacao, pergunta, kSucesso}));
      EXPECT_EQ(Declaracoes(), grandes);
      EXPECT_EQ(janela.barra()->value(), 100); // the bar follows at intervals, and shows the end
    } else {
      EXPECT_EQ(dialogos.texts(), (QStringList{kConfirmacao, pergunta}));
      EXPECT_EQ(Declaracoes(), atuais); // as it was before this run
    }
    Preenche(dados, 1, 2, "ATUAL");
  }
}

// Both windows: their captions, instructions, hidden progress, no close box;
// No to the confirmation leaves the window open, Cancel when idle closes it.
TEST_F(TfmRestore00Test, WindowsShowTheirTextsAndProgressOnlyWhileRunning) {
  TfmRestore00 restauracao;
  TfmBackup00 copia;
  struct Caso {
    TJanelaCopia* janela;
    QString titulo, rotulo;
    QStringList paragrafos;
  } casos[] = {
      {&restauracao, QString::fromUtf8("Restaurar Cópia de Segurança "),
       QString::fromUtf8("Progresso restauração da cópia de segurança"),
       {QString::fromUtf8("Esta opção permite ao usuário restaurar a cópia de segurança."),
        QString::fromUtf8("Todas as informações contidas na base de dados do sistema serão substituídas pelas "
                          "existentes nos arquivos."),
        "", QString::fromUtf8("Clique no botão <Iniciar> para restaurar os dados da cópia de segurança.")}},
      {&copia, QString::fromUtf8("Cópia de Segurança (Gravar)"), QString::fromUtf8("Progresso da cópia de segurança"),
       {QString::fromUtf8("Esta opção permite ao usuário gravar em outro diretório do disco rígido, ou em um "
                          "disquete, cópia da base de dados da LUMO para uso posterior."),
        QString::fromUtf8("Caso ocorra problemas com os dados do sistema o usuário deve recuperar os dados "
                          "copiados através da opção Restaurar Cópia de Segurança."),
        "", QString::fromUtf8("Importante: Faça uma cópia de segurança ao final de cada dia de trabalho."), "", "",
        QString::fromUtf8("Clique no botão <Iniciar> para copiar os arquivos de dados da base do sistema.")}},
  };
  for (const auto& c : casos) {
    c.janela->show();
    EXPECT_EQ(c.janela->windowTitle(), c.titulo);
    EXPECT_EQ(c.janela->meDicas()->toPlainText().split('\n'), c.paragrafos);
    EXPECT_EQ(c.janela->rotuloProgresso()->text(), c.rotulo);
    EXPECT_FALSE(c.janela->barra()->isVisible());
    EXPECT_FALSE(c.janela->rotuloProgresso()->isVisible());
    EXPECT_FALSE(c.janela->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(c.janela->bbAction()->text(), "&Iniciar");
    EXPECT_EQ(c.janela->bbCancel()->text(), "&Cancelar");
  }
  dialogos.answer(platform::Result::No);
  restauracao.bbAction()->click();
  EXPECT_EQ(dialogos.texts(), QStringList{kConfirmacao});
  EXPECT_TRUE(dialogos.fileRequests().empty());
  EXPECT_TRUE(restauracao.isVisible());
  restauracao.bbCancel()->click();
  EXPECT_FALSE(restauracao.isVisible());
  EXPECT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(Declaracoes(), atuais);
}

} // namespace
