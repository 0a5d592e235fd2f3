#pragma once
// The withholding-tax program started in a process of its own on a display
// server of the test's own (ProgramaVeskTelaFilhoMain.cpp), for the tests of
// its end: the display server, the program at its step, and the program
// folder it starts on.

#include "support/ChildProcess.h"
#include "vesk2010/ui/support/DeclaracaoTeste.h"
#include "support/TestSupport.h"
#include "vesk2010/db/ItensVesk.h"
#include "vesk2010/ui/support/PrincipalTeste.h"

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"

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
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace testsupport {

// What a busy machine may add to a bound of the program's own.
inline constexpr int kMargem = 3;

// The status a sanitizer's report ends the program with.
inline constexpr int kRelatorio = 86;

// Reads one byte; nullopt at the end of the pipe.
inline std::optional<char> LeByte(int fd) {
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
    if (!testsupport::endsWithin(pid_, estado, std::chrono::seconds(30))) ADD_FAILURE() << "the display server did not end";
    pid_ = -1;
  }

private:
  pid_t pid_ = -1;
  std::string nome_;
};

// The texts of the boxes the program showed, in order, from the file it
// was given for them.
inline std::vector<std::string> CaixasVistas(const std::filesystem::path& arquivo) {
  std::vector<std::string> caixas;
  std::error_code ec;
  if (!std::filesystem::exists(arquivo, ec)) return caixas;
  const std::string texto = readFile(arquivo);
  for (std::size_t i = 0; i < texto.size();) {
    const std::size_t fim = texto.find("\n--\n", i);
    if (fim == std::string::npos) break;
    caixas.push_back(texto.substr(i, fim - i));
    i = fim + 4;
  }
  return caixas;
}

// What the program on the display is started with besides its step.
struct OpcoesNaTela {
  bool semGlib = false;               // Qt runs its own event loop, not GLib's (QT_NO_GLIB)
  std::filesystem::path caixas;       // the file that gets the texts of the boxes shown
  std::vector<std::string> ambiente;  // "NAME=value" set for the program
};

// The program on the display given, at the step given (see
// ProgramaVeskTelaFilhoMain.cpp): each step it reaches is read with Etapa(),
// and it goes on from there with Segue() (or, at the box the end waits for,
// Responde()).
class ProgramaNaTela {
public:
  using Opcoes = OpcoesNaTela;
  ProgramaNaTela(const std::filesystem::path& programa, const std::filesystem::path& guardas,
                 const std::string& tela, const std::string& etapa, const Opcoes& opcoes = {}) {
    std::vector<std::string> argumentos = {TELA_FILHO, programa.string(), guardas.string(),
                                           (guardas / "registry.ini").string(), etapa};
    if (!opcoes.caixas.empty()) argumentos.push_back(opcoes.caixas.string());
    // Made before the fork: the child may call nothing that allocates.
    std::vector<std::string> ambiente = opcoes.ambiente;
    ambiente.push_back("DISPLAY=" + tela);
    ambiente.push_back("QT_QPA_PLATFORM=xcb");
    if (opcoes.semGlib) ambiente.push_back("QT_NO_GLIB=1");
    // A sanitizer's report ends the program with a status of its own, never
    // taken for one of its ends (a crash under the sanitizers is such a
    // report).
    for (const char* nome : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
      const char* antes = std::getenv(nome);
      ambiente.push_back(std::string(nome) + "=" + (antes ? antes : "") + ":exitcode=" + std::to_string(kRelatorio));
    }
    for (char** e = environ; *e; ++e) {
      const std::string_view v(*e);
      const auto nomeDe = [](std::string_view a) { return a.substr(0, a.find('=')); };
      if (std::none_of(ambiente.begin(), ambiente.end(), [&](const std::string& a) { return nomeDe(a) == nomeDe(v); }))
        ambiente.emplace_back(v);
    }
    std::vector<char*> envp;
    for (std::string& a : ambiente) envp.push_back(a.data());
    envp.push_back(nullptr);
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
      ::execve(argv[0], argv.data(), envp.data());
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
  void Segue() { Responde('s'); }
  // At the box the end waits for: 'i' ends without the data, anything else
  // tries again.
  void Responde(char c) { (void)!::write(segue_, &c, 1); }
  bool Vivo() const { return pid_ > 0 && ::kill(pid_, 0) == 0; }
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

  std::filesystem::path Programa() const { return declaracao.bancos.Dados().parent_path(); }
  std::filesystem::path Catalogo() const { return declaracao.bancos.Dados() / vesk::TColecao::ArquivoControle; }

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

  // The first row of a select on the declaration's database (or a copy of
  // it), through a connection of its own, as the program's next start
  // reads it.
  std::map<std::string, std::string> NoArquivo(const std::string& sql, const std::filesystem::path& em = {}) {
    platform::fb::Database banco((em.empty() ? arquivo : em).string());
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
  std::filesystem::path arquivo;  // the declaration's database
};

// The engine's own validation passes over the file, which no process holds
// any more.
inline void Sadio(const std::filesystem::path& banco) {
  const platform::fb::OutsideDatabaseCheck c =
      platform::fb::verifyOutsideDatabase(banco.string(), platform::fb::verificationTimeFor(banco.string()) * kMargem);
  EXPECT_TRUE(c.sound()) << banco << ": " << static_cast<int>(c.result) << " " << c.detail;
}

// A company declaration (nature 0, fund administrator) whose own source
// holds 0561 of JOSE DA SILVA with 100,00 in January and 50,00 in February,
// and whose fund holds 6800 of Cpf(3) with 100,00 in January and 25,00 in
// March.
inline void ComBeneficiarios(vesk::TVesk& v) {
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

// January's income of the declarant's item, or of the fund's, and the
// item's income total, in cents, as the grid shows them.
inline std::string MesETotal(bool doDeclarante) {
  std::string total = "REND_01";
  for (int m = 2; m <= 12; ++m) total += std::string(m < 10 ? " + REND_0" : " + REND_") + std::to_string(m);
  return "SELECT CAST(REND_01 * 100 AS BIGINT) AS MES, CAST((" + total + ") * 100 AS BIGINT) AS TOTAL " +
         "FROM VESK_ITENS WHERE E_FONTE_DK " + (doDeclarante ? "= 1" : "> 1");
}

} // namespace testsupport
