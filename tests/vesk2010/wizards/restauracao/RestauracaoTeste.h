#pragma once
// What the restore tests share: a program folder with declarations and two
// archives, the restore through its wizard and the program's start, each in
// a child process of its own (the engine must not have started in the test
// process before a fork: support/ChildProcess.h), killed where a test says;
// processes that hold files as other programs do; another user.
#include "CopiaTeste.h"
#include "support/ChildProcess.h"
#include "support/TravaInteira.h"

#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "vesk2010/wizards/AssistRestCopSeg.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

using Passo = vesk::TRestauracaoCopia::TPasso;

inline const char* const kInterrompida =
    "A última restauração de cópia de segurança foi interrompida antes de terminar. Nada foi restaurado: os "
    "arquivos da pasta de dados estão como estavam antes dela.";

// Why a file found in the restore's work folder was kept aside.
inline const char* const kEstranho =
    "estava na pasta de trabalho da restauração, e o registro dela não o menciona (pode ser de outro programa, ou "
    "de quem usa este computador)";

// What a run that cannot take the restore back itself is told.
inline const std::string kNaoDesfeita =
    "Uma restauração de cópia de segurança foi interrompida antes de terminar e ainda não foi desfeita: os arquivos "
    "da pasta de dados não estão completos. Feche este programa e abra-o novamente: a restauração será desfeita "
    "então.";

inline const char* NomePasso(Passo p) {
  switch (p) {
    case Passo::Diario: return "diario";
    case Passo::Movimento: return "movimento";
    case Passo::Trocada: return "trocada";
    case Passo::Gravada: return "gravada";
    case Passo::Catalogo: return "catalogo";
    case Passo::Concluida: return "concluida";
    case Passo::Desfeita: return "desfeita";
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
              std::to_string(w->PaginaAtual) + "\n" + w->Label4()->text().remove(QChar(0x2060)).toUtf8().toStdString());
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
      if (programa.Inicia()) {
        // The start stopped: what it showed, and the data folder as it left it.
        writeFile(Unidades() / "inicio.txt", RetratoDados(false) + "--\n" +
                                                 Dialogos().texts().join(QStringLiteral("\n--\n")).toStdString() +
                                                 "\n--\n");
        return 20;
      }
      visto += "--\n" + Dialogos().texts().join(QStringLiteral("\n--\n")).toStdString() + "\n--\n";
      for (const std::string& arquivo : Catalogo(Dados() / "Vesk.FDB")) visto += arquivo + "\n";
    }
    writeFile(Unidades() / "inicio.txt", visto);
    return 0;
  }

  // The boxes shown, one after another; the question asked before a
  // declaration of the catalogue is replaced (answered "Sim" here, and seen
  // by its own test) left out.
  std::string Caixas() {
    QStringList textos;
    for (const QString& t : Dialogos().texts())
      if (!(t.startsWith(QString::fromUtf8("A declaração do ")) && t.endsWith(QString::fromUtf8("Deseja substituí-la?"))))
        textos << t;
    return textos.join(QStringLiteral("\n--\n")).toStdString();
  }

  std::string a;
};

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

inline ino_t Inode(const fs::path& p) {
  struct stat s {};
  return ::stat(p.c_str(), &s) == 0 ? s.st_ino : 0;
}

class RestauracaoDesfeita : public RestauracaoInterrompida {
protected:
  // The restore through its wizard in a child, killed right after the n-th
  // step of its swap; the data folder as the swap found it is Antes().
  void MataApos(bool declaracao, const char* arquivo, std::size_t n) {
    const int r = Filho([&] {
      std::size_t vistos = 0;
      vesk::TRestauracaoCopia::DefineAposPasso([&](Passo p) {
        if (p == Passo::Diario) writeFile(Unidades() / "antes.txt", RetratoDados(true));
        if (++vistos == n) ChildProcess::stopHere();
      });
      return Assistente(declaracao, arquivo);
    });
    ASSERT_EQ(r, -1) << readFile(Unidades() / "resultado.txt");
  }
  std::string Antes() { return readFile(Unidades() / "antes.txt"); }

