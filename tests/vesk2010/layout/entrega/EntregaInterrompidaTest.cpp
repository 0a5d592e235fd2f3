// A generation that does not finish never costs the delivery file of an
// earlier one, which the user chose to overwrite: not when it is killed (a
// forked child and SIGKILL) while it writes the lines or packs them (and it
// leaves nothing beside that file where the folder makes files without a
// name), not when the device is full as the packing starts (a file-size
// limit in the child), not when the user cancels the packing. Afterwards the declaration
// opens clean, a new generation completes, and nothing a killed run left
// beside the delivery file stays.

#include "tests/vesk2010/layout/ImportacaoTeste.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"

#include "platform/files/Drives.h"
#include "platform/firebird/FbHeaderPage.h"
#include "platform/text/Cp1252.h"
#include "vesk2010/layout/linha/Medidor.h"
#include "vesknet10/Vesknet10.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>

using namespace vesk;
using namespace textoteste;
using testsupport::ChildProcess;

namespace {

constexpr int kItens = 1500;

class Medidor : public TMedidor {
public:
  void DefineMinimo(std::int64_t) override {}
  void DefineMaximo(std::int64_t v) override { maximo = v; }
  void DefinePosicao(std::int64_t v) override {
    posicao = v;
    if (aoAvancar) aoAvancar(v);
  }
  std::int64_t Posicao() const override { return posicao; }
  std::int64_t Maximo() const override { return maximo; }
  std::int64_t maximo = 0, posicao = 0;
  std::function<void(std::int64_t)> aoAvancar;
};

// The linked library, packing with the device full: no file can grow past
// a few kilobytes while it packs.
class BibliotecaDiscoCheio : public IBibliotecaEntrega {
public:
  std::int32_t AdicionaArquivo(char* c) override { return BibliotecaVesknet().AdicionaArquivo(c); }
  std::int32_t ComprimirVesk(char* c, Progresso p, const char* h) override {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit antes{};
    ::getrlimit(RLIMIT_FSIZE, &antes);
    rlimit cheio = antes;
    cheio.rlim_cur = 8192;
    ::setrlimit(RLIMIT_FSIZE, &cheio);
    const std::int32_t r = BibliotecaVesknet().ComprimirVesk(c, p, h);
    ::setrlimit(RLIMIT_FSIZE, &antes);
    return r;
  }
  std::int32_t ObtemCRCDeclaracao() override { return BibliotecaVesknet().ObtemCRCDeclaracao(); }
};

class EntregaInterrompida : public ::testing::Test {
protected:
  void SetUp() override {
    platform::DriveTable::instance().set({{'C', platform::Drive{programa(), platform::DriveType::Fixed, 0}}});
    IdentificaAlvo(alvo, erros);
    testsupport::Identifica(alvo, "EMPRESA TESTE");
  }
  void TearDown() override { platform::DriveTable::instance().reset(); }

  fs::path programa() const { return bancos.Dados().parent_path(); }
  fs::path Pasta() const { return programa() / "Declaracoes Gravadas OZT" / "Vesk2010" / kCnpj / "2009"; }
  fs::path Entrega() const { return Pasta() / (std::string(kCnpj) + "-VESK-2010-2009-ORIGI-NORMAL.dec"); }
  fs::path Anterior() const { return programa() / "anterior.dec"; }

