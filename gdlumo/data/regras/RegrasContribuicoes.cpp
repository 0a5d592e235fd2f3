/*
 * Judges the CNPJs, values and flags of union and association contributions, each rule answering a
 * message number. The two rules that check a CNPJ's own form trim it, test its width, settle all
 * zeros, and only then look at branch or root and check digits. The cross-field rules ask instead
 * whether a CNPJ is present beside a value, a flag or another CNPJ. No rule calls another, so a
 * caller combines them as the record needs. The two lookups of union CNPJs move the current row of
 * a shared code table.
 */
#include "gdlumo/data/regras/RegrasContribuicoes.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

using regras::Aceito;

namespace {

// Stands for an absent CNPJ where a record holds a fixed-width text instead of an empty one.
constexpr std::string_view kZeros14 = "00000000000000";
// The registry's own branch, the one branch a union contribution may go to.
constexpr std::string_view kFilialSindical = "11222333004250";

bool vazioOuZeros(std::string_view texto) { return texto.empty() || EhTudoZero(texto); }

// A CNPJ given: not empty and, in a file, not 14 zeros.
bool presente(std::string_view cnpj, VarianteArquivo variante) {
  if (variante == VarianteArquivo::Sim) return cnpj != kZeros14;
  return !cnpj.empty();
}

// Both tests run because a fourteen-digit text can satisfy either of them. Both pass gives "0050",
// CNPJ alone "0051", CEI alone "0052", neither "0059".
std::string classifica(std::string_view cnpj) {
  bool ehCnpj = ValidaDigitosCnpj(cnpj), ehCei = ValidaCei(cnpj);
  if (ehCnpj && ehCei) return "0050";
  if (ehCnpj) return "0051";
  if (ehCei) return "0052";
  return "0059";
}

} // namespace

// The order matters: all zeros must be settled before the branch test, which would otherwise take
// their "0000" for a branch number and refuse them. The record kind has no effect on the answer.
std::string ValidaCnpjContribuicao(campo::CnpjContribuicao cnpjArg, TipoContribuicao tipo, Registro registro,
                                   PermiteZeros zeros) {
  (void)registro;
  std::string cnpj = Apara(cnpjArg.valor());
  std::string r = ValidaTamanhoNumerico(cnpj, "14");
  if (!Aceito(r)) return r;
  if (EhTudoZero(cnpj)) return zeros == PermiteZeros::Sim ? "0000" : "3746";
  // Positions 9 to 12 of a CNPJ are the branch number, and "0001" is the head office. The
  // contribution type picks the message for a branch: "11222333004250" gives "3684" as associative
  // but "0000" as union. A type without a case here would go on to the digit checks.
  if (cnpj.substr(8, 4) != "0001") {
    switch (tipo) {
    case TipoContribuicao::Associativa:
      return "3684";
    case TipoContribuicao::Assistencial:
      return "3690";
    case TipoContribuicao::Confederativa:
      return "3692";
    case TipoContribuicao::Sindical:
    case TipoContribuicao::SindicalEstabelecimento:
      // The accepted branch answers at once, so its check digits are not computed.
      return cnpj == kFilialSindical ? "0000" : "0059";
    }
  }
  return classifica(cnpj);
}

// The whole number is compared, not the root, so another branch of the establishment passes here.
// The establishment's own number is tested first and wins over "3741" when it is also one of the
// two fixed numbers.
std::string ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao cnpjArg, campo::Inscricao estabelecimento,
                                           Registro registro) {
  std::string cnpj = Apara(cnpjArg.valor());
  // The callers skip an empty CNPJ; it is no beneficiary to refuse.
  if (cnpj.empty()) return "0000";
  if (cnpj == Apara(estabelecimento.valor())) return registro == Registro::Estabelecimento ? "3742" : "3743";
  if (cnpj == "00000000000191" || cnpj == "00360305000104") return "3741";
  return "0000";
}

std::string ValidaCnpjCentralizada(campo::CnpjCentralizada cnpjArg, campo::Inscricao estabelecimentoArg,
                                   PermiteZeros zeros) {
  std::string cnpj = Apara(cnpjArg.valor());
  std::string estabelecimento = Apara(estabelecimentoArg.valor());
  std::string r = ValidaTamanhoNumerico(cnpj, "14");
  if (!Aceito(r)) return r;
  if (EhTudoZero(cnpj)) return zeros == PermiteZeros::Sim ? "0000" : "3746";
  // The establishment's own number must be caught before the root test, which it would pass.
  if (cnpj == estabelecimento) return "3742";
  // The first eight digits are the root: "11222333004250" belongs to the root "11222333". Copia
  // counts positions from 1, substr from 0, so both sides read the same digits.
  if (cnpj.substr(0, 8) != Copia(estabelecimento, 1, 8)) return "3740";
  // A number that fails as a CNPJ is refused even if it is a valid CEI, so "0052" cannot come from
  // this rule.
  if (!ValidaDigitosCnpj(cnpj)) return "0059";
  return ValidaCei(cnpj) ? "0050" : "0051";
}

// Registration type "3" may not name a centralising CNPJ at all. For the other types the flag and
// the CNPJ must agree: flag "1" without a CNPJ and a CNPJ without flag "1" both give "3725".
std::string ValidaCentralizadora(campo::TipoInscricao tipo, campo::CnpjCentralizada cnpjArg,
                                 campo::IndicadorCentralizada centralizada, VarianteArquivo variante) {
  bool temCnpj = presente(Apara(cnpjArg.valor()), variante);
  if (Apara(tipo.valor()) == "3" && temCnpj) return "3719";
  bool centraliza = Apara(centralizada.valor()) == "1";
  if (centraliza != temCnpj) return "3725";
  return "0000";
}

