// TColecao over the shipped databases: connections, version checks, the
// unusable flags, cursor walks, template copies and file names.

#include "BancosTeste.h"
#include "support/UnidadeNaPasta.h"

#include "platform/windows/Dialogs.h"
#include "platform/firebird/ArquivosDanificados.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbHeaderPage.h"
#include "platform/firebird/FbOutsideServices.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/SemEscrita.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/banco/CopiasGuardadas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using bancosteste::ProgramaComBancos;
using testsupport::cp;
using vesk::TColecao;
namespace fs = std::filesystem;
namespace fb = platform::fb;

namespace {

const QString kVersao = QString::fromUtf8("A versão do banco de dados é incompatível com esta versão do programa.");

struct Fonte : vesk::TObjeto {
  int chave = 0;
  int cargas = 0;
};

// A collection over the annex sources of a declaration database, as a
// typical descendant sets itself up.
class ColecaoFontes : public TColecao {
public:
  explicit ColecaoFontes(const std::string& arquivo, bool copia = false) {
    transacao = CriaTransacaoDeclaracao();
    transacaoDeclaracao_ = transacao.get();
    AbreBancoDeclaracao(arquivo, copia);
    consultaPrincipal_->setTransaction(transacaoDeclaracao_);
    consultaPrincipal_->setSql("Select * from FONTES where FONTE_DK > 1 order by FONTE_DK");
    consultaContagem_->setTransaction(transacaoDeclaracao_);
    consultaContagem_->setSql("Select count(*) As Total from FONTES where FONTE_DK > 1");
    consultaExecucao_->setTransaction(transacaoDeclaracao_);
  }
  ~ColecaoFontes() override {
    consultaPrincipal_->setTransaction(nullptr);
    consultaContagem_->setTransaction(nullptr);
    consultaExecucao_->setTransaction(nullptr);
    transacaoDeclaracao_ = nullptr;
  }

  bool AbreCursor(Query& consulta, int) override {
    consulta.close();
    return AbreConsulta(consulta);
  }
  void CarregaObjeto(vesk::TObjeto& objeto, Query& consulta) override {
    auto& f = static_cast<Fonte&>(objeto);
    f.chave = consulta.field("FONTE_DK").asInt();
    ++f.cargas;
  }

  Query& execucao() { return *consultaExecucao_; }
  Query& principal() { return *consultaPrincipal_; }
  Transaction& transacaoDeclaracao() { return *transacaoDeclaracao_; }

private:
  std::unique_ptr<Transaction> transacao;
};

// The catalogue marks the control database unusable on failures.
class ColecaoCatalogo : public TColecao {
public:
  ColecaoCatalogo() {
    AbreBancoControle();
    consultaPrincipal_->setTransaction(transacaoControle_.get());
    consultaPrincipal_->setSql("Select * from VESKS where AN_RETENCA > 2003");
    consultaContagem_->setTransaction(transacaoControle_.get());
    consultaContagem_->setSql("Select count(*) As Total from VESKs WHERE AN_RETENCA > 2003");
    consultaExecucao_->setTransaction(transacaoControle_.get());
  }
  bool AbreCursor(Query& consulta, int) override {
    consulta.close();
    return AbreConsulta(consulta);
  }
  void CarregaObjeto(vesk::TObjeto&, Query&) override {}
  Query& execucao() { return *consultaExecucao_; }
  Query& contagem() { return *consultaContagem_; }

protected:
  bool EhCatalogo() const override { return true; }
};

class ColecaoTest : public ProgramaComBancos {
protected:
  // A declaration database file of the test, with n annex sources.
  fs::path declaracao(const std::string& nome, int fontes) {
    const fs::path arquivo = dados() / nome;
    fs::copy_file(dados() / "VESK2010PD.FDB", arquivo);
    platform::fb::Database db(arquivo.string());
    db.connect();
    platform::fb::Transaction t(&db);
    for (int i = 0; i < fontes; ++i) {
      fb::Query q(&t);
      q.setSql("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) VALUES (:K, 0, '2', :N)");
      q.setParam("K", fb::Value::integer(i + 2));
      q.setParam("N", fb::Value::text("12345678000" + std::to_string(i)));
      q.execute();
    }
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
    return arquivo;
  }

  int contaFontes(const fs::path& arquivo) {
    platform::fb::Database db(arquivo.string());
    db.connect();
    platform::fb::Transaction t(&db);
    fb::Query q(&t);
    q.setSql("SELECT COUNT(*) AS N FROM FONTES WHERE FONTE_DK > 1");
    q.open();
    const int n = q.field("N").asInt();
    q.close();
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
    return n;
  }

  // The waits shown since the n-th, one a line.
  std::string esperas(qsizetype n = 0) const { return dialogos.waits().mid(n).join("\n").toStdString(); }

  platform::ScriptedDialogs dialogos;
};

TEST_F(ColecaoTest, VersionChecksRefuseAnotherYearAndVersionsBelow100WithOneMessage) {
  struct Caso {
    bool controle;
    const char* ano;
    const char* versao;
    bool recusa;
    int versaoLida;
  } casos[] = {
      {true, "2010", "100", false, 100},  {true, "2009", "100", true, 100},  {true, "2010", "99", true, -1},
      {false, "2010", "100", false, 100}, {false, "2010", "101", false, 101}, {false, "2010", "99", true, -1},
      {false, "2011", "100", true, 100},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.controle ? "controle " : "declaracao ") + c.ano + "/" + c.versao);
    reinicia();
    dialogos.clear();
    const std::string update = std::string("UPDATE VERSAO SET ANO = ") + c.ano + ", VERSAO = " + c.versao;
    const std::string nome = std::string("VESK2010V") + c.ano + c.versao + ".FDB";
    if (c.controle) {
      fs::copy_file(dados() / "Vesk.FDB", dados() / "Vesk.orig", fs::copy_options::overwrite_existing);
      executa(dados() / "Vesk.FDB", {update.c_str()});
      {
        ColecaoCatalogo a;
        ColecaoCatalogo b;  // a second collection shows nothing more
        EXPECT_EQ(TColecao::BancoControleInutilizavel(), c.recusa);
        EXPECT_EQ(a.ObtemVersaoBanco(), c.versaoLida);
        EXPECT_EQ(dialogos.texts(), c.recusa ? QStringList{kVersao} : QStringList{});
        // With the control database unusable nothing runs, silently.
        EXPECT_EQ(a.ObtemQuantidade(), c.recusa ? -1 : 0);
        EXPECT_EQ(dialogos.texts().size(), c.recusa ? 1 : 0);
      }
      reinicia();
      fs::copy_file(dados() / "Vesk.orig", dados() / "Vesk.FDB", fs::copy_options::overwrite_existing);
    } else {
      const fs::path arquivo = declaracao(nome, 0);
      executa(arquivo, {update.c_str()});
      ColecaoFontes a(nome);
      EXPECT_EQ(TColecao::BancoDeclaracaoInutilizavel(), c.recusa);
      EXPECT_EQ(a.ObtemVersaoBanco(), c.versaoLida);
      EXPECT_EQ(dialogos.texts(), c.recusa ? QStringList{kVersao} : QStringList{});
    }
  }
}

