#pragma once
// The start-up check of the data folder: the 25 table files the program
// cannot run without, and the rebuild of the indexes that went missing (the
// index lives inside its table's file; an index that is not there is rebuilt
// before the first window opens).
#include "platform/table/Database.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace gdlumo {

// The table files, in the order they are tested.
extern const std::array<std::string_view, 25> kTabelasObrigatorias;

struct IndiceInicial {
  std::string_view arquivo; // "BD8EMP.PX": the table is the part before the point + ".DB"
  std::string_view nome;
  std::string_view campos;
  unsigned opcoes;
};

// The indexes checked at start, in order (bd8resp and tbUfCep have none).
extern const std::array<IndiceInicial, 25> kIndicesIniciais;

// True when every table file exists; false at the first missing one, before
// any index is looked at. Missing indexes are rebuilt on the way; a rebuild
// that fails shows its own warning and the check goes on.
bool VerificaTabelas(const std::filesystem::path& pastaDados);

// Rebuilds one index on the tables of the data folder; true when added.
bool RecriaIndiceInicial(const std::filesystem::path& pastaDados, std::string_view tabelaIndice,
                         std::string_view nomeIndice, std::string_view campos, unsigned opcoes);

} // namespace gdlumo
