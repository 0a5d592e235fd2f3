#pragma once
// Structures of the work tables that the program creates at run time in the
// database folder: the consistency log, the protocol tables of the file
// writer, the structure-fault table of the file checker and the import
// report table. (The Te8 copies of the declaration tables take the
// structures of their Bd8 counterparts, see TabelasEstrutura.h.)
#include "platform/table/Database.h"
#include "platform/table/TableTypes.h"

#include <string_view>

namespace gdlumo {

const platform::table::TableStructure& EstruturaTe8ErrWa(); // consistency log, no index
const platform::table::TableStructure& EstruturaTe8ProID(); // one row per file written
const platform::table::TableStructure& EstruturaTe8ProES(); // one row per establishment record written
const platform::table::TableStructure& EstruturaTe8Stru();  // structure faults of a file
const platform::table::TableStructure& EstruturaTE8Imp();   // import report

// Creates the table afresh (replacing one of that name) in the database.
void CriaTabelaTrabalho(const platform::table::Database& banco, std::string_view nome,
                        const platform::table::TableStructure& estrutura);

} // namespace gdlumo
