/*
 * Fills the three work tables with the part of the stored declaration that was chosen for
 * resending. The work tables are opened exclusively and emptied, then the responsible row, the
 * chosen establishments and their links are found by key and copied. Establishments and links are
 * written inside transactions, and a refusal returns before either commit.
 */
#include "gdlumo/ui/gravacao/SelecaoRetificacao.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/ugMensagens.h"
#include "platform/table/Table.h"

namespace gdlumo {

namespace {

using platform::table::Table;

// The current row of `origem` appended to `destino`, field by field in
// order (the work tables have the stored tables' structure).
void copiaLinha(Table& origem, Table& destino) {
  // Fields are paired by position, not by name, and carried as text, so both tables must keep the
  // same field order. The post may raise KeyViolation, which the link copy below relies on.
  destino.insert();
  const int n = std::min(origem.fieldCount(), destino.fieldCount());
  for (int i = 0; i < n; ++i) destino.field(i).setAsString(origem.field(i).asString());
  destino.post();
}

} // namespace

bool CopiaSelecao(TdmDadosResp& dados, const TSelecaoRetificacao& selecao) {
  const auto& banco = dados.banco();
  Table resp(banco, "bd8resp"), emp(banco, "Bd8emp"), vinc(banco, "Bd8vinc");
  Table te8Resp(banco, "Te8resp"), te8Emp(banco, "Te8emp"), te8Vinc(banco, "Te8vinc");
  resp.open();
  emp.open();
  vinc.open();
  for (Table* t : {&te8Resp, &te8Emp, &te8Vinc}) {
    t->open(platform::table::OpenMode::Exclusive);
    // All three: a second pass over the pages must not leave a second
    // responsible row behind.
    t->emptyTable();
  }

  resp.first();
  // With no responsible row stored, the work table stays empty and the copy goes on.
  if (!resp.eof()) copiaLinha(resp, te8Resp);

  te8Emp.startTransaction();
  te8Vinc.startTransaction();
  for (const TEstabelecimentoRetificado& e : selecao.estabelecimentos) {
    if (!e.escolhido) continue;
    if (!emp.findKey({e.AnBase, e.CoCgcCeiEstabelecimento, e.NuPrefixoEstabelecimento})) {
      MostraMensagemCodigo("1925");
      return false;
    }
    copiaLinha(emp, te8Emp);
    for (const TVinculoRetificado& v : e.vinculos) {
      // The values go by position, and their order differs from the struct's: CoCgcVinculado comes
      // before InInscrEstabelecimento here.
      if (!vinc.findKey({e.AnBase, e.CoCgcCeiEstabelecimento, e.NuPrefixoEstabelecimento, v.CoPisPasepEmpregado,
                         v.DaAdmissaoEmpregado, v.NoEmpregado, v.NuSequencialRegistro, v.CoCgcVinculado,
                         v.InInscrEstabelecimento, v.DaDesligamentoEmpregado, v.CoCbo})) {
        MostraMensagemCodigo("1925");
        return false;
      }
      try {
        copiaLinha(vinc, te8Vinc);
      } catch (const platform::table::KeyViolation&) {
        // Drops the row whose post was refused, so no unfinished insert is left pending.
        te8Vinc.cancel();
        MostraMensagemCodigo("1926");
        return false;
      }
    }
  }
  te8Emp.commit();
  te8Vinc.commit();
  return true;
}

} // namespace gdlumo
