#pragma once
// Copies of the declaration template that the build lays into the data
// folder, with bytes changed the way a damaged disk or a bad copy would.

#include "support/TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace arquivosdanificados {

namespace fs = std::filesystem;

constexpr std::uint64_t kPagina = 8192;  // page size of the shipped databases

// The template in the data folder laid out by the build: SUITE_DIST_DIR when
// set, else the "dist" folder of the build tree this test belongs to.
inline fs::path modeloDeclaracao() {
  const char* nome = "VESK2010PD.FDB";
  if (const char* d = std::getenv("SUITE_DIST_DIR"); d && *d) {
    const fs::path p = fs::path(d) / "vesk2010" / "DADOS" / nome;
    if (fs::exists(p)) return p;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    const fs::path candidato = p / "dist" / "vesk2010" / "DADOS" / nome;
    if (fs::exists(candidato)) return candidato;
  }
  return {};
}

inline std::vector<unsigned char> le(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void grava(const fs::path& arquivo, const std::vector<unsigned char>& bytes) {
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void poe16(std::vector<unsigned char>& b, std::uint64_t em, unsigned v) {
  b.at(em) = static_cast<unsigned char>(v & 0xff);
  b.at(em + 1) = static_cast<unsigned char>((v >> 8) & 0xff);
}

inline void poe32(std::vector<unsigned char>& b, std::uint64_t em, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(em + static_cast<std::uint64_t>(i)) = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}

inline unsigned le16(const std::vector<unsigned char>& b, std::uint64_t em) { return b.at(em) | (b.at(em + 1) << 8); }

// The first page of `tipo` (the page-type byte) whose 16-bit field at
// `campo` (the relation) is at least `minimo`; 0 when there is none.
inline std::uint64_t primeiraPagina(const std::vector<unsigned char>& b, unsigned tipo, std::uint64_t campo,
                                    unsigned minimo) {
  for (std::uint64_t p = 1; (p + 1) * kPagina <= b.size(); ++p)
    if (b[p * kPagina] == tipo && le16(b, p * kPagina + campo) >= minimo) return p;
  return 0;
}

// The first user relation's pages: data (type 5, relation at 20) and index
// root (type 6, relation at 16). User relations are numbered from 128.
inline std::uint64_t paginaDeDados(const std::vector<unsigned char>& b) { return primeiraPagina(b, 5, 20, 128); }
inline std::uint64_t paginaRaizIndices(const std::vector<unsigned char>& b) { return primeiraPagina(b, 6, 16, 128); }

// Fills a page after its 16-byte standard header.
inline void rabisca(std::vector<unsigned char>& b, std::uint64_t pagina, unsigned char valor) {
  for (std::uint64_t i = pagina * kPagina + 16; i < (pagina + 1) * kPagina; ++i) b.at(i) = valor;
}

} // namespace arquivosdanificados
