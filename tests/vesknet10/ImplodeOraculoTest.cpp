// The compressor's match choice against a public implementation of the same
// format (run here as a test oracle), in every setting the format has (binary
// or coded literals, dictionaries of 1024, 2048 and 4096 bytes): the streams
// must be byte for byte the same on texts, binaries, runs and random data of
// many sizes, around every block edge.

#include "vesknet10/Implode.h"

#include "TextoSintetico.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The oracle's entry point (libstorm).
extern "C" unsigned int implode(unsigned int (*read)(char*, unsigned int*, void*),
                                void (*write)(char*, unsigned int*, void*), char* work, void* param,
                                unsigned int* type, unsigned int* dsize);

namespace {

struct Canal {
  std::string_view in;
  std::size_t pos = 0;
  unsigned maxRead = 0xFFFFFFFF;
  std::string out;
};

unsigned le(char* buf, unsigned* size, void* param) {
  auto* c = static_cast<Canal*>(param);
  const std::size_t n = std::min<std::size_t>({*size, c->maxRead, c->in.size() - c->pos});
  std::memcpy(buf, c->in.data() + c->pos, n);
  c->pos += n;
  return static_cast<unsigned>(n);
}

void grava(char* buf, unsigned* size, void* param) { static_cast<Canal*>(param)->out.append(buf, *size); }

struct Ajuste {
  unsigned modo;
  unsigned dicionario;
};

void PrintTo(const Ajuste& a, std::ostream* os) {
  *os << (a.modo == vesknet::kBinaryLiterals ? "binary" : "coded") << " literals, " << a.dicionario << "-byte dictionary";
}

std::string oraculo(std::string_view in, Ajuste a) {
  std::vector<char> work(1 << 17);  // more than the oracle's work area, zeroed
  Canal c{in};
  unsigned tipo = a.modo, dicionario = a.dicionario;
  EXPECT_EQ(::implode(le, grava, work.data(), &c, &tipo, &dicionario), 0u);
  return c.out;
}

std::string nosso(std::string_view in, Ajuste a, unsigned maxRead) {
  std::unique_ptr<vesknet::WorkArea, void (*)(vesknet::WorkArea*)> w(vesknet::newWorkArea(), vesknet::deleteWorkArea);
  Canal c{in, 0, maxRead};
  EXPECT_EQ(vesknet::implode(le, grava, *w, &c, a.modo, a.dicionario), 0u);
  return c.out;
}

struct Caso {
  std::string nome;
  std::string data;
};

std::vector<Caso> corpus() {
  std::mt19937 rng(11);
  auto sorteio = [&](std::size_t n, unsigned alfabeto) {
    std::string s(n, '\0');
    for (auto& ch : s) ch = static_cast<char>(alfabeto ? 'a' + rng() % alfabeto : rng());
    return s;
  };
  // Runs, words, random bytes and copies of what came before, mixed.
  auto misto = [&](std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n;) {
      const unsigned tipo = rng() % 4;
      const std::size_t len = 1 + rng() % (tipo == 0 ? 1000 : 60);
      for (std::size_t k = 0; k < len && i < n; ++k, ++i) {
        if (tipo == 0) s[i] = ' ';
        else if (tipo == 1) s[i] = static_cast<char>('a' + rng() % 5);
        else if (tipo == 2) s[i] = static_cast<char>(rng());
        else s[i] = i > 500 ? s[i - 1 - rng() % 500] : 'x';
      }
    }
    return s;
  };
  // A run of one byte with a stray byte here and there.
  auto corridaComRuido = [&](std::size_t n) {
    std::string s(n, 'a');
    for (auto& ch : s)
      if (rng() % 50 == 0) ch = static_cast<char>(rng());
    return s;
  };
  std::vector<Caso> v;
  for (std::size_t n : {0u, 1u, 2u, 3u, 100u, 516u, 517u, 1000u, 3579u, 3580u, 3581u, 4000u, 4095u, 4096u, 4097u,
                        4612u, 7676u, 8191u, 8192u, 8193u, 12288u, 20000u, 100000u}) {
    const std::string t = std::to_string(n);
    v.push_back({"zeros" + t, std::string(n, '\0')});
    v.push_back({"aleatorio" + t, sorteio(n, 0)});
    v.push_back({"duasLetras" + t, sorteio(n, 2)});
    v.push_back({"quatroLetras" + t, sorteio(n, 4)});
    v.push_back({"vinteLetras" + t, sorteio(n, 20)});
    v.push_back({"misto" + t, misto(n)});
    v.push_back({"corridaComRuido" + t, corridaComRuido(n)});
  }
  for (int i = 0; i < 40; ++i) {
    const std::size_t n = rng() % 3 ? rng() % 20000 : rng() % 70000;
    v.push_back({"mistoSorteado" + std::to_string(n), misto(n)});
  }
  {
    // The last match runs past the end of the input, over the stale rest of
    // its block slot (the first block's last 23 bytes, 'a' here), and on past
    // the slot, where the format's compressor keeps its pair index (the only
    // pair of zeros, at 6000, comes first): of two runs of 44 'a' the older
    // is followed by that entry's first byte (0x74), the nearer is not.
    std::mt19937 letras(3);
    std::string s(8169, '\0');
    for (auto& ch : s) ch = static_cast<char>('c' + letras() % 17);
    std::fill_n(s.begin() + 4073, 23, 'a');
    std::fill_n(s.begin() + 5204, 44, 'a');
    s[5248] = 0x74;
    s[6000] = s[6001] = 0;
    std::fill_n(s.begin() + 7000, 44, 'a');
    s[7044] = 'x';
    s[8147] = static_cast<char>(0x84);
    std::fill_n(s.begin() + 8148, 21, 'a');
    v.push_back({"indiceAposOBloco", s});
  }
  {
    // An input one byte short of filling its block slot: the pair at its end
    // takes as second byte the first byte of the index built for the block
    // before, which decides where that pair stands in the last index.
    std::mt19937 ruido(45);
    std::string s(8191, 'a');
    for (auto& ch : s)
      if (ruido() % 45 == 0) ch = static_cast<char>(ruido());
    v.push_back({"indiceAnteriorNoFim", s});
  }
  v.push_back({"declaracao", vesknettest::textoDeclaracao(3000)});
  v.push_back({"texto", testsupport::readFile(testsupport::sourceDir() / "tests/vesknet10/fixtures/texto.txt")});
  v.push_back({"binario", testsupport::readFile("/proc/self/exe").substr(0, 300000)});
  return v;
}

} // namespace

