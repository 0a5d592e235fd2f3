/*
 * Checks amounts held as whole ten-thousandths: reading and writing text and fixed-width fields,
 * the upper limit, and totals that follow their members. Tables of inputs run through a fresh
 * amount per row, comparing the exact stored value with its rounded texts. Valor reads a negative
 * amount as 0 while ValorBruto shows what is really stored, so many checks use the second. Totals
 * observe their members and are observed in turn, and the last tests destroy either side first to
 * show that the links are undone.
 */
#include "vesk2010/model/valores/MonetarioTotal.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using testsupport::cp;

namespace {

// Counts calls, so a test can show that an operation notified exactly as often as expected, or not
// at all.
struct Contador : IObservador {
  void Atualiza(IObservavel*) override { ++alteracoes; }
  void LiberaObservavel(IObservavel*) override { ++liberacoes; }
  int alteracoes = 0, liberacoes = 0;
};

// One whole unit: 10000 ten-thousandths, so 7 * kE is 7,00.
constexpr std::int64_t kE = TMonetario::kEscala;

// The part shared by all refusals. The row for "," adds the rejected text after a colon; the
// others add just the full stop.
const std::string kTexto188 = cp("Valor excede o máximo permitido pelo programa: 99.999.999.999,99");

} // namespace

TEST(Monetario, ParsesTextWithoutTheLocale) {
  // Points, signs, letters and blanks are skipped, and the first comma starts the decimals. The
  // stored value is finer than the texts, which round to two places: "1,995" is stored as 19950
  // and shown as "2,00".
  struct Caso {
    std::string texto;
    std::int64_t valor;  // ten-thousandths
    std::string plano, formatado;
  } casos[] = {
      {"1.234,567", 12345670, "1234,57", "1.234,57"},
      {"-1234,5678", 12345670, "1234,57", "1.234,57"},
      {"1234567,5", 12345675000, "1234567,50", "1.234.567,50"},
      {"0,005", 50, "0,01", "0,01"},        // half away from zero
      {"0,004", 40, "0,00", "0,00"},
      {"1,995", 19950, "2,00", "2,00"},
      {",5", 5000, "0,50", "0,50"},
      {"5,", 50000, "5,00", "5,00"},
      {"12a34", 12340000, "1234,00", "1.234,00"},
      {"1,2,3", 12300, "1,23", "1,23"},     // a second separator is dropped
      {"R$ 1 000,00", 10000000, "1000,00", "1.000,00"},
      {"100", 1000000, "100,00", "100,00"},
      {"999", 9990000, "999,00", "999,00"},
      {"1000", 10000000, "1000,00", "1.000,00"},
      {"99999999999,99", TMonetario::kMaximo, "99999999999,99", "99.999.999.999,99"},
      {"99999999999,990", TMonetario::kMaximo, "99999999999,99", "99.999.999.999,99"},
      {"00000,01", 100, "0,01", "0,01"},
  };
  for (const auto& c : casos) {
    TMonetario m;
    m.AtribuiTexto(c.texto);
    EXPECT_EQ(m.ValorBruto(), c.valor) << c.texto;
    EXPECT_EQ(m.ObtemTexto(), c.plano) << c.texto;
    EXPECT_EQ(m.ObtemTextoFormatado(), c.formatado) << c.texto;
  }
}

TEST(Monetario, RefusesAboveTheMaximumAndKeepsTheValue) {
  struct Caso {
    std::string texto, mensagem;
  } casos[] = {
      {",", kTexto188 + ": ,."},
      {"100000000000,00", kTexto188 + "."},
      {"99999999999,991", kTexto188 + "."},
      {"999999999999999999999999999999", kTexto188 + "."},  // no overflow on the way
  };
  for (const auto& c : casos) {
    TMonetario m;
    // Set before the counter is attached, so any notification counted later would come from the
    // refused text.
    m.AtribuiValor(7 * kE);
    Contador contador;
    m.AdicionaObservador(&contador);
    try {
      m.AtribuiTexto(c.texto);
      // Reached only when nothing was thrown. The failure is not fatal, so the loop still gets to
      // RemoveObservador.
      ADD_FAILURE() << c.texto;
    } catch (const EMonetarioInvalido& e) {
      EXPECT_EQ(e.Numero(), 188);
      EXPECT_EQ(e.Mensagem(), c.mensagem);
    }
    EXPECT_EQ(m.ValorBruto(), 7 * kE);
    EXPECT_EQ(contador.alteracoes, 0);
    // The counter was declared after m and is destroyed first. Left registered, it would be called
    // by m's destructor after its own end.
    m.RemoveObservador(&contador);
  }
}

