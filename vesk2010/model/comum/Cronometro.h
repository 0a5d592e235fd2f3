#pragma once
// Elapsed time of imports and analyses, kept in the settings as "0d 00:01:05".

#include <QDateTime>

#include <string>

namespace vesk {

class TCronometro {
public:
  // Whole days, "d " and the time of day elapsed since the last call; then
  // restarts. The first call measures from the zero date, so callers call it
  // once to start.
  std::string Decorrido();
  static std::string Formata(const QDateTime& inicio, const QDateTime& agora);

private:
  QDateTime inicio_ = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
};

} // namespace vesk
