#pragma once
// Sound database files that an engine of ours must refuse for what is no
// fault of theirs, each cause produced for real while an object lives:
// another program with an engine of its own holds the file open
// (OutroMotor), the file cannot be written (SemEscrita.h, SemGravacao), a
// connection of this process whose end the engine refused still holds it
// (ConexaoDeixada).

#include "SemEscrita.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace arquivosrecusados {

using ::SemEscrita;

// The file made so that this process cannot write it: immutable for a
// privileged user (who writes whatever the mode bits say), read-only for
// anyone else.
class SemGravacao {
public:
  explicit SemGravacao(const std::string& arquivo) : arquivo_(arquivo) {
    if (::geteuid() == 0) {
      imutavel_.emplace(arquivo);
      feito_ = imutavel_->feito();
    } else {
      feito_ = ::chmod(arquivo.c_str(), 0444) == 0;
    }
  }
  ~SemGravacao() { solta(); }
  SemGravacao(const SemGravacao&) = delete;
  SemGravacao& operator=(const SemGravacao&) = delete;
  bool feito() const { return feito_; }
  void solta() {
    if (!feito_) return;
    feito_ = false;
    if (imutavel_) imutavel_->solta();
    else ::chmod(arquivo_.c_str(), 0644);
  }

private:
  std::string arquivo_;
  std::optional<SemEscrita> imutavel_;
  bool feito_ = false;
};

// A connection of this process whose end the engine refused: it wrote into
// a declaration database, the file was made immutable, and neither its
// commit nor its end went through. It holds the file until the file can be
// written again; the object lets it go.
class ConexaoDeixada {
public:
  explicit ConexaoDeixada(const std::string& arquivo) {
    if (!SemEscrita(arquivo).feito()) return;
    platform::fb::Database db(arquivo);
    db.connect();
    platform::fb::Transaction t(&db);
    platform::fb::Query q(&t);
    q.setSql("INSERT INTO FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) VALUES (99, 0, '2', '123456780001')");
    q.execute();
    semEscrita_.emplace(arquivo);
    try {
      t.commit();
    } catch (const platform::fb::Error&) {
    }
    db.disconnect(platform::fb::Database::EndAction::Rollback);
    feita_ = platform::fb::heldByLeftConnection(arquivo);
  }
  ~ConexaoDeixada() {
    if (semEscrita_) semEscrita_->solta();
    platform::fb::endLeftConnections();
  }
  ConexaoDeixada(const ConexaoDeixada&) = delete;
  ConexaoDeixada& operator=(const ConexaoDeixada&) = delete;
  bool feita() const { return feita_; }

private:
  std::optional<SemEscrita> semEscrita_;
  bool feita_ = false;
};

