// A backup killed (SIGKILL, in a process of its own) as its archive is
// complete but not yet in place leaves the library's hidden file in the
// backup folder. The next start, or the next backup into that folder,
// removes it, and nothing else: not a hidden file of the same kind of a
// process that still runs, nor one of another shape, nor the visible
// ".tmp" a backup keeps when it cannot replace the previous archive.
// Killed between the two renames, or in a folder used for the first time,
// what it left goes at the next start, which tells the clerk once.
#include "CopiaTeste.h"
#include "support/ChildProcess.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace testsupport;

namespace {

// The packing has read the last byte: its archive is not yet in place.
void ParaNoFim(std::int32_t percentual) {
  if (percentual >= 99) ChildProcess::stopHere();
}

struct Depois {
  const char* nome;
  bool copia;  // the next backup, else the next start
};

std::ostream& operator<<(std::ostream& o, const Depois& d) { return o << d.nome; }

class SobrasCopia : public ComCopia, public ::testing::WithParamInterface<Depois> {
protected:
  fs::path Pasta() const { return D() / "copias"; }

  // Hidden files of the backup folder.
  std::vector<std::string> Ocultos() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(Pasta()))
      if (e.path().filename().string().starts_with(".")) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
};

} // namespace

TEST_P(SobrasCopia, WhatAKilledBackupLeftGoesAndNothingElse) {
  if (!ChildProcess::singleThreaded()) GTEST_SKIP() << "forks: run it in a process of its own, as CTest does";
  fs::create_directories(Pasta());
  // The folder the backups go to, remembered.
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsDefault", "D:\\copias");
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsUltimo", "D:\\copias");
  pid_t morto = 0;
  {
    const ChildProcess::End fim = ChildProcess::run([&] {
      const fs::path motor = Unidades() / "motor";
      fs::create_directories(motor);
      ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
      writeFile(Unidades() / "pid.txt", std::to_string(::getpid()));
      writeFile(Unidades() / "arquivo.txt", NovaDeclaracao("11144477735"));
      const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
      vesk::TColecao::FechaConexoes();
      vesk::GravaCopia(lista, "D:\\copias\\CopSeg.cmp", false, &ParaNoFim);
      return 30;
    });
    ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;
    morto = static_cast<pid_t>(std::stol(readFile(Unidades() / "pid.txt")));
  }
  const std::vector<std::string> deixados = Ocultos();
  ASSERT_EQ(deixados.size(), 1u);
  const std::string sobra = deixados.front();
  EXPECT_TRUE(sobra.starts_with(".CopSeg.cmp.tmp." + std::to_string(morto) + "-")) << sobra;
  EXPECT_FALSE(fs::exists(Pasta() / "CopSeg.cmp"));

  // Look-alikes that are no ended packing's: a running process's (init's),
  // other shapes, the clerk's own files.
  const std::vector<std::string> alheios = {".CopSeg.cmp.tmp.1-17", ".planilha.xls.4242-1", ".CopSeg.cmp.tmp.x-1",
                                            "CopSeg.cmp.tmp", "notas.txt"};
  for (const std::string& nome : alheios) writeFile(Pasta() / nome, "da contadora: " + nome);

  if (GetParam().copia) {
    const std::string a = readFile(Unidades() / "arquivo.txt");
    ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(a), "D:\\copias\\outra.dbk", false, nullptr).resultado, 1);
  } else {
    fs::create_directories(Unidades() / "guardas");
    AmbientePrincipal ambiente(Unidades() / "guardas");
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    ASSERT_FALSE(programa.Inicia());
  }
  EXPECT_FALSE(fs::exists(Pasta() / sobra));
  for (const std::string& nome : alheios) EXPECT_EQ(readFile(Pasta() / nome), "da contadora: " + nome) << nome;
}

INSTANTIATE_TEST_SUITE_P(Depois, SobrasCopia,
                         ::testing::Values(Depois{"NextStart", false}, Depois{"NextBackup", true}),
                         [](const ::testing::TestParamInfo<Depois>& i) { return std::string(i.param.nome); });

namespace {

// A backup killed (SIGKILL, in a process of its own) at a given point, and
// then the starts of the program that follow.
class CopiaInterrompida : public ComCopia {
protected:
  // Runs the backup in a child, killed where it calls ChildProcess::stopHere.
  void Interrompe(const std::function<void()>& prepara, bool completa, const std::string& alvo,
                  VeskProgresso progresso) {
    const ChildProcess::End fim = ChildProcess::run([&] {
      const fs::path motor = Unidades() / "motor";
      fs::create_directories(motor);
      ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
      const std::string arquivo = NovaDeclaracao("11144477735");
      const vesk::TListaCopia lista = completa ? vesk::ListaBancoCompleto() : vesk::ListaDeclaracao(arquivo);
      vesk::TColecao::FechaConexoes();
      prepara();
      vesk::GravaCopia(lista, alvo, false, progresso);
      return 30;
    });
    ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;
  }

