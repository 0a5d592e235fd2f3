// The declaration-file writer on real tables and real files: the exact file
// of a small declaration, the protocol tables, the questions about files
// already there, and the cancel and failure paths.
#include "DeclaracaoTeste.h"

#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/lumoval/LumoVal.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"

#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace gdlumo::teste {
namespace {

using testsupport::cp;
using testsupport::readFile;
using testsupport::writeFile;

// Name parts in order: year 2009, the 14 digits of kInscricao, prefix 00, part number 01, then G,
// which gives way to R for a retification. The .dec is added where needed.
const std::string kArquivo1 = "Lumo2009_123456780001950001G";

std::string hashDe(const fs::path& arquivo) {
  char entrada[kTamanhoCaminhoHash] = {};
  const std::string caminho = arquivo.string();
  std::memcpy(entrada, caminho.data(), std::min(caminho.size(), sizeof entrada - 1));
  char saida[kTamanhoSaidaHash] = {};
  // Run on the finished file, with its slot already filled; the tests rely on this giving the
  // value the writer stored there.
  hashFileGenerate(entrada, saida);
  return saida;
}

// The hash fills the last 32 of the trailer's 550 columns, 519 to 550.
std::string slot(const std::string& trailer) { return colunas(trailer, 519, 32); }

// Index 22 is column 23, right after the 6-digit sequence number and the 16 digits of registration
// and prefix. A header, one establishment, two links and a trailer read 01229.
std::string tipos(const std::vector<std::string>& regs) {
  std::string r;
  for (const auto& reg : regs) r += reg[22];
  return r;
}

// What a progress bar would show of a run.
struct BarraProgresso {
  long long maximo = 0, valor = 0;
  // Called during the run, from inside the writer's progress report, so a test can act while the
  // file is half written.
  std::function<void(long long)> aoMudar;
  ProgressoGravacao sink() {
    // Captures this, so the bar has to outlive the run.
    return [this](long long feitos, long long total) {
      maximo = total;
      // Compared before valor is replaced, so a repeated count does not fire aoMudar twice, and a
      // first report of 0 on a fresh bar does not fire it. valor carries over to the next run.
      const bool mudou = feitos != valor;
      valor = feitos;
      if (mudou && aoMudar) aoMudar(valor);
    };
  }
};

class GravadorDeclaracaoTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set here because the constructor of decl has just replaced the parameters with defaults; a
    // value set earlier would be lost.
    ParametrosPrograma().DigitoSistemaOperacional = "9";
    decl.insere("bd8resp", {responsavelPadrao()});
  }

  // One establishment with two links: the fixture of the exact file.
  void declaracaoPequena() {
    decl.insere("Bd8emp", {estabelecimentoPadrao()});
    decl.insere("Bd8vinc", {vinculoPadrao("12056412547", cp("josé da silva")),
                            vinculoPadrao("10000000010", "ANA SOUZA")});
  }

  // Date and time are arguments, not the clock, so the same rows give the same bytes on each run,
  // which the golden comparison needs. With carregado the Te8 tables are read, and lista may be
  // null.
  int grava(std::vector<ItemEstabelecimento>* lista, char drive = 'C', bool retificacao = false,
            bool carregado = false, const std::string& data = "12122009") {
    return GravaArquivoDeclaracao(lista, drive, decl.dados(), progresso.sink(), retificacao, carregado, data, "101500");
  }

  // The key is year, registration and prefix run together, as in 20091234567800019500, and has to
  // match AnBase and the two key fields of the stored row.
  std::vector<ItemEstabelecimento> lista(std::initializer_list<std::string> inscricoes) {
    std::vector<ItemEstabelecimento> r;
    for (const auto& i : inscricoes) r.push_back({"2009" + i + "00", true});
    return r;
  }

  DeclaracaoTeste decl;
  platform::ScriptedDialogs dialogos;
  BarraProgresso progresso;
};

