#include "vesknet10/Implode.h"

#include "TextoSintetico.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

using namespace vesknet;
using testsupport::TempDir;

namespace {

// One parameter serves both callbacks, as in the library.
struct Fonte {
  std::string_view data;
  std::size_t pos = 0;
  unsigned maxRead = 0xFFFFFFFF;  // a reader may deliver less than asked
  std::string out;
  int writes = 0;
};

unsigned le(char* buf, unsigned* size, void* param) {
  auto* f = static_cast<Fonte*>(param);
  std::size_t n = std::min<std::size_t>({*size, f->maxRead, f->data.size() - f->pos});
  std::copy_n(f->data.data() + f->pos, n, buf);
  f->pos += n;
  return static_cast<unsigned>(n);
}

void grava(char* buf, unsigned* size, void* param) {
  auto* f = static_cast<Fonte*>(param);
  f->out.append(buf, *size);
  ++f->writes;
}

struct Area {
  std::unique_ptr<WorkArea, void (*)(WorkArea*)> p{newWorkArea(), deleteWorkArea};
  WorkArea& operator*() { return *p; }
};

std::string comprime(std::string_view in, unsigned mode = kBinaryLiterals, unsigned dict = 4096,
                     unsigned maxRead = 0xFFFFFFFF) {
  Area a;
  Fonte f{in, 0, maxRead};
  EXPECT_EQ(implode(le, grava, *a, &f, mode, dict), 0u);
  return f.out;
}

unsigned descomprime(std::string_view in, std::string& out, unsigned maxRead = 0xFFFFFFFF, int* writes = nullptr) {
  Area a;
  Fonte f{in, 0, maxRead};
  unsigned r = explode(le, grava, *a, &f);
  out = f.out;
  if (writes) *writes = f.writes;
  return r;
}

std::string aleatorio(std::size_t n, std::uint32_t semente) {
  std::mt19937 rng(semente);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// The independent decoder of the format shipped by the system.
std::string decodificaExterno(std::string_view stream) {
  TempDir dir;
  testsupport::writeFile(dir / "in.bin", stream);
  std::string cmd = "dynamite '" + (dir / "in.bin").string() + "' '" + (dir / "out.bin").string() + "' >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << "dynamite failed (is it installed? scripts/install-deps.sh)";
  return testsupport::readFile(dir / "out.bin");
}

struct Caso {
  const char* nome;
  std::string data;
};

std::vector<Caso> casos() {
  std::string texto = vesknettest::textoDeclaracao(3000);
  std::string misto = aleatorio(3000, 3) + std::string(5000, ' ') + texto.substr(0, 20000) + std::string(9000, '\0');
  return {
      {"umByte", "A"},
      {"doisBytes", "AA"},
      {"4095", aleatorio(4095, 1)},
      {"4096", texto.substr(0, 4096)},
      {"4097", texto.substr(0, 4097)},
      {"zeros", std::string(300000, '\0')},
      {"brancos", std::string(70001, ' ')},
      {"aleatorio", aleatorio(200000, 2)},
      {"declaracao", texto},
      {"misto", misto},
  };
}

} // namespace

// Every stream decodes back to the input with our decoder and with the
// independent one, also when the reader hands out small pieces.
TEST(Implode, RoundTripsAndDecodesWithTheIndependentDecoder) {
  for (const auto& c : casos()) {
    SCOPED_TRACE(c.nome);
    std::string z = comprime(c.data);
    ASSERT_GE(z.size(), 4u);
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(z[1], 6);
    std::string back;
    EXPECT_EQ(descomprime(z, back), 0u);
    EXPECT_EQ(back, c.data);
    EXPECT_EQ(decodificaExterno(z), c.data);
    EXPECT_EQ(comprime(c.data, kBinaryLiterals, 4096, 777), z) << "output must not depend on read sizes";
    EXPECT_EQ(descomprime(z, back, 5), 0u);
    EXPECT_EQ(back, c.data);
  }
}

TEST(Implode, CompressesRepetitiveDataWell) {
  std::string z = comprime(std::string(1000, 'x'));
  // Two literals (a match is never at distance 1) and two matches (516 +
  // 482) plus the end code.
  EXPECT_LE(z.size(), 13u);
  std::string texto = vesknettest::textoDeclaracao(2000);
  EXPECT_LT(comprime(texto).size(), texto.size() / 3);
}

TEST(Implode, EmptyInputIsHeaderAndEndCode) {
  std::string z = comprime("");
  // Match flag, the longest length code and eight set extra bits.
  ASSERT_EQ(z.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(z[0]), 0u);
  EXPECT_EQ(static_cast<unsigned char>(z[1]), 6u);
  EXPECT_EQ(decodificaExterno(z), "");
  std::string back;
  EXPECT_EQ(descomprime(z, back), ResultadoExplode::Curto);  // four bytes are too few for explode
}

TEST(Implode, EveryModeAndDictionarySizeDecodesIndependently) {
  std::string data = vesknettest::textoDeclaracao(40) + aleatorio(3000, 9) + std::string(2000, 'Z');
  for (unsigned mode : {kBinaryLiterals, kCodedLiterals})
    for (unsigned dict : {1024u, 2048u, 4096u}) {
      SCOPED_TRACE(testing::Message() << mode << "/" << dict);
      std::string z = comprime(data, mode, dict);
      EXPECT_EQ(static_cast<unsigned>(z[0]), mode);
      if (mode == kBinaryLiterals) {
        EXPECT_EQ(decodificaExterno(z), data);  // dynamite reads binary literals only
      }
      std::string back;
      EXPECT_EQ(descomprime(z, back), 0u);
      EXPECT_EQ(back, data);
    }
}

TEST(Implode, RefusesBadParameters) {
  Area a;
  Fonte f{"abc"};
  EXPECT_EQ(implode(le, grava, *a, &f, 2, 4096), ResultadoImplode::ModoInvalido);
  EXPECT_EQ(implode(le, grava, *a, &f, 0, 8192), ResultadoImplode::DicionarioInvalido);
  EXPECT_EQ(f.writes, 0);
}

// Streams written by a separate small encoder (fixtures/make_fixtures.py) in
// the literal modes and dictionary sizes our compressor does not use.
TEST(Explode, DecodesFixturesOfEveryMode) {
  auto dir = testsupport::sourceDir() / "tests/vesknet10/fixtures";
  std::string plain = testsupport::readFile(dir / "texto.txt");
  ASSERT_FALSE(plain.empty());
  for (const char* nome : {"binario-1024.imp", "binario-2048.imp", "binario-4096.imp", "codificado-1024.imp",
                           "codificado-2048.imp", "codificado-4096.imp"}) {
    SCOPED_TRACE(nome);
    std::string z = testsupport::readFile(dir / nome);
    ASSERT_FALSE(z.empty());
    std::string back;
    EXPECT_EQ(descomprime(z, back), 0u);
    EXPECT_EQ(back, plain);
  }
}

TEST(Explode, ResultCodesOfBadHeaders) {
  struct {
    std::string stream;
    unsigned result;
  } casos[] = {
      {std::string("\0\x07\xAA\xBB\xCC\xDD", 6), ResultadoExplode::DicionarioInvalido},
      {std::string("\0\x03\xAA\xBB\xCC\xDD", 6), ResultadoExplode::DicionarioInvalido},
      {std::string("\x02\x06\xAA\xBB\xCC\xDD", 6), ResultadoExplode::ModoInvalido},
      {std::string("\0\x06\xAA\xBB", 4), ResultadoExplode::Curto},
      {std::string(), ResultadoExplode::Curto},
  };
  for (const auto& c : casos) {
    std::string out;
    int writes = -1;
    EXPECT_EQ(descomprime(c.stream, out, 0xFFFFFFFF, &writes), c.result);
    EXPECT_EQ(writes, 0);
  }
}

TEST(Explode, CutStreamGivesTruncatedWithTheBytesSoFar) {
  std::string data = vesknettest::textoDeclaracao(200);
  std::string z = comprime(data);
  for (std::size_t cut : {std::size_t{5}, z.size() / 3, z.size() / 2, z.size() - 3, z.size() - 1}) {
    std::string back;
    EXPECT_EQ(descomprime(z.substr(0, cut), back), ResultadoExplode::Truncado) << cut;
    EXPECT_LE(back.size(), data.size());
    EXPECT_EQ(back, data.substr(0, back.size()));
    if (cut < z.size() / 2) {
      EXPECT_LT(back.size(), data.size());
    }
  }
}

// Hostile streams: far distances, overlong runs, random bits. Each ends in an
// orderly result; the sanitizers catch any read outside the buffers.
TEST(Explode, SurvivesCorruptedAndHostileStreams) {
  std::string z = comprime(vesknettest::textoDeclaracao(50) + aleatorio(5000, 4));
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::string m = z;
    int flips = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < flips; ++k) m[2 + rng() % (m.size() - 2)] ^= static_cast<char>(1u << (rng() % 8));
    std::string back;
    unsigned r = descomprime(m, back);
    EXPECT_TRUE(r == 0 || r == ResultadoExplode::Truncado) << r;
  }
  // Random bodies in every mode, and a body of set bits: long matches at the
  // farthest distance from the very start, reading the empty history.
  for (int round = 0; round < 60; ++round) {
    std::string m = aleatorio(3000, 100 + round);
    m[0] = static_cast<char>(round % 2);
    m[1] = static_cast<char>(4 + round % 3);
    std::string back;
    unsigned r = descomprime(m, back);
    EXPECT_TRUE(r == 0 || r == ResultadoExplode::Truncado) << r;
  }
  std::string uns(5000, '\xFF');
  uns[0] = 0;
  uns[1] = 6;
  std::string back;
  EXPECT_EQ(descomprime(uns, back), ResultadoExplode::Truncado);
  EXPECT_EQ(back, std::string(back.size(), '\0'));
  std::string quase = std::string("\0\x06", 2) + std::string(4000, '\x0F');
  EXPECT_TRUE(descomprime(quase, back) <= ResultadoExplode::Truncado);
}