  // A start in a child: its code, the data folder it left and the boxes it
  // showed.
  struct Visto {
    int codigo;
    std::string dados, caixas;
  };
  Visto Inicia() {
    Visto v;
    v.codigo = Filho([&] { return Inicio(); });
    const std::string t = readFile(Unidades() / "inicio.txt");
    const auto fim = t.find("--\n");
    v.dados = t.substr(0, fim);
    if (fim != std::string::npos) {
      const auto depois = t.find("\n--\n", fim + 3);
      v.caixas = t.substr(fim + 3, depois == std::string::npos ? std::string::npos : depois - fim - 3);
    }
    return v;
  }
  fs::path Trabalho() { return Dados() / "TEMP" / "Restauracao"; }

  // A program already running, in a child of its own, started as its main
  // starts it: it runs antes on its main window and waits while this
  // process runs durante, then runs depois and ends. True when its start
  // went through and it ended well.
  bool ProgramaRodando(const std::function<void(vesk::TVesk2010&)>& antes, const std::function<void()>& durante,
                       const std::function<void(vesk::TVesk2010&)>& depois) {
    int pronto[2], vai[2];
    if (::pipe(pronto) != 0 || ::pipe(vai) != 0) return false;
    const pid_t programa = ::fork();
    if (programa == 0) {
      ::close(pronto[0]);
      ::close(vai[1]);
      MotorProprio();
      fs::create_directories(Unidades() / "guardas");
      {
        AmbientePrincipal ambiente(Unidades() / "guardas");
        vesk::TProgramaVesk p;
        p.LigaComandos = vesk::LigaAssistentes;
        if (p.Inicia()) ::_exit(20);
        antes(*p.principal());
        char c = '1';
        (void)!::write(pronto[1], &c, 1);
        (void)!::read(vai[0], &c, 1);
        depois(*p.principal());
      }
      ::_exit(0);
    }
    ::close(pronto[1]);
    ::close(vai[0]);
    char c = 0;
    const bool preparado = ::read(pronto[0], &c, 1) == 1;
    ::close(pronto[0]);
    if (preparado) durante();
    // Told by a byte: what durante started may hold the pipe open.
    c = '1';
    (void)!::write(vai[1], &c, 1);
    ::close(vai[1]);
    int status = 0;
    return endsWithin(programa, status, std::chrono::seconds(300)) && preparado && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }
};

// A path as the boxes show it: its blanks no-break ones (UTF-8).
inline std::string SemQuebra(const std::string& caminho) {
  std::string r;
  for (char c : caminho) r += c == ' ' ? std::string("\u00A0") : std::string(1, c);
  return r;
}

// A portrait of the data folder without the folders of kept files, and
// those files (folder, name).
inline std::pair<std::string, std::multimap<std::string, std::string>> SeparaGuardados(const std::string& retrato) {
  static const std::string prefixo = "Restauração interrompida ";
  std::istringstream linhas(retrato);
  std::pair<std::string, std::multimap<std::string, std::string>> r;
  for (std::string l; std::getline(linhas, l);) {
    if (l.rfind(prefixo, 0) != 0) {
      r.first += l + "\n";
      continue;
    }
    const std::string caminho = l.substr(0, l.find('\t'));
    r.second.emplace(caminho.substr(0, caminho.find('/')), caminho.substr(caminho.find('/') + 1));
  }
  return r;
}

