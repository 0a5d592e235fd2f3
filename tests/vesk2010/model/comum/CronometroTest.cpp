/*
 * Checks that elapsed time is written as whole days, then hours, minutes and seconds.
 */
#include "vesk2010/model/comum/Cronometro.h"

#include <gtest/gtest.h>

using vesk::TCronometro;

TEST(Cronometro, ElapsedTimeCountsWholeDays) {
  // One minute before midnight, so two minutes later the date has changed but no whole day has
  // passed.
  const QDateTime noite(QDate(2009, 3, 1), QTime(23, 59, 0));
  struct Caso {
    QDateTime agora;
    const char* texto;
  } casos[] = {{noite.addSecs(120), "0d 00:02:00"},
               {noite.addSecs(86400 + 3661), "1d 01:01:01"},
               {noite, "0d 00:00:00"}};
  for (const Caso& c : casos) EXPECT_EQ(TCronometro::Formata(noite, c.agora), c.texto);

  TCronometro cronometro;
  cronometro.Decorrido();  // starts the clock
  EXPECT_EQ(cronometro.Decorrido().substr(0, 6), "0d 00:");
}
