// One operation at a time: an export started from the progress callback of a
// running one (a second click reaching the library through the event pump)
// is refused and leaves the running one undisturbed.

#include "Ambiente.h"
#include "TextoSintetico.h"

#include <cstring>

using namespace vesknettest;

namespace {

struct Tentativa {
  const char* nome;
  int resultado;
};
std::vector<Tentativa> gTentativas;
bool gTentou = false;

void tentaOutraOperacao(std::int32_t) {
  if (gTentou) return;
  gTentou = true;
  char outro[376] = "C:\\OUTRO\\O.DEC";
  char pasta[] = "C:\\OUTRO";
  char arquivo[] = "C:\\ORIG\\B.DAT";
  char res[5] = {};
  gTentativas = {
      {"AdicionaArquivo", AdicionaArquivo(arquivo)},
      {"Comprimir", Comprimir("C:\\OUTRO\\O.CMP", nullptr)},
      {"Descomprimir", Descomprimir("C:\\BKP\\COPIA.CMP", "C:\\OUTRO", nullptr)},
      {"ComprimirVesk", ComprimirVesk(outro, nullptr, nullptr)},
      {"ComprimirVeskSemCabecalho", ComprimirVeskSemCabecalho(outro, nullptr, nullptr)},
      {"DescomprimirVesk", DescomprimirVesk("C:\\BKP\\COPIA.CMP", "C:\\OUTRO", nullptr)},
      {"DescomprimirReciboVesk", DescomprimirReciboVesk("C:\\BKP\\COPIA.CMP", "C:\\OUTRO", nullptr)},
      {"Validacao", Validacao("C:\\BKP\\COPIA.CMP", "C:\\OUTRO\\T.TXT", 0, nullptr, nullptr, res, 0)},
      {"LEGADO::DescomprimirLegado", LEGADO::DescomprimirLegado(arquivo, pasta, 0)},
  };
  if (std::strcmp(res, "1") != 0) gTentativas.push_back({"Validacao result text", -1});
}

} // namespace

class Reentrada : public ComUnidades {};

TEST_F(Reentrada, SecondOperationDuringARunIsRefused) {
  const std::string a = textoDeclaracao(2000), b = "segundo";
  escreve("ORIG/A.DAT", a);
  escreve("ORIG/B.DAT", b);
  adiciona("C:\\ORIG\\A.DAT");
  adiciona("C:\\ORIG\\B.DAT");
  gTentou = false;
  ASSERT_EQ(Comprimir("C:\\BKP\\COPIA.CMP", tentaOutraOperacao), 1);
  ASSERT_TRUE(gTentou);
  const std::vector<std::pair<std::string, int>> esperado = {
      {"AdicionaArquivo", 0},        {"Comprimir", 0},           {"Descomprimir", 0},
      {"ComprimirVesk", 0},          {"ComprimirVeskSemCabecalho", 0}, {"DescomprimirVesk", 0},
      {"DescomprimirReciboVesk", 0}, {"Validacao", 1},           {"LEGADO::DescomprimirLegado", 3}};
  std::vector<std::pair<std::string, int>> obtido;
  for (const auto& t : gTentativas) obtido.emplace_back(t.nome, t.resultado);
  EXPECT_EQ(obtido, esperado);
  EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
  EXPECT_FALSE(fs::exists(c("OUTRO")));

  // The run went on with its own list and state: both files come back.
  gTentou = true;
  ASSERT_EQ(Descomprimir("C:\\BKP\\COPIA.CMP", "C:\\REST", tentaOutraOperacao), 1);
  EXPECT_EQ(le("REST/A.DAT"), a);
  EXPECT_EQ(le("REST/B.DAT"), b);
  // And the next operation runs normally.
  EXPECT_EQ(AdicionaArquivo(std::string("C:\\ORIG\\B.DAT").data()), 1);
  EXPECT_EQ(Comprimir("C:\\BKP\\SO-B.CMP", nullptr), 1);
}
