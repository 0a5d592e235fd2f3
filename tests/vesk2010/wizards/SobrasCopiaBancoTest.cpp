// A backup killed (SIGKILL, in a process of its own) as its archive is
// complete but not yet in place leaves the library's hidden file in the
// backup folder. The next start, or the next backup into that folder,
// removes it, and nothing else: not a hidden file of the same kind of a
// process that still runs, nor one of another shape, nor the visible
// ".tmp" a backup keeps when it cannot replace the previous archive.
#include "CopiaTeste.h"
#include "support/ChildProcess.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <unistd.h>

#include <cstdlib>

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
