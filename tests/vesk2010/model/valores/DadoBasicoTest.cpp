/*
 * Checks how a value tells its observers about changes and about its own end. A test registers
 * recording spies on a text or on a sum of amounts, changes or destroys the value, and compares
 * the shared log with the exact sequence expected. Spies can also run an action inside a callback,
 * which lets a test remove observers, change the value again, throw or destroy objects while a
 * notification is under way. A spy still registered when the value dies must outlive it, because
 * destruction calls LiberaObservavel on it.
 */
#include "vesk2010/model/valores/DadoBasico.h"
#include "vesk2010/model/valores/MonetarioTotal.h"
#include "vesk2010/model/valores/Texto.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <memory>

using namespace vesk;

namespace {

// Writes "name:A" / "name:L" into a shared log and runs an optional action.
struct Espiao : IObservador {
  Espiao(std::vector<std::string>& log, std::string nome) : log_(log), nome_(std::move(nome)) {}
  virtual ~Espiao() = default;
  void Atualiza(IObservavel* valor) override {
    // The entry is written before the action runs, so in nested notifications the outer call
    // stands ahead of the inner ones in the log.
    log_.push_back(nome_ + ":A");
    if (aoAtualizar) aoAtualizar(valor);
  }
  void LiberaObservavel(IObservavel* valor) override {
    log_.push_back(nome_ + ":L");
    if (aoLiberar) aoLiberar(valor);
  }
  // An empty function means "only log"; tests assign nullptr to switch an action off again.
  std::function<void(IObservavel*)> aoAtualizar, aoLiberar;
  std::vector<std::string>& log_;
  std::string nome_;
};

using Log = std::vector<std::string>;

} // namespace

TEST(DadoBasico, NotifiesInRegistrationOrderAndCountsDuplicates) {
  Log log;
  Espiao a(log, "a"), b(log, "b"), c(log, "c");
  TTexto t;
  t.AtribuiTexto("x");  // no observers: only the flag
  EXPECT_TRUE(t.Alterado());
  EXPECT_TRUE(log.empty());

  t.DefineAlterado(false);
  // a is registered twice and is called once per registration, each time at its own place in the
  // order.
  for (Espiao* e : {&a, &b, &a, &c}) t.AdicionaObservador(e);  // beyond the inline slots
  t.AtribuiTexto("y");
  EXPECT_EQ(log, (Log{"a:A", "b:A", "a:A", "c:A"}));
  EXPECT_TRUE(t.Alterado());

  log.clear();
  t.RemoveObservador(&a);  // first registration only
  t.RemoveObservador(&a);
  t.RemoveObservador(&a);  // not registered any more: nothing
  t.AtribuiTexto("z");
  EXPECT_EQ(log, (Log{"b:A", "c:A"}));

  log.clear();
  t.DefineAlterado(false);
  EXPECT_FALSE(t.Alterado());
  EXPECT_TRUE(log.empty());
}

TEST(DadoBasico, DestructionReleasesEveryRegistration) {
  Log log;
  Espiao a(log, "a"), b(log, "b");
  {
    // The inner scope ends the value while spies and log are still alive, so every registration
    // can be answered with a release.
    TTexto t;
    t.AdicionaObservador(&a);
    t.AdicionaObservador(&b);
    t.AdicionaObservador(&a);
  }
  EXPECT_EQ(log, (Log{"a:L", "b:L", "a:L"}));
}

TEST(DadoBasico, ObserversMayLeaveOrJoinDuringANotification) {
  Log log;
  Espiao a(log, "a"), b(log, "b"), c(log, "c"), tarde(log, "tarde");
  TTexto t;
  // a leaves and brings in a late observer; b removes c before c's turn.
  a.aoAtualizar = [&](IObservavel*) {
    t.RemoveObservador(&a);
    t.AdicionaObservador(&tarde);
  };
  b.aoAtualizar = [&](IObservavel*) { t.RemoveObservador(&c); };
  for (Espiao* e : {&a, &b, &c}) t.AdicionaObservador(e);

  t.AtribuiTexto("1");
  EXPECT_EQ(log, (Log{"a:A", "b:A"}));  // the late one waits for the next change
  // Three were registered; a and c left and tarde joined, which leaves b and tarde.
  EXPECT_EQ(t.QuantidadeObservadores(), 2u);

  log.clear();
  t.AtribuiTexto("2");
  EXPECT_EQ(log, (Log{"b:A", "tarde:A"}));
  log.clear();
}