  // Hidden files beside the delivery file: what a packing writes before its
  // file goes in place.
  std::vector<std::string> Sobras() const {
    std::vector<std::string> r;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Pasta(), ec))
      if (e.path().filename().string().starts_with(".")) r.push_back(e.path().filename().string());
    return r;
  }

  std::uint16_t Gera(TColecaoVesk& catalogo, Medidor* linhas = nullptr, Medidor* compactacao = nullptr,
                     IBibliotecaEntrega* biblioteca = nullptr, char unidade = 'C') {
    TArquivoVesk driver;
    if (biblioteca) driver.DefineBiblioteca(biblioteca);
    TArquivoVesk::ParametrosGeracao p;
    p.Chaves = {"2009" + std::string(TNi::SemDVCnpj(kCnpj))};
    p.Unidade = unidade;
    p.Estado = "DF";
    p.QuantidadeEsperada = kItens;
    Medidor semLinhas, semCompactacao, copia;
    std::string resultado;
    bool cancelar = false;
    const std::uint16_t n = driver.GeraDeclaracao(resultado, cancelar, alvo, catalogo, linhas ? linhas : &semLinhas,
                                                  compactacao ? compactacao : &semCompactacao, &copia, p);
    crcFinal = driver.CRCFinal();
    falhaGravacao = driver.FalhaGravacao();
    std::error_code ec;
    const fs::path texto = driver.PastaTrabalho()->Pasta() / "Declar.txt";
    textoGerado = fs::exists(texto, ec) ? testsupport::readFile(texto) : std::string();
    return n;
  }

  // In the child: the declaration with its items and a first delivery file,
  // kept aside to compare.
  int Prepara(TColecaoVesk& catalogo) {
    if (!EscreveTextoItens(bancos.Dados() / "Itens.txt", 0, kItens)) return 20;
    if (ImportaTexto(catalogo, alvo, bancos.Dados() / "Itens.txt") != 0) return 21;
    if (!catalogo.AbreDeclaracao(alvo)) return 22;
    testsupport::Identifica(alvo, "EMPRESA TESTE");
    catalogo.Grava(alvo);
    if (Gera(catalogo) != 0) return 23;
    std::error_code ec;
    fs::copy_file(Entrega(), Anterior(), ec);
    return ec ? 24 : 0;
  }

  // Afterwards, in this process: the earlier file intact, the declaration
  // opens clean, a new generation completes and leaves no hidden file.
  void ConfereDepois() {
    EXPECT_EQ(testsupport::readFile(Entrega()), testsupport::readFile(Anterior()));
    TColecaoVesk catalogo;
    bancos.dialogos.clear();
    ASSERT_TRUE(catalogo.AbreDeclaracao(alvo));
    EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
    ASSERT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
    EXPECT_TRUE(platform::fb::checkHeaderPage(ArquivoDeclaracao(bancos.Dados()).string()).header.forcedWrites());

    bancos.dialogos.answer(platform::Result::Yes);  // overwrite the earlier file
    ASSERT_EQ(Gera(catalogo), 0) << bancos.dialogos.texts().join("|").toStdString();
    EXPECT_TRUE(Sobras().empty()) << Sobras().front();
    // The killed run's work folder went with the new run's own.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(programa(), ec))
      EXPECT_EQ(e.path().filename().string().find("gravacao"), std::string::npos) << e.path();
    EXPECT_FALSE(fs::exists(bancos.Dados() / "Declar.txt"));
    // The new file holds the whole text the writing wrote.
    const std::string texto = textoGerado;
    EXPECT_EQ(CrcZlib(texto), crcFinal);
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), kItens + 2);
    const std::string dec = "C:\\Declaracoes Gravadas OZT\\Vesk2010\\" + std::string(kCnpj) + "\\2009\\" +
                            Entrega().filename().string();
    ASSERT_EQ(DescomprimirVesk(dec.c_str(), "C:\\Saida", nullptr), 1);
    EXPECT_TRUE(testsupport::readFile(platform::resolveNoCase(programa() / "Saida" / "Declar.txt")).ends_with(texto));
  }

  testsupport::BancosVesk bancos;
  TErros erros;
  TVesk alvo;
  std::uint32_t crcFinal = 0;
  std::string textoGerado;  // the text of the last writing, from its work folder
  std::string falhaGravacao;  // why the last generation wrote no delivery file, as the clerk is told
};

// Where the child is killed: a share of the lines written, or a percentage
// of the packing (100: packed, its header not yet stamped, not in place).
struct Ponto {
  const char* nome;
  int linhas;
  int compactacao;
};

std::ostream& operator<<(std::ostream& o, const Ponto& p) { return o << p.nome; }

class EntregaMorta : public EntregaInterrompida, public ::testing::WithParamInterface<Ponto> {};

} // namespace

TEST_P(EntregaMorta, TheEarlierFileStaysAndTheNextRunCompletesAndCleansUp) {
  if (ChildProcess::ranAlone()) return;
  const Ponto ponto = GetParam();
  const ChildProcess::End fim = ChildProcess::run([&] {
    TColecaoVesk catalogo;
    if (const int r = Prepara(catalogo)) return r;
    Medidor linhas, compactacao;
    linhas.aoAvancar = [&](std::int64_t p) {
      if (ponto.linhas && p >= kItens * ponto.linhas / 100) ChildProcess::stopHere();
    };
    compactacao.aoAvancar = [&](std::int64_t p) {
      if (ponto.compactacao && p >= ponto.compactacao) ChildProcess::stopHere();
    };
    bancos.dialogos.answer(platform::Result::Yes);  // overwrite the earlier file
    Gera(catalogo, &linhas, &compactacao);
    return 30;
  });
  ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;
  // The packing writes without a name where the folder allows it: a kill
  // leaves nothing beside the earlier file. Elsewhere (a FAT stick), and
  // once packed (the file is read again to stamp its header), it has a
  // hidden name of its own, which the next run removes.
  const std::vector<std::string> sobras = Sobras();
  const std::string proprio = "." + Entrega().filename().string() + ".";
  if (testsupport::FazArquivosSemNome(Pasta()) && ponto.compactacao < 100) {
    EXPECT_TRUE(sobras.empty()) << sobras.front();
  }
  for (const std::string& s : sobras) EXPECT_TRUE(s.starts_with(proprio)) << s;
  ConfereDepois();
}

INSTANTIATE_TEST_SUITE_P(Pontos, EntregaMorta,
                         ::testing::Values(Ponto{"Lines50", 50, 0}, Ponto{"Lines100", 100, 0},
                                           Ponto{"Packing10", 0, 10}, Ponto{"Packing50", 0, 50},
                                           Ponto{"Packing100", 0, 100}),
                         [](const ::testing::TestParamInfo<Ponto>& i) { return std::string(i.param.nome); });