TEST(Monetario, NotificationsAndNegativeValues) {
  TMonetario m;
  Contador contador;
  m.AdicionaObservador(&contador);
  m.AtribuiTexto("abc");  // nothing usable: cleared, and that always notifies
  m.AtribuiTexto("");
  EXPECT_EQ(contador.alteracoes, 2);
  m.AtribuiValor(0);  // unchanged: nobody told
  EXPECT_EQ(contador.alteracoes, 2);
  // The negative amount is stored and notified as it is; only the readings, the texts and the
  // fixed field turn it into zero.
  m.AtribuiValor(-5 * kE);
  EXPECT_EQ(contador.alteracoes, 3);
  EXPECT_EQ(m.Valor(), 0);
  EXPECT_EQ(m.ValorBruto(), -5 * kE);
  EXPECT_TRUE(m.Zerado());
  EXPECT_EQ(m.ObtemTexto(), "0,00");
  EXPECT_EQ(m.ObtemTextoFormatado(), "0,00");
  EXPECT_EQ(TMonetario::FormataCampoFixo(m), "000000000000000");

  TMonetario outro;
  outro.AtribuiValor(10 * kE);
  outro.Soma(m);  // negative reads as 0
  EXPECT_EQ(outro.ValorBruto(), 10 * kE);
  m.AtribuiValor(3 * kE);
  outro.Subtrai(m);
  EXPECT_EQ(outro.ValorBruto(), 7 * kE);
  // Needed because the counter, declared after m, dies before it.
  m.RemoveObservador(&contador);
}

TEST(Monetario, FixedWidthFields) {
  // A field holds hundredths, so "5" becomes 500 ten-thousandths. The answer 0 means accepted, 132
  // means empty or not purely digits, and 188 means above the maximum; after a refusal the old
  // 10000 stays.
  struct Caso {
    std::string campo;
    std::uint16_t resposta;
    std::int64_t valor;  // after reading, the old value being 1,00
  } casos[] = {
      {"000000000012345", 0, 1234500},
      {"5", 0, 500},
      {"000000000000000", 0, 0},
      {"9999999999999", 0, TMonetario::kMaximo},
      {"00000000000001a", 132, 10000},
      {" 12", 132, 10000},
      {"-12", 132, 10000},
      {"", 132, 10000},
      {"999999999999999", 188, 10000},
      {"99999999999999999999999", 188, 10000},
  };
  for (const auto& c : casos) {
    TMonetario m;
    m.AtribuiValor(kE);
    EXPECT_EQ(m.LeCampoFixo(c.campo), c.resposta) << c.campo;
    EXPECT_EQ(m.ValorBruto(), c.valor) << c.campo;
  }

  // Writing rounds to hundredths and pads to 15 digits: 50 ten-thousandths give 1, whereas 49 give
  // 0.
  struct Escrita {
    std::int64_t valor;
    std::string campo;
  } escritas[] = {
      {12345000, "000000000123450"},
      {0, "000000000000000"},
      {50, "000000000000001"},
      {49, "000000000000000"},
      {TMonetario::kMaximo, "009999999999999"},
  };
  for (const auto& e : escritas) {
    TMonetario m;
    m.AtribuiValor(e.valor);
    EXPECT_EQ(TMonetario::FormataCampoFixo(m), e.campo) << e.valor;
  }
}

TEST(Monetario, WholeNumbersAndDragging) {
  TNumero n;
  n.AtribuiValor(1234 * kE);
  EXPECT_EQ(n.ObtemTextoFormatado(), "1.234");
  EXPECT_EQ(n.ObtemTexto(), "1234");
  n.AtribuiValor(1234567 * kE);
  EXPECT_EQ(n.ObtemTextoFormatado(), "1.234.567");
  // With no decimals to show, 1234,5 rounds up to 1235, away from zero.
  n.AtribuiValor(12345000);  // 1234,5
  EXPECT_EQ(n.ObtemTexto(), "1235");

  // Unlike ObtemTexto, this formatter keeps the sign. Halves go away from zero, so -12350 gives
  // "-1,24", and a value that rounds to zero loses its minus. With no decimals the maximum rounds
  // up to one digit more.
  struct Caso {
    std::int64_t valor;
    int casas;
    std::string texto;
  } casos[] = {
      {-12345, 2, "-1,23"}, {-12350, 2, "-1,24"}, {-49, 2, "0,00"}, {-12345678900000, 2, "-1.234.567.890,00"},
      {-5000, 0, "-1"},     {4999, 0, "0"},       {TMonetario::kMaximo, 0, "100.000.000.000"},
  };
  for (const auto& c : casos) EXPECT_EQ(TMonetario::FormataValor(c.valor, c.casas, true), c.texto) << c.valor;

  TDragMonetario arrasto("1.234,5");
  EXPECT_EQ(arrasto.Monetario.ValorBruto(), 12345000);
  EXPECT_THROW(TDragMonetario(","), EMonetarioInvalido);
}

