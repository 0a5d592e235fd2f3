// Backups: Comprimir and Descomprimir through real files, one volume on a
// fixed drive and several on a simulated diskette drive.

#include "vesknet10/Crc32.h"
#include "vesknet10/Implode.h"

#include "Ambiente.h"
#include "TextoSintetico.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <map>
#include <random>
#include <utility>

using namespace vesknettest;

namespace {

std::string aleatorio(std::size_t n, std::uint32_t semente) {
  std::mt19937 rng(semente);
  std::string s(n, '\0');
  for (auto& ch : s) ch = static_cast<char>(rng());
  return s;
}

struct Memoria {
  std::string_view in;
  std::size_t pos = 0;
  std::string out;
};
unsigned leMem(char* b, unsigned* n, void* p) {
  auto* m = static_cast<Memoria*>(p);
  std::size_t k = std::min<std::size_t>(*n, m->in.size() - m->pos);
  std::copy_n(m->in.data() + m->pos, k, b);
  m->pos += k;
  return static_cast<unsigned>(k);
}
void gravaMem(char* b, unsigned* n, void* p) { static_cast<Memoria*>(p)->out.append(b, *n); }

std::string explodeTudo(std::string_view z) {
  Memoria m{z};
  auto* w = vesknet::newWorkArea();
  vesknet::explode(leMem, gravaMem, *w, &m);
  vesknet::deleteWorkArea(w);
  return m.out;
}

} // namespace

class CopiaSeguranca : public ComUnidades {};

// Byte layout of a two-file backup, field by field.
TEST_F(CopiaSeguranca, TwoFileLayoutAndRestore) {
  const std::string a = vesknettest::textoDeclaracao(20), b = "conteudo curto";
  const std::string longo = "SEGUNDO-ARQUIVO-DE-DADOS-XX.FDB";  // 31 characters, the most a name holds
  escreve("ORIG/Primeiro.fdb", a);
  escreve("ORIG/" + longo, b);
  adiciona("C:\\ORIG\\Primeiro.fdb");
  adiciona("C:\\ORIG\\" + longo);
  ASSERT_EQ(Comprimir("C:\\BKP\\COPIA.CMP", registraProgresso), 1);
  EXPECT_TRUE(dialogs.shown().empty());
  ASSERT_FALSE(progresso.empty());
  EXPECT_EQ(progresso.back(), 100);
  EXPECT_TRUE(vesknet::estado().listaArquivos.empty());

  const std::string z = le("BKP/COPIA.CMP");
  ASSERT_GT(z.size(), 31u + 2 * 55u);
  EXPECT_EQ(z.substr(0, 8), std::string("\x06WQHCMP\0", 8));
  EXPECT_EQ(leLE(z, 8, 4), 0u);
  EXPECT_EQ(leLE(z, 12, 2), 1u);  // volume 1
  EXPECT_EQ(leLE(z, 14, 4), 0u);  // key
  EXPECT_EQ(z[18], 0);            // no more volumes
  EXPECT_EQ(leLE(z, 19, 8), a.size() + b.size());
  EXPECT_EQ(leLE(z, 27, 4), 2010u);

  std::size_t off = 31;
  for (const auto& [nome, conteudo] : {std::pair{std::string("PRIMEIRO.FDB"), a}, std::pair{longo, b}}) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(static_cast<unsigned char>(z[off]), nome.size());
    EXPECT_EQ(z.substr(off + 1, 32), nome + std::string(32 - nome.size(), '\0'));
    EXPECT_EQ(z[off + 33], 0);  // continued
    EXPECT_EQ(z[off + 34], 0);
    EXPECT_EQ(leLE(z, off + 35, 8), conteudo.size());
    EXPECT_EQ(leLE(z, off + 43, 4), vesknet::crc32Of(conteudo));
    const std::size_t fim = leLE(z, off + 47, 8);
    ASSERT_LE(fim, z.size());
    EXPECT_EQ(explodeTudo(z.substr(off + 55, fim - off - 55)), conteudo);
    off = fim;
  }
  EXPECT_EQ(off, z.size());

  progresso.clear();
  ASSERT_EQ(Descomprimir("C:\\BKP\\COPIA.CMP", "C:\\RESTAURO", registraProgresso), 1);
  EXPECT_EQ(le("RESTAURO/PRIMEIRO.FDB"), a);
  EXPECT_EQ(le("RESTAURO/" + longo), b);
  EXPECT_EQ(progresso.back(), 100);
}

