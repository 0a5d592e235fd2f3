// The program's end when its display goes away (a logout: the display
// server ends, and the program is often sent SIGTERM at the same time) at
// each step of a start and of an end, and of the editing of a declaration's
// header and beneficiaries, and when an end is asked for while the program
// already ends. The program runs in a process of its own on a
// display server of the test's own; it must end within its bounds, with
// what was typed kept and its databases closed sound.
#include "vesk2010/ui/support/ProgramaNaTela.h"

#include "platform/end/ProcessEnd.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/LimitesFim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace fs = std::filesystem;
using namespace testsupport;
using namespace std::chrono_literals;

namespace {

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
  ProgramaNaTela programa(cenario.Programa(), cenario.guardas.path(), tela.Nome(), caso.etapa,
                          {.semGlib = caso.semGlib});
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
