// The program's end with its declaration's file removed while open (as rm
// removes it) and a month typed. The program runs in a process of its own
// (ProgramaVeskTelaFilhoMain.cpp) on a display server of the test's own.
// Where no place takes the data, the end does not end: its box says that
// ending now loses the declaration and tries again at each answer; it
// ends without crashing, whichever answer ends it. Data kept away from the
// declaration's name are found again, a temporary folder's copy too: the
// next start names where they are and offers to put them back.
#include "vesk2010/ui/support/ProgramaNaTela.h"

#include "platform/firebird/SemEscrita.h"
#include "support/UnidadeNaPasta.h"

#include "platform/windows/Dialogs.h"
#include "platform/end/ProcessEnd.h"
#include "vesk2010/model/banco/CopiasGuardadas.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/LimitesFim.h"
#include "vesk2010/ui/TVesk2010.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

QString u(const std::string& t) { return QString::fromStdString(t); }

std::size_t Contam(const std::vector<std::string>& caixas, const std::string& trecho) {
  std::size_t n = 0;
  for (const std::string& c : caixas) n += c.find(trecho) != std::string::npos;
  return n;
}

// The places the end may put the data in: the data folder, the program
// folder, C: and the two temporary folders the program is given, each of
// which the test may make take nothing.
struct Lugares {
  explicit Lugares(const Cenario& c) : dados(c.declaracao.bancos.Dados()), programa(c.Programa()) {
    for (const fs::path& p : {casa(), temporaria(), motor()}) fs::create_directories(p);
  }
  fs::path casa() const { return raiz.path() / "casa"; }
  fs::path temporaria() const { return raiz.path() / "tmp"; }
  fs::path motor() const { return raiz.path() / "motor"; }
  std::vector<std::string> Ambiente() const {
    return {"SUITE_DRIVES=C=" + casa().string() + ":fixed", "TMPDIR=" + temporaria().string(),
            "FIREBIRD_TMP=" + motor().string()};
  }
  // Each of them takes nothing from now on (an immutable folder, as a
  // privileged user can make one); false where that cannot be had.
  bool Recusam() {
    for (const fs::path& p : {dados, programa, casa(), temporaria(), motor()})
      if (!travas.emplace_back(std::make_unique<SemEscrita>(p.string()))->feito()) return false;
    return true;
  }
  void Libera() { travas.clear(); }

  TempDir raiz;
  fs::path dados, programa;
  std::vector<std::unique_ptr<SemEscrita>> travas;
};

// A program folder with a declaration with beneficiaries, the places the
// end may put its data in, and the program on a display of its own, at a
// step where the declaration's file is removed; the texts of its boxes.
class FimComArquivoRemovido : public ::testing::Test {
protected:
  FimComArquivoRemovido() { vesk::TArquivoIni::GravaValor("Copia de Seguranca", "automatica", "0"); }

  ProgramaNaTela& Inicia(const char* etapa) {
    return programa.emplace(cenario.Programa(), cenario.guardas.path(), tela.Nome(), etapa,
                            OpcoesNaTela{.caixas = caixas, .ambiente = lugares.Ambiente()});
  }

  Cenario cenario{ComBeneficiarios};
  Lugares lugares{cenario};
  ServidorTela tela;
  const fs::path caixas = cenario.guardas.path() / "caixas.txt";
  std::optional<ProgramaNaTela> programa;
};

// The next start of the program on the folder, offscreen, with the drives
// the program had (D: the program folder): the boxes of its start, answered
// as given, and, with abre, the boxes of the open of the declaration.
QStringList ProximoInicio(Cenario& cenario, const fs::path& casa, std::vector<int> respostas, bool abre = false) {
  UnidadeNaPasta d('D', cenario.Programa()), c('C', casa);
  platform::ScriptedDialogs& dialogos = cenario.declaracao.bancos.dialogos;
  dialogos.clear();
  for (int r : respostas) dialogos.answer(r);
  {
    vesk::TVesk2010 principal;
    principal.FormCreate();
    if (abre) {
      vesk::TVesk& v = principal.ObtemDeclaracao();
      v.ObtemContribuinte().AtribuiNi("11222333000181");
      v.AtribuiAnoCalendario("2009");
      principal.ObtemColecaoVesk().AbreDeclaracao(v);
    }
  }
  vesk::TColecao::FechaConexoes();
  return dialogos.texts();
}

