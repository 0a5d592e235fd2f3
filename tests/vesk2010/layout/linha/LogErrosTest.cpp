// The pair of error files written and read back: final names and bytes,
// replacement of an older pair (whole until the new one is complete, and
// whole when the writing is killed), reading both files in step and again
// from the start, a pair that cannot be completed or opened, and removal.

#include "tests/vesk2010/layout/TextoTeste.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/layout/linha/LogErros.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>

using namespace vesk;

namespace {

fs::path Pasta() { return TArquivosErro::Pasta(); }

// Every line of the pair in step, read from the start.
std::vector<std::pair<std::string, std::string>> LePar(TLogErros& log) {
  std::vector<std::pair<std::string, std::string>> lidos;
  while (log.LeProximo()) lidos.emplace_back(log.Descricao(), log.LinhaLida());
  return lidos;
}

// The files of the folder that carry a name a user sees, with their bytes.
std::map<std::string, std::string> Visiveis() {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::directory_iterator(Pasta()))
    if (!e.path().filename().string().starts_with(".")) r[e.path().filename().string()] = testsupport::readFile(e.path());
  return r;
}

} // namespace

TEST(LogErros, WrittenUnderWorkNamesThenRenamedReplacingAnOlderPairAndReadInStep) {
  textoteste::PastaPrograma pasta;
  platform::ScriptedDialogs dialogos;
  fs::create_directories(Pasta());
  testsupport::writeFile(Pasta() / "11222333.DSC", "Linha: 9 - antiga\r\n");
  testsupport::writeFile(Pasta() / "11222333.txt", "antiga\r\n");

  const std::map<std::string, std::string> antes = Visiveis();

  // While the new pair is written, the older one stays whole and nothing
  // else shows; the new pair appears whole at the end.
  TLogErros log;
  ASSERT_TRUE(log.Inicia("11222333"));
  log.Registra(2, platform::utf8ToCp1252("Tamanho de Linha Inválido: 100"), std::string(100, 'x'));
  log.Registra(5, "Outra", "");
  EXPECT_EQ(Visiveis(), antes);
  ASSERT_TRUE(log.Conclui());
  // The earlier output of the name, whatever its case, is the one replaced.
  EXPECT_EQ(log.NomeArquivoDescricao(), Pasta() / "11222333.DSC");
  EXPECT_EQ(log.NomeArquivoLinhas(), Pasta() / "11222333.txt");
  EXPECT_EQ(testsupport::readFile(Pasta() / "11222333.DSC"),
            platform::utf8ToCp1252("Linha: 2 - Tamanho de Linha Inválido: 100\r\nLinha: 5 - Outra\r\n"));
  EXPECT_EQ(testsupport::readFile(Pasta() / "11222333.txt"), std::string(100, 'x') + "\r\n\r\n");
  EXPECT_FALSE(fs::exists(Pasta() / "11222333.dsc"));
  EXPECT_FALSE(fs::exists(Pasta() / "Erros.txt"));
  EXPECT_FALSE(fs::exists(Pasta() / "LinhaErro.txt"));

  TLogErros leitura;
  ASSERT_TRUE(leitura.AbreLeitura("11222333"));
  const std::vector<std::pair<std::string, std::string>> esperado = {
      {platform::utf8ToCp1252("Linha: 2 - Tamanho de Linha Inválido: 100"), std::string(100, 'x')},
      {"Linha: 5 - Outra", ""}};
  EXPECT_EQ(LePar(leitura), esperado);
  EXPECT_FALSE(leitura.LeProximo());
  ASSERT_TRUE(leitura.Reinicia());
  EXPECT_EQ(LePar(leitura), esperado);
  leitura.Apaga();
  EXPECT_FALSE(fs::exists(Pasta() / "11222333.dsc"));
  EXPECT_FALSE(fs::exists(Pasta() / "11222333.txt"));

  // A run without findings leaves both files empty.
  ASSERT_TRUE(log.Inicia("11222333"));
  ASSERT_TRUE(log.Conclui());
  EXPECT_EQ(testsupport::readFile(Pasta() / "11222333.dsc"), "");
  EXPECT_EQ(testsupport::readFile(Pasta() / "11222333.txt"), "");
  ASSERT_TRUE(leitura.AbreLeitura("11222333"));
  EXPECT_FALSE(leitura.LeProximo());
  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();
}

