// The automatic backup at the program's close on real databases: the close
// of the main window with the option ticked, the archive that replaces the
// previous one only when complete, Cancel, a missing database file, the
// folder as it is shown, failures told with the window out of the way, and
// the close after a new declaration that could not be made.
#include "CopiaTeste.h"
#include "support/ChildProcess.h"

#include "platform/processes/SingleInstance.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/FNovaDeclaracao.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/FCopSegAuto.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

class CopSegAuto : public ComCopia {
protected:
  // Runs f once the automatic backup's window shows its progress.
  static void QuandoGravando(std::function<void(vesk::TFormCopSegAuto*)> f) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* janela = qobject_cast<vesk::TFormCopSegAuto*>(w);
            janela && janela->isVisible() && janela->GaugeTotal()->Progress() > 0) {
          timer->stop();
          timer->deleteLater();
          f(janela);
          return;
        }
    });
    timer->start();
  }
};

// Notes, for each message shown, whether the backup's window was still on
// screen: it stays on top of every other window and would hide the message.
class DialogosVigiados : public platform::ScriptedDialogs {
public:
  int message(const platform::MessageRequest& pedido) override {
    bool visivel = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<vesk::TFormCopSegAuto*>(w) && w->isVisible()) visivel = true;
    janelaVisivel.push_back(visivel);
    return ScriptedDialogs::message(pedido);
  }
  std::vector<bool> janelaVisivel;
};

} // namespace

TEST_F(CopSegAuto, ClosingTheProgramBacksUpTheWholeDatabase) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  for (int i = 0; i < 3; ++i) NovaDeclaracao(i == 0 ? "52998224725" : i == 1 ? "39053344705" : "11444777000161");
  platform::InstanceGuard::setFolder(Unidades() / "guardas");
  vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
  vesk::Formatos = vesk::TFormatos{};
  vesk::Ocupado = 0;
  vesk::TDmGeral dm;
  vesk::DefineDmGeral(&dm);
  {
    vesk::TVesk2010 principal;
    vesk::LigaAssistentes(principal);
    principal.FormCreate();
    MostraAtiva(&principal);
    ASSERT_TRUE(principal.Acao(vesk::Comando::MiCopiaAuto)->isChecked());
    bool visto = false;
    QuandoGravando([&](vesk::TFormCopSegAuto* w) {
      visto = true;
      EXPECT_FALSE(principal.isEnabled());
      EXPECT_TRUE(w->isEnabled());
      EXPECT_TRUE(w->BotaoCancelar()->isEnabled());
      EXPECT_EQ(w->parentWidget(), &principal);
      EXPECT_EQ(w->windowTitle(), u("Cópia de segurança automática"));
      EXPECT_EQ(w->LbDiretorio()->text(), u("Gravando em C:\\CopSeg..."));
    });
    Dialogos().answer(platform::Result::Yes);  // "Deseja sair do programa?"
    EXPECT_TRUE(principal.close());
    EXPECT_TRUE(visto);
  }
  vesk::DefineDmGeral(nullptr);
  platform::InstanceGuard::setFolder({});
  EXPECT_EQ(Dialogos().texts().size(), 1);
  const auto dados = Retrato(Dados());
  const auto copia = Desempacota("C:\\CopSeg\\copsegauto.cmp");
  EXPECT_EQ(copia.size(), 6u);
  EXPECT_EQ(copia.at("VESK.FDB"), dados.at("Vesk.FDB"));
  EXPECT_EQ(copia.at(platform::cp1252UpperText(a)), dados.at(a));
  EXPECT_EQ(copia.at(platform::cp1252UpperText(b)), dados.at(b));
  EXPECT_EQ(platform::readRegistry(vesk::ChaveRegistroCopia, "DirCsDefault"), "C:\\CopSeg");
  EXPECT_EQ(vesk::TArquivoIni::LeValor("Copia de seguranca", "DirCsDefault", "<none>"), "<none>");
}