  // One start of the program: the boxes it showed.
  QStringList Inicia() {
    Dialogos().clear();
    fs::create_directories(Unidades() / "guardas");
    AmbientePrincipal ambiente(Unidades() / "guardas");
    vesk::TProgramaVesk programa;
    programa.LigaComandos = vesk::LigaAssistentes;
    EXPECT_FALSE(programa.Inicia());
    return Dialogos().texts();
  }

  static std::vector<std::string> Nomes(const fs::path& pasta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  static QString Aviso(const char* alvo) {
    return QString::fromUtf8("A última cópia de segurança, ") + QString::fromUtf8(alvo) +
           QString::fromUtf8(", não foi concluída");
  }
};

} // namespace

// Killed between the library's rename of its hidden file to the ".tmp" and
// the rename of the ".tmp" over the archive: the complete new archive that
// stays as ".tmp" goes at the next start, the earlier archive stays as it
// is, and the clerk is told once that the last backup did not finish.
TEST_F(CopiaInterrompida, KilledBetweenTheTwoRenamesTheNextStartClearsAndTellsOnce) {
  if (!ChildProcess::singleThreaded()) GTEST_SKIP() << "forks: run it in a process of its own, as CTest does";
  const fs::path pasta = D() / "copias";
  fs::create_directories(pasta);
  vesk::TArquivoIni::GravaValor("Copia de seguranca", "DirCsDefault", "D:\\copias");
  writeFile(pasta / "CopSeg.cmp", "a cópia anterior");
  Interrompe([] { vesk::DefineMoveArquivo([](const fs::path&, const fs::path&) -> bool { ChildProcess::stopHere(); }); },
             true, "D:\\copias\\CopSeg.cmp", nullptr);
  ASSERT_EQ(Nomes(pasta), (std::vector<std::string>{"CopSeg.cmp", "CopSeg.cmp.tmp"}));
  EXPECT_GT(fs::file_size(pasta / "CopSeg.cmp.tmp"), 1000u);

  const QStringList primeira = Inicia();
  EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"CopSeg.cmp"});
  EXPECT_EQ(readFile(pasta / "CopSeg.cmp"), "a cópia anterior");
  EXPECT_EQ(primeira.filter(Aviso("D:\\copias\\CopSeg.cmp")).size(), 1) << primeira.join("|").toStdString();
  const QStringList segunda = Inicia();
  EXPECT_TRUE(segunda.filter(QString::fromUtf8("não foi concluída")).isEmpty()) << segunda.join("|").toStdString();
  EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"CopSeg.cmp"});
}

// A declaration's backup killed while it writes into a folder never used
// before (nor remembered in the settings): what it left there goes at the
// next start, and the clerk is told once.
TEST_F(CopiaInterrompida, KilledInAFolderUsedForTheFirstTimeTheNextStartClearsAndTellsOnce) {
  if (!ChildProcess::singleThreaded()) GTEST_SKIP() << "forks: run it in a process of its own, as CTest does";
  const fs::path pasta = D() / "outra";
  fs::create_directories(pasta);
  writeFile(pasta / "notas.txt", "da contadora");
  Interrompe([] {}, false, "D:\\outra\\novo.cmp", &ParaNoFim);
  const std::vector<std::string> deixados = Nomes(pasta);
  ASSERT_EQ(deixados.size(), 2u);
  EXPECT_TRUE(deixados.front().starts_with(".novo.cmp.tmp.")) << deixados.front();

  const QStringList primeira = Inicia();
  EXPECT_EQ(Nomes(pasta), std::vector<std::string>{"notas.txt"});
  EXPECT_EQ(readFile(pasta / "notas.txt"), "da contadora");
  EXPECT_EQ(primeira.filter(Aviso("D:\\outra\\novo.cmp")).size(), 1) << primeira.join("|").toStdString();
  const QStringList segunda = Inicia();
  EXPECT_TRUE(segunda.filter(QString::fromUtf8("não foi concluída")).isEmpty()) << segunda.join("|").toStdString();
}

// A backup that ends normally, or that fails, leaves no mark behind: the
// next start says nothing about it.
TEST_F(CopiaInterrompida, ABackupThatEndedLeavesNothingToTell) {
  const fs::path pasta = D() / "copias";
  fs::create_directories(pasta);
  const std::string arquivo = NovaDeclaracao("11144477735");
  ASSERT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(arquivo), "D:\\copias\\uma.cmp", false, nullptr).resultado, 1);
  vesk::DefineMoveArquivo([](const fs::path&, const fs::path&) { return false; });
  EXPECT_EQ(vesk::GravaCopia(vesk::ListaDeclaracao(arquivo), "D:\\copias\\outra.cmp", false, nullptr).resultado, 0);
  vesk::DefineMoveArquivo({});
  vesk::TColecao::FechaConexoes();
  const QStringList textos = Inicia();
  EXPECT_TRUE(textos.filter(QString::fromUtf8("não foi concluída")).isEmpty()) << textos.join("|").toStdString();
  // The ".tmp" a backup kept for the clerk stays.
  EXPECT_EQ(Nomes(pasta), (std::vector<std::string>{"outra.cmp.tmp", "uma.cmp"}));
}
