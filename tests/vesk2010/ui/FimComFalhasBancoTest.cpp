// The end of the program with its declaration's file removed while open (as
// rm removes it) and a month typed, on a program folder whose disk fails one
// file operation in turn: every operation made from the removal on (the
// copies of the file, their links, renames and flushes, their reading back,
// the record of kept copies, the automatic backup, in the data folder, the
// program folder, C: and the temporary folders, all inside the program
// folder here) fails every time it is made, with each error a disk or the
// system gives for that kind of call (EACCES, ENOSPC, EIO, EPERM), at the
// ways the program ends, in turn: SIGTERM, the display gone, the clerk
// closing it. The program runs in a
// process of its own (ProgramaVeskTelaFilhoMain.cpp) on a display server of
// the test's own. Each run ends without a crash or a sanitizer's report,
// and the month is in a place a box or the record of kept copies names.
#include "support/FalhaNaPasta.h"
#include "vesk2010/ui/support/ProgramaNaTela.h"

#include "support/UnidadeNaPasta.h"

#include "platform/files/Paths.h"
#include "platform/end/ProcessEnd.h"
#include "vesk2010/model/banco/CopiasGuardadas.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/LimitesFim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

enum class Fim { Sigterm, SemTela, Fecha };
const char* const kFins[] = {"SIGTERM", "the display gone", "the close"};

struct Rodada {
  bool terminou = false;
  int estado = 0;
  bool pediu = false;                 // the end asked the clerk: no place took the data
  std::vector<std::string> caixas;    // the texts of the boxes shown
  std::vector<std::string> chaves;    // the operations made from the removal on
  bool falhou = false;                // the operation of the run failed
  std::vector<fs::path> comOMes;      // the places named that hold the month
};

class FimComFalhas : public ::testing::Test {
protected:
  FimComFalhas() {
    vesk::TArquivoIni::GravaValor("Copia de Seguranca", "automatica", "1");
    // The program makes the folder that holds its own its drive D:.
    vesk::TArquivoIni::GravaValor("Copia de Seguranca", "DirCsDefault", "D:\\programa\\Copias");
    vesk::TColecao::FechaConexoes();
  }

  // The program started on a fresh copy of the scene's program folder and
  // ended the way given, with the operation of that key failing with that
  // error (none: nothing fails).
  Rodada Roda(Fim fim, const std::string& chave, int erro) {
    const fs::path raiz = rodadas.path() / std::to_string(++vez);
    const fs::path pasta = raiz / "programa";
    fs::create_directories(raiz / "guardas");
    fs::copy(cenario.Programa(), pasta, fs::copy_options::recursive);
    for (const char* p : {"casa", "tmp", "motor"}) fs::create_directories(pasta / p);
    const fs::path caixas = raiz / "caixas.txt", lista = raiz / "chaves.txt";
    std::vector<std::string> ambiente = {"LD_PRELOAD=" + PreloadFalhaNaPasta(), "FALHA_PASTA=" + pasta.string(),
                                         "FALHA_LISTA=" + lista.string(), "FALHA_ARMAR=1",
                                         "FALHA_ERRO=" + std::to_string(erro),
                                         "SUITE_DRIVES=C=" + (pasta / "casa").string() + ":fixed",
                                         "TMPDIR=" + (pasta / "tmp").string(),
                                         "FIREBIRD_TMP=" + (pasta / "motor").string()};
    if (!chave.empty()) ambiente.push_back("FALHA_CHAVE=" + chave);
    Rodada r;
    {
      ServidorTela tela;
      if (tela.Nome().empty()) return r;
      ProgramaNaTela programa(pasta, raiz / "guardas", tela.Nome(),
                              fim == Fim::Fecha ? "removido-sai" : "removido-celula",
                              {.caixas = caixas, .ambiente = ambiente});
      if (fim != Fim::Fecha) {
        if (!programa.Etapa()) return r;
        if (fim == Fim::SemTela) tela.Encerra();
        else programa.Sinal(SIGTERM);
        programa.Segue();
      }
      // A box the end waits for means no place took the data: it is
      // answered to end.
      while (programa.Etapa()) {
        r.pediu = true;
        programa.Responde('i');
      }
      r.terminou = programa.TerminaEm(std::chrono::seconds(vesk::LimitesFim::SemTela * kMargem));
      r.estado = programa.estado;
    }
    r.caixas = CaixasVistas(caixas);
    std::error_code ec;
    if (fs::exists(lista, ec)) {
      bool armada = false;
      for (const std::string& l : LinhasDaLista(readFile(lista))) {
        if (l == "armada") armada = true;
        else if (l == "falhou " + chave) r.falhou = true;
        else if (armada && !l.starts_with("falhou ")) r.chaves.push_back(l);
      }
    }
    r.comOMes = ComOMes(pasta, r.caixas);
    fs::remove_all(raiz, ec);
    return r;
  }

