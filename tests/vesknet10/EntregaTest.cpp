// Delivery files: ComprimirVesk with and without the caller's header record,
// the stamped fields, unpacking, the receipt settings and Validacao.

#include "platform/files/IniFile.h"
#include "vesknet10/Crc32.h"
#include "vesknet10/Utilitarios.h"

#include "Ambiente.h"
#include "TextoSintetico.h"

#include <QRegularExpression>
#include <cstring>
#include <functional>
#include <random>

using namespace vesknettest;

namespace {

const std::string kRecibo = "[Declarante]\r\nNR_DECLAR=12345678000195\r\n[Declaracao]\r\nTIPO=O\r\n";

int compactaVesk(std::string& caminho, const char* cabecalho, VeskProgresso cb = nullptr) {
  char buf[376] = {};
  std::memcpy(buf, caminho.data(), caminho.size());
  int r = ComprimirVesk(buf, cb, cabecalho);
  caminho = buf;
  return r;
}

} // namespace

class Entrega : public ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    texto = vesknettest::textoDeclaracao(300);
    escreve("DADOS/RECIBO.INI", kRecibo);
    escreve("DADOS/Declar.txt", texto);
  }
  void fila() {
    adiciona("C:\\DADOS\\RECIBO.INI");
    adiciona("C:\\DADOS\\Declar.txt");
  }
  std::string texto;
};

TEST_F(Entrega, CallerRecordIsStampedAndUnpacksAgain) {
  fila();
  const std::string reg = registroCabecalho();
  std::string caminho = "C:\\ENTREGA\\EMPRESA-VESK-2010-O.dec";
  ASSERT_EQ(compactaVesk(caminho, reg.data(), registraProgresso), 1) << dialogs.texts().join("|").toStdString();
  EXPECT_EQ(caminho, "C:\\ENTREGA\\EMPRESA-VESK-2010-O.dec");
  EXPECT_EQ(progresso.back(), 100);
  EXPECT_EQ(ObtemQtdVolumes(), 1);
  const std::uint32_t crc = vesknet::crc32Of(texto);
  EXPECT_EQ(ObtemCRCDeclaracao(), crc);

  const std::string z = le("ENTREGA/EMPRESA-VESK-2010-O.dec");
  const std::string h = z.substr(0, 376);
  EXPECT_EQ(h.substr(0, 99), reg.substr(0, 99));
  EXPECT_EQ(h.substr(99, 2), "  ");  // the state stays out of the file
  EXPECT_EQ(h.substr(101, 10), vesknet::numeroDezDigitos(crc));
  EXPECT_EQ(h[123], '0');
  EXPECT_EQ(h.substr(357, 4), "0001");
  EXPECT_EQ(h.substr(364, 10), vesknet::numeroDezDigitos(vesknet::crc32Of("EMPRESA-VESK-2010-O.DEC" + h.substr(0, 364))));
  EXPECT_EQ(h.substr(374), "\r\n");
  // Volume header, then RECIBO.INI and DECLAR.TXT entries.
  EXPECT_EQ(z.substr(376, 7), "\x06WQHCMP");
  EXPECT_EQ(leLE(z, 376 + 12, 2), 1u);
  EXPECT_EQ(leLE(z, 376 + 19, 8), kRecibo.size() + texto.size());
  EXPECT_EQ(leLE(z, 376 + 27, 4), 2010u);
  EXPECT_EQ(z.substr(407 + 1, 11), std::string("RECIBO.INI\0", 11));
  const std::size_t segunda = leLE(z, 407 + 47, 8);
  EXPECT_EQ(z.substr(segunda + 1, 11), std::string("DECLAR.TXT\0", 11));
  EXPECT_EQ(leLE(z, segunda + 35, 8), texto.size());
  EXPECT_EQ(leLE(z, segunda + 43, 4), crc);
  EXPECT_EQ(leLE(z, segunda + 47, 8), z.size());

  // The queued receipt settings got the count and the checksum.
  platform::IniFile ini(c("DADOS/RECIBO.INI"));
  EXPECT_EQ(ini.read("Declaracao", "Volumes"), "1");
  EXPECT_EQ(ini.read("Declaracao", "HASH_DECL"), h.substr(101, 10));

  ASSERT_EQ(DescomprimirVesk("C:\\ENTREGA\\EMPRESA-VESK-2010-O.dec", "C:\\SAIDA", registraProgresso), 1);
  std::string esperado = reg;
  esperado[99] = ' ';
  esperado[100] = '\0';
  EXPECT_EQ(le("SAIDA/DECLAR.TXT"), esperado + texto);
  EXPECT_EQ(le("SAIDA/RECIBO.INI"), kRecibo);  // the packed copy, without the keys
  EXPECT_EQ(ObtemCRCDeclaracao(), crc);

  ASSERT_EQ(DescomprimirReciboVesk("C:\\ENTREGA\\EMPRESA-VESK-2010-O.dec", "C:\\RECIBO\\", nullptr), 1);
  platform::IniFile rec(c("RECIBO/RECIBO.INI"));
  EXPECT_EQ(rec.read("Declarante", "NR_DECLAR"), "12345678000195");
  EXPECT_EQ(rec.read("Declaracao", "Volumes"), "1");
  EXPECT_EQ(rec.read("Declaracao", "HASH_DECL"), h.substr(101, 10));
  EXPECT_FALSE(fs::exists(c("RECIBO/DECLAR.TXT")));
}