// The database engine's own command-line client on one file, with an
// engine and a lock folder of its own, as a clerk's database tool runs: it
// reads its statements from a pipe, so that it stays attached until told
// to end.
class ClienteDoMotor {
public:
  ClienteDoMotor(const fs::path& banco, const fs::path& motor) : banco_(banco) {
    fs::create_directories(motor);
    int entrada[2], saida[2];
    if (::pipe(entrada) != 0 || ::pipe(saida) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(entrada[0], 0);
      ::dup2(saida[1], 1);
      ::dup2(saida[1], 2);
      ::close(entrada[1]);
      ::close(saida[0]);
      ::setenv("FIREBIRD_LOCK", motor.c_str(), 1);
      ::execl("/usr/bin/isql-fb", "isql-fb", "-q", "-user", "SYSDBA", "-password", vesk::TColecao::SenhaBanco,
              banco.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(entrada[0]);
    ::close(saida[1]);
    entrada_ = entrada[1];
    saida_ = saida[0];
  }
  ~ClienteDoMotor() { Encerra(); }
  static bool Existe() { return ::access("/usr/bin/isql-fb", X_OK) == 0; }

  void Envia(const std::string& sql) { (void)!::write(entrada_, sql.data(), sql.size()); }
  // Until its engine holds the file (true), or it ended (false).
  bool EsperaDeter() {
    Envia("select 1 from rdb$database;\n");
    for (;;) {
      if (platform::fb::detail::heldElsewhere(banco_.string())) return true;
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      ::usleep(20000);
    }
  }
  // Its input closed, it ends: what it wrote, and whether it ended well.
  std::pair<bool, std::string> Encerra() {
    if (entrada_ >= 0) ::close(entrada_);
    entrada_ = -1;
    std::string saida;
    if (saida_ >= 0) {
      char bloco[4096];
      for (ssize_t n; (n = ::read(saida_, bloco, sizeof bloco)) > 0;) saida.append(bloco, static_cast<std::size_t>(n));
      ::close(saida_);
      saida_ = -1;
    }
    int status = 0;
    bool ok = false;
    if (pid_ > 0 && endsWithin(pid_, status, std::chrono::seconds(120))) ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    pid_ = -1;
    return {ok && saida.find("Statement failed") == std::string::npos && saida.find("error") == std::string::npos, saida};
  }
  // One run to its end: the statements, then quit.
  static std::pair<bool, std::string> Executa(const fs::path& banco, const fs::path& motor, const std::string& sql) {
    ClienteDoMotor c(banco, motor);
    c.Envia(sql + "\nquit;\n");
    return c.Encerra();
  }

private:
  fs::path banco_;
  pid_t pid_ = -1;
  int entrada_ = -1;
  int saida_ = -1;
};

// A portrait of the data folder without the catalogue (which tells in its
// pages each time an engine opened it).
inline std::string SemArquivo(const std::string& retrato, const std::string& nome) {
  std::istringstream linhas(retrato);
  std::string r;
  for (std::string l; std::getline(linhas, l);)
    if (l.rfind(nome + "\t", 0) != 0) r += l + "\n";
  return r;
}
inline std::string SemCatalogo(const std::string& retrato) { return SemArquivo(retrato, "Vesk.FDB"); }

inline std::string SemTemp(const std::string& retrato) {
  std::istringstream linhas(retrato);
  std::string r;
  for (std::string l; std::getline(linhas, l);)
    if (l.rfind("TEMP/", 0) != 0) r += l + "\n";
  return r;
}

// The user a clerk's child process runs as: neither root nor the owner of
// the files the test leaves to root.
constexpr uid_t kOutroUsuario = 65534;
constexpr gid_t kOutroGrupo = 65534;

inline void DonoDeTudo(const fs::path& pasta, uid_t dono, gid_t grupo) {
  ASSERT_EQ(::lchown(pasta.c_str(), dono, grupo), 0) << pasta;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    ASSERT_EQ(::lchown(e.path().c_str(), dono, grupo), 0) << e.path();
}

// In a child: from here on the clerk, with an engine folder of the clerk's
// own. False when the system refused.
inline bool TornaOutroUsuario(const fs::path& motor) {
  if (::setgroups(0, nullptr) != 0 || ::setresgid(kOutroGrupo, kOutroGrupo, kOutroGrupo) != 0 ||
      ::setresuid(kOutroUsuario, kOutroUsuario, kOutroUsuario) != 0 || ::geteuid() != kOutroUsuario)
    return false;
  std::error_code ec;
  fs::create_directories(motor / "lock", ec);
  fs::create_directories(motor / "tmp", ec);
  ::setenv("FIREBIRD_LOCK", (motor / "lock").c_str(), 1);
  ::setenv("FIREBIRD_TMP", (motor / "tmp").c_str(), 1);
  ::setenv("TMPDIR", (motor / "tmp").c_str(), 1);
  return !ec;
}

} // namespace testsupport
