/*
 * Copies the official data files into a staging folder and folds the names in the listed columns
 * to plain upper-case ASCII on the way. PreparaDados picks the files and sends each one either to
 * a plain copy or to converte, which rewrites one column line by line through
 * NomeNaFormaDasRegras. A name that cannot be folded throws, and converte adds the file and line
 * to the message, so a bad name stops the run instead of passing through.
 */
#include "gdlumo/tables/DadosOficiais.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace gdlumo::tabelas {

namespace {

// U+00C0..U+00FF: the letter without its accent, upper case; empty for the
// two signs of the block (multiplication, division) and the thorns.
constexpr const char* kLatin1[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // C0-CF
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "",  "SS", // D0-DF
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // E0-EF
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "",  "Y",  // F0-FF
};

[[noreturn]] void semForma(std::string_view nome) {
  throw std::runtime_error("no plain form for the name \"" + std::string(nome) + "\"");
}

// The next code point of a UTF-8 text; advances i. Malformed bytes throw.
char32_t proximo(std::string_view t, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
  unsigned char c = b(i);
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // A sequence cut short by the end of the text is refused here, before the loop below could read
  // past it.
  if (extra < 0 || i + static_cast<size_t>(extra) >= t.size()) semForma(t);
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // bytes to follow. C3 A3 gives 3, then 3 * 64 + 0x23 = 0xE3.
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) semForma(t);
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// Empty cells are kept, also at the end of the line: "a\t\tb\t" gives four cells. Joining them
// again with tabs therefore restores the line.
std::vector<std::string> celulas(const std::string& linha) {
  std::vector<std::string> out;
  for (size_t inicio = 0;;) {
    size_t tab = linha.find('\t', inicio);
    out.push_back(linha.substr(inicio, tab == std::string::npos ? std::string::npos : tab - inicio));
    if (tab == std::string::npos) return out;
    inicio = tab + 1;
  }
}

const ColunaNome* colunaDe(const std::string& arquivo) {
  for (const auto& c : kColunasNome)
    if (c.arquivo == arquivo) return &c;
  return nullptr;
}

void converte(const std::filesystem::path& de, const std::filesystem::path& para, std::string_view campo) {
  std::ifstream in(de, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + de.string());
  std::ofstream out(para, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + para.string());
  // Negative until the header line, the first that is neither empty nor a # comment, has told
  // which column to convert.
  long coluna = -1;
  long numero = 0;
  for (std::string linha; std::getline(in, linha);) {
    ++numero;
    bool cr = !linha.empty() && linha.back() == '\r';
    if (cr) linha.pop_back();
    if (!linha.empty() && linha[0] != '#') {
      auto cells = celulas(linha);
      if (coluna < 0) {
        for (size_t k = 0; k < cells.size(); ++k)
          if (cells[k] == campo) coluna = static_cast<long>(k);
        if (coluna < 0) throw std::runtime_error(de.string() + ": no field " + std::string(campo));
      } else if (static_cast<size_t>(coluna) < cells.size()) {
        try {
          cells[static_cast<size_t>(coluna)] = NomeNaFormaDasRegras(cells[static_cast<size_t>(coluna)]);
        } catch (const std::runtime_error& e) {
          // The line number counts comments and empty lines too, so it matches what an editor
          // shows.
          throw std::runtime_error(de.string() + ":" + std::to_string(numero) + ": " + e.what());
        }
        linha.clear();
        for (size_t k = 0; k < cells.size(); ++k) linha += (k ? "\t" : "") + cells[k];
      }
    }
    out << linha << (cr ? "\r\n" : "\n");
  }
  // A write error, such as a full disk, may surface only at this flush; the destructor would drop
  // it silently.
  if (!out.flush()) throw std::runtime_error("cannot write " + para.string());
}

} // namespace

std::string NomeNaFormaDasRegras(std::string_view nome) {
  std::string plano;
  for (size_t i = 0; i < nome.size();) {
    char32_t cp = proximo(nome, i);
    // Apostrophes, grave and acute signs become blanks, so "D'Oeste" ends as "D OESTE".
    if (cp == '\'' || cp == '`' || cp == U'\u2018' || cp == U'\u2019' || cp == U'\u00B4') {
      plano += ' ';
    } else if (cp >= 0xC0 && cp <= 0xFF) {
      const char* letra = kLatin1[cp - 0xC0];
      if (!*letra) semForma(nome);
      plano += letra;
    } else if (cp >= 0x20 && cp <= 0x7E && cp != '"') {
      char c = static_cast<char>(cp);
      plano += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    } else {
      semForma(nome);
    }
  }
  // One blank between words, none at either end.
  std::string out;
  // Runs after the folding, because a blank made from an apostrophe can stand next to a real one:
  // "D' Oeste" has two by now and keeps one.
  for (char c : plano) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void PreparaDados(const std::filesystem::path& origem, const std::filesystem::path& destino) {
  std::filesystem::create_directories(destino);
  for (const auto& entrada : std::filesystem::directory_iterator(origem)) {
    // Subfolders are not entered, and the extension must be .txt in lower case.
    if (!entrada.is_regular_file() || entrada.path().extension() != ".txt") continue;
    const auto nome = entrada.path().filename();
    if (const auto* coluna = colunaDe(nome.string()))
      converte(entrada.path(), destino / nome, coluna->campo);
    else
      std::filesystem::copy_file(entrada.path(), destino / nome, std::filesystem::copy_options::overwrite_existing);
  }
}

} // namespace gdlumo::tabelas
