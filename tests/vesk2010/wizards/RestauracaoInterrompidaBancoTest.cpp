// A restore that does not finish never costs the data folder. The restore
// runs through its wizard in a process of its own, killed (SIGKILL) after
// one step of its swap, each step a case; then the program starts, through
// its real start: every file of the data folder is back, byte for byte, as
// it was before the swap, and the clerk is told once. Killed once the swap was
// complete, the start keeps what came back and says nothing. A restore
// refuses, and names, the files another process holds (a real process
// holding them through the engine).
//
// The engine must not have started in this process before a fork
// (support/ChildProcess.h): everything that uses it runs in a child, with
// an engine lock folder of its own, and this process compares files.
#include "CopiaTeste.h"
#include "support/ChildProcess.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/wizards/AssistRestCopSeg.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/RestauracaoCopia.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

using namespace testsupport;
using Passo = vesk::TRestauracaoCopia::TPasso;

namespace {

const char* const kInterrompida =
    "A última restauração de cópia de segurança foi interrompida antes de terminar. Nada foi restaurado: os "
    "arquivos da pasta de dados estão como estavam antes dela.";

const char* NomePasso(Passo p) {
  switch (p) {
    case Passo::Diario: return "diario";
    case Passo::Movimento: return "movimento";
    case Passo::Catalogo: return "catalogo";
    case Passo::Concluida: return "concluida";
  }
  return "?";
}

class RestauracaoInterrompida : public ComCopia {
protected:
  // In a child: the engine keeps its locks in a folder of this child's own,
  // so that one killed never holds the engine of the next.
  void MotorProprio() {
    static int n = 0;
    const fs::path pasta = Unidades() / ("motor" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::create_directories(pasta);
    ::setenv("FIREBIRD_LOCK", pasta.c_str(), 1);
  }

  int Filho(const std::function<int()>& corpo) {
    const ChildProcess::End fim = ChildProcess::run([&] {
      MotorProprio();
      return corpo();
    });
    return fim.killed ? -1 : fim.exitCode;
  }

  // Every file under the data folder (relative path, sha256), one a line;
  // TEMP left out when semTemp.
  std::string RetratoDados(bool semTemp) {
    std::ostringstream s;
    for (const auto& [arquivo, impressao] : ComCopia::Retrato(Dados()))
      if (!semTemp || arquivo.rfind("TEMP/", 0) != 0) s << arquivo << '\t' << impressao << '\n';
    return s.str();
  }

  // Declarations a and b, a whole backup (D:\tudo.cmp) and one of a alone
  // (D:\uma.dbk); then b deleted, c created, a renamed in its file and in
  // the catalogue: the data folder differs from both archives.
  void Prepara() {
    ASSERT_EQ(Filho([&] {
                a = NovaDeclaracao("11144477735", "2009", "NOME DA COPIA");
                const std::string b = NovaDeclaracao("11222333000181");
                const vesk::TListaCopia lista = vesk::ListaBancoCompleto();
                vesk::TColecao::FechaConexoes();
                if (vesk::GravaCopia(lista, "D:\\tudo.cmp", false, nullptr).resultado != 1) return 2;
                if (vesk::GravaCopia(vesk::ListaDeclaracao(a), "D:\\uma.dbk", false, nullptr).resultado != 1) return 3;
                {
                  vesk::TColecaoVesk catalogo;
                  vesk::TErros erros;
                  vesk::TVesk v;
                  v.DefineErros(&erros);
                  v.ObtemContribuinte().AtribuiNi("11222333000181");
                  v.AtribuiAnoCalendario("2009");
                  if (!catalogo.ExisteDeclaracao(v)) return 4;
                  catalogo.CarregaAtual(v);
                  catalogo.ExcluiDeclaracao(v);
                }
                vesk::TColecao::FechaConexoes();
                NovaDeclaracao("52998224725");
                Executa(Dados() / a, "update VESKS set NM_NM_EMPR = 'NOME DE DEPOIS'");
                Executa(Dados() / "Vesk.FDB", "update VESKS set NM_NM_EMPR = 'NOME DE DEPOIS' where ARQUIVO = '" + a + "'");
                writeFile(Unidades() / "a.txt", a);
                return 0;
              }),
              0);
    a = readFile(Unidades() / "a.txt");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(fs::exists(Dados() / "TEMP"));
  }

  // In a child: the restore wizard from its first page to its result page;
  // its page and text go to resultado.txt.
  int Assistente(bool declaracao, const std::string& arquivo) {
    auto w = std::make_unique<vesk::TFormAssistRestCopSeg>(nullptr);
    MostraAtiva(w.get());
    Clica(w->BtnAvancar());
    if (declaracao) Clica(w->RBCopDec());
    Clica(w->BtnAvancar());
    w->EdArquivo()->setText(platform::cp1252ToQString(arquivo));
    Processa();
    Clica(w->BtnAvancar());
    if (w->PaginaAtual == 6) Clica(w->BtnAvancar());  // the whole database over a catalogue: confirmed
    if (w->PaginaAtual == 7) Clica(w->BtnAvancar());
    writeFile(Unidades() / "resultado.txt",
              std::to_string(w->PaginaAtual) + "\n" + w->Label4()->text().toUtf8().toStdString());
    return w->PaginaAtual == 4 ? 0 : 10;
  }

  // In a child: the program's start, as its main runs it, up to its main
  // window; the data folder right after the commands were given their
  // wizards (before the catalogue opens), the boxes shown and the
  // catalogue's files go to inicio.txt.
  int Inicio() {
    fs::create_directories(Unidades() / "guardas");
    AmbientePrincipal ambiente(Unidades() / "guardas");
    std::string visto;
    {
      vesk::TProgramaVesk programa;
      programa.LigaComandos = [&](vesk::TVesk2010& principal) {
        vesk::LigaAssistentes(principal);
        visto = RetratoDados(false);
      };
      if (programa.Inicia()) return 20;
      visto += "--\n" + Dialogos().texts().join(QStringLiteral("\n--\n")).toStdString() + "\n--\n";
      for (const std::string& arquivo : Catalogo(Dados() / "Vesk.FDB")) visto += arquivo + "\n";
    }
    writeFile(Unidades() / "inicio.txt", visto);
    return 0;
  }

  std::string a;
};

// One kind of restore, killed after one step of its swap (parada); the
// position after the last step is a run that completes. The steps of each
// kind, in order, are all there is: every position is a case.
struct Caso {
  const char* nome;
  bool declaracao;
  const char* arquivo;
  std::vector<Passo> passos;
  std::size_t parada;
};

std::ostream& operator<<(std::ostream& o, const Caso& c) { return o << c.nome << c.parada; }

std::vector<Caso> Casos() {
  const Caso tipos[] = {
      // Vesk.FDB, a and c set aside; a, b and VESK.FDB put in.
      {"WholeDatabase", false, "D:\\tudo.cmp",
       {Passo::Diario, Passo::Movimento, Passo::Movimento, Passo::Movimento, Passo::Movimento, Passo::Movimento,
        Passo::Movimento, Passo::Concluida},
       0},
      // a set aside, the archive's put in, the catalogue written.
      {"OneDeclaration", true, "D:\\uma.dbk",
       {Passo::Diario, Passo::Movimento, Passo::Movimento, Passo::Catalogo, Passo::Concluida},
       0},
  };
  std::vector<Caso> casos;
  for (const Caso& tipo : tipos)
    for (std::size_t parada = 0; parada <= tipo.passos.size(); ++parada) {
      casos.push_back(tipo);
      casos.back().parada = parada;
    }
  return casos;
}

class RestauracaoMorta : public RestauracaoInterrompida, public ::testing::WithParamInterface<Caso> {};

} // namespace

// Killed after a step of the swap, the start takes an unfinished swap back
// and says so, once; a complete one it keeps, silently. Not killed, the
// restore goes through after the last step.
TEST_P(RestauracaoMorta, TheStartPutsTheDataFolderBackByteForByteAfterAKillAtThisStep) {
  if (!ChildProcess::singleThreaded()) GTEST_SKIP() << "forks: run it in a process of its own, as CTest does";
  const Caso caso = GetParam();
  Prepara();
  const fs::path passo = Unidades() / "passo.txt";
  const fs::path antes = Unidades() / "antes.txt", depois = Unidades() / "depois.txt";
  const int restauracao = Filho([&] {
    std::vector<Passo> vistos;
    vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
      // The data folder as the swap found it, and as it leaves it.
      if (p == Passo::Diario) writeFile(antes, RetratoDados(true));
      if (p == Passo::Concluida) writeFile(depois, RetratoDados(true));
      vistos.push_back(p);
      if (vistos.size() == caso.parada + 1) {
        writeFile(passo, vistos == std::vector<Passo>(caso.passos.begin(), caso.passos.begin() + vistos.size())
                             ? NomePasso(p)
                             : "fora de ordem");
        ChildProcess::stopHere();
      }
    });
    const int r = Assistente(caso.declaracao, caso.arquivo);
    return r == 0 && vistos != caso.passos ? 11 : r;
  });
  if (caso.parada == caso.passos.size()) {
    // After the last step: not killed, the restore went through.
    EXPECT_EQ(restauracao, 0) << readFile(Unidades() / "resultado.txt");
    return;
  }
  ASSERT_EQ(restauracao, -1) << "the swap ended before this step";
  const std::string nome = readFile(passo);
  ASSERT_EQ(nome, NomePasso(caso.passos[caso.parada]));
  const bool concluida = caso.passos[caso.parada] == Passo::Concluida;

  ASSERT_EQ(Filho([&] { return Inicio(); }), 0);
  std::string inicio = readFile(Unidades() / "inicio.txt");
  const auto fim = inicio.find("--\n");
  ASSERT_NE(fim, std::string::npos);
  const std::string dados = inicio.substr(0, fim);
  // Every file as it was, TEMP and the restore's work gone.
  EXPECT_EQ(dados, readFile(concluida ? depois : antes)) << "killed after " << nome;
  EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  const std::string caixas = concluida ? "--\n\n--\n" : "--\n" + std::string(kInterrompida) + "\n--\n";
  EXPECT_EQ(inicio.substr(fim, caixas.size()), caixas);
  // The catalogue lists what is in the data folder.
  const std::string catalogo = inicio.substr(fim + caixas.size());
  std::istringstream linhas(catalogo);
  for (std::string arquivo; std::getline(linhas, arquivo);)
    EXPECT_NE(dados.find(arquivo + "\t"), std::string::npos) << arquivo << " is catalogued and missing";

  // Said once: the next start shows nothing.
  if (!concluida) {
    ASSERT_EQ(Filho([&] { return Inicio(); }), 0);
    inicio = readFile(Unidades() / "inicio.txt");
    EXPECT_NE(inicio.find("--\n\n--\n"), std::string::npos) << inicio;
  }
}

