// Archives the library cannot trust: made with its own packing, then with
// entries renamed, appended or resized, the header changed or the file cut,
// every checksum right. Each export refuses them before it writes anything,
// in the clerk's words, leaves the target folder byte for byte as it was,
// and returns after one box whatever the answers.

#include "support/ConteinerTeste.h"

#include "Ambiente.h"
#include "TextoSintetico.h"

#include <QRegularExpression>
#include <cstring>

using namespace vesknettest;
using testsupport::Conteiner;

namespace {

const std::string kRecibo = "[Declarante]\r\nNR_DECLAR=12345678000195\r\n[Declaracao]\r\nTIPO=O\r\n";
const std::string kNome = "12345678000195-VESK-2010-2009-ORIGI-NORMAL.dec";

// Records each box with the progress reported before it; answers OK to the
// first ones and Cancel from then on, so that a box asked again and again
// shows up as boxes, not as a run that never ends.
class Caixas : public platform::Dialogs {
public:
  explicit Caixas(const std::vector<int>& progresso) : progresso_(progresso) { platform::setDialogs(this); }
  ~Caixas() override { platform::setDialogs(nullptr); }
  int message(const platform::MessageRequest& r) override {
    textos.push_back(r.text);
    noProgresso.push_back(progresso_.empty() ? 0 : progresso_.back());
    if (textos.size() > 5 && (r.buttons & platform::Button::Cancel)) return platform::Result::Cancel;
    if (r.buttons & platform::Button::Yes) return platform::Result::Yes;
    return platform::Result::Ok;
  }
  std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }
  void limpa() {
    textos.clear();
    noProgresso.clear();
  }
  QStringList textos;
  std::vector<int> noProgresso;

private:
  const std::vector<int>& progresso_;
};

QString danificado(const std::string& arquivo) {
  return QString::fromUtf8("O arquivo %1 está danificado ou não foi gravado por este programa")
      .arg(QString::fromStdString(arquivo));
}

} // namespace

class Danificado : public ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    // The folder the archives are unpacked into, with files of the names
    // an archive might try.
    for (const char* n : {"Vesk.FDB", "VESK2010112223330001812009.FDB", "VESK2010PD.FDB", "Vesk.ini", ".Vesk.FDB.laid",
                          "RECIBO.INI", "DECLAR.TXT"})
      escreve(std::string("D/") + n, std::string("antes: ") + n);
    fs::create_directories(c("D/TEMP"));
  }

  // A real delivery file of the library's own packing.
  Conteiner entrega() {
    escreve("O/RECIBO.INI", kRecibo);
    escreve("O/Declar.txt", textoDeclaracao(40));
    adiciona("C:\\O\\RECIBO.INI");
    adiciona("C:\\O\\Declar.txt");
    char caminho[376] = {};
    const std::string destino = "C:\\O\\" + kNome;
    std::memcpy(caminho, destino.data(), destino.size());
    EXPECT_EQ(ComprimirVesk(caminho, nullptr, registroCabecalho().data()), 1);
    return Conteiner::Le(le("O/" + kNome));
  }

  // A backup of two files of the library's own packing.
  Conteiner copia() {
    escreve("O/A.DAT", textoDeclaracao(30));
    escreve("O/B.DAT", "conteudo de B");
    adiciona("C:\\O\\A.DAT");
    adiciona("C:\\O\\B.DAT");
    EXPECT_EQ(Comprimir("C:\\O\\C.CMP", nullptr), 1);
    return Conteiner::Le(le("O/C.CMP"));
  }

  Conteiner::Peca peca(std::string_view nome, std::string_view conteudo) { return Conteiner::PecaDe(c(""), nome, conteudo); }

  // Every unpacking export over the archive: none succeeds, each says so
  // once (esperado: the start of its box), no progress reads 100 % when a
  // box comes, and the target folder is as it was.
  void recusadoPorTodos(const std::string& bytes, const QString& esperado, bool entregaDeclaracao = true) {
    escreve("F/" + kNome, bytes);
    const std::string arquivo = "C:\\F\\" + kNome;
    const auto antes = testsupport::RetratoPasta(c("D"));
    Caixas caixas(progresso);
    const auto confere = [&](const char* exportacao, bool falhou) {
      SCOPED_TRACE(exportacao);
      EXPECT_TRUE(falhou);
      ASSERT_EQ(caixas.textos.size(), 1u) << caixas.textos.join("|").toStdString();
      EXPECT_TRUE(caixas.textos[0].startsWith(esperado)) << caixas.textos[0].toStdString();
      EXPECT_LT(caixas.noProgresso[0], 100);
      EXPECT_EQ(testsupport::RetratoPasta(c("D")), antes);
      caixas.limpa();
      progresso.clear();
    };
    if (entregaDeclaracao) {
      confere("DescomprimirVesk", DescomprimirVesk(arquivo.c_str(), "C:\\D", registraProgresso) == 0);
      confere("DescomprimirReciboVesk", DescomprimirReciboVesk(arquivo.c_str(), "C:\\D", registraProgresso) == 0);
      char resultado[5] = {};
      confere("Validacao", Validacao(arquivo.c_str(), "C:\\D\\SAIDA.TXT", 0, nullptr, nullptr, resultado, 0) == 1);
    } else {
      confere("Descomprimir", Descomprimir(arquivo.c_str(), "C:\\D", registraProgresso) == 0);
    }
  }
};

