/*
 * Checks the declaration's dates, the age of the person responsible and the CREA. Both dates go
 * through width, zeros, calendar and then their place in the year after the base year. For the
 * CREA, ValidaCreaObrigatorio decides on presence and ValidaCrea on form, while RegraCrea repeats
 * their conditions to word the one that fails, so a change to either must be carried over there.
 */
#include "gdlumo/data/regras/RegrasDeclaracao.h"

#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugDatas.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"

namespace gdlumo {

using regras::Aceito;

namespace {

// The date rewritten year, month, day, against the first and last day of the
// year after the base year, as texts: -1 before, 1 after, 0 within.
int posicaoNoAnoSeguinte(const std::string& data) {
  // With the year first, text order is date order: "15032010" becomes "20100315", which lies
  // between "20100101" and "20101231".
  std::string aaaammdd = Copia(data, 5, 4) + Copia(data, 3, 2) + Copia(data, 1, 2);
  std::string ano = std::to_string(AnoBaseRegras + 1);
  if (aaaammdd < ano + "0101") return -1;
  if (aaaammdd > ano + "1231") return 1;
  return 0;
}

} // namespace

std::string ValidaDataGeracao(std::string_view dataBruta) {
  std::string data = Apara(dataBruta);
  std::string r = ValidaTamanhoNumerico(data, "8");
  if (!Aceito(r)) return r;
  if (EhTudoZero(data)) return "0420";
  if (!ValidaData(data)) return "0421";
  int posicao = posicaoNoAnoSeguinte(data);
  if (posicao < 0) return "0420";
  if (posicao > 0) return "0423";
  return "0000";
}

std::string ValidaDataRetificacao(bool retificacao, std::string_view dataBruta) {
  std::string data = Apara(dataBruta);
  std::string r = ValidaTamanhoNumerico(data, "8");
  if (!Aceito(r)) return r;
  // A first declaration must hold zeros here; any other date is refused without looking at the
  // calendar.
  if (!retificacao) return EhTudoZero(data) ? "0000" : "0411";
  if (EhTudoZero(data)) return "0410";
  if (!ValidaData(data)) return "0412";
  int posicao = posicaoNoAnoSeguinte(data);
  if (posicao < 0) return "0410";
  if (posicao > 0) return "0413";
  return "0000";
}

std::string ValidaNascimentoResponsavel(std::string_view dataBruta) {
  // Only the year counts, not the birthday: 1991 gives 18 and passes, 1992 gives 17 and "0179". A
  // year that is missing, zero or not numeric passes.
  std::string ano = Copia(Apara(dataBruta), 5, 4);
  if (ano.empty() || EhTudoZero(ano) || !EhSoDigitos(ano)) return "0000";
  return AnoBaseRegras - ConverteInteiro(ano) > 17 ? "0000" : "0179";
}

std::string ValidaCrea(std::string_view creaBruto) {
  std::string crea = Apara(creaBruto);
  if (crea.size() != 12 || !EhSoDigitos(crea)) return "0040";
  // Zeros must pass before the next test, which refuses a leading 0.
  if (EhTudoZero(crea)) return "0000";
  if (crea[0] < '1' || crea[0] > '9' || crea[1] != '9') return "3734";
  // As the second digit is 9 by now, the only repeated number that gets this far is twelve nines.
  if (!TemCaracteresDistintos(crea)) return "3734";
  return "0000";
}

// For a retification, an empty CREA gives "3739" and twelve zeros "3734", so the two cases stay
// apart.
std::string ValidaCreaObrigatorio(std::string_view creaBruto, TipoDeclaracao tipo) {
  std::string crea = Apara(creaBruto);
  bool informado = !crea.empty() && crea != "000000000000";
  if (tipo == TipoDeclaracao::Original) return informado ? "3735" : "0000";
  if (informado) return "0000";
  return crea.empty() ? "3739" : "3734";
}

std::string RegraCrea(std::string_view creaBruto, TipoDeclaracao tipo) {
  const std::string crea = Apara(creaBruto);
  const auto cp = [](const char* utf8) { return platform::utf8ToCp1252(utf8); };
  // ValidaCrea uses "3734" for other faults too; here it can only mean zeros in a retification.
  if (ValidaCreaObrigatorio(crea, tipo) == "3734")
    return cp("Na declaração retificadora, o CREA não pode ser 000000000000.");
  if (ValidaCreaObrigatorio(crea, tipo) != "0000") return {};
  // Characters are tested before width, so a short text with letters gets the sentence about
  // characters.
  if (!EhSoDigitos(crea)) return cp("O CREA tem 12 dígitos, somente números: o informado tem outros caracteres.");
  if (crea.size() != 12)
    return cp("O CREA tem 12 dígitos: o informado tem ") + std::to_string(crea.size()) + ".";
  if (EhTudoZero(crea)) return {};
  if (crea[0] < '1' || crea[0] > '9') return cp("O primeiro dígito do CREA deve ser de 1 a 9.");
  if (crea[1] != '9') return cp("O segundo dígito do CREA deve ser 9.");
  if (!TemCaracteresDistintos(crea)) return cp("Os 12 dígitos do CREA não podem ser todos iguais.");
  return {};
}

} // namespace gdlumo
