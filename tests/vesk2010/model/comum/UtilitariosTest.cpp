#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/processes/Desktop.h"
#include "platform/text/Cp1252.h"
#include "support/ArquivosAlheios.h"
#include "support/ChildProcess.h"
#include "support/PdfRedirection.h"
#include "support/RetratoPasta.h"
#include "support/TestSupport.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <QWidget>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace vesk;
using testsupport::cp;

namespace {

// Restores the program folder after a test moved it.
struct PastaPrograma {
  explicit PastaPrograma(const fs::path& p) : antes(platform::programFolder()) { platform::setProgramFolder(p); }
  ~PastaPrograma() { platform::setProgramFolder(antes); }
  fs::path antes;
};

} // namespace

TEST(Utilitarios, SettingsFileInTheProgramFolder) {
  testsupport::TempDir dir;
  PastaPrograma pasta(dir.path());
  EXPECT_EQ(TArquivoIni::LeValor("Apresentacao", "exibe", "1"), "1");
  ASSERT_TRUE(TArquivoIni::GravaValor("Copia de Seguranca", "automatica", "0"));
  std::string valor;
  TArquivoIni::LeValor("Copia de seguranca", "AUTOMATICA", valor, "1");
  EXPECT_EQ(valor, "0");
  EXPECT_TRUE(fs::exists(dir / "Vesk2010.ini"));
}

// The probe of the desktop's browser takes no file of the clerk's, whatever
// its name, and leaves nothing in the program folder; a program folder it
// cannot make it in answers no browser.
TEST(Utilitarios, TheBrowserProbeTakesNoFileOfTheClerksAndLeavesNothing) {
  testsupport::TempDir dir;
  PastaPrograma pasta(dir.path());
  testsupport::writeFile(dir / "VESK.HTM", "<html>do escriturário</html>");
  ::chmod((dir / "VESK.HTM").c_str(), 0444);
  testsupport::writeFile(dir / "Vesk.htm", "outro");
  fs::create_symlink("VESK.HTM", dir / "vesk.htm");
  const testsupport::RetratoPasta antes(dir.path());
  EXPECT_EQ(NavegadorDisponivel(false), platform::webBrowserAvailable());
  EXPECT_EQ(testsupport::RetratoPasta(dir.path()).Diferencas(antes), "");

  PastaPrograma ausente(dir / "nao-existe");
  EXPECT_FALSE(NavegadorDisponivel(false));
  EXPECT_FALSE(fs::exists(dir / "nao-existe"));
}

// A settings file of another clerk on a shared program folder, which this
// user cannot read: the values written are refused, the clerk is told once
// which file and why, and the file keeps what it holds.
TEST(Utilitarios, ASettingsFileThatCannotBeReadIsKeptAndTheClerkToldOnce) {
  if (testsupport::ChildProcess::ranAlone()) return;
  testsupport::TempDir dir;
  const testsupport::ArquivosAlheios alheios(dir.path(), "Vesk2010.ini");
  // Beside the fixture's settings file of another user, one of the same
  // kind under this program's name.
  const fs::path pasta = alheios.AjustesAlheios().parent_path();
  fs::copy_file(alheios.AjustesAlheios(), pasta / "Vesk2010.ini");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((pasta / "Vesk2010.ini").c_str(), testsupport::ArquivosAlheios::kOutroDono,
                      testsupport::ArquivosAlheios::kOutroGrupo), 0);
    ASSERT_EQ(::chmod((pasta / "Vesk2010.ini").c_str(), 0600), 0);
  }
  const std::string antes = testsupport::readFile(pasta / "Vesk2010.ini");
  const std::string esperado =
      cp("Não foi possível ler o arquivo de configurações ") + (pasta / "Vesk2010.ini").string() +
      cp(": este usuário não tem permissão para lê-lo. Para que ele não perca o que guarda, nada foi gravado nele, "
         "e a configuração alterada não foi guardada.");
  const std::string visto = (pasta / "visto.txt").string();
  EXPECT_EQ(alheios.ComoOutroUsuario([&] {
    platform::ScriptedDialogs dialogos;
    PastaPrograma programa(pasta);
    const bool gravou = TArquivoIni::GravaValor("Geral", "JahMostrou", "0") ||
                        TArquivoIni::GravaValor("Tempo", "Importar", "00:01");
    std::string textos;
    for (const QString& t : dialogos.texts()) textos += platform::qstringToCp1252(t) + "\n";
    testsupport::writeFile(visto, textos);
    return gravou ? 1 : 0;
  }),
            0);
  EXPECT_EQ(testsupport::readFile(visto), esperado + "\n");
  EXPECT_EQ(testsupport::readFile(pasta / "Vesk2010.ini"), antes);
}

TEST(Utilitarios, TrailingBackslashesAndFolders) {
  EXPECT_EQ(RetiraBarraFinal("C:\\x\\\\\\"), "C:\\x");
  EXPECT_EQ(RetiraBarraFinal("\\"), "");
  EXPECT_EQ(RetiraBarraFinal(""), "");
  testsupport::TempDir dir;
  EXPECT_TRUE(DiretorioExiste(dir.path().string()));
  EXPECT_FALSE(DiretorioExiste((dir / "nada").string()));
  EXPECT_FALSE(DiretorioExiste("Q:\\"));  // no such drive
  EXPECT_FALSE(DiretorioExiste(""));
}

