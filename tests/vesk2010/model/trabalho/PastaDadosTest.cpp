// The one door to the data folder: a file named in it is found whatever the
// case of its name, a name that would leave it is refused, a folder that
// cannot be listed is said so, naming it; and over a data folder a swap
// left half done (a real swap killed in a child), every operation is
// refused with the gate's own words and changes nothing, byte for byte.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/trabalho/JuizoRestauracoes.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/trabalho/PastaTrabalho.h"
#include "vesk2010/model/trabalho/PortaoDados.h"
#include "vesk2010/model/trabalho/Troca.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;
using vesk::TPastaDados;

struct PastaPrograma {
  explicit PastaPrograma(const fs::path& p) : antes(platform::programFolder()) { platform::setProgramFolder(p); }
  ~PastaPrograma() { platform::setProgramFolder(antes); }
  fs::path antes;
};

// Every file and folder under a folder (relative path, content).
std::map<std::string, std::string> Retrato(const fs::path& pasta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    r[fs::relative(e.path(), pasta).string()] = e.is_regular_file() ? readFile(e.path()) : "<pasta>";
  return r;
}

class PastaDados : public ::testing::Test {
protected:
  PastaDados() : programa_(raiz_.path()) {
    writeFile(Dados() / "Vesk.FDB", "catálogo");
    writeFile(Dados() / "VESK2010A.FDB", "declaração A");
    writeFile(Dados() / "Declar.TXT", "texto");
    writeFile(Dados() / "ErroImp" / "Erros.txt", "erros");
  }
  fs::path Dados() const { return raiz_.path() / "DADOS"; }

  // A restore's swap of A, killed right after it set A aside: its work
  // folder and journal in TEMP, its mark let go with its process.
  void MeiaTroca() {
    fs::create_directories(Dados() / "TEMP");
    const ChildProcess::End fim = ChildProcess::run([&] {
      vesk::TPastaTrabalho pasta;
      if (!pasta.Cria(Dados() / "TEMP", vesk::kPastaRestauracao, vesk::kMarcaRestauracao, "ficha F\r\n")) return 1;
      writeFile(pasta.Pasta() / vesk::TTroca::kDescompactada / "VESK2010A.FDB", "declaração A da cópia");
      vesk::TTroca troca(Dados(), pasta.Pasta(), "F");
      troca.Separa("VESK2010A.FDB");
      troca.Coloca("VESK2010A.FDB", "VESK2010A.FDB");
      vesk::TTroca::DefineAposPasso([](vesk::TTroca::Passo p) {
        if (p == vesk::TTroca::Passo::Movimento) ChildProcess::stopHere();
      });
      vesk::TTroca::TFalhaMovimento falha;
      if (!troca.Trava().empty() || !troca.Grava()) return 2;
      troca.Executa(falha, {});
      return 3;
    });
    ASSERT_TRUE(fim.killed) << fim.exitCode;
    ASSERT_FALSE(fs::exists(Dados() / "VESK2010A.FDB"));
  }

  TempDir raiz_;
  PastaPrograma programa_;
};

} // namespace

// A file is named by its name in the folder and found whatever its case;
// a name that would leave the folder is refused before anything is looked
// at.
TEST_F(PastaDados, AFileIsNamedInTheFolderAndANameThatLeavesItIsRefused) {
  EXPECT_EQ(TPastaDados::Arquivo("declar.txt").caminho, Dados() / "Declar.TXT");
  EXPECT_EQ(TPastaDados::Arquivo("erroimp/ERROS.TXT").caminho, Dados() / "ErroImp" / "Erros.txt");
  EXPECT_EQ(TPastaDados::Arquivo("Novo.txt").caminho, Dados() / "Novo.txt");
  EXPECT_EQ(TPastaDados::Temporaria(), Dados() / "TEMP");
  EXPECT_TRUE(TPastaDados::Existe("VESK2010a.fdb"));
  EXPECT_FALSE(TPastaDados::Existe("Novo.txt"));
  for (const char* nome : {"", "..", "../Vesk2010.ini", "ErroImp/../../x", "/etc/passwd", "C:x", "ErroImp\\x", "a//b",
                           "./Vesk.FDB"}) {
    SCOPED_TRACE(nome);
    const TPastaDados::TArquivo a = TPastaDados::Arquivo(nome);
    EXPECT_FALSE(a);
    EXPECT_TRUE(a.caminho.empty());
    EXPECT_FALSE(a.bloqueada);
    EXPECT_EQ(a.motivo, platform::utf8ToCp1252("Nome de arquivo inválido: ") + nome);
    EXPECT_FALSE(TPastaDados::Remove(nome));
    EXPECT_FALSE(TPastaDados::EscreveTexto(nome, "x"));
  }
  EXPECT_FALSE(fs::exists(raiz_.path() / "x"));
  EXPECT_TRUE(fs::exists(Dados() / "Vesk.FDB"));
}

