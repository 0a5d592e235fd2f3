/*
 * Starts a child process with fork and execve and follows it through a pidfd until its end is
 * collected. Inicia prepares paths, arguments and descriptors in the parent, and the child only
 * puts them in place. The end is collected by waitpid in Terminou or Mata and kept in fim_, which
 * the other methods consult before they touch the process again. An object owns its child:
 * destroying it, or assigning another to it, kills a child that still runs.
 */
#include "support/fora/Processo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace fora {

namespace {

// Through the system calls themselves: the C library's header of them is not
// ready for C++ here.
int pidfd_open(pid_t pid, unsigned flags) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, flags)); }
int pidfd_send_signal(int pidfd, int sinal, siginfo_t* info, unsigned flags) {
  return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, sinal, info, flags));
}

} // namespace

std::string Fim::Descreve() const {
  if (!porSinal) return "status " + std::to_string(codigo);
  const char* nome = ::strsignal(sinal);
  return "signal " + std::to_string(sinal) + (nome ? std::string(" (") + nome + ")" : std::string());
}

Ambiente Ambiente::DoProcesso() {
  Ambiente a;
  for (char** e = environ; e && *e; ++e) {
    const std::string v(*e);
    const auto igual = v.find('=');
    // Split at the first '=' only, so "A=b=c" gives A the value "b=c".
    if (igual != std::string::npos) a.valores_[v.substr(0, igual)] = v.substr(igual + 1);
  }
  return a;
}

Ambiente& Ambiente::Poe(const std::string& nome, const std::string& valor) {
  valores_[nome] = valor;
  return *this;
}

Ambiente& Ambiente::Tira(const std::string& nome) {
  valores_.erase(nome);
  return *this;
}

std::optional<std::string> Ambiente::Valor(const std::string& nome) const {
  const auto i = valores_.find(nome);
  if (i == valores_.end()) return std::nullopt;
  return i->second;
}

std::vector<std::string> Ambiente::Lista() const {
  std::vector<std::string> l;
  for (const auto& [nome, valor] : valores_) l.push_back(nome + "=" + valor);
  return l;
}

