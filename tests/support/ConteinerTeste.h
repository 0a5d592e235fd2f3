#pragma once
// Containers of the packing library taken apart and put back together, for
// tests that need an archive the library would never write: entries renamed,
// appended or resized, the volume header's fields changed, with the end
// offsets, the CRCs and the header record's own CRC still right. Pieces of
// any content come from the library's own packing (Comprimir), so nothing
// here compresses. Long record forms only (the containers of this year).
//
// Also: a folder's picture (every entry, with its bytes) to compare a folder
// byte for byte before and after.

#include "platform/files/Drives.h"
#include "support/TestSupport.h"
#include "vesknet10/Vesknet10.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

namespace conteiner_detalhe {

inline std::uint64_t leLE(std::string_view s, std::size_t off, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(off + static_cast<std::size_t>(i)));
  return v;
}

inline void gravaLE(std::string& s, std::size_t off, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i, v >>= 8) s.at(off + static_cast<std::size_t>(i)) = static_cast<char>(v & 0xFF);
}

inline std::uint32_t crc32(std::string_view t) {
  const std::uint32_t tamanho = static_cast<std::uint32_t>(t.size());
  const std::uint32_t inicio = 0xFFFFFFFFu;
  return ~CalculaCRC32(reinterpret_cast<const std::uint8_t*>(t.data()), &tamanho, &inicio);
}

} // namespace conteiner_detalhe

struct Conteiner {
  static constexpr std::size_t kRegistro = 376, kVolume = 31, kEntrada = 55;

  struct Peca {
    std::string entrada;  // the 55-byte record
    std::string dados;    // the imploded data

    std::string nome() const { return std::string(entrada.data() + 1, static_cast<unsigned char>(entrada[0])); }
    // Any bytes, any length (up to the 32 of the field): the length byte
    // says them, a zero follows when there is room.
    void nomeia(std::string_view nome) {
      entrada[0] = static_cast<char>(nome.size());
      std::string campo(nome.substr(0, 32));
      campo.resize(32, '\0');
      entrada.replace(1, 32, campo);
    }
    std::uint64_t tamanho() const { return conteiner_detalhe::leLE(entrada, 35, 8); }
    void defineTamanho(std::uint64_t n) { conteiner_detalhe::gravaLE(entrada, 35, n, 8); }
    bool continuado() const { return entrada[33] != 0; }
  };

  std::string registro;  // the header record of a delivery file; empty in a backup
  std::string volume;    // the 31-byte volume header
  std::vector<Peca> pecas;

  static Conteiner Le(const std::string& z) {
    Conteiner c;
    std::size_t pos = 0;
    if (z.starts_with("VESK")) {
      c.registro = z.substr(0, kRegistro);
      pos = kRegistro;
    }
    c.volume = z.substr(pos, kVolume);
    pos += kVolume;
    while (pos + kEntrada <= z.size()) {
      Peca p;
      p.entrada = z.substr(pos, kEntrada);
      const std::size_t fim = static_cast<std::size_t>(conteiner_detalhe::leLE(p.entrada, 47, 8));
      EXPECT_GE(fim, pos + kEntrada);
      p.dados = z.substr(pos + kEntrada, fim - pos - kEntrada);
      pos = fim;
      c.pecas.push_back(std::move(p));
    }
    return c;
  }

  std::uint64_t total() const { return conteiner_detalhe::leLE(volume, 19, 8); }
  void defineTotal(std::uint64_t t) { conteiner_detalhe::gravaLE(volume, 19, t, 8); }
  // The total of what the pieces hold, as the library writes it.
  void somaTotal() {
    std::uint64_t t = 0;
    for (const Peca& p : pecas) t += p.tamanho();
    defineTotal(t);
  }
  std::uint16_t numeroVolume() const { return static_cast<std::uint16_t>(conteiner_detalhe::leLE(volume, 12, 2)); }
  void defineNumeroVolume(std::uint16_t n) { conteiner_detalhe::gravaLE(volume, 12, n, 2); }
  void defineMaisVolumes(bool mais) { volume[18] = mais ? 1 : 0; }

