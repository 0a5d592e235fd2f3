// An import killed part way (a forked child and SIGKILL, as a power cut or
// the task manager would end it) never costs the declaration: afterwards it
// opens with no message, its writes synchronous again, holding its items
// from before the import (or all of them), and the same import completes.
//
// The engine is given a small page cache, so that it writes pages out long
// before the import commits, as it does in a large import: the kill then
// leaves the pages it had taken but not yet linked in, which the engine's
// validation reports as warnings.

#include "tests/vesk2010/layout/ImportacaoTeste.h"
#include "support/ChildProcess.h"

#include "platform/files/Drives.h"
#include "platform/firebird/FbHeaderPage.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vesk;
using namespace textoteste;
using testsupport::ChildProcess;

namespace {

constexpr int kAntes = 120;   // items of the declaration before the import
constexpr int kNovos = 3000;  // items of the import, none of them stored before

// Where the child stops: at a share of the import's lines, at the label
// that follows the last line (the sources closed, the staged items moved),
// or inside the index statistics.
struct Ponto {
  const char* nome;
  int percentualLinhas;     // 0: not during the lines
  bool rotulo;              // at "Atualizando índices ..."
  std::int64_t estatistica; // at this position of the statistics' gauge
  bool cria;                // the import makes the declaration (staged items)
};

std::ostream& operator<<(std::ostream& o, const Ponto& p) { return o << p.nome; }

class ImportacaoInterrompida : public ::testing::TestWithParam<Ponto> {
protected:
  void SetUp() override {
    platform::DriveTable::instance().set(
        {{'C', platform::Drive{bancos.Dados().parent_path(), platform::DriveType::Fixed, 0}}});
    IdentificaAlvo(alvo, erros);
    // 50 pages of cache for every declaration made from the template.
    std::fstream modelo(bancos.Dados() / "VESK2010PD.FDB", std::ios::in | std::ios::out | std::ios::binary);
    const unsigned char paginas[4] = {50, 0, 0, 0};
    modelo.seekp(68);
    modelo.write(reinterpret_cast<const char*>(paginas), 4);
  }
  void TearDown() override { platform::DriveTable::instance().reset(); }

  fs::path Antes() const { return bancos.Dados() / "Antes.txt"; }
  fs::path Novos() const { return bancos.Dados() / "Novos.txt"; }
  std::string Arquivo() const { return ArquivoDeclaracao(bancos.Dados()).string(); }

  std::uint16_t Importa(TColecaoVesk& catalogo, const fs::path& texto, const Ponto* parada = nullptr) {
    int linha = 0;
    bool estatisticas = false;
    TProgressoImportacao progresso;
    progresso.avanca = [&] {
      ++linha;
      if (parada && parada->percentualLinhas && linha >= (kNovos + 2) * parada->percentualLinhas / 100)
        ChildProcess::stopHere();
    };
    progresso.rotulo = [&](const QString&) {
      estatisticas = true;
      if (parada && parada->rotulo) ChildProcess::stopHere();
    };
    progresso.posicao = [&](std::int64_t p) {
      if (parada && estatisticas && p == parada->estatistica) ChildProcess::stopHere();
    };
    return ImportaTexto(catalogo, alvo, texto, progresso);
  }

  int Itens() {
    const auto l = testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                          "SELECT COUNT(*) AS N FROM VESK_ITENS");
    return std::stoi(l.at("N"));
  }

  testsupport::BancosVesk bancos;
  TErros erros;
  TVesk alvo;
};

} // namespace

TEST_P(ImportacaoInterrompida, TheDeclarationOpensWithItsItemsAndTheImportCompletesAgain) {
  if (ChildProcess::ranAlone()) return;
  const Ponto& ponto = GetParam();
  const int antes = ponto.cria ? 0 : kAntes;
  const ChildProcess::End fim = ChildProcess::run([&] {
    TColecaoVesk catalogo;
    if (!EscreveTextoItens(Antes(), 0, kAntes) || !EscreveTextoItens(Novos(), 100000, kNovos)) return 10;
    if (!ponto.cria && Importa(catalogo, Antes()) != 0) return 11;
    Importa(catalogo, Novos(), &ponto);
    return 12;
  });
  ASSERT_TRUE(fim.killed) << "the child ended by itself with " << fim.exitCode;

  TColecaoVesk catalogo;
  ASSERT_TRUE(catalogo.AbreDeclaracao(alvo));
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
  ASSERT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_TRUE(platform::fb::checkHeaderPage(Arquivo()).header.forcedWrites());
  const int itens = Itens();
  EXPECT_TRUE(itens == antes || itens == antes + kNovos) << itens;

  EXPECT_EQ(Importa(catalogo, Novos()), 0) << bancos.dialogos.texts().join("|").toStdString();
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(Itens(), antes + kNovos);
  EXPECT_TRUE(platform::fb::checkHeaderPage(Arquivo()).header.forcedWrites());
}

INSTANTIATE_TEST_SUITE_P(
    Pontos, ImportacaoInterrompida,
    ::testing::Values(Ponto{"Lines10", 10, false, -1, false}, Ponto{"Lines50", 50, false, -1, false},
                      Ponto{"Lines90", 90, false, -1, false}, Ponto{"Lines100", 100, false, -1, false},
                      Ponto{"SourcesClosed", 0, true, -1, false}, Ponto{"Statistics", 0, false, 46, false},
                      Ponto{"NewDeclarationLines50", 50, false, -1, true},
                      Ponto{"NewDeclarationItemsMoved", 0, true, -1, true}),
    [](const ::testing::TestParamInfo<Ponto>& i) { return std::string(i.param.nome); });
