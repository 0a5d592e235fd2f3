// A packing run killed part way (power cut, task manager) leaves the earlier
// backup or delivery file of the same name exactly as it was.

#include "Ambiente.h"
#include "TextoSintetico.h"

#include <csignal>
#include <functional>
#include <cstring>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace vesknettest;

namespace {

int gPercentual = 0;  // where the child stops and waits to be killed
int gAviso = -1;      // pipe to the parent

void paraEmPercentual(std::int32_t p) {
  if (p < gPercentual) return;
  const char c = 'k';
  (void)!::write(gAviso, &c, 1);
  for (;;) ::pause();
}

std::string aleatorio(std::size_t n, std::uint32_t semente) {
  std::mt19937 rng(semente);
  std::string s(n, '\0');
  for (auto& ch : s) ch = static_cast<char>(rng());
  return s;
}

// Runs the packing in a child that is killed once it reports the percentage.
void mataDuranteCompactacao(int percentual, const std::function<void(VeskProgresso)>& compacta) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    ::close(fds[0]);
    gPercentual = percentual;
    gAviso = fds[1];
    compacta(paraEmPercentual);
    ::_exit(0);  // finished without being killed: the parent notices
  }
  ::close(fds[1]);
  char c = 0;
  const bool chegou = ::read(fds[0], &c, 1) == 1;
  ::kill(filho, SIGKILL);
  int status = 0;
  ::waitpid(filho, &status, 0);
  ::close(fds[0]);
  EXPECT_TRUE(chegou) << "the child ended before " << percentual << "%";
  EXPECT_TRUE(WIFSIGNALED(status));
}

} // namespace

class Interrupcao : public ComUnidades, public ::testing::WithParamInterface<int> {};
class InterrupcaoEntrega : public Interrupcao {};

TEST_P(Interrupcao, KilledBackupKeepsTheEarlierFile) {
  escreve("ORIG/A.DAT", aleatorio(1 << 21, 1));
  adiciona("C:\\ORIG\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\BKP\\COPIA.CMP", registraProgresso), 1);
  const std::string anterior = le("BKP/COPIA.CMP");
  escreve("ORIG/A.DAT", aleatorio(1 << 21, 2));
  adiciona("C:\\ORIG\\A.DAT");
  mataDuranteCompactacao(GetParam(), [](VeskProgresso cb) { Comprimir("C:\\BKP\\COPIA.CMP", cb); });
  EXPECT_TRUE(le("BKP/COPIA.CMP") == anterior);
}

TEST_P(InterrupcaoEntrega, KilledDeliveryKeepsTheEarlierFile) {
  const std::string recibo = "[Declarante]\r\nNR_DECLAR=12345678000195\r\n";
  escreve("DADOS/RECIBO.INI", recibo);
  escreve("DADOS/DECLAR.TXT", textoDeclaracao(3000, 1));
  const std::string reg = registroCabecalho();
  auto compacta = [&](VeskProgresso cb) {
    adiciona("C:\\DADOS\\RECIBO.INI");
    adiciona("C:\\DADOS\\DECLAR.TXT");
    char buf[376] = "C:\\ENTREGA\\E.DEC";
    return ComprimirVesk(buf, cb, reg.data());
  };
  ASSERT_EQ(compacta(nullptr), 1);
  const std::string anterior = le("ENTREGA/E.DEC");
  escreve("DADOS/DECLAR.TXT", textoDeclaracao(3000, 2));
  mataDuranteCompactacao(GetParam(), compacta);
  EXPECT_TRUE(le("ENTREGA/E.DEC") == anterior);
}

INSTANTIATE_TEST_SUITE_P(Percentuais, Interrupcao, ::testing::Values(5, 30, 60, 90, 99));
// At 100 % the delivery data is packed and its header record not yet stamped.
INSTANTIATE_TEST_SUITE_P(Percentuais, InterrupcaoEntrega, ::testing::Values(5, 30, 60, 90, 100));