TEST(MonetarioTotal, AddsThenDeductsAndFollowsItsMembersLazily) {
  TMonetario a, b, d;
  a.AtribuiValor(10 * kE);
  b.AtribuiValor(5 * kE);
  d.AtribuiValor(3 * kE);
  TMonetarioTotal total;
  Contador contador;
  total.AdicionaObservador(&contador);
  // The deduction comes first on purpose: parts added later still count as added ones, and
  // QuantidadeSomadas leaves the deducted one out.
  total.DeduzParcela(d);
  total.AdicionaParcela(a);
  total.AdicionaParcela(b);  // still before the deducted one
  EXPECT_EQ(total.QuantidadeSomadas(), 2);
  EXPECT_EQ(contador.alteracoes, 3);
  // 10 + 5 - 3 = 12.
  EXPECT_EQ(total.Valor(), 12 * kE);
  EXPECT_EQ(total.ObtemTextoFormatado(), "12,00");

  total.DefineAlterado(false);
  d.AtribuiValor(20 * kE);
  EXPECT_EQ(contador.alteracoes, 4);  // told at once
  EXPECT_TRUE(total.Alterado());
  EXPECT_EQ(total.Valor(), 0);
  // 15 - 20 leaves -5 in the raw value, which Valor reads as 0.
  EXPECT_EQ(total.ValorBruto(), -5 * kE);

  d.AtribuiValor(-4 * kE);  // a negative member counts as 0
  EXPECT_EQ(total.ValorBruto(), 15 * kE);

  // Written text changes nothing; above the maximum it still refuses.
  total.AtribuiTexto("1,00");
  total.AtribuiTexto("");
  total.AtribuiValor(kE);
  EXPECT_EQ(total.ValorBruto(), 15 * kE);
  EXPECT_EQ(total.QuantidadeParcelas(), 3u);
  // The text is still parsed and checked against the maximum, although a total never takes it as
  // its value.
  EXPECT_THROW(total.AtribuiTexto("100000000000"), EMonetarioInvalido);

  // Clearing also unsubscribes the total from its members, so a later change to a no longer
  // reaches it.
  total.Limpa();
  EXPECT_EQ(total.QuantidadeParcelas(), 0u);
  EXPECT_EQ(a.QuantidadeObservadores(), 0u);
  // Taken after Limpa, so the check does not depend on whether clearing itself notified.
  const int antes = contador.alteracoes;
  a.AtribuiValor(kE);
  EXPECT_EQ(contador.alteracoes, antes);
  EXPECT_EQ(total.ValorBruto(), 0);
  total.RemoveObservador(&contador);
}

TEST(MonetarioTotal, MembersAndTotalsMayGoInAnyOrder) {
  auto a = std::make_unique<TMonetario>();
  auto b = std::make_unique<TMonetario>();
  TMonetario d;
  a->AtribuiValor(10 * kE);
  b->AtribuiValor(5 * kE);
  d.AtribuiValor(3 * kE);
  TMonetarioTotal total;
  total.AdicionaParcela(*a);
  total.AdicionaParcela(*b);
  total.AdicionaParcela(*a);  // twice
  total.DeduzParcela(d);
  // a counts twice: 10 + 5 + 10 - 3 = 22.
  EXPECT_EQ(total.ValorBruto(), 22 * kE);
  // The dying member makes the total drop every entry for it, leaving 5 - 3 = 2.
  a.reset();  // both entries go
  EXPECT_EQ(total.QuantidadeSomadas(), 1);
  EXPECT_EQ(total.ValorBruto(), 2 * kE);
  d.AtribuiValor(kE);
  EXPECT_EQ(total.ValorBruto(), 4 * kE);

  // A sum of sums outliving its part; a part outliving its sum.
  TMonetarioTotal geral;
  Contador contador;
  geral.AdicionaObservador(&contador);
  {
    // When this partial sum ends, geral must forget it and b must lose it as an observer.
    TMonetarioTotal parcial;
    parcial.AdicionaParcela(*b);
    geral.AdicionaParcela(parcial);
    EXPECT_EQ(geral.ValorBruto(), 5 * kE);
  }
  EXPECT_EQ(geral.QuantidadeParcelas(), 0u);
  EXPECT_EQ(b->QuantidadeObservadores(), 1u);  // only `total` is left on it
  {
    // The sum dies before its member here, so it has to detach itself; otherwise d would keep a
    // pointer to a dead observer.
    TMonetarioTotal curto;
    curto.AdicionaParcela(d);
  }
  EXPECT_EQ(d.QuantidadeObservadores(), 1u);
  // The counter dies before geral, so it must leave first.
  geral.RemoveObservador(&contador);
}
