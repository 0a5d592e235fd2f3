#pragma once
// What the withholding-tax benchmarks that time the generation share: a
// moment on both clocks, and a gauge that notes when a phase starts and ends.

#include "vesk2010/layout/linha/Medidor.h"

#include <time.h>

#include <chrono>
#include <cstdint>

namespace benchvesk {

// A moment on the wall clock and in the process's processor time (the
// embedded engine's threads included): on a shared machine the processor
// time tells a change of the code from a change of the load.
struct Instante {
  std::chrono::steady_clock::time_point parede;
  double cpu = 0;
};

inline Instante Agora() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return {std::chrono::steady_clock::now(), static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9};
}

// Notes when a gauge is first set up and when it reaches its maximum.
class Marcador : public vesk::TMedidor {
public:
  void DefineMinimo(std::int64_t) override {
    if (!iniciado) inicio = Agora(), iniciado = true;
  }
  void DefineMaximo(std::int64_t v) override { maximo = v; }
  void DefinePosicao(std::int64_t v) override {
    posicao = v;
    if (v >= maximo && maximo > 0 && !terminado) fim = Agora(), terminado = true;
  }
  std::int64_t Posicao() const override { return posicao; }
  std::int64_t Maximo() const override { return maximo; }
  std::int64_t maximo = 0, posicao = 0;
  bool iniciado = false, terminado = false;
  Instante inicio, fim;
};

} // namespace benchvesk
