// Division of a declaration into files: at most 50,000 records per file in
// the delivery folder, and a diskette-sized budget on an injected drive.
#include "DeclaracaoTeste.h"

#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/OrcamentoArquivo.h"
#include "gdlumo/lumoval/LumoVal.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace gdlumo::teste {
namespace {

std::string hashDe(const fs::path& arquivo) {
  char entrada[kTamanhoCaminhoHash] = {};
  const std::string caminho = arquivo.string();
  std::memcpy(entrada, caminho.data(), std::min(caminho.size(), sizeof entrada - 1));
  char saida[kTamanhoSaidaHash] = {};
  hashFileGenerate(entrada, saida);
  return saida;
}

std::string inscricao(int i) {
  std::string r = "1000000000" + std::to_string(1000 + i);
  return r;
}

Linha negativo(int i) {
  Linha l = estabelecimentoPadrao(inscricao(i));
  l["InLumoNegEstabelecimento"] = "1";
  return l;
}

// Record types of a file, with runs of links shown as their count ("012x3" + "9"),
// read in records so that files of 50,000 records stay quick to check; the
// first two records and the last are kept for column checks.
struct Arquivo {
  std::string tipos;
  std::vector<std::string> inicio;
  std::string ultimo;
};

Arquivo le(const fs::path& caminho) {
  Arquivo r;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(caminho.c_str(), "rb"), &std::fclose);
  EXPECT_TRUE(f) << caminho;
  if (!f) return r;
  std::string linha(552, '\0');
  long vinculos = 0;
  size_t lidos;
  while ((lidos = std::fread(linha.data(), 1, linha.size(), f.get())) > 0) {
    EXPECT_EQ(lidos, 552u) << caminho;
    EXPECT_EQ(linha.substr(550), "\r\n") << caminho;
    const char tipo = linha[22];
    if (tipo == '2') {
      ++vinculos;
    } else {
      if (vinculos) r.tipos += "2x" + std::to_string(vinculos);
      vinculos = 0;
      r.tipos += tipo;
    }
    if (r.inicio.size() < 2) r.inicio.push_back(linha.substr(0, 550));
    r.ultimo = linha.substr(0, 550);
  }
  if (vinculos) r.tipos += "2x" + std::to_string(vinculos);
  return r;
}

std::string resumo(const fs::path& arquivo) { return le(arquivo).tipos; }

