/*
 * Checks registration numbers by presence, width and check digits, and their agreement with the
 * registration type. Two styles of answer exist: ValidaCnpjCei and ValidaInscricao sort a number
 * by the check digits it satisfies and answer with its class, so comparing their result with
 * "0000" alone would reject good numbers; the other rules use "0000" for acceptance. The rules
 * across fields let a missing type pass, since the type has its own rule. No state is kept between
 * calls.
 */
#include "gdlumo/data/regras/RegrasInscricao.h"

#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugDigitos.h"
#include "gdlumo/data/ugTextos.h"

#include <algorithm>
#include <array>

namespace gdlumo {

using regras::Aceito;

namespace {

bool ehDigitoOuMaiuscula(char c) { return EhDigito(c) || (c >= 'A' && c <= 'Z'); }

// The four outcomes of the CNPJ and CEI checks on the same 14 digits.
std::string classifica(std::string_view n, const char* ambos, const char* nenhum) {
  // Both checks always run, because a number can satisfy both. The callers supply the codes for
  // both and neither: "0050" and "0053" in ValidaCnpjCei, "0049" and "0054" in ValidaInscricao.
  bool cnpj = ValidaDigitosCnpj(n);
  bool cei = ValidaCei(n);
  if (cnpj && cei) return ambos;
  if (cnpj) return "0051";
  if (cei) return "0052";
  return nenhum;
}

// PIS numbers refused whatever their check digit.
constexpr std::array<std::string_view, 17> pisRecusados = {
    "11111111116", "10000000016", "10000000024", "10000000032", "10000000040", "10000000059",
    "10000000067", "10000000075", "10000000091", "10000000105", "10000000121", "10000000148",
    "10000000156", "10000000164", "10000000172", "10000000199", "10000000202"};

} // namespace

std::string ValidaPrefixo(std::string_view prefixoBruto) {
  std::string p = Apara(prefixoBruto);
  if (p.empty()) return "0061";
  // The first character is judged before the length: "?BC" gives "0060", "A" gives "0062", "ABC"
  // gives "X" and "A1" passes.
  if (!ehDigitoOuMaiuscula(p[0])) return "0060";
  if (p.size() == 2) return ehDigitoOuMaiuscula(p[1]) ? "0000" : "0060";
  if (p.size() == 1) return "0062";
  return "X";
}

std::string ValidaCnpjCei(std::string_view inscricaoBruta) {
  std::string n = Apara(inscricaoBruta);
  if (n.empty()) return "0055";
  std::string r = ValidaTamanhoNumerico(n, "14");
  if (!Aceito(r)) return r;
  return classifica(n, "0050", "0053");
}

std::string ValidaInscricao(std::string_view numeroBruto, int tipo) {
  std::string n = Apara(numeroBruto);
  if (n.empty()) return "0055";
  if (!EhSoDigitos(n)) return "0040";
  if (tipo == 11) {
    // Without leading "000" the whole text is taken as the CPF.
    if (n.substr(0, 3) != "000") return ValidaCpf(n) ? "0056" : "0054";
    // Copia counts from 1, so this skips the three zeros: "00012345678901" gives "12345678901".
    std::string cpf = Copia(n, 4, 11);
    if (EhTudoZero(cpf)) return "0055";
    // An 11-digit CPF that itself begins with "000" is checked whole.
    if (n.size() == 11) return ValidaCpf(n) ? "0056" : "0054";
    return ValidaCpf(cpf) ? "0056" : "0054";
  }
  // For the other kinds zeros count as absent, before the check digits are tried.
  if (EhTudoZero(n)) return "0055";
  return classifica(n, "0049", "0054");
}

std::string ValidaTipoInscricaoResponsavel(std::string_view tipoBruto) {
  std::string t = Apara(tipoBruto);
  if (t.empty()) return "0128";
  std::string r = ValidaTamanhoNumerico(t, "1");
  if (!Aceito(r)) return r;
  return t == "1" || t == "3" || t == "4" ? "0000" : "0129";
}

std::string ValidaTipoInscricaoEstabelecimento(std::string_view tipoBruto) {
  std::string t = Apara(tipoBruto);
  if (t.empty()) return "0132";
  std::string r = ValidaTamanhoNumerico(t, "1");
  if (!Aceito(r)) return r;
  // Type "4", which ValidaTipoInscricaoResponsavel accepts, is refused for an establishment.
  return t == "1" || t == "3" ? "0000" : "0130";
}

std::string ValidaCeiVinculado(std::string_view ceiBruto) {
  std::string c = Apara(ceiBruto);
  if (c.empty()) return "0431";
  std::string r = ValidaTamanhoNumerico(c, "14");
  if (!Aceito(r)) return r;
  // Zeros mean no linked CEI and pass without check digits; an empty field was already refused
  // with "0431".
  return EhTudoZero(c) || ValidaCei(c) ? "0000" : "0430";
}

std::string ValidaVinculadoInscricaoCei(campo::TipoInscricao tipo, campo::CeiVinculado ceiVinculado) {
  // Read behind "00", so that an empty linked CEI is all zeros.
  std::string vinculado = Apara("00" + std::string(ceiVinculado.valor()));
  if (EhTudoZero(vinculado)) return "0000";
  // A linked CEI is a fault for type "3" alone.
  if (tipo.valor() != "3") return "0000";
  return "0350";
}

std::string ValidaCnpjCeiPorTipo(campo::Inscricao inscricao, campo::TipoInscricao tipoInscricao) {
  std::string n = Apara(inscricao.valor());
  std::string t = Apara(tipoInscricao.valor());
  if (n.empty() || t.empty() || EhTudoZero(t)) return "0000";
  // The weighted sums of an all-zero number are 0, so zeros are excluded explicitly and not left
  // to the check digits.
  if (t == "1") return ValidaDigitosCnpj(n) && !EhTudoZero(n) ? "0000" : "0134";
  if (t == "3") return !ValidaCei(n) || EhTudoZero(n) ? "0135" : "0000";
  return "0000";
}

std::string ValidaInscricaoPorTipo(campo::Inscricao inscricao, campo::TipoInscricao tipoInscricao) {
  std::string n = Apara(inscricao.valor());
  std::string t = Apara(tipoInscricao.valor());
  // Zeros count as absent here and pass, whereas ValidaCnpjCeiPorTipo refuses them for types "1"
  // and "3".
  if (n.empty() || EhTudoZero(n) || t.empty() || EhTudoZero(t)) return "0000";
  bool confere;
  if (t == "1")
    confere = ValidaDigitosCnpj(n);
  else if (t == "3")
    confere = ValidaCei(n);
  else if (t == "4")
    confere = ValidaCpf(n);
  else
    return "0000";
  // confere has no initial value; each branch above either sets it or returns, and a new type must
  // do the same.
  return confere ? "0000" : "0131";
}

std::string ValidaPis(std::string_view pisBruto) {
  std::string p = Apara(pisBruto);
  if (EhTudoZero(p)) return "0150";
  if (p.empty()) return "0153";
  // The list is needed because its numbers can carry a correct digit: for "10000000016" the
  // weighted sum is 1*3 + 1*2 = 5, and 11 - 5 = 6 is its last digit.
  if (std::find(pisRecusados.begin(), pisRecusados.end(), p) != pisRecusados.end()) return "0150";
  std::string r = ValidaTamanhoNumerico(p, "11");
  if (!Aceito(r)) return r;
  return ValidaPisPasep(p) ? "0000" : "0150";
}

std::string ValidaPisInscricao(campo::Pis pis, campo::TipoInscricao tipo) {
  // A CEI establishment's PIS of the groups 109 to 119, 167, 168, 267 and
  // 268 is accepted as any other; every type answers "0000".
  (void)pis;
  (void)tipo;
  return "0000";
}

std::string ValidaCpfEmpregado(std::string_view cpfBruto) {
  std::string c = Apara(cpfBruto);
  if (c.empty()) return "0000";
  std::string r = ValidaTamanhoNumerico(c, "11");
  if (!Aceito(r)) return r;
  // Zeros pass like an empty field, as the CPF is optional here; ValidaCpfResponsavel answers
  // "0210" to them.
  if (EhTudoZero(c)) return "0000";
  // A repeated digit such as "11111111111" satisfies the CPF arithmetic, hence the extra test for
  // distinct characters.
  return ValidaCpf(c) && TemCaracteresDistintos(c) ? "0000" : "0210";
}

std::string ValidaCpfResponsavel(std::string_view cpfBruto) {
  std::string c = Apara(cpfBruto);
  if (c.empty()) return "3718";
  std::string r = ValidaTamanhoNumerico(c, "11");
  if (!Aceito(r)) return r;
  return !EhTudoZero(c) && ValidaCpf(c) && TemCaracteresDistintos(c) ? "0000" : "0210";
}

std::string ValidaCpfResponsavelInscricao(campo::Inscricao inscricao, campo::Cpf cpf, campo::TipoInscricao tipo) {
  std::string n = Apara(inscricao.valor());
  // A registration longer than 11 characters holds the CPF from the fourth one on; a shorter one
  // is compared whole. The comparison is textual, so an empty registration of type "4" gives
  // "0210" against a filled CPF.
  if (n.size() > 11) n = Copia(n, 4, 11);
  if (Apara(tipo.valor()) != "4") return "0000";
  return n != Apara(cpf.valor()) ? "0210" : "0000";
}

} // namespace gdlumo