// A new declaration whose database cannot be made from the template (the
// data folder takes no new file) is refused with the cause in the clerk's
// words and leaves nothing behind, neither in the folder nor in the
// program: a second try is refused and told again, and the close still
// makes its backup.
TEST_F(CopSegAuto, ANewDeclarationThatCouldNotBeMadeLeavesTheCloseItsBackup) {
  NovaDeclaracao("11144477735");
  const std::string imutavel = "chattr +i '" + Dados().string() + "' 2>/dev/null";
  if (std::system(imutavel.c_str()) != 0) GTEST_SKIP() << "no immutable folders here";
  struct Solta {
    std::string pasta;
    ~Solta() { (void)!std::system(("chattr -i '" + pasta + "' 2>/dev/null").c_str()); }
  } solta{Dados().string()};
  std::vector<std::string> antes;
  for (const auto& e : fs::directory_iterator(Dados())) antes.push_back(e.path().filename().string());
  std::sort(antes.begin(), antes.end());
  platform::InstanceGuard::setFolder(Unidades() / "guardas");
  vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
  vesk::Formatos = vesk::TFormatos{};
  vesk::Ocupado = 0;
  vesk::TDmGeral dm;
  vesk::DefineDmGeral(&dm);
  {
    vesk::TVesk2010 principal;
    vesk::LigaAssistentes(principal);
    principal.FormCreate();
    MostraAtiva(&principal);
    const QString arquivo = u("C:\\DADOS\\VESK2010529982247252009.FDB");
    const QString esperado = u("Não foi possível copiar o arquivo modelo C:\\DADOS\\VESK2010PD.FDB para ") + arquivo +
                             u(". A pasta do arquivo ") + arquivo +
                             u(" não permite a gravação. Permita a gravação na pasta e tente novamente.");
    for (int tentativa = 1; tentativa <= 2; ++tentativa) {
      SCOPED_TRACE(tentativa);
      Dialogos().clear();
      bool recusada = false;
      QuandoAbrir<vesk::TFoNovaDeclaracao>([&](vesk::TFoNovaDeclaracao* d) {
        d->DeCpfCnpj()->setFocus();
        d->DeCpfCnpj()->setText(u("52998224725"));
        d->DeCpfCnpj()->setModified(true);
        Foca(d->DeNome());
        d->DeNome()->setText(u("OUTRO DECLARANTE"));
        d->DeNome()->setModified(true);
        Foca(d->BbOk());
        d->BbOk()->click();
        recusada = d->isVisible();
        d->BbCancel()->click();
      });
      principal.ExecutaComando(vesk::Comando::MiNova);
      EXPECT_TRUE(recusada);
      EXPECT_EQ(Dialogos().texts(), QStringList{esperado});
      EXPECT_FALSE(principal.DeclaracaoAberta());
    }
    std::vector<std::string> depois;
    for (const auto& e : fs::directory_iterator(Dados())) depois.push_back(e.path().filename().string());
    std::sort(depois.begin(), depois.end());
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(Catalogo(Dados() / "Vesk.FDB").size(), 1u);
    Dialogos().clear();
    Dialogos().answer(platform::Result::Yes);  // "Deseja sair do programa?"
    EXPECT_TRUE(principal.close());
  }
  vesk::DefineDmGeral(nullptr);
  platform::InstanceGuard::setFolder({});
  EXPECT_EQ(Dialogos().texts().size(), 1) << Dialogos().texts().join(u(" | ")).toStdString();
  EXPECT_TRUE(fs::exists(Programa() / "CopSeg" / "copsegauto.cmp"));
}

TEST_F(CopSegAuto, ThePreviousArchiveStaysUnlessTheNewOneIsComplete) {
  const std::string a = NovaDeclaracao("11144477735");
  const std::string b = NovaDeclaracao("11222333000181");
  NovaDeclaracao("52998224725");
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsDefault", "D:\\automatica\\");
  JanelaTeste principal;
  principal.Mostra();
  principal.setEnabled(false);
  const fs::path arquivo = D() / "automatica" / "copsegauto.cmp";
  {
    vesk::TFormCopSegAuto f(&principal);
    f.Executa();
    EXPECT_EQ(f.Resultado(), 1);
  }
  ASSERT_TRUE(fs::exists(arquivo));
  const std::string primeira = Sha256(arquivo);
  // A file of the clerk's named as the archive with ".tmp" after it is no
  // name of the backup's: it stays as it is through what follows.
  const fs::path doEscritorio = D() / "automatica" / "copsegauto.cmp.tmp";
  writeFile(doEscritorio, "do escritório");

  // Cancelled: silent, the first archive stays.
  bool clicou = false;
  QuandoGravando([&](vesk::TFormCopSegAuto* w) {
    clicou = true;
    Clica(w->BotaoCancelar());
  });
  {
    vesk::TFormCopSegAuto f(&principal);
    f.Executa();
    EXPECT_EQ(f.Resultado(), 2);
  }
  EXPECT_TRUE(clicou);
  EXPECT_TRUE(principal.Mensagens().isEmpty());
  EXPECT_EQ(Sha256(arquivo), primeira);
  EXPECT_EQ(readFile(doEscritorio), "do escritório");

  // A catalogued declaration's file missing: said, naming it, with nothing
  // packed and the previous archive kept.
  fs::rename(Dados() / b, Unidades() / b);
  {
    vesk::TFormCopSegAuto f(&principal);
    f.Executa();
    EXPECT_EQ(f.Resultado(), 0);
  }
  EXPECT_EQ(principal.Mensagens(),
            QStringList{platform::cp1252ToQString(cp("O arquivo C:\\DADOS\\") + b +
                                                  cp(" não foi encontrado. Nenhuma cópia de segurança foi gravada: a "
                                                     "cópia anterior, D:\\automatica\\copsegauto.cmp, foi "
                                                     "mantida.")) +
                        u("\rA cópia de segurança automática falhou.")});
  EXPECT_EQ(Sha256(arquivo), primeira);

  // A later backup holds exactly the catalogued files again.
  fs::rename(Unidades() / b, Dados() / b);
  writeFile(Dados() / a, readFile(Dados() / a) + std::string(8192, 'x'));
  {
    vesk::TFormCopSegAuto f(&principal);
    f.Executa();
    EXPECT_EQ(f.Resultado(), 1);
  }
  const auto copia = Desempacota("D:\\automatica\\copsegauto.cmp");
  EXPECT_EQ(copia.size(), 4u);
  EXPECT_EQ(copia.at(platform::cp1252UpperText(a)), Sha256(Dados() / a));
  EXPECT_EQ(Retrato(D() / "automatica").size(), 2u);
  EXPECT_EQ(readFile(doEscritorio), "do escritório");
}