TEST(OrcamentoArquivo, DeliveryFolderBudgetHoldsFiftyThousandRecords) {
  OrcamentoArquivo orcamento;
  EXPECT_TRUE(orcamento.novoArquivoAntesEstabelecimento(false)); // the first establishment opens file 1
  orcamento.arquivoAberto();
  int registros = 0;
  while (!orcamento.novoArquivoAntesVinculo()) {
    // An establishment with employees is not begun from 49,997 records on.
    EXPECT_EQ(orcamento.novoArquivoAntesEstabelecimento(true), registros >= 49'997) << registros;
    EXPECT_FALSE(orcamento.novoArquivoAntesEstabelecimento(false)) << registros;
    orcamento.registroGravado();
    ++registros;
  }
  EXPECT_EQ(registros, 49'998); // with header and trailer: 50,000 records
  EXPECT_TRUE(orcamento.novoArquivoAntesEstabelecimento(false));

  // A large removable disk is held to the same limit.
  EXPECT_EQ(OrcamentoArquivo(1'000'000'000).capacidade(), kCapacidadePastaEntrega);
}

// One establishment with 49,995 links and three without employees: lists of
// them reach the limit in every way. One test, so the 50,000 rows are stored
// once. (An establishment with employees not begun near the limit is shown by
// the budget above and on the diskette below.)
TEST(CinquentaMil, FullFileAndTheRecordsThatPassIt) {
  DeclaracaoTeste decl;
  platform::ScriptedDialogs dialogos;
  decl.insere("bd8resp", {responsavelPadrao()});
  decl.insere("Bd8emp", {estabelecimentoPadrao(), negativo(1), negativo(2), negativo(3)});
  decl.insereGerados("Bd8vinc", vinculoPadrao("12056412547", ""), 49'995, [](platform::table::Table& t, int i) {
    t.setValue("NoEmpregado", "EMPREGADO " + std::to_string(100000 + i));
  });

  auto grava = [&](std::initializer_list<std::string> inscricoes) {
    fs::remove_all(decl.transmite());
    std::vector<ItemEstabelecimento> lista;
    for (const auto& i : inscricoes) lista.push_back({"2009" + i + "00", true});
    EXPECT_EQ(GravaArquivoDeclaracao(&lista, 'C', decl.dados(), nullptr, false, false, "12122009", "101500"),
              GravacaoConcluida);
    std::vector<std::pair<std::string, Arquivo>> r;
    for (const auto& arquivo : decl.arquivos()) {
      Arquivo lido = le(arquivo);
      // Every whole file is sealed (the hash itself is checked on the small ones).
      EXPECT_EQ(lido.ultimo.substr(518).find_first_not_of("0123456789ABCDEF"), std::string::npos) << arquivo;
      r.emplace_back(arquivo.filename().string(), std::move(lido));
    }
    return r;
  };
  auto nomesETipos = [](const std::vector<std::pair<std::string, Arquivo>>& arquivos) {
    std::vector<std::string> r;
    for (const auto& [nome, a] : arquivos) r.push_back(nome + " " + a.tipos);
    return r;
  };
  const std::string e = "Lumo2009_" + kInscricao + "00";

  // 49,999 records fit one file.
  EXPECT_EQ(nomesETipos(grava({kInscricao, inscricao(1)})), std::vector<std::string>{e + "01G.dec 012x49995" "19"});

  // So do 50,000; the 50,001st record begins a second file.
  EXPECT_EQ(nomesETipos(grava({kInscricao, inscricao(1), inscricao(2), inscricao(3)})),
            (std::vector<std::string>{e + "01G.dec 012x49995" "119", e + "02G.dec 019"}));
  EXPECT_EQ(ParametrosPrograma().QuantidadeArquivos, 2);
  EXPECT_TRUE(ParametrosPrograma().ArquivoParticionado);

  // When it is a link, the second file takes up its establishment again; the
  // name still carries the run's first establishment.
  const std::string n1 = "Lumo2009_" + inscricao(1) + "00";
  const auto cruzando = grava({inscricao(1), inscricao(2), inscricao(3), kInscricao});
  EXPECT_EQ(nomesETipos(cruzando),
            (std::vector<std::string>{n1 + "01G.dec 011112x49994" "9", n1 + "02G.dec 012x1" "9"}));
  ASSERT_EQ(cruzando.size(), 2u);
  EXPECT_EQ(cruzando[1].second.ultimo.substr(518), hashDe(decl.transmite() / cruzando[1].first));
  const Arquivo& segundo = cruzando[1].second;
  EXPECT_EQ(colunas(segundo.inicio[0], 7, 16), kInscricao + "00");
  EXPECT_EQ(colunas(segundo.inicio[1], 1, 23), "000002" + kInscricao + "00" + "1");
  EXPECT_EQ(colunas(segundo.ultimo, 1, 35), "000004" + kInscricao + "00" + "9" + "000001" + "000001");
  EXPECT_EQ(colunas(cruzando[0].second.ultimo, 1, 35), "050000" + kInscricao + "00" + "9" + "000004" + "049994");

}

// Dialogs of a user who inserts a fresh diskette whenever asked and agrees to
// every question. `prepara` may put files on each diskette (numbered from 1).
class TrocaDisquetes : public platform::Dialogs {
public:
  TrocaDisquetes(fs::path raiz, std::uint64_t capacidade,
                 std::function<void(const fs::path&, int)> prepara = {})
      : raiz_(std::move(raiz)), capacidade_(capacidade), prepara_(std::move(prepara)) {
    insere();
    platform::setDialogs(this);
  }
  ~TrocaDisquetes() override {
    platform::setDialogs(nullptr);
    platform::DriveTable::instance().reset();
  }
  int message(const platform::MessageRequest& pedido) override {
    textos.push_back(pedido.text);
    if (pedido.text.startsWith("Insira o disquete")) insere();
    return pedido.buttons & platform::Button::Yes ? platform::Result::Yes : platform::Result::Ok;
  }
  std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }

  std::vector<fs::path> disquetes;
  QStringList textos;

private:
  void insere() {
    disquetes.push_back(raiz_ / ("disquete" + std::to_string(disquetes.size() + 1)));
    fs::create_directories(disquetes.back());
    if (prepara_) prepara_(disquetes.back(), static_cast<int>(disquetes.size()));
    platform::DriveTable::instance().set(
        {{'A', platform::Drive{disquetes.back(), platform::DriveType::Removable, capacidade_}},
         {'C', platform::Drive{raiz_, platform::DriveType::Fixed, 0}}});
  }

  fs::path raiz_;
  std::uint64_t capacidade_;
  std::function<void(const fs::path&, int)> prepara_;
};

TEST(DivisaoDisquete, SmallDiskGetsOneFileEach) {
  DeclaracaoTeste decl;
  decl.insere("bd8resp", {responsavelPadrao()});
  // Five establishments: with 4 links, without employees, with 2, with 1, with 7.
  Linha semEmpregados = estabelecimentoPadrao(inscricao(2));
  semEmpregados["InLumoNegEstabelecimento"] = "1";
  decl.insere("Bd8emp", {estabelecimentoPadrao(inscricao(1)), semEmpregados, estabelecimentoPadrao(inscricao(3)),
                         estabelecimentoPadrao(inscricao(4)), estabelecimentoPadrao(inscricao(5))});
  std::vector<Linha> vinculos;
  for (auto [est, n] : {std::pair{1, 4}, {3, 2}, {4, 1}, {5, 7}})
    for (int i = 0; i < n; ++i)
      vinculos.push_back(vinculoPadrao("12056412547", "P" + std::to_string(i), inscricao(est)));
  decl.insere("Bd8vinc", vinculos);

  // Room for 12 records: the budget lets 6 records of types 1 and 2 in, and
  // an establishment with employees no more after the fifth.
  TrocaDisquetes disco(decl.raiz(), 12 * 552);
  std::vector<ItemEstabelecimento> lista;
  for (int i = 1; i <= 5; ++i) lista.push_back({"2009" + inscricao(i) + "00", true});
  ASSERT_EQ(GravaArquivoDeclaracao(&lista, 'A', decl.dados(), nullptr, false, false, "12122009", "101500"),
            GravacaoConcluida);

  const std::string nome = "Lumo2009_" + inscricao(1) + "00";
  const std::vector<std::string> esperado{nome + "01G.dec 012x419", nome + "02G.dec 012x212x19",
                                          nome + "03G.dec 012x59", nome + "04G.dec 012x29"};
  ASSERT_EQ(disco.disquetes.size(), esperado.size());
  for (size_t i = 0; i < esperado.size(); ++i) {
    const auto arquivos = DeclaracaoTeste::arquivosDec(disco.disquetes[i]);
    ASSERT_EQ(arquivos.size(), 1u) << disco.disquetes[i];
    EXPECT_EQ(arquivos[0].filename().string() + " " + resumo(arquivos[0]), esperado[i]);
    EXPECT_EQ(le(arquivos[0]).ultimo.substr(518), hashDe(arquivos[0]));
  }
  EXPECT_EQ(disco.textos, (QStringList{"Insira o disquete # 2\rno drive A:", "Insira o disquete # 3\rno drive A:",
                                       "Insira o disquete # 4\rno drive A:"}));
  EXPECT_EQ(ParametrosPrograma().QuantidadeArquivos, 4);
}

TEST(DivisaoDisquete, OneConsentOverwritesEveryFileOfTheRun) {
  DeclaracaoTeste decl;
  decl.insere("bd8resp", {responsavelPadrao()});
  decl.insere("Bd8emp", {estabelecimentoPadrao()});
  std::vector<Linha> vinculos;
  for (int i = 0; i < 7; ++i) vinculos.push_back(vinculoPadrao("12056412547", "P" + std::to_string(i)));
  decl.insere("Bd8vinc", vinculos);

  // Each diskette already holds the file about to be written on it.
  const std::string nome = "Lumo2009_" + kInscricao + "00";
  auto parte = [&](int n) { return nome + "0" + std::to_string(n) + "G.dec"; };
  TrocaDisquetes disco(decl.raiz(), 12 * 552,
                       [&](const fs::path& raiz, int n) { testsupport::writeFile(raiz / parte(n), "antigo"); });
  std::vector<ItemEstabelecimento> lista{{"2009" + kInscricao + "00", true}};
  ASSERT_EQ(GravaArquivoDeclaracao(&lista, 'A', decl.dados(), nullptr, false, false, "12122009", "101500"),
            GravacaoConcluida);

  // Asked once, for the first file; the second is replaced without asking.
  EXPECT_EQ(disco.textos, (QStringList{"Existe um arquivo de nome \"" + QString::fromStdString(parte(1)) +
                                           "\" no drive A: .\rAutoriza gravar sobre?",
                                       "Insira o disquete # 2\rno drive A:"}));
  ASSERT_EQ(disco.disquetes.size(), 2u);
  for (int n = 1; n <= 2; ++n) {
    const fs::path arquivo = disco.disquetes[static_cast<size_t>(n - 1)] / parte(n);
    EXPECT_EQ(resumo(arquivo), n == 1 ? "012x59" : "012x29") << arquivo;
    EXPECT_EQ(le(arquivo).ultimo.substr(518), hashDe(arquivo)) << arquivo;
  }
}

TEST(DivisaoDisquete, PartitionPiecesAreNeverSealed) {
  DeclaracaoTeste decl;
  decl.insere("bd8resp", {responsavelPadrao()});
  decl.insere("Bd8emp", {estabelecimentoPadrao()});
  std::vector<Linha> vinculos;
  for (int i = 0; i < 7; ++i) vinculos.push_back(vinculoPadrao("12056412547", "P" + std::to_string(i)));
  decl.insere("Bd8vinc", vinculos);

  ParticionamentoAtivo = true;
  TrocaDisquetes disco(decl.raiz(), 12 * 552);
  std::vector<ItemEstabelecimento> lista{{"2009" + kInscricao + "00", true}};
  ASSERT_EQ(GravaArquivoDeclaracao(&lista, 'A', decl.dados(), nullptr, false, false, "12122009", "101500"),
            GravacaoConcluida);

  // The file finished to open the next one keeps its slot blank too.
  ASSERT_EQ(disco.disquetes.size(), 2u);
  for (const auto& raiz : disco.disquetes) {
    const auto arquivos = DeclaracaoTeste::arquivosDec(raiz);
    ASSERT_EQ(arquivos.size(), 1u) << raiz;
    const Arquivo lido = le(arquivos[0]);
    EXPECT_EQ(colunas(lido.inicio[0], 397, 2), " P") << arquivos[0];
    EXPECT_EQ(lido.ultimo.substr(518), std::string(32, ' ')) << arquivos[0];
  }
}

TEST(DivisaoDisquete, DiskWithOtherFilesIsRefusedAndTinyDiskEndsTheRun) {
  DeclaracaoTeste decl;
  decl.insere("bd8resp", {responsavelPadrao()});
  decl.insere("Bd8emp", {estabelecimentoPadrao()});
  std::vector<ItemEstabelecimento> lista{{"2009" + kInscricao + "00", true}};

  {
    TrocaDisquetes disco(decl.raiz(), 1'457'664);
    testsupport::writeFile(disco.disquetes[0] / "outro.txt", "x");
    ASSERT_EQ(GravaArquivoDeclaracao(&lista, 'A', decl.dados(), nullptr, false, false, "12122009", ""),
              GravacaoConcluida);
    ASSERT_EQ(disco.disquetes.size(), 2u);
    EXPECT_EQ(disco.textos.value(0), QString::fromUtf8("O disco a ser gravado não pode conter arquivos."));
    EXPECT_EQ(DeclaracaoTeste::arquivosDec(disco.disquetes[1]).size(), 1u);
  }
  {
    TrocaDisquetes disco(decl.raiz() / "pequeno", 1'409);
    EXPECT_EQ(GravaArquivoDeclaracao(&lista, 'A', decl.dados(), nullptr, false, false, "12122009", ""),
              GravacaoComErro);
    EXPECT_EQ(disco.textos,
              QStringList{QString::fromUtf8("Espaço disponível para gravação abaixo do mínimo aceitável.")});
    EXPECT_TRUE(DeclaracaoTeste::arquivosDec(disco.disquetes[0]).empty());
  }
}

} // namespace
} // namespace gdlumo::teste
