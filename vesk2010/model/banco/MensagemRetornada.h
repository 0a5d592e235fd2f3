#pragma once
// Failures of the database engine told in the program's words: a read or a
// write of a database file that the system refused names the file and the
// cause before the engine's own text ("Mensagem retornada: ..."). The files
// the program writes itself are told in the same words.

#include "platform/firebird/FbError.h"
#include "vesk2010/model/comum/CaminhoExibido.h"

#include <filesystem>
#include <string>

namespace vesk {

// The cause of a failed read or write of a database file, naming the file,
// ending with a blank; empty for any other failure of the engine. CP1252.
std::string CausaDoArquivo(const platform::fb::Error& erro);

// The cause of a failed write of a file the program makes or replaces
// (erroDoSistema: the errno of the failure), in the same words, naming the
// file, ending with a blank. CP1252.
std::string CausaDaGravacao(int erroDoSistema, const std::filesystem::path& arquivo);

// inicio (CP1252), ending with "Mensagem retornada: ", followed by the
// engine's text; the cause, when there is one, goes before "Mensagem
// retornada".
std::string MensagemRetornada(const std::string& inicio, const platform::fb::Error& erro);

} // namespace vesk
