// The program's end when its display goes away (a logout: the display
// server ends, and the program is often sent SIGTERM at the same time) at
// each step of a start and of an end, and of the editing of a declaration's
// header and beneficiaries, and when an end is asked for while the program
// already ends. The program runs in a process of its own on a
// display server of the test's own; it must end within its bounds, with
// what was typed kept and its databases closed sound.
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "support/DeclaracaoTeste.h"

#include "platform/ProcessEnd.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/db/ItensVesk.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/ui/LimitesFim.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// What a busy machine may add to a bound of the program's own.
constexpr int kMargem = 3;

// The status a sanitizer's report ends the program with.
constexpr int kRelatorio = 86;

// Reads one byte; nullopt at the end of the pipe.
std::optional<char> LeByte(int fd) {
  char c;
  ssize_t n;
  while ((n = ::read(fd, &c, 1)) < 0 && errno == EINTR) {
  }
  if (n != 1) return std::nullopt;
  return c;
}

// A display server of the test's own, on a display number it picks itself.
class ServidorTela {
public:
  ServidorTela() {
    int numero[2];
    if (::pipe2(numero, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(numero[1], 3);
      ::close_range(4, ~0U, 0);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    ::close(numero[1]);
    // The number comes once the server takes connections.
    std::string numeroLido;
    while (auto c = LeByte(numero[0])) {
      if (*c == '\n') break;
      numeroLido += *c;
    }
    ::close(numero[0]);
    if (!numeroLido.empty()) nome_ = ":" + numeroLido;
  }
  ~ServidorTela() { Encerra(); }
  ServidorTela(const ServidorTela&) = delete;
  ServidorTela& operator=(const ServidorTela&) = delete;

  const std::string& Nome() const { return nome_; }
  // Ends it as a session's end does, and waits until it is gone.
  void Encerra() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int estado = 0;
    if (!testsupport::endsWithin(pid_, estado, 30s)) ADD_FAILURE() << "the display server did not end";
    pid_ = -1;
  }

private:
  pid_t pid_ = -1;
  std::string nome_;
};

// The program on the display given, at the step given (see
// ProgramaVeskTelaFilhoMain.cpp): each step it reaches is read with Etapa(),
// and it goes on from there with Segue().
class ProgramaNaTela {
public:
  // semGlib: Qt runs its own event loop, not GLib's (QT_NO_GLIB).
  ProgramaNaTela(const fs::path& programa, const fs::path& guardas, const std::string& tela,
                 const std::string& etapa, bool semGlib = false) {
    const std::vector<std::string> argumentos = {TELA_FILHO, programa.string(), guardas.string(),
                                                 (guardas / "registry.ini").string(), etapa};
    std::vector<char*> argv;
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int avisa[2], segue[2];
    if (::pipe2(avisa, O_CLOEXEC) != 0 || ::pipe2(segue, O_CLOEXEC) != 0) return;
    // The program's ends, as its descriptors 3 and 4.
    const int escreve = ::fcntl(avisa[1], F_DUPFD_CLOEXEC, 10), le = ::fcntl(segue[0], F_DUPFD_CLOEXEC, 10);
    ::close(avisa[1]);
    ::close(segue[0]);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(escreve, 3);
      ::dup2(le, 4);
      ::close_range(5, ~0U, 0);
      ::setenv("DISPLAY", tela.c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      if (semGlib) ::setenv("QT_NO_GLIB", "1", 1);
      // A sanitizer's report ends the program with a status of its own, never
      // taken for one of its ends (a crash under the sanitizers is such a
      // report).
      for (const char* opcoes : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* antes = std::getenv(opcoes);
        ::setenv(opcoes, (std::string(antes ? antes : "") + ":exitcode=" + std::to_string(kRelatorio)).c_str(), 1);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(escreve);
    ::close(le);
    avisa_ = avisa[0];
    segue_ = segue[1];
  }
  ~ProgramaNaTela() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    if (avisa_ >= 0) ::close(avisa_);
    if (segue_ >= 0) ::close(segue_);
  }
  ProgramaNaTela(const ProgramaNaTela&) = delete;
  ProgramaNaTela& operator=(const ProgramaNaTela&) = delete;

  // True once the program reached its step; false when it ended before.
  bool Etapa() { return avisa_ >= 0 && LeByte(avisa_).has_value(); }
  void Segue() {
    const char c = 's';
    (void)!::write(segue_, &c, 1);
  }
  void Sinal(int sinal) { ::kill(pid_, sinal); }
  // True when it ended by itself within limite (its status in estado).
  bool TerminaEm(std::chrono::seconds limite) {
    const bool terminou = testsupport::endsWithin(pid_, estado, limite);
    pid_ = -1;
    return terminou;
  }

  int estado = 0;

private:
  pid_t pid_ = -1;
  int avisa_ = -1;
  int segue_ = -1;
};

// A program folder with one catalogued declaration, closed, holding what
// monta stores; the program's guards and registry of its own.
struct Cenario {
  explicit Cenario(const std::function<void(vesk::TVesk&)>& monta = {}) {
    declaracao.vesk.ObtemResponsavel().AtribuiNi("11144477735");
    declaracao.vesk.ObtemResponsavel().Nome.CarregaNome("FULANO");
    if (monta) monta(declaracao.vesk);
    declaracao.Catalogo().Grava(declaracao.vesk);
    arquivo = declaracao.bancos.Dados() / vesk::TColecaoVesk::NomeArquivo(declaracao.vesk);
    declaracao.vesk.LiberaColecoes();
    vesk::TColecao::FechaConexoes();
  }
  ~Cenario() { vesk::TColecao::FechaConexoes(); }

