// The engine's services line by line, in this process and in the service
// program: backup and restore give their verbose lines as they come and the
// rows back; a stop ends the work (in the child at once, with nothing more
// written); failures carry the engine's message; a damaged file is mended
// so that its backup and restore make a sound file.

#include "ArquivosDanificados.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbHeaderPage.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbOutsideServices.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbTransaction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace platform::fb;
namespace ad = arquivosdanificados;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kLinhas = 3000;

class FbServicosLinhas : public ::testing::Test {
protected:
  void SetUp() override {
    banco = (dir / "BANCO.FDB").string();
    copia = (dir / "BANCO.GBK").string();
    restaurado = (dir / "BANCO.FBK").string();
    Database::create(banco);
    Database db(banco);
    db.setParams({"user_name=sysdba"});
    db.connect();
    {
      Transaction t(&db);
      Query q(&t);
      q.setSql("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), VALOR NUMERIC(15,4))");
      q.execute();
      t.commit();
    }
    Transaction t(&db);
    Query q(&t);
    q.setSql("INSERT INTO ITENS VALUES (:ID, :NOME, :VALOR)");
    for (int i = 0; i < kLinhas; ++i) {
      q.setParam("ID", Value::integer(i));
      q.setParam("NOME", Value::text("ITEM " + std::to_string(i)));
      q.setParam("VALOR", Value::integer(i * 12500, -4));
      q.execute();
    }
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }

  static std::string Soma(const std::string& arquivo) {
    Database db(arquivo);
    db.setParams({"user_name=sysdba"});
    db.connect();
    std::string r;
    {
      Transaction t(&db);
      Query q(&t);
      q.setSql("SELECT COUNT(*) AS N, SUM(VALOR) AS S, MAX(NOME) AS M FROM ITENS");
      q.open();
      r = q.field("N").asString() + "|" + q.field("S").asString() + "|" + q.field("M").asString();
      t.commit();
    }
    db.disconnect(platform::fb::Database::EndAction::Commit);
    return r;
  }

  static bool Contem(const std::vector<std::string>& linhas, const std::string& trecho) {
    for (const std::string& l : linhas)
      if (l.find(trecho) != std::string::npos) return true;
    return false;
  }

  testsupport::TempDir dir;
  std::string banco, copia, restaurado;
};

TEST_F(FbServicosLinhas, BackupAndRestoreInTheServiceProgramGiveTheirLinesAndTheRowsBack) {
  const std::string antes = Soma(banco);
  std::vector<std::string> linhas;
  int perguntas = 0;
  std::size_t linhasPerguntadas = 0;  // the lines in when stop was last asked
  const ServiceOutput saida{[&](const std::string& l) { linhas.push_back(l); }, [&] {
                              linhasPerguntadas = linhas.size();
                              return ++perguntas < 0;
                            }};
  OutsideServices servicos("sysdba", "tulipbark");
  ASSERT_EQ(servicos.backup(banco, copia, saida), ServiceEnd::Done);
  EXPECT_TRUE(Contem(linhas, "readied database"));
  EXPECT_TRUE(Contem(linhas, std::to_string(kLinhas) + " records written"));
  EXPECT_TRUE(Contem(linhas, "closing file, committing, and finishing"));
  // Asked after the lines that came together, the last ones too.
  EXPECT_GT(perguntas, 0);
  EXPECT_EQ(linhasPerguntadas, linhas.size());
  for (const std::string& l : linhas) EXPECT_EQ(l.find('\n'), std::string::npos);

  linhas.clear();
  RestoreOptions opcoes;
  opcoes.replace = true;
  opcoes.pageBuffers = 500;
  ad::grava(restaurado, {'x'});  // an earlier leftover is replaced
  ASSERT_EQ(servicos.restore(copia, restaurado, opcoes, saida), ServiceEnd::Done);
  EXPECT_TRUE(Contem(linhas, "created database"));
  EXPECT_TRUE(Contem(linhas, std::to_string(kLinhas) + " records restored"));
  EXPECT_TRUE(Contem(linhas, "finishing, closing, and going home"));
  EXPECT_EQ(Soma(restaurado), antes);
  EXPECT_EQ(checkHeaderPage(restaurado).header.pageBuffers, 500u);

  // The validations answer their report (nothing for a sound file).
  linhas.clear();
  EXPECT_EQ(servicos.mend(restaurado, saida), ServiceEnd::Done);
  EXPECT_EQ(servicos.validate(restaurado, saida), ServiceEnd::Done);
  EXPECT_TRUE(linhas.empty()) << linhas.front();
}

TEST_F(FbServicosLinhas, InThisProcessTheLinesComeAsTheyAreWrittenAndAStopEndsTheReading) {
  Services servicos("sysdba");
  std::vector<std::string> linhas;
  ASSERT_TRUE(servicos.backup(banco, copia, ServiceOutput{[&](const std::string& l) { linhas.push_back(l); }, {}}));
  EXPECT_TRUE(Contem(linhas, std::to_string(kLinhas) + " records written"));
  const std::size_t todas = linhas.size();
  linhas.clear();
  // Stopped once the first line is in: on a busy machine the engine may
  // still be silent the first time it is asked.
  EXPECT_FALSE(servicos.backup(
      banco, copia, ServiceOutput{[&](const std::string& l) { linhas.push_back(l); }, [&] { return !linhas.empty(); }}));
  EXPECT_EQ(linhas.size(), 1u);
  EXPECT_LT(linhas.size(), todas);
}