// Without a caller record the text's own first line is the record, and the
// checksum covers the text after it.
TEST_F(Entrega, RecordFromTheTextsFirstLine) {
  texto = registroCabecalho() + texto;
  escreve("DADOS/DECLAR.TXT", texto);
  fs::remove(c("DADOS/Declar.txt"));
  adiciona("C:\\DADOS\\RECIBO.INI");
  adiciona("C:\\DADOS\\DECLAR.TXT");
  std::string caminho = "C:\\ENTREGA\\X.dec";
  ASSERT_EQ(compactaVesk(caminho, nullptr), 1) << dialogs.texts().join("|").toStdString();
  EXPECT_EQ(ObtemCRCDeclaracao(), vesknet::crc32Of(std::string_view(texto).substr(376)));
  const std::string z = le("ENTREGA/X.dec");
  EXPECT_EQ(z.substr(101, 10), vesknet::numeroDezDigitos(ObtemCRCDeclaracao()));
  ASSERT_EQ(DescomprimirVesk("C:\\ENTREGA\\X.dec", "C:\\SAIDA", registraProgresso), 1);
  std::string esperado = texto;
  esperado[99] = ' ';
  esperado[100] = '\0';
  EXPECT_EQ(le("SAIDA/DECLAR.TXT"), esperado);
}

TEST_F(Entrega, RefusalsWithTheirTexts) {
  const std::string reg = registroCabecalho();
  const QString corrompido = QString::fromUtf8("Arquivo selecionado para compressão não encontrado ou corrompido.");
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    const char* cabecalho;
    QString texto;
  };
  const Caso casos[] = {
      {"lista vazia", [] {}, reg.data(), QString::fromUtf8("Nenhum arquivo selecionado para compressão.")},
      {"primeiro não é o recibo", [] { adiciona("C:\\DADOS\\Declar.txt"); adiciona("C:\\DADOS\\RECIBO.INI"); },
       reg.data(), QString::fromUtf8("Não foi especificado nenhum arquivo VESK válido para compressão.")},
      {"recibo sem NR_DECLAR", [this] { escreve("DADOS/RECIBO.INI", "[Declaracao]\r\nX=1\r\n"); fila(); }, reg.data(),
       corrompido},
      {"etiqueta de ano posterior", [this] { escreve("DADOS/Declar.txt", "VESK    2011" + texto); fila(); }, nullptr,
       corrompido},
      {"texto curto demais", [this] { escreve("DADOS/Declar.txt", "VESK    2010 curto"); fila(); }, nullptr, corrompido},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    escreve("DADOS/RECIBO.INI", kRecibo);
    escreve("DADOS/Declar.txt", texto);
    caso.prepara();
    dialogs.clear();
    std::string caminho = "C:\\ENTREGA\\R.dec";
    EXPECT_EQ(compactaVesk(caminho, caso.cabecalho), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{caso.texto});
    EXPECT_TRUE(vesknet::estado().listaArquivos.empty());
  }
}