// A CD holds archives to restore from; nothing is written to it.
TEST_F(CopiaSeguranca, ACdIsReadNeverWritten) {
  fs::create_directories(dir.path() / "cd");
  platform::DriveTable::instance().setDrive('E', {dir.path() / "cd", platform::DriveType::CdRom, 0});
  escreve("ORIG/DADOS.FDB", "conteudo da copia");
  adiciona("C:\\ORIG\\DADOS.FDB");
  EXPECT_EQ(Comprimir("E:\\COPIA.CMP", nullptr), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "cd" / "COPIA.CMP"));
  vesknet::estado().listaArquivos.clear();
  adiciona("C:\\ORIG\\DADOS.FDB");
  ASSERT_EQ(Comprimir("C:\\COPIA.CMP", nullptr), 1);
  fs::rename(c("COPIA.CMP"), dir.path() / "cd" / "COPIA.CMP");
  ASSERT_EQ(Descomprimir("E:\\COPIA.CMP", "C:\\RESTAURO", nullptr), 1);
  EXPECT_EQ(le("RESTAURO/DADOS.FDB"), "conteudo da copia");
}

TEST_F(CopiaSeguranca, EmptyFileRestoresAsEmptyFile) {
  escreve("ORIG/VAZIO.DAT", "");
  escreve("ORIG/CHEIO.DAT", "abc");
  adiciona("C:\\ORIG\\VAZIO.DAT");
  adiciona("C:\\ORIG\\CHEIO.DAT");
  ASSERT_EQ(Comprimir("C:\\BKP\\V.CMP", registraProgresso), 1);
  EXPECT_EQ(leLE(le("BKP/V.CMP"), 31 + 47, 8), 31u + 55u);  // an entry without data
  ASSERT_EQ(Descomprimir("C:\\BKP\\V.CMP", "C:\\R", registraProgresso), 1);
  EXPECT_TRUE(fs::exists(c("R/VAZIO.DAT")));
  EXPECT_EQ(le("R/VAZIO.DAT"), "");
  EXPECT_EQ(le("R/CHEIO.DAT"), "abc");
}

// A restored file that cannot be made is a failure with its message, not a
// cancel.
TEST_F(CopiaSeguranca, OutputThatCannotBeMadeFails) {
  escreve("A.DAT", "dados");
  adiciona("C:\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\B.CMP", registraProgresso), 1);
  fs::create_directories(c("R/A.DAT"));  // a folder where the file should go
  EXPECT_EQ(Descomprimir("C:\\B.CMP", "C:\\R", registraProgresso), 0);
  EXPECT_EQ(dialogs.texts(),
            QStringList{QString::fromUtf8("Não foi possível gravar arquivo. Verifique se a pasta está protegida contra gravação.")});
}

