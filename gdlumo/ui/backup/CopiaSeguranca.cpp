/*
 * Derives the names, folders and sizes a backup works with. The base year goes into the title and
 * archive names, and the table list feeds both the engine's masks and the tests on file names, so
 * the two agree on what belongs to a backup. The folder proposed comes from a value
 * LembraPastaCopia keeps for the run. UnidadeCopia asks the drive table when the folder has a
 * letter, and the file system otherwise.
 */
#include "gdlumo/ui/backup/CopiaSeguranca.h"

#include "gdlumo/file/ParametrosPrograma.h"
#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"

#include <QDir>

#include <algorithm>

namespace gdlumo {

namespace fs = std::filesystem;

namespace {

std::string minusculas(std::string_view texto) {
  std::string s(texto);
  for (auto& c : s) c = static_cast<char>(platform::cp1252Lower(static_cast<unsigned char>(c)));
  return s;
}

std::string ano() { return std::to_string(ParametrosPrograma().AnoBasePrograma); }

// DOS-style mask without regard to case; "*.*" and "name.*" also match a
// name without extension.
bool casa(std::string_view nome, std::string_view mascara) {
  const std::string n = minusculas(nome), m = minusculas(mascara);
  std::size_t i = 0, j = 0, estrela = std::string::npos, volta = 0;
  while (i < n.size()) {
    // A '*' in the mask is kept out of the literal comparison, so it acts as a wildcard even where
    // the name has that character.
    if (j < m.size() && (m[j] == '?' || (m[j] != '*' && m[j] == n[i]))) {
      ++i;
      ++j;
    } else if (j < m.size() && m[j] == '*') {
      estrela = j++;
      volta = i;
    } else if (estrela != std::string::npos) {
      // On a mismatch the last '*' takes one more character of the name and the rest of the mask
      // is tried again from there.
      j = estrela + 1;
      i = ++volta;
    } else {
      return false;
    }
  }
  while (j < m.size() && m[j] == '*') ++j;
  // For "bd8emp" against "bd8emp.*" the name ends with ".*" left over, which passes because the
  // name has no dot.
  return j == m.size() || (m.compare(j, std::string::npos, ".*") == 0 && n.find('.') == std::string::npos);
}

} // namespace

const std::vector<std::string>& TabelasDeclaracao() {
  static const std::vector<std::string> tabelas = {"bd8emp", "bd8vinc", "bd8resp"};
  return tabelas;
}

std::string TituloCopia() { return "Lumo" + ano(); }

fs::path PastaDadosCopia() { return platform::dataFolder("dados"); }

fs::path ArquivoCopiaPadrao() { return PastaDadosCopia() / ("Lumo" + ano() + "_backup.bkp"); }

namespace {

// Kept for the run; never freed, so nothing of it is left for the end of the
// process.
fs::path& ultimaPastaCopia() {
  static auto* pasta = new fs::path;
  return *pasta;
}

// The path is the folder or lies under it (by what they are on the disk).
bool dentro(const fs::path& caminho, const fs::path& pasta) {
  std::error_code ec;
  for (fs::path p = caminho; !p.empty(); p = p.parent_path()) {
    // A path that does not exist only sets ec and counts as no match, so the climb goes on to its
    // parents.
    if (fs::equivalent(p, pasta, ec)) return true;
    // The root is its own parent: without this the loop would not end.
    if (p == p.parent_path()) break;
  }
  return false;
}

} // namespace

fs::path PastaPropostaCopia() {
  std::error_code ec;
  const fs::path& ultima = ultimaPastaCopia();
  // The remembered folder may have been removed since, so it is tested again at each proposal.
  if (!ultima.empty() && fs::is_directory(ultima, ec) && !dentro(ultima, PastaDadosCopia())) return ultima;
  return QDir::homePath().toStdString();
}

void LembraPastaCopia(const fs::path& pasta) { ultimaPastaCopia() = pasta; }

std::string NomeSemAtualizacao() { return "Lumo" + ano() + "_noupdate.bkp"; }

std::vector<std::string> ListaCopia() {
  std::vector<std::string> lista;
  for (const auto& t : TabelasDeclaracao()) lista.push_back((PastaDadosCopia() / (t + ".*")).string());
  return lista;
}

std::optional<std::string> TabelaDoArquivo(std::string_view nome) {
  const std::string n = minusculas(nome);
  for (const auto& t : TabelasDeclaracao())
    if (n == t + ".db") return t;
  return std::nullopt;
}

bool ArquivoDasTabelas(std::string_view nome) {
  return std::any_of(TabelasDeclaracao().begin(), TabelasDeclaracao().end(),
                     [&](const std::string& t) { return casa(nome, t + ".*"); });
}

UnidadeCopia UnidadeCopia::DoArquivo(const fs::path& arquivo) {
  UnidadeCopia u;
  u.pasta = arquivo.parent_path();
  u.letra = platform::DriveTable::instance().letterOf(u.pasta);
  return u;
}

bool UnidadeCopia::Pronta() const {
  if (letra) return platform::DriveTable::instance().ready(*letra);
  std::error_code ec;
  return fs::is_directory(pasta, ec);
}

std::uint64_t UnidadeCopia::EspacoLivre() const {
  if (letra) return platform::DriveTable::instance().freeSpace(*letra).value_or(0);
  std::error_code ec;
  const auto info = fs::space(pasta, ec);
  // On failure fs::space fills its fields with the largest value, which would pass for a huge free
  // space if ec were not tested.
  return ec ? 0 : info.available;
}

std::int32_t TamanhoVolume(std::uint64_t espacoLivre) {
  constexpr std::uint64_t kLimite = 2'000'000'000;
  if (espacoLivre > kLimite) return static_cast<std::int32_t>(kLimite);
  // Exactly 2,000,000,000 free bytes give 1,999,980,000; one byte more takes the branch above and
  // gives 2,000,000,000.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(espacoLivre) - 20'000);
}

} // namespace gdlumo
