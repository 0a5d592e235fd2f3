/*
 * Composes the declaration file's name from year, establishment key, part and kind, and picks its
 * folder by drive letter.
 */
#include "gdlumo/file/NomeArquivoDeclaracao.h"

#include "gdlumo/data/ugDrives.h"
#include "gdlumo/file/RegistrosDeclaracao.h"
#include "platform/files/Drives.h"

namespace gdlumo {

std::string NomeBaseArquivo(int anoBase, std::string_view inscricaoPrefixo) {
  // The key always fills 16 characters: a longer one is cut, a shorter one leaves blanks in the
  // name.
  return "Lumo" + std::to_string(anoBase) + "_" + TextoColuna(inscricaoPrefixo, 16);
}

std::string NomeArquivoDeclaracao(std::string_view nomeBase, int parte, bool retificacao) {
  // Part 7 of a retification ends in "07R"; part 100 keeps its three digits.
  return std::string(nomeBase) + (parte < 10 ? "0" : "") + std::to_string(parte) + (retificacao ? "R" : "G");
}

bool NomeArquivoSeguro(std::string_view nome) {
  if (nome.empty() || nome == "." || nome == "..") return false;
  for (unsigned char c : nome)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  return true;
}

bool EhDriveDisquete(char letra) { return letra == 'A' || letra == 'B' || letra == 'a' || letra == 'b'; }

std::filesystem::path PastaArquivoDeclaracao(char letra) {
  if (EhDriveDisquete(letra))
    return platform::DriveTable::instance().folderOf(static_cast<char>(letra & ~0x20));
  return ObtemPastaEntrega();
}

} // namespace gdlumo