TEST_F(FbServicosLinhas, AStopEndsTheServiceProgramAtOnceAndNothingMoreIsWritten) {
  OutsideServices servicos("sysdba");
  std::size_t todas = 0;
  ASSERT_EQ(servicos.backup(banco, copia, {[&](const std::string&) { ++todas; }, {}}), ServiceEnd::Done);
  const auto inteira = fs::file_size(copia);
  fs::remove(copia);
  std::vector<std::string> linhas;
  // Stopped once the first lines are in.
  const ServiceOutput paraNaPrimeira{[&](const std::string& l) { linhas.push_back(l); },
                                     [&] { return !linhas.empty(); }};
  EXPECT_EQ(servicos.backup(banco, copia, paraNaPrimeira), ServiceEnd::Stopped);
  EXPECT_FALSE(linhas.empty());
  EXPECT_LT(linhas.size(), todas);
  const auto tamanho = [&] {
    std::error_code ec;
    const auto n = fs::file_size(copia, ec);
    return ec ? 0 : n;
  };
  const auto parada = tamanho();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(tamanho(), parada);
  EXPECT_LT(parada, inteira);

  // The same for a restore, and the file that was stopped is free again.
  ASSERT_EQ(servicos.backup(banco, copia, {}), ServiceEnd::Done);
  linhas.clear();
  RestoreOptions opcoes;
  opcoes.replace = true;
  EXPECT_EQ(servicos.restore(copia, restaurado, opcoes, paraNaPrimeira), ServiceEnd::Stopped);
  EXPECT_EQ(servicos.restore(copia, restaurado, opcoes, {}), ServiceEnd::Done);
  EXPECT_EQ(Soma(restaurado), Soma(banco));
}

TEST_F(FbServicosLinhas, FailuresCarryTheEnginesMessage) {
  OutsideServices servicos("sysdba");
  const std::string ausente = (dir / "AUSENTE.FDB").string();
  for (const auto& chamada : std::vector<std::function<void()>>{
           [&] { servicos.backup(ausente, copia, {}); },
           [&] { servicos.mend(ausente, {}); },
           [&] { servicos.restore((dir / "AUSENTE.GBK").string(), restaurado, {}, {}); },
       }) {
    try {
      chamada();
      ADD_FAILURE() << "no failure";
    } catch (const Error& e) {
      EXPECT_NE(e.text().find("AUSENTE"), std::string::npos) << e.text();
    }
  }
  // A file this process holds is locked for the child.
  Database db(banco);
  db.setParams({"user_name=sysdba"});
  db.connect();
  EXPECT_THROW(servicos.backup(banco, copia, {}), Error);
  db.disconnect(platform::fb::Database::EndAction::Commit);
  EXPECT_EQ(servicos.backup(banco, copia, {}), ServiceEnd::Done);
}

// A damaged data page: the mend marks what is broken, the backup passes over
// it and the restore makes a file that the guard finds sound.
TEST(FbServicosReparo, AMendedFileBacksUpAndRestoresIntoASoundFile) {
  testsupport::TempDir dir;
  const ad::fs::path modelo = ad::modeloDeclaracao();
  ASSERT_FALSE(modelo.empty()) << "the build has not laid out the declaration template";
  std::vector<unsigned char> bytes = ad::le(modelo);
  const std::uint64_t dados = ad::paginaDeDados(bytes);
  ASSERT_NE(dados, 0u);
  ad::poe16(bytes, dados * ad::kPagina + 22, 0xFFFF);
  const std::string banco = (dir / "DANIFICADO.FDB").string();
  ad::grava(banco, bytes);
  ASSERT_FALSE(verifyOutsideDatabase(banco, 120s).sound());

  OutsideServices servicos("sysdba");
  std::vector<std::string> relatorio;
  const ServiceOutput saida{[&](const std::string& l) { relatorio.push_back(l); }, {}};
  ASSERT_EQ(servicos.mend(banco, saida), ServiceEnd::Done);
  ASSERT_EQ(servicos.validate(banco, saida), ServiceEnd::Done);
  const std::string copia = (dir / "DANIFICADO.GBK").string();
  const std::string novo = (dir / "DANIFICADO.FBK").string();
  ASSERT_EQ(servicos.backup(banco, copia, {}), ServiceEnd::Done);
  RestoreOptions opcoes;
  opcoes.replace = true;
  ASSERT_EQ(servicos.restore(copia, novo, opcoes, {}), ServiceEnd::Done);
  const OutsideDatabaseCheck c = verifyOutsideDatabase(novo, 120s);
  EXPECT_TRUE(c.sound()) << c.detail;
}

} // namespace
