/*
 * Checks the absences of a record: reasons, day-month dates and total days, each rule answering
 * with a code where "0000" means accepted. Dates carry no year, so they are completed with the
 * base year when tested as real dates and otherwise ordered by month and then day through
 * diaMesAntes. A reason or date of zeros stands for an absence not given. Rules that compare two
 * dates stay silent when either one is missing or has the wrong length.
 */
#include "gdlumo/data/regras/RegrasAfastamento.h"

#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugDatas.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

using regras::Aceito;

namespace {

bool vazioOuZeros(std::string_view texto) { return texto.empty() || EhTudoZero(texto); }
// A day-month date that takes part in a comparison: four characters, not all zeros.
bool diaMesDado(std::string_view data) { return data.size() == 4 && !EhTudoZero(data); }

// Day-month texts: the months as texts, then the days.
bool diaMesAntes(std::string_view a, std::string_view b) {
  // Copia counts from 1, so position 3 is the month. Comparing whole texts would put "2802" after
  // "0103"; by month, "02" comes before "03" and 28 February is rightly the earlier.
  std::string mesA = Copia(a, 3, 2), mesB = Copia(b, 3, 2);
  if (mesA != mesB) return mesA < mesB;
  return Copia(a, 1, 2) < Copia(b, 1, 2);
}

} // namespace

std::string ValidaMotivoAfastamento(std::string_view motivoBruto) {
  std::string motivo = Apara(motivoBruto);
  std::string r = ValidaTamanhoNumerico(motivo, "2");
  if (!Aceito(r)) return r;
  if (EhTudoZero(motivo)) return "0000";
  for (const char* aceito : {"10", "20", "30", "40", "50", "60", "70"})
    if (motivo == aceito) return "0000";
  return "3629";
}

std::string ValidaDataAfastamento(campo::DataAfastamento dataArg, campo::Ano ano) {
  std::string data = Apara(dataArg.valor());
  std::string r = ValidaTamanhoNumerico(data, "4");
  if (!Aceito(r)) return r;
  if (EhTudoZero(data)) return "0000";
  // The year decides about 29 February: "2902" with 2010 becomes "29022010", which is no real date
  // and gives "3630".
  return ValidaData(data + Apara(ano.valor())) ? "0000" : "3630";
}

std::string ValidaDataAfastamentoMotivo(campo::DataAfastamento dataArg, campo::MotivoAfastamento motivoArg,
                                        ExtremoAfastamento extremo) {
  std::string data = Apara(dataArg.valor());
  std::string motivo = Apara(motivoArg.valor());
  // Reason and date must be given together or not at all. The extreme only chooses the code for a
  // lacking date: "3638" for the start, "3643" for the end.
  bool comMotivo = EhSoDigitos(motivo) && ConverteInteiro(motivo) != 0;
  if (comMotivo) {
    if (!EhTudoZero(data)) return "0000";
    return extremo == ExtremoAfastamento::Inicio ? "3638" : "3643";
  }
  return EhTudoZero(data) ? "0000" : "3646";
}

std::string ValidaDiasAfastamentoMotivo(const MotivosAfastamentos& motivos, campo::DiasAfastamento diasArg) {
  std::string dias = Apara(diasArg.valor());
  // The first slot with a reason settles the answer and the later ones are not looked at. Without
  // a reason in any slot, the days are not required.
  for (std::string_view motivoBruto : {motivos.primeiro, motivos.segundo, motivos.terceiro}) {
    std::string motivo = Apara(motivoBruto);
    if (motivo.empty() || motivo == "00") continue;
    return dias.empty() || dias == "000" ? "3644" : "0000";
  }
  return "0000";
}

std::string ValidaQuantidadeDiasAfastamento(campo::DiasAfastamento diasArg, campo::MotivoAfastamento primeiroMotivo) {
  std::string dias = Apara(diasArg.valor());
  std::string r = ValidaTamanhoNumerico(dias, "3");
  if (!Aceito(r)) return r;
  if (EhTudoZero(dias)) return "0000";
  // 365 days is the most accepted, in leap years too.
  if (ConverteInteiro(dias) >= 366) return "3640";
  return vazioOuZeros(Apara(primeiroMotivo.valor())) ? "3753" : "0000";
}

std::string ValidaOrdemMotivosAfastamento(const MotivosAfastamentos& motivos) {
  bool primeiro = !vazioOuZeros(Apara(motivos.primeiro));
  bool segundo = !vazioOuZeros(Apara(motivos.segundo));
  bool terceiro = !vazioOuZeros(Apara(motivos.terceiro));
  // Tested before the second slot, so a third reason without a first gives "3749" whether or not
  // the second is filled.
  if (terceiro && (!primeiro || !segundo)) return "3749";
  if (segundo && !primeiro) return "3748";
  return "0000";
}

std::string ValidaAfastamentoAdmissao(campo::DataAfastamento dataArg, campo::DataAdmissao admissaoArg,
                                      campo::Ano anoArg) {
  std::string data = Apara(dataArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  std::string ano = Apara(anoArg.valor());
  if (data.empty() || admissao.empty() || ano.empty()) return "0000";
  if (!diaMesDado(data) || admissao.size() != 8 || EhTudoZero(admissao)) return "0000";
  // A day-month date can be compared only with an admission in the same base year; for an earlier
  // admission, "0103" before "1506" would mean nothing.
  if (admissao.substr(4, 4) != ano) return "0000";
  return diaMesAntes(data, admissao.substr(0, 4)) ? "3632" : "0000";
}

std::string ValidaAfastamentoDesligamento(campo::DataAfastamento dataArg, campo::DataDesligamento desligamentoArg,
                                          campo::Ano ano) {
  (void)ano;
  std::string data = Apara(dataArg.valor());
  std::string desligamento = Apara(desligamentoArg.valor());
  if (!diaMesDado(data) || !diaMesDado(desligamento)) return "0000";
  // An absence starting or ending on the dismissal day itself is accepted.
  return diaMesAntes(desligamento, data) ? "3631" : "0000";
}

std::string ValidaPeriodoAfastamento(campo::InicioAfastamento inicioArg, campo::FimAfastamento fimArg) {
  std::string inicio = Apara(inicioArg.valor());
  std::string fim = Apara(fimArg.valor());
  if (!EhSoDigitos(inicio) || !EhSoDigitos(fim)) return "0000";
  if (!diaMesDado(inicio) || !diaMesDado(fim)) return "0000";
  // Start and end may be the same day. Both are taken within one year, so "2012" to "1001" gives
  // "3633".
  return diaMesAntes(fim, inicio) ? "3633" : "0000";
}

} // namespace gdlumo
