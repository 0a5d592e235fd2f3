/*
 * Runs a list of scenarios on a few worker threads that draw from one shared counter, and joins
 * them all before returning. ComTempos rewrites the bodies in the list to print their own
 * duration, so it has to be called before EmParalelo. What a body throws is recorded as a failure
 * under the scenario's name.
 */
#include "support/fora/Paralelo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

namespace fora {

void EmParalelo(const std::vector<Cenario>& cenarios, int aoMesmoTempo) {
  if (aoMesmoTempo <= 0) {
    const char* v = std::getenv("SUITE_FORA_PARALELO");
    // Unset, not a number, 0 or negative gives 4; "6" gives 6.
    aoMesmoTempo = v && std::atoi(v) > 0 ? std::atoi(v) : 4;
  }
  std::atomic<std::size_t> proximo{0};
  auto trabalha = [&] {
    // Each index goes to one thread: with 3 scenarios and 2 threads they draw 0, 1 and 2, then 3
    // and 4, which end the loops.
    for (std::size_t i; (i = proximo++) < cenarios.size();) {
      const Cenario& c = cenarios[i];
      SCOPED_TRACE("scenario " + c.nome);
      try {
        c.corpo();
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the whole test process.
        ADD_FAILURE() << "scenario " << c.nome << ": " << e.what();
      } catch (...) {
        ADD_FAILURE() << "scenario " << c.nome << ": an exception";
      }
    }
  };
  std::vector<std::thread> linhas;
  const std::size_t n = std::min(cenarios.size(), static_cast<std::size_t>(aoMesmoTempo));
  for (std::size_t i = 0; i < n; ++i) linhas.emplace_back(trabalha);
  for (std::thread& t : linhas) t.join();
}

void ComTempos(std::vector<Cenario>& cenarios) {
  static std::mutex saida;
  for (Cenario& c : cenarios)
    c.corpo = [nome = c.nome, corpo = std::move(c.corpo)] {
      const auto inicio = std::chrono::steady_clock::now();
      corpo();
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
      const std::lock_guard trava(saida);
      std::cout << "[ scenario ] " << ::testing::UnitTest::GetInstance()->current_test_info()->name() << ", " << nome
                << ": " << ms << " ms" << std::endl;
    };
}

} // namespace fora
