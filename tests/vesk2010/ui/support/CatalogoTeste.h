#pragma once
// Declarations in the catalogue of the control database, as the new
// declaration dialog puts them there, and their status (recorded,
// transmitted) as the delivery wizards leave it.

#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <string>

namespace testsupport {

inline void Cataloga(vesk::TColecaoVesk& catalogo, const char* ni, const char* ano, const char* nome) {
  vesk::TErros erros;
  vesk::TVesk v;
  v.DefineErros(&erros);
  v.ObtemContribuinte().AtribuiNi(ni);
  v.ObtemContribuinte().Nome.CarregaNome(nome);
  v.AtribuiAnoCalendario(ano);
  if (std::string(ni).size() == 14) v.CarregaNatureza(v.EntradaNatureza(0));
  catalogo.IncluiDeclaracao(v);
  v.LiberaColecoes();
}

// IN_STATUS of the declarations whose number (without check digits) starts
// with base: 1 recorded, 2 transmitted.
inline void DefineSituacao(const std::string& base, int situacao) {
  platform::fb::Transaction t(vesk::TColecao::ObtemBancoControle());
  platform::fb::Query q(&t);
  q.setSql("update VESKS set IN_STATUS = " + std::to_string(situacao) + " where NR_PF_PJ like '" + base + "%'");
  q.execute();
  t.commit();
}

} // namespace testsupport