TEST_F(GravadorDeclaracaoTest, SmallDeclarationGivesTheExactFile) {
  declaracaoPequena();
  auto itens = lista({kInscricao});
  ASSERT_EQ(grava(&itens), GravacaoConcluida);

  const auto arquivos = decl.arquivos();
  ASSERT_EQ(arquivos.size(), 1u);
  EXPECT_EQ(arquivos[0].filename(), kArquivo1 + ".dec");
  // The comparison covers the hash slot too, so a model-row value that reaches the file cannot
  // change without a new fixture.
  const fs::path golden = testsupport::sourceDir() / "tests/gdlumo/file/fixtures" / (kArquivo1 + ".dec");
  const std::string conteudo = readFile(arquivos[0]);
  EXPECT_EQ(conteudo, readFile(golden)) << "written file differs from " << golden;

  const auto regs = registros(arquivos[0]);
  ASSERT_EQ(tipos(regs), "01229");
  EXPECT_EQ(slot(regs[4]), hashDe(arquivos[0]));
  EXPECT_TRUE(dialogos.shown().empty());
  // One establishment plus two links; the header and trailer are not counted as progress.
  EXPECT_EQ(progresso.maximo, 3);
  EXPECT_EQ(progresso.valor, 3);

  const auto& p = ParametrosPrograma();
  EXPECT_EQ(fs::path(p.CaminhoArquivoGravacao), arquivos[0]);
  EXPECT_EQ(p.NomeArquivoGravacao, kArquivo1);
  EXPECT_EQ(p.QuantidadeArquivos, 1);
  EXPECT_FALSE(p.ArquivoParticionado);
}

TEST_F(GravadorDeclaracaoTest, EstablishmentWithoutEmployeesAndProtocolTables) {
  const std::string outra = "11222333000181", semEmpregados = "33444555000100";
  Linha negativa = estabelecimentoPadrao(semEmpregados);
  negativa["InLumoNegEstabelecimento"] = "1";
  decl.insere("Bd8emp", {estabelecimentoPadrao(), estabelecimentoPadrao(outra), negativa});
  decl.insere("Bd8vinc", {vinculoPadrao("12056412547", "A B"), vinculoPadrao("10000000010", "C D"),
                          vinculoPadrao("12056412547", "E F", outra),
                          // links of an establishment that declares none are not written
                          vinculoPadrao("12056412547", "G H", semEmpregados)});
  auto itens = lista({kInscricao, outra, semEmpregados});
  // Leaves outra out of the run along with its link, which is why the expected types show just two
  // establishments.
  itens[1].selecionado = false;
  ASSERT_EQ(grava(&itens), GravacaoConcluida);

  const auto regs = registros(decl.transmite() / (kArquivo1 + ".dec"));
  ASSERT_EQ(tipos(regs), "012219");
  EXPECT_EQ(colunas(regs[4], 7, 16), semEmpregados + "00");
  // Trailer: sequence number 6, equal to the record count, the key of the last establishment
  // written, type 9, then two establishments and two links, six digits each.
  EXPECT_EQ(colunas(regs[5], 1, 35), "000006" + semEmpregados + "00" + "9" + "000002" + "000002");
  EXPECT_EQ(progresso.maximo, 4);

  const auto proId = linhasDe(decl.banco(), "te8ProID");
  ASSERT_EQ(proId.size(), 1u);
  // One row for the one file written, numbered by its part without the leading zero.
  EXPECT_EQ(proId[0].at("NuDisquete"), "1");
  EXPECT_EQ(proId[0].at("CoCgcCeiEstabelecimento"), kInscricao);
  EXPECT_EQ(proId[0].at("NoResponsavelArquivo"), cp("Contábil Exata"));
  EXPECT_EQ(proId[0].at("InReciboParaRespArquivo"), "True");
  EXPECT_EQ(proId[0].at("InRetificacao"), "False");
  EXPECT_EQ(proId[0].at("DaGeracao"), "12122009");
  EXPECT_EQ(proId[0].at("HoSenha"), "101500");
  EXPECT_EQ(proId[0].at("NuEstabelecimentos"), "2");
  EXPECT_EQ(proId[0].at("NuVinculos"), "2");
  const auto proEs = linhasDe(decl.banco(), "te8ProES");
  // An establishment without links still gets its row, with a plain 0 where the trailer pads to
  // six digits.
  ASSERT_EQ(proEs.size(), 2u);
  EXPECT_EQ(proEs[0].at("CoCgcCeiEstabelecimento"), kInscricao);
  EXPECT_EQ(proEs[0].at("NuVinculosEstabelecimento"), "2");
  EXPECT_EQ(proEs[1].at("CoCgcCeiEstabelecimento"), semEmpregados);
  EXPECT_EQ(proEs[1].at("NuVinculosEstabelecimento"), "0");
}