// The remembered folder as the settings may hold it: a local folder on a
// drive is shown and used in its drive's form, also when written half in one
// form and half in the other; a folder on no drive is said to be so, never a
// full disk. A failure takes the window away before its message.
TEST_F(CopSegAuto, TheFolderIsShownInItsDriveFormAndAFailureIsNotHiddenByTheWindow) {
  NovaDeclaracao("11144477735");
  JanelaTeste principal;
  principal.Mostra();
  principal.setEnabled(false);
  const std::string longe = (Unidades() / "longe").string();
  struct Caso {
    std::string guardada;
    std::string mostrada;
    std::string mensagem;  // empty: the archive is written
  };
  const Caso casos[] = {
      {(D() / "local").string(), "D:\\local", ""},
      {D().string() + "\\misto\\", "D:\\misto", ""},
      {longe, longe, "A pasta " + longe + " não está em uma unidade de disco."},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.guardada);
    vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsDefault", platform::utf8ToCp1252(caso.guardada));
    DialogosVigiados dialogos;
    int resultado = -1;
    QString mostrada;
    {
      vesk::TFormCopSegAuto f(&principal);
      f.Executa();
      resultado = f.Resultado();
      mostrada = f.LbDiretorio()->text();
      EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(mostrada, u("Gravando em ") + QString::fromStdString(caso.mostrada) + u("..."));
    if (caso.mensagem.empty()) {
      EXPECT_EQ(resultado, 1);
      EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join("|").toStdString();
      EXPECT_TRUE(fs::exists(vesk::CaminhoLocalCopia(caso.mostrada + "\\copsegauto.cmp")));
      EXPECT_EQ(platform::readRegistry(vesk::ChaveRegistroCopia, "DirCsDefault"), caso.mostrada);
    } else {
      EXPECT_EQ(resultado, 0);
      EXPECT_EQ(dialogos.texts(),
                QStringList{QString::fromStdString(caso.mensagem) + u("\rA cópia de segurança automática falhou.")});
      EXPECT_EQ(dialogos.janelaVisivel, std::vector<bool>{false});
    }
  }
  EXPECT_FALSE(fs::exists(Unidades() / "longe"));
}

namespace {

// A restore of a later version of the program, ended in the middle of its
// swap: its work folder with a mark nobody holds and a journal this version
// cannot read.
void RestauracaoDeOutraVersao(const fs::path& dados) {
  const fs::path pasta = dados / "TEMP" / "Restauracao";
  fs::create_directories(pasta);
  vesk::TMarcaExecucao marca;
  ASSERT_TRUE(marca.Cria(pasta / "restauracao.marca", "ficha f\r\n"));
  marca.Solta();
  writeFile(pasta / "restauracao.diario", "restauracao 9\tf\t1\nS\tVesk.FDB\nfim\n");
}

} // namespace

