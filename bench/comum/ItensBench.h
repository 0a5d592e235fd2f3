#pragma once
// What the benchmarks over a company's items share: the company of 2009 in
// the catalogue, and items stored in staged bulk mode as an import stores
// them.

#include "bench/comum/BenchVesk.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <vector>

namespace benchvesk {

// A company of nature 0 of 2009 ("EMPRESA"), a fund administrator when
// asked, catalogued with zero totals.
inline void CriaEmpresa(vesk::TColecaoVesk& catalogo, vesk::TVesk& vesk, vesk::TErros& erros, bool fundos) {
  vesk.DefineErros(&erros);
  vesk.ObtemContribuinte().AtribuiNi("12345678000195");
  vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
  vesk.AtribuiAnoCalendario("2009");
  vesk.CalculaRegras2007();
  vesk.DefineAdministradorFundos(fundos ? 1 : 0);
  vesk.CarregaNatureza(vesk.EntradaNatureza(0));
  catalogo.IncluiDeclaracao(vesk);
  vesk.ObtemResumo().Zera();
}

// Items of one source in staged bulk mode: one per beneficiary and code
// (of the code rows of a court source when judicial).
inline long ImportaItens(vesk::TVesk& vesk, vesk::TVeskAnexo& fonte, long beneficiarios,
                         const std::vector<const char*>& codigos, bool judicial = false) {
  vesk::TColecaoVeskItem colecao(vesk, fonte);
  auto item = vesk::TVeskItem::Create(vesk, fonte);
  colecao.DefineImportacao(true);
  colecao.DefineModoLista(1);
  colecao.DefineInterativo(false);
  long gravados = 0;
  for (long b = 0; b < beneficiarios; ++b)
    for (const char* c : codigos) {
      item->Limpa();
      item->ItemJudicial = judicial ? 1 : 0;
      item->Beneficiario().AtribuiNi(Cpf(b));
      item->Beneficiario().Nome.CarregaNome(Nome(b));
      vesk::TCodigoRetencao& codigo = item->CodigoRetencao();
      codigo.DefineCodigo(c);
      codigo.Ano = "2009";
      codigo.DefineAnexo(judicial ? "2" : item->AnexoCodigo);
      fonte.ObtemCodigosRetencao().CarregaCodigo(codigo);
      for (int m = 1; m <= 12; ++m) {
        item->Rendimentos().Rendimento(m).AtribuiValor((1000 + b % 997) * 10000);
        item->Rendimentos().ImpostoRetido(m).AtribuiValor((100 + b % 89) * 10000);
        item->Rendimentos().PrevidenciaOficial(m).AtribuiValor(110 * 10000);
      }
      if (vesk::TColecaoVeskItem::Gravado(colecao.GravaItem(*item))) ++gravados;
    }
  colecao.DefineImportacao(false);
  colecao.AtualizaEstatisticas({});
  return gravados;
}

} // namespace benchvesk