INSTANTIATE_TEST_SUITE_P(Restauracoes, RestauracaoMorta, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                           return std::string(i.param.nome) + "_Step" + std::to_string(i.param.parada);
                         });

namespace {

// A process of its own that holds a database through the engine (its
// connection) until told to let go.
class Detentor {
public:
  explicit Detentor(const fs::path& banco, const fs::path& motor) {
    int pronto[2], solta[2];
    if (::pipe(pronto) != 0 || ::pipe(solta) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pronto[0]);
      ::close(solta[1]);
      ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
      char c = '0';
      {
        platform::fb::Database db(banco.string());
        db.setParams({"user_name=sysdba", std::string("password=") + vesk::TColecao::SenhaBanco});
        try {
          db.connect();
          c = '1';
        } catch (...) {
        }
        (void)!::write(pronto[1], &c, 1);
        (void)!::read(solta[0], &c, 1);
        if (db.connected()) db.disconnect(platform::fb::Database::EndAction::Commit);
      }
      ::_exit(0);
    }
    ::close(pronto[1]);
    ::close(solta[0]);
    solta_ = solta[1];
    char c = 0;
    conectado_ = ::read(pronto[0], &c, 1) == 1 && c == '1';
    ::close(pronto[0]);
  }
  ~Detentor() {
    if (solta_ >= 0) ::close(solta_);
    if (pid_ > 0)
      while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
  }
  bool Conectado() const { return conectado_; }

private:
  pid_t pid_ = -1;
  int solta_ = -1;
  bool conectado_ = false;
};

