#pragma once
// What an archive must be before anything of it is written: the checks of
// its entries taken before unpacking (names the system would read as
// another file, sizes its bytes cannot hold), and the refusals told in the
// clerk's words.

#include "vesknet10/Registros.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesknet {

// The most an imploded stream of this many bytes can give back: one match
// of 518 bytes costs at least 22 bits.
std::uint64_t limiteExpansao(std::uint64_t comprimidos);

// Why the entry's stored name cannot be taken (empty when it can): no name,
// a name its length byte does not tell, a name with separators, control
// characters or a trailing blank or dot (which the system drops, naming
// another file), "." and "..".
QString motivoDoNome(const RegistroEntrada& entrada);
// The same for a name alone.
QString motivoDoNome(std::string_view nome);

// The name of a file of pasta (drive-letter path) that differs from nome
// only in case; empty when there is none (or it is nome itself).
std::string outroCaso(const std::string& pasta, const std::string& nome);

// "O arquivo X está danificado ou não foi gravado por este programa", with
// why after it when given; the run then fails (not a cancel).
void recusaDanificado(std::string_view arquivo, const QString& motivo = {});

// A stored name that the target folder holds in another case: which file
// it meant cannot be told, so nothing is unpacked; told, and the run fails.
void recusaOutroCaso(std::string_view arquivo, std::string_view nome, std::string_view pasta, std::string_view outro);

// The room needed and the room free, named (sizes in the clerk's units).
QString textoEspaco(std::uint64_t necessario, std::uint64_t livre, char unidade);
QString textoTamanho(std::uint64_t bytes);

} // namespace vesknet