  fs::path Programa() const { return declaracao.bancos.Dados().parent_path(); }
  fs::path Catalogo() const { return declaracao.bancos.Dados() / vesk::TColecao::ArquivoControle; }

  // The catalogue lists nothing: the start asks about the declaration's
  // file.
  void Descataloga() {
    {
      platform::fb::Transaction t(vesk::TColecao::ObtemBancoControle());
      platform::fb::Query q(&t);
      q.setSql("delete from VESKS");
      q.execute();
      t.commit();
    }
    vesk::TColecao::FechaConexoes();
  }

  // The first row of a select on the declaration's database, through a
  // connection of its own, as the program's next start reads it.
  std::map<std::string, std::string> NoArquivo(const std::string& sql) {
    platform::fb::Database banco(arquivo.string());
    banco.addParam("user_name=SYSDBA");
    banco.addParam(std::string("password=") + vesk::TColecao::SenhaBanco);
    banco.connect();
    auto linha = BancosVesk::PrimeiraLinha(&banco, sql);
    banco.disconnect(platform::fb::Database::EndAction::Rollback);
    return linha;
  }

  // The declarant's name in the declaration's database and in the
  // catalogue (empty when it lists nothing).
  std::pair<std::string, std::string> NomeGravado() {
    const std::string naDeclaracao = NoArquivo("select NM_NM_EMPR from VESKS")["NM_NM_EMPR"];
    auto noCatalogo =
        BancosVesk::PrimeiraLinha(vesk::TColecao::ObtemBancoControle(), "select NM_NM_EMPR from VESKS")["NM_NM_EMPR"];
    vesk::TColecao::FechaConexoes();
    return {naDeclaracao, noCatalogo};
  }

