#pragma once
// Diskette drives and the delivery folder. A declaration file goes either to
// a diskette in A: or B:, or to the folder "Transmite" of the program folder,
// from which the transmission window takes it. The drive letter selects the
// target: 'A' and 'B' the root of that diskette drive, any other letter the
// delivery folder. Drives come from the platform's drive table.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gdlumo {

// Attribute bits of a directory search. Plain files are always found; hidden
// entries (names beginning with '.') and folders only when their bit is in
// the mask.
namespace Atributo {
constexpr int SomenteLeitura = 0x01;
constexpr int Oculto = 0x02;
constexpr int Sistema = 0x04;
constexpr int Volume = 0x08;
constexpr int Pasta = 0x10;
constexpr int Arquivo = 0x20;
constexpr int Qualquer = 0x3F;
} // namespace Atributo

// The program folder followed by "Transmite".
std::filesystem::path ObtemPastaEntrega();

// Where a dialog that looks for a declaration file opens: the root of A:
// when a disk answers there; else the delivery folder, where the program
// records its files, once it exists; else the root of C:.
std::filesystem::path PastaProcuraDeclaracao();

// Empties the list and adds "A" and "B" when removable and "C" when fixed.
void ListaDrivesDisponiveis(std::vector<std::string>& drives);

// True when a disk in the drive answers; a non-letter is false.
bool DiscoPresente(char letra);
// Size of the disk in bytes; 0 for a non-letter, -1 when no disk answers.
std::int64_t ObtemTamanhoDisco(char letra);

// Waits for a disk, asking again until one answers (true) or the user gives
// up through Cancel and "Deseja interromper?" (false).
bool AguardaDisquete(char letra);
// Asks for diskette number volume (at least once) until one answers.
bool SolicitaDisquete(char letra, int volume);

// A, B: any entry in the root of the drive; others: any "*.dec" in the
// delivery folder.
bool ExisteArquivoDeclaracao(char letra, int atributos);
// At least two entries in the root of the drive.
bool ContemVariosArquivos(char letra, int atributos);
// The name (wildcards '*' and '?' allowed, no folders) in the root of A: or
// B:, or for other letters in the delivery folder.
bool ExisteArquivo(char letra, int atributos, std::string_view nome);

} // namespace gdlumo
