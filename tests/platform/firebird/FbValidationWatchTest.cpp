// How the guard judges its validation child, on looks at the pace a
// machine of any speed might give: its own processor time against the
// limit, a stuck child against a starved one, the bound in wall time that
// nothing outlasts, and its memory; and on real children held past their
// limit, looked at as the guard looks at them.

#include "platform/firebird/FbChildProcess.h"
#include "platform/firebird/FbValidationWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace platform::fb::detail;
using namespace std::chrono_literals;

namespace {

using Verdict = ValidationWatch::Verdict;

// What the child shows at look k, apart from the clock.
struct Estado {
  std::chrono::nanoseconds processador{};
  std::chrono::nanoseconds proprio{};
  bool andando = false;
  long long memoria = 0;
};

struct Desfecho {
  Verdict veredito = Verdict::Going;
  int olhar = 0;  // the look it came at (0: none came)
  bool operator==(const Desfecho&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Desfecho& d) {
  return o << "verdict " << static_cast<int>(d.veredito) << " at look " << d.olhar;
}

// Looks every passo, the first at the start (look 0), up to ultimo.
Desfecho acompanha(std::chrono::milliseconds limite, std::chrono::milliseconds passo, int ultimo,
                   const std::function<Estado(int)>& estado) {
  const auto t0 = std::chrono::steady_clock::time_point() + 1h;
  const auto amostra = [&](int k) {
    const Estado e = estado(k);
    ChildSample s;
    s.at = t0 + k * passo;
    s.processorTime = e.processador;
    s.ownTime = e.proprio;
    s.progressing = e.andando;
    s.residentBytes = e.memoria;
    return s;
  };
  ValidationWatch w(limite, amostra(0));
  for (int k = 1; k <= ultimo; ++k)
    if (const Verdict v = w.judge(amostra(k)); v != Verdict::Going) return {v, k};
  return {};
}

} // namespace

TEST(ValidationWatch, EachChildIsJudgedOnWhatItShows) {
  constexpr auto limite = 1s;
  constexpr auto passo = 100ms;  // ten looks a stretch; the bound at look 200
  struct Caso {
    const char* nome;
    std::function<Estado(int)> estado;
    Desfecho esperado;
    int ultimo = 1000;  // the look the child ends by itself after
  } casos[] = {
      // A damaged file that sends the engine round in circles.
      {"half of a processor in its own code", [](int k) { return Estado{k * 50ms, k * 50ms, true}; },
       {Verdict::PastLimit, 20}},
      {"all of a processor, most of it the system's", [](int k) { return Estado{k * 100ms, k * 10ms, true}; },
       {Verdict::PastLimit, 100}},
      // A busy machine: a thirtieth of a processor, over fifteen stretches
      // for the half second a sound validation needs, and then it ends.
      {"a thirtieth of a processor", [](int k) { return Estado{k * 10ms / 3, k * 10ms / 3, true}; }, {}, 150},
      // Starved: each stretch less than a hundredth, but seen ready to run
      // once in it, or asleep in the kernel waiting for the disk all along
      // (a drive that does not answer): let go on, up to the bound.
      {"starved, seen ready to run once a stretch", [](int k) { return Estado{k * 10us, k * 10us, k % 10 == 5}; },
       {Verdict::PastBound, 200}},
      {"waiting for the disk for ever", [](int) { return Estado{1ms, 1ms, true}; }, {Verdict::PastBound, 200}},
      // Asleep, but getting a hundredth of a processor, as a child waiting
      // for a lock it takes now and then: not stuck.
      {"asleep, a hundredth of a processor", [](int k) { return Estado{k * 1ms, k * 1ms, false}; },
       {Verdict::PastBound, 200}},
      // Stopped, or asleep waiting for what never comes.
      {"asleep, under a hundredth", [](int k) { return Estado{k * 900us, k * 900us, false}; }, {Verdict::Stuck, 10}},
      {"stopped", [](int) { return Estado{20ms, 10ms, false}; }, {Verdict::Stuck, 10}},
      // Seen at work in one stretch says nothing of the next.
      {"stopped after two stretches and a half at work",
       [](int k) { return k < 25 ? Estado{k * 10ms, k * 10ms, true} : Estado{250ms, 250ms, false}; },
       {Verdict::Stuck, 40}},
      {"growing without end", [](int k) { return Estado{k * 10ms, k * 10ms, true, k * 600ll << 20}; },
       {Verdict::PastMemory, 3}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(acompanha(limite, passo, c.ultimo, c.estado), c.esperado);
  }
}

// A guard that looks seldom (its own thread held back on a loaded machine)
// reaches the same decisions, at the first look past the point.
TEST(ValidationWatch, SeldomLooksReachTheSameDecisions) {
  constexpr auto limite = 2s;
  const auto parado = [](int) { return Estado{5ms, 5ms, false}; };
  const auto faminto = [](int k) { return Estado{k * 1ms, k * 1ms, true}; };
  EXPECT_EQ(acompanha(limite, 7s, 100, parado), (Desfecho{Verdict::Stuck, 1}));
  EXPECT_EQ(acompanha(limite, 7s, 100, faminto), (Desfecho{Verdict::PastBound, 6}));
  EXPECT_EQ(acompanha(limite, 3s, 100, faminto), (Desfecho{Verdict::PastBound, 14}));
  // The bound is many times the limit, counted from the child's start.
  EXPECT_EQ(ValidationWatch(limite, ChildSample{}).bound(), 40s);
}

// Real children that get no processor time for far longer than their limit,
// whatever the machine's pace: the limit counts the child's own time, so
// neither is refused for time. One stopped and seen doing nothing is stuck
// after a stretch; one seen waiting in the kernel all along (held there,
// without a processor, by a child of its own that is stopped, as a drive
// that does not answer would hold it) is let go on to the bound in wall
// time, and given up there.
TEST(ValidationWatch, RealChildrenHeldPastTheirLimitAreJudgedOnTheirOwnTime) {
  constexpr auto limite = 200ms;
  struct Caso {
    const char* nome;
    std::string programa;
    std::vector<std::string> argumentos;
    Verdict esperado;
  } casos[] = {
      {"stopped", "/bin/sh", {"-c", "kill -STOP $$"}, Verdict::Stuck},
      {"held in the kernel by a stopped child of its own", FILHO_PRESO, {}, Verdict::PastBound},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ChildProcess filho;
    std::string por;
    ASSERT_TRUE(filho.start(c.programa, c.argumentos, true, {}, por)) << por;
    // The guard's own round: a look about every 20 ms until it decides.
    ValidationWatch guarda(limite, lookAt(filho));
    ChildSample visto;
    Verdict veredito = Verdict::Going;
    while (veredito == Verdict::Going && !filho.ended()) {
      filho.read(20);
      visto = lookAt(filho);
      veredito = guarda.judge(visto);
    }
    EXPECT_FALSE(filho.ended()) << "the child went by itself";
    EXPECT_EQ(veredito, c.esperado);
    EXPECT_LT(visto.ownTime, limite);
  }
}