  DeclaracaoTeste declaracao{"11222333000181", "2009", "NOME ANTIGO LTDA"};
  TempDir guardas;
  AmbientePrincipal ambiente{guardas.path()};
  fs::path arquivo;  // the declaration's database
};

// The engine's own validation passes over the file, which no process holds
// any more.
void Sadio(const fs::path& banco) {
  const platform::fb::OutsideDatabaseCheck c =
      platform::fb::verifyOutsideDatabase(banco.string(), platform::fb::verificationTimeFor(banco.string()) * kMargem);
  EXPECT_TRUE(c.sound()) << banco << ": " << static_cast<int>(c.result) << " " << c.detail;
}

// A step at which the display goes; at the session's end SIGTERM comes
// with it.
struct SemTela {
  const char* etapa;
  bool sigterm;      // the session's end is asked for with it
  bool copia;        // the backup at exit is on
  const char* nome;  // the name kept
};

void PrintTo(const SemTela& caso, std::ostream* saida) { *saida << caso.etapa << (caso.sigterm ? " with SIGTERM" : ""); }

class ProgramaVeskFimSemTela : public ::testing::TestWithParam<SemTela> {};

// The program ends within its bound for that case, keeping the name typed
// (the start's box comes before any), and its databases are sound and held
// by no one.
TEST_P(ProgramaVeskFimSemTela, TheDisplayGoingEndsTheProgramKeepingWhatWasTyped) {
  const SemTela& caso = GetParam();
  Cenario cenario;
  const bool inicio = std::string(caso.etapa) == "caixa-inicio";
  if (inicio) cenario.Descataloga();
  vesk::TArquivoIni::GravaValor("Copia de Seguranca", "automatica", caso.copia ? "1" : "0");
  ServidorTela tela;
  ASSERT_FALSE(tela.Nome().empty()) << "no display server";
  ProgramaNaTela programa(cenario.Programa(), cenario.guardas.path(), tela.Nome(), caso.etapa);
  ASSERT_TRUE(programa.Etapa()) << "the program ended before its step";
  tela.Encerra();
  if (caso.sigterm) programa.Sinal(SIGTERM);
  programa.Segue();
  ASSERT_TRUE(programa.TerminaEm(std::chrono::seconds(vesk::LimitesFim::SemTela * kMargem)))
      << "the program was still running";
  ASSERT_TRUE(WIFEXITED(programa.estado)) << "ended by signal " << WTERMSIG(programa.estado);
  // The databases closing: the program ends as it was ending.
  const int status = std::string(caso.etapa) == "fechando" ? 0 : platform::kEndCutShort;
  EXPECT_EQ(WEXITSTATUS(programa.estado), status);
  Sadio(cenario.arquivo);
  Sadio(cenario.Catalogo());
  // At the start's question, answered nothing: the file is neither taken
  // nor deleted.
  EXPECT_EQ(cenario.NomeGravado(), std::make_pair(std::string(caso.nome), std::string(inicio ? "" : caso.nome)));
}

INSTANTIATE_TEST_SUITE_P(Etapas, ProgramaVeskFimSemTela,
                         ::testing::Values(SemTela{"caixa-inicio", false, false, "NOME ANTIGO LTDA"},  // not listed
                                           SemTela{"caixa-campo", false, false, "NOME DIGITADO LTDA"},
                                           SemTela{"digitado", false, false, "NOME DIGITADO LTDA"},
                                           SemTela{"digitado", true, false, "NOME DIGITADO LTDA"},
                                           SemTela{"copia", false, true, "NOME DIGITADO LTDA"},
                                           SemTela{"fechando", false, false, "NOME DIGITADO LTDA"}),
                         [](const ::testing::TestParamInfo<SemTela>& caso) {
                           std::string nome = caso.param.etapa;
                           std::replace(nome.begin(), nome.end(), '-', '_');
                           return nome + (caso.param.sigterm ? "_sigterm" : "");
                         });

// A company declaration (nature 0, fund administrator) whose own source
// holds 0561 of JOSE DA SILVA with 100,00 in January and 50,00 in February,
// and whose fund holds 6800 of Cpf(3) with 100,00 in January and 25,00 in
// March.
void ComBeneficiarios(vesk::TVesk& v) {
  v.CalculaRegras2007();
  v.AtribuiNatureza(v.EntradaNatureza(0));
  v.DefineAdministradorFundos(1);
  v.DefineScp(false);
  using vesk::TColecaoVeskItem;
  ASSERT_TRUE(TColecaoVeskItem::Gravado(GravaItemDe(v, nullptr, "0561", Cpf(1), {{"I", 1, 10000}, {"I", 2, 5000}})));
  vesk::TAnexoFC fundo(v, 0);
  GravaFonteAnexo(v, fundo, "12345678000195", "FUNDO TESTE");
  ASSERT_TRUE(TColecaoVeskItem::Gravado(GravaItemDe(v, &fundo, "6800", Cpf(3), {{"I", 1, 10000}, {"I", 3, 2500}})));
  vesk::LiberaAnexos(v);
}

// The same, whose database refuses to commit any work after which a
// month's income of 7.777,00 is stored (as a file that can no longer be
// written refuses every commit).
void ComBeneficiariosQueRecusam7777(vesk::TVesk& v) {
  ComBeneficiarios(v);
  for (const char* ddl :
       {"CREATE EXCEPTION GRAVACAO_RECUSADA 'Gravacao recusada'",
        "CREATE TRIGGER RECUSA_GRAVACAO ON TRANSACTION COMMIT AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM VESK_ITENS WHERE REND_01 = 7777)) THEN EXCEPTION GRAVACAO_RECUSADA; END"}) {
    platform::fb::Transaction t(vesk::TColecao::ObtemBancoDeclaracao());
    platform::fb::Query q(&t);
    q.setSql(ddl);
    q.execute();
    t.commit();
  }
}

// January's income of the declarant's item, or of the fund's, and the
// item's income total, in cents, as the grid shows them.
std::string MesETotal(bool doDeclarante) {
  std::string total = "REND_01";
  for (int m = 2; m <= 12; ++m) total += std::string(m < 10 ? " + REND_0" : " + REND_") + std::to_string(m);
  return "SELECT CAST(REND_01 * 100 AS BIGINT) AS MES, CAST((" + total + ") * 100 AS BIGINT) AS TOTAL " +
         "FROM VESK_ITENS WHERE E_FONTE_DK " + (doDeclarante ? "= 1" : "> 1");
}

// A moment of the editing at which the display goes (or only SIGTERM
// comes), and what the declaration's file holds afterwards.
struct Pendente {
  const char* etapa;
  bool sigterm;  // the session's end is asked for with it
  std::string sql;
  std::map<std::string, std::string> guardado;
  void (*monta)(vesk::TVesk&) = ComBeneficiarios;
  bool comTela = false;  // the display stays: the end is SIGTERM's alone
  bool semGlib = false;  // Qt runs its own event loop
};

void PrintTo(const Pendente& caso, std::ostream* saida) {
  *saida << caso.etapa << (caso.comTela ? " SIGTERM only" : caso.sigterm ? " with SIGTERM" : "")
         << (caso.semGlib ? " without GLib" : "");
}

class ProgramaVeskFimSemTelaEditando : public ::testing::TestWithParam<Pendente> {};

// What was typed, in a cell or a field, is saved before the declaration
// closes, as when the end is asked for from outside, whatever event loop Qt
// runs, and with the declaration's file removed meanwhile; a save that
// fails there leaves what was stored before.
TEST_P(ProgramaVeskFimSemTelaEditando, KeepsWhatWasTyped) {
  const Pendente& caso = GetParam();
  Cenario cenario(caso.monta);
  vesk::TArquivoIni::GravaValor("Copia de Seguranca", "automatica", "0");
  ServidorTela tela;
  ASSERT_FALSE(tela.Nome().empty()) << "no display server";
  ProgramaNaTela programa(cenario.Programa(), cenario.guardas.path(), tela.Nome(), caso.etapa, caso.semGlib);
  ASSERT_TRUE(programa.Etapa()) << "the program ended before its step";
  if (!caso.comTela) tela.Encerra();
  if (caso.sigterm) programa.Sinal(SIGTERM);
  programa.Segue();
  ASSERT_TRUE(programa.TerminaEm(std::chrono::seconds(vesk::LimitesFim::SemTela * kMargem)))
      << "the program was still running";
  ASSERT_TRUE(WIFEXITED(programa.estado)) << "ended by signal " << WTERMSIG(programa.estado);
  // Asked to end from outside, the program ends as it ends itself; on the
  // display's loss it may end itself cut short.
  ASSERT_NE(WEXITSTATUS(programa.estado), kRelatorio) << "a sanitizer's report";
  if (caso.comTela) {
    EXPECT_EQ(WEXITSTATUS(programa.estado), 0);
  } else {
    EXPECT_TRUE(WEXITSTATUS(programa.estado) == 0 || WEXITSTATUS(programa.estado) == platform::kEndCutShort)
        << WEXITSTATUS(programa.estado);
  }
  Sadio(cenario.arquivo);
  EXPECT_EQ(cenario.NoArquivo(caso.sql), caso.guardado);
}

// The responsible person's CPF, as the declaration's file holds it.
const char* const kCpfGuardado = "SELECT RESP_PF FROM VESKS";

INSTANTIATE_TEST_SUITE_P(
    Momentos, ProgramaVeskFimSemTelaEditando,
    ::testing::Values(
        Pendente{"celula-editada", false, MesETotal(true), {{"MES", "777700"}, {"TOTAL", "782700"}}},
        Pendente{"celula-confirmada", false, MesETotal(true), {{"MES", "777700"}, {"TOTAL", "782700"}}},
        Pendente{"celula-confirmada", true, MesETotal(true), {{"MES", "777700"}, {"TOTAL", "782700"}}},
        Pendente{"ramal", false, "SELECT ED_RAMAL FROM VESKS", {{"ED_RAMAL", "4321"}}},
        Pendente{"anexo", false, MesETotal(false), {{"MES", "888800"}, {"TOTAL", "891300"}}},
        // Its month's warning comes as it is posted, with no one to answer.
        Pendente{"celula-aviso", false,
                 "SELECT CAST(IRRF_01 * 100 AS BIGINT) AS IMPOSTO FROM VESK_ITENS WHERE E_FONTE_DK = 1",
                 {{"IMPOSTO", "20000"}}},
        Pendente{"celula-confirmada", false, MesETotal(true), {{"MES", "10000"}, {"TOTAL", "15000"}},
                 ComBeneficiariosQueRecusam7777},
        // A valid CPF typed is stored, the box left or not, whatever the
        // name; a refused one is left out, the one stored before kept.
        Pendente{"cpf", false, kCpfGuardado, {{"RESP_PF", "987654321"}}},
        Pendente{"cpf", true, kCpfGuardado, {{"RESP_PF", "987654321"}}, ComBeneficiarios, true},
        Pendente{"cpf-sem-nome", true, kCpfGuardado, {{"RESP_PF", "987654321"}}, ComBeneficiarios, true},
        Pendente{"cpf-invalido", true, kCpfGuardado, {{"RESP_PF", "111444777"}}},
        // The file removed while the declaration is open: the end's save
        // closes it, and its data are put back under its name.
        Pendente{"removido-celula", false, MesETotal(true), {{"MES", "777700"}, {"TOTAL", "782700"}}},
        Pendente{"removido-celula", true, MesETotal(true), {{"MES", "777700"}, {"TOTAL", "782700"}},
                 ComBeneficiarios, true},
        Pendente{"removido-anexo", false, MesETotal(false), {{"MES", "888800"}, {"TOTAL", "891300"}}},
        Pendente{"removido-anexo", true, MesETotal(false), {{"MES", "888800"}, {"TOTAL", "891300"}},
                 ComBeneficiarios, true},
        // Qt's own event loop: the end lets no event of the window system
        // be read.
        Pendente{"celula-confirmada", false, MesETotal(true), {{"MES", "777700"}, {"TOTAL", "782700"}},
                 ComBeneficiarios, false, true},
        Pendente{"anexo", false, MesETotal(false), {{"MES", "888800"}, {"TOTAL", "891300"}}, ComBeneficiarios,
                 false, true}),
    [](const ::testing::TestParamInfo<Pendente>& caso) {
      std::string nome = caso.param.etapa;
      std::replace(nome.begin(), nome.end(), '-', '_');
      return nome + (caso.param.comTela ? "_so_sigterm" : caso.param.sigterm ? "_sigterm" : "") +
             (caso.param.monta == ComBeneficiariosQueRecusam7777 ? "_recusada" : "") +
             (caso.param.semGlib ? "_sem_glib" : "");
    });

// An end asked for while the program ends (the clerk closed it), or a second
// one after the end from outside was taken, ends a program whose end does
// not end, within the bound for it; what the end had closed by then is kept.
struct Parado {
  const char* etapa;
  int pedidosAntes;  // ends asked for before the end stopped
};

void PrintTo(const Parado& caso, std::ostream* saida) { *saida << caso.etapa; }

class ProgramaVeskFimParado : public ::testing::TestWithParam<Parado> {};

TEST_P(ProgramaVeskFimParado, AnEndAskedForDuringTheEndEndsTheProgram) {
  const Parado& caso = GetParam();
  Cenario cenario;
  vesk::TArquivoIni::GravaValor("Copia de Seguranca", "automatica", "0");
  ServidorTela tela;
  ASSERT_FALSE(tela.Nome().empty()) << "no display server";
  ProgramaNaTela programa(cenario.Programa(), cenario.guardas.path(), tela.Nome(), caso.etapa);
  for (int i = 0; i < caso.pedidosAntes; ++i) {
    ASSERT_TRUE(programa.Etapa()) << "the program ended before its step";
    programa.Sinal(SIGTERM);
    programa.Segue();
  }
  // The end has stopped for good.
  ASSERT_TRUE(programa.Etapa()) << "the program ended before its end stopped";
  programa.Sinal(SIGTERM);
  ASSERT_TRUE(programa.TerminaEm(std::chrono::seconds(vesk::LimitesFim::Insistencia * kMargem)))
      << "the program was still running";
  ASSERT_TRUE(WIFEXITED(programa.estado)) << "ended by signal " << WTERMSIG(programa.estado);
  EXPECT_EQ(WEXITSTATUS(programa.estado), platform::kEndCutShort);
  Sadio(cenario.arquivo);
  EXPECT_EQ(cenario.NomeGravado().first, "NOME DIGITADO LTDA");
}

INSTANTIATE_TEST_SUITE_P(Pedidos, ProgramaVeskFimParado,
                         ::testing::Values(Parado{"parado", 0}, Parado{"parado-fora", 1}),
                         [](const ::testing::TestParamInfo<Parado>& caso) {
                           return caso.param.pedidosAntes == 0 ? std::string("AfterTheClerksClose")
                                                                : std::string("ASecondOne");
                         });

} // namespace
