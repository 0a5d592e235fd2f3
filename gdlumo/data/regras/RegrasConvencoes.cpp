/*
 * Supplies what the field rules share: access to the code tables, key searches, and the reading of
 * amounts from text. A rule takes a table from Tabelas and passes it to a search, which may move
 * that table's current row and index, state that all users of the table share.
 */
#include "gdlumo/data/regras/RegrasConvencoes.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

std::string ValidaPreenchimento(std::string_view texto, VarianteArquivo variante) {
  if (variante == VarianteArquivo::Nao) return "0000";
  if (!texto.empty()) return "0000";
  return "0030";
}

std::string ValidaTextoUso(std::string_view texto) { return EhTextoImprimivel(texto) ? "0000" : "0020"; }

namespace regras {

TdmGDLumo& Tabelas() {
  TdmGDLumo* dm = dmGDLumo();
  if (!dm) throw platform::table::TableError("Code tables are not open");
  return *dm;
}

bool BuscaCodigo(platform::table::Table& tabela, std::string_view codigo) {
  const auto* primario = tabela.structure().primaryIndex();
  // The search runs on the current index, so a secondary one left by another caller would match
  // the code against the wrong field.
  if (primario && !platform::table::sameName(tabela.indexName(), primario->name)) tabela.setIndexName("");
  return tabela.findKey({std::string(codigo)});
}

bool PosicionaCodigo(platform::table::Table& tabela, std::string_view campoChave, std::string_view codigo) {
  // The row counts as found only in browse state and before the end of the table. This shortcut
  // leaves the current index as it is.
  if (tabela.state() == platform::table::TableState::Browse && !tabela.eof() && tabela.value(campoChave) == codigo)
    return true;
  return BuscaCodigo(tabela, codigo);
}

std::optional<long long> Centavos(std::string_view texto) {
  std::string s = Apara(texto);
  if (!EhSoDigitos(s)) return std::nullopt;
  s = RetiraZerosEsquerda(s);
  // Eighteen digits always fit in a long long and nineteen may not. Leading zeros are gone by now,
  // so padding does not cause saturation.
  if (s.size() > 18) return 999999999999999999LL;
  long long v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

bool ValorZero(std::string_view texto) {
  std::string s = Apara(texto);
  bool virgula = false, digito = false;
  for (char c : s) {
    if (c == ',') {
      if (virgula) return false;
      virgula = true;
    } else if (c == '.') {
      if (virgula) return false;  // thousands points only before the comma
    } else if (EhDigito(c)) {
      if (c != '0') return false;
      digito = true;
    } else {
      return false;
    }
  }
  // A lone comma or point has no digit and is not zero.
  return s.empty() || digito;
}

long long SalarioMinimo(int mes) { return mes <= 1 ? 41500 : 46500; }

std::string Maiusculas(std::string_view texto) {
  std::string s(texto);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

} // namespace regras

} // namespace gdlumo