TEST_F(GravadorDeclaracaoTest, NegativeDeclarationAloneGivesThreeRecords) {
  Linha negativa = estabelecimentoPadrao();
  negativa["InLumoNegEstabelecimento"] = "1";
  decl.insere("Bd8emp", {negativa});
  decl.insere("Bd8vinc", {vinculoPadrao("12056412547", "A B")});
  auto itens = lista({kInscricao});
  ASSERT_EQ(grava(&itens), GravacaoConcluida);

  const fs::path arquivo = decl.transmite() / (kArquivo1 + ".dec");
  const auto regs = registros(arquivo);
  ASSERT_EQ(tipos(regs), "019");
  EXPECT_EQ(colunas(regs[2], 1, 35), "000003" + kInscricao + "00" + "9" + "000001" + "000000");
  EXPECT_EQ(slot(regs[2]), hashDe(arquivo));
  EXPECT_EQ(fs::file_size(arquivo), 3u * 552u);
}

TEST_F(GravadorDeclaracaoTest, LoadedFileTablesRetificationAndPartitionMode) {
  // From the loaded-file tables, every row of Te8emp, dates of the loaded file.
  decl.insere("Te8resp", {responsavelPadrao()});
  decl.insere("Te8emp", {estabelecimentoPadrao()});
  decl.insere("Te8vinc", {vinculoPadrao("12056412547", "A B")});
  // datas holds two 8-digit dates, retification then generation, taken from the responsible row
  // because the run gets an empty date. marcador is what columns 397 and 398 show: A and a blank,
  // or a blank and P in partition mode.
  struct Caso {
    bool retificacao, particionamento;
    std::string nome, datas, marcador;
  } casos[] = {
      {false, false, kArquivo1, "1003200905032009", "A "},
      {true, false, "Lumo2009_123456780001950001R", "1003200905032009", "A "},
      {false, true, kArquivo1, "1003200905032009", " P"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome + c.marcador);
    // The first and third cases give the same file name; without clearing, the third would raise
    // the overwrite question.
    fs::remove_all(decl.transmite());
    // Still on after the last case; the destructor of decl turns it off.
    ParticionamentoAtivo = c.particionamento;
    ASSERT_EQ(grava(nullptr, 'C', c.retificacao, true, ""), GravacaoConcluida);
    const fs::path arquivo = decl.transmite() / (c.nome + ".dec");
    const auto regs = registros(arquivo);
    ASSERT_EQ(tipos(regs), "0129");
    // One flag in column 223, 1 for a retification and 2 otherwise, followed by the 16 date
    // digits: 17 columns.
    EXPECT_EQ(colunas(regs[0], 223, 17), std::string(c.retificacao ? "1" : "2") + c.datas);
    EXPECT_EQ(colunas(regs[0], 397, 2), c.marcador);
    EXPECT_EQ(colunas(regs[3], 37, 1), "2");
    EXPECT_EQ(slot(regs[3]), c.particionamento ? std::string(32, ' ') : hashDe(arquivo));
  }
}

