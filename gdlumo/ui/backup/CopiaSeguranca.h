#pragma once
// Names and places of the backup of the declaration tables: the archive's
// title and default name, the folder the backup proposes, the name that skips
// the table upgrade, and the drive an archive is written to.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdlumo {

// The three declaration tables, as their files are named ("bd8emp" ...).
const std::vector<std::string>& TabelasDeclaracao();

// "Lumo" + base year: the title written into an archive and the only one a
// restore accepts.
std::string TituloCopia();
// The program's data folder.
std::filesystem::path PastaDadosCopia();
// The data folder followed by "Lumo" + base year + "_backup.bkp".
std::filesystem::path ArquivoCopiaPadrao();
// The folder the backup's save dialog opens in: the folder of the last
// archive this run wrote, unless it is in the data folder; else the home
// folder. Never the data folder, which the archive is meant to survive.
std::filesystem::path PastaPropostaCopia();
void LembraPastaCopia(const std::filesystem::path& pasta);
// "Lumo" + base year + "_noupdate.bkp": an archive of that exact name (case
// included) is restored without the table upgrade.
std::string NomeSemAtualizacao();

// The engine's work list: the data folder followed by "bd8emp.*",
// "bd8vinc.*" and "bd8resp.*".
std::vector<std::string> ListaCopia();

// The table ("bd8emp" ...) whose file the name is ("Bd8Emp.DB" included);
// nullopt for any other name.
std::optional<std::string> TabelaDoArquivo(std::string_view nome);
// The name matches a mask of the work list ("bd8emp.px", "BD8VINC"): a file
// of one of the three tables, whether or not it is the table itself.
bool ArquivoDasTabelas(std::string_view nome);

// The drive an archive goes to: a letter of the drive table, or the file
// system of the folder itself when no drive holds it.
struct UnidadeCopia {
  std::optional<char> letra;
  std::filesystem::path pasta;

  static UnidadeCopia DoArquivo(const std::filesystem::path& arquivo);
  // A disk answers (a diskette drive whose disk is out does not).
  bool Pronta() const;
  // Free bytes; 0 when no disk answers.
  std::uint64_t EspacoLivre() const;
};

// The volume size for the free space of a disk: the free space less 20,000
// bytes, at most 2,000,000,000.
std::int32_t TamanhoVolume(std::uint64_t espacoLivre);

} // namespace gdlumo
