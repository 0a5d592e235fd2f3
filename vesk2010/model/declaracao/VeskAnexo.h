#pragma once
// A withholding source: the declarant itself (key "1", TVesk) or an annex
// source of a fund or club or of a court decision. It owns its identity, its
// totals and, created on first use, its withholding-code lookup.

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/valores/Contribuinte.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/ColecoesVesk.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vesk {

class TColecaoCodigoRetencao;
class TResumo;

class TVeskAnexo : public TObjeto {
public:
  TVeskAnexo();
  ~TVeskAnexo() override;
  TVeskAnexo(const TVeskAnexo&) = delete;
  TVeskAnexo& operator=(const TVeskAnexo&) = delete;

  // True for the declarant's own source (the declaration), false for an
  // annex source.
  virtual bool EhDeclarante() const { return false; }
  // The list lenient setters and checks fill; given before they are used.
  virtual void DefineErros(TErros* erros) = 0;
  // Frees the items and the totals, clears the identity and the key.
  virtual void Limpa();
  virtual void LiberaItens();
  // Key, identity and totals.
  virtual void CopiaPara(TVeskAnexo& destino) const;

  void DefineFonteDk(std::string texto) { fonteDk_ = std::move(texto); }
  const std::string& ObtemFonteDk() const { return fonteDk_; }
  TContribuinte& ObtemContribuinte() { return *contribuinte_; }
  const TContribuinte& ObtemContribuinte() const { return *contribuinte_; }
  TErros* Erros() const { return erros_; }
  // Created on first use (again after Limpa).
  TResumo& ObtemResumo();
  // Created on first use; depends on the year, so dropped when it changes.
  TColecaoCodigoRetencao& ObtemCodigosRetencao();
  void LiberaCodigosRetencao();
  // The source's own collections among the declaration's (its items, made
  // on first use by the item collection's ObtemItens); freed by LiberaItens
  // and with the source.
  TVinculoColecoes& ColecoesProprias() { return colecoesProprias_; }

  // 1 when the rules from calendar year 2007 on apply.
  std::uint8_t Regras2007 = 0;
  // Court kind of an annex source (0 federal, 1 labour); 255 for none.
  std::uint8_t TipoJustica = 255;

protected:
  explicit TVeskAnexo(std::unique_ptr<TContribuinte> contribuinte);

  std::unique_ptr<TContribuinte> contribuinte_;
  std::unique_ptr<TResumo> resumo_;
  std::unique_ptr<TColecaoCodigoRetencao> codigosRetencao_;
  TErros* erros_ = nullptr;  // not owned
  std::string fonteDk_;
  // Last, so that its collections go first, while the rest of the source
  // they use is still there.
  TVinculoColecoes colecoesProprias_;
};

} // namespace vesk
