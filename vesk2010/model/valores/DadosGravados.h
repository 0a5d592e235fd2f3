#pragma once
// What one declaration's database holds, seen as an observable value: every
// write that one of the declaration's collections stores there advances its
// version and tells the observers. A collection that keeps rows or a count
// it read knows by the version whether they may be out of date; the editor's
// pages learn from the notification that what they show may have changed.

#include "vesk2010/model/valores/DadoBasico.h"

#include <cstdint>
#include <string>

namespace vesk {

class TDadosGravados : public TDadoBasico {
public:
  // Counts one stored write and notifies.
  void Registra();
  std::uint64_t Versao() const { return versao_; }
  // The version as text; nothing can be assigned from text.
  std::string ObtemTexto() const override { return std::to_string(versao_); }

private:
  std::uint64_t versao_ = 0;
};

} // namespace vesk
