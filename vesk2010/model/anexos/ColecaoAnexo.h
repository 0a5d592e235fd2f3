#pragma once
// The annex sources of the open declaration: the rows of FONTES above the
// declarant's own source (key 1), read with queries and written only
// through the stored procedures INCLUI_ATU_FONTE, EXCLUI_FONTE and
// EXCLUI_TIPO_FONTE. The collection runs in the declaration's annex
// transaction, apart from the one the items and totals share.

#include "vesk2010/model/banco/Colecao.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vesk {

class TAnexoFC;
class TVesk;

class TColecaoAnexo : public TColecao {
public:
  explicit TColecaoAnexo(TVesk& vesk);
  ~TColecaoAnexo() override;

  // The list: every annex source, by type and number.
  void AbreTodas();
  // The sources of one type (0 funds and clubs, 1 court decisions), by kind
  // and number.
  void AbrePorTipo(std::int16_t tipo);
  // The sources as the reports print them (FONTES_IMPRESSAO), in the
  // order of the declaration text.
  void AbreImpressao();
  // Counted apart from the list; 0 when the query cannot run.
  int QuantidadePorTipo(std::int16_t tipo);
  // The type of a stored source; 0 when there is none with that key.
  std::int16_t TipoDaFonte(int chave);

  // Finds the source in the list, by key when it has one, else by kind and
  // number (then filling an empty name from the row).
  bool Localiza(TAnexoFC& fonte);
  // Localiza, then the found row into the source.
  bool Carrega(TAnexoFC& fonte);
  // Updates a stored source or adds a new one (with zero totals).
  void Grava(TAnexoFC& fonte);
  // For the readers of the declaration text: RESULTADO ("0" new, "1"
  // updated), 0 when nothing was written.
  int GravaFonte(TAnexoFC& fonte);
  void Exclui(TAnexoFC& fonte);
  void ExcluiTipo(std::int16_t tipo);
  // A source of the other type with the same kind and the same 8-digit root.
  bool ExisteNumeroBasico(const TAnexoFC& fonte);
  // The lawyer is a CNPJ whose root a fund or club of the list has.
  bool ExisteAdvogado(const TAnexoFC& fonte);
  // resposta: the name of a fund or club with the same root, or "SemErro".
  void VerificaFundoDuplicado(const std::string& cnpj, std::string& resposta);
  // resposta: "JaTemFundo", "JaTemProcesso" or "SemErro", from the first
  // group of sources with the same root.
  void VerificaFonteDuplicada(const std::string& cnpj, std::string& resposta);

  bool AbreCursor(Query& consulta, int direcao) override;
  void CarregaObjeto(TObjeto& objeto, Query& consulta) override;
  // As CarregaObjeto, without the totals; the lawyer always, with its kind
  // from IN_PF_PJ_ADVOGADO.
  void CarregaObjetoChave(TObjeto& chave, Query& consulta) override;

private:
  bool Preparada() const { return procedimento_ != nullptr; }
  void DefineLista(const std::string& condicao, const std::string& ordem);
  void Carrega(TAnexoFC& fonte, Query& consulta, bool chave);
  bool PreencheParametros(TAnexoFC& fonte);
  std::unique_ptr<Query> Consulta(const std::string& sql);

  TVesk& vesk_;
};

// The declaration's annex collection, created on first use; LiberaAnexos
// frees it (created again on next use).
TColecaoAnexo& ObtemAnexos(TVesk& vesk);
void LiberaAnexos(TVesk& vesk);

} // namespace vesk
