#pragma once
// Finds withholding codes for a declaration or annex source: by year and
// sheet, else by year, else in any year; keeps the last row found. The table
// CODRET ships with the program and is only read, so it is read once per
// control connection and answered from memory.

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/CodigoRetencao.h"

#include <memory>
#include <string>

namespace vesk {

class TVesk;
class TVeskAnexo;

class TColecaoCodigoRetencao : public TColecao {
public:
  // dono: the declaration or the annex source (not owned).
  explicit TColecaoCodigoRetencao(TVeskAnexo* dono);
  ~TColecaoCodigoRetencao() override;

  // Fills a row whose Ano, Anexo and code the caller set; false when the
  // code exists in no year.
  bool CarregaCodigo(TCodigoRetencao& linha);
  // The lookup without the one-row cache; Nivel() tells which level found it:
  // 1 year and sheet, 2 year (another sheet), 3 another year.
  bool Localiza(TCodigoRetencao& linha);
  int Nivel() const { return nivel_; }
  // Copies the query's current row into the row object and the cached row.
  void CarregaLinha(TCodigoRetencao& linha, Query& consulta);

  bool AbreCursor(Query& consulta, int direcao) override;
  void CarregaObjeto(TObjeto&, Query&) override {}

  // The code lists of the data-entry windows: each closes the window's
  // query, sets its text and parameters and opens it.
  static bool AbreCodigos(const TVesk& vesk, Query& consulta, const std::string& anexo, int tipo);
  static bool AbreFaixaCodigos(const TVesk& vesk, Query& consulta, const std::string& anexo, int tipo,
                               const std::string& menorCodigo, const std::string& maiorCodigo);
  static bool AbreCodigosDistintos(const TVesk& vesk, Query& consulta, bool somentePessoaFisica);

  // How many times the table was read from the database in this process.
  static int LeiturasTabela();

  struct Linha;

private:
  bool EhAnexo() const;
  void CopiaLinha(TCodigoRetencao& linha, const Linha& origem);

  TVeskAnexo* dono_;  // not owned
  std::unique_ptr<TCodigoRetencao> cache_;
  bool temCache_ = false;
  int nivel_ = 0;
};

} // namespace vesk
