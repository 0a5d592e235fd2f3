#pragma once
// Where the data folder is, for the door (TPastaDados) and the gate's own
// machinery beside it in this folder alone: the gate's judgement of the
// restores' work folders cannot ask the gate. Code anywhere else reaches
// the data folder through the door; the DataFolderDoor test sees to it.

#include <filesystem>

namespace vesk {

std::filesystem::path DiretorioDados();       // program folder + DADOS
std::filesystem::path DiretorioTemporario();  // program folder + DADOS/TEMP

} // namespace vesk
