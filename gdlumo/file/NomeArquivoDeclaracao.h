#pragma once
// Names and folders of the declaration files: "Lumo" + base year + "_" +
// CNPJ/CEI and prefix of the run's first establishment + part number (two
// digits up to 99) + "R" for a retification or "G" + ".dec"; on a diskette
// in the root of A: or B:, otherwise in the program's "Transmite" folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace gdlumo {

// "Lumo2009_" + the 16 characters of CNPJ/CEI and prefix.
std::string NomeBaseArquivo(int anoBase, std::string_view inscricaoPrefixo);

// The name without folder and extension.
std::string NomeArquivoDeclaracao(std::string_view nomeBase, int parte, bool retificacao);

// True when the name can be used as a file name in the target folder: no
// separators, drive colons, wildcards or control characters, not "." or
// "..".
bool NomeArquivoSeguro(std::string_view nome);

// A and B (either case) are diskette drives; any other letter writes to the
// delivery folder.
bool EhDriveDisquete(char letra);

// The folder the files of that drive letter go to.
std::filesystem::path PastaArquivoDeclaracao(char letra);

} // namespace gdlumo
