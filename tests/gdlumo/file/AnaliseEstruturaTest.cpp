// The structure checker on the writer's files: clean read-back, the kinds
// of line end, one mutation per fault code with its exact Te8stru rows,
// interruption, the work copy, hostile input and the hash check.
#include "AnaliseEstruturaTeste.h"

#include "gdlumo/file/BufferRegistro.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <sys/stat.h>

namespace gdlumo::teste {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Sorts before the 12345678000195 of the base declaration, so in a file holding both it is the
// first establishment.
const std::string kOutra = "11222333000181";

// Record i (1-based) of a CR LF file, as a writable range.
void poe(std::string& arquivo, int registro, int coluna, std::string_view texto) {
  // A record takes 552 bytes: 550 columns and CR LF. Record 2, column 230 is offset 552 + 229 =
  // 781. The text overwrites as many bytes as it has, so the file keeps its length and later
  // records do not move.
  arquivo.replace(static_cast<size_t>((registro - 1) * 552 + coluna - 1), texto.size(), texto);
}

// Each test gets a fresh declaration, its own tables and scripted dialogs through t, so the work
// tables of one test cannot show up in another.
class AnaliseEstruturaTest : public ::testing::Test {
protected:
  // Header, one establishment declaring employees, two links, trailer.
  fs::path base() {
    // The resulting file has five records: 1 header, 2 establishment, 3 and 4 links, 5 trailer.
    // The mutations below count on these numbers.
    t.decl.insere("bd8resp", {responsavelAscii()});
    t.decl.insere("Bd8emp", {estabelecimentoAscii()});
    t.decl.insere("Bd8vinc", {vinculoAscii("12056412547", "ANA LIMA"), vinculoAscii("10000000011", "JOSE LIMA")});
    auto arquivos = t.grava();
    EXPECT_EQ(arquivos.size(), 1u);
    return arquivos.at(0);
  }
  AnaliseTeste t;
};

TEST_F(AnaliseEstruturaTest, WritersFileReadsBackCleanAndLeavesWorkTablesOnly) {
  const fs::path arquivo = base();
  const Execucao e = t.analisa(arquivo);
  EXPECT_EQ(e.resultado, EstruturaValida);
  EXPECT_EQ(e.estabelecimentos, 1);
  EXPECT_EQ(e.vinculos, 2);
  EXPECT_TRUE(t.falhas().empty());
  // The fault table is created only when there is a fault to log, so a clean run must not leave
  // even an empty one.
  EXPECT_FALSE(t.decl.banco().tableExists("Te8stru"));
  EXPECT_FALSE(fs::exists(t.decl.dados() / kArquivoTrabalho));
  ASSERT_FALSE(e.progresso.empty());
  EXPECT_EQ(e.progresso.front(), 0);
  EXPECT_EQ(e.progresso.back(), 100);
  // Progress may repeat a value but must not go back, and it covers the full range from 0 to 100.
  EXPECT_TRUE(std::is_sorted(e.progresso.begin(), e.progresso.end()));
  EXPECT_TRUE(VerificaHashArquivo(arquivo));
  EXPECT_TRUE(t.dialogos.shown().empty());
}

// Every kind of line end the first record shows is the file's; a record
// with another kind is a fault at the column where it differs.
TEST_F(AnaliseEstruturaTest, LineEndsOfEveryKindAndMixedOnes) {
  const std::string crlf = readFile(base());
  // Rebuilds the file with another line end after each block of 550 columns. An empty end gives
  // records of 550 bytes with nothing between them.
  auto troca = [&](std::string_view fim) {
    std::string r;
    for (size_t i = 0; i < crlf.size(); i += 552) r += crlf.substr(i, 550) + std::string(fim);
    return r;
  };
  const fs::path caminho = t.decl.raiz() / "linhas.dec";
  for (std::string_view fim : {"\r\n", "\n\r", "\r", "\n", ""}) {
    writeFile(caminho, troca(fim));
    EXPECT_EQ(t.analisa(caminho).resultado, EstruturaValida) << fim.size();
    EXPECT_TRUE(t.falhas().empty());
  }
  struct Caso {
    std::string arquivo;
    std::string falha;
  };
  std::string lfNoTerceiro = crlf;
  // The first record ends in CR LF, so LF LF in the third already differs at column 551, and both
  // bytes are shown in hexadecimal.
  poe(lfNoTerceiro, 3, 551, "\n\n");
  std::string crSemLf = crlf;
  // Here the CR matches and only the second byte differs, so the fault is at column 552. The row
  // shows the pair, with the printable X as itself.
  poe(crSemLf, 2, 551, "\rX");
  std::string lfApos = troca("\r");
  // With a lone CR a record takes 551 bytes, so poe does not fit. 551 * 2 + 550 is column 551 of
  // the third record.
  lfApos[551 * 2 + 550] = '\n';
  const Caso casos[] = {
      {lfNoTerceiro, "1900 000003|12345678000195" "00|5|551|0A0A(hexadecimal)"},
      {crSemLf, "1900 000002|12345678000195" "00|5|552|0D(hexadecimal)X"},
      {lfApos, "1900 000003|12345678000195" "00|5|551|0A(hexadecimal)"},
  };
  for (const auto& c : casos) {
    writeFile(caminho, c.arquivo);
    EXPECT_EQ(t.analisa(caminho).resultado, EstruturaComFalha);
    EXPECT_EQ(t.falhas(), std::vector<std::string>{c.falha});
  }
}

// One damaged file: what is changed in the good one, and the rows that Te8stru must then hold, in
// order.
struct Mutacao {
  const char* nome;
  std::function<void(std::string&)> muda;
  // A row reads: fault code and record sequence, establishment key, a one-character code, column,
  // content. The column is empty where the fault is about a value or an order and not a position.
  std::vector<std::string> linhas;
};

// Lets the test framework print the case by name; otherwise it would dump the bytes of the
// structure.
void PrintTo(const Mutacao& m, std::ostream* os) { *os << m.nome; }

// The key of the base establishment as the fault rows show it: the 14 digits of the registration
// and the prefix 00.
const std::string kChave = "1234567800019500";

class MutacoesTest : public AnaliseEstruturaTest, public ::testing::WithParamInterface<Mutacao> {};

TEST_P(MutacoesTest, FaultRowsOfEachCode) {
  std::string arquivo = readFile(base());
  // The change is made in memory and written under another name, so the file from the writer stays
  // as it was.
  GetParam().muda(arquivo);
  const fs::path caminho = t.decl.raiz() / "mutado.dec";
  writeFile(caminho, arquivo);
  const Execucao e = t.analisa(caminho);
  EXPECT_EQ(e.resultado, EstruturaComFalha);
  EXPECT_EQ(t.falhas(), GetParam().linhas);
  // After a fault only the fault table remains; half-filled work tables would otherwise look like
  // a declaration that had been read.
  EXPECT_FALSE(t.tabelasTrabalho());
  EXPECT_FALSE(fs::exists(t.decl.dados() / kArquivoTrabalho));
  // A count of -1 is what a run that could not copy its file shows, so zero or more tells that the
  // records were really walked.
  EXPECT_GE(e.estabelecimentos, 0);
}

// Faults of order log two records, the one before and the offending one: c1902 puts 000004 after
// 000002 and gives a row for each. Faults of a total log what the trailer says and what was
// counted, as in c1919 with 000009 against 1. In c1923 the accented byte at column 100 is accepted
// and only the CR at 101 is reported. c1924 cuts the file to 1649 bytes, one less than three
// records of 550 columns.
INSTANTIATE_TEST_SUITE_P(
    Codigos, MutacoesTest,
    ::testing::Values(
        Mutacao{"c1901", [](std::string& a) { poe(a, 2, 230, "\t"); },
                {"1901 000002|" + kChave + "|5|230|09(hexadecimal)"}},
        Mutacao{"c1902", [](std::string& a) { poe(a, 3, 1, "000004"); },
                {"1902 000002|" + kChave + "|0||000002", "1902 000003|" + kChave + "|0||000004"}},
        Mutacao{"c1903", [](std::string& a) { a += "X"; },
                {"1903 000005|" + kChave + "|1||9", "1903 000006||5|1|X"}},
        Mutacao{"c1903_linha", [](std::string& a) { a += "\r\n"; },
                {"1903 000005|" + kChave + "|1||9", "1903 000006||5|1|0D(hexadecimal)"}},
        Mutacao{"c1904", [](std::string& a) { a.resize(a.size() - 2); },
                {"1904 000005|" + kChave + "|9||552", "1904 000005|" + kChave + "|A||550"}},
        Mutacao{"c1905", [](std::string& a) { a.resize(a.size() - 552); }, {"1905 000004|" + kChave + "|1||2"}},
        Mutacao{"c1906", [](std::string& a) { poe(a, 2, 23, "0"); }, {"1906 000002|" + kChave + "|1||0"}},
        Mutacao{"c1907", [](std::string& a) { poe(a, 1, 23, "1"); }, {"1907 000001|" + kChave + "|1||1"}},
        Mutacao{"c1908", [](std::string& a) { poe(a, 1, 7, kOutra); },
                {"1908 000001|" + kOutra + "00|1||0", "1908 000002|" + kChave + "|1||1"}},
        Mutacao{"c1911", [](std::string& a) { poe(a, 2, 295, "2008"); },
                {"1911 000002|" + kChave + "|5|295|2008"}},
        Mutacao{"c1912", [](std::string& a) { poe(a, 2, 280, "5"); }, {"1912 000002|" + kChave + "|2||5"}},
        Mutacao{"c1913", [](std::string& a) { poe(a, 2, 23, "2"); }, {"1913 000002|" + kChave + "|1||2"}},
        Mutacao{"c1914", [](std::string& a) { poe(a, 2, 280, "1"); },
                {"1914 000002|" + kChave + "|1||1", "1914 000002|" + kChave + "|2||1",
                 "1914 000003|" + kChave + "|1||2"}},
        Mutacao{"c1916", [](std::string& a) { poe(a, 4, 7, kOutra); },
                {"1916 000003|" + kChave + "|1||2", "1916 000004|" + kOutra + "00|1||2"}},
        Mutacao{"c1918", [](std::string& a) { poe(a, 5, 7, kOutra); },
                {"1918 000004|" + kChave + "|1||2", "1918 000005|" + kOutra + "00|1||9"}},
        Mutacao{"c1919", [](std::string& a) { poe(a, 5, 24, "000009"); },
                {"1919 000005|" + kChave + "|1||9", "1919 000005|" + kChave + "|3||000009",
                 "1919 000005|" + kChave + "|6||1"}},
        Mutacao{"c1919_branco", [](std::string& a) { poe(a, 5, 24, "      "); },
                {"1919 000005|" + kChave + "|1||9", "1919 000005|" + kChave + "|3||      ",
                 "1919 000005|" + kChave + "|6||1"}},
        Mutacao{"c1920", [](std::string& a) { poe(a, 5, 30, "000001"); },
                {"1920 000005|" + kChave + "|1||9", "1920 000005|" + kChave + "|3||000001",
                 "1920 000005|" + kChave + "|7||2"}},
        Mutacao{"c1921", [](std::string& a) { poe(a, 3, 23, "5"); }, {"1921 000003|" + kChave + "|1||5"}},
        Mutacao{"c1922_sequencia", [](std::string& a) { poe(a, 2, 1, "00A002"); },
                {"1922 000002|" + kChave + "|0|3|00A002"}},
        Mutacao{"c1922_inscricao", [](std::string& a) { poe(a, 3, 9, "\x01"); },
                {"1922 000003||8|9|01(hexadecimal)"}},
        Mutacao{"c1922_tipo", [](std::string& a) { poe(a, 3, 23, "A"); }, {"1922 000003|" + kChave + "|1|23|A"}},
        Mutacao{"c1922_coluna280", [](std::string& a) { poe(a, 2, 280, "N"); },
                {"1922 000002|" + kChave + "|2|280|N"}},
        Mutacao{"c1923", [](std::string& a) { poe(a, 3, 100, "\xE9\r"); },
                {"1923 000003|" + kChave + "|5|101|0D(hexadecimal)"}},
        Mutacao{"c1924", [](std::string& a) { a.resize(1649); }, {"1924 000001|" + kChave + "|||"}}),
    [](const ::testing::TestParamInfo<Mutacao>& p) { return std::string(p.param.nome); });

// Establishment sequences that only a declaration of several establishments shows.
TEST_F(AnaliseEstruturaTest, EstablishmentOrderFaults) {
  Linha sem = estabelecimentoAscii(kOutra);
  sem["InLumoNegEstabelecimento"] = "0"; // declares employees but has none
  // "1" states that there are no employees, so having no links is correct for this one.
  Linha negativo = estabelecimentoAscii("22333444000155");
  negativo["InLumoNegEstabelecimento"] = "1";
  t.decl.insere("bd8resp", {responsavelAscii()});
  // Inserted out of key order on purpose; the record numbers below depend on the writer sorting
  // them.
  t.decl.insere("Bd8emp", {negativo, sem, estabelecimentoAscii()});
  t.decl.insere("Bd8vinc", {vinculoAscii("12056412547", "ANA LIMA")});
  const auto arquivos = t.grava();
  ASSERT_EQ(arquivos.size(), 1u);
  // Records in key order: 0, 1 (11222333000181, none), 1 (12345678000195), 2, 1 (22333444000155, negative), 9.
  const std::string original = readFile(arquivos[0]);
  const std::string kSem = kOutra + "00", kNegativo = "2233344400015500";
  const fs::path caminho = t.decl.raiz() / "ordem.dec";
  auto analisa = [&](const std::string& conteudo) {
    writeFile(caminho, conteudo);
    EXPECT_EQ(t.analisa(caminho).resultado, EstruturaComFalha);
    return t.falhas();
  };
  // The establishment in record 2 declares employees, yet record 3 is already another
  // establishment. Record 2 gives two rows, its type and its column 280, and record 3 gives one.
  EXPECT_EQ(analisa(original), (std::vector<std::string>{"1909 000002|" + kSem + "|1||1", "1909 000002|" + kSem + "|2||0",
                                                         "1909 000003|" + kChave + "|1||1"}));

  // The first establishment again, far from its first record: the earlier
  // record's sequence number shows.
  std::string duplicado = original;
  // Marks the first establishment as having no employees, which removes fault 1909 and leaves the
  // repetition as the only fault.
  poe(duplicado, 2, 280, "1");
  std::string copia = duplicado.substr(552, 552);
  // The copy goes in after the fifth record, as number 6. The trailer becomes record 7, and its
  // number and its establishment count, now 3 + 1 = 4, must follow, or they would be faults
  // themselves.
  copia.replace(0, 6, "000006");
  duplicado.insert(5 * 552, copia);
  poe(duplicado, 7, 1, "000007");
  poe(duplicado, 7, 24, "000004");
  EXPECT_EQ(analisa(duplicado),
            (std::vector<std::string>{"1910 000002|" + kSem + "|1||1", "1910 000006|" + kSem + "|1||1"}));
  // The same with a NUL in the prefix (the header's too): the work table keeps
  // the prefix up to the NUL, and the look-up compares it the same way.
  std::string nulo = duplicado;
  // Column 22 is the second character of the prefix. The header is changed too, because it must
  // carry the key of the first establishment; otherwise fault 1908 would be found first.
  for (int registro : {1, 2, 6}) poe(nulo, registro, 22, std::string(1, '\0'));
  EXPECT_EQ(analisa(nulo), (std::vector<std::string>{"1910 000002|" + kOutra + "0 |1||1", "1910 000006||1||1"}));
  // The same establishment right after itself.
  std::string seguido = duplicado;
  // Gives record 6 the registration of record 5, so the repetition is between neighbours and the
  // rows name 000005 and 000006.
  poe(seguido, 6, 7, kNegativo.substr(0, 14));
  EXPECT_EQ(analisa(seguido),
            (std::vector<std::string>{"1910 000005|" + kNegativo + "|1||1", "1910 000006|" + kNegativo + "|1||1"}));

  // A trailer after an establishment that declares employees, and right after the header.
  std::string trailer = original.substr(5 * 552);
  // Keeps the header and the establishment that declares employees, then goes straight to the
  // trailer. The trailer is renumbered to 3 and takes the registration of that establishment, so
  // only the absence of links is left to find.
  std::string semVinculo = original.substr(0, 2 * 552) + trailer;
  poe(semVinculo, 3, 1, "000003");
  poe(semVinculo, 3, 7, kOutra);
  EXPECT_EQ(analisa(semVinculo), (std::vector<std::string>{"1915 000002|" + kSem + "|1||1", "1915 000002|" + kSem +
                                                               "|2||0",
                                                           "1915 000003|" + kSem + "|1||9"}));
  // Header and trailer alone would be refused for size before any order is checked. The second
  // trailer only adds length: 3 * 552 = 1656 bytes, above the 1650 minimum. The check stops at
  // record 2.
  std::string soTrailer = original.substr(0, 552) + trailer + trailer; // three records at least
  poe(soTrailer, 2, 1, "000002");
  EXPECT_EQ(analisa(soTrailer),
            (std::vector<std::string>{"1917 000001|" + kSem + "|1||0", "1917 000002|" + kNegativo + "|1||9"}));
}

// A work table that cannot be written ends the check with its message and
// a stop the caller sees; nothing of the tables' error goes further.
TEST_F(AnaliseEstruturaTest, ATableThatCannotBeWrittenEndsTheCheckWithItsMessage) {
  std::string arquivo = readFile(base());
  poe(arquivo, 3, 1, "000009");  // a fault, to be logged in Te8stru
  const fs::path caminho = t.decl.raiz() / "falha.dec";
  writeFile(caminho, arquivo);
  // A folder holding the name of the fault table.
  fs::create_directories(t.decl.dados() / "te8stru.db" / "ocupado");
  // The folder above is not empty, so it can neither be opened as a table nor simply be deleted,
  // and logging the fault fails.
  Execucao e;
  ASSERT_NO_THROW(e = t.analisa(caminho));
  EXPECT_EQ(e.resultado, FalhaTabelasTrabalho);
  // The result contains the interruption bit, so a caller that tests only that bit also stops.
  EXPECT_TRUE(e.resultado & AnaliseInterrompida);
  EXPECT_FALSE(t.tabelasTrabalho());
  EXPECT_FALSE(fs::exists(t.decl.dados() / kArquivoTrabalho));
  ASSERT_EQ(t.dialogos.shown().size(), 1u);
  EXPECT_TRUE(t.dialogos.shown()[0].text.startsWith(
      QString::fromUtf8("Ocorreu erro na gravação das tabelas de trabalho: ")))
      << t.dialogos.shown()[0].text.toStdString();
}

TEST_F(AnaliseEstruturaTest, CtrlZAfterTrailerAndRetificationMark) {
  std::string arquivo = readFile(base());
  const fs::path caminho = t.decl.raiz() / "fim.dec";
  // One Ctrl-Z after the trailer is accepted as an end-of-file mark, whereas an X in the same
  // place is fault 1903.
  writeFile(caminho, arquivo + "\x1A");
  EXPECT_EQ(t.analisa(caminho).resultado, EstruturaValida);
  // A mark in column 223 of the header, lower case included, makes the file a rectification. It
  // has its own result value and is also stored in Te8resp.
  poe(arquivo, 1, 223, "x");
  writeFile(caminho, arquivo);
  EXPECT_EQ(t.analisa(caminho).resultado, EstruturaRetificacao);
  EXPECT_EQ(t.linhas("Te8resp").at(0).at("InRetificacao"), "True");
}

TEST_F(AnaliseEstruturaTest, InterruptionAsksAndStopsOnlyOnYes) {
  const fs::path arquivo = base();
  // The answer is queued before the run because the question is asked from within it.
  t.dialogos.answer(platform::Result::No);
  bool pedido = false;
  Execucao e;
  e.resultado = t.analise.AnalisaArquivo(
      arquivo, 2009,
      [&](int p) {
        // The request comes from the progress callback, while the analysis is on the stack, as it
        // would from a button. pedido limits it to one; otherwise each later step would ask again.
        if (p > 8 && !pedido) {
          pedido = true;
          t.analise.Interrompe();
        }
      },
      t.decl.dados(), false, e.estabelecimentos, e.vinculos, false, false);
  EXPECT_EQ(e.resultado, EstruturaValida);
  EXPECT_EQ(t.dialogos.texts(), QStringList{"Deseja interromper?"});
  // After a No the walk goes on to its end, so both links must be in the work table.
  EXPECT_EQ(t.linhas("Te8vinc").size(), 2u);

  t.dialogos.clear();
  t.dialogos.answer(platform::Result::Yes);
  pedido = false;
  e.resultado = t.analise.AnalisaArquivo(
      arquivo, 2009,
      [&](int p) {
        if (p > 8 && !pedido) {
          pedido = true;
          t.analise.Interrompe();
        }
      },
      t.decl.dados(), true, e.estabelecimentos, e.vinculos, false, false);
  EXPECT_EQ(e.resultado, AnaliseInterrompida);
  EXPECT_EQ(t.dialogos.texts(), QStringList{"Deseja interromper?"});
  // An interruption clears the work tables and the copy like a failure does, but it is not a fault
  // in the file, so no fault table appears.
  EXPECT_FALSE(t.tabelasTrabalho());
  EXPECT_FALSE(t.decl.banco().tableExists("Te8stru"));
  EXPECT_FALSE(fs::exists(t.decl.dados() / kArquivoTrabalho));
}

TEST_F(AnaliseEstruturaTest, FailedWorkCopyIsAStopTheCallerSees) {
  const fs::path faltando = t.decl.raiz() / "nao-existe.dec";
  const Execucao e = t.analisa(faltando);
  // Like a failure of the work tables, this result carries the interruption bit, and the count of
  // -1 tells it from a file with no establishments.
  EXPECT_EQ(e.resultado, FalhaCopiaTrabalho);
  EXPECT_TRUE(e.resultado & AnaliseInterrompida);
  EXPECT_EQ(e.estabelecimentos, -1);
  EXPECT_FALSE(t.tabelasTrabalho());
  ASSERT_EQ(t.dialogos.shown().size(), 1u);
  EXPECT_EQ(t.dialogos.shown()[0].text,
            QString::fromUtf8("Ocorreu erro na c\xC3\xB3pia do arquivo ") + QString::fromStdString(faltando.string()));
  EXPECT_EQ(t.dialogos.shown()[0].type, platform::DialogType::Warning);

  // A file named as the work copy among the tables is checked as any
  // other, and stays as it is.
  const fs::path copia = t.decl.dados() / kArquivoTrabalho;
  const std::string declaracao = readFile(base());
  writeFile(copia, declaracao);
  // Source and work copy would share one path here. The run must neither refuse the file nor
  // overwrite or delete it.
  EXPECT_EQ(t.analisa(copia).resultado, EstruturaValida);
  EXPECT_EQ(readFile(copia), declaracao);
}

TEST_F(AnaliseEstruturaTest, KeptWorkCopyAfterACleanRun) {
  const fs::path arquivo = base();
  std::int32_t n1 = 0, n2 = 0;
  // An empty progress function is allowed. The copy that is kept must equal the declaration byte
  // for byte.
  EXPECT_EQ(t.analise.AnalisaArquivo(arquivo, 2009, {}, t.decl.dados(), true, n1, n2, true, false), EstruturaValida);
  EXPECT_EQ(readFile(t.decl.dados() / kArquivoTrabalho), readFile(arquivo));
  // Kept only where no file has its name: the one there stays.
  writeFile(t.decl.dados() / kArquivoTrabalho, "do escriturário");
  EXPECT_EQ(t.analise.AnalisaArquivo(arquivo, 2009, {}, t.decl.dados(), true, n1, n2, true, false), EstruturaValida);
  EXPECT_EQ(readFile(t.decl.dados() / kArquivoTrabalho), "do escriturário");
}

// The clerk's files named as the work copy (read-only, a link) stay as they
// are through a run, and nothing of the run is left among the tables.
TEST_F(AnaliseEstruturaTest, TheClerksFilesNamedAsTheWorkCopyStayAndNothingIsLeft) {
  const fs::path arquivo = base();
  const fs::path dados = t.decl.dados();
  writeFile(dados / kArquivoTrabalho, "do escriturário");
  ::chmod((dados / kArquivoTrabalho).c_str(), 0444);
  // The link is relative and points at the clerk's file beside it, so writing through it would
  // change that file.
  fs::create_symlink(kArquivoTrabalho, dados / "r01txzzz.$$$");
  // Collects the names starting with a dot and the two planted entries, so that both a leftover of
  // the run and a lost file change the set.
  const auto ocultos = [&] {
    std::set<std::string> r;
    for (const auto& e : fs::directory_iterator(dados))
      if (e.path().filename().string().starts_with(".") || e.path().filename().string() == "r01txzzz.$$$" ||
          e.path().filename().string() == kArquivoTrabalho)
        r.insert(e.path().filename().string());
    return r;
  };
  const std::set<std::string> antes = ocultos();
  EXPECT_EQ(t.analisa(arquivo).resultado, EstruturaValida);
  EXPECT_EQ(readFile(dados / kArquivoTrabalho), "do escriturário");
  EXPECT_EQ(fs::status(dados / kArquivoTrabalho).permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Reading the link itself shows that it was not replaced by a plain file of the same content.
  EXPECT_EQ(fs::read_symlink(dados / "r01txzzz.$$$"), kArquivoTrabalho);
  EXPECT_EQ(ocultos(), antes);
}

// Killed in the middle of its walk, a run leaves its work folder; the next
// run removes it, and the clerk's file named as the work copy stays.
TEST_F(AnaliseEstruturaTest, WhatARunKilledMidwayLeftGoesAtTheNextRun) {
  if (testsupport::ChildProcess::ranAlone()) return;
  const fs::path arquivo = base();
  const fs::path dados = t.decl.dados();
  writeFile(dados / kArquivoTrabalho, "do escriturário");
  const auto ocultos = [&] {
    std::set<std::string> r;
    for (const auto& e : fs::directory_iterator(dados))
      if (e.path().filename().string().starts_with(".")) r.insert(e.path().filename().string());
    return r;
  };
  const std::set<std::string> antes = ocultos();
  // The run takes place in a child process, so stopping it skips its cleanup without ending the
  // tests.
  const testsupport::ChildProcess::End fim = testsupport::ChildProcess::run([&] {
    std::int32_t n1 = 0, n2 = 0;
    // Past 8 percent the walk has begun and the work folder exists, so there is something to leave
    // behind.
    t.analise.AnalisaArquivo(
        arquivo, 2009, [](int p) { if (p > 8) testsupport::ChildProcess::stopHere(); }, dados, false, n1, n2, false,
        false);
    return 1;
  });
  // Confirms that the child was stopped inside the callback and did not reach its return.
  ASSERT_TRUE(fim.killed) << fim.exitCode;
  // Without a leftover here, the comparison after the next run would prove nothing.
  EXPECT_NE(ocultos(), antes);
  EXPECT_EQ(t.analisa(arquivo).resultado, EstruturaValida);
  EXPECT_EQ(ocultos(), antes);
  EXPECT_EQ(readFile(dados / kArquivoTrabalho), "do escriturário");
}

// Bytes of any kind and any length end in a fault row, never beyond the data.
TEST_F(AnaliseEstruturaTest, HostileInput) {
  const fs::path caminho = t.decl.raiz() / "hostil.dec";
  std::string binario(200'000, '\0');
  // 7919 is odd, so each 256 consecutive bytes hold all 256 values once. The sequence starts 13,
  // 252, 235 and is the same in each run, so a failure can be repeated.
  for (size_t i = 0; i < binario.size(); ++i) binario[i] = static_cast<char>((i * 7919u + 13u) % 256u);
  // Each input falls at another check. Empty text is below the minimum size. 1650 zeros are
  // exactly three records of 550 columns and pass it, but the sequence 000000 is wrong. Bytes FF
  // are no digits in the sequence. The last two have line-end characters within the columns.
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"", "1924"},
      {std::string(1650, '0'), "1902"},
      {std::string(3000, '\xFF'), "1922"},
      {binario, "1923"},
      {std::string(100'000, '\n'), "1923"},
  };
  for (const auto& [conteudo, codigo] : casos) {
    writeFile(caminho, conteudo);
    const Execucao e = t.analisa(caminho);
    EXPECT_EQ(e.resultado, EstruturaComFalha) << conteudo.size();
    const auto falhas = t.falhas();
    ASSERT_FALSE(falhas.empty());
    EXPECT_EQ(falhas[0].substr(0, 4), codigo) << falhas[0];
  }
  // A long run of valid-looking records without a header.
  std::string registros;
  for (int i = 1; i <= 40; ++i) {
    char seq[16];
    std::snprintf(seq, sizeof seq, "%06d", i);
    // Six digits and 544 ones make 550 columns, so length, line ends and sequence are right.
    // Column 23 is then "1" where the first record must be a header, and the check stops there
    // with a single row.
    registros += std::string(seq) + std::string(544, '1') + "\r\n";
  }
  writeFile(caminho, registros);
  EXPECT_EQ(t.analisa(caminho).resultado, EstruturaComFalha);
  EXPECT_EQ(t.falhas(), std::vector<std::string>{"1907 000001|1111111111111111|1||1"});
}

TEST_F(AnaliseEstruturaTest, HashCheck) {
  const fs::path arquivo = base();
  EXPECT_TRUE(VerificaHashArquivo(arquivo));
  std::string texto = readFile(arquivo);
  // One changed character in a link record keeps the structure but must no longer agree with the
  // stored hash.
  poe(texto, 3, 40, "Z");
  const fs::path mudado = t.decl.raiz() / "mudado.dec";
  writeFile(mudado, texto);
  EXPECT_FALSE(VerificaHashArquivo(mudado));
  // One byte short of the 32 hash characters and CR LF that end a declaration file. Like a missing
  // file, it answers false without showing a box.
  writeFile(mudado, std::string(33, 'A'));
  EXPECT_FALSE(VerificaHashArquivo(mudado));
  EXPECT_FALSE(VerificaHashArquivo(t.decl.raiz() / "nao-existe.dec"));
  EXPECT_TRUE(t.dialogos.shown().empty());
}

TEST(BufferRegistro, LineEndKindsAndCharacters) {
  const std::string texto = "AB\r\nC\n\rD\rE\nF";
  const VisaoRegistro r(texto.data(), texto.size());
  // Positions count from 1 and name the second byte of a possible line end; the byte before it is
  // looked at too. At 4 the bytes 3 and 4 are CR LF. At 10 they are CR and E, a lone CR. At 3 they
  // are B and CR, which is no line end yet.
  EXPECT_EQ(r.TipoQuebraLinha(4), QuebraCrLf);
  EXPECT_EQ(r.TipoQuebraLinha(7), QuebraLfCr);
  EXPECT_EQ(r.TipoQuebraLinha(10), QuebraCr);
  EXPECT_EQ(r.TipoQuebraLinha(12), QuebraLf);
  EXPECT_EQ(r.TipoQuebraLinha(3), QuebraNenhuma);
  // Reading past the end gives NUL, and a field is clipped to what is there: from 10 for 50 leaves
  // the last three characters.
  EXPECT_EQ(r.em(100), '\0');
  EXPECT_EQ(r.CopiaCampo(1, 0), "");
  EXPECT_EQ(r.CopiaCampo(10, 50), "E\nF");
  // The flag adds the word after the two hexadecimal digits. E7 is a printable CP1252 letter and
  // stays as it is, while 81 has no character there.
  EXPECT_EQ(ExibeCaractere('\t', true), "09(hexadecimal)");
  EXPECT_EQ(ExibeCaractere('\xE7', true), "\xE7");
  EXPECT_EQ(ExibeCaractere('\x81', false), "81");
}

} // namespace
} // namespace gdlumo::teste