TEST(DadoBasico, ReentrantChangesKeepTheListSound) {
  Log log;
  Espiao a(log, "a"), b(log, "b"), c(log, "c");
  TTexto t;
  // a changes the value again from inside the first notification and, in
  // that inner one, b leaves; the outer notification must skip b.
  int profundidade = 0;
  // The outer call to a (depth 1) sets "de novo"; the inner call (depth 2) removes b instead,
  // which ends the recursion. The inner pass then reaches c, and the outer pass resumes after a,
  // skips b and reaches c: a, a, c, c.
  a.aoAtualizar = [&](IObservavel* v) {
    if (++profundidade == 1) v->AtribuiTexto("de novo");
    else v->RemoveObservador(&b);
  };
  for (Espiao* e : {&a, &b, &c}) t.AdicionaObservador(e);
  t.AtribuiTexto("x");
  EXPECT_EQ(log, (Log{"a:A", "a:A", "c:A", "c:A"}));
  EXPECT_EQ(t.QuantidadeObservadores(), 2u);
  EXPECT_EQ(t.ObtemTexto(), "de novo");
  log.clear();
  a.aoAtualizar = nullptr;
  t.AtribuiTexto("y");
  EXPECT_EQ(log, (Log{"a:A", "c:A"}));
}

TEST(DadoBasico, AnObserverThatThrowsLeavesTheListUsable) {
  Log log;
  Espiao a(log, "a"), b(log, "b"), c(log, "c");
  TTexto t;
  // The exception ends the pass before c is reached, yet the removal of b made during that pass
  // must still hold, and later passes must work as usual.
  a.aoAtualizar = [&](IObservavel* v) {
    v->RemoveObservador(&b);
    throw std::runtime_error("falha");
  };
  for (Espiao* e : {&a, &b, &c}) t.AdicionaObservador(e);
  EXPECT_THROW(t.AtribuiTexto("x"), std::runtime_error);
  EXPECT_EQ(t.QuantidadeObservadores(), 2u);
  log.clear();
  a.aoAtualizar = nullptr;
  t.AtribuiTexto("y");
  EXPECT_EQ(log, (Log{"a:A", "c:A"}));
}

TEST(DadoBasico, AnObserverDestroyedByAnotherIsNotCalled) {
  Log log;
  Espiao a(log, "a");
  TTexto t;
  auto b = std::make_unique<Espiao>(log, "b");
  a.aoAtualizar = [&](IObservavel*) {
    // b has to be taken off the list before it is destroyed, otherwise the value would go on to
    // call a dead object.
    t.RemoveObservador(b.get());
    b.reset();
  };
  t.AdicionaObservador(&a);
  t.AdicionaObservador(b.get());
  t.AtribuiTexto("x");
  EXPECT_EQ(log, (Log{"a:A"}));
}

TEST(DadoBasico, AValueDestroyedByItsObserverStopsNotifying) {
  Log log;
  auto t = std::make_unique<TTexto>();
  Espiao a(log, "a"), b(log, "b"), c(log, "c");
  // The value dies inside its own AtribuiTexto. Once b returns, the notification may not touch the
  // object again, so c gets its release but no update.
  b.aoAtualizar = [&](IObservavel*) { t.reset(); };
  for (Espiao* e : {&a, &b, &c}) t->AdicionaObservador(e);
  t->AtribuiTexto("x");
  // Every observer hears of the end; the change stops where the value died.
  EXPECT_EQ(log, (Log{"a:A", "b:A", "a:L", "b:L", "c:L"}));
  EXPECT_EQ(t, nullptr);
}

TEST(DadoBasico, ObserversMayLeaveWhileTheValueIsReleased) {
  Log log;
  Espiao a(log, "a"), b(log, "b");
  {
    TTexto t;
    // Removal must work even while the value is being destroyed: b leaves before its turn and
    // hears nothing.
    a.aoLiberar = [&](IObservavel* v) { v->RemoveObservador(&b); };
    t.AdicionaObservador(&a);
    t.AdicionaObservador(&b);
  }
  EXPECT_EQ(log, (Log{"a:L"}));
}

TEST(DadoBasico, ChangesCascadeThroughSumsOfSums) {
  Log log;
  Espiao espiao(log, "s");
  TMonetario a, b;
  TMonetarioTotal parcial, geral;
  parcial.AdicionaParcela(a);
  geral.AdicionaParcela(parcial);
  geral.AdicionaParcela(b);
  geral.AdicionaObservador(&espiao);
  // Clears the flag after the sums are built, so that the check below can only be met by the
  // change to a, which travels through parcial to geral.
  geral.DefineAlterado(false);

  a.AtribuiValor(10 * TMonetario::kEscala);
  EXPECT_EQ(log, (Log{"s:A"}));
  EXPECT_TRUE(geral.Alterado());
  b.AtribuiValor(5 * TMonetario::kEscala);
  EXPECT_EQ(geral.ObtemTexto(), "15,00");
  geral.RemoveObservador(&espiao);
}

TEST(Texto, TrimsBlanksAndControlCharactersAndClearsWithNotice) {
  Log log;
  Espiao e(log, "e");
  TTexto t;
  t.AdicionaObservador(&e);
  // Only the ends are trimmed; the double blank inside the text stays.
  t.AtribuiTexto(" \t uma  palavra \r\n");
  EXPECT_EQ(t.ObtemTexto(), "uma  palavra");
  t.Limpa();
  EXPECT_EQ(t.ObtemTexto(), "");
  EXPECT_EQ(log, (Log{"e:A", "e:A"}));
  t.RemoveObservador(&e);
}