// The program's end when no place takes the data: with the month typed,
// or after Ctrl+F was pressed (which says so once) before the end came.
struct SemLugar {
  const char* nome;
  bool fecha;      // Ctrl+F before the end
  char resposta;   // 'r': C: is freed, then "Tentar de novo"; 'i': "Encerrar e perder a declaração"
};

void PrintTo(const SemLugar& caso, std::ostream* saida) { *saida << caso.nome; }

class FimSemLugar : public FimComArquivoRemovido, public ::testing::WithParamInterface<SemLugar> {};

TEST_P(FimSemLugar, TheEndWaitsForTheClerkAndEndsCleanly) {
  const SemLugar& caso = GetParam();
  ASSERT_FALSE(tela.Nome().empty()) << "no display server";
  ProgramaNaTela& programa = Inicia(caso.fecha ? "removido-fecha" : "removido-celula");
  ASSERT_TRUE(programa.Etapa()) << "the program ended before its step";
  ASSERT_TRUE(lugares.Recusam()) << "no immutable folders here";
  const std::string semLugar = "Não foi possível gravar os dados da declaração em C:\\";
  if (caso.fecha) {
    programa.Segue();
    ASSERT_TRUE(programa.Etapa()) << "the program ended at Ctrl+F";
    // One box for the one close that could not keep the data.
    EXPECT_EQ(Contam(CaixasVistas(caixas), semLugar), 1u);
  }
  programa.Sinal(SIGTERM);
  programa.Segue();
  // The end waits for the clerk, saying why.
  ASSERT_TRUE(programa.Etapa()) << "the program ended without asking";
  const std::vector<std::string> vistas = CaixasVistas(caixas);
  ASSERT_FALSE(vistas.empty());
  EXPECT_NE(vistas.back().find("Se ele for encerrado agora, a declaração será perdida."), std::string::npos)
      << vistas.back();
  EXPECT_NE(vistas.back().find(semLugar), std::string::npos) << vistas.back();
  if (caso.resposta == 'r') lugares.travas[2].reset();  // C: takes the data again
  programa.Responde(caso.resposta);
  ASSERT_TRUE(programa.TerminaEm(std::chrono::seconds(vesk::LimitesFim::SemTela * kMargem)))
      << "the program was still running";
  ASSERT_TRUE(WIFEXITED(programa.estado)) << "ended by signal " << WTERMSIG(programa.estado);
  ASSERT_NE(WEXITSTATUS(programa.estado), kRelatorio) << "a sanitizer's report";
  EXPECT_EQ(WEXITSTATUS(programa.estado), 0);
  lugares.Libera();
  const fs::path naCasa = lugares.casa() / cenario.arquivo.filename();
  if (caso.resposta == 'i') {
    EXPECT_FALSE(fs::exists(naCasa));
    EXPECT_FALSE(fs::exists(cenario.arquivo));
    return;
  }
  // The data are in C:, as the end's last box says, and the next start
  // offers to put them back.
  const std::vector<std::string> depois = CaixasVistas(caixas);
  EXPECT_NE(depois.back().find("recuperados em C:\\" + cenario.arquivo.filename().string()), std::string::npos)
      << depois.back();
  EXPECT_EQ(cenario.NoArquivo(MesETotal(true), naCasa), (std::map<std::string, std::string>{{"MES", "777700"}, {"TOTAL", "782700"}}));
  const QStringList inicio = ProximoInicio(cenario, lugares.casa(), {platform::Result::Yes});
  ASSERT_FALSE(inicio.isEmpty());
  EXPECT_TRUE(inicio.back().startsWith(u("Os dados da declaração D:\\DADOS\\" + cenario.arquivo.filename().string() +
                                         " estão guardados em C:\\" + cenario.arquivo.filename().string() + ".")))
      << inicio.join("|").toStdString();
  EXPECT_EQ(cenario.NoArquivo(MesETotal(true)), (std::map<std::string, std::string>{{"MES", "777700"}, {"TOTAL", "782700"}}));
}