// The automatic backup never replaces a good one with one made from a data
// folder the gate did not let through: here a restore of a later version
// left its swap unfinished, while the program ran (the close is refused its
// backup, and says why first), or before it started (the start stops, and
// nothing runs at a close). The good archive stays, byte for byte.
TEST_F(CopSegAuto, TheAutomaticBackupNeverReplacesAGoodOneFromAFolderTheGateKeepsShut) {
  NovaDeclaracao("11144477735");
  NovaDeclaracao("11222333000181");
  const fs::path arquivo = Programa() / "CopSeg" / "copsegauto.cmp";
  {
    JanelaTeste janela;
    janela.Mostra();
    vesk::TFormCopSegAuto f(&janela);
    f.Executa();
    ASSERT_EQ(f.Resultado(), 1);
  }
  const std::string boa = Sha256(arquivo);
  const std::string bloqueio =
      "Uma restauração de cópia de segurança feita por uma versão mais nova deste programa foi interrompida antes de "
      "terminar e deixou na pasta C:\\DADOS\\TEMP\\Restauracao um registro que esta versão não sabe desfazer: os "
      "arquivos da pasta de dados podem não estar completos. Abra a versão mais nova do programa: a restauração será "
      "desfeita então. Até lá este programa não trabalha na pasta de dados.";
  fs::create_directories(Unidades() / "guardas");
  {
    SCOPED_TRACE("while the program runs");
    AmbientePrincipal ambiente(Unidades() / "guardas");
    vesk::TVesk2010 principal;
    vesk::LigaAssistentes(principal);
    principal.FormCreate();
    MostraAtiva(&principal);
    ASSERT_TRUE(principal.Acao(vesk::Comando::MiCopiaAuto)->isChecked());
    RestauracaoDeOutraVersao(Dados());
    Dialogos().clear();
    Dialogos().answer(platform::Result::Yes);  // "Deseja sair do programa?"
    EXPECT_TRUE(principal.close());
    const QStringList caixas = Dialogos().texts();
    ASSERT_EQ(caixas.size(), 2) << caixas.join(u(" | ")).toStdString();
    EXPECT_EQ(caixas.back(), QString::fromStdString(bloqueio) + u("\rA cópia de segurança automática falhou."));
    EXPECT_EQ(Sha256(arquivo), boa);
  }
  {
    SCOPED_TRACE("at the start");
    AmbientePrincipal ambiente(Unidades() / "guardas");
    Dialogos().clear();
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    const std::optional<int> fim = programa.Inicia();
    if (!fim) {
      Dialogos().answer(platform::Result::Yes);
      programa.principal()->close();
    }
    EXPECT_EQ(fim, std::optional<int>(1));
    EXPECT_TRUE(Dialogos().texts().contains(QString::fromStdString(bloqueio)))
        << Dialogos().texts().join(u(" | ")).toStdString();
    EXPECT_EQ(Sha256(arquivo), boa);
  }
}

// A backup on a full disk: besides the library's own "Disco cheio.", the
// failure box leads with what failed, the backup's file and its drive, and
// why, and says the previous archive was kept, which it was. The backup folder is a small file system
// of its own (in a mount namespace of a child's, gone with it).
TEST_F(CopSegAuto, OnAFullDiskTheFailureBoxNamesTheFileAndItsDrive) {
  if (ChildProcess::ranAlone()) return;
  const ChildProcess::End fim = ChildProcess::run([&] {
    const fs::path motor = Unidades() / "motor";
    fs::create_directories(motor);
    ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 40;
    NovaDeclaracao("11144477735");
    const fs::path pasta = Programa() / "CopSeg";
    fs::create_directories(pasta);
    if (::mount("tmpfs", pasta.c_str(), "tmpfs", 0, "size=16k") != 0) return 40;
    writeFile(pasta / "copsegauto.cmp", "a anterior");
    JanelaTeste janela;
    janela.Mostra();
    janela.setEnabled(false);
    int resultado = -1;
    {
      vesk::TFormCopSegAuto f(&janela);
      f.Executa();
      resultado = f.Resultado();
    }
    writeFile(Unidades() / "visto.txt", std::to_string(resultado) + "\n" + readFile(pasta / "copsegauto.cmp") + "\n--\n" +
                                            janela.Mensagens().join(u("\n--\n")).toStdString());
    return 0;
  });
  if (fim.exitCode == 40) GTEST_SKIP() << "no file system of its own can be mounted here";
  ASSERT_EQ(fim.exitCode, 0);
  EXPECT_EQ(readFile(Unidades() / "visto.txt"),
            "0\na anterior\n--\nDisco cheio.\n--\nNão foi possível gravar o arquivo da cópia de segurança "
            "C:\\CopSeg\\copsegauto.cmp: não há espaço suficiente no disco C:. A cópia de segurança anterior, "
            "C:\\CopSeg\\copsegauto.cmp, foi mantida como estava. Libere espaço no disco e tente novamente.\rA cópia "
            "de segurança automática falhou.");
}