TEST_F(GravadorDeclaracaoTest, ExistingFileIsOverwrittenOnlyWithConsent) {
  declaracaoPequena();
  auto itens = lista({kInscricao});
  const fs::path arquivo = decl.transmite() / (kArquivo1 + ".dec");
  const QString pergunta = QString::fromUtf8("Existe um arquivo de nome \"") + QString::fromStdString(kArquivo1) +
                           ".dec\" no drive C: .\rAutoriza gravar sobre?";

  fs::create_directories(decl.transmite());
  writeFile(arquivo, "antigo");
  dialogos.answer(platform::Result::No);
  EXPECT_EQ(grava(&itens), GravacaoCancelada);
  EXPECT_EQ(dialogos.texts(), QStringList{pergunta});
  EXPECT_EQ(readFile(arquivo), "antigo");
  EXPECT_FALSE(decl.banco().tableExists("te8ProID"));
  EXPECT_FALSE(decl.banco().tableExists("te8ProES"));

  dialogos.clear();
  dialogos.answer(platform::Result::Yes);
  EXPECT_EQ(grava(&itens), GravacaoConcluida);
  EXPECT_EQ(dialogos.texts(), QStringList{pergunta});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Confirmation);
  EXPECT_EQ(tipos(registros(arquivo)), "01229");
}

TEST_F(GravadorDeclaracaoTest, TransmittedFileIsKeptAndTheNextPartNumberUsed) {
  declaracaoPequena();
  auto itens = lista({kInscricao});
  fs::create_directories(decl.transmite());
  writeFile(decl.transmite() / (kArquivo1 + ".dec"), "transmitido");
  // A .rec beside a .dec of the same name is what makes the writer treat the declaration as
  // transmitted and ask a different question.
  writeFile(decl.transmite() / (kArquivo1 + ".rec"), "recibo");
  const QString pergunta = QString::fromUtf8(" A declaração \"") + QString::fromStdString(kArquivo1) +
                           QString::fromUtf8(".dec\" no drive C: .\rjá foi transmitida. Deseja gravar mesmo assim? "
                                             "(O arquivo existente será preservado)");

  dialogos.answer(platform::Result::No);
  EXPECT_EQ(grava(&itens), GravacaoCancelada);
  EXPECT_EQ(dialogos.texts(), QStringList{pergunta});
  EXPECT_EQ(decl.arquivos().size(), 1u);

  dialogos.clear();
  dialogos.answer(platform::Result::Yes);
  EXPECT_EQ(grava(&itens), GravacaoConcluida);
  EXPECT_EQ(dialogos.texts(), QStringList{pergunta});
  EXPECT_EQ(readFile(decl.transmite() / (kArquivo1 + ".dec")), "transmitido");
  // Part 02 although the run writes one file: 01 is taken by the preserved file, and the name, the
  // parameters and the protocol row follow the number used.
  const fs::path novo = decl.transmite() / "Lumo2009_123456780001950002G.dec";
  EXPECT_EQ(tipos(registros(novo)), "01229");
  EXPECT_EQ(ParametrosPrograma().NomeArquivoGravacao, "Lumo2009_123456780001950002G");
  EXPECT_EQ(linhasDe(decl.banco(), "te8ProID").at(0).at("NuDisquete"), "2");
}

// Once the first record is out, no file may grow past 8 KB (a device that
// fills up); `antes` is the limit to put back.
std::function<void(long long)> limitaAposPrimeiroRegistro(const rlimit& antes) {
  return [antes](long long valor) {
    if (valor != 1) return;
    rlimit limite = antes;
    // 8,192 bytes hold 14 whole records (14 x 552 = 7,728); the fifteenth crosses the limit. The
    // hard limit is kept from antes, so an unprivileged process can raise the soft one again.
    limite.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &limite);
  };
}

// The caller's Cancel button, pressed while the links are written.
struct CancelaNoPasso {
  CancelaNoPasso(BarraProgresso& barra, int passo) {
    // Replaces what the bar did before and stays in it afterwards; the lambda copies passo and
    // does not refer back to this object.
    barra.aoMudar = [passo](long long valor) {
      if (valor == passo) InterrompeGravacao();
    };
  }
};