INSTANTIATE_TEST_SUITE_P(Respostas, FimSemLugar,
                         ::testing::Values(SemLugar{"ACasaLiberada", false, 'r'},
                                           SemLugar{"CtrlFAntesACasaLiberada", true, 'r'},
                                           SemLugar{"EncerraSemOsDados", false, 'i'}),
                         [](const ::testing::TestParamInfo<SemLugar>& caso) { return std::string(caso.param.nome); });

// Only the data folder takes nothing: the end puts the data in the program
// folder without a box, and records where. The next start names the copy
// and asks; "Não" leaves everything as it is, and so the open of the
// declaration says where the data are; "Sim" puts them back.
class FimCopiaGuardada : public FimComArquivoRemovido, public ::testing::WithParamInterface<bool> {};

TEST_P(FimCopiaGuardada, TheNextStartFindsTheCopy) {
  const bool semTela = GetParam();
  ASSERT_FALSE(tela.Nome().empty()) << "no display server";
  ProgramaNaTela& programa = Inicia("removido-celula");
  ASSERT_TRUE(programa.Etapa()) << "the program ended before its step";
  std::optional<SemEscrita> dados(std::in_place, lugares.dados.string());
  ASSERT_TRUE(dados->feito()) << "no immutable folders here";
  if (semTela) tela.Encerra();
  else programa.Sinal(SIGTERM);
  programa.Segue();
  ASSERT_TRUE(programa.TerminaEm(std::chrono::seconds(vesk::LimitesFim::SemTela * kMargem)))
      << "the program was still running";
  ASSERT_TRUE(WIFEXITED(programa.estado)) << "ended by signal " << WTERMSIG(programa.estado);
  ASSERT_NE(WEXITSTATUS(programa.estado), kRelatorio) << "a sanitizer's report";
  dados.reset();
  const std::string nome = cenario.arquivo.filename().string();
  const fs::path noPrograma = cenario.Programa() / nome;
  ASSERT_TRUE(fs::exists(noPrograma));
  ASSERT_FALSE(fs::exists(cenario.arquivo));
  const std::string oferta = "Os dados da declaração D:\\DADOS\\" + nome + " estão guardados em D:\\" + nome +
                             ".\nDeseja colocá-los de volta na pasta D:\\DADOS com o nome " + nome + "?";
  // "Não", at the start and at the open.
  const QStringList recusa =
      ProximoInicio(cenario, lugares.casa(), {platform::Result::No, platform::Result::No}, true);
  EXPECT_EQ(recusa.filter(u(oferta)).size(), 2) << recusa.join("|").toStdString();
  EXPECT_TRUE(recusa.contains(u("O arquivo da declaração não foi encontrado: D:\\DADOS\\" + nome +
                                ". Os dados dessa declaração estão guardados em D:\\" + nome +
                                ".\nA declaração não foi aberta.")))
      << recusa.join("|").toStdString();
  EXPECT_TRUE(fs::exists(noPrograma));
  EXPECT_FALSE(fs::exists(cenario.arquivo));
  // "Sim": the data are back under the declaration's name.
  const QStringList aceita = ProximoInicio(cenario, lugares.casa(), {platform::Result::Yes});
  EXPECT_EQ(aceita.filter(u(oferta)).size(), 1) << aceita.join("|").toStdString();
  EXPECT_EQ(cenario.NoArquivo(MesETotal(true)), (std::map<std::string, std::string>{{"MES", "777700"}, {"TOTAL", "782700"}}));
  EXPECT_FALSE(fs::exists(noPrograma));
  EXPECT_TRUE(ProximoInicio(cenario, lugares.casa(), {}).filter(u("guardados em")).isEmpty());
}

// The data folder, the program folder and C: take nothing: the end puts
// the data in the user's temporary folder, which the system may empty, and
// records where beside them and in the user's data folder; the end's box
// says the folder is a temporary one. The next start looks there, names
// the copy as such and moves it back on "Sim".
class FimNaPastaTemporaria : public FimComArquivoRemovido, public ::testing::WithParamInterface<bool> {
protected:
  fs::path DadosDoUsuario() const { return lugares.raiz.path() / "xdg"; }
};

