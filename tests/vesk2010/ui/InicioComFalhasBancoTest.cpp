// The start on a program folder it cannot fully use: a disk that fails to
// read, write, list or examine one of the folder's files (a FAT stick
// through a slow driver, a failing disk). Each file operation the start
// makes in the folder is made to fail in turn, every time it is made, with
// the program started in a process of its own as its main starts it: it
// never crashes, and a start that cannot go on says so in a box.

#include "support/ChildProcess.h"
#include "support/FalhaNaPasta.h"
#include "support/PrincipalTeste.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using testsupport::LinhasDaLista;
using testsupport::readFile;

namespace {

struct Partida {
  bool terminou = false;
  int estado = 0;
  std::string visto;   // what the program wrote it saw
  std::string chaves;  // the folder's file operations it made, one a line
  bool catalogoIntocado = false;  // the catalogue, byte for byte, as before the start
};

class InicioComFalhas : public testsupport::PrincipalTeste {
protected:
  // The program started on a fresh copy of the fixture's program folder,
  // with the operation of that key failing (none: nothing fails), with that
  // system error (0: EIO).
  Partida Inicia(const std::string& chave, int vez, int erro = 0) {
    const fs::path pasta = guardas / ("programa" + std::to_string(vez));
    fs::copy(bancos.Dados().parent_path(), pasta, fs::copy_options::recursive);
    const fs::path saida = guardas / ("visto" + std::to_string(vez) + ".txt");
    const fs::path chaves = guardas / ("chaves" + std::to_string(vez) + ".txt");
    const std::vector<std::string> argumentos = {PROGRAMA_FILHO, pasta.string(), guardas.path().string(),
                                                 (guardas / "registry.ini").string(), saida.string()};
    std::vector<char*> argv;
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The environment is made here: between the fork and the exec the
    // child may call nothing that allocates (the engine's threads run).
    std::vector<std::string> ambiente = {"LD_PRELOAD=" + testsupport::PreloadFalhaNaPasta(),
                                         "FALHA_PASTA=" + pasta.string(), "FALHA_LISTA=" + chaves.string()};
    if (!chave.empty()) ambiente.push_back("FALHA_CHAVE=" + chave);
    if (erro != 0) ambiente.push_back("FALHA_ERRO=" + std::to_string(erro));
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with("LD_PRELOAD=") && !std::string_view(*e).starts_with("FALHA_"))
        ambiente.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& a : ambiente) envp.push_back(a.data());
    envp.push_back(nullptr);
    Partida p;
    const pid_t filho = ::fork();
    if (filho == 0) {
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    if (filho < 0) return p;
    p.terminou = testsupport::endsWithin(filho, p.estado, std::chrono::seconds(300));
    std::error_code ec;
    if (fs::exists(saida, ec)) p.visto = readFile(saida);
    if (fs::exists(chaves, ec)) p.chaves = readFile(chaves);
    p.catalogoIntocado = readFile(pasta / "DADOS" / "Vesk.FDB") == readFile(bancos.Dados() / "Vesk.FDB");
    fs::remove_all(pasta, ec);
    return p;
  }
};

std::string Valor(const std::string& visto, const std::string& nome) {
  for (const std::string& l : LinhasDaLista(visto))
    if (l.starts_with(nome + "=")) return l.substr(nome.size() + 1);
  return {};
}

} // namespace

