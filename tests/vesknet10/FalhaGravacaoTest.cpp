// Writes that do not reach the disk: packing and unpacking under a file size
// limit end as failed (0) with "Disco cheio.", never as done or cancelled,
// and the earlier file of the same name stays as it was.

#include "platform/files/IniFile.h"

#include "Ambiente.h"
#include "TextoSintetico.h"

#include <cstring>
#include <random>

using namespace vesknettest;

namespace {

std::string aleatorio(std::size_t n, std::uint32_t semente) {
  std::mt19937 rng(semente);
  std::string s(n, '\0');
  for (auto& ch : s) ch = static_cast<char>(rng());
  return s;
}

const std::string kRecibo = "[Declarante]\r\nNR_DECLAR=12345678000195\r\n";

int compactaVesk(const std::string& caminho) {
  char buf[376] = {};
  std::memcpy(buf, caminho.data(), caminho.size());
  const std::string reg = registroCabecalho();
  return ComprimirVesk(buf, nullptr, reg.data());
}

} // namespace

class FalhaGravacao : public ComUnidades, public ::testing::WithParamInterface<double> {
protected:
  // Files of the folder besides the expected ones (temporary leftovers).
  std::vector<std::string> nomes(const std::string& pasta) const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(c(pasta))) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // The limit as a fraction of the size the new file would have.
  rlim_t limite(std::uint64_t tamanho) const {
    return std::max<rlim_t>(1, static_cast<rlim_t>(static_cast<double>(tamanho) * GetParam()));
  }
  const QStringList discoCheio{QString::fromUtf8("Disco cheio.")};
};

TEST_P(FalhaGravacao, BackupKeepsTheEarlierFile) {
  escreve("ORIG/A.DAT", aleatorio(150000, 1));
  adiciona("C:\\ORIG\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\BKP\\COPIA.CMP", registraProgresso), 1);
  const std::string anterior = le("BKP/COPIA.CMP");

  // The same run elsewhere gives the size of the new backup.
  escreve("ORIG/A.DAT", aleatorio(150000, 2));
  adiciona("C:\\ORIG\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\MEDIDA\\COPIA.CMP", registraProgresso), 1);
  const auto tamanho = fs::file_size(c("MEDIDA/COPIA.CMP"));

  adiciona("C:\\ORIG\\A.DAT");
  int r;
  {
    LimiteArquivo limite(this->limite(tamanho));
    r = Comprimir("C:\\BKP\\COPIA.CMP", registraProgresso);
  }
  EXPECT_EQ(r, 0);
  EXPECT_EQ(dialogs.texts(), discoCheio);
  EXPECT_TRUE(le("BKP/COPIA.CMP") == anterior);
  EXPECT_EQ(nomes("BKP"), std::vector<std::string>{"COPIA.CMP"});
}

TEST_P(FalhaGravacao, DeliveryFileKeepsTheEarlierFile) {
  escreve("DADOS/RECIBO.INI", kRecibo);
  escreve("DADOS/DECLAR.TXT", textoDeclaracao(400, 1));
  adiciona("C:\\DADOS\\RECIBO.INI");
  adiciona("C:\\DADOS\\DECLAR.TXT");
  ASSERT_EQ(compactaVesk("C:\\ENTREGA\\E.DEC"), 1);
  const std::string anterior = le("ENTREGA/E.DEC");

  // The same run elsewhere gives the size of the new delivery file.
  escreve("DADOS/RECIBO.INI", kRecibo);
  escreve("DADOS/DECLAR.TXT", textoDeclaracao(400, 2));
  adiciona("C:\\DADOS\\RECIBO.INI");
  adiciona("C:\\DADOS\\DECLAR.TXT");
  ASSERT_EQ(compactaVesk("C:\\MEDIDA\\E.DEC"), 1);
  const auto tamanho = fs::file_size(c("MEDIDA/E.DEC"));

  escreve("DADOS/RECIBO.INI", kRecibo);
  adiciona("C:\\DADOS\\RECIBO.INI");
  adiciona("C:\\DADOS\\DECLAR.TXT");
  int r;
  {
    LimiteArquivo limite(this->limite(tamanho));
    r = compactaVesk("C:\\ENTREGA\\E.DEC");
  }
  EXPECT_EQ(r, 0);
  EXPECT_EQ(dialogs.texts(), discoCheio);
  EXPECT_TRUE(le("ENTREGA/E.DEC") == anterior);
  EXPECT_EQ(nomes("ENTREGA"), std::vector<std::string>{"E.DEC"});
  // The receipt settings learn nothing from a run that failed.
  EXPECT_EQ(le("DADOS/RECIBO.INI"), kRecibo);
}

TEST_P(FalhaGravacao, RestoreKeepsTheEarlierFile) {
  const std::string novo = aleatorio(150000, 3);
  escreve("ORIG/A.DAT", novo);
  adiciona("C:\\ORIG\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\BKP\\COPIA.CMP", registraProgresso), 1);
  escreve("REST/A.DAT", "a versao anterior");
  int r;
  {
    LimiteArquivo limite(this->limite(novo.size()));
    r = Descomprimir("C:\\BKP\\COPIA.CMP", "C:\\REST", registraProgresso);
  }
  EXPECT_EQ(r, 0);
  EXPECT_EQ(dialogs.texts(), discoCheio);
  EXPECT_EQ(le("REST/A.DAT"), "a versao anterior");
  EXPECT_EQ(nomes("REST"), std::vector<std::string>{"A.DAT"});
}

TEST_P(FalhaGravacao, DeliveryUnpackKeepsTheEarlierText) {
  const std::string novo = textoDeclaracao(400, 4);
  escreve("DADOS/RECIBO.INI", kRecibo);
  escreve("DADOS/DECLAR.TXT", novo);
  adiciona("C:\\DADOS\\RECIBO.INI");
  adiciona("C:\\DADOS\\DECLAR.TXT");
  ASSERT_EQ(compactaVesk("C:\\ENTREGA\\E.DEC"), 1);
  escreve("REST/DECLAR.TXT", "texto anterior");
  int r;
  {
    LimiteArquivo limite(this->limite(novo.size()));
    r = DescomprimirVesk("C:\\ENTREGA\\E.DEC", "C:\\REST", registraProgresso);
  }
  EXPECT_EQ(r, 0);
  EXPECT_EQ(dialogs.texts(), discoCheio);
  EXPECT_EQ(le("REST/DECLAR.TXT"), "texto anterior");
  EXPECT_EQ(nomes("REST"), std::vector<std::string>{"DECLAR.TXT"});
}

// Early in the file, half way, and the last byte (which only the final flush
// or close carries).
INSTANTIATE_TEST_SUITE_P(Limites, FalhaGravacao, ::testing::Values(0.01, 0.5, 0.9999));