// Either CNPJ, or the flag negativa at "1", settles the question. Otherwise both exemption
// conditions must hold: a legal nature beginning with 1 or 3, and the Simples flag at "1". A
// nature beginning with 2 gives "3687" even with that flag.
std::string ValidaSindicalOuCentralizada(const SindicalOuCentralizada& e) {
  bool algum = presente(Apara(e.cnpjSindical), e.variante) || presente(Apara(e.cnpjCentralizada), e.variante);
  if (algum || Apara(e.negativa) == "1") return "0000";
  std::string natureza = Apara(e.natureza);
  bool publicaOuSemFins = !natureza.empty() && (natureza[0] == '1' || natureza[0] == '3');
  if (!publicaOuSemFins) return "3687";
  return Apara(e.optanteSimples) != "1" ? "3687" : "0000";
}

// Having neither passes here; that one of the two is needed is the concern of
// ValidaSindicalOuCentralizada.
std::string ValidaSindicalECentralizada(campo::CnpjContribuicao cnpjSindical, campo::CnpjCentralizada cnpjCentralizada,
                                        VarianteArquivo variante) {
  bool ambos = presente(Apara(cnpjSindical.valor()), variante) && presente(Apara(cnpjCentralizada.valor()), variante);
  return ambos ? "3706" : "0000";
}

// No format test comes first: whatever is not a key of the table gets "3688".
std::string ValidaCnpjSindicatoEmpregadores(std::string_view cnpj) {
  return regras::BuscaCodigo(regras::Tabelas().tbEmpreg, Apara(cnpj)) ? "0000" : "3688";
}

std::string ValidaCnpjSindicatoTrabalhadores(std::string_view cnpj) {
  return regras::BuscaCodigo(regras::Tabelas().tbTrab, Apara(cnpj)) ? "0000" : "3689";
}

std::string ValidaValorContribuicaoEstabelecimento(std::string_view valor) {
  // Empty is tested apart so that it gets its own message instead of the one for a bad width.
  if (Apara(valor).empty()) return "3648";
  return ValidaTamanhoNumerico(valor, "9");
}

std::string ValidaValorContribuicaoEmpregado(std::string_view valor) {
  if (Apara(valor).empty()) return "3648";
  return ValidaTamanhoNumerico(valor, "8");
}

// A value without a beneficiary fails for every type and bond. Without a value, only the union
// contribution still asks for a CNPJ: bond "10" then gives "3687", bond "30" gives "0000". A text
// that is no amount counts as a value, since ValorZero denies it.
std::string ValidaContribuicaoCnpjValor(campo::CnpjContribuicao cnpjArg, campo::ValorContribuicao valor,
                                        TipoContribuicao tipo, campo::Vinculo vinculoArg, VarianteArquivo variante,
                                        Registro registro) {
  (void)variante;
  (void)registro;
  std::string cnpj = Apara(cnpjArg.valor());
  bool semCnpj = cnpj.empty() || cnpj == kZeros14;
  if (!regras::ValorZero(valor.valor()) && semCnpj) return "3744";
  std::string vinculo = Apara(vinculoArg.valor());
  bool isento = vinculo == "30" || vinculo == "31" || vinculo == "35" || vinculo == "95" || vinculo == "96" ||
                vinculo == "97";
  if (!isento && tipo == TipoContribuicao::Sindical && semCnpj) return "3687";
  return "0000";
}

// Two empty or two all-zero texts are equal and also give "3745", so the rule fits only where both
// CNPJs are given.
std::string ValidaAssociativasDistintas(campo::CnpjContribuicao primeira, campo::CnpjContribuicao segunda) {
  return Apara(primeira.valor()) == Apara(segunda.valor()) ? "3745" : "0000";
}

// Flag "1" demands a CNPJ and "2" forbids it. Other flags pass here and are refused by
// ValidaIndicadorSindicalizado. The record kind only selects the message.
std::string ValidaAssociativaSindicalizada(campo::CnpjContribuicao cnpj, campo::IndicadorSindicalizado sindicalizado,
                                           Registro registro) {
  bool temCnpj = !vazioOuZeros(Apara(cnpj.valor()));
  std::string flag = Apara(sindicalizado.valor());
  bool estabelecimento = registro == Registro::Estabelecimento;
  if (flag == "1" && !temCnpj) return estabelecimento ? "3713" : "3702";
  if (flag == "2" && temCnpj) return estabelecimento ? "3756" : "3757";
  return "0000";
}

// A second association is optional, so flag "1" without a CNPJ passes, unlike in
// ValidaAssociativaSindicalizada.
std::string ValidaSegundaAssociativaSindicalizado(campo::CnpjContribuicao cnpj,
                                                  campo::IndicadorSindicalizado sindicalizado) {
  bool temCnpj = !vazioOuZeros(Apara(cnpj.valor()));
  return Apara(sindicalizado.valor()) == "2" && temCnpj ? "3757" : "0000";
}

std::string ValidaIndicadorSindicalizado(std::string_view sindicalizadoBruto) {
  std::string sindicalizado = Apara(sindicalizadoBruto);
  return sindicalizado == "1" || sindicalizado == "2" ? "0000" : "3704";
}

} // namespace gdlumo