// An archive there that the writer does not replace (read-only, another
// name on the disk) is told as such, not as a protected folder, and stays
// as it was.
TEST_F(CopiaSeguranca, AnArchiveThereNotToBeReplacedIsToldWhyAndKept) {
  escreve("A.DAT", "dados");
  const struct {
    const char* nome;
    std::function<void()> prepara, desfaz;
    const char* porque;
  } casos[] = {
      {"read-only", [&] { fs::permissions(c("B.CMP"), fs::perms::owner_read); },
       [&] { fs::permissions(c("B.CMP"), fs::perms::owner_read | fs::perms::owner_write); },
       ": o arquivo é somente leitura. O arquivo que já havia com esse nome foi mantido como estava. Libere a "
       "gravação do arquivo ou grave com outro nome."},
      {"hard link", [&] { fs::create_hard_link(c("B.CMP"), c("OUTRO.CMP")); }, [&] { fs::remove(c("OUTRO.CMP")); },
       ": o arquivo tem mais de um nome no disco (vínculos), e gravá-lo separaria esses nomes. O arquivo que já "
       "havia com esse nome foi mantido como estava. Grave com outro nome."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    escreve("B.CMP", "anterior");
    caso.prepara();
    adiciona("C:\\A.DAT");
    dialogs.clear();
    EXPECT_EQ(Comprimir("C:\\B.CMP", registraProgresso), 0);
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_EQ(dialogs.texts().front().toStdString(), std::string("Não foi possível gravar o arquivo C:\\B.CMP") + caso.porque);
    EXPECT_EQ(le("B.CMP"), "anterior");
    caso.desfaz();
  }
}

TEST_F(CopiaSeguranca, RefusalsWithTheirTexts) {
  EXPECT_EQ(Comprimir("C:\\BKP\\X.CMP", registraProgresso), 0);
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Nenhum arquivo selecionado para compressão.")});
  adiciona("C:\\NAO\\EXISTE.DAT");
  dialogs.clear();
  EXPECT_EQ(Comprimir("C:\\BKP\\X.CMP", registraProgresso), 0);
  ASSERT_FALSE(dialogs.texts().empty());
  EXPECT_EQ(dialogs.texts()[0], QString::fromUtf8("Arquivo selecionado para compressão não encontrado."));
  escreve("A.DAT", "x");
  adiciona("C:\\A.DAT");
  EXPECT_EQ(Comprimir("Q:\\BKP\\X.CMP", registraProgresso), 0);  // no such drive
  EXPECT_EQ(Descomprimir("C:\\NADA.CMP", "", registraProgresso), 0);
}

// An older program's backup carries another format year.
TEST_F(CopiaSeguranca, RefusesBackupOfEarlierPrograms) {
  escreve("A.DAT", "dados");
  adiciona("C:\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\B.CMP", registraProgresso), 1);
  std::string z = le("B.CMP");
  z[27] = static_cast<char>(2009 & 0xFF);
  z[28] = static_cast<char>(2009 >> 8);
  escreve("B.CMP", z);
  EXPECT_EQ(Descomprimir("C:\\B.CMP", "C:\\R", registraProgresso), 0);
  EXPECT_TRUE(dialogs.texts().contains(QString::fromUtf8("Não utilize cópia de segurança gravada de programas anteriores.")));
}

TEST_F(CopiaSeguranca, FlippedBytesAreDetected) {
  const std::string a = vesknettest::textoDeclaracao(30);
  escreve("A.DAT", a);
  adiciona("C:\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\B.CMP", registraProgresso), 1);
  const std::string z = le("B.CMP");
  for (std::size_t pos : {std::size_t{31 + 43}, std::size_t{31 + 55 + 40}, z.size() - 20}) {
    SCOPED_TRACE(pos);
    std::string m = z;
    m[pos] ^= 0x10;
    escreve("M.CMP", m);
    dialogs.clear();
    EXPECT_EQ(Descomprimir("C:\\M.CMP", "C:\\R", registraProgresso), 0);
    EXPECT_TRUE(dialogs.texts().contains("Arquivo comprimido corrompido.")) << dialogs.texts().join("|").toStdString();
  }
}

TEST_F(CopiaSeguranca, RestoreNeedsRoomForTheWholeTotal) {
  const std::string a = aleatorio(50000, 1);
  escreve("A.DAT", a);
  adiciona("C:\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\B.CMP", registraProgresso), 1);
  fs::create_directories(dir.path() / "d");
  platform::DriveTable::instance().setDrive('D', platform::Drive{dir.path() / "d", platform::DriveType::Fixed, 20000});
  // Told once, with the room needed and the room free; the run ends.
  EXPECT_EQ(Descomprimir("C:\\B.CMP", "D:\\R", registraProgresso), 0);
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Espaço de disco insuficiente.\nSão necessários 48,8 KB e "
                                                           "há 19,5 KB livres na unidade D:.")});
  EXPECT_FALSE(fs::exists(dir.path() / "d/R/A.DAT"));
}