// Another program with an engine of its own holding the file open: the
// engine's command-line tool, in a process of its own with a lock folder of
// its own, attached to the file until the object goes. It knows nothing of
// our lock on the file: only its engine keeps ours off.
class OutroMotor {
public:
  // travas: the lock folder of the other engine (made when missing).
  OutroMotor(const std::filesystem::path& arquivo, const std::filesystem::path& travas) {
    std::filesystem::create_directories(travas);
    // Everything the child needs is made before it is started.
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "FIREBIRD_LOCK=", 14) != 0) ambiente.emplace_back(*e);
    ambiente.push_back("FIREBIRD_LOCK=" + travas.string());
    std::vector<char*> envp;
    for (std::string& e : ambiente) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string programa = "/usr/bin/isql-fb", quieto = "-q";
    char* argv[] = {programa.data(), quieto.data(), nullptr};
    int entrada[2], saida[2];
    if (::pipe2(entrada, O_CLOEXEC) != 0) return;
    if (::pipe2(saida, O_CLOEXEC) != 0) {
      ::close(entrada[0]);
      ::close(entrada[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(entrada[0], 0);
      ::dup2(saida[1], 1);
      ::dup2(saida[1], 2);
      ::execve(argv[0], argv, envp.data());
      ::_exit(127);
    }
    ::close(entrada[0]);
    ::close(saida[1]);
    entrada_ = entrada[1];
    saida_ = saida[0];
    if (pid_ < 0) return;
    // Attached once it answers a query; a refusal is answered too, and a
    // tool that ends closes its output: each is waited for, however long the
    // tool takes.
    const std::string comandos =
        "connect '" + arquivo.string() + "' user 'SYSDBA';\nselect 'ANEXADO' || 'AGORA' from rdb$database;\n";
    (void)!::write(entrada_, comandos.data(), comandos.size());
    for (;;) {
      pollfd p{saida_, POLLIN, 0};
      if (::poll(&p, 1, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      char bloco[512];
      const ssize_t n = ::read(saida_, bloco, sizeof bloco);
      if (n <= 0) break;
      lido_.append(bloco, static_cast<size_t>(n));
      if (lido_.find("ANEXADOAGORA") != std::string::npos) {
        aberto_ = true;
        break;
      }
      if (lido_.find("failed") != std::string::npos) break;
    }
  }
  ~OutroMotor() { Fecha(); }
  OutroMotor(const OutroMotor&) = delete;
  OutroMotor& operator=(const OutroMotor&) = delete;

  bool Aberto() const { return aberto_; }
  // What the tool wrote, for a test where it did not attach.
  const std::string& Lido() const { return lido_; }

  // The tool leaves at the end of its input, letting the file go.
  void Fecha() {
    if (entrada_ >= 0) ::close(entrada_);
    entrada_ = -1;
    if (pid_ > 0)
      while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    pid_ = -1;
    if (saida_ >= 0) ::close(saida_);
    saida_ = -1;
  }

private:
  pid_t pid_ = -1;
  int entrada_ = -1, saida_ = -1;
  bool aberto_ = false;
  std::string lido_;
};

// One of the causes above, for one file, with what the program says of it.
struct Causa {
  const char* nome;
  std::function<std::shared_ptr<void>(std::string& semCausa)> prepara;
  platform::fb::FileRefusal recusa;
  std::string texto;  // the program's own message (CP1252)

  // The cause made, held while the answer lives; null, with the skip said,
  // where this machine cannot make it.
  std::shared_ptr<void> Produz() const {
    std::string semCausa;
    std::shared_ptr<void> causa = prepara(semCausa);
    if (semCausa.empty()) return causa;
    std::cout << "[ SKIPPED  ] " << nome << ": " << semCausa << std::endl;
    return nullptr;
  }
};

// The causes for arquivo: another engine holds it (its lock folder in
// travas), it cannot be written and, with conexaoDeixada, a connection of
// this run whose end was refused held it. That connection, ended again
// before anything else is tried, lets the file go; the file still cannot be
// written, and that is what is said, not that another program has it.
inline std::vector<Causa> Causas(const std::filesystem::path& arquivo, const std::filesystem::path& travas,
                                 bool conexaoDeixada) {
  using platform::fb::FileRefusal;
  const std::string caminho = arquivo.string();
  std::vector<Causa> causas{
      {"another program holds it",
       [=](std::string& semCausa) -> std::shared_ptr<void> {
         auto outro = std::make_shared<OutroMotor>(arquivo, travas);
         if (!outro->Aberto()) semCausa = "the other engine did not open the file: " + outro->Lido();
         return outro;
       },
       FileRefusal::InUse, platform::fb::FileInUse(caminho).text()},
      {"it cannot be written",
       [=](std::string& semCausa) -> std::shared_ptr<void> {
         auto sem = std::make_shared<SemGravacao>(caminho);
         if (!sem->feito()) semCausa = "a file cannot be made read-only here";
         return sem;
       },
       FileRefusal::NotWritable, platform::fb::FileNotWritable(caminho).text()},
  };
  if (conexaoDeixada)
    causas.push_back({"a connection of this run whose end was refused held it",
                      [=](std::string& semCausa) -> std::shared_ptr<void> {
                        auto deixada = std::make_shared<ConexaoDeixada>(caminho);
                        if (!deixada->feita())
                          semCausa = "a file cannot be made immutable here (it takes a privileged user)";
                        return deixada;
                      },
                      FileRefusal::NotWritable, platform::fb::FileNotWritable(caminho).text()});
  return causas;
}

} // namespace arquivosrecusados
