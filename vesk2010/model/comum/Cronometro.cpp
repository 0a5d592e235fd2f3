/*
 * Measures the time between successive calls and writes it as days plus hours, minutes and
 * seconds.
 */
#include "vesk2010/model/comum/Cronometro.h"

#include <algorithm>
#include <cstdio>

namespace vesk {

std::string TCronometro::Formata(const QDateTime& inicio, const QDateTime& agora) {
  // Whole elapsed days: a short run across midnight is no day.
  const qint64 segundos = std::max<qint64>(inicio.secsTo(agora), 0);
  // 90065 seconds give 1 day and a rest of 3665, written "1d 01:01:05"; an end before the start
  // counts as 0.
  const qint64 dias = segundos / 86400;
  const qint64 resto = segundos % 86400;
  char hora[16];
  std::snprintf(hora, sizeof hora, "%02d:%02d:%02d", static_cast<int>(resto / 3600), static_cast<int>(resto / 60 % 60),
                static_cast<int>(resto % 60));
  return std::to_string(dias) + "d " + hora;
}

std::string TCronometro::Decorrido() {
  const QDateTime agora = QDateTime::currentDateTime();
  std::string texto = Formata(inicio_, agora);
  // The same clock reading closes this interval and opens the next, so no time falls between them.
  inicio_ = agora;
  return texto;
}

} // namespace vesk