TEST_P(FimNaPastaTemporaria, TheCopyIsRecordedAndOfferedBack) {
  const bool semTela = GetParam();
  ASSERT_FALSE(tela.Nome().empty()) << "no display server";
  std::vector<std::string> ambiente = lugares.Ambiente();
  ambiente.push_back("XDG_DATA_HOME=" + DadosDoUsuario().string());
  ProgramaNaTela& programa =
      this->programa.emplace(cenario.Programa(), cenario.guardas.path(), tela.Nome(), "removido-celula",
                             OpcoesNaTela{.caixas = caixas, .ambiente = ambiente});
  ASSERT_TRUE(programa.Etapa()) << "the program ended before its step";
  std::vector<std::unique_ptr<SemEscrita>> travas;
  for (const fs::path& p : {lugares.dados, lugares.programa, lugares.casa()})
    ASSERT_TRUE(travas.emplace_back(std::make_unique<SemEscrita>(p.string()))->feito()) << "no immutable folders here";
  if (semTela) tela.Encerra();
  else programa.Sinal(SIGTERM);
  programa.Segue();
  ASSERT_TRUE(programa.TerminaEm(std::chrono::seconds(vesk::LimitesFim::SemTela * kMargem)))
      << "the program was still running";
  ASSERT_TRUE(WIFEXITED(programa.estado)) << "ended by signal " << WTERMSIG(programa.estado);
  ASSERT_NE(WEXITSTATUS(programa.estado), kRelatorio) << "a sanitizer's report";
  travas.clear();
  const std::string nome = cenario.arquivo.filename().string();
  const fs::path naTemporaria = lugares.temporaria() / nome;
  ASSERT_TRUE(fs::exists(naTemporaria));
  EXPECT_EQ(cenario.NoArquivo(MesETotal(true), naTemporaria),
            (std::map<std::string, std::string>{{"MES", "777700"}, {"TOTAL", "782700"}}));
  for (const fs::path& registro :
       {lugares.temporaria() / "Vesk2010Copias.ini", DadosDoUsuario() / "suite" / "Vesk2010Copias.ini"}) {
    ASSERT_TRUE(fs::exists(registro)) << registro;
    EXPECT_NE(readFile(registro).find(naTemporaria.string()), std::string::npos) << registro;
  }
  const std::string temporaria = " Essa é uma pasta temporária, que o sistema pode esvaziar";
  if (!semTela) {
    const std::vector<std::string> vistas = CaixasVistas(caixas);
    ASSERT_FALSE(vistas.empty());
    // The program's drive D: holds the test's folders.
    EXPECT_NE(vistas.back().find("\\tmp\\" + nome + "." + temporaria + ": ao ser aberto de novo, este programa "
                                 "oferecerá colocar esses dados de volta em seu lugar."),
              std::string::npos)
        << vistas.back();
  }
  // The next start, with the same temporary and data folders.
  const std::optional<std::string> tmpdir = [] {
    const char* v = std::getenv("TMPDIR");
    return v ? std::optional<std::string>(v) : std::nullopt;
  }();
  ::setenv("TMPDIR", lugares.temporaria().c_str(), 1);
  ::setenv("XDG_DATA_HOME", DadosDoUsuario().c_str(), 1);
  const QStringList inicio = ProximoInicio(cenario, lugares.casa(), {platform::Result::Yes});
  if (tmpdir) ::setenv("TMPDIR", tmpdir->c_str(), 1);
  else ::unsetenv("TMPDIR");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(inicio.contains(u("Os dados da declaração D:\\DADOS\\" + nome + " estão guardados em " +
                                naTemporaria.string() + "." + temporaria +
                                ".\nDeseja colocá-los de volta na pasta D:\\DADOS com o nome " + nome + "?")))
      << inicio.join("|").toStdString();
  EXPECT_EQ(cenario.NoArquivo(MesETotal(true)),
            (std::map<std::string, std::string>{{"MES", "777700"}, {"TOTAL", "782700"}}));
  EXPECT_FALSE(fs::exists(naTemporaria));
}

INSTANTIATE_TEST_SUITE_P(Fins, FimNaPastaTemporaria, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caso) {
                           return std::string(caso.param ? "SemTela" : "Sigterm");
                         });

INSTANTIATE_TEST_SUITE_P(Fins, FimCopiaGuardada, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caso) {
                           return std::string(caso.param ? "SemTela" : "Sigterm");
                         });

} // namespace
