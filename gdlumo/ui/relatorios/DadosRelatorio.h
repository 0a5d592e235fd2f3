#pragma once
// A dataset of the report module: a query on the "GDLUMO" tables with the
// display of its fields. Its columns are named as the query gives them; a
// name that occurs again (the same column of two joined tables) takes "_1",
// then "_2", so that both are reached ("NuDisquete", "NuDisquete_1").
//
// A field's display text is its handler's answer when it has one (computed
// from the fields of the same row, see ExibicaoRelatorios.h), else the
// stored text through its edit mask, else the stored text.

#include "gdlumo/file/NomeCampo.h"
#include "platform/table/Query.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gdlumo {

class TDadosRelatorio {
public:
  using Exibicao = std::function<std::string(const TDadosRelatorio&)>;

  TDadosRelatorio(platform::table::Query& consulta, platform::table::Database banco);

  platform::table::Query& Consulta() { return consulta_; }

  // Opens the query unless it is open already, and names its columns. When
  // a table it reads is missing (a work table no run has made yet) the
  // dataset is empty instead.
  void Abre();
  void Fecha();
  bool Vazio() const { return consulta_.recordCount() == 0; }
  long long Quantidade() const { return consulta_.recordCount(); }

  void Primeiro() { consulta_.first(); }
  void Proximo() { consulta_.next(); }
  bool Fim() const { return consulta_.eof(); }

  bool TemCampo(std::string_view campo) const { return colunas_.find(campo) != colunas_.end(); }
  // The stored text of the current row; "" for a blank or missing field.
  const std::string& Valor(std::string_view campo) const;
  // The display text of the current row.
  std::string Texto(std::string_view campo) const;

  void DefineExibicao(std::string_view campo, Exibicao exibicao);
  void DefineMascara(std::string_view campo, std::string mascara);
  // The tables the query reads: missing ones leave the dataset empty.
  void DefineTabelas(std::vector<std::string> tabelas) { tabelas_ = std::move(tabelas); }

private:
  platform::table::Query& consulta_;
  platform::table::Database banco_;
  std::vector<std::string> tabelas_;
  MapaNomeCampo<int> colunas_;
  MapaNomeCampo<Exibicao> exibicoes_;
  MapaNomeCampo<std::string> mascaras_;
};

} // namespace gdlumo