  // The places that hold the month typed, among those the clerk is shown
  // or the next start finds: the declaration's name, the record of kept
  // copies, and every file a box says the data were put in.
  std::vector<fs::path> ComOMes(const fs::path& pasta, const std::vector<std::string>& caixas) {
    const std::string nome = cenario.arquivo.filename().string();
    std::set<fs::path> lugares = {pasta / "DADOS" / nome};
    {
      const fs::path antes = platform::programFolder();
      platform::setProgramFolder(pasta);
      UnidadeNaPasta c('C', pasta / "casa"), d('D', pasta);
      for (const vesk::TCopiaGuardada& copia : vesk::CopiasGuardadas(pasta / "DADOS").copias)
        lugares.insert(copia.copia);
      platform::setProgramFolder(antes);
    }
    const std::string marca = "foram recuperados em ";
    for (const std::string& caixa : caixas) {
      const std::size_t i = caixa.find(marca);
      if (i == std::string::npos) continue;
      std::string onde = caixa.substr(i + marca.size());
      onde = onde.substr(0, onde.find(".FDB") + 4);
      if (onde.starts_with("D:\\")) onde = (pasta.parent_path() / onde.substr(3)).string();
      else if (onde.starts_with("C:\\")) onde = (pasta / "casa" / onde.substr(3)).string();
      std::replace(onde.begin(), onde.end(), '\\', '/');
      lugares.insert(onde);
    }
    std::vector<fs::path> comOMes;
    for (const fs::path& l : lugares) {
      std::error_code ec;
      if (!fs::is_regular_file(l, ec)) continue;
      try {
        if (cenario.NoArquivo(MesETotal(true), l)["MES"] == "777700") comOMes.push_back(l);
      } catch (const platform::fb::Error&) {
      }
    }
    return comOMes;
  }

  // Each operation the ends make that may fail with erro (the errors a
  // system gives for that kind of call), failing with it, at one end that
  // makes it, each end in turn; indice turns them differently for each
  // error.
  void Varre(int erro, std::size_t indice) {
    // The operations each end makes, on a disk that fails none.
    std::map<std::string, std::vector<Fim>> chaves;
    for (Fim fim : {Fim::Sigterm, Fim::SemTela, Fim::Fecha}) {
      SCOPED_TRACE(kFins[static_cast<int>(fim)]);
      const Rodada r = Roda(fim, {}, erro);
      ASSERT_TRUE(r.terminou && WIFEXITED(r.estado)) << r.estado;
      ASSERT_FALSE(r.comOMes.empty());
      ASSERT_FALSE(r.chaves.empty()) << "no file operation after the removal";
      for (const std::string& c : r.chaves) chaves[c].push_back(fim);
    }
    std::size_t n = indice;
    for (const auto& [chave, seus] : chaves) {
      if (!Admite(chave, erro)) continue;
      const Fim fim = seus[n++ % seus.size()];
      SCOPED_TRACE(chave + " at " + kFins[static_cast<int>(fim)]);
      const Rodada r = Roda(fim, chave, erro);
      ASSERT_TRUE(r.terminou) << "the program did not end";
      ASSERT_TRUE(WIFEXITED(r.estado)) << "ended by signal " << WTERMSIG(r.estado);
      EXPECT_NE(WEXITSTATUS(r.estado), kRelatorio) << "a sanitizer's report";
      EXPECT_TRUE(WEXITSTATUS(r.estado) == 0 ||
                  (fim == Fim::SemTela && WEXITSTATUS(r.estado) == platform::kEndCutShort))
          << WEXITSTATUS(r.estado);
      EXPECT_TRUE(r.falhou) << "the operation did not fail";
      EXPECT_FALSE(r.pediu) << "no place took the data";
      std::string vistas;
      for (const std::string& c : r.caixas) vistas += c + "\n--\n";
      EXPECT_FALSE(r.comOMes.empty()) << "the month is nowhere named:\n" << vistas;
    }
  }

  // The errors a system gives for each kind of call: a read or a look
  // fails for want of permission or by a disk error, a write also on a
  // full disk, what makes or renames a file also when not permitted.
  static bool Admite(const std::string& chave, int erro) {
    const std::string tipo = chave.substr(0, chave.find(' '));
    switch (erro) {
    case EIO: return true;
    case EACCES: return tipo != "le" && tipo != "grava";
    case ENOSPC: return tipo == "cria" || tipo == "grava" || tipo == "muda";
    case EPERM: return tipo == "cria" || tipo == "muda";
    default: return false;
    }
  }

  Cenario cenario{ComBeneficiarios};
  TempDir rodadas;
  int vez = 0;
};

// One suite per error, so that they run side by side.
class FimComFalhasSemPermissao : public FimComFalhas {};
class FimComFalhasDiscoCheio : public FimComFalhas {};
class FimComFalhasErroDoDisco : public FimComFalhas {};
class FimComFalhasNaoPermitido : public FimComFalhas {};

TEST_F(FimComFalhasSemPermissao, EveryFileOperationOfTheEndThatFailsKeepsTheDataWhereTheyAreNamed) {
  Varre(EACCES, 0);
}
TEST_F(FimComFalhasDiscoCheio, EveryFileOperationOfTheEndThatFailsKeepsTheDataWhereTheyAreNamed) {
  Varre(ENOSPC, 1);
}
TEST_F(FimComFalhasErroDoDisco, EveryFileOperationOfTheEndThatFailsKeepsTheDataWhereTheyAreNamed) {
  Varre(EIO, 2);
}
TEST_F(FimComFalhasNaoPermitido, EveryFileOperationOfTheEndThatFailsKeepsTheDataWhereTheyAreNamed) {
  Varre(EPERM, 3);
}

} // namespace
