/*
 * Serves the current row of a report's query by column name, as stored or as display text. Abre
 * has to run before values are read, because it builds the map from names to positions that Valor
 * searches, and Fecha empties that map.
 */
#include "gdlumo/ui/relatorios/DadosRelatorio.h"

#include "gdlumo/data/ExibicaoRelatorios.h"

namespace gdlumo {

TDadosRelatorio::TDadosRelatorio(platform::table::Query& consulta, platform::table::Database banco)
    : consulta_(consulta), banco_(std::move(banco)) {}

void TDadosRelatorio::Abre() {
  colunas_.clear();
  for (const std::string& tabela : tabelas_) {
    if (!banco_.tableExists(tabela)) {
      consulta_.close();
      return;
    }
  }
  if (!consulta_.active()) consulta_.open();
  const std::vector<std::string>& nomes = consulta_.fieldNames();
  for (size_t i = 0; i < nomes.size(); ++i) {
    std::string nome = nomes[i];
    // The suffix is always added to the original name, so three columns X become X, X_1 and X_2.
    for (int n = 1; colunas_.count(nome); ++n) nome = nomes[i] + "_" + std::to_string(n);
    colunas_.emplace(std::move(nome), static_cast<int>(i));
  }
}

void TDadosRelatorio::Fecha() {
  consulta_.close();
  colunas_.clear();
}

const std::string& TDadosRelatorio::Valor(std::string_view campo) const {
  // Static because Valor returns a reference, which for an unknown name must outlive the call.
  static const std::string vazio;
  const auto c = colunas_.find(campo);
  return c == colunas_.end() ? vazio : consulta_.valueAt(c->second);
}

std::string TDadosRelatorio::Texto(std::string_view campo) const {
  // A handler wins over a mask defined for the same field.
  if (const auto e = exibicoes_.find(campo); e != exibicoes_.end()) return e->second(*this);
  if (const auto m = mascaras_.find(campo); m != mascaras_.end()) return AplicaMascaraExibicao(Valor(campo), m->second);
  return Valor(campo);
}

void TDadosRelatorio::DefineExibicao(std::string_view campo, Exibicao exibicao) {
  exibicoes_[std::string(campo)] = std::move(exibicao);
}

void TDadosRelatorio::DefineMascara(std::string_view campo, std::string mascara) {
  mascaras_[std::string(campo)] = std::move(mascara);
}

} // namespace gdlumo