namespace {

// The program's path, looked up in the PATH of the environment it gets.
std::string Caminho(const std::string& programa, const Ambiente& ambiente) {
  if (programa.find('/') != std::string::npos) return programa;
  const std::string path = ambiente.Valor("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::size_t i = 0;
  // With "/a:/b" (size 5) the entries start at 0 and 3, and i = 6 ends the loop. The <= lets an
  // empty last entry, as in "/a:", be tried too; an empty entry means the working folder.
  while (i <= path.size()) {
    const std::size_t fim = std::min(path.find(':', i), path.size());
    const std::string pasta = path.substr(i, fim - i);
    const std::string candidato = (pasta.empty() ? std::string(".") : pasta) + "/" + programa;
    if (::access(candidato.c_str(), X_OK) == 0) return candidato;
    i = fim + 1;
  }
  throw Falha(programa + " is not installed (not found in PATH); scripts/install-deps.sh installs it");
}

} // namespace

void Processo::Inicia(const Inicio& inicio) {
  // pid_ stays set after the process has ended, so an object that ran once is refused as well; one
  // that was moved from can start again.
  if (pid_ > 0) throw Falha("a process object started twice");
  if (inicio.argumentos.empty()) throw Falha("a process with no program");
  nome_ = inicio.argumentos.front();
  // Everything the child needs is made before the fork: between the fork and
  // the exec, in a process with threads, nothing that allocates may run.
  const std::string caminho = Caminho(inicio.argumentos.front(), inicio.ambiente);
  std::vector<std::string> argumentos = inicio.argumentos;
  // argv and envp point into the strings of argumentos and ambiente, so neither vector may change
  // before the fork.
  std::vector<char*> argv;
  for (std::string& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> ambiente = inicio.ambiente.Lista();
  std::vector<char*> envp;
  for (std::string& a : ambiente) envp.push_back(a.data());
  envp.push_back(nullptr);
  const std::string saida = inicio.saida.empty() ? std::string("/dev/null") : inicio.saida.string();
  const std::string pasta = inicio.pasta.string();
  // Close-on-exec keeps this out of children that other threads start meanwhile; the dup2 copies
  // made in the child do not carry the flag.
  const int fdSaida = ::open(saida.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fdSaida < 0) throw Falha("cannot open " + saida + ": " + std::strerror(errno));
  // The descriptors given move above every number the child gets, so that
  // putting one in place never overwrites another still to be placed.
  std::vector<std::pair<int, int>> dados;
  // For {3, 4} and {4, 3}, a direct dup2 of 3 onto 4 would lose the second file; from two numbers
  // at 64 or above both arrive.
  for (const auto& [nosso, dele] : inicio.descritores) dados.emplace_back(::fcntl(nosso, F_DUPFD_CLOEXEC, 64), dele);
  const pid_t pai = ::getpid();
  const int sinalAoFim = inicio.sinalAoFimDeQuemIniciou;

  const pid_t pid = ::fork();
  if (pid < 0) {
    // Saved first, because the close calls may change errno.
    const int erro = errno;
    ::close(fdSaida);
    for (auto& d : dados) ::close(d.first);
    throw Falha("fork: " + std::string(std::strerror(erro)));
  }
  if (pid == 0) {
    if (sinalAoFim) {
      ::prctl(PR_SET_PDEATHSIG, sinalAoFim);
      // A parent that died before prctl took effect would never cause the signal; the child then
      // has another parent and leaves by itself.
      if (::getppid() != pai) ::_exit(127);
    }
    // The signals the test process holds back or ignores are the child's own.
    sigset_t nenhum;
    sigemptyset(&nenhum);
    ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    // An exec resets handlers but keeps ignored signals ignored, hence the explicit reset. The
    // calls for SIGKILL and SIGSTOP are refused, which changes nothing.
    for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
    const int nulo = ::open("/dev/null", O_RDONLY);
    ::dup2(nulo, 0);
    ::dup2(fdSaida, 1);
    ::dup2(fdSaida, 2);
    // Placed after the standard three, so an entry for 0, 1 or 2 takes the place of /dev/null or
    // the output file.
    for (const auto& [nosso, dele] : dados) ::dup2(nosso, dele);
    // Descriptors above the highest number handed over are closed: with one given as 3, closing
    // starts at 4; with none, at 3.
    int maior = 2;
    for (const auto& d : dados) maior = std::max(maior, d.second);
    ::close_range(static_cast<unsigned>(maior) + 1, ~0U, 0);
    // The parent learns of a failure here or in execve only as exit status 127.
    if (!pasta.empty() && ::chdir(pasta.c_str()) != 0) ::_exit(127);
    ::execve(caminho.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(fdSaida);
  for (auto& d : dados) ::close(d.first);
  pid_ = pid;
  // An ended child keeps its number until it is waited for, so this finds the right process even
  // if it is already over.
  pidfd_ = pidfd_open(pid, 0);
  if (pidfd_ < 0) {
    const int erro = errno;
    Mata();
    throw Falha("pidfd_open: " + std::string(std::strerror(erro)));
  }
}

Processo::~Processo() { Solta(); }

void Processo::Solta() {
  // Mata also waits for the child, so none is left as a zombie.
  if (pid_ > 0 && !fim_) Mata();
  if (pidfd_ >= 0) ::close(pidfd_);
  pidfd_ = -1;
  pid_ = -1;
}

Processo::Processo(Processo&& outro) noexcept
    : pid_(std::exchange(outro.pid_, -1)), pidfd_(std::exchange(outro.pidfd_, -1)),
      nome_(std::move(outro.nome_)), fim_(std::exchange(outro.fim_, std::nullopt)) {}

Processo& Processo::operator=(Processo&& outro) noexcept {
  if (this != &outro) {
    // The process held so far is killed before the other one is taken over.
    Solta();
    pid_ = std::exchange(outro.pid_, -1);
    pidfd_ = std::exchange(outro.pidfd_, -1);
    nome_ = std::move(outro.nome_);
    fim_ = std::exchange(outro.fim_, std::nullopt);
  }
  return *this;
}

void Processo::Recolhe(int status) {
  Fim f;
  if (WIFSIGNALED(status)) {
    f.porSinal = true;
    f.sinal = WTERMSIG(status);
  } else {
    f.codigo = WEXITSTATUS(status);
  }
  fim_ = f;
}

const std::optional<Fim>& Processo::Terminou() {
  // Once fim_ is set the number is not waited on again, since the system may have given it to
  // another process. waitpid returns 0 while the child runs, and fim_ stays empty.
  if (pid_ > 0 && !fim_) {
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == pid_) Recolhe(status);
  }
  return fim_;
}

bool Processo::Vivo() { return pid_ > 0 && !Terminou(); }

void Processo::Sinal(int sinal) {
  // Through its descriptor: never a process that took the number after it.
  if (Vivo()) pidfd_send_signal(pidfd_, sinal, nullptr, 0);
}

std::optional<Fim> Processo::EsperaFim(std::chrono::milliseconds limite) {
  if (pid_ <= 0) throw Falha("waiting for a process never started");
  const auto ate = std::chrono::steady_clock::now() + limite;
  while (!Terminou()) {
    const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(ate - std::chrono::steady_clock::now());
    // A limit of 0 still gets one check. The poll below is cut at 60 s and the loop goes round: a
    // limit of 150 s polls for about 60, 60 and 30.
    if (falta.count() <= 0) return std::nullopt;
    pollfd p{pidfd_, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::min<long long>(falta.count(), 60000)));
  }
  return fim_;
}

Fim Processo::Mata() {
  if (pid_ <= 0) throw Falha("killing a process never started");
  // A process that had already ended keeps its real end: one that exited with status 0 is not
  // reported as killed.
  if (!Terminou()) {
    pidfd_send_signal(pidfd_, SIGKILL, nullptr, 0);
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    // When waitpid yields no status, the end is recorded as the SIGKILL just sent.
    if (r == pid_) Recolhe(status);
    else fim_ = Fim{true, SIGKILL, 0};
  }
  return *fim_;
}

} // namespace fora
