/*
 * Checks names and address texts and answers with a text code, "0000" for acceptance. Functions
 * that take a std::string& also trim the caller's text in place, and the trimmed text stays even
 * when the answer is a refusal. Cheap tests of presence and shape come first; the company name is
 * then compared with a list keyed by CNPJ root, and the employee's name with the holder registered
 * for the PIS. That last step depends on a shared table whose current row is set by the search.
 */
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugTextos.h"

#include <array>

namespace gdlumo {

using regras::Aceito;
using regras::Maiusculas;

namespace {

// Registrations whose company name must begin with a fixed text: the CNPJ
// root (first 8 digits) and the upper-case beginning.
struct PrefixoRazao {
  // Must have exactly eight digits, since it is compared with the whole root cut from the CNPJ.
  std::string_view raiz;
  // Must be upper case, because the company name is raised to upper case before the comparison.
  // Its own length decides how much of the name is compared.
  std::string_view prefixo;
};

// The search stops at the first row of a root, so a second row for the same root would have no
// effect. The declared size must grow with the list.
constexpr std::array<PrefixoRazao, 37> prefixosRazao = {{
    {"00000000", "BANCO DO BRASIL"},
    {"00360305", "CAIXA ECONOMICA"},
    {"61411633", "BANCO DO ESTADO"},
    {"60746948", "BANCO BRADESCO"},
    {"46195079", "JAU PREFEITURA"},
    {"18715607", "SECRETARIA ESTA"},
    {"00177555", "POPFERRO COMERC"},
    {"01103165", "LUXOR ENGENHARI"},
    {"01612651", "PREFEITURA DE G"},
    {"13104740", "PREFEITURA MUNI"},
    {"14217327", "PREFEITURA MUNI"},
    {"18363937", "PREFEITURA MUNI"},
    {"88824099", "PREFEITURA MUNI"},
    {"00179531", "PREFEITURA MUNI"},
    {"01613123", "PREFEITURA MUNI"},
    {"01616520", "PREFEITURA MUNI"},
    {"01783705", "PREFEITURA MUNI"},
    {"07063589", "PREFEITURA MUNI"},
    {"07540180", "PREFEITURA MUNI"},
    {"08742264", "PREFEITURA MUNI"},
    {"12200317", "PREFEITURA MUNI"},
    {"13110218", "PREFEITURA MUNI"},
    {"13348479", "PREFEITURA MUNI"},
    {"13751102", "PREFEITURA MUNI"},
    {"13786520", "PREFEITURA MUNI"},
    {"13908702", "PREFEITURA MUNI"},
    {"14197586", "PREFEITURA MUNI"},
    {"14235899", "PREFEITURA MUNI"},
    {"17914128", "PREFEITURA MUNI"},
    {"18295329", "PREFEITURA MUNI"},
    {"18312108", "PREFEITURA MUNI"},
    {"18400945", "PREFEITURA MUNI"},
    {"20905865", "PREFEITURA MUNI"},
    {"23456650", "PREFEITURA MUNI"},
    {"23555196", "PREFEITURA MUNI"},
    {"87612974", "PREFEITURA MUNI"},
    {"55356653", "PREFEITURA MUNI"},
}};

// PIS numbers outside the register that belong to one holder only, with the
// holder's full name in upper case. None is known to this edition.
struct PisTitular {
  std::string_view pis;
  std::string_view nome;
};

// With size 0 the loop in confereTitularPis does nothing; adding a holder also means raising the
// size.
constexpr std::array<PisTitular, 0> pisTitulares = {};

// Without a blank, find gives npos and substr returns the whole text.
std::string primeiraPalavra(std::string_view texto) { return std::string(texto.substr(0, texto.find(' '))); }

// The checks against the register of wrongly issued PIS numbers and the
// fixed holders; the name is trimmed and printable.
std::string confereTitularPis(const std::string& nome, std::string_view pis) {
  auto& tabela = regras::Tabelas().tbPisInval;
  if (regras::BuscaCodigo(tabela, pis)) {
    // Reads the row on which the search just above stopped, so no other search in this table may
    // come between them.
    std::string registrado = tabela.value("NoEmpregado");
    bool ambosComBranco = nome.find(' ') != std::string::npos && registrado.find(' ') != std::string::npos;
    // Only first words are compared, and only if both names have a blank: "ANA B" agrees with a
    // registered "ANA C", while "EVA B" gives "3647".
    if (ambosComBranco && primeiraPalavra(nome) != primeiraPalavra(registrado)) return "3647";
    // A PIS found in the register ends here; the fixed holders are consulted only for the others.
    return "0000";
  }
  for (const auto& t : pisTitulares)
    if (t.pis == pis && Maiusculas(nome) != t.nome) return "3647";
  return "0000";
}

} // namespace

std::string ValidaRazaoSocial(std::string& razaoSocial, campo::Inscricao cnpj) {
  razaoSocial = Apara(razaoSocial);
  if (razaoSocial.empty()) return "0110";
  std::string r = ValidaTextoLivre(razaoSocial);
  if (!Aceito(r)) return r;
  std::string maiusculo = Maiusculas(razaoSocial);
  // Refuses these words as the whole name only; "MATRIZ LTDA" goes on.
  if (maiusculo == "MATRIZ" || maiusculo == "FILIAL") return "0111";
  std::string raiz = Copia(Apara(cnpj.valor()), 1, 8);
  // A CNPJ with fewer than eight characters has no full root, so the list is skipped and no fault
  // is reported here.
  if (raiz.size() < 8) return "0000";
  for (const auto& linha : prefixosRazao) {
    if (linha.raiz != raiz) continue;
    // Root "13104740" needs the 15 characters "PREFEITURA MUNI": "Prefeitura Municipal" passes,
    // "Pref Municipal" gives "3727".
    if (maiusculo.substr(0, linha.prefixo.size()) != linha.prefixo) return "3727";
    break;
  }
  return "0000";
}

std::string ValidaNomeEmpregado(std::string& nome, campo::Pis pis) {
  nome = Apara(nome);
  if (nome.empty()) return "0160";
  if (!VerificaCaracteresRepetidos(nome)) return "3100";
  // The word count precedes the character check, so a single word gets "0161" whatever characters
  // it has.
  if (ContaPalavras(nome) == 1) return "0161";
  std::string r = ValidaTextoLivre(nome);
  if (!Aceito(r)) return r;
  // Comes last because confereTitularPis expects a name already trimmed and accepted as text.
  return confereTitularPis(nome, Apara(pis.valor()));
}

std::string ValidaNomeResponsavel(std::string& nome) {
  nome = Apara(nome);
  if (nome.empty()) return "3717";
  if (!VerificaCaracteresRepetidos(nome)) return "3100";
  // Same order of tests as for the employee, but with codes of its own and no PIS to compare.
  if (ContaPalavras(nome) == 1) return "3716";
  return ValidaTextoLivre(nome);
}

std::string ValidaLogradouro(std::string& logradouro) {
  logradouro = Apara(logradouro);
  if (logradouro.empty()) return "0120";
  if (!VerificaCaracteresRepetidos(logradouro)) return "3100";
  return ValidaTextoLivre(logradouro);
}

// Does not test presence itself; ValidaComplementoSemNumero judges a missing number together with
// the complement.
std::string ValidaNumeroLogradouro(std::string_view numero) { return ValidaTamanhoNumerico(numero, "6"); }

std::string ValidaComplemento(std::string& complemento) {
  complemento = Apara(complemento);
  if (complemento.empty()) return "0000";
  if (!EhTextoImprimivel(complemento)) return "0020";
  if (!VerificaCaracteresRepetidos(complemento)) return "3100";
  return "0000";
}

std::string ValidaBairro(std::string& bairro) {
  bairro = Apara(bairro);
  if (bairro.empty()) return "0000";
  return ValidaTextoLivre(bairro);
}

std::string ValidaComplementoSemNumero(campo::NumeroLogradouro numero, campo::Complemento complemento) {
  std::string n = Apara(numero.valor());
  bool semNumero = n.empty() || EhTudoZero(n);
  // One of the two is enough: number "000000" with "KM 5" passes, with a blank complement it gives
  // "0120", the code ValidaLogradouro uses for an empty street.
  return semNumero && Apara(complemento.valor()).empty() ? "0120" : "0000";
}

std::string ValidaEmail(std::string& email) {
  email = Apara(email);
  if (email.empty()) return "0000";
  // Tested before the syntax, so an unprintable character gives "0020" and not "3627".
  if (!EhTextoImprimivel(email)) return "0020";
  return ValidaSintaxeEmail(email) ? "0000" : "3627";
}

} // namespace gdlumo
