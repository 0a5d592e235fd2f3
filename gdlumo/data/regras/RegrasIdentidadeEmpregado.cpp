/*
 * Checks an employee's personal data and answers with a text code, "0000" meaning accepted or not
 * applicable. The one-field rules trim the text and test presence, width, calendar or code table
 * as the field needs. Most rules across fields give "0000" as soon as a field they need is missing
 * or not numeric, leaving that fault to the field's own rule; their "0000" therefore does not
 * prove the fields valid. The rules hold no state and take their code tables from
 * regras::Tabelas().
 */
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugDatas.h"
#include "gdlumo/data/ugTextos.h"

#include <algorithm>
#include <array>

namespace gdlumo {

using regras::Aceito;

namespace {

bool vazioOuZeros(std::string_view texto) { return texto.empty() || EhTudoZero(texto); }
// Empty, not all digits, or the number 0.
bool semNumero(std::string_view texto) { return !EhSoDigitos(texto) || ConverteInteiro(texto) == 0; }
// The letter ranges are plain ASCII, so accented letters do not count.
bool ehLetraOuDigito(char c) { return EhDigito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Bonds whose link needs a CPF while it is not dismissed.
constexpr std::array<std::string_view, 14> vinculosComCpf = {"10", "15", "30", "31", "35", "40", "50",
                                                            "60", "65", "80", "90", "95", "96", "97"};

} // namespace

std::string ValidaSexo(std::string_view sexoBruto) {
  std::string sexo = Apara(sexoBruto);
  return sexo == "1" || sexo == "2" ? "0000" : "3524";
}

std::string ValidaRaca(std::string_view racaBruta) {
  std::string raca = Apara(racaBruta);
  if (raca.empty()) return "0480";
  // There is no width or zero test before this search: whatever is not empty is judged by the
  // table alone.
  return regras::BuscaCodigo(regras::Tabelas().taRaca, raca) ? "0000" : "0481";
}

std::string ValidaIndicadorDeficiencia(std::string_view indicadorBruto) {
  std::string indicador = Apara(indicadorBruto);
  return indicador == "1" || indicador == "2" ? "0000" : "0001";
}

// Refusals share the code "3701" in both variants, but the tests differ: under Sim the type is a
// number below 7 and no table is used, otherwise an empty type is possible and taDeficiente
// decides.
std::string ValidaTipoDeficiencia(campo::TipoDeficiencia tipoArg, campo::IndicadorDeficiencia indicadorArg,
                                  VarianteArquivo variante) {
  std::string tipo = Apara(tipoArg.valor());
  std::string indicador = Apara(indicadorArg.valor());
  if (variante == VarianteArquivo::Sim) {
    if (!EhSoDigitos(tipo) || ConverteInteiro(tipo) >= 7) return "3701";
    // The two tests tie the fields together: indicator "1" needs a type other than "0", indicator
    // "2" needs exactly "0". Type "3" with indicator "2" is refused.
    if (tipo == "0" && indicador == "1") return "3701";
    if (tipo != "0" && indicador == "2") return "3701";
    return "0000";
  }
  if (indicador.empty()) return "3701";
  if (tipo.empty() && indicador == "1") return "3701";
  // Without a disability ("2") both an empty type and "0" are fine, and the table is not asked.
  if (!tipo.empty() && tipo != "0" && indicador == "2") return "3701";
  if (indicador == "1" && !regras::BuscaCodigo(regras::Tabelas().taDeficiente, tipo)) return "3701";
  return "0000";
}

std::string ValidaDataNascimento(std::string_view dataBruta) {
  std::string data = Apara(dataBruta);
  if (vazioOuZeros(data)) return "0170";
  std::string r = ValidaTamanhoNumerico(data, "8");
  if (!Aceito(r)) return r;
  // The year is cut out only after ValidaData accepted the date. 1900 itself is refused; 1901 is
  // the first year to pass.
  if (!ValidaData(data) || ConverteInteiro(data.substr(4, 4)) <= 1900) return "0175";
  return "0000";
}

std::string ValidaNascimentoAnoBase(campo::DataNascimento nascimento, campo::Ano anoArg) {
  // Characters 5 to 8 of DDMMYYYY are the year: "15032010" gives "2010".
  std::string nasceu = Copia(Apara(nascimento.valor()), 5, 4);
  std::string ano = Apara(anoArg.valor());
  if (semNumero(nasceu) || semNumero(ano)) return "0000";
  int diferenca = ConverteInteiro(ano) - ConverteInteiro(nasceu);
  // The limits rise, so each test relies on the earlier ones having returned. For year 2023, birth
  // in 2024 gives -1 and "0174", 2014 gives 9 and "0172", 2009 gives 14 and "0176", and 2008 gives
  // 15 and passes.
  if (diferenca < 0) return "0174";
  if (diferenca < 10) return "0172";
  if (diferenca < 15) return "0176";
  return "0000";
}

std::string ValidaNacionalidade(std::string_view nacionalidadeBruta) {
  std::string nacionalidade = Apara(nacionalidadeBruta);
  if (vazioOuZeros(nacionalidade)) return "0180";
  std::string r = ValidaTamanhoNumerico(nacionalidade, "2");
  if (!Aceito(r)) return r;
  return regras::BuscaCodigo(regras::Tabelas().taNacionalidade, nacionalidade) ? "0000" : "0181";
}

std::string ValidaAnoChegada(std::string_view ano) { return ValidaTamanhoNumerico(ano, "4"); }

std::string ValidaChegadaNacionalidade(campo::AnoChegada chegadaArg, campo::Nacionalidade nacionalidadeArg) {
  std::string chegada = Apara(chegadaArg.valor());
  std::string nacionalidade = Apara(nacionalidadeArg.valor());
  if (chegada.empty() || nacionalidade.empty() || !EhSoDigitos(nacionalidade)) return "0000";
  if (!EhSoDigitos(chegada)) return "0000";
  // With both fields zero the missing nationality is the fault, which ValidaNacionalidade reports;
  // without this line "0191" would be added to it.
  if (ConverteInteiro(chegada) == 0 && ConverteInteiro(nacionalidade) == 0) return "0000";
  // "0000" stands for no arrival year and is compared as text, which relies on the four digits
  // ValidaAnoChegada asks for. Nationality "10" with "1998" gives "0190"; "20" with "0000" gives
  // "0191".
  if (nacionalidade == "10") return chegada != "0000" ? "0190" : "0000";
  return chegada == "0000" ? "0191" : "0000";
}

std::string ValidaChegadaAnoBase(campo::AnoChegada chegadaArg, campo::Ano anoArg,
                                 campo::Nacionalidade nacionalidadeArg) {
  std::string chegada = Apara(chegadaArg.valor());
  std::string ano = Apara(anoArg.valor());
  std::string nacionalidade = Apara(nacionalidadeArg.valor());
  if (!EhSoDigitos(chegada) || !EhSoDigitos(ano) || !EhSoDigitos(nacionalidade)) return "0000";
  if (ConverteInteiro(chegada) == 0 || ConverteInteiro(ano) == 0) return "0000";
  if (ConverteInteiro(nacionalidade) == 0 || nacionalidade == "10") return "0000";
  // Arrival in the year itself passes; 2024 against 2023 gives "0192".
  return ConverteInteiro(chegada) > ConverteInteiro(ano) ? "0192" : "0000";
}

std::string ValidaChegadaNascimento(campo::AnoChegada chegadaArg, campo::DataNascimento nascimentoArg,
                                    campo::Nacionalidade nacionalidadeArg) {
  std::string chegada = Apara(chegadaArg.valor());
  std::string nascimento = Apara(nascimentoArg.valor());
  std::string nacionalidade = Apara(nacionalidadeArg.valor());
  if (!EhSoDigitos(chegada) || !EhSoDigitos(nascimento) || !EhSoDigitos(nacionalidade)) return "0000";
  if (EhTudoZero(nascimento) || ConverteInteiro(chegada) == 0) return "0000";
  if (ConverteInteiro(nacionalidade) == 0 || nacionalidade == "10") return "0000";
  // Only years are compared: for a birth on "15031990", arrival in 1990 passes and in 1989 gives
  // "0193".
  return ConverteInteiro(chegada) < ConverteInteiro(Copia(nascimento, 5, 4)) ? "0193" : "0000";
}

std::string ValidaInstrucao(std::string_view instrucaoBruta) {
  std::string instrucao = Apara(instrucaoBruta);
  if (vazioOuZeros(instrucao)) return "0200";
  std::string r = ValidaTamanhoNumerico(instrucao, "2");
  if (!Aceito(r)) return r;
  return regras::BuscaCodigo(regras::Tabelas().taInstrucao, instrucao) ? "0000" : "0201";
}

std::string ValidaNumeroCtps(std::string_view numero) { return EhNumerico(numero) ? "0000" : "0212"; }

std::string ValidaNumeroCtpsTamanho(campo::NumeroCtps numeroArg, campo::Vinculo vinculo) {
  (void)vinculo;
  std::string numero = Apara(numeroArg.valor());
  // An empty number and eight zeros both mean that there is no card, so neither is measured.
  if (numero.empty() || numero == "00000000") return "0000";
  return ValidaTamanhoNumerico(numero, "8");
}

std::string ValidaSerieCtps(std::string_view serie) { return EhTextoImprimivel(Apara(serie)) ? "0000" : "0020"; }

std::string ValidaCtpsNumeroSerie(campo::NumeroCtps numeroArg, campo::SerieCtps serieArg) {
  std::string numero = Apara(numeroArg.valor());
  std::string serie = Apara(serieArg.valor());
  bool temNumero = !vazioOuZeros(numero);
  bool temSerie = !vazioOuZeros(serie);
  // Length is judged before presence, so a series of six characters gets "0215" even without a
  // number. Longer runs of zeros are spared, as they count as no series.
  if (serie.size() > 5 && !EhTudoZero(serie)) return "0215";
  if (!temNumero && temSerie) return "3723";
  if (!temSerie && temNumero) return "0214";
  return "0000";
}

std::string ValidaSerieCtpsFormato(campo::SerieCtps serieArg, campo::Nacionalidade nacionalidadeArg,
                                   campo::NumeroCtps numeroArg) {
  std::string serie = Apara(serieArg.valor());
  std::string nacionalidade = Apara(nacionalidadeArg.valor());
  std::string numero = Apara(numeroArg.valor());
  // Without a number or a series there is no format to judge; ValidaCtpsNumeroSerie reports a
  // missing half. This return also ensures that serie[0] and substr(1) below have a character to
  // work on.
  if (numero.empty() || numero == "00000000" || serie.empty() || serie == "00000") return "0000";
  if (nacionalidade != "10" && nacionalidade != "20") {
    // "A1234" passes; "AB123" fails at its second character and "1234" by its length.
    if (!ehLetraOuDigito(serie[0]) || serie.size() != 5 || !EhSoDigitos(serie.substr(1))) return "0213";
    return "0000";
  }
  return !EhSoDigitos(serie) || serie.size() > 5 ? "0213" : "0000";
}

std::string ValidaCtpsCpf(campo::NumeroCtps numero, campo::Cpf cpf, campo::Vinculo vinculo,
                          campo::DataDesligamento desligamento) {
  if (!EhNumerico(vinculo.valor())) return "0000";
  bool temCtps = !vazioOuZeros(Apara(numero.valor()));
  bool temCpf = !vazioOuZeros(Apara(cpf.valor()));
  // Without a card the CPF alone decides, whether or not there is a dismissal date.
  if (!temCtps) return temCpf ? "0000" : "0340";
  if (temCpf) return "0000";
  // An empty or zero date means that the employee is not dismissed, and the card is then enough.
  if (vazioOuZeros(Apara(desligamento.valor()))) return "0000";
  return "3759";
}

std::string ValidaCpfObrigatorio(campo::Cpf cpf, campo::Vinculo vinculoArg, campo::DataDesligamento desligamento,
                                 campo::IndicadorAlvara alvara) {
  if (!vazioOuZeros(Apara(cpf.valor()))) return "0000";
  std::string vinculo = Apara(vinculoArg.valor());
  if (Apara(alvara.valor()) == "1" || !EhSoDigitos(vinculo)) return "0000";
  // Bonds are matched as text, so the code must have the same two characters as in the list.
  bool exige = std::find(vinculosComCpf.begin(), vinculosComCpf.end(), vinculo) != vinculosComCpf.end();
  // This rule fires without a dismissal date and the "3759" of ValidaCtpsCpf with one, so a record
  // cannot get both. "3722" and "0340" can come together when the card is missing too.
  return exige && vazioOuZeros(Apara(desligamento.valor())) ? "3722" : "0000";
}

} // namespace gdlumo
