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
#include "vesk2010/layout/linha/Medidor.h"
#include "vesknet10/Vesknet10.h"

#include <gtest/gtest.h>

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
                     IBibliotecaEntrega* biblioteca = nullptr) {
    TArquivoVesk driver;
    if (biblioteca) driver.DefineBiblioteca(biblioteca);
    TArquivoVesk::ParametrosGeracao p;
    p.Chaves = {"2009" + std::string(TNi::SemDVCnpj(kCnpj))};
    p.Unidade = 'C';
    p.Estado = "DF";
    p.QuantidadeEsperada = kItens;
    Medidor semLinhas, semCompactacao, copia;
    std::string resultado;
    bool cancelar = false;
    const std::uint16_t n = driver.GeraDeclaracao(resultado, cancelar, alvo, catalogo, linhas ? linhas : &semLinhas,
                                                  compactacao ? compactacao : &semCompactacao, &copia, p);
    crcFinal = driver.CRCFinal();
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
