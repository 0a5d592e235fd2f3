#pragma once
// Structure copies of tables and the rebuild of one index, as the loaders,
// the wizards and the index-rebuild window use them.
#include "platform/table/Database.h"
#include "platform/table/TableTypes.h"

#include <string>
#include <string_view>

namespace gdlumo {

// Index options of RecriaIndice (a set of bits).
enum OpcaoIndice : unsigned {
  ixPrimary = 1u << 0,
  ixCaseInsensitive = 1u << 1,
};

// Creates table `destino` (replacing one of that name) in the database
// folder with the fields of `origem` and, when asked, its indexes; the new
// table is empty. Errors (missing source, table in use) reach the caller.
void CriaTabelaPelaEstrutura(std::string_view origem, std::string_view destino, std::string_view pastaBanco,
                             bool comIndices);

// The same in a database given by its name ("GDLUMO") or folder; false
// instead of an exception when anything fails.
bool CopiaEstruturaTabela(std::string_view origem, std::string_view destino, std::string_view banco,
                          bool comIndices);

// Rebuilds one index of a table of "GDLUMO" with exclusive access (the
// database name is not used). `tabelaIndice` is the table's index file name,
// "BD8EMP.PX", from which the table "BD8EMP.DB" is taken; `campos` is
// "A;B;C". A table in use is reported in a warning and answers false.
bool RecriaIndice(std::string_view nomeBanco, std::string_view tabelaIndice, std::string_view nomeIndice,
                  unsigned opcoes, std::string_view campos);

// The same on the tables of the given database (the start-up check works on
// the data folder before any data module exists).
bool RecriaIndiceEm(const platform::table::Database& banco, std::string_view tabelaIndice,
                    std::string_view nomeIndice, unsigned opcoes, std::string_view campos);

} // namespace gdlumo