TEST_F(GravadorDeclaracaoTest, ConfirmedCancelLeavesACutFileWithoutHash) {
  declaracaoPequena();
  decl.insere("Bd8vinc", {vinculoPadrao("12056412547", "OUTRO UM"), vinculoPadrao("12056412547", "OUTRO DOIS")});
  auto itens = lista({kInscricao});
  // Progress 2 is the establishment and the first link, so three of the four links are still to
  // come when the stop is requested.
  CancelaNoPasso cancela(progresso, 2);
  dialogos.answer(platform::Result::Yes);
  EXPECT_EQ(grava(&itens), GravacaoCancelada);

  // Asked once; the cut file has no trailer, so nothing in it looks like a slot to fill.
  EXPECT_EQ(dialogos.texts(), QStringList{"Deseja interromper?"});
  const auto regs = registros(decl.transmite() / (kArquivo1 + ".dec"));
  EXPECT_EQ(tipos(regs), "012");
  EXPECT_EQ(readFile(decl.transmite() / (kArquivo1 + ".dec")).find(hashDe(decl.transmite() / (kArquivo1 + ".dec"))),
            std::string::npos);
  EXPECT_FALSE(decl.banco().tableExists("te8ProID"));
  EXPECT_FALSE(decl.banco().tableExists("te8ProES"));
}

TEST_F(GravadorDeclaracaoTest, WithdrawnCancelFinishesTheFile) {
  declaracaoPequena();
  auto itens = lista({kInscricao});
  CancelaNoPasso cancela(progresso, 2);
  // The answer withdraws the request: the question is not asked again for the remaining link.
  dialogos.answer(platform::Result::No);
  EXPECT_EQ(grava(&itens), GravacaoConcluida);
  EXPECT_EQ(dialogos.texts(), QStringList{"Deseja interromper?"});
  const fs::path arquivo = decl.transmite() / (kArquivo1 + ".dec");
  const auto regs = registros(arquivo);
  EXPECT_EQ(tipos(regs), "01229");
  EXPECT_EQ(slot(regs.back()), hashDe(arquivo));
}

TEST_F(GravadorDeclaracaoTest, MissingEstablishmentEndsTheRunAsAnError) {
  declaracaoPequena();
  // The second key has no row in Bd8emp, which shows once the first establishment and its links
  // are out.
  auto itens = lista({kInscricao, "99999999000191"});
  EXPECT_EQ(grava(&itens), GravacaoComErro);
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("Erro na leitura dos dados para gravação do arquivo Lumo2009!"));
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
  // What was written stays cut: no trailer, no hash, no protocol.
  EXPECT_EQ(tipos(registros(decl.transmite() / (kArquivo1 + ".dec"))), "0122");
  EXPECT_FALSE(decl.banco().tableExists("te8ProID"));
}

TEST_F(GravadorDeclaracaoTest, NothingToWriteIsNotReportedAsWritten) {
  declaracaoPequena();
  auto itens = lista({kInscricao});
  itens[0].selecionado = false;
  // With no item selected no file is left, not even one with a bare header, and the result is an
  // error instead of success.
  EXPECT_EQ(grava(&itens), GravacaoComErro);
  EXPECT_TRUE(decl.arquivos().empty());
}

TEST_F(GravadorDeclaracaoTest, HashThatCannotBeMadeRemovesTheFile) {
  // A path longer than the hash library takes: the whole file cannot be sealed.
  const fs::path funda = decl.raiz() / std::string(120, 'p') / std::string(120, 'q');
  fs::create_directories(funda);
  // decl.transmite() still names the old folder from here on, so the check below looks under
  // funda. The destructor of decl puts the former program folder back.
  platform::setProgramFolder(funda);
  declaracaoPequena();
  auto itens = lista({kInscricao});
  EXPECT_EQ(grava(&itens), GravacaoComErro);
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_TRUE(DeclaracaoTeste::arquivosDec(funda / "Transmite").empty());
  EXPECT_FALSE(decl.banco().tableExists("te8ProID"));
}

