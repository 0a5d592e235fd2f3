#pragma once
// The progress gauges a generation moves (lines, packing, text copy). The
// windows that own the gauges implement this; the driver only sets values.

#include <cstdint>

namespace vesk {

class TMedidor {
public:
  virtual ~TMedidor() = default;
  virtual void DefineMinimo(std::int64_t valor) = 0;
  virtual void DefineMaximo(std::int64_t valor) = 0;
  virtual void DefinePosicao(std::int64_t valor) = 0;
  virtual std::int64_t Posicao() const = 0;
  virtual std::int64_t Maximo() const = 0;
};

} // namespace vesk
