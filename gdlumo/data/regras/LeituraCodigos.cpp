/*
 * Holds one transaction per code table between construction and destruction. The constructor
 * records in `abertas_` just the tables whose transaction it started, and the destructor ends
 * those and no others.
 */
#include "gdlumo/data/regras/LeituraCodigos.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"

namespace gdlumo {

LeituraCodigos::LeituraCodigos() {
  TdmGDLumo& dm = regras::Tabelas();
  dm_ = &dm;
  Table* tabelas[] = {&dm.taMunicipio, &dm.taUF,     &dm.taFaixaCEP,     &dm.taCNAE,       &dm.taNatJu,
                      &dm.taNacionalidade, &dm.taInstrucao, &dm.taAdmissao, &dm.taRaca,   &dm.taCBO,
                      &dm.taTpVinc,    &dm.taDesl,   &dm.taSalario,      &dm.TaAfastamento, &dm.taDeficiente,
                      &dm.tbSindic,    &dm.tbEmpreg, &dm.tbTrab,         &dm.tbPisInval};
  for (Table* tabela : tabelas) {
    // A transaction already running belongs to someone else; recording it would make the
    // destructor commit it too early.
    if (!tabela->active() || tabela->inTransaction()) continue;
    try {
      tabela->startTransaction();
      abertas_.push_back(tabela);
    } catch (const platform::table::TableError&) {
      // Held by another connection: its searches lock as usual.
    }
  }
}

LeituraCodigos::~LeituraCodigos() {
  if (dmGDLumo() != dm_) return;  // the module and its tables are gone
  for (Table* tabela : abertas_) {
    // Skips a table closed, or whose transaction was ended, during the stretch.
    if (!tabela->active() || !tabela->inTransaction()) continue;
    try {
      tabela->commit();
    } catch (const platform::table::TableError&) {
      // Nothing may leave a destructor: an escaping exception would terminate the program.
      try {
        tabela->rollback();
      } catch (const platform::table::TableError&) {
        // Closing the table ends the transaction.
      }
    }
  }
}

} // namespace gdlumo