// Killed (SIGKILL, in a process of its own) while the new pair is written:
// the older pair stays byte for byte, and nothing is left beside it where
// the folder makes files without a name.
TEST(LogErros, KilledWhileWritingLeavesTheOlderPairWholeAndNothingBeside) {
  if (testsupport::ChildProcess::ranAlone()) return;
  textoteste::PastaPrograma pasta;
  fs::create_directories(Pasta());
  testsupport::writeFile(Pasta() / "11222333.dsc", "Linha: 9 - antiga\r\n");
  testsupport::writeFile(Pasta() / "11222333.txt", "antiga\r\n");
  const std::map<std::string, std::string> antes = Visiveis();
  for (const int linhas : {1, 20000}) {
    SCOPED_TRACE(std::to_string(linhas) + " lines written");
    const testsupport::ChildProcess::End fim = testsupport::ChildProcess::run([&] {
      platform::ScriptedDialogs dialogos;
      TLogErros log;
      if (!log.Inicia("11222333")) return 20;
      for (int i = 1; i <= linhas; ++i) log.Registra(i, "nova", std::string(100, 'n'));
      testsupport::ChildProcess::stopHere();
    });
    ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;
    EXPECT_EQ(Visiveis(), antes);
    if (testsupport::FazArquivosSemNome(Pasta())) {
      EXPECT_EQ(std::distance(fs::directory_iterator(Pasta()), fs::directory_iterator()),
                static_cast<std::ptrdiff_t>(antes.size()));
    }
  }
}

TEST(LogErros, FilesOfUnevenLengthReadUpToTheShorterOrUpToTheLastDescription) {
  textoteste::PastaPrograma pasta;
  fs::create_directories(Pasta());
  testsupport::writeFile(Pasta() / "123.dsc", "Linha: 1 - a\nLinha: 2 - b\r\nLinha: 3 - c");
  testsupport::writeFile(Pasta() / "123.txt", "um\r\n");
  TLogErros log;
  ASSERT_TRUE(log.AbreLeitura("123"));
  EXPECT_EQ(LePar(log), (std::vector<std::pair<std::string, std::string>>{{"Linha: 1 - a", "um"}}));
  ASSERT_TRUE(log.Reinicia());
  std::vector<std::pair<std::string, std::string>> lidos;
  while (log.LeProximaDescricao()) lidos.emplace_back(log.Descricao(), log.LinhaLida());
  EXPECT_EQ(lidos, (std::vector<std::pair<std::string, std::string>>{
                       {"Linha: 1 - a", "um"}, {"Linha: 2 - b", ""}, {"Linha: 3 - c", ""}}));
}

// A pair that could not be given its name is not left behind: neither the
// older pair (which would pass for this run's findings) nor half of the new
// one; the user is told.
// A pair that cannot take its name leaves the earlier pair of that name as
// it was (not the run's to remove); the run's callers then read none.
TEST(LogErros, FailedRenameLeavesTheEarlierPairAndTellsTheUser) {
  textoteste::PastaPrograma pasta;
  platform::ScriptedDialogs dialogos;
  for (const char* sumido : {"Erros.txt", "LinhaErro.txt"}) {
    SCOPED_TRACE(sumido);
    dialogos.clear();
    fs::create_directories(Pasta());
    testsupport::writeFile(Pasta() / "11222333.dsc", "Linha: 9 - antiga\r\n");
    testsupport::writeFile(Pasta() / "11222333.txt", "antiga\r\n");
    TLogErros log;
    ASSERT_TRUE(log.Inicia("11222333"));
    log.Registra(1, "nova", "linha");
    log.Fecha();
    fs::remove(Pasta() / sumido);
    EXPECT_FALSE(log.Conclui());
    EXPECT_EQ(testsupport::readFile(Pasta() / "11222333.txt"), "antiga\r\n");
    // The description goes only where this run had put its own there.
    if (std::string(sumido) == "Erros.txt")
      EXPECT_EQ(testsupport::readFile(Pasta() / "11222333.dsc"), "Linha: 9 - antiga\r\n");
    else
      EXPECT_FALSE(fs::exists(Pasta() / "11222333.dsc"));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.texts()[0].toStdString(),
              "Não foi possível gravar os arquivos de erros 11222333.dsc e 11222333.txt na pasta " +
                  Pasta().string() + ". Os erros encontrados não poderão ser exibidos.");
  }
}

TEST(LogErros, MissingFileOfThePairAsksTheOpenQuestionAndOpensNothing) {
  textoteste::PastaPrograma pasta;
  platform::ScriptedDialogs dialogos;
  fs::create_directories(Pasta());
  testsupport::writeFile(Pasta() / "123.dsc", "Linha: 1 - a\r\n");
  TLogErros log;
  dialogos.answer(platform::Result::No);
  EXPECT_FALSE(log.AbreLeitura("123"));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.texts()[0].toStdString(),
            "Não foi possível abrir o arquivo " + (Pasta() / "123.txt").string() + ". Tentar Novamente?");
  EXPECT_FALSE(log.Mensagens().Aberto());
  EXPECT_FALSE(log.LeProximo());
  EXPECT_FALSE(log.LeProximaDescricao());

  // A name that is not a plain file name opens nothing and asks nothing.
  dialogos.clear();
  testsupport::writeFile(pasta.Dados() / "fora.dsc", "x\r\n");
  testsupport::writeFile(pasta.Dados() / "fora.txt", "x\r\n");
  EXPECT_FALSE(log.AbreLeitura("../fora"));
  EXPECT_TRUE(dialogos.shown().empty());
}