// A hard disk has no next volume to ask for: a full disk and a later volume
// given alone each end the run with one message, the second telling the
// file for what it is rather than asking for a disk in the drive.
TEST_F(CopiaSeguranca, DiskDrivesEndInsteadOfAskingForVolumes) {
  escreve("A.DAT", aleatorio(50000, 1));
  fs::create_directories(dir.path() / "d");
  platform::DriveTable::instance().setDrive('D', platform::Drive{dir.path() / "d", platform::DriveType::Fixed, 20000});
  adiciona("C:\\A.DAT");
  EXPECT_EQ(Comprimir("D:\\B.CMP", registraProgresso), 0);
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Disco cheio.")});

  adiciona("C:\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\B.CMP", registraProgresso), 1);
  std::string z = le("B.CMP");
  z[12] = 2;  // volume 2 where volume 1 is expected
  escreve("B.CMP", z);
  dialogs.clear();
  EXPECT_EQ(Descomprimir("C:\\B.CMP", "C:\\R", registraProgresso), 0);
  EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(
                                 "O arquivo C:\\B.CMP é o volume número 2 de uma cópia de segurança gravada em mais de "
                                 "um volume: escolha o arquivo do volume número 1.")});
}

// A progress callback that cancels mid-run, as a Cancel button would.
TEST_F(CopiaSeguranca, CancelGivesTwo) {
  escreve("A.DAT", aleatorio(300000, 2));
  adiciona("C:\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\B.CMP", [](std::int32_t p) {
              if (p > 20) CancelarCompressao();
            }),
            2);
  adiciona("C:\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\B.CMP", registraProgresso), 1);
  ASSERT_EQ(Descomprimir("C:\\B.CMP", "C:\\R", [](std::int32_t p) {
              if (p > 20) CancelarCompressao();
            }),
            2);
}

// Diskettes: a drive A: whose folder is "the disk in the drive". Prompts to
// insert volume n put disk n into the drive, as the user would.
class TrocaDisquetes : public platform::Dialogs {
public:
  TrocaDisquetes(fs::path raiz, std::uint64_t capacidade) : raiz_(std::move(raiz)), capacidade_(capacidade) {
    previous_ = &platform::dialogs();
    platform::setDialogs(this);
    insere(1);
  }
  ~TrocaDisquetes() override { platform::setDialogs(nullptr); }

  void insere(int disco) {
    auto pasta = raiz_ / ("disco" + std::to_string(disco));
    fs::create_directories(pasta);
    platform::DriveTable::instance().setDrive('A', platform::Drive{pasta, platform::DriveType::Removable, capacidade_});
  }

  int message(const platform::MessageRequest& r) override {
    textos.push_back(r.text);
    QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8("insira o volume número (\\d+)")).match(r.text);
    if (m.hasMatch() && aoPedir) aoPedir(m.captured(1).toInt());
    if (m.hasMatch()) insere(trocaErrada ? std::exchange(trocaErrada, 0) : m.captured(1).toInt());
    if (r.buttons & platform::Button::Yes) return platform::Result::Yes;
    return platform::Result::Ok;
  }
  std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }

  QStringList textos;
  int trocaErrada = 0;  // the next insert prompt gets this disk instead (a new number: an empty disk)
  std::function<void(int)> aoPedir;  // told the volume asked for, before the disk goes in

private:
  platform::Dialogs* previous_;
  fs::path raiz_;
  std::uint64_t capacidade_;
};