ino_t Inode(const fs::path& p) {
  struct stat s {};
  return ::stat(p.c_str(), &s) == 0 ? s.st_ino : 0;
}

} // namespace

// Another run of the program (a process of its own) has a file of the data
// folder open: the restore, of the whole database or of one declaration,
// through the wizard or at the swap itself, sets nothing aside and names
// the file; once the other run lets go, the same restore goes through.
TEST_F(RestauracaoInterrompida, ARestoreRefusesTheFilesAnotherProcessHoldsAndNamesThem) {
  if (!ChildProcess::singleThreaded()) GTEST_SKIP() << "forks: run it in a process of its own, as CTest does";
  Prepara();
  struct Caso {
    const char* nome;
    bool declaracao;
    bool assistente;  // else the swap itself, without the wizard's first look
    bool controle;    // Vesk.FDB held, else a's database
  };
  const Caso casos[] = {
      {"whole database, a held", false, true, false},
      {"whole database, Vesk.FDB held", false, true, true},
      {"one declaration, a held", true, true, false},
      {"one declaration, Vesk.FDB held", true, true, true},
      {"whole database at the swap, a held", false, false, false},
  };
  int n = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string detido = caso.controle ? "Vesk.FDB" : a;
    const std::string antes = RetratoDados(true);
    const ino_t inodeControle = Inode(Dados() / "Vesk.FDB"), inodeA = Inode(Dados() / a);
    int resultado = 0;
    {
      Detentor outro(Dados() / detido, Unidades() / ("outro" + std::to_string(++n)));
      ASSERT_TRUE(outro.Conectado());
      resultado = Filho([&] {
        if (caso.assistente) return Assistente(caso.declaracao, caso.declaracao ? "D:\\uma.dbk" : "D:\\tudo.cmp");
        vesk::TRestauracaoCopia r;
        int quantas = 0;
        const bool ok = r.PreparaPastaTrabalho() && r.Descompacta("D:\\tudo.cmp", nullptr) == 1 &&
                        r.AbreControle(quantas) && r.RestauraBancoCompleto({});
        writeFile(Unidades() / "resultado.txt", "-\n" + platform::cp1252ToUtf8(r.Falha()));
        return ok ? 0 : 10;
      });
    }
    EXPECT_EQ(resultado, 10);
    const std::string texto = readFile(Unidades() / "resultado.txt");
    EXPECT_NE(texto.find("Nada foi restaurado: o arquivo " + detido +
                         " está em uso por outro programa ou por outra execução deste programa."),
              std::string::npos)
        << texto;
    // Nothing set aside or replaced. The files opened (the held one, and
    // the catalogue the wizard reads) keep their place; their headers tell
    // that they were opened.
    EXPECT_EQ(Inode(Dados() / "Vesk.FDB"), inodeControle);
    EXPECT_EQ(Inode(Dados() / a), inodeA);
    std::string depois = RetratoDados(true), outros = antes;
    const auto tira = [&](std::string& r) {
      for (const std::string& aberto : {std::string("Vesk.FDB"), a}) {
        const auto p = r.find(aberto + "\t");
        if (p != std::string::npos) r.erase(p, r.find('\n', p) + 1 - p);
      }
    };
    tira(depois);
    tira(outros);
    EXPECT_EQ(depois, outros);
    EXPECT_FALSE(fs::exists(Dados() / "TEMP"));
  }
  // Let go, the same restores go through.
  EXPECT_EQ(Filho([&] { return Assistente(true, "D:\\uma.dbk"); }), 0) << readFile(Unidades() / "resultado.txt");
  EXPECT_EQ(Filho([&] { return Assistente(false, "D:\\tudo.cmp"); }), 0) << readFile(Unidades() / "resultado.txt");
}
