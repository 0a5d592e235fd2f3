/*
 * Decides whether an eight-digit text names a real day by working out the last day of its month.
 */
#include "gdlumo/data/ugDatas.h"

#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

bool ValidaData(std::string_view d) {
  if (d.size() != 8 || !EhSoDigitos(d)) return false;
  int dia = ConverteInteiro(d.substr(0, 2));
  int mes = ConverteInteiro(d.substr(2, 2));
  int ano = ConverteInteiro(d.substr(4, 4));
  // The month must be in range before it indexes the table below.
  if (ano < 1 || mes < 1 || mes > 12 || dia < 1) return false;
  static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years need divisibility by 400: "29022000" passes, "29021900" fails.
  bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  int maximo = dias[mes - 1] + (mes == 2 && bissexto ? 1 : 0);
  return dia <= maximo;
}

} // namespace gdlumo
