/*
 * Finds out whether a disk answers, asks the user for one when needed, and looks for entries in a
 * diskette's root or the delivery folder. Drive questions go to the platform's shared drive table,
 * with letters turned to upper case where the caller may pass either case. Both waiting loops rest
 * on DiscoPresente, and the existence checks rest on one directory count that stops as soon as
 * enough entries are found.
 */
#include "gdlumo/data/ugDrives.h"

#include "gdlumo/data/ugMensagens.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"

#include <system_error>

namespace gdlumo {
namespace fs = std::filesystem;

namespace {

bool ehLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool ehDisquete(char letra) { return maiuscula(letra) == 'A' || maiuscula(letra) == 'B'; }

// Wildcard match without regard to case, as the system's directory search
// does ("*.*" matches every name, with or without a point).
bool casa(std::string_view padrao, std::string_view nome) {
  if (padrao == "*.*") padrao = "*";
  size_t p = 0, n = 0, estrela = std::string_view::npos, marca = 0;
  while (n < nome.size()) {
    if (p < padrao.size() && (padrao[p] == '?' || platform::cp1252Upper(static_cast<unsigned char>(padrao[p])) ==
                                                         platform::cp1252Upper(static_cast<unsigned char>(nome[n])))) {
      ++p;
      ++n;
    } else if (p < padrao.size() && padrao[p] == '*') {
      // Remembers the star and the place in the name, letting the star match nothing at first.
      estrela = p++;
      marca = n;
    } else if (estrela != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes behind it. With
      // "*.dec" and "a.b.dec", the first point leads to a mismatch at "b", and the star grows
      // until it covers "a.b".
      p = estrela + 1;
      n = ++marca;
    } else {
      return false;
    }
  }
  while (p < padrao.size() && padrao[p] == '*') ++p;
  // The name is used up; what remains of the pattern after trailing stars must be nothing.
  return p == padrao.size();
}

// Entries of a folder matching the pattern and admitted by the attributes.
int contaEntradas(const fs::path& pasta, std::string_view padrao, int atributos, int bastam) {
  // A pattern naming another folder would leave the search folder.
  if (padrao.empty() || padrao.find_first_of("/\\") != std::string_view::npos || padrao == "." || padrao == "..")
    return 0;
  int achadas = 0;
  std::error_code ec;
  // Counting ends at bastam, so a caller asking for mere existence does not read a whole folder.
  // An error also ends it, with the entries found so far; a folder that cannot be opened gives 0.
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim && achadas < bastam; it.increment(ec)) {
    std::string nome = platform::utf8ToCp1252(it->path().filename().string());
    // A separate error code keeps one entry whose type cannot be read from ending the whole
    // search; such an entry is not taken for a folder.
    std::error_code tipo;
    if (it->is_directory(tipo) && !(atributos & Atributo::Pasta)) continue;
    if (!nome.empty() && nome.front() == '.' && !(atributos & Atributo::Oculto)) continue;
    if (casa(padrao, nome)) ++achadas;
  }
  return achadas;
}

// Empty when the drive is absent or has no disk.
fs::path raizDrive(char letra) {
  auto& tabela = platform::DriveTable::instance();
  return tabela.ready(maiuscula(letra)) ? tabela.folderOf(maiuscula(letra)) : fs::path();
}

fs::path pastaDe(char letra) { return ehDisquete(letra) ? raizDrive(letra) : ObtemPastaEntrega(); }

// Any answer other than Ok counts as a refusal.
bool confirmaOk(const std::string& texto) {
  platform::MessageRequest r;
  r.text = platform::cp1252ToQString(texto);
  r.type = platform::DialogType::Information;
  r.buttons = platform::Button::Ok | platform::Button::Cancel;
  return platform::dialogs().message(r) == platform::Result::Ok;
}

} // namespace

fs::path ObtemPastaEntrega() { return platform::resolveNoCase(platform::programFolder() / "Transmite"); }

fs::path PastaProcuraDeclaracao() {
  if (DiscoPresente('A')) return platform::DriveTable::instance().folderOf('A');
  const fs::path entrega = ObtemPastaEntrega();
  std::error_code ec;
  // With the error code overload, a failing check leads on to C: instead of throwing.
  if (fs::is_directory(entrega, ec)) return entrega;
  return platform::DriveTable::instance().folderOf('C');
}

void ListaDrivesDisponiveis(std::vector<std::string>& drives) {
  auto& tabela = platform::DriveTable::instance();
  drives.clear();
  for (char letra : {'A', 'B'})
    if (tabela.typeOf(letra) == platform::DriveType::Removable) drives.emplace_back(1, letra);
  if (tabela.typeOf('C') == platform::DriveType::Fixed) drives.emplace_back("C");
}

std::int64_t ObtemTamanhoDisco(char letra) {
  if (!ehLetra(letra)) return 0;
  auto total = platform::DriveTable::instance().totalSpace(maiuscula(letra));
  // -1 keeps "no disk" apart from a disk reporting 0 bytes, which still counts as present.
  return total ? static_cast<std::int64_t>(*total) : -1;
}

// The letter test is needed because ObtemTamanhoDisco gives 0 for a non-letter, which would pass
// as present.
bool DiscoPresente(char letra) { return ehLetra(letra) && ObtemTamanhoDisco(letra) >= 0; }

// Looks before asking, so a disk already in place raises no message.
bool AguardaDisquete(char letra) {
  const std::string pedido = "Disquete com problema ou n\xE3o h\xE1 disquete no drive " + std::string(1, letra) + ":";
  for (;;) {
    if (DiscoPresente(letra)) return true;
    // The second question appears only after a refusal of the first; declining to interrupt goes
    // round the loop again.
    if (!confirmaOk(pedido) && ConfirmaInterrupcao()) return false;
  }
}

// Unlike AguardaDisquete, it asks before looking, since the previous volume may still be in the
// drive and would answer.
bool SolicitaDisquete(char letra, int volume) {
  const std::string pedido =
      "Insira o disquete # " + std::to_string(volume) + "\r" + "no drive " + std::string(1, letra) + ":";
  for (;;) {
    if (!confirmaOk(pedido) && ConfirmaInterrupcao()) return false;
    if (DiscoPresente(letra)) return true;
  }
}

bool ExisteArquivoDeclaracao(char letra, int atributos) {
  if (ehDisquete(letra)) return contaEntradas(raizDrive(letra), "*.*", atributos, 1) > 0;
  return contaEntradas(ObtemPastaEntrega(), "*.dec", atributos, 1) > 0;
}

bool ContemVariosArquivos(char letra, int atributos) {
  fs::path raiz = raizDrive(letra);
  // Counting stops at 2, enough to tell one entry from several. The empty path of an absent disk
  // is caught before the search.
  return !raiz.empty() && contaEntradas(raiz, "*.*", atributos, 2) >= 2;
}

bool ExisteArquivo(char letra, int atributos, std::string_view nome) {
  fs::path pasta = pastaDe(letra);
  return !pasta.empty() && contaEntradas(pasta, nome, atributos, 1) > 0;
}

} // namespace gdlumo
