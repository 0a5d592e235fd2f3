#pragma once
// A program the rig starts (the display server, the window manager, the
// program under test, the buses): its environment given whole, its output
// to a file, and its end awaited through a descriptor of the process, so
// that a wait ends when the process does, never on a guess of how long it
// takes.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fora {

// What went wrong in the rig itself (a server that did not start, a program
// folder that is not there): the case fails with this text.
class Falha : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// How a process ended.
struct Fim {
  bool porSinal = false;
  int sinal = 0;   // when porSinal
  int codigo = 0;  // the exit status otherwise
  // "status 0", "signal 9 (Killed)".
  std::string Descreve() const;
  bool operator==(const Fim&) const = default;
};

// An environment as NAME -> value; made from this process's own, then
// changed.
class Ambiente {
public:
  static Ambiente DoProcesso();
  Ambiente& Poe(const std::string& nome, const std::string& valor);
  Ambiente& Tira(const std::string& nome);
  std::optional<std::string> Valor(const std::string& nome) const;
  std::vector<std::string> Lista() const;  // "NAME=value"

private:
  std::map<std::string, std::string> valores_;
};

class Processo {
public:
  struct Inicio {
    std::vector<std::string> argumentos;  // the program first, found in PATH when it has no '/'
    Ambiente ambiente = Ambiente::DoProcesso();
    std::filesystem::path saida;              // gets its standard output and error (appended); none: /dev/null
    std::filesystem::path pasta;              // its working folder; none: this process's
    std::vector<std::pair<int, int>> descritores;  // {ours, its}: ours given to it under that number
    // The signal it gets when the thread that started it ends (0: none).
    int sinalAoFimDeQuemIniciou = 9;
  };

  Processo() = default;
  explicit Processo(const Inicio& inicio) { Inicia(inicio); }
  ~Processo();  // one still running is killed, and awaited
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;
  Processo(Processo&& outro) noexcept;
  Processo& operator=(Processo&& outro) noexcept;

  void Inicia(const Inicio& inicio);
  pid_t Pid() const { return pid_; }
  bool Iniciado() const { return pid_ > 0; }
  // Running: started and not ended yet.
  bool Vivo();
  void Sinal(int sinal);
  // Its end, waited for at most limite; nullopt while it still runs then.
  std::optional<Fim> EsperaFim(std::chrono::milliseconds limite);
  // Its end once it ended (nullopt while it runs).
  const std::optional<Fim>& Terminou();
  // Killed (SIGKILL) when it still runs, and awaited.
  Fim Mata();
  // Readable once the process ended: for a wait on it beside other things.
  int Descritor() const { return pidfd_; }
  const std::string& Nome() const { return nome_; }

private:
  void Recolhe(int status);
  void Solta();

  pid_t pid_ = -1;
  int pidfd_ = -1;
  std::string nome_;
  std::optional<Fim> fim_;
};

} // namespace fora