TEST_F(CopiaSeguranca, ThreeDiskettesAndAnOutOfSequenceVolume) {
  const std::string a = aleatorio(90000, 5), b = aleatorio(60000, 6);
  escreve("A.DAT", a);
  escreve("B.DAT", b);
  adiciona("C:\\A.DAT");
  adiciona("C:\\B.DAT");
  // 110,000 bytes a disk: the 32,768 held back leave room for about 77,000.
  TrocaDisquetes discos(dir.path() / "disquetes", 110000);
  ASSERT_EQ(Comprimir("A:\\COPIA.CMP", registraProgresso), 1) << discos.textos.join("|").toStdString();
  std::vector<std::string> volumes;
  for (int n = 1; n <= 3; ++n) volumes.push_back(testsupport::readFile(dir.path() / ("disquetes/disco" + std::to_string(n)) / "COPIA.CMP"));
  ASSERT_FALSE(fs::exists(dir.path() / "disquetes/disco4"));
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_GT(volumes[static_cast<std::size_t>(n)].size(), 31u);
    EXPECT_EQ(leLE(volumes[static_cast<std::size_t>(n)], 12, 2), static_cast<unsigned>(n + 1));
    EXPECT_EQ(volumes[static_cast<std::size_t>(n)][18], n < 2 ? 1 : 0);
    EXPECT_EQ(leLE(volumes[static_cast<std::size_t>(n)], 19, 8), a.size() + b.size());
  }
  EXPECT_EQ(volumes[0][31 + 33], 1);  // the first file goes on in volume 2
  EXPECT_EQ(volumes[1].substr(32, 6), std::string("A.DAT\0", 6));
  EXPECT_EQ(volumes[1][31 + 33], 0);  // and ends there
  EXPECT_EQ(discos.textos.count(QString::fromUtf8("Por favor, insira o volume número 2 na unidade A:.")), 1);

  // Restore: after volume 1 the user inserts volume 3 by mistake.
  discos.insere(1);
  discos.textos.clear();
  discos.trocaErrada = 3;
  ASSERT_EQ(Descomprimir("A:\\COPIA.CMP", "C:\\RESTAURO", registraProgresso), 1) << discos.textos.join("|").toStdString();
  EXPECT_EQ(le("RESTAURO/A.DAT"), a);
  EXPECT_EQ(le("RESTAURO/B.DAT"), b);
  EXPECT_TRUE(discos.textos.contains(
      QString::fromUtf8("O volume está fora de seqüência. Por favor, insira o volume número 2 na unidade.")));

  // An empty disk where volume 2 was asked for: asked for volume 2 again.
  discos.insere(1);
  discos.textos.clear();
  discos.trocaErrada = 9;
  fs::remove_all(c("RESTAURO"));
  ASSERT_EQ(Descomprimir("A:\\COPIA.CMP", "C:\\RESTAURO", registraProgresso), 1) << discos.textos.join("|").toStdString();
  EXPECT_EQ(discos.textos, (QStringList{QString::fromUtf8("Por favor, insira o volume número 2 na unidade A:."),
                                        QString::fromUtf8("Por favor, insira o volume número 2 na unidade A:."),
                                        QString::fromUtf8("Por favor, insira o volume número 3 na unidade A:.")}));
  EXPECT_EQ(le("RESTAURO/B.DAT"), b);
}

// Three disks that hold the volumes of an earlier backup. The new set goes
// in place whole or not at all: when its second volume cannot be finished
// (that disk is gone once the third is asked for), every disk keeps the
// volume it had; when all goes well, all three are the new ones.
TEST_F(CopiaSeguranca, ASetOfVolumesIsReplacedWholeOrNotAtAll) {
  const std::string a = aleatorio(90000, 5), b = aleatorio(60000, 6);
  escreve("A.DAT", a);
  escreve("B.DAT", b);
  const fs::path discos = dir.path() / "disquetes";
  const auto antigos = [&] {
    for (int n = 1; n <= 3; ++n)
      testsupport::writeFile(discos / ("disco" + std::to_string(n)) / "COPIA.CMP", "copia antiga " + std::to_string(n));
  };
  antigos();
  TrocaDisquetes troca(discos, 110000);
  troca.aoPedir = [&](int volume) {
    if (volume == 3) fs::rename(discos / "disco2", discos / "fora");
  };
  adiciona("C:\\A.DAT");
  adiciona("C:\\B.DAT");
  EXPECT_EQ(Comprimir("A:\\COPIA.CMP", nullptr), 0) << troca.textos.join("|").toStdString();
  EXPECT_EQ(testsupport::readFile(discos / "disco1/COPIA.CMP"), "copia antiga 1");
  EXPECT_EQ(testsupport::readFile(discos / "fora/COPIA.CMP"), "copia antiga 2");
  EXPECT_EQ(testsupport::readFile(discos / "disco3/COPIA.CMP"), "copia antiga 3");
  for (const char* d : {"disco1", "fora", "disco3"})
    EXPECT_EQ(std::distance(fs::directory_iterator(discos / d), fs::directory_iterator()), 1) << d;

  fs::remove_all(discos);
  antigos();
  troca.aoPedir = nullptr;
  troca.insere(1);
  adiciona("C:\\A.DAT");
  adiciona("C:\\B.DAT");
  ASSERT_EQ(Comprimir("A:\\COPIA.CMP", nullptr), 1) << troca.textos.join("|").toStdString();
  troca.insere(1);
  ASSERT_EQ(Descomprimir("A:\\COPIA.CMP", "C:\\RESTAURO", nullptr), 1) << troca.textos.join("|").toStdString();
  EXPECT_EQ(le("RESTAURO/A.DAT"), a);
  EXPECT_EQ(le("RESTAURO/B.DAT"), b);
}