TEST_F(InicioComFalhas, EveryFileOperationOfTheStartThatFailsIsSaidNeverACrash) {
  // The folder's operations of a start on a sound folder; it comes up and
  // waits for the clerk.
  const Partida inteira = Inicia({}, 0);
  ASSERT_TRUE(inteira.terminou && WIFEXITED(inteira.estado) && WEXITSTATUS(inteira.estado) == 0)
      << inteira.estado << "\n" << inteira.visto;
  ASSERT_EQ(Valor(inteira.visto, "status"), "3") << inteira.visto;
  EXPECT_EQ(Valor(inteira.visto, "caixas"), "") << inteira.visto;
  std::set<std::string> chaves;
  for (const std::string& c : LinhasDaLista(inteira.chaves)) chaves.insert(c);
  // The start reads its settings and the control database, and writes its
  // engine's settings (under a temporary name, renamed over the file), there
  // at least.
  for (const char* esperada : {"abre Vesk#.ini", "cria DADOS/Vesk.FDB", "muda .Firebird.conf.#"}) {
    bool achou = false;
    for (const std::string& c : chaves) achou = achou || c.starts_with(esperada);
    EXPECT_TRUE(achou) << esperada << " not among:\n" << inteira.chaves;
  }

  int vez = 1;
  for (const std::string& chave : chaves) {
    SCOPED_TRACE(chave);
    const Partida p = Inicia(chave, vez++);
    ASSERT_TRUE(p.terminou) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(p.estado)) << "ended by signal " << WTERMSIG(p.estado) << "\n" << p.visto;
    EXPECT_EQ(WEXITSTATUS(p.estado), 0) << p.visto;
    EXPECT_NE(p.chaves.find("falhou " + chave + "\n"), std::string::npos) << "the operation did not fail";
    // A start that did not come up to wait for the clerk said why.
    const std::string caixas = Valor(p.visto, "caixas");
    if (Valor(p.visto, "status") != "3") {
      EXPECT_NE(caixas, "") << p.visto;
    }
    // A box names the file or folder that failed, as the clerk knows it (a
    // file written under a temporary name, ".<name>.<process>-<number>", by
    // the name it gets; one written without a name is known by its folder).
    std::string nome = chave.substr(chave.find(' ') + 1);
    if (const auto barra = nome.rfind('/') + 1; nome.compare(barra, 1, ".") == 0 && nome.ends_with("#")) {
      const std::string temporario = nome.substr(barra + 1);
      nome = nome.substr(0, barra) + temporario.substr(0, temporario.rfind('.', temporario.find('#')));
    }
    std::replace(nome.begin(), nome.end(), '/', '\\');
    if (!caixas.empty() && !nome.empty()) {
      EXPECT_NE(std::regex_replace(caixas, std::regex("[0-9]+"), "#").find(nome), std::string::npos) << caixas;
    }
    if (chave.starts_with("examina DADOS/TEMP") || chave.starts_with("lista DADOS")) {
      EXPECT_NE(caixas.find("não consegue ler a pasta"), std::string::npos) << caixas;
    }
  }
}

// An entry of the data folder the disk cannot examine (its folder listed but
// not searched, EACCES; a failing disk, EIO) is never taken for nothing
// there. A restore's work folder in TEMP, which may hold a swap left half
// done, keeps the start off the data folder: a box names it, and the
// catalogue is not even opened. A declaration file the catalogue does not
// list keeps the start from taking in, or offering to delete, any of them:
// a box names it. Examined, neither stands in the way: the work folder
// holds an ended run's mark and no journal, and the file is asked about.
TEST_F(InicioComFalhas, AnEntryTheDiskCannotExamineIsSaidNeverTakenForNothing) {
  struct Caso {
    const char* nome;
    fs::path entrada;  // below the data folder
    bool pasta;
    const char* naoLe;
  };
  const Caso casos[] = {
      {"a restore's work folder", "TEMP/Restauracao", true, "Este programa não consegue ler a pasta "},
      {"a declaration file", "VESK2010111444777352009.FDB", false, "Este programa não consegue ler o arquivo "},
  };
  int vez = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const fs::path entrada = bancos.Dados() / caso.entrada;
    if (caso.pasta) {
      fs::create_directories(entrada);
      testsupport::writeFile(entrada / "restauracao.marca", "1\r\n");
    } else {
      testsupport::writeFile(entrada, std::string(4096, 'x'));
    }
    const Partida examinada = Inicia({}, ++vez);
    ASSERT_TRUE(examinada.terminou && WIFEXITED(examinada.estado)) << examinada.visto;
    EXPECT_EQ(Valor(examinada.visto, "caixas").find("não consegue ler"), std::string::npos) << examinada.visto;
    const std::string chave = testsupport::ChaveDaFalha("examina", "DADOS/" + caso.entrada.string());
    std::string exibida = caso.entrada.string();
    std::replace(exibida.begin(), exibida.end(), '/', '\\');
    for (const auto& [erro, causa] : {std::pair{EACCES, "este usuário não tem permissão para lê-"},
                                      std::pair{EIO, "houve um erro de leitura ou gravação no disco"}}) {
      SCOPED_TRACE(erro);
      const Partida p = Inicia(chave, ++vez, erro);
      ASSERT_TRUE(p.terminou && WIFEXITED(p.estado)) << p.visto;
      EXPECT_NE(p.chaves.find("falhou " + chave + "\n"), std::string::npos) << p.chaves;
      const std::string caixas = Valor(p.visto, "caixas");
      const auto naoLe = caixas.find(caso.naoLe);
      ASSERT_NE(naoLe, std::string::npos) << caixas;
      const auto fim = caixas.find(": ", naoLe);
      EXPECT_TRUE(caixas.substr(naoLe, fim - naoLe).ends_with("DADOS\\" + exibida)) << caixas;
      EXPECT_NE(caixas.find(causa, fim), std::string::npos) << caixas;
      EXPECT_EQ(caixas.find("Existe 1 arquivo"), std::string::npos) << caixas;
      if (caso.pasta) {
        EXPECT_TRUE(p.catalogoIntocado);
      }
    }
    fs::remove_all(caso.pasta ? bancos.Dados() / "TEMP" : entrada);
  }
}
