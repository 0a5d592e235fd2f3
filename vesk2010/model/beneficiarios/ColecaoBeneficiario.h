#pragma once
// The beneficiaries of the open declaration (everyone who occurs in at least
// one item), read only through the BUSCA_BENEFICIARIO* procedures.
//
// List mode is one forward pass over all of them, by number or by name, for
// lists and reports. Cursor mode pages both ways around the current
// beneficiary, 100 at a time, and can jump to a given one, for the
// beneficiary windows and the search. A page or list that a hard commit of
// the shared transaction closed is opened again at the current beneficiary,
// so a walk goes on where it was.

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <cstdint>
#include <string>

namespace vesk {

class TVesk;

// A beneficiary as the collection's loads take it: the identities are value
// types, not collection objects.
class TObjetoBeneficiario : public TObjeto {
public:
  explicit TObjetoBeneficiario(TContribuinte& beneficiario) : beneficiario_(beneficiario) {}
  TContribuinte& Beneficiario() const { return beneficiario_; }

private:
  TContribuinte& beneficiario_;
};

class TColecaoBeneficiario : public TColecao {
public:
  explicit TColecaoBeneficiario(TVesk& vesk);
  ~TColecaoBeneficiario() override;

  // 0 by number, 1 by name; taken at the next DefineModoLista(true).
  void DefineOrdem(std::uint8_t ordem) { ordem_ = ordem; }
  std::uint8_t Ordem() const { return ordem_; }
  void DefineModoLista(bool lista);
  bool ModoLista() const { return modoLista_; }
  // Cursor mode: the jump reads 100 rows when interactive, 1 when not.
  void DefineInterativo(bool flag) override;

  // Cursor mode: opens the jump query at the beneficiary's key; true when it
  // is stored.
  bool BuscaBeneficiario(const TBeneficiarioVesk& beneficiario);
  // BuscaBeneficiario, then the found row into the beneficiary; when not
  // found its name is emptied (the number stays).
  bool Localiza(TBeneficiarioVesk& beneficiario);
  // The beneficiary read again; when it is gone (its items were removed or
  // given to another one), the one after it, else the last one. False when
  // the declaration has none left (the beneficiary is then emptied).
  bool LocalizaOuVizinho(TBeneficiarioVesk& beneficiario);
  static void LimpaNome(TBeneficiarioVesk& beneficiario) { beneficiario.Nome.Limpa(); }
  // Cursor mode: a current page without rows is replaced by the jump query
  // at the current beneficiary.
  void Reposiciona();

  // The last beneficiary loaded: the key of every page query.
  const TBeneficiarioVesk& BeneficiarioAtual() const { return atual_; }

  bool AbreCursor(Query& consulta, int direcao) override;
  void Primeiro() override;
  void Anterior() override;
  void Proximo() override;
  void Ultimo() override;
  bool CarregaPrimeiro(TObjeto& objeto) override;
  bool CarregaAnterior(TObjeto& objeto) override;
  bool CarregaProximo(TObjeto& objeto) override;
  bool CarregaUltimo(TObjeto& objeto) override;
  bool CarregaAtual(TObjeto& objeto) override;
  void CarregaObjeto(TObjeto& objeto, Query& consulta) override;

  // The loads on a beneficiary; each answers Vazia().
  bool CarregaPrimeiro(TContribuinte& beneficiario) { return Com(beneficiario, &TColecao::CarregaPrimeiro); }
  bool CarregaAnterior(TContribuinte& beneficiario) { return Com(beneficiario, &TColecao::CarregaAnterior); }
  bool CarregaProximo(TContribuinte& beneficiario) { return Com(beneficiario, &TColecao::CarregaProximo); }
  bool CarregaUltimo(TContribuinte& beneficiario) { return Com(beneficiario, &TColecao::CarregaUltimo); }
  bool CarregaAtual(TContribuinte& beneficiario) { return Com(beneficiario, &TColecao::CarregaAtual); }

private:
  bool Com(TContribuinte& beneficiario, bool (TColecao::*carrega)(TObjeto&)) {
    TObjetoBeneficiario objeto(beneficiario);
    return (this->*carrega)(objeto);
  }
  void CarregaBeneficiario(TContribuinte& beneficiario, Query& consulta);
  enum Pagina { Prox = 0, Ant = 1, Ini = 2, Fim = 3 };
  Query* PaginaConsulta(Pagina p) const { return consultasAuxiliares_[p].get(); }
  // Opens a page (or the jump query) at a key.
  bool AbrePagina(Query& pagina, const std::string& tipo, const std::string& numero);
  std::string TipoAtual() const;
  std::string NumeroAtual() const;
  // The query the loads read: the list, or the current page.
  Query* Consulta() const { return modoLista_ ? consultaPrincipal_.get() : cursorAtual_; }
  bool TemLinhas() const;
  // List mode: the list opened again after a hard commit, on the row after
  // the current beneficiary.
  void RetomaLista();
  // Cursor mode: pages read before another collection stored something are
  // closed; each opens again around the current beneficiary when reached.
  void DescartaPaginasAntigas();

  TVesk& vesk_;
  TBeneficiarioVesk atual_;
  std::uint8_t ordem_ = 0;
  bool modoLista_ = true;
  bool listaAberta_ = false;
};

// The declaration's beneficiary collection, created on first use.
TColecaoBeneficiario& ObtemBeneficiarios(TVesk& vesk);

} // namespace vesk