  // The header record's own CRC (bytes 364-373) for the file's name.
  void carimba(std::string_view nomeArquivo) {
    std::string nome(nomeArquivo);
    for (char& ch : nome)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    char numero[16];
    std::snprintf(numero, sizeof numero, "%010u", conteiner_detalhe::crc32(nome + registro.substr(0, 364)));
    registro.replace(364, 10, numero);
  }

  std::string Monta() const {
    std::string z = registro + volume;
    for (Peca p : pecas) {
      conteiner_detalhe::gravaLE(p.entrada, 47, z.size() + kEntrada + p.dados.size(), 8);
      z += p.entrada + p.dados;
    }
    return z;
  }

  // A delivery file of an earlier year (tag "VESK98": a 217-byte record,
  // short records) holding these pieces, each a whole stream.
  static std::string Legado(const std::vector<Peca>& pecas) {
    std::string z = "VESK98";
    z.resize(217, ' ');
    std::uint64_t total = 0;
    for (const Peca& p : pecas) total += p.tamanho();
    std::string v("\x06WQHCMP\0", 8);
    v += std::string(4, '\0');                    // filler
    v += std::string("\x01\0", 2);                 // volume 1
    v += std::string(4, '\0');                    // no key
    v += '\0';                                    // no more volumes
    v += std::string(4, '\0');
    conteiner_detalhe::gravaLE(v, 19, total, 4);
    v += std::string(4, '\0');
    conteiner_detalhe::gravaLE(v, 23, 2000, 4);
    z += v;
    for (const Peca& p : pecas) {
      std::string e = p.entrada.substr(0, 35);  // name, continued, reserved
      e += std::string(12, '\0');
      conteiner_detalhe::gravaLE(e, 35, p.tamanho(), 4);
      conteiner_detalhe::gravaLE(e, 39, conteiner_detalhe::leLE(p.entrada, 43, 4), 4);
      conteiner_detalhe::gravaLE(e, 43, z.size() + e.size() + p.dados.size(), 4);
      z += e + p.dados;
    }
    return z;
  }

  // A piece holding this content, packed by the library in a folder of its
  // own on drive C: (pastaC is the drive's local folder), under this name.
  static Peca PecaDe(const std::filesystem::path& pastaC, std::string_view nome, std::string_view conteudo) {
    namespace fs = std::filesystem;
    const fs::path pasta = pastaC / "peca-teste";
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    writeFile(pasta / "CONTEUDO", conteudo);
    std::string arquivo = "C:\\peca-teste\\CONTEUDO";
    EXPECT_EQ(AdicionaArquivo(arquivo.data()), 1);
    EXPECT_EQ(Comprimir("C:\\peca-teste\\P.CMP", nullptr), 1);
    Conteiner c = Le(readFile(pasta / "P.CMP"));
    fs::remove_all(pasta);
    EXPECT_EQ(c.pecas.size(), 1u);
    Peca p = c.pecas.at(0);
    p.nomeia(nome);
    return p;
  }
};

// Every entry below a folder (hidden ones too), a file with its bytes, a
// folder with its mode, a link with its target: equal pictures are equal
// folders, byte for byte.
inline std::map<std::string, std::string> RetratoPasta(const std::filesystem::path& pasta) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> r;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = fs::relative(it->path(), pasta).string();
    struct stat st {};
    ::lstat(it->path().c_str(), &st);
    const std::string modo = " modo " + std::to_string(st.st_mode & 07777);
    if (it->is_symlink()) r[nome] = "-> " + fs::read_symlink(it->path()).string();
    else if (it->is_directory()) r[nome + "/"] = modo;
    else r[nome] = readFile(it->path()) + modo;
  }
  EXPECT_FALSE(ec) << pasta;
  return r;
}

// What differs between two pictures of a folder, one name a line (empty
// when they are equal): short enough to read in a failure.
inline std::string DiferencasPasta(const std::map<std::string, std::string>& antes,
                                   const std::map<std::string, std::string>& depois) {
  std::string d;
  for (const auto& [nome, conteudo] : antes) {
    const auto it = depois.find(nome);
    if (it == depois.end()) d += "sumiu " + nome + "\n";
    else if (it->second != conteudo) d += "mudou " + nome + "\n";
  }
  for (const auto& [nome, conteudo] : depois)
    if (!antes.count(nome)) d += "apareceu " + nome + "\n";
  return d;
}

} // namespace testsupport