// A delivery file under another name (its header record stamped for that
// name) is still checked; a flipped data byte or entry checksum is caught.
TEST_F(Entrega, CorruptionIsDetectedWhateverTheName) {
  fila();
  std::string caminho = "C:\\ENTREGA\\E-VESK-2010-O.dec";
  ASSERT_EQ(compactaVesk(caminho, registroCabecalho().data()), 1);
  std::string z = le("ENTREGA/E-VESK-2010-O.dec");
  z.replace(364, 10, vesknet::numeroDezDigitos(vesknet::crc32Of("RENOMEADO.DEC" + z.substr(0, 364))));
  const std::size_t segunda = leLE(z, 407 + 47, 8);
  for (std::size_t pos : {segunda + 43, segunda + 55 + 300, z.size() - 30}) {
    SCOPED_TRACE(pos);
    std::string m = z;
    m[pos] ^= 0x04;
    escreve("OUTRO/renomeado.dec", m);
    dialogs.clear();
    EXPECT_EQ(DescomprimirVesk("C:\\OUTRO\\renomeado.dec", "C:\\SAIDA", nullptr), 0);
    EXPECT_TRUE(dialogs.texts().contains("Arquivo comprimido corrompido.")) << dialogs.texts().join("|").toStdString();
  }
}

TEST_F(Entrega, ValidacaoUnpacksAndReportsTheChecksum) {
  fila();
  std::string caminho = "C:\\ENTREGA\\V-VESK-2010-O.dec";
  ASSERT_EQ(compactaVesk(caminho, registroCabecalho().data()), 1);
  const std::string h = le("ENTREGA/V-VESK-2010-O.dec").substr(0, 376);
  char crc1[11] = {}, crc2[11] = {}, res[5] = {};
  EXPECT_EQ(SetaGaugeTransmissao(registraProgresso), &registraProgresso);
  progresso.clear();
  EXPECT_EQ(Validacao("C:\\ENTREGA\\V-VESK-2010-O.dec", "C:\\VAL\\texto.txt", 0, crc1, crc2, res, 0), 0);
  EXPECT_STREQ(res, "0");
  EXPECT_EQ(std::string(crc1), h.substr(101, 10));
  EXPECT_EQ(std::string(crc2), h.substr(101, 10));
  EXPECT_EQ(progresso.back(), 100);
  EXPECT_TRUE(le("VAL/texto.txt").ends_with(texto));
  // The installed callback served one call only.
  progresso.clear();
  EXPECT_EQ(Validacao("C:\\ENTREGA\\V-VESK-2010-O.dec", "C:\\VAL2\\texto.txt", 0, nullptr, nullptr, res, 0), 0);
  EXPECT_TRUE(progresso.empty());
  // Empty output path: nothing touched.
  std::strcpy(res, "x");
  EXPECT_EQ(Validacao("C:\\ENTREGA\\V-VESK-2010-O.dec", "", 0, crc1, crc2, res, 0), 0);
  EXPECT_STREQ(res, "x");
  // A drive that is not there fails.
  EXPECT_EQ(Validacao("Q:\\V.dec", "C:\\VAL3\\t.txt", 0, nullptr, nullptr, res, 0), 1);
  EXPECT_STREQ(res, "1");
}

// An earlier text at the output path is replaced; one that cannot be replaced
// (a folder of that name) fails with the file's message.
TEST_F(Entrega, ValidacaoNeverReportsAStaleText) {
  fila();
  std::string caminho = "C:\\ENTREGA\\V.dec";
  ASSERT_EQ(compactaVesk(caminho, registroCabecalho().data()), 1);
  escreve("VAL/texto.txt", "texto de uma validacao anterior");
  char res[5] = {};
  EXPECT_EQ(Validacao("C:\\ENTREGA\\V.dec", "C:\\VAL\\texto.txt", 0, nullptr, nullptr, res, 0), 0);
  EXPECT_STREQ(res, "0");
  EXPECT_TRUE(le("VAL/texto.txt").ends_with(texto));
  EXPECT_TRUE(dialogs.texts().isEmpty());

  fs::create_directories(c("VAL2/texto.txt/dentro"));
  EXPECT_EQ(Validacao("C:\\ENTREGA\\V.dec", "C:\\VAL2\\texto.txt", 0, nullptr, nullptr, res, 0), 1);
  EXPECT_STREQ(res, "1");
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Houve um erro de acesso ao arquivo C:\\VAL2\\texto.txt.")});
}