class ImplodeOraculo : public ::testing::TestWithParam<Ajuste> {};

TEST_P(ImplodeOraculo, SameStreamAsTheFormatsCompressor) {
  const Ajuste a = GetParam();
  unsigned leitura = 1;
  for (const auto& c : corpus()) {
    SCOPED_TRACE(c.nome);
    const std::string esperado = oraculo(c.data, a);
    // Our side reads in pieces of every size: the stream must not change.
    leitura = leitura * 7 % 5003 + 1;
    const std::string obtido = nosso(c.data, a, c.data.size() % 2 ? leitura : 0xFFFFFFFF);
    EXPECT_EQ(obtido.size(), esperado.size());
    const auto n = std::min(obtido.size(), esperado.size());
    EXPECT_TRUE(obtido == esperado) << "first difference at byte "
                                    << std::mismatch(obtido.begin(), obtido.begin() + n, esperado.begin()).first -
                                           obtido.begin();
  }
}

INSTANTIATE_TEST_SUITE_P(TodosOsAjustes, ImplodeOraculo,
                         ::testing::Values(Ajuste{vesknet::kBinaryLiterals, 4096}, Ajuste{vesknet::kBinaryLiterals, 2048},
                                           Ajuste{vesknet::kBinaryLiterals, 1024}, Ajuste{vesknet::kCodedLiterals, 4096},
                                           Ajuste{vesknet::kCodedLiterals, 2048}, Ajuste{vesknet::kCodedLiterals, 1024}),
                         [](const ::testing::TestParamInfo<Ajuste>& i) {
                           return std::string(i.param.modo == vesknet::kBinaryLiterals ? "Binario" : "Ascii") +
                                  std::to_string(i.param.dicionario);
                         });
