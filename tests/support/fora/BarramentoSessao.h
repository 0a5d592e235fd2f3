#pragma once
// The session bus of a display, as a desktop session has one: started for
// the display (dbus-launch) and gone with it, so that a program sees its
// session end as on a logout; and on it the desktop's accessibility bus
// (at-spi-bus-launcher), through which the rig reads the display's
// programs, gone with it too.

#include "support/fora/Processo.h"

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace fora {

class BarramentoSessao {
public:
  // tela: ":N"; pasta: a folder of the display's own for the buses' sockets.
  BarramentoSessao(const std::string& tela, const std::filesystem::path& pasta);
  // The buses are ended (when the display has not ended them already).
  ~BarramentoSessao();
  BarramentoSessao(const BarramentoSessao&) = delete;
  BarramentoSessao& operator=(const BarramentoSessao&) = delete;

  const std::string& Endereco() const { return endereco_; }                // DBUS_SESSION_BUS_ADDRESS
  const std::string& Acessibilidade() const { return acessibilidade_; }  // the accessibility bus

private:
  std::string endereco_;
  std::string acessibilidade_;
  int pidfd_ = -1;  // the session bus's process, held from its start
  Processo lancador_;
};

} // namespace fora