// Two diskettes: volumes named -V01 and -V02, the first stamped with the
// count, the user asked for volume 1 again before stamping.
TEST_F(Entrega, DeliveryOverTwoDiskettes) {
  texto = vesknettest::textoDeclaracao(100);
  std::mt19937 rng(3);
  for (int i = 0; i < 60000; ++i) texto += static_cast<char>(rng());  // does not compress
  escreve("DADOS/Declar.txt", texto);
  fila();
  struct Troca : platform::Dialogs {
    Troca(fs::path r) : raiz(std::move(r)) {
      platform::setDialogs(this);
      insere(1);
    }
    ~Troca() override { platform::setDialogs(nullptr); }
    void insere(int n) {
      auto p = raiz / ("disco" + std::to_string(n));
      fs::create_directories(p);
      platform::DriveTable::instance().setDrive('A', platform::Drive{p, platform::DriveType::Removable, 100000});
    }
    int message(const platform::MessageRequest& r) override {
      textos.push_back(r.text);
      // Asked for the first disk back to stamp it: its volume is not in
      // place yet, to be written over where it lies.
      if (r.text == QString::fromUtf8("Por favor, insira o volume número 1 na unidade A:."))
        primeiroNoLugar = primeiroNoLugar || fs::exists(raiz / "disco1" / "D-VESK-2010-O.dec");
      if (r.text == cancelaEm) return platform::Result::Cancel;
      auto m = QRegularExpression(QString::fromUtf8("insira o volume número (\\d+)")).match(r.text);
      if (m.hasMatch()) insere(m.captured(1).toInt());
      return (r.buttons & platform::Button::Yes) ? platform::Result::Yes : platform::Result::Ok;
    }
    std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }
    fs::path raiz;
    QStringList textos;
    QString cancelaEm;
    bool primeiroNoLugar = false;
  } troca(dir.path() / "disquetes");

  std::string caminho = "A:\\D-VESK-2010-O.dec";
  ASSERT_EQ(compactaVesk(caminho, registroCabecalho().data()), 1) << troca.textos.join("|").toStdString();
  EXPECT_EQ(caminho, "A:\\D-VESK-2010-O-V01.dec");
  EXPECT_EQ(ObtemQtdVolumes(), 2);
  const std::string v1 = testsupport::readFile(dir.path() / "disquetes/disco1/D-VESK-2010-O-V01.dec");
  const std::string v2 = testsupport::readFile(dir.path() / "disquetes/disco2/D-VESK-2010-O-V02.dec");
  ASSERT_GT(v1.size(), 376u);
  ASSERT_GT(v2.size(), 376u);
  EXPECT_EQ(v1[123], '1');
  EXPECT_EQ(v2[123], '2');
  EXPECT_EQ(v1.substr(357, 4), "0002");
  EXPECT_EQ(v1.substr(364, 10),
            vesknet::numeroDezDigitos(vesknet::crc32Of("D-VESK-2010-O-V01.DEC" + v1.substr(0, 364))));
  EXPECT_TRUE(troca.textos.contains(QString::fromUtf8("Por favor, insira o volume número 1 na unidade A:.")));
  EXPECT_FALSE(troca.primeiroNoLugar);

  troca.insere(1);
  troca.textos.clear();
  ASSERT_EQ(DescomprimirVesk("A:\\D-VESK-2010-O-V01.dec", "C:\\SAIDA", nullptr), 1) << troca.textos.join("|").toStdString();
  EXPECT_TRUE(le("SAIDA/DECLAR.TXT").ends_with(texto));
  EXPECT_EQ(ObtemQtdVolumes(), 2);

  // Validacao reads both and asks for volume 1 again; Cancel there is 8.
  troca.insere(1);
  troca.cancelaEm = QString::fromUtf8("Por favor, insira o volume número 1 na unidade A:.");
  char res[5] = {};
  EXPECT_EQ(Validacao("A:\\D-VESK-2010-O-V01.dec", "C:\\VAL\\t.txt", 0, nullptr, nullptr, res, 0), 8);
  EXPECT_STREQ(res, "5016");
  EXPECT_TRUE(le("VAL/t.txt").ends_with(texto));

  // The volumes copied to the hard disk: the prompt asks to copy, not to
  // insert, whatever drive the previous run used.
  fs::create_directories(c("COPIA"));
  fs::copy_file(dir.path() / "disquetes/disco1/D-VESK-2010-O-V01.dec", c("COPIA/D-VESK-2010-O-V01.dec"));
  fs::copy_file(dir.path() / "disquetes/disco2/D-VESK-2010-O-V02.dec", c("COPIA/D-VESK-2010-O-V02.dec"));
  troca.textos.clear();
  ASSERT_EQ(DescomprimirVesk("C:\\COPIA\\D-VESK-2010-O-V01.dec", "C:\\SAIDA2", nullptr), 1);
  EXPECT_EQ(troca.textos, QStringList{QString::fromUtf8("Por favor, copie o volume número 2 para o caminho C:\\COPIA.")});
  EXPECT_TRUE(le("SAIDA2/DECLAR.TXT").ends_with(texto));

  // Cancel when asked for volume 1 at the end: 2, though every volume was
  // written; a set goes in place whole or not at all, so none of it is there.
  fs::remove_all(dir.path() / "disquetes");
  troca.insere(1);
  fila();
  caminho = "A:\\D-VESK-2010-O.dec";
  EXPECT_EQ(compactaVesk(caminho, registroCabecalho().data()), 2);
  EXPECT_FALSE(fs::exists(dir.path() / "disquetes/disco2/D-VESK-2010-O-V02.dec"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "disquetes/disco1"));
}