// Entries a delivery file never holds, appended with their checksums right
// and the total grown to match: the names of the data folder's own files,
// a second receipt, names the system would take for others.
TEST_F(Danificado, ADeliveryFileWithAnyThirdEntryIsRefused) {
  const Conteiner base = entrega();
  ASSERT_EQ(base.pecas.size(), 2u);
  for (const std::string& nome :
       {std::string("VESK.FDB"), std::string("vesk.fdb"), std::string("VESK2010112223330001812009.FDB"),
        std::string("VESK2010PD.FDB"), std::string("Vesk.ini"), std::string(".Vesk.FDB.laid"), std::string("RECIBO.INI"),
        std::string("DECLAR.TXT"), std::string("TEMP"), std::string("VESK.FDB "), std::string("VESK.FDB."),
        testsupport::cp("DECLARAÇÃO.TXT"), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")}) {
    SCOPED_TRACE(nome);
    Conteiner m = base;
    m.pecas.push_back(peca(nome, "catalogo falso"));
    m.somaTotal();
    recusadoPorTodos(m.Monta(), danificado("C:\\F\\" + kNome));
  }
  // The text itself under another name.
  Conteiner m = base;
  m.pecas[1].nomeia("VESK.FDB");
  recusadoPorTodos(m.Monta(), danificado("C:\\F\\" + kNome));
}

TEST_F(Danificado, DamagedDeliveryFilesAreToldAsDamaged) {
  const Conteiner base = entrega();
  const QString texto = danificado("C:\\F\\" + kNome);
  {
    SCOPED_TRACE("a byte of the header record changed");
    Conteiner m = base;
    m.registro[50] = m.registro[50] == 'X' ? 'Y' : 'X';
    recusadoPorTodos(m.Monta(), texto);
  }
  {
    SCOPED_TRACE("an entry of 4 GB");
    Conteiner m = base;
    m.pecas[1].defineTamanho(std::uint64_t{1} << 32);
    m.somaTotal();
    recusadoPorTodos(m.Monta(), texto);
  }
  {
    SCOPED_TRACE("a total of 2^62");
    Conteiner m = base;
    m.defineTotal(std::uint64_t{1} << 62);
    recusadoPorTodos(m.Monta(), texto);
  }
  {
    SCOPED_TRACE("a total below what the entries hold");
    Conteiner m = base;
    m.defineTotal(10);
    recusadoPorTodos(m.Monta(), texto);
  }
  {
    SCOPED_TRACE("an entry without a name");
    Conteiner m = base;
    m.pecas.push_back(peca("", "x"));
    m.somaTotal();
    recusadoPorTodos(m.Monta(), texto + QString::fromUtf8(": contém um arquivo sem nome."));
  }
  // Cut anywhere: told as damaged, never silently.
  const std::string inteiro = base.Monta();
  for (int porcento = 5; porcento <= 95; porcento += 5) {
    SCOPED_TRACE(porcento);
    recusadoPorTodos(inteiro.substr(0, inteiro.size() * static_cast<std::size_t>(porcento) / 100), texto);
  }
}

// A single file whose header says it is the second of several: it is told
// as such, not asked for as a copy of volume 1 and then called cancelled.
TEST_F(Danificado, ALaterVolumeAloneIsToldAsSuch) {
  Conteiner m = entrega();
  m.defineNumeroVolume(2);
  escreve("F/" + kNome, m.Monta());
  const std::string arquivo = "C:\\F\\" + kNome;
  Caixas caixas(progresso);
  EXPECT_EQ(DescomprimirVesk(arquivo.c_str(), "C:\\D2", nullptr), 0);
  ASSERT_EQ(caixas.textos.size(), 1u) << caixas.textos.join("|").toStdString();
  EXPECT_EQ(caixas.textos[0], QString::fromUtf8("O arquivo %1 é o volume número 2 de uma declaração gravada em mais de "
                                                "um volume: escolha o arquivo do volume número 1.")
                                  .arg(QString::fromStdString(arquivo)));
  EXPECT_FALSE(fs::exists(c("D2/DECLAR.TXT")));
}

TEST_F(Danificado, BackupsWithNamesTheSystemWouldConfuseAreRefused) {
  const Conteiner base = copia();
  const QString texto = danificado("C:\\F\\" + kNome);
  const auto comPeca = [&](const std::string& nome) {
    Conteiner m = base;
    m.pecas.push_back(peca(nome, "outro"));
    m.somaTotal();
    return m.Monta();
  };
  for (const std::string& nome : {std::string("A.DAT"), std::string("a.dat"), std::string("B.DAT "),
                                  std::string("B.DAT."), std::string(" "), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")}) {
    SCOPED_TRACE(nome);
    recusadoPorTodos(comPeca(nome), texto, false);
  }
  {
    SCOPED_TRACE("an entry of 4 GB");
    Conteiner m = base;
    m.pecas[1].defineTamanho(std::uint64_t{1} << 32);
    m.somaTotal();
    recusadoPorTodos(m.Monta(), texto, false);
  }
  {
    SCOPED_TRACE("a total of 2^62");
    Conteiner m = base;
    m.defineTotal(std::uint64_t{1} << 62);
    recusadoPorTodos(m.Monta(), texto, false);
  }
  // A name the target folder holds in another case: which file it meant
  // cannot be told.
  recusadoPorTodos(comPeca("VESK.FDB"),
                   QString::fromUtf8("O arquivo C:\\F\\%1 contém o arquivo VESK.FDB e a pasta C:\\D já tem o arquivo "
                                     "Vesk.FDB")
                       .arg(QString::fromStdString(kNome)),
                   false);
  // A new name is restored beside the others, which stay.
  escreve("F/N.CMP", comPeca("NOVO.FDB"));
  const auto antes = testsupport::RetratoPasta(c("D"));
  ASSERT_EQ(Descomprimir("C:\\F\\N.CMP", "C:\\D", nullptr), 1) << dialogs.texts().join("|").toStdString();
  EXPECT_EQ(le("D/NOVO.FDB"), "outro");
  auto depois = testsupport::RetratoPasta(c("D"));
  for (const char* n : {"NOVO.FDB", "A.DAT", "B.DAT"}) depois.erase(n);
  EXPECT_EQ(depois, antes);
}

// The first of several volumes saying it needs 2^62 bytes in all: one box
// that names the room needed and the room free, then the run ends.
TEST_F(Danificado, RoomThatCannotBeFoundIsAskedOnce) {
  Conteiner m = entrega();
  m.defineMaisVolumes(true);
  m.defineTotal(std::uint64_t{1} << 62);
  m.carimba(kNome);
  escreve("F/" + kNome, m.Monta());
  Caixas caixas(progresso);
  EXPECT_EQ(DescomprimirVesk(("C:\\F\\" + kNome).c_str(), "C:\\D2", nullptr), 0);
  ASSERT_EQ(caixas.textos.size(), 1u) << caixas.textos.join("|").toStdString();
  EXPECT_TRUE(caixas.textos[0].startsWith(QString::fromUtf8("Espaço de disco insuficiente.")));
  EXPECT_TRUE(caixas.textos[0].contains(QString::fromUtf8("necessários 4.194.304 TB"))) << caixas.textos[0].toStdString();
  EXPECT_TRUE(caixas.textos[0].contains(QString::fromUtf8("livres"))) << caixas.textos[0].toStdString();
  EXPECT_FALSE(fs::exists(c("D2/RECIBO.INI")));
}