// A version row that cannot be read is no other version: the one message
// says that the version of the file could not be read, and why, of the
// catalogue or of a declaration, and the database is not used.
TEST_F(ColecaoTest, VersionCheckTellsAFailedReadAsWhatItIs) {
  struct Caso {
    const char* nome;
    bool controle;
    const char* comando;
    const char* motivo;  // after the database's file name
  } casos[] = {
      {"semTabela", false, "DROP TABLE VERSAO", ". Mensagem retornada: "},
      {"semTabelaNoCatalogo", true, "DROP TABLE VERSAO", ". Mensagem retornada: "},
      {"tabelaVazia", false, "DELETE FROM VERSAO", ": a tabela VERSAO está vazia."},
  };
  // The file named as its drive names it.
  testsupport::UnidadeNaPasta unidade('D', dados().parent_path());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    reinicia();
    dialogos.clear();
    const std::string nome = std::string("VESK2010") + c.nome + ".FDB";
    const fs::path arquivo = c.controle ? dados() / "Vesk.FDB" : declaracao(nome, 0);
    if (c.controle) fs::copy_file(dados() / "Vesk.FDB", dados() / "Vesk.orig", fs::copy_options::overwrite_existing);
    executa(arquivo, {c.comando});
    if (c.controle) {
      ColecaoCatalogo a;
      EXPECT_TRUE(TColecao::BancoControleInutilizavel());
    } else {
      ColecaoFontes a(nome);
      EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
    }
    ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
    const QString texto = dialogos.texts()[0];
    const QString inicio = QString::fromUtf8("Não foi possível ler a versão do banco de dados ") +
                           QString::fromUtf8("D:\\DADOS\\") + QString::fromStdString(arquivo.filename().string()) +
                           QString::fromUtf8(c.motivo);
    EXPECT_TRUE(texto.startsWith(inicio)) << texto.toStdString();
    // The engine's text follows "Mensagem retornada: ".
    if (inicio.endsWith(QString::fromUtf8(": "))) EXPECT_GT(texto.size(), inicio.size()) << texto.toStdString();
    else EXPECT_EQ(texto, inicio);
    EXPECT_FALSE(texto.contains(kVersao));
    if (c.controle) {
      reinicia();
      fs::copy_file(dados() / "Vesk.orig", dados() / "Vesk.FDB", fs::copy_options::overwrite_existing);
    }
  }
}

TEST_F(ColecaoTest, CursorWalksVisitEveryRowOnceWithTheBeginAndEndMarks) {
  for (int linhas : {0, 1, 3}) {
    SCOPED_TRACE(linhas);
    reinicia();
    const std::string nome = "VESK2010LINHAS" + std::to_string(linhas) + ".FDB";
    declaracao(nome, linhas);
    ColecaoFontes c(nome);
    Fonte f;
    f.chave = -7;
    std::vector<int> visitadas;
    c.CarregaPrimeiro(f);
    EXPECT_TRUE(c.NoInicio());
    while (!c.NoFim()) {
      visitadas.push_back(f.chave);
      c.CarregaProximo(f);
    }
    std::vector<int> esperadas;
    for (int i = 0; i < linhas; ++i) esperadas.push_back(i + 2);
    EXPECT_EQ(visitadas, esperadas);
    if (linhas == 0) {
      EXPECT_TRUE(c.NoInicio());
      EXPECT_EQ(f.chave, -7);  // untouched
      EXPECT_EQ(f.cargas, 0);
      continue;
    }
    // Past the end the last row is loaded again.
    EXPECT_EQ(f.chave, linhas + 1);
    // And back from the end to the beginning.
    visitadas.clear();
    c.CarregaUltimo(f);
    EXPECT_TRUE(c.NoFim());
    while (!c.NoInicio()) {
      visitadas.push_back(f.chave);
      c.CarregaAnterior(f);
    }
    visitadas.push_back(f.chave);
    EXPECT_EQ(visitadas.size(), static_cast<size_t>(linhas) + 1);
    EXPECT_EQ(visitadas.back(), 2);
    EXPECT_EQ(visitadas.front(), linhas + 1);
    c.CarregaAtual(f);
    EXPECT_EQ(f.chave, 2);
  }
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

TEST_F(ColecaoTest, AFailingStatementShowsOneMessageAndLaterOnesAreSkipped) {
  declaracao("VESK2010FALHA.FDB", 1);
  ColecaoFontes c("VESK2010FALHA.FDB");
  c.execucao().setSql("DELETE FROM NAO_EXISTE");
  EXPECT_FALSE(c.ExecutaConsulta(c.execucao()));
  ASSERT_EQ(dialogos.texts().size(), 1);
  EXPECT_TRUE(dialogos.texts()[0].startsWith(
      QString::fromUtf8("Não foi possível executar a consulta. Mensagem retornada: ")));
  EXPECT_TRUE(dialogos.texts()[0].contains("NAO_EXISTE"));
  EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_FALSE(TColecao::BancoControleInutilizavel());

  // A bulk import's next statements on that database raise nothing more.
  c.execucao().setSql("DELETE FROM FONTES");
  fb::StoredProcedure p(&c.transacaoDeclaracao(), "INCLUI_ATU_RESUMO");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(c.ExecutaConsulta(c.execucao()));
    EXPECT_FALSE(c.ExecutaProcedure(p));
    EXPECT_FALSE(c.AbreConsulta(c.principal()));
  }
  EXPECT_EQ(dialogos.texts().size(), 1);
  EXPECT_EQ(contaFontes(dados() / "VESK2010FALHA.FDB"), 1);
}

TEST_F(ColecaoTest, AFailingProcedureNamesItAndTheCatalogueMarksTheControlDatabase) {
  ColecaoCatalogo c;
  fb::Transaction t(TColecao::ObtemBancoControle());
  fb::StoredProcedure p(&t, "ATUALIZA_IN_STATUS");
  p.prepare();
  p.setParam("IN_PF_PJ", fb::Value::text("XX"));  // too long for CHAR(1)
  EXPECT_FALSE(c.ExecutaProcedure(p));
  ASSERT_EQ(dialogos.texts().size(), 1);
  EXPECT_TRUE(dialogos.texts()[0].startsWith(
      QString::fromUtf8("Não foi possível executar a procedure ATUALIZA_IN_STATUS. Mensagem retornada: ")));
  EXPECT_TRUE(TColecao::BancoControleInutilizavel());
  // Now every collection is quiet, the count stays unknown.
  EXPECT_FALSE(c.ExecutaProcedure(p));
  EXPECT_EQ(c.ObtemQuantidade(), -1);
  EXPECT_TRUE(c.Vazia());
  EXPECT_EQ(dialogos.texts().size(), 1);
}

TEST_F(ColecaoTest, AFailedCursorOpenRollsBackDetachesAndEndsTheProgram) {
  declaracao("VESK2010FIM.FDB", 2);
  std::vector<int> encerrou;
  TColecao::DefineEncerramento([&](int status) { encerrou.push_back(status); });
  {
    ColecaoFontes c("VESK2010FIM.FDB");
    // A write still pending in the declaration's transaction.
    c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = 2");
    ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
    c.principal().setSql("Select * from NAO_EXISTE");
    EXPECT_FALSE(c.AbreConsulta(c.principal()));
    EXPECT_EQ(encerrou, std::vector<int>{1});
    ASSERT_EQ(dialogos.texts().size(), 1);
    const QString texto = dialogos.texts()[0];
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Não foi possível abrir a consulta. Mensagem retornada: ")));
    EXPECT_TRUE(texto.endsWith(QString::fromUtf8(
        ".\nO programa será fechado automaticamente. Por favor entrar em contato com o suporte Vesk.")));
    EXPECT_FALSE(TColecao::ObtemBancoDeclaracao()->connected());
    EXPECT_FALSE(TColecao::ObtemBancoControle() == nullptr);
  }
  // Nothing of the pending write reached the file.
  EXPECT_EQ(contaFontes(dados() / "VESK2010FIM.FDB"), 2);
}

TEST_F(ColecaoTest, AMissingDeclarationFileIsCopiedFromTheTemplateAtomically) {
  {
    ColecaoFontes c("VESK2010NOVO2010.FDB");
    EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
    EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->connected());
    // A fresh copy is not version-checked.
    EXPECT_EQ(c.ObtemVersaoBanco(), -1);
  }
  EXPECT_TRUE(fs::exists(dados() / "VESK2010NOVO2010.FDB"));
  for (const auto& e : fs::directory_iterator(dados()))
    EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

