/*
 * Builds the path of DADOS and, from it, that of TEMP, anew at each call.
 */
#include "vesk2010/model/trabalho/RaizDados.h"

#include "platform/files/Paths.h"

namespace vesk {

std::filesystem::path DiretorioDados() { return platform::dataFolder("DADOS"); }
std::filesystem::path DiretorioTemporario() { return platform::resolveNoCase(DiretorioDados() / "TEMP"); }

} // namespace vesk
