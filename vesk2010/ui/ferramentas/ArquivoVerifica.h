#pragma once
// Verifica.xml in the data folder: the rows of the last pending-issues run,
// an XML document of our own in CP1252 (windows-1252), one empty element per
// row with the list's five fields as attributes:
//
//   <?xml version="1.0" encoding="windows-1252"?>
//   <Verifica>
//   <Linha DESCRICAO="01Nome inválido" A_QUEM_PERTENCE="1" QUEM_EH="12"
//          GRAVIDADE="1" OBJETO="21"/>
//   </Verifica>
//
// DESCRICAO keeps its first 160 characters, as the list's field does; the
// keys are kept whole (a formatted CNPJ is longer than the list's 12), so
// that a row read back still leads to its field.

#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/trabalho/PastaDados.h"

#include <filesystem>
#include <vector>

namespace vesk {

inline constexpr std::size_t TamanhoDescricaoPendencia = 160;

// The file of the data folder, once the door's gate let through (empty
// while it keeps the folder shut).
std::filesystem::path ArquivoVerifica();
// Writes the rows whole through the data folder's door: the old list stays
// when they cannot be.
TPastaDados::TResposta GravaListaVerifica(const std::vector<LinhaPendencia>& linhas);

} // namespace vesk