namespace {

// Answers the retry question after running an action (the user fixed the problem).
class RespondeDepois : public platform::ScriptedDialogs {
public:
  std::function<void()> antes;
  int message(const platform::MessageRequest& r) override {
    if (antes) antes();
    return ScriptedDialogs::message(r);
  }
};

} // namespace

TEST(Utilitarios, OpeningAsksToRetry) {
  testsupport::TempDir dir;
  const fs::path nome = dir / "entrada.txt";
  {
    RespondeDepois dialogos;
    dialogos.answer(platform::Result::Yes);
    dialogos.antes = [&] { testsupport::writeFile(nome, "linha\r\n"); };
    ArquivoTexto a;
    EXPECT_TRUE(AbreArquivoTexto(a, nome));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text,
              QString::fromStdString("Não foi possível abrir o arquivo " + nome.string() + ". Tentar Novamente?"));
    EXPECT_EQ(dialogos.shown()[0].buttons, platform::Button::Yes | platform::Button::No);
    std::string linha;
    bool erro = false;
    EXPECT_FALSE(FimArquivo(a, erro));
    EXPECT_TRUE(LeLinha(a, linha));
    EXPECT_EQ(linha, "linha");
    EXPECT_TRUE(FimArquivo(a, erro));
    EXPECT_FALSE(erro);
  }
  {
    platform::ScriptedDialogs dialogos;
    dialogos.answer(platform::Result::No);
    ArquivoTexto a;
    EXPECT_FALSE(AbreArquivoTexto(a, dir / "nao-existe.txt"));
    EXPECT_FALSE(a.Aberto());
  }
  {
    platform::ScriptedDialogs dialogos;
    ArquivoTexto a;
    EXPECT_TRUE(CriaArquivoTexto(a, dir / "nova" / "pasta" / "saida.txt"));
    EXPECT_TRUE(GravaLinha(a, "x"));
    a.Fecha();
    EXPECT_EQ(testsupport::readFile(dir / "nova" / "pasta" / "saida.txt"), "x\r\n");
    bool erro = false;
    EXPECT_TRUE(FimArquivo(a, erro));  // closed file: access error
    EXPECT_TRUE(erro);
    EXPECT_EQ(dialogos.texts(), QStringList{"Erro de acesso ao arquivo."});
  }
}

TEST(Utilitarios, ReadsTheStartOfAFile) {
  testsupport::TempDir dir;
  std::string texto;
  testsupport::writeFile(dir / "curto", "0123456789");
  LeInicioArquivo(dir / "curto", texto);
  EXPECT_EQ(texto, "0123456789");
  testsupport::writeFile(dir / "zero", std::string("abc\0def", 7));
  LeInicioArquivo(dir / "zero", texto);
  EXPECT_EQ(texto, "abc");
  testsupport::writeFile(dir / "longo", std::string(500, 'x'));
  LeInicioArquivo(dir / "longo", texto);
  EXPECT_EQ(texto.size(), 142u);
}

// The name shows as it reads: no blanks around it, none added after it.
TEST(Utilitarios, MainWindowCaption) {
  EXPECT_EQ(TituloPrincipal(""), cp("Vesk 2010 - Versão 1.0"));
  EXPECT_EQ(TituloPrincipal("   "), cp("Vesk 2010 - Versão 1.0"));
  EXPECT_EQ(TituloPrincipal("EMPRESA"), cp("Vesk 2010 - EMPRESA - Versão 1.0"));
  EXPECT_EQ(TituloPrincipal("  EMPRESA DE TAL" + std::string(40, ' ')), cp("Vesk 2010 - EMPRESA DE TAL - Versão 1.0"));
}

TEST(Utilitarios, NoDeclarationWarning) {
  platform::ScriptedDialogs dialogos;
  AvisoDeclaracaoInexistente(7);
  AvisoDeclaracaoInexistente(0);
  AvisoDeclaracaoInexistente(1);
  ASSERT_EQ(dialogos.shown().size(), 3u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("Não consta declaração para este Ano."));
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);
  EXPECT_EQ(dialogos.shown()[1].text, QString::fromUtf8("Não consta declaração para este CPF/CNPJ."));
  EXPECT_EQ(dialogos.shown()[2].text, QString::fromUtf8("Não consta declaração para este Nome/Nome Empresarial."));
}

TEST(Utilitarios, PrintersWithoutAPrinterAnswerUnavailable) {
  testsupport::PdfRedirection semPdf{QString()};
  // The test machine has no printer: no entry, unavailable, no exception.
  if (!ImpressoraPadrao().empty()) GTEST_SKIP() << "a printer is installed";
  EXPECT_TRUE(ImpressoraIndisponivel());
}

TEST(Utilitarios, ThePdfDestinationIsTheDefaultPrinterWhileJobsGoThere) {
  testsupport::TempDir dir;
  const QString destino = QString::fromStdString((dir / "saida.pdf").string());
  testsupport::PdfRedirection pdf(destino);
  EXPECT_EQ(ImpressoraPadrao(), "PDF," + destino.toStdString() + ",");
  EXPECT_FALSE(ImpressoraIndisponivel());
}