TEST_F(ColecaoTest, TemplateCopyReplacesAFileButNeverTheOneAttached) {
  declaracao("VESK2010COPIA.FDB", 3);
  {
    ColecaoFontes a("VESK2010COPIA.FDB");
    // The same file again, even asking for the template: nothing copied.
    ColecaoFontes b("vesk2010copia.fdb", true);
    EXPECT_EQ(b.ObtemQuantidade(), 3);
  }
  TColecao::FechaConexoes();
  EXPECT_EQ(contaFontes(dados() / "VESK2010COPIA.FDB"), 3);
  {
    ColecaoFontes c("VESK2010COPIA.FDB", true);  // replaced by the template
    EXPECT_EQ(c.ObtemQuantidade(), 0);
  }
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

// A declaration file from outside with one damaged byte in its header, or a
// damaged data page, is refused with the way to repair it: the engine in
// this process never attaches it, and the validation changes none of its
// pages (only the header's counters of attachments).
TEST_F(ColecaoTest, ADamagedDeclarationFileFromOutsideGoesToTheRepairPath) {
  namespace ad = arquivosdanificados;
  using Bytes = std::vector<unsigned char>;
  struct Caso {
    const char* nome;
    std::function<void(Bytes&)> danifica;
  } casos[] = {
      {"page buffers 0x04000000", [](Bytes& b) { ad::poe32(b, 68, 0x04000000); }},
      {"data page", [](Bytes& b) { ad::rabisca(b, ad::paginaDeDados(b), 0xFF); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    reinicia();
    dialogos.clear();
    const fs::path arquivo = declaracao(std::string("VESK2010DANO") + (c.nome[0] == 'p' ? "A" : "B") + ".FDB", 3);
    Bytes b = ad::le(arquivo);
    ASSERT_NE(ad::paginaDeDados(b), 0u);
    c.danifica(b);
    ad::grava(arquivo, b);
    {
      ColecaoFontes col(arquivo.filename().string());
      EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
      EXPECT_FALSE(TColecao::ObtemBancoDeclaracao()->connected());
    }
    ASSERT_EQ(dialogos.texts().size(), 1);
    const QString texto = dialogos.texts()[0];
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Não foi possível estabelecer a conexão com o banco de dados ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromStdString(arquivo.filename().string()))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(
        QString::fromUtf8("Utilize a opção reparar banco de dados de declaração do menu ferramentas.")))
        << texto.toStdString();
    const Bytes depois = ad::le(arquivo);
    ASSERT_EQ(depois.size(), b.size());
    EXPECT_TRUE(std::equal(depois.begin() + ad::kPagina, depois.end(), b.begin() + ad::kPagina));
  }
}

// A declaration file another program of ours has open is refused with the
// reason, and without the advice to repair it: it is sound, and is opened
// once the other program has closed it.
TEST_F(ColecaoTest, ADeclarationHeldByAnotherProgramIsRefusedWithoutRepairAdvice) {
  const fs::path arquivo = declaracao("VESK2010OCUPADA.FDB", 1);
  // Another process holds the file as a program of ours does while its
  // engine has it open, until the pipe closes.
  int pronto[2], fim[2];
  ASSERT_EQ(::pipe(pronto), 0);
  ASSERT_EQ(::pipe(fim), 0);
  const pid_t outro = ::fork();
  ASSERT_GE(outro, 0);
  if (outro == 0) {
    ::close(pronto[0]);
    ::close(fim[1]);
    fb::detail::FileLock trava = fb::detail::FileLock::take(arquivo.string());
    const char c = trava.held() ? '1' : '0';
    if (::write(pronto[1], &c, 1) != 1) ::_exit(2);
    char x;
    while (::read(fim[0], &x, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(pronto[1]);
  ::close(fim[0]);
  char c = 0;
  ASSERT_EQ(::read(pronto[0], &c, 1), 1);
  ::close(pronto[0]);
  EXPECT_EQ(c, '1');
  {
    ColecaoFontes col(arquivo.filename().string());
    EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
    EXPECT_FALSE(TColecao::ObtemBancoDeclaracao()->connected());
  }
  ::close(fim[1]);
  int estado = 0;
  ASSERT_EQ(::waitpid(outro, &estado, 0), outro);
  ASSERT_EQ(dialogos.texts().size(), 1);
  const QString texto = dialogos.texts()[0];
  EXPECT_TRUE(texto.contains(QString::fromUtf8("está em uso por outro programa"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains(QString::fromUtf8("reparar"))) << texto.toStdString();

  // Let go, it opens.
  reinicia();
  dialogos.clear();
  {
    ColecaoFontes col(arquivo.filename().string());
    EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  }
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join("\n").toStdString();
  EXPECT_EQ(contaFontes(arquivo), 1);
}

namespace {

using Bytes = std::vector<unsigned char>;
namespace ad = arquivosdanificados;

// Every pointer page names itself as the next one: the engine's validation
// walks the chain for ever.
void cadeiaCircular(Bytes& b) {
  for (std::uint64_t p = 1; (p + 1) * ad::kPagina <= b.size(); ++p)
    if (b[p * ad::kPagina] == 4) ad::poe32(b, p * ad::kPagina + 20, static_cast<std::uint32_t>(p));
}

const QString kNaoTerminou = QString::fromUtf8("não terminou no tempo previsto");

// The processor time this process's children spent in their own code, once
// they were collected.
std::chrono::microseconds tempoDosFilhos() {
  rusage uso{};
  ::getrusage(RUSAGE_CHILDREN, &uso);
  return std::chrono::seconds(uso.ru_utime.tv_sec) + std::chrono::microseconds(uso.ru_utime.tv_usec);
}

} // namespace

// A declaration file whose validation never ends (a pointer page chain that
// leads back to itself) is given up within seconds, behind a wait the user
// sees, with one message however many collections ask for it; the user may
// end the wait sooner.
TEST_F(ColecaoTest, ADeclarationWhoseCheckNeverEndsIsRefusedInSecondsOnce) {
  const fs::path arquivo = declaracao("VESK2010CICLO.FDB", 3);
  Bytes b = ad::le(arquivo);
  cadeiaCircular(b);
  ad::grava(arquivo, b);

  // The check's own limit for this file: seconds, not minutes.
  const std::chrono::milliseconds limite = fb::verificationTimeFor(arquivo.string());
  ASSERT_LE(limite, std::chrono::seconds(10));

  const auto processadorAntes = tempoDosFilhos();
  {
    ColecaoFontes a(arquivo.filename().string());
    ColecaoFontes outra(arquivo.filename().string());
    EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
  }
  // It is that limit that ended it, not the last resort in wall time that a
  // starved or stuck validation meets (which comes long after): the
  // validation spent at least the limit in its own code, and no more than it
  // and what goes by between two looks at it; or less, when its memory limit
  // came first. Processor time, so that a busy machine only delays it.
  const auto processador = tempoDosFilhos() - processadorAntes;
  ASSERT_EQ(dialogos.texts().size(), 1);
  if (dialogos.texts()[0].contains(kNaoTerminou)) {
    EXPECT_GE(processador, limite);
  }
  EXPECT_LE(processador, limite + limite / 2);
  // Given up at its time or its memory limit, whichever comes first.
  EXPECT_TRUE(dialogos.texts()[0].contains(QString::fromUtf8("e foi interrompida.")))
      << dialogos.texts()[0].toStdString();
  EXPECT_TRUE(dialogos.texts()[0].endsWith(
      QString::fromUtf8("Utilize a opção reparar banco de dados de declaração do menu ferramentas.")));
  EXPECT_EQ(dialogos.waits(), QStringList{QString::fromUtf8("Verificando o banco de dados VESK2010CICLO.FDB. Aguarde...")});

  // Opened again (the main window clears the flag), and the user ends the wait.
  reinicia();
  dialogos.clear();
  dialogos.cancelWaitAfter(3);
  const auto antesDoCancelamento = tempoDosFilhos();
  {
    ColecaoFontes a(arquivo.filename().string());
    EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
  }
  // Ended by the user's answer, before its limit.
  EXPECT_LT(tempoDosFilhos() - antesDoCancelamento, limite);
  ASSERT_EQ(dialogos.texts().size(), 1);
  EXPECT_TRUE(dialogos.texts()[0].endsWith(QString::fromUtf8("A verificação do banco de dados foi cancelada.")))
      << dialogos.texts()[0].toStdString();
}

// The control database passes the same guard: a damaged header (a page cache
// of millions of pages, which grew the engine without end) or a damaged data
// page is refused with one clear message, and nothing runs on it.
TEST_F(ColecaoTest, ADamagedControlDatabaseIsRefusedOnceWithWhatToDo) {
  struct Caso {
    const char* nome;
    std::function<void(Bytes&)> danifica;
    const char* motivo;
  } casos[] = {
      {"page buffers 0x04000000", [](Bytes& b) { ad::poe32(b, 68, 0x04000000); },
       "O número de páginas em memória pedido pelo cabeçalho está fora do limite."},
      {"data page", [](Bytes& b) { ad::rabisca(b, ad::paginaDeDados(b), 0xFF); }, ""},
  };
  const Bytes original = ad::le(dados() / "Vesk.FDB");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    reinicia();
    dialogos.clear();
    Bytes b = original;
    c.danifica(b);
    ad::grava(dados() / "Vesk.FDB", b);
    {
      ColecaoCatalogo a;
      ColecaoCatalogo outra;
      EXPECT_TRUE(TColecao::BancoControleInutilizavel());
      EXPECT_FALSE(a.ObtemBancoControle()->connected());
      EXPECT_FALSE(a.AbreConsulta(a.contagem()));
    }
    ASSERT_EQ(dialogos.texts().size(), 1);
    const QString texto = dialogos.texts()[0];
    // Refused for what it is, not after waiting out the validation's limit.
    EXPECT_FALSE(texto.contains(kNaoTerminou)) << texto.toStdString();
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Não foi possível estabelecer a conexão com o banco de dados ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Vesk.FDB")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(
        QString::fromUtf8("Restaure uma cópia de segurança dos bancos de dados ou instale o programa novamente.")))
        << texto.toStdString();
  }
  // Put back in place, it opens again once its flag is cleared.
  reinicia();
  dialogos.clear();
  ad::grava(dados() / "Vesk.FDB", original);
  ColecaoCatalogo a;
  EXPECT_FALSE(TColecao::BancoControleInutilizavel());
  EXPECT_TRUE(a.ObtemBancoControle()->connected());
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

namespace {

std::string esperaDe(const std::string& arquivo) { return "Verificando o banco de dados " + arquivo + ". Aguarde..."; }

// A session of another process on the file, killed while it is attached
// and after it wrote.
void sessaoMorta(const fs::path& arquivo) {
  int saida[2];
  ASSERT_EQ(::pipe2(saida, O_CLOEXEC), 0);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
  const std::string programa = SESSAO_INTERROMPIDA, caminho = arquivo.string();
  char* argv[] = {const_cast<char*>(programa.c_str()), const_cast<char*>(caminho.c_str()), nullptr};
  pid_t filho = 0;
  const int erro = ::posix_spawn(&filho, argv[0], &acoes, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&acoes);
  ::close(saida[1]);
  ASSERT_EQ(erro, 0);
  std::string dito;
  char buf[64];
  for (ssize_t n; dito.find('\n') == std::string::npos && (n = ::read(saida[0], buf, sizeof buf)) > 0;)
    dito.append(buf, static_cast<size_t>(n));
  ::close(saida[0]);
  ::kill(filho, SIGKILL);
  int estado = 0;
  ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
  ASSERT_EQ(dito, "pronto\n") << "the session did not write";
  ASSERT_TRUE(WIFSIGNALED(estado));
}

} // namespace

// A declaration this run closed normally, and that is unchanged since, opens
// again without a new check: no wait, no second validation; so does the
// catalogue after all connections were closed.
TEST_F(ColecaoTest, AFileClosedNormallyOpensAgainWithoutACheck) {
  const fs::path arquivo = declaracao("VESK2010REABRE.FDB", 2);
  for (int vez = 0; vez < 3; ++vez) {
    SCOPED_TRACE(vez);
    ColecaoFontes c(arquivo.filename().string());
    EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
    EXPECT_EQ(c.ObtemQuantidade(), 2 + vez);
    fb::Query q(&c.transacaoDeclaracao());
    q.setSql("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) VALUES (" + std::to_string(10 + vez) +
             ", 0, '2', '22345678000100')");
    q.execute();
    c.transacaoDeclaracao().commit();
    // The declaration is closed as the main window closes it.
    TColecao::DesligaBancoDeclaracao();
  }
  EXPECT_EQ(esperas(), esperaDe("VESK2010REABRE.FDB"));
  EXPECT_EQ(contaFontes(arquivo), 5);

  const qsizetype antes = dialogos.waits().size();
  for (int vez = 0; vez < 2; ++vez) {
    ColecaoCatalogo catalogo;
    EXPECT_TRUE(catalogo.ObtemBancoControle()->connected());
    TColecao::FechaConexoes();
  }
  EXPECT_EQ(esperas(antes), esperaDe("Vesk.FDB"));
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join("\n").toStdString();
}

// Anything but a normal close in this run leaves a file to check again:
// a change from outside, a session that ended in a failure, a session of
// another process that was killed, a repair, a restore.
TEST_F(ColecaoTest, AFileIsCheckedAgainAfterAnythingButANormalClose) {
  const fs::path salva = dir.path() / "REABRE.FBK";
  const struct {
    const char* nome;
    std::function<void(const fs::path&)> depois;
  } casos[] = {
      {"touched", [](const fs::path& a) { fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(2)); }},
      {"written over with its own bytes", [](const fs::path& a) { ad::grava(a, ad::le(a)); }},
      {"a session that failed",
       [](const fs::path& a) {
         ColecaoFontes c(a.filename().string());
         ASSERT_TRUE(TColecao::ObtemBancoDeclaracao()->connected());
         TColecao::DefineBancoDeclaracaoInutilizavel(true);
         TColecao::ReabilitaBancoDeclaracao();
       }},
      {"a session killed in another process", [](const fs::path& a) { sessaoMorta(a); }},
      {"repaired", [](const fs::path& a) { ASSERT_EQ(fb::OutsideServices().mend(a.string(), {}), fb::ServiceEnd::Done); }},
      {"restored",
       [&](const fs::path& a) {
         fb::RestoreOptions opcoes;
         opcoes.replace = true;
         ASSERT_EQ(fb::OutsideServices().restore(salva.string(), a.string(), opcoes, {}), fb::ServiceEnd::Done);
       }},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    reinicia();
    const std::string nome = "VESK2010REABRE" + std::to_string(++n) + ".FDB";
    const fs::path arquivo = declaracao(nome, 1);
    if (!fs::exists(salva)) {
      ASSERT_EQ(fb::OutsideServices().backup(arquivo.string(), salva.string(), {}), fb::ServiceEnd::Done);
    }
    { ColecaoFontes col(nome); }
    TColecao::DesligaBancoDeclaracao();
    dialogos.clear();
    c.depois(arquivo);
    reinicia();
    const qsizetype antes = dialogos.waits().size();
    { ColecaoFontes col(nome); }
    EXPECT_EQ(esperas(antes), esperaDe(nome));
  }
}

// A declaration left with asynchronous writes (an import that never
// finished) gets synchronous writes back when it is opened.
TEST_F(ColecaoTest, OpeningGivesBackSynchronousWrites) {
  const fs::path arquivo = declaracao("VESK2010ASSINC.FDB", 1);
  fb::Services("sysdba", "tulipbark").setForcedWrites(arquivo.string(), false);
  ASSERT_FALSE(fb::checkHeaderPage(arquivo.string()).header.forcedWrites());
  {
    ColecaoFontes c(arquivo.filename().string());
    EXPECT_EQ(c.ObtemQuantidade(), 1);
  }
  EXPECT_TRUE(fb::checkHeaderPage(arquivo.string()).header.forcedWrites());
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

TEST_F(ColecaoTest, AStoredUpperCaseNameOpensTheFileSpelledOtherwise) {
  declaracao("Vesk2010Caixa2010.fdb", 2);
  {
    ColecaoFontes c("VESK2010CAIXA2010.FDB");
    EXPECT_EQ(c.ObtemQuantidade(), 2);
    EXPECT_EQ(c.ObtemVersaoBanco(), 100);
  }
  int arquivos = 0;
  for (const auto& e : fs::directory_iterator(dados()))
    if (platform::cp1252EqualsNoCase(e.path().filename().string(), "VESK2010CAIXA2010.FDB")) ++arquivos;
  EXPECT_EQ(arquivos, 1);
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

TEST_F(ColecaoTest, ConnectionFailuresNameTheFile) {
  struct Caso {
    const char* arquivo;
    bool semModelo;
  } casos[] = {{"VESK2010SEMMODELO.FDB", true}, {"../FORA.FDB", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    reinicia();
    dialogos.clear();
    if (c.semModelo) fs::rename(dados() / "VESK2010PD.FDB", dados() / "modelo.bak");
    {
      ColecaoFontes col(c.arquivo);
      EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
    }
    ASSERT_EQ(dialogos.texts().size(), 1);
    const QString texto = dialogos.texts()[0];
    if (c.semModelo) {
      // Told as the copy that could not be made, not as a connection.
      EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Não foi possível copiar o arquivo modelo "))) << texto.toStdString();
      EXPECT_TRUE(texto.contains(c.arquivo)) << texto.toStdString();
      EXPECT_TRUE(texto.endsWith(QString::fromUtf8("O arquivo modelo não foi encontrado. Instale o programa novamente.")))
          << texto.toStdString();
    } else {
      EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Não foi possível estabelecer a conexão com o banco de dados ")))
          << texto.toStdString();
      EXPECT_TRUE(texto.contains(QString::fromUtf8(". Mensagem retornada: "))) << texto.toStdString();
    }
    EXPECT_FALSE(fs::exists(dados() / c.arquivo));
    if (c.semModelo) fs::rename(dados() / "modelo.bak", dados() / "VESK2010PD.FDB");
  }
  EXPECT_FALSE(fs::exists(dir.path() / "FORA.FDB"));
}

TEST_F(ColecaoTest, AMissingControlDatabaseIsReportedOnce) {
  fs::remove(dados() / "Vesk.FDB");
  ColecaoCatalogo a;
  ColecaoCatalogo b;
  EXPECT_TRUE(TColecao::BancoControleInutilizavel());
  ASSERT_EQ(dialogos.texts().size(), 1);
  EXPECT_TRUE(dialogos.texts()[0].startsWith(
      QString::fromUtf8("Não foi possível estabelecer a conexão com o banco de dados ")));
  EXPECT_TRUE(dialogos.texts()[0].contains("Vesk.FDB"));
  EXPECT_FALSE(fs::exists(dados() / "Vesk.FDB"));  // never created
}

TEST_F(ColecaoTest, TransactionStepsCommitAndRollBackTheDeclarationsWrites) {
  declaracao("VESK2010TRANS.FDB", 2);
  {
    ColecaoFontes c("VESK2010TRANS.FDB");
    c.IniciaTransacao();
    c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = 2");
    ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
    c.Desfaz();
    c.IniciaTransacao();
    c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = 3");
    ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
    c.ConfirmaMantendo();
    EXPECT_TRUE(c.transacaoDeclaracao().active());
    c.Confirma();
    EXPECT_FALSE(c.transacaoDeclaracao().active());
  }
  TColecao::FechaConexoes();
  EXPECT_EQ(contaFontes(dados() / "VESK2010TRANS.FDB"), 1);
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

// A step that broke half-way on a declaration's database while no
// declaration was open in the main window (a wizard held it): opening
// another file ends its connection without keeping any of the step.
TEST_F(ColecaoTest, OpeningAnotherFileAfterAFailureKeepsNothingOfTheBrokenStep) {
  declaracao("VESK2010QUEBRADA.FDB", 2);
  declaracao("VESK2010OUTRA.FDB", 0);
  ColecaoFontes c("VESK2010QUEBRADA.FDB");
  c.IniciaTransacao();
  c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = 2");
  ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
  c.execucao().setSql("DELETE FROM NAO_EXISTE");
  EXPECT_FALSE(c.ExecutaConsulta(c.execucao()));
  ASSERT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
  ColecaoFontes outra("VESK2010OUTRA.FDB");
  EXPECT_FALSE(c.transacaoDeclaracao().active());
  EXPECT_EQ(contaFontes(dados() / "VESK2010QUEBRADA.FDB"), 2);
}

} // namespace

// A declaration made before the indexes of the item lists existed gets them
// at its next connection, active, and keeps them at the one after.
TEST_F(ColecaoTest, DeclarationWithoutTheListIndexesGetsThemAtTheNextConnection) {
  const fs::path arquivo = declaracao("VESK2010ANTIGA.FDB", 0);
  auto executa = [&](const std::vector<std::string>& comandos) {
    platform::fb::Database db(arquivo.string());
    db.connect();
    platform::fb::Transaction t(&db);
    for (const std::string& c : comandos) {
      fb::Query q(&t);
      q.setSql(c);
      q.execute();
    }
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
  };
  auto indices = [&] {
    platform::fb::Database db(arquivo.string());
    db.connect();
    platform::fb::Transaction t(&db);
    fb::Query q(&t);
    q.setSql("SELECT TRIM(I.RDB$INDEX_NAME) AS NOME, COALESCE(I.RDB$INDEX_INACTIVE, 0) AS INATIVO, "
             "TRIM(S.RDB$FIELD_NAME) AS CAMPO FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S "
             "ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$INDEX_NAME IN ('VESK_ITENS_IDX5', "
             "'VESK_ITENS_IDX6') ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
    std::vector<std::string> v;
    for (q.open(); !q.eof(); q.next()) {
      const std::string nome = q.field("NOME").asString() + (q.field("INATIVO").asInt() ? " inactive" : "") + ":";
      if (v.empty() || v.back().rfind(nome, 0) != 0) v.push_back(nome);
      v.back() += " " + q.field("CAMPO").asString();
    }
    q.close();
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
    return v;
  };
  const std::vector<std::string> novos = {
      "VESK_ITENS_IDX5: E_FONTE_DK TRIB_TRIBU E_IN_PF_PJ E_NR_PF_PJ E_PROCESSO E_VARA E_MUNICIPIO VESK_ITEM_DK",
      "VESK_ITENS_IDX6: E_FONTE_DK E_IN_PF_PJ E_NR_PF_PJ TRIB_TRIBU VESK_ITEM_DK"};
  ASSERT_EQ(indices(), novos);
  executa({"INSERT INTO VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
           "VALUES (1, 1, '0561', '1', '111444777')",
           "DROP INDEX VESK_ITENS_IDX5", "DROP INDEX VESK_ITENS_IDX6"});
  ASSERT_TRUE(indices().empty());
  for (int conexao = 0; conexao < 2; ++conexao) {
    {
      ColecaoFontes c("VESK2010ANTIGA.FDB");
      EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
    }
    TColecao::FechaConexoes();
    EXPECT_EQ(indices(), novos);
  }
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

// An import that ended while the item and beneficiary indexes were switched
// off for its move leaves them off; the next connection builds them again.
TEST_F(ColecaoTest, ItemIndexesLeftOffAreBuiltAgainAtTheNextConnection) {
  const fs::path arquivo = declaracao("VESK2010INDICES.FDB", 0);
  auto inativos = [&] {
    platform::fb::Database db(arquivo.string());
    db.connect();
    platform::fb::Transaction t(&db);
    fb::Query q(&t);
    q.setSql("SELECT COUNT(*) AS N FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1 "
             "AND RDB$RELATION_NAME IN ('VESK_ITENS', 'BENEFICIARIOS')");
    q.open();
    const int n = q.field("N").asInt();
    q.close();
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
    return n;
  };
  {
    platform::fb::Database db(arquivo.string());
    db.connect();
    platform::fb::Transaction t(&db);
    for (const char* indice : {"VESK_ITENS_IDX2", "BENEFICIARIOS_IDX1"}) {
      fb::Query q(&t);
      q.setSql(std::string("ALTER INDEX ") + indice + " INACTIVE");
      q.execute();
    }
    t.commit();
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }
  ASSERT_EQ(inativos(), 2);
  {
    ColecaoFontes c("VESK2010INDICES.FDB");
    EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  }
  TColecao::FechaConexoes();
  EXPECT_EQ(inativos(), 0);
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

namespace {

// A declaration's file removed, moved away or replaced by another file of
// the same name while a collection has it open. The saves that follow go
// into the file the connection has open, and the declaration in use is
// asked to close. When the connection ends (the declaration closed),
// the data, every save included, are written back under the file's name
// when it is free, else beside it under a name that says so and is never
// taken; one box names the file as its drive names it, says what happened,
// where the data are, and that the declaration was closed. A file that took
// the name is left as it is, and the declaration opens again from its name.
struct PerdaDoArquivo {
  const char* nome;
  // What happens to the declaration's file n of the data folder d (its
  // parent is the drive D:); "VESK2010OUTRO.FDB" is another declaration's.
  std::function<void(const fs::path& d, const std::string& n)> perda;
  const char* texto;       // %1: the file as the drive names it; %2: its name
  const char* recuperado;  // where the data are, under the drive; %2: the name
  int fontesNoNome;        // what the file under the name holds then
};

void PrintTo(const PerdaDoArquivo& p, std::ostream* saida) { *saida << p.nome; }

class ArquivoPerdido : public ColecaoTest, public ::testing::WithParamInterface<PerdaDoArquivo> {};

TEST_P(ArquivoPerdido, KeepsEverySaveAndTellsWhereTheDataAre) {
  const PerdaDoArquivo& caso = GetParam();
  testsupport::UnidadeNaPasta unidade('D', dados().parent_path());
  fs::create_directories(dados().parent_path() / "OUTRA");
  const std::string nome = std::string("VESK2010") + caso.nome + ".FDB";
  const fs::path arquivo = declaracao(nome, 4);
  declaracao("VESK2010OUTRO.FDB", 5);
  int descartes = 0;
  TColecao::DefineDescarte([&] { return ++descartes > 0; });
  {
    ColecaoFontes c(nome);
    ASSERT_TRUE(TColecao::ObtemBancoDeclaracao()->connected());
    auto apaga = [&](int fonte) {
      c.IniciaTransacao();
      c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = " + std::to_string(fonte));
      ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
      c.ConfirmaMantendo();
    };
    apaga(2);
    EXPECT_FALSE(TColecao::ArquivoDeclaracaoPerdido());
    EXPECT_EQ(descartes, 0);
    caso.perda(dados(), nome);
    EXPECT_TRUE(TColecao::ArquivoDeclaracaoPerdido());
    apaga(3);
    EXPECT_GT(descartes, 0);
    apaga(4);
    c.Confirma();
    EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join("|").toStdString();
  }
  // The declaration closes.
  TColecao::DesligaBancoDeclaracao();
  TColecao::DefineDescarte(nullptr);
  EXPECT_FALSE(TColecao::ArquivoDeclaracaoPerdido());
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  EXPECT_EQ(dialogos.texts()[0].toStdString(),
            QString::fromUtf8(caso.texto)
                .arg(QString::fromUtf8("D:\\DADOS\\") + QString::fromStdString(nome), QString::fromStdString(nome))
                .toStdString() +
                "\nA declaração foi fechada.");
  std::string recuperado = caso.recuperado;
  recuperado.replace(recuperado.find("%2"), 2, nome);
  EXPECT_EQ(contaFontes(dados().parent_path() / recuperado), 1);
  EXPECT_EQ(contaFontes(arquivo), caso.fontesNoNome);
  // A file moved away took the saves as well.
  if (fs::exists(dados().parent_path() / "OUTRA" / nome)) {
    EXPECT_EQ(contaFontes(dados().parent_path() / "OUTRA" / nome), 1);
  }
  ColecaoFontes reaberta(nome);
  EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->connected());
  EXPECT_EQ(reaberta.ObtemQuantidade(), caso.fontesNoNome);
  EXPECT_EQ(dialogos.texts().size(), 1);
}

void Substitui(const fs::path& d, const std::string& n) { fs::rename(d / "VESK2010OUTRO.FDB", d / n); }

INSTANTIATE_TEST_SUITE_P(
    CadaPerda, ArquivoPerdido,
    ::testing::Values(
        PerdaDoArquivo{"Apagado", [](const fs::path& d, const std::string& n) { fs::remove(d / n); },
                       "O arquivo da declaração %1 foi apagado enquanto a declaração estava aberta."
                       "\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em %1.",
                       "DADOS/%2", 1},
        PerdaDoArquivo{"Movido",
                       [](const fs::path& d, const std::string& n) { fs::rename(d / n, d.parent_path() / "OUTRA" / n); },
                       "O arquivo da declaração %1 foi movido para D:\\OUTRA\\%2 enquanto a declaração estava aberta."
                       "\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em %1.",
                       "DADOS/%2", 1},
        PerdaDoArquivo{"Substituido", Substitui,
                       "O arquivo da declaração %1 foi substituído por outro arquivo enquanto a declaração estava "
                       "aberta.\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em "
                       "%1.recuperado. O arquivo que está agora em %1 não foi alterado.",
                       "DADOS/%2.recuperado", 5},
        // The name of an earlier recovery is taken: the next one.
        PerdaDoArquivo{"SubstituidoDeNovo",
                       [](const fs::path& d, const std::string& n) {
                         fs::copy_file(d / "VESK2010OUTRO.FDB", d / (n + ".recuperado"));
                         Substitui(d, n);
                       },
                       "O arquivo da declaração %1 foi substituído por outro arquivo enquanto a declaração estava "
                       "aberta.\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em "
                       "%1.1.recuperado. O arquivo que está agora em %1 não foi alterado.",
                       "DADOS/%2.1.recuperado", 5},
        PerdaDoArquivo{"MovidoESubstituido",
                       [](const fs::path& d, const std::string& n) {
                         fs::rename(d / n, d.parent_path() / "OUTRA" / n);
                         Substitui(d, n);
                       },
                       "O arquivo da declaração %1 foi substituído por outro arquivo enquanto a declaração estava "
                       "aberta. O arquivo da declaração foi movido para D:\\OUTRA\\%2.\nOs dados da declaração, "
                       "com tudo o que foi gravado, foram recuperados em %1.recuperado. O arquivo que está agora "
                       "em %1 não foi alterado.",
                       "DADOS/%2.recuperado", 5}),
    [](const ::testing::TestParamInfo<PerdaDoArquivo>& caso) { return std::string(caso.param.nome); });

// The file removed while the declaration is open and nothing saved since:
// the declaration's end tells it and puts the file back, with everything
// saved before, and the declaration opens again at once.
TEST_F(ColecaoTest, AFileRemovedWhileOpenIsPutBackWhenTheDeclarationCloses) {
  testsupport::UnidadeNaPasta unidade('D', dados().parent_path());
  const fs::path arquivo = declaracao("VESK2010FECHADA.FDB", 3);
  {
    ColecaoFontes c(arquivo.filename().string());
    c.IniciaTransacao();
    c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = 2");
    ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
    c.Confirma();
    fs::remove(arquivo);
    TColecao::DesligaBancoDeclaracao();
  }
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  EXPECT_EQ(dialogos.texts()[0].toStdString(),
            "O arquivo da declaração D:\\DADOS\\VESK2010FECHADA.FDB foi apagado enquanto a declaração estava "
            "aberta.\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em "
            "D:\\DADOS\\VESK2010FECHADA.FDB.");
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  ColecaoFontes reaberta(arquivo.filename().string());
  EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->connected());
  EXPECT_EQ(reaberta.ObtemQuantidade(), 2);
  EXPECT_EQ(dialogos.texts().size(), 1);
}

// The whole data folder moved away while a declaration is open: nothing can
// be written back at the declaration's path, and the box says so, why, and
// where the data are.
TEST_F(ColecaoTest, AFileThatCannotBePutBackIsToldWhereItIs) {
  testsupport::UnidadeNaPasta unidade('D', dados().parent_path());
  const fs::path arquivo = declaracao("VESK2010PASTA.FDB", 2);
  {
    ColecaoFontes c(arquivo.filename().string());
    c.IniciaTransacao();
    fs::rename(dados(), dados().parent_path() / "LEVADOS");
    c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = 2");
    ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
    c.Confirma();
    TColecao::DesligaBancoDeclaracao();
  }
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  EXPECT_EQ(dialogos.texts()[0].toStdString(),
            "O arquivo da declaração D:\\DADOS\\VESK2010PASTA.FDB foi movido para "
            "D:\\LEVADOS\\VESK2010PASTA.FDB enquanto a declaração estava aberta.\nNão foi possível gravar os "
            "dados da declaração em D:\\DADOS\\VESK2010PASTA.FDB: o arquivo ou a pasta não foi encontrado: foi "
            "apagado ou movido, ou o disco em que estava foi desconectado. Os dados "
            "da declaração estão em D:\\LEVADOS\\VESK2010PASTA.FDB.");
  EXPECT_FALSE(fs::exists(dados()));
  EXPECT_EQ(contaFontes(dados().parent_path() / "LEVADOS" / "VESK2010PASTA.FDB"), 1);
  fs::rename(dados().parent_path() / "LEVADOS", dados());
}

// A file removed while open has no other copy than the one its connection
// holds. Where the data folder cannot take the data, they go to the program
// folder, then to the user's folder (C:), each copy read back before the
// connection lets go; the box names each place that could not take them,
// why, and where they are.
struct LugarRecusado {
  const char* nome;
  // What happens to the data folder d once the file was removed.
  std::function<void(const fs::path& d)> recusa;
  const char* causa;  // why the data folder could not take the data
};

void PrintTo(const LugarRecusado& l, std::ostream* saida) { *saida << l.nome; }

class PastaDeDadosRecusada : public ColecaoTest, public ::testing::WithParamInterface<LugarRecusado> {};

TEST_P(PastaDeDadosRecusada, TheDataGoToTheProgramFolder) {
  const LugarRecusado& caso = GetParam();
  testsupport::UnidadeNaPasta unidade('D', dados().parent_path());
  testsupport::TempDir casa;
  testsupport::UnidadeNaPasta usuario('C', casa.path());
  const std::string nome = "VESK2010RECUSA.FDB";
  const fs::path arquivo = declaracao(nome, 3);
  std::optional<SemEscrita> trava;
  {
    ColecaoFontes c(nome);
    fs::remove(arquivo);
    if (caso.recusa) {
      caso.recusa(dados());
    } else {
      ASSERT_TRUE(trava.emplace(dados().string()).feito()) << "no immutable folders here";
    }
    c.IniciaTransacao();
    c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = 2");
    ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
    c.Confirma();
    EXPECT_TRUE(TColecao::PreservaArquivoDeclaracao());
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join("|").toStdString();
  }
  TColecao::DesligaBancoDeclaracao();
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  EXPECT_EQ(dialogos.texts()[0].toStdString(),
            "O arquivo da declaração D:\\DADOS\\" + nome +
                " foi apagado enquanto a declaração estava aberta.\nNão foi possível gravar os dados da declaração em "
                "D:\\DADOS\\" + nome + ": " + caso.causa +
                ".\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em D:\\" + nome +
                ". Para voltar a usar a declaração, copie esse arquivo para a pasta D:\\DADOS com o nome " + nome +
                ".");
  trava.reset();
  EXPECT_EQ(contaFontes(dados().parent_path() / nome), 2);
  EXPECT_FALSE(fs::exists(arquivo));
  EXPECT_TRUE(fs::is_empty(casa.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, PastaDeDadosRecusada,
    ::testing::Values(LugarRecusado{"SomenteLeitura", nullptr,
                                    "este usuário não tem permissão para gravar nesse lugar, ou ele está "
                                    "protegido contra alteração"},
                      LugarRecusado{"Apagada", [](const fs::path& d) { fs::remove_all(d); },
                                    "o arquivo ou a pasta não foi encontrado: foi apagado ou movido, ou o "
                                    "disco em que estava foi desconectado"}),
    [](const ::testing::TestParamInfo<LugarRecusado>& caso) { return std::string(caso.param.nome); });

// The copy made before the close is brought up to date at the connection's
// end. Where its place no longer takes it then, the file as the end left it
// goes to the next place that does, and the box says where the copy made
// before, which lacks what the end wrote, is.
TEST_F(ColecaoTest, ACopyThatCannotBeBroughtUpToDateAtTheEndGoesToTheNextPlace) {
  testsupport::UnidadeNaPasta unidade('D', dados().parent_path());
  testsupport::TempDir casa;
  testsupport::UnidadeNaPasta usuario('C', casa.path());
  const std::string nome = "VESK2010ATRASO.FDB";
  const fs::path arquivo = declaracao(nome, 3), antes = dados().parent_path() / nome;
  std::optional<SemEscrita> naPasta, noPrograma;
  {
    ColecaoFontes c(nome);
    fs::remove(arquivo);
    ASSERT_TRUE(naPasta.emplace(dados().string()).feito()) << "no immutable folders here";
    ASSERT_TRUE(TColecao::PreservaArquivoDeclaracao());
    ASSERT_TRUE(fs::is_regular_file(antes));
    ASSERT_TRUE(noPrograma.emplace(dados().parent_path().string()).feito());
    c.IniciaTransacao();
    c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = 2");
    ASSERT_TRUE(c.ExecutaConsulta(c.execucao()));
    c.Confirma();
  }
  TColecao::DesligaBancoDeclaracao();
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  const std::string texto = dialogos.texts()[0].toStdString();
  // The program folder holds the copy made before under the declaration's
  // own name: there the end tries the next free name, which the folder
  // refuses as well.
  EXPECT_TRUE(texto.ends_with("Não foi possível gravar os dados da declaração em D:\\" + nome +
                              ".recuperado: este usuário não tem permissão para gravar nesse lugar, ou ele está protegido "
                              "contra alteração.\nOs dados da "
                              "declaração, com tudo o que foi gravado, foram recuperados em C:\\" + nome +
                              ". A cópia feita antes, sem as últimas alterações, ficou em D:\\" + nome +
                              ". Para voltar a usar a declaração, copie esse arquivo para a pasta D:\\DADOS com o "
                              "nome " + nome + "."))
      << texto;
  naPasta.reset();
  noPrograma.reset();
  EXPECT_EQ(contaFontes(casa.path() / nome), 2);
}

// No place takes the data: the box says so plainly, the connection goes on
// (the declaration stays open, saving), and the next try takes the first
// place freed meanwhile. With every place refused at the connection's end
// (an end that does not ask first), the file is held open and tried again at
// the next save, and at the next end.
TEST_F(ColecaoTest, ARemovedFileNoPlaceTakesIsKeptUntilOneDoes) {
  testsupport::UnidadeNaPasta unidade('D', dados().parent_path());
  testsupport::TempDir casa;
  testsupport::UnidadeNaPasta usuario('C', casa.path());
  const std::string nome = "VESK2010NENHUM.FDB", outro = "VESK2010OUTRA.FDB";
  const fs::path arquivo = declaracao(nome, 4), segundo = declaracao("VESK2010RETIDO.FDB", 2);
  declaracao(outro, 1);
  auto apaga = [&](ColecaoFontes& c, int fonte) {
    c.IniciaTransacao();
    c.execucao().setSql("DELETE FROM FONTES WHERE FONTE_DK = " + std::to_string(fonte));
    EXPECT_TRUE(c.ExecutaConsulta(c.execucao()));
    c.Confirma();
  };
  // Each place made read-only once the file is gone.
  std::optional<SemEscrita> naPasta, noPrograma, naCasa;
  auto recusaTodos = [&] {
    naPasta.emplace(dados().string());
    noPrograma.emplace(dados().parent_path().string());
    naCasa.emplace(casa.path().string());
    return naPasta->feito() && noPrograma->feito() && naCasa->feito();
  };
  const std::string semLugar =
      "O arquivo da declaração D:\\DADOS\\" + nome +
      " foi apagado enquanto a declaração estava aberta.\nNão foi possível gravar os dados da declaração em "
      "D:\\DADOS\\" + nome +
      ": este usuário não tem permissão para gravar nesse lugar, ou ele está protegido contra alteração.\nNão foi "
      "possível gravar os dados da "
      "declaração em D:\\" + nome +
      ": este usuário não tem permissão para gravar nesse lugar, ou ele está protegido contra alteração.\nNão foi "
      "possível gravar os dados da "
      "declaração em C:\\" + nome +
      ": este usuário não tem permissão para gravar nesse lugar, ou ele está protegido contra alteração.\nOs dados "
      "da declaração não foram "
      "gravados em nenhum lugar e só existem enquanto o programa estiver aberto.";
  {
    ColecaoFontes c(nome);
    fs::remove(arquivo);
    ASSERT_TRUE(recusaTodos()) << "no immutable folders here";
    apaga(c, 2);
    EXPECT_FALSE(TColecao::PreservaArquivoDeclaracao());
    ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
    EXPECT_EQ(dialogos.texts()[0].toStdString(),
              semLugar + "\nA declaração continua aberta. Libere espaço ou permita a gravação em uma dessas pastas: "
                         "o programa tentará gravar os dados de novo ao salvar e ao fechar a declaração.");
    // Still saving into the file its connection holds.
    EXPECT_TRUE(TColecao::ObtemBancoDeclaracao()->connected());
    apaga(c, 3);
    EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
    noPrograma.reset();
    EXPECT_TRUE(TColecao::PreservaArquivoDeclaracao());
    EXPECT_EQ(dialogos.texts().size(), 1);
  }
  TColecao::DesligaBancoDeclaracao();
  ASSERT_EQ(dialogos.texts().size(), 2) << dialogos.texts().join("|").toStdString();
  EXPECT_TRUE(dialogos.texts()[1].toStdString().ends_with("foram recuperados em D:\\" + nome +
                                                          ". Para voltar a usar a declaração, copie esse arquivo para "
                                                          "a pasta D:\\DADOS com o nome " + nome + "."))
      << dialogos.texts()[1].toStdString();
  EXPECT_EQ(contaFontes(dados().parent_path() / nome), 2);
  fs::remove(dados().parent_path() / nome);

  // Again, the end coming with no place left: the file is held.
  naPasta.reset();
  naCasa.reset();
  dialogos.clear();
  {
    ColecaoFontes c(segundo.filename().string());
    fs::remove(segundo);
    ASSERT_TRUE(recusaTodos());
    apaga(c, 2);
  }
  TColecao::DesligaBancoDeclaracao();
  ASSERT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join("|").toStdString();
  EXPECT_TRUE(dialogos.texts()[0].toStdString().ends_with(
      "só existem enquanto o programa estiver aberto.\nNão feche o programa. Libere espaço ou permita a gravação em "
      "uma dessas pastas: o programa tentará gravar os dados de novo ao salvar e ao fechar uma declaração."))
      << dialogos.texts()[0].toStdString();
  // Another declaration opened (tried again, still no place, nothing said),
  // then a save on it once the data folder takes files again.
  {
    ColecaoFontes c(outro);
    EXPECT_EQ(dialogos.texts().size(), 1);
    naPasta.reset();
    apaga(c, 2);
  }
  ASSERT_EQ(dialogos.texts().size(), 2) << dialogos.texts().join("|").toStdString();
  EXPECT_EQ(dialogos.texts()[1].toStdString(),
            "O arquivo da declaração D:\\DADOS\\VESK2010RETIDO.FDB foi apagado enquanto a declaração estava "
            "aberta.\nOs dados da declaração, com tudo o que foi gravado, foram recuperados em "
            "D:\\DADOS\\VESK2010RETIDO.FDB.");
  TColecao::DesligaBancoDeclaracao();
  EXPECT_EQ(contaFontes(segundo), 1);
  EXPECT_EQ(dialogos.texts().size(), 2);
}

} // namespace

namespace {

// A copy of a declaration's data kept away from its name, as the record of
// kept copies names it, offered back. "Sim" puts it under the name, once the
// engine finds it sound there (a file at the name keeps another); "Não", or
// a copy the engine refuses, leaves everything as it was.
struct Devolucao {
  const char* nome;
  bool nomeOcupado;  // another declaration's file has the name
  bool danificada;   // the copy is no database
  int resposta;
  bool devolvida;
  const char* texto;  // the box after the offer, if any; %1: the file as D: names it
};

void PrintTo(const Devolucao& d, std::ostream* saida) { *saida << d.nome; }

class CopiaGuardada : public ColecaoTest, public ::testing::WithParamInterface<Devolucao> {};

TEST_P(CopiaGuardada, IsOfferedBackAtTheOpenOfItsDeclaration) {
  const Devolucao& caso = GetParam();
  testsupport::UnidadeNaPasta unidade('D', dados().parent_path());
  const std::string nome = "VESK2010GUARDADA.FDB";
  const fs::path arquivo = dados() / nome;
  const fs::path copia = dados().parent_path() / "Guardadas" / nome;
  fs::create_directories(copia.parent_path());
  fs::rename(declaracao(nome, 4), copia);
  if (caso.danificada) testsupport::writeFile(copia, std::string(8192, 'x'));
  if (caso.nomeOcupado) fs::rename(declaracao("VESK2010OUTRO.FDB", 1), arquivo);
  int erro = -1;
  ASSERT_EQ(vesk::RegistraCopia(arquivo, copia, erro), dados().parent_path() / "Vesk2010Copias.ini");
  ASSERT_EQ(erro, 0);
  dialogos.clear();
  dialogos.answer(caso.resposta);
  const std::optional<vesk::TCopiaGuardada> guardada = vesk::CopiaGuardadaDe(arquivo);
  ASSERT_TRUE(guardada.has_value());
  EXPECT_EQ(vesk::OfereceDevolucao(*guardada), caso.devolvida);
  const QStringList caixas = dialogos.texts();
  ASSERT_FALSE(caixas.isEmpty());
  const QString d = QString::fromUtf8("D:\\DADOS\\") + QString::fromStdString(nome);
  const QString anterior = QString::fromUtf8("VESK2010GUARDADA anterior.FDB");
  EXPECT_EQ(caixas[0], QString::fromUtf8("Os dados da declaração %1 estão guardados em D:\\Guardadas\\%2.%3\nDeseja "
                                         "colocá-los de volta na pasta D:\\DADOS com o nome %2?")
                           .arg(d, QString::fromStdString(nome),
                                caso.nomeOcupado ? QString::fromUtf8(" O arquivo que está agora em %1 ficará com o "
                                                                     "nome %2.")
                                                       .arg(d, anterior)
                                                 : QString()));
  if (caso.texto) {
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_TRUE(caixas[1].startsWith(QString::fromUtf8(caso.texto).arg(d))) << caixas[1].toStdString();
  } else {
    EXPECT_EQ(caixas.size(), 1);
  }
  const std::vector<vesk::TCopiaGuardada> guardadas = vesk::CopiasGuardadas(dados()).copias;
  if (caso.devolvida) {
    EXPECT_EQ(contaFontes(arquivo), 4);
    EXPECT_FALSE(fs::exists(copia));
    EXPECT_TRUE(guardadas.empty());
    EXPECT_EQ(fs::exists(dados() / anterior.toStdString()), caso.nomeOcupado);
    if (caso.nomeOcupado) {
      EXPECT_EQ(contaFontes(dados() / anterior.toStdString()), 1);
    }
    return;
  }
  // As it was: the name as before, the copy and its record kept.
  EXPECT_EQ(fs::exists(arquivo), caso.nomeOcupado);
  EXPECT_FALSE(fs::exists(dados() / anterior.toStdString()));
  EXPECT_TRUE(fs::exists(copia));
  ASSERT_EQ(guardadas.size(), 1u);
  EXPECT_EQ(guardadas[0].copia, copia);
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, CopiaGuardada,
    ::testing::Values(
        Devolucao{"Sim", false, false, platform::Result::Yes, true, nullptr},
        Devolucao{"Nao", false, false, platform::Result::No, false, nullptr},
        Devolucao{"SimComONomeOcupado", true, false, platform::Result::Yes, true,
                  "Os dados da declaração foram colocados de volta em %1. O arquivo que estava nesse lugar ficou com "
                  "o nome D:\\DADOS\\VESK2010GUARDADA anterior.FDB."},
        Devolucao{"SimComACopiaDanificada", false, true, platform::Result::Yes, false,
                  "Os dados da declaração não foram colocados de volta em %1: a cópia D:\\Guardadas\\"
                  "VESK2010GUARDADA.FDB não foi aceita pelo banco de dados."},
        Devolucao{"SimComONomeOcupadoEACopiaDanificada", true, true, platform::Result::Yes, false,
                  "Os dados da declaração não foram colocados de volta em %1: a cópia D:\\Guardadas\\"
                  "VESK2010GUARDADA.FDB não foi aceita pelo banco de dados."}),
    [](const ::testing::TestParamInfo<Devolucao>& caso) { return std::string(caso.param.nome); });

} // namespace
