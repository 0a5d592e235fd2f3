#pragma once
// The employee links of one establishment in the order of the links table's
// primary index, read in pieces through local SQL. A declaration may hold
// tens of thousands of links; each piece is one query, and each row arrives
// as one text that is split once, so that walking the links costs little
// more than reading them.
#include "gdlumo/file/NomeCampo.h"
#include "gdlumo/file/RegistrosDeclaracao.h"
#include "platform/table/Database.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::table {
class Query;
}

namespace gdlumo {

class LeitorVinculos : public FonteCampos {
public:
  LeitorVinculos(const platform::table::Database& banco, std::string tabela);
  ~LeitorVinculos() override;
  LeitorVinculos(const LeitorVinculos&) = delete;
  LeitorVinculos& operator=(const LeitorVinculos&) = delete;

  // Positions on the first link of the establishment.
  void posiciona(const std::string& anoBase, const std::string& inscricao, const std::string& prefixo);
  bool fim() const { return atual_ >= linhas_.size(); }
  void proximo();

  // A field of the current link.
  std::string_view valor(std::string_view campo) const override;

private:
  void carregaBloco();

  const platform::table::Database& banco_;
  std::string tabela_;
  std::vector<std::string> campos_;
  std::string formato_; // "%s" per field, with the separator between
  MapaNomeCampo<size_t> indices_; // name -> position in a row
  std::unique_ptr<platform::table::Query> consulta_;
  // The rows of the piece in hand: one text each, with the start of every
  // field (and one past the end of the last) in cortes_.
  std::vector<std::string> linhas_;
  std::vector<size_t> cortes_;
  size_t atual_ = 0;
  long long lidos_ = 0;
  bool ultimoBloco_ = true;
  std::string ano_, inscricao_, prefixo_;
};

} // namespace gdlumo