// What the door writes, renames and removes, it does in the folder, and a
// folder it cannot list is said so, naming it, never taken for an empty
// one.
TEST_F(PastaDados, ItWorksInTheFolderAndSaysSoWhenItCannotListOne) {
  ASSERT_TRUE(TPastaDados::EscreveTexto("ErroImp/Novo.txt", "novo"));
  EXPECT_EQ(readFile(Dados() / "ErroImp" / "Novo.txt"), "novo");
  ASSERT_TRUE(TPastaDados::Copia("VESK2010A.FDB", "VESK2010B.FDB"));
  EXPECT_EQ(readFile(Dados() / "VESK2010B.FDB"), "declaração A");
  const TPastaDados::TResposta ocupado = TPastaDados::Renomeia("VESK2010B.FDB", "Vesk.FDB", false);
  EXPECT_FALSE(ocupado);
  EXPECT_EQ(ocupado.erro, EEXIST);
  EXPECT_EQ(readFile(Dados() / "Vesk.FDB"), "catálogo");
  ASSERT_TRUE(TPastaDados::Renomeia("VESK2010B.FDB", "VESK2010C.FDB", false));
  ASSERT_TRUE(TPastaDados::Remove("VESK2010C.FDB"));
  EXPECT_FALSE(fs::exists(Dados() / "VESK2010C.FDB"));

  const TPastaDados::TLista lista = TPastaDados::Lista("Vesk.FDB");
  EXPECT_FALSE(lista);
  EXPECT_FALSE(lista.bloqueada);
  EXPECT_EQ(lista.erro, ENOTDIR);
  EXPECT_TRUE(lista.entradas.empty());
  EXPECT_EQ(lista.motivo, platform::utf8ToCp1252("Não foi possível ler a pasta ") +
                              platform::utf8ToCp1252((Dados() / "Vesk.FDB").string()) + ": " +
                              platform::utf8ToCp1252("o arquivo ou a pasta não foi encontrado: foi apagado ou "
                                                     "movido, ou o disco em que estava foi desconectado."));
}

// Over a data folder a restore's swap left half done, each operation of the
// door is refused with the gate's words, and nothing of the folder changes.
TEST_F(PastaDados, OverAHalfSwappedFolderEveryOperationIsRefusedAndNothingChanges) {
  if (ChildProcess::ranAlone()) return;
  MeiaTroca();
  const std::string portao = vesk::TPortaoDados::Bloqueio();
  ASSERT_FALSE(portao.empty());
  // The work folder a repair of A left, its run ended.
  const std::string reparo = ".VESK2010A.FDB.reparo.trabalho";
  {
    vesk::TPastaTrabalho deixada;
    ASSERT_TRUE(deixada.Cria(Dados(), reparo, "reparo.marca", "reparo\r\n"));
  }
  const auto antes = Retrato(Dados());
  const auto recusada = [&](const TPastaDados::TResposta& r) { return !r && r.bloqueada && r.motivo == portao; };
  const std::pair<const char*, std::function<bool()>> operacoes[] = {
      {"Arquivo", [&] { return recusada(TPastaDados::Arquivo("Vesk.FDB")); }},
      {"Disco", [&] { return recusada(TPastaDados::Disco()); }},
      {"Existe", [&] { return !TPastaDados::Existe("Vesk.FDB"); }},
      {"Lista", [&] { return recusada(TPastaDados::Lista()); }},
      {"CriaPasta", [&] { return recusada(TPastaDados::CriaPasta("Nova")); }},
      {"Copia", [&] { return recusada(TPastaDados::Copia("Vesk.FDB", "VESK2010N.FDB")); }},
      {"Renomeia", [&] { return recusada(TPastaDados::Renomeia("Vesk.FDB", "Vesk.bak", true)); }},
      {"Coloca", [&] { return recusada(TPastaDados::Coloca(raiz_.path() / "fora.txt", "Vesk.FDB")); }},
      {"Remove", [&] { return recusada(TPastaDados::Remove("Declar.TXT")); }},
      {"EscreveTexto", [&] { return recusada(TPastaDados::EscreveTexto("Verifica.xml", "x")); }},
      {"Troca",
       [&] {
         std::string motivo;
         return !TPastaDados::Troca(Dados() / "TEMP" / "outra", "G", motivo) && motivo == portao;
       }},
      {"CriaPastaTrabalho",
       [&] {
         vesk::TPastaTrabalho pasta;
         return recusada(TPastaDados::CriaPastaTrabalho(pasta, reparo, "reparo.marca", "reparo\r\n"));
       }},
      {"PastasTrabalho", [&] { return TPastaDados::PastasTrabalho(reparo, "reparo.marca").empty(); }},
      {"LimpaPastasInacabadas",
       [&] {
         TPastaDados::LimpaPastasInacabadas(reparo, "reparo.marca", {});
         return true;
       }},
  };
  writeFile(raiz_.path() / "fora.txt", "de fora");
  for (const auto& [nome, operacao] : operacoes) {
    SCOPED_TRACE(nome);
    EXPECT_TRUE(operacao());
    EXPECT_EQ(Retrato(Dados()), antes);
  }
  EXPECT_EQ(readFile(raiz_.path() / "fora.txt"), "de fora");
}
