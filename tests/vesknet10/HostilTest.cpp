// Truncated, mutated and hostile containers: every unpacking export ends in
// an orderly refusal (the sanitizers catch anything else), and no stored name
// writes outside the target folder.

#include "Ambiente.h"
#include "TextoSintetico.h"

#include <random>

using namespace vesknettest;

namespace {

std::string aleatorio(std::size_t n, std::uint32_t semente) {
  std::mt19937 rng(semente);
  std::string s(n, '\0');
  for (auto& ch : s) ch = static_cast<char>(rng());
  return s;
}

} // namespace

// Good containers are built under O and the damaged copies unpacked under F, which lets the
// mutation test tell an escaped file by its path alone.
class Hostil : public ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    dialogs.setDefaultAnswer(platform::Result::Cancel);  // every prompt gives up
  }

  std::string backup() {
    escreve("O/A.DAT", vesknettest::textoDeclaracao(8));
    escreve("O/B.DAT", aleatorio(3000, 1));
    adiciona("C:\\O\\A.DAT");
    adiciona("C:\\O\\B.DAT");
    EXPECT_EQ(Comprimir("C:\\O\\B.CMP", nullptr), 1);
    return le("O/B.CMP");
  }

  std::string entrega() {
    escreve("O/RECIBO.INI", "[Declarante]\r\nNR_DECLAR=1\r\n");
    escreve("O/T.TXT", vesknettest::textoDeclaracao(8));
    adiciona("C:\\O\\RECIBO.INI");
    adiciona("C:\\O\\T.TXT");
    char caminho[376] = "C:\\O\\E.DEC";
    EXPECT_EQ(ComprimirVesk(caminho, nullptr, registroCabecalho().data()), 1);
    return le("O/E.DEC");
  }

  // Runs every unpacking export over the bytes; all must refuse in order.
  // reciboPodeSair: the receipt entry is whole, so its own export may succeed.
  void todosRecusam(const std::string& bytes, bool podeSerValido, bool reciboPodeSair = false) {
    // Each export gets its own target, S1 to S5, so no run meets the output of another.
    escreve("F/X.DEC", bytes);
    const int r1 = Descomprimir("C:\\F\\X.DEC", "C:\\F\\S1", nullptr);
    const int r2 = DescomprimirVesk("C:\\F\\X.DEC", "C:\\F\\S2", nullptr);
    const int r3 = DescomprimirReciboVesk("C:\\F\\X.DEC", "C:\\F\\S3", nullptr);
    char res[5] = {};
    const int r4 = Validacao("C:\\F\\X.DEC", "C:\\F\\S4\\t.txt", 0, nullptr, nullptr, res, 0);
    std::string arq = "C:\\F\\X.DEC", dest = "C:\\F\\S5";
    const int r5 = LEGADO::DescomprimirLegado(arq.data(), dest.data(), 1);
    // A mutated container may still be valid, so for it only the range of result codes below is
    // checked. Note that Validacao accepts with 0, where the three exports before it accept with
    // 1.
    if (!podeSerValido) {
      EXPECT_NE(r1, 1);
      EXPECT_NE(r2, 1);
      if (!reciboPodeSair) {
        EXPECT_NE(r3, 1);
      }
      EXPECT_NE(r4, 0);
    }
    for (int r : {r1, r2, r3}) EXPECT_TRUE(r == 0 || r == 1 || r == 2) << r;
    EXPECT_TRUE(r4 == 0 || r4 == 1 || r4 == 8) << r4;
    EXPECT_TRUE(r5 == 0 || r5 == 3 || r5 == 105) << r5;
  }
};

TEST_F(Hostil, TruncatedContainersAreRefused) {
  for (const std::string& z : {backup(), entrega()}) {
    // In a delivery file the number at offset 454 (407 + 47) is taken as the end of the receipt
    // entry; a cut at or past it leaves that entry whole. A backup gets a value larger than its
    // size, so no cut reaches it and the receipt export must refuse too.
    const std::size_t fimRecibo = z.starts_with("VESK") ? leLE(z, 407 + 47, 8) : z.size() + 1;
    for (std::size_t corte : {std::size_t{0}, std::size_t{10}, std::size_t{30}, std::size_t{200}, std::size_t{380},
                              std::size_t{410}, std::size_t{460}, z.size() / 2, z.size() - 2})
      todosRecusam(z.substr(0, std::min(corte, z.size())), false, corte >= fimRecibo);
  }
}

TEST_F(Hostil, MutatedContainersEndInOrder) {
  // The fixed seed makes a failing mutation come back on the next run.
  std::mt19937 rng(17);
  for (const std::string& z : {backup(), entrega()}) {
    for (int rodada = 0; rodada < 25; ++rodada) {
      std::string m = z;
      // Favour the records, where lengths, counts and offsets live.
      for (int k = 0; k < 3; ++k) {
        // About half the draws fall in the first 520 bytes; the rest may land anywhere, the head
        // included.
        std::size_t pos = rng() % 2 ? rng() % std::min<std::size_t>(m.size(), 520) : rng() % m.size();
        m[pos] = static_cast<char>(rng());
      }
      // The three writes can repeat a position or put back the same byte, so success has to be
      // allowed.
      todosRecusam(m, true);
    }
  }
  // Nothing escaped the target folders.
  for (const auto& e : fs::recursive_directory_iterator(c(""))) {
    const std::string p = e.path().string();
    if (e.is_regular_file()) {
      EXPECT_TRUE(p.find("/F/S") != std::string::npos || p.find("/O/") != std::string::npos || p.ends_with("/F/X.DEC")) << p;
    }
  }
}

// Stored names that would leave the folder: refused with a message.
TEST_F(Hostil, StoredNamesStayInTheTargetFolder) {
  const std::string z = backup();
  for (std::string nome : {std::string(".."), std::string("..\\..\\X"), std::string("C:X"), std::string("A/B"), std::string("")}) {
    SCOPED_TRACE(nome);
    std::string m = z;
    // Byte 31 holds the name's length and bytes 32 to 63 the name. For "..\..\X" the length is 7,
    // bytes 32 to 38 get the text and 39 to 63 zeros; the fixed width keeps all that follows at
    // its offset.
    m[31] = static_cast<char>(nome.size());
    std::string campo = nome;
    campo.resize(32, '\0');
    m.replace(32, 32, campo);
    escreve("F/N.CMP", m);
    // Without this, texts()[0] below would still be the message of an earlier name.
    dialogs.clear();
    EXPECT_EQ(Descomprimir("C:\\F\\N.CMP", "C:\\F\\DEST", nullptr), 0);
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QString::fromUtf8("O arquivo C:\\F\\N.CMP está danificado ou não foi "
                                                                "gravado por este programa: contém um arquivo ")))
        << dialogs.texts()[0].toStdString();
  }
  // All five names unpack into the same folder, so one check at the end covers them. is_empty
  // throws on a missing path, so the folder must exist even though every run was refused.
  EXPECT_TRUE(fs::is_empty(c("F/DEST")));
}