TEST_F(Entrega, DisketteMustBeEmpty) {
  fila();
  fs::create_directories(dir.path() / "a");
  testsupport::writeFile(dir.path() / "a/velho.txt", "x");
  platform::DriveTable::instance().setDrive('A', platform::Drive{dir.path() / "a", platform::DriveType::Removable, 1440000});
  dialogs.answer(platform::Result::Cancel);
  std::string caminho = "A:\\E.dec";
  EXPECT_EQ(compactaVesk(caminho, registroCabecalho().data()), 2);
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Por favor, verifique se o disquete está vazio.")});
}

TEST_F(Entrega, VariantWithoutRecordUsesTheTextsOwnRecord) {
  texto = registroCabecalho() + texto;
  escreve("DADOS/DECLAR.TXT", texto);
  adiciona("C:\\DADOS\\RECIBO.INI");
  adiciona("C:\\DADOS\\DECLAR.TXT");
  std::string outro = registroCabecalho();
  outro.replace(39, 7, "IGNORAR");
  char buf[376] = "C:\\ENTREGA\\S.dec";
  ASSERT_EQ(ComprimirVeskSemCabecalho(buf, nullptr, outro.data()), 1);
  EXPECT_EQ(le("ENTREGA/S.dec").substr(39, 7), "EMPRESA");
  EXPECT_EQ(ObtemCRCDeclaracao(), vesknet::crc32Of(std::string_view(texto).substr(376)));
}

// A text under another name: the record is packed as a third entry from a
// work file that leaves the user's folder (and its own DECLAR.TXT) as it was.
TEST_F(Entrega, VariantWithAnotherTextNameLeavesTheFolderAsItWas) {
  texto = registroCabecalho() + texto;
  escreve("OUTRA/RECIBO.INI", kRecibo);
  escreve("OUTRA/TEXTO.TXT", texto);
  escreve("OUTRA/DECLAR.TXT", "o texto do usuario");
  adiciona("C:\\OUTRA\\RECIBO.INI");
  adiciona("C:\\OUTRA\\TEXTO.TXT");
  std::string outro = registroCabecalho();
  outro.replace(39, 7, "TERCEIR");
  char buf[376] = "C:\\ENTREGA\\T.dec";
  ASSERT_EQ(ComprimirVeskSemCabecalho(buf, nullptr, outro.data()), 1) << dialogs.texts().join("|").toStdString();
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(c("OUTRA"))) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"DECLAR.TXT", "RECIBO.INI", "TEXTO.TXT"}));
  EXPECT_EQ(le("OUTRA/DECLAR.TXT"), "o texto do usuario");
  EXPECT_TRUE(vesknet::estado().listaArquivos.empty());

  // Its text and the caller's record are both stored as DECLAR.TXT: a file
  // of two entries of one name is refused, and nothing of it is written.
  dialogs.clear();
  EXPECT_EQ(DescomprimirVesk("C:\\ENTREGA\\T.dec", "C:\\SAIDA", nullptr), 0);
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("O arquivo C:\\ENTREGA\\T.dec está danificado ou não foi "
                                                           "gravado por este programa: contém dois arquivos de nome "
                                                           "\"DECLAR.TXT\".")});
  EXPECT_FALSE(fs::exists(c("SAIDA/DECLAR.TXT")));
}