TEST_F(EntregaInterrompida, AFullDeviceAsThePackingStartsKeepsTheEarlierFile) {
  if (ChildProcess::ranAlone()) return;
  const ChildProcess::End fim = ChildProcess::run([&] {
    TColecaoVesk catalogo;
    if (const int r = Prepara(catalogo)) return r;
    BibliotecaDiscoCheio cheio;
    bancos.dialogos.clear();
    bancos.dialogos.answer(platform::Result::Yes);  // overwrite the earlier file
    const int r = Gera(catalogo, nullptr, nullptr, &cheio);
    // The library said so; the generation answers 178.
    if (!bancos.dialogos.texts().contains(QString::fromUtf8("Disco cheio."))) return 31;
    return r;
  });
  ASSERT_EQ(fim.exitCode, 178);
  EXPECT_TRUE(Sobras().empty());
  ConfereDepois();
}

// A drive whose room runs out while the packing writes (a small file system
// of its own, in a mount namespace of the child's, with room for most of
// the file beside the earlier one): the clerk is told that file and its drive
// had no room, and that the earlier file was kept, which it was.
TEST_F(EntregaInterrompida, RoomThatRunsOutWhilePackingIsToldAsAFullDrive) {
  if (ChildProcess::ranAlone()) return;
  const testsupport::TempDir proprio;
  const fs::path disco = proprio / "disco", visto = proprio / "visto.txt";
  fs::create_directories(disco);
  const ChildProcess::End fim = ChildProcess::run([&] {
    TColecaoVesk catalogo;
    if (const int r = Prepara(catalogo)) return r;
    std::error_code ec;
    const std::uintmax_t tamanho = fs::file_size(Entrega(), ec);
    constexpr std::uintmax_t kPagina = 4096;
    const std::uintmax_t anterior = (tamanho + kPagina - 1) / kPagina * kPagina;
    // Less room than the new file takes, yet at the start more than what a
    // writer writes at a time: the room runs out while it packs.
    const std::uintmax_t livre = anterior - 2 * kPagina;
    if (ec || livre >= tamanho || livre <= 64 * 1024) return 25;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disco.c_str(), "tmpfs", 0, ("size=" + std::to_string(anterior + livre)).c_str()) != 0)
      return 40;
    platform::DriveTable::instance().setDrive('E', {disco, platform::DriveType::Fixed, 0});
    const fs::path pasta = disco / "Declaracoes Gravadas OZT" / "Vesk2010" / kCnpj / "2009";
    fs::create_directories(pasta);
    fs::copy_file(Anterior(), pasta / Entrega().filename(), ec);
    if (ec) return 26;
    bancos.dialogos.clear();
    bancos.dialogos.answer(platform::Result::Yes);  // overwrite the earlier file
    const int r = Gera(catalogo, nullptr, nullptr, nullptr, 'E');
    std::string texto = std::to_string(r) + "\n" + bancos.dialogos.texts().join("\n").toStdString() + "\n" +
                        platform::cp1252ToUtf8(falhaGravacao) + "\n";
    for (const auto& e : fs::recursive_directory_iterator(disco))
      if (!e.is_directory())
        texto += e.path().filename().string() +
                 (testsupport::readFile(e.path()) == testsupport::readFile(Anterior()) ? " as it was" : " changed") +
                 "\n";
    testsupport::writeFile(visto, texto);
    return 0;
  });
  if (fim.exitCode == 40) GTEST_SKIP() << "no mount namespace here";
  ASSERT_EQ(fim.exitCode, 0);
  const std::string entrega = "E:\\Declaracoes Gravadas OZT\\Vesk2010\\" + std::string(kCnpj) + "\\2009\\" +
                              Entrega().filename().string();
  EXPECT_EQ(testsupport::readFile(visto),
            "178\nEsta declaração já foi gravada, deseja sobrescrevê-la?\r\r" + entrega + "\nDisco cheio.\n" +
                "Não foi possível gravar a declaração no arquivo " + entrega +
                ": não há espaço suficiente no disco E:. A declaração gravada anteriormente nesse arquivo foi "
                "mantida como estava. Libere espaço no disco e tente novamente." +
                "\n" + Entrega().filename().string() + " as it was\n");
}

TEST_F(EntregaInterrompida, ACancelledPackingKeepsTheEarlierFile) {
  TColecaoVesk catalogo;
  ASSERT_EQ(Prepara(catalogo), 0);
  Medidor compactacao;
  compactacao.aoAvancar = [](std::int64_t p) {
    if (p >= 30) CancelarCompressao();
  };
  bancos.dialogos.answer(platform::Result::Yes);  // overwrite the earlier file
  EXPECT_EQ(Gera(catalogo, nullptr, &compactacao), 179);
  EXPECT_TRUE(Sobras().empty());
  EXPECT_EQ(testsupport::readFile(Entrega()), testsupport::readFile(Anterior()));
  ConfereDepois();
}
