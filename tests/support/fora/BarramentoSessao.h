#pragma once
// The session bus of a display, as a desktop session has one: started for
// the display (dbus-launch) and gone with it, so that a program sees its
// session end as on a logout. On it the rig answers for the accessibility
// bus's door (org.a11y.Bus), handing out the one accessibility bus the test
// process reads every program through.

#include <memory>
#include <string>
#include <sys/types.h>

namespace fora {

class BarramentoSessao {
public:
  // tela: ":N"; acessibilidade: the address the door hands out (none: the
  // bus starts the desktop's own accessibility launcher when a program
  // asks, and the rig cannot read that program).
  BarramentoSessao(const std::string& tela, const std::string& acessibilidade);
  // The bus is ended (when the display has not ended it already).
  ~BarramentoSessao();
  BarramentoSessao(const BarramentoSessao&) = delete;
  BarramentoSessao& operator=(const BarramentoSessao&) = delete;

  const std::string& Endereco() const { return endereco_; }  // DBUS_SESSION_BUS_ADDRESS
  pid_t Pid() const { return pid_; }

private:
  struct Porta;
  std::string endereco_;
  pid_t pid_ = -1;
  int pidfd_ = -1;  // the bus's process, held from its start
  std::unique_ptr<Porta> porta_;
};

} // namespace fora