// The name of volume 1 goes back into the caller's 376-byte buffer: a path
// too long for that is refused before anything is written.
TEST_F(Entrega, PathMustLeaveRoomForTheVolumeName) {
  const std::string pasta = "C:\\" + std::string(200, 'P');
  for (std::size_t tamanho : {371u, 372u}) {
    SCOPED_TRACE(tamanho);
    fila();
    const std::string caminho = pasta + "\\" + std::string(tamanho - pasta.size() - 5, 'N') + ".dec";
    ASSERT_EQ(caminho.size(), tamanho);
    char buf[376] = {};
    std::memcpy(buf, caminho.data(), caminho.size());
    EXPECT_EQ(ComprimirVesk(buf, nullptr, registroCabecalho().data()), tamanho == 371 ? 1 : 0);
    EXPECT_EQ(fs::exists(c(std::string(200, 'P') + "/" + std::string(tamanho - pasta.size() - 5, 'N') + ".dec")),
              tamanho == 371);
    EXPECT_EQ(std::string(buf), caminho);
  }
}

// A later volume must be a volume of the same kind: a file of the older
// format found under the next volume's name ends the run.
TEST_F(Entrega, LaterVolumeOfAnOlderFormatIsRefused) {
  fila();
  std::string caminho = "C:\\ENTREGA\\E.dec";
  ASSERT_EQ(compactaVesk(caminho, registroCabecalho().data()), 1);
  std::string v1 = le("ENTREGA/E.dec");
  v1[376 + 18] = 1;  // "more volumes follow"
  escreve("ENTREGA/E.dec", v1);
  // Volume 2: an older container (volume header first) whose only entry
  // lies where a current volume keeps its first one.
  escreve("X/EXTRA.TXT", "conteudo estranho");
  adiciona("C:\\X\\EXTRA.TXT");
  ASSERT_EQ(Comprimir("C:\\X\\X.CMP", nullptr), 1);
  const std::string x = le("X/X.CMP");
  std::string v2 = x.substr(0, 31) + std::string(376 - 31, '\0') + x.substr(31);
  const std::uint64_t fim = leLE(x, 31 + 47, 8) + 376 - 31;
  for (int i = 0; i < 8; ++i) v2[376 + 47 + static_cast<std::size_t>(i)] = static_cast<char>(fim >> (8 * i));
  escreve("ENTREGA/E-V02.dec", v2);
  dialogs.setDefaultAnswer(platform::Result::Ok);  // "copie o volume": it is there
  EXPECT_EQ(DescomprimirVesk("C:\\ENTREGA\\E.dec", "C:\\S", nullptr), 0);
  EXPECT_FALSE(fs::exists(c("S/EXTRA.TXT")));
  EXPECT_TRUE(dialogs.texts().contains("Arquivo comprimido corrompido.")) << dialogs.texts().join("|").toStdString();
}

// Only the tags of the known years make a delivery file.
TEST_F(Entrega, UnknownTagIsNotADeliveryFile) {
  fila();
  std::string caminho = "C:\\ENTREGA\\T.dec";
  ASSERT_EQ(compactaVesk(caminho, registroCabecalho().data()), 1);
  const std::string z = le("ENTREGA/T.dec");
  for (const char* tag : {"VESK    2011", "VESK    1999", "VESK2002    ", "XESK    2010"}) {
    SCOPED_TRACE(tag);
    std::string m = z;
    m.replace(0, 12, tag);
    escreve("ENTREGA/T2.dec", m);
    fs::remove_all(c("S"));
    EXPECT_EQ(DescomprimirVesk("C:\\ENTREGA\\T2.dec", "C:\\S", nullptr), 0);
    EXPECT_EQ(DescomprimirReciboVesk("C:\\ENTREGA\\T2.dec", "C:\\S", nullptr), 0);
    char res[5] = {};
    EXPECT_EQ(Validacao("C:\\ENTREGA\\T2.dec", "C:\\S\\t.txt", 0, nullptr, nullptr, res, 0), 1);
    EXPECT_STREQ(res, "1");
    EXPECT_TRUE(fs::is_empty(c("S")));
  }
}

TEST_F(Entrega, ReceiptOnlyFromAFirstReceiptEntry) {
  fila();
  std::string caminho = "C:\\ENTREGA\\R.dec";
  ASSERT_EQ(compactaVesk(caminho, registroCabecalho().data()), 1);
  std::string z = le("ENTREGA/R.dec");
  z.replace(408, 10, "RECIBX.INI");
  escreve("ENTREGA/R2.dec", z);
  EXPECT_EQ(DescomprimirReciboVesk("C:\\ENTREGA\\R2.dec", "C:\\REC", nullptr), 0);
  EXPECT_FALSE(fs::exists(c("REC/RECIBO.INI")));
}