// Prompts of a diskette before the first volume is written; Cancel gives 2
// and leaves what was on the disk.
TEST_F(CopiaSeguranca, DisketteWithoutRoomOrDiskOrWithTheFileAsks) {
  escreve("A.DAT", "abc");
  const fs::path a = dir.path() / "a";
  struct Caso {
    const char* nome;
    bool disco;
    std::uint64_t capacidade;
    const char* existente;  // COPIA.CMP already on the disk
    std::vector<int> respostas;
    QStringList textos;
  };
  const Caso casos[] = {
      {"sem espaço", true, 60000, nullptr, {platform::Result::Cancel}, {QString::fromUtf8("Espaço de disco insuficiente.")}},
      {"sem disco", false, 60000, nullptr, {platform::Result::Cancel},
       {QString::fromUtf8("Por favor, verifique se há disquete na unidade, se o mesmo não está protegido contra gravação "
                          "ou se não foi formatado.")}},
      {"arquivo existente, não sobrescrever", true, 1440000, "antigo", {platform::Result::No, platform::Result::Cancel},
       {QString::fromUtf8("O arquivo A:\\COPIA.CMP já existe. Deseja sobrescrevê-lo?"),
        QString::fromUtf8("Por favor, insira o volume número 1 na unidade A:.")}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    fs::remove_all(a);
    if (caso.disco) fs::create_directories(a);
    if (caso.existente) testsupport::writeFile(a / "COPIA.CMP", caso.existente);
    platform::DriveTable::instance().setDrive('A', platform::Drive{a, platform::DriveType::Removable, caso.capacidade});
    adiciona("C:\\A.DAT");
    dialogs.clear();
    for (int r : caso.respostas) dialogs.answer(r);
    EXPECT_EQ(Comprimir("A:\\COPIA.CMP", registraProgresso), 2);
    EXPECT_EQ(dialogs.texts(), caso.textos);
    if (caso.existente) {
      EXPECT_EQ(testsupport::readFile(a / "COPIA.CMP"), caso.existente);
    }
  }
}

// An end requested from outside while a prompt of the diskette drive waits
// answers it not: the packing stops as after its Cancel (2), asking nothing
// more, and the disk keeps what it had.
TEST_F(CopiaSeguranca, AnEndRequestedAtADiskettePromptStopsThePacking) {
  escreve("A.DAT", "abc");
  const fs::path a = dir.path() / "a";
  // The end comes at the first prompt; a loop that went on asking would be
  // stopped at the sixth, as by Cancel, and seen in the count.
  struct Prompts : platform::ScriptedDialogs {
    int message(const platform::MessageRequest& pedido) override {
      if (++vezes == 1) answerEnd();
      if (vezes > 5) return platform::Result::Cancel;
      return ScriptedDialogs::message(pedido);
    }
    int vezes = 0;
  };
  struct Caso {
    const char* nome;
    bool disco;
    std::uint64_t capacidade;
    const char* existente;  // COPIA.CMP already on the disk
    int perguntas;
  };
  const Caso casos[] = {
      {"sem espaço", true, 60000, nullptr, 1},
      {"sem disco", false, 60000, nullptr, 1},
      // Not overwritten: the next volume would be asked for, and is not.
      {"arquivo existente", true, 1440000, "antigo", 2},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    fs::remove_all(a);
    if (caso.disco) fs::create_directories(a);
    if (caso.existente) testsupport::writeFile(a / "COPIA.CMP", caso.existente);
    platform::DriveTable::instance().setDrive('A', platform::Drive{a, platform::DriveType::Removable, caso.capacidade});
    adiciona("C:\\A.DAT");
    int resultado = -1, perguntas = 0;
    {
      Prompts prompts;
      resultado = Comprimir("A:\\COPIA.CMP", registraProgresso);
      perguntas = prompts.vezes;
    }
    EXPECT_TRUE(platform::endRequested());
    platform::forgetEndRequest();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    EXPECT_EQ(resultado, 2);
    EXPECT_EQ(perguntas, caso.perguntas);
    if (caso.existente) {
      EXPECT_EQ(testsupport::readFile(a / "COPIA.CMP"), caso.existente);
    }
  }
}