TEST_F(GravadorDeclaracaoTest, WriteErrorRemovesTheFile) {
  declaracaoPequena();
  std::vector<Linha> mais;
  // With the two of the small declaration this makes 42 links and 45 records, 24,840 bytes, well
  // past the 8 KB limit.
  for (int i = 0; i < 40; ++i) mais.push_back(vinculoPadrao("12056412547", "PESSOA " + std::to_string(i)));
  decl.insere("Bd8vinc", mais);
  auto itens = lista({kInscricao});

  rlimit antes{};
  getrlimit(RLIMIT_FSIZE, &antes);
  // Passing the limit raises SIGXFSZ, which by default ends the process; ignored, the write fails
  // with an error that the writer can report.
  auto sinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
  progresso.aoMudar = limitaAposPrimeiroRegistro(antes);
  const int resultado = grava(&itens);
  // Put back before the checks, so that nothing the test framework writes meets the limit.
  setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, sinalAnterior);

  EXPECT_EQ(resultado, GravacaoComErro);
  EXPECT_TRUE(dialogos.shown().empty()); // reported by the caller
  EXPECT_TRUE(decl.arquivos().empty());
  EXPECT_FALSE(decl.banco().tableExists("te8ProID"));
  EXPECT_FALSE(decl.banco().tableExists("te8ProES"));
}

// A run over an earlier file that does not end whole (a write error, the
// user's stop, an establishment gone) leaves the earlier file byte for byte
// and nothing beside it.
TEST_F(GravadorDeclaracaoTest, ARunThatDoesNotEndWholeKeepsTheEarlierFile) {
  declaracaoPequena();
  std::vector<Linha> mais;
  for (int i = 0; i < 40; ++i) mais.push_back(vinculoPadrao("12056412547", "PESSOA " + std::to_string(i)));
  decl.insere("Bd8vinc", mais);
  auto itens = lista({kInscricao});
  ASSERT_EQ(grava(&itens), GravacaoConcluida);
  const fs::path arquivo = decl.transmite() / (kArquivo1 + ".dec");
  const std::string anterior = readFile(arquivo);

  rlimit antes{};
  getrlimit(RLIMIT_FSIZE, &antes);
  const auto sinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
  // Each case first answers Yes to the overwrite question; the stopped one needs a second Yes to
  // confirm the stop. An empty durante also clears the hook of the case before.
  struct Caso {
    const char* nome;
    std::vector<ItemEstabelecimento> itens;
    std::function<void(long long)> durante;
    std::vector<int> respostas;
    int resultado;
  } casos[] = {
      {"write error", lista({kInscricao}), limitaAposPrimeiroRegistro(antes), {platform::Result::Yes},
       GravacaoComErro},
      {"stopped by the user", lista({kInscricao}), [](long long valor) { if (valor == 2) InterrompeGravacao(); },
       {platform::Result::Yes, platform::Result::Yes}, GravacaoCancelada},
      {"establishment gone", lista({kInscricao, "99999999000191"}), {}, {platform::Result::Yes}, GravacaoComErro},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    dialogos.clear();
    for (int r : c.respostas) dialogos.answer(r);  // "Autoriza gravar sobre?", then the stop
    progresso.aoMudar = c.durante;
    const int resultado = grava(&c.itens);
    // Lifts the limit set in the write error case, which the next runs would otherwise hit as
    // well; after the other cases it changes nothing.
    setrlimit(RLIMIT_FSIZE, &antes);
    EXPECT_EQ(resultado, c.resultado);
    // Compared inside EXPECT_TRUE so a failure prints the short message, not two files of 24,840
    // bytes.
    EXPECT_TRUE(readFile(arquivo) == anterior) << "the earlier file was not kept byte for byte";
    EXPECT_EQ(decl.arquivos(), std::vector<fs::path>{arquivo});
    // Counts entries of any name, so a working file left behind fails here even though arquivos
    // lists just .dec files.
    EXPECT_EQ(std::distance(fs::directory_iterator(decl.transmite()), fs::directory_iterator()), 1);
  }
  std::signal(SIGXFSZ, sinalAnterior);
}

} // namespace
} // namespace gdlumo::teste
