/*
 * Checks the check digits, validation and display format of receipt numbers, and the digits of
 * notification and summons numbers.
 */
#include "vesk2010/layout/linha/NumeroRecibo.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(NumeroRecibo, CheckDigitsValidationAndFormat) {
  std::string dv = "x";
  TNumeroRecibo::CalculaDV("1234567890", dv);
  EXPECT_EQ(dv, "91");
  EXPECT_EQ(TNumeroRecibo::Valida("123456789091"), 0);
  struct Caso {
    const char* numero;
    const char* porque;
  } invalidos[] = {
      {"123456789090", "wrong check digits"}, {"12345678909", "11 characters"}, {"1234567890911", "13 characters"},
      {"12345A789091", "a letter among the first ten"}, {"000000000000", "all zeros, digits consistent"},
      {"", "empty"},
  };
  for (const Caso& c : invalidos) EXPECT_EQ(TNumeroRecibo::Valida(c.numero), 84) << c.porque;
  TNumeroRecibo::CalculaDV("0000000000", dv);
  EXPECT_EQ(dv, "00");
  // Input of the wrong length or with a letter empties dv; the 00 of the call before must not
  // survive.
  TNumeroRecibo::CalculaDV("123456789", dv);
  EXPECT_EQ(dv, "");
  TNumeroRecibo::CalculaDV("123456789A", dv);
  EXPECT_EQ(dv, "");

  std::string texto = "123456789091";
  TNumeroRecibo::Formata(texto);
  EXPECT_EQ(texto, "12.34.56.78.90-91");
  texto = "12345";
  TNumeroRecibo::Formata(texto);
  EXPECT_EQ(texto, "12345");
}

TEST(NumeroRecibo, NotificationAndSummonsWeighUpToFourteen) {
  std::string dv;
  // Weights rise from 2 at the rightmost digit. The first sum is 352, a multiple of 11, giving 0;
  // with that 0 appended the weights reach 14 and the sum is 400, remainder 4, giving 11 - 4 = 7.
  TNumeroNotificacao::CalculaDV("123456789012", dv);
  EXPECT_EQ(dv, "07");
  TNumeroIntimacao::CalculaDV("123456789012", dv);
  EXPECT_EQ(dv, "07");
  TNumeroNotificacao::CalculaDV("999999999999", dv);
  EXPECT_EQ(dv, "49");
  TNumeroNotificacao::CalculaDV("12345678901", dv);
  EXPECT_EQ(dv, "");
  TNumeroIntimacao::CalculaDV("1234567890123", dv);
  EXPECT_EQ(dv, "");
}
