// The import of a loaded declaration file into the stored declaration: files
// the project's writer made, loaded by the structure check in import mode,
// imported establishment by establishment, and Bd8emp, Bd8vinc and TE8Imp
// read back. Covers the stored-establishment cases, the previous year's
// carry, the identification refusals, the series of new prefixes,
// establishments of one registration that must stay apart, and an
// establishment whose write fails while the others are imported.
#include "AnaliseEstruturaTeste.h"

#include "gdlumo/file/ImportacaoEstabelecimentos.h"
#include "platform/table/Connection.h"
#include "platform/table/Transaction.h"

#include <gtest/gtest.h>

namespace gdlumo::teste {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

const std::string kOutra = "22333444000181";
const std::string kTerceira = "33444555000181";

// Last year's layout over every header and establishment record.
std::string leiauteAnterior(std::string arquivo) {
  for (size_t r = 0; r + 552 <= arquivo.size(); r += 552) {
    auto poe = [&](int coluna, std::string_view texto) {
      arquivo.replace(r + static_cast<size_t>(coluna - 1), texto.size(), texto);
    };
    if (arquivo[r + 22] == '0') poe(384, "01011970");
    if (arquivo[r + 22] != '1') continue;
    poe(295, "2008");
    poe(341, std::string(109, ' '));
    poe(341, "11222333000181" "00000555" "11222333000181" "00000666");
    poe(429, "1");
    poe(445, "1");
  }
  return arquivo;
}

// Another establishment of the third registration under the file's prefix:
// another linked CEI, another name.
Linha outroCei(const std::string& prefixo) {
  Linha l = estabelecimentoAscii(kTerceira, prefixo);
  l["CoCgcVinculado"] = "00123456789012";
  l["NoRazaoEstabelecimento"] = "OUTRO CEI";
  return l;
}

// A link as a file carries it: no dismissal is "00".
Linha vinculo(const std::string& pis, const std::string& nome, const std::string& inscricao = kInscricao,
              const std::string& prefixo = "00") {
  Linha l = vinculoAscii(pis, nome, inscricao, prefixo);
  l["CoCausaDesligamento"] = "00";
  l["DaDesligamentoEmpregado"] = "0000";
  return l;
}

class ImportacaoTest : public ::testing::Test {
protected:
  // Three establishments: two links (one foreign), negative, one link.
  void declaracao(const std::vector<Linha>& extras = {}) {
    Linha negativo = estabelecimentoAscii(kOutra);
    negativo["InLumoNegEstabelecimento"] = "1";
    t.decl.insere("bd8resp", {responsavelAscii()});
    t.decl.insere("Bd8emp", {estabelecimentoAscii(), negativo, estabelecimentoAscii(kTerceira, "01")});
    Linha estrangeiro = vinculo("10000000011", "JOHN SMITH");
    estrangeiro["CoNacionalidade"] = "20";
    std::vector<Linha> vinculos{vinculo("12056412547", "ANA LIMA"), estrangeiro,
                                vinculo("12056412547", "RUI COSTA", kTerceira, "01")};
    vinculos.insert(vinculos.end(), extras.begin(), extras.end());
    t.decl.insere("Bd8vinc", vinculos);
  }

  // Writes the stored declaration to a file and empties the stored tables.
  fs::path arquivo(bool anterior = false) {
    const fs::path gravado = t.grava().at(0);
    const fs::path caminho = t.decl.raiz() / "importa.dec";
    const std::string texto = readFile(gravado);
    writeFile(caminho, anterior ? leiauteAnterior(texto) : texto);
    fs::remove(gravado);
    esvazia();
    return caminho;
  }

  void esvazia() {
    platform::table::Transaction tr(t.decl.banco(), {"bd8emp", "bd8vinc"});
    tr.exec("delete from bd8emp");
    tr.exec("delete from bd8vinc");
    tr.commit();
  }

  void carrega(const fs::path& caminho, bool anterior = false) {
    t.analise.LeiauteAnterior = anterior;
    ASSERT_EQ(t.analisa(caminho, true).resultado, EstruturaValida);
  }

  std::vector<EscolhaImportacao> todos(int ano = 2009) {
    std::vector<EscolhaImportacao> r;
    for (const auto& e : EstabelecimentosArquivo(t.decl.banco(), ano)) r.push_back({e.inscricao, e.prefixo});
    return r;
  }

  void importa(int ano = 2009, std::vector<EscolhaImportacao> escolhas = {}) {
    if (escolhas.empty()) escolhas = todos(ano);
    TImportacaoEstabelecimentos importacao(t.decl.banco(), 2009, ano);
    std::vector<int> posicoes;
    ASSERT_TRUE(importacao.Importa(escolhas, [&](int p) { posicoes.push_back(p); }));
    ASSERT_FALSE(posicoes.empty());
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end()));
    EXPECT_LE(posicoes.back(), 100);
  }

  // TE8Imp as "CNPJ/prefix imported duplicated dismissed code seq".
  std::vector<std::string> relatorio() const {
    std::vector<std::string> r;
    for (const auto& l : t.linhas("TE8Imp"))
      r.push_back(l.at("CoCgcCeiEstabelecimento") + "/" + l.at("NuPrefixoEstabelecimento") + " " +
                  l.at("NuTotalImportados") + " " + l.at("NuTotalDuplicados") + " " + l.at("NuTotalDesligados") +
                  " " + l.at("CoImp") + " " + l.at("Seq"));
    return r;
  }

  // Bd8emp as "CNPJ/prefix links foreign name".
  std::vector<std::string> estabelecimentos() const {
    std::vector<std::string> r;
    for (const auto& l : t.linhas("Bd8emp"))
      r.push_back(l.at("AnBase") + " " + l.at("CoCgcCeiEstabelecimento") + "/" + l.at("NuPrefixoEstabelecimento") +
                  " " + l.at("NuVinculosEstabelecimento") + " " + l.at("NuEstrangeirosEstabelec") + " " +
                  l.at("NoRazaoEstabelecimento"));
    return r;
  }

  std::vector<std::string> vinculos() const {
    std::vector<std::string> r;
    for (const auto& l : t.linhas("Bd8vinc"))
      r.push_back(l.at("AnBase") + " " + l.at("CoCgcCeiEstabelecimento") + "/" + l.at("NuPrefixoEstabelecimento") +
                  " " + l.at("NoEmpregado"));
    return r;
  }

  AnaliseTeste t;
};

// Into an empty base: every establishment and link as the file has them,
// the counters counted, the union CNPJs of zeros stored empty.
TEST_F(ImportacaoTest, CurrentYearIntoAnEmptyBase) {
  declaracao();
  carrega(arquivo());
  importa();
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 2 0 0  ", "22333444000181/00 0 0 0  ",
                                                   "33444555000181/01 1 0 0  "}));
  EXPECT_EQ(estabelecimentos(),
            (std::vector<std::string>{"2009 12345678000195/00 000002 00001 PADARIA SAO JOAO LTDA",
                                      "2009 22333444000181/00 000000 00000 PADARIA SAO JOAO LTDA",
                                      "2009 33444555000181/01 000001 00000 PADARIA SAO JOAO LTDA"}));
  const Linha emp = t.linhas("Bd8emp").at(0);
  EXPECT_EQ(emp.at("CoCNPJSindical"), "11222333000181");
  EXPECT_EQ(emp.at("CoCNPJAssociativa"), "");
  EXPECT_EQ(emp.at("InSindicalizada"), "1");
  EXPECT_EQ(emp.at("InAvisoCnae"), "False");
  const Linha vinc = t.linhas("Bd8vinc").at(0);
  EXPECT_EQ(vinc.at("VaJaneiroEmpregado"), "000090000");
  EXPECT_EQ(vinc.at("HoTrabalhadasJaneiro"), "176");
  EXPECT_EQ(vinc.at("CoCNPJSindical"), "");
  EXPECT_EQ(vinc.at("NuSequencialRegistro"), "");
  EXPECT_EQ(vinculos().size(), 3u);
}

// What is stored already decides: links already there are counted and left
// out, a stored negative establishment takes the file's data (1502), a file
// that declares a stored establishment negative brings nothing (1501), and
// one stored under another linked CEI comes in under the next free prefix
// (1505). The codes are numbered in order of first appearance.
TEST_F(ImportacaoTest, StoredEstablishmentsDecide) {
  // A second worker without PIS under the same admission: told apart by name.
  declaracao({vinculo("00000000000", "SEM PIS UM"), vinculo("00000000000", "SEM PIS DOIS")});
  const fs::path caminho = arquivo();
  // The first one stored with one of its links and another name.
  Linha primeiro = estabelecimentoAscii();
  primeiro["NoRazaoEstabelecimento"] = "NOME ANTIGO";
  primeiro["NuVinculosEstabelecimento"] = "000009";
  // A linked CEI stored blank is the file's zeros: the same establishment.
  primeiro["CoCgcVinculado"] = "";
  Linha negativo = estabelecimentoAscii(kOutra);
  negativo["InLumoNegEstabelecimento"] = "1";
  Linha ocupaG0 = estabelecimentoAscii(kTerceira, "G0");
  ocupaG0["CoCgcVinculado"] = "00555666777888";
  t.decl.insere("Bd8emp", {primeiro, negativo, outroCei("01"), ocupaG0});
  t.decl.insere("Bd8vinc", {vinculo("00000000000", "sem pis um")});
  carrega(caminho);
  // The negative one in the file: stored as negative too, so make the file's
  // say it has employees to see 1502, and keep a stored one negative in the
  // file for 1501.
  {
    platform::table::Transaction tr(t.decl.banco(), {"te8emp", "bd8emp"});
    tr.exec("update te8emp set InLumoNegEstabelecimento = '0' where CoCgcCeiEstabelecimento = ?", {kOutra});
    tr.commit();
  }
  importa();
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 3 1 0  ", "22333444000181/00 0 0 0 1502 1",
                                                   "33444555000181/G1 1 0 0 1505 2"}));
  EXPECT_EQ(estabelecimentos(),
            (std::vector<std::string>{"2009 12345678000195/00 000004 00001 NOME ANTIGO",
                                      "2009 22333444000181/00 000000 00000 PADARIA SAO JOAO LTDA",
                                      "2009 33444555000181/01   OUTRO CEI",
                                      "2009 33444555000181/G0   PADARIA SAO JOAO LTDA",
                                      "2009 33444555000181/G1 000001 00000 PADARIA SAO JOAO LTDA"}));
  EXPECT_EQ(t.linhas("Bd8emp").at(1).at("InLumoNegEstabelecimento"), "0");

  // Imported again with the first one declared negative by the file: 1501,
  // nothing imported.
  {
    platform::table::Transaction tr(t.decl.banco(), {"te8emp"});
    tr.exec("update te8emp set InLumoNegEstabelecimento = '1' where CoCgcCeiEstabelecimento = ?", {kInscricao});
    tr.commit();
  }
  const auto antes = vinculos();
  importa(2009, {{kInscricao, "00"}, {kOutra, "00"}});
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 0 0 0 1501 1", "22333444000181/00 0 0 0  "}));
  EXPECT_EQ(vinculos(), antes);
}

// An establishment that the import put under a new prefix (1505) is stored
// there: importing the same file again finds it by the file's linked CEI,
// counts its links as stored and changes nothing, each of two such
// establishments of one registration keeping its own prefix.
TEST_F(ImportacaoTest, ImportingTheSameFileAgainChangesNothing) {
  declaracao();
  t.decl.insere("Bd8emp", {estabelecimentoAscii(kTerceira, "02")});
  t.decl.insere("Bd8vinc", {vinculo("17033259504", "LUIS SOUZA", kTerceira, "02")});
  const fs::path caminho = arquivo();
  // The file's prefixes of the third registration hold other establishments.
  for (const char* prefixo : {"01", "02"}) t.decl.insere("Bd8emp", {outroCei(prefixo)});
  carrega(caminho);
  importa();
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 2 0 0  ", "22333444000181/00 0 0 0  ",
                                                   "33444555000181/G0 1 0 0 1505 1",
                                                   "33444555000181/G1 1 0 0 1505 1"}));
  const auto estabelecimentosAntes = t.linhas("Bd8emp");
  const auto vinculosAntes = t.linhas("Bd8vinc");
  ASSERT_EQ(estabelecimentosAntes.size(), 6u);
  ASSERT_EQ(vinculosAntes.size(), 4u);
  for (int vez = 2; vez <= 3; ++vez) {
    SCOPED_TRACE(vez);
    importa();
    EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 0 2 0  ", "22333444000181/00 0 0 0 1501 1",
                                                     "33444555000181/G0 0 1 0  ", "33444555000181/G1 0 1 0  "}));
    EXPECT_EQ(t.linhas("Bd8emp"), estabelecimentosAntes);
    EXPECT_EQ(t.linhas("Bd8vinc"), vinculosAntes);
  }
  EXPECT_EQ(vinculos(), (std::vector<std::string>{"2009 12345678000195/00 JOHN SMITH", "2009 12345678000195/00 ANA LIMA",
                                                  "2009 33444555000181/G0 RUI COSTA",
                                                  "2009 33444555000181/G1 LUIS SOUZA"}));
}

// The file's prefix holds another establishment (another linked CEI) and the
// clerk typed two of the same registration under other prefixes with a
// blank linked CEI, as most are, one of them even with the file's name:
// neither is the file's, an import never giving out prefix 03 or 04. The
// file's establishment takes a new prefix (1505), and the clerk's keep
// their data and their links.
TEST_F(ImportacaoTest, AnEstablishmentTypedUnderAnotherPrefixIsNotTheFiles) {
  declaracao();
  const fs::path caminho = arquivo();
  std::vector<Linha> digitados;
  for (const auto& [prefixo, nome] : {std::pair{"03", "PADARIA SAO JOAO LTDA"}, std::pair{"04", "LOJA DO CENTRO"}}) {
    Linha digitado = estabelecimentoAscii(kTerceira, prefixo);
    digitado["CoCgcVinculado"] = "";
    digitado["NoRazaoEstabelecimento"] = nome;
    digitado["NuVinculosEstabelecimento"] = "000001";
    digitado["NuEstrangeirosEstabelec"] = "00000";
    digitados.push_back(digitado);
  }
  t.decl.insere("Bd8emp", {outroCei("01"), digitados[0], digitados[1]});
  t.decl.insere("Bd8vinc", {vinculo("17033259504", "MARIA DIGITADA", kTerceira, "03"),
                            vinculo("19050010217", "JOSE DIGITADO", kTerceira, "04")});
  const auto antes = t.linhas("Bd8emp");
  carrega(caminho);
  importa(2009, {{kTerceira, "01"}});
  EXPECT_EQ(relatorio(), std::vector<std::string>{"33444555000181/G0 1 0 0 1505 1"});
  EXPECT_EQ(estabelecimentos(), (std::vector<std::string>{"2009 33444555000181/01   OUTRO CEI",
                                                          "2009 33444555000181/03 000001 00000 PADARIA SAO JOAO LTDA",
                                                          "2009 33444555000181/04 000001 00000 LOJA DO CENTRO",
                                                          "2009 33444555000181/G0 000001 00000 PADARIA SAO JOAO LTDA"}));
  EXPECT_EQ(t.linhas("Bd8emp").at(1), antes.at(1));
  EXPECT_EQ(t.linhas("Bd8emp").at(2), antes.at(2));
  EXPECT_EQ(vinculos(), (std::vector<std::string>{"2009 33444555000181/03 MARIA DIGITADA",
                                                  "2009 33444555000181/04 JOSE DIGITADO",
                                                  "2009 33444555000181/G0 RUI COSTA"}));
}

// Two establishments of one file whose prefixes hold others, imported one
// by one: the second is not the first's (another name), so each takes its
// own new prefix; importing both again then finds each under its own.
TEST_F(ImportacaoTest, TwoImportsOfConflictingEstablishmentsKeepThemApart) {
  declaracao();
  Linha beta = estabelecimentoAscii(kTerceira, "02");
  beta["NoRazaoEstabelecimento"] = "BETA COMERCIO";
  t.decl.insere("Bd8emp", {beta});
  t.decl.insere("Bd8vinc", {vinculo("17033259504", "LUIS SOUZA", kTerceira, "02")});
  {
    platform::table::Transaction tr(t.decl.banco(), {"bd8emp"});
    tr.exec("update bd8emp set NoRazaoEstabelecimento = 'ALFA PADARIA' where CoCgcCeiEstabelecimento = ? and "
            "NuPrefixoEstabelecimento = '01'",
            {kTerceira});
    tr.commit();
  }
  const fs::path caminho = arquivo();
  for (const char* prefixo : {"01", "02"}) t.decl.insere("Bd8emp", {outroCei(prefixo)});
  carrega(caminho);
  importa(2009, {{kTerceira, "01"}});
  EXPECT_EQ(relatorio(), std::vector<std::string>{"33444555000181/G0 1 0 0 1505 1"});
  importa(2009, {{kTerceira, "02"}});
  EXPECT_EQ(relatorio(), std::vector<std::string>{"33444555000181/G1 1 0 0 1505 1"});
  const std::vector<std::string> esperados{"2009 33444555000181/01   OUTRO CEI", "2009 33444555000181/02   OUTRO CEI",
                                           "2009 33444555000181/G0 000001 00000 ALFA PADARIA",
                                           "2009 33444555000181/G1 000001 00000 BETA COMERCIO"};
  EXPECT_EQ(estabelecimentos(), esperados);
  importa(2009, {{kTerceira, "02"}, {kTerceira, "01"}});
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"33444555000181/G1 0 1 0  ", "33444555000181/G0 0 1 0  "}));
  EXPECT_EQ(estabelecimentos(), esperados);
  EXPECT_EQ(vinculos(), (std::vector<std::string>{"2009 33444555000181/G0 RUI COSTA",
                                                  "2009 33444555000181/G1 LUIS SOUZA"}));
}

// Establishments that fail an identification rule stay out with the rule's
// message; a one-character prefix is refused; the others are imported.
TEST_F(ImportacaoTest, IdentificationRulesLeaveAnEstablishmentOut) {
  declaracao();
  carrega(arquivo());
  {
    platform::table::Transaction tr(t.decl.banco(), {"te8emp", "te8vinc"});
    tr.exec("update te8emp set InInscrEstabelecimento = '3' where CoCgcCeiEstabelecimento = ?", {kOutra});
    tr.exec("update te8emp set NuPrefixoEstabelecimento = '1' where CoCgcCeiEstabelecimento = ?", {kTerceira});
    tr.exec("update te8vinc set NuPrefixoEstabelecimento = '1' where CoCgcCeiEstabelecimento = ?", {kTerceira});
    tr.commit();
  }
  importa(2009, {{kInscricao, "00"}, {kOutra, "00"}, {kTerceira, "1"}, {"12345678000100", "00"}});
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 2 0 0  ", "22333444000181/00 0 0 0 0135 1",
                                                   "33444555000181/1 0 0 0 0062 2",
                                                   "12345678000100/00 0 0 0 0053 3"}));
  EXPECT_EQ(estabelecimentos().size(), 1u);
}

// Last year's file: establishments and links carried into 2009 with their
// year's values left at zero; dismissed links stay out, an establishment of
// dismissed links only is not created; a stored negative one takes the
// file's data when a link comes (1504 for the dismissed, 1502).
TEST_F(ImportacaoTest, PreviousYearCarriesIntoTheBaseYear) {
  Linha demitido = vinculo("17033259504", "DEMITIDO");
  demitido["CoCausaDesligamento"] = "11";
  demitido["DaDesligamentoEmpregado"] = "1506";
  Linha aposentado = vinculo("19050010217", "APOSENTADO");
  aposentado["CoCausaDesligamento"] = "71";
  Linha soDemitido = vinculo("12056412547", "RUI COSTA", kTerceira, "01");
  soDemitido["CoCausaDesligamento"] = "11";
  declaracao({demitido, aposentado});
  {
    platform::table::Transaction tr(t.decl.banco(), {"bd8vinc"});
    tr.exec("delete from bd8vinc where CoCgcCeiEstabelecimento = ?", {kTerceira});
    tr.commit();
  }
  t.decl.insere("Bd8vinc", {soDemitido});
  const fs::path caminho = arquivo(true);
  carrega(caminho, true);
  importa(2008);
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 3 0 1  ", "22333444000181/00 0 0 0  ",
                                                   "33444555000181/01 0 0 1  "}));
  EXPECT_EQ(estabelecimentos(),
            (std::vector<std::string>{"2009 12345678000195/00 000003 00001 PADARIA SAO JOAO LTDA",
                                      "2009 22333444000181/00 000000 00000 PADARIA SAO JOAO LTDA"}));
  const Linha emp = t.linhas("Bd8emp").at(0);
  EXPECT_EQ(emp.at("InAvisoCnae"), "True");
  EXPECT_EQ(emp.at("InSindicalizada"), "");
  for (const Linha& v : t.linhas("Bd8vinc")) {
    EXPECT_EQ(v.at("AnBase"), "2009");
    EXPECT_EQ(v.at("VaJaneiroEmpregado"), "000000000");
    EXPECT_EQ(v.at("HoTrabalhadasJaneiro"), "000");
    EXPECT_EQ(v.at("QtDiasAfas"), "000");
    EXPECT_EQ(v.at("InSindicalizadoVinculo"), "");
  }

  // Stored negative in 2009: the links come, the dismissed one told.
  esvazia();
  Linha negativo = estabelecimentoAscii();
  negativo["InLumoNegEstabelecimento"] = "1";
  negativo["NoRazaoEstabelecimento"] = "NEGATIVO";
  t.decl.insere("Bd8emp", {negativo});
  importa(2008, {{kInscricao, "00"}});
  // The last link decides the code: the retired worker, kept.
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 3 0 1 1502 1"}));
  EXPECT_EQ(estabelecimentos(),
            (std::vector<std::string>{"2009 12345678000195/00 000003 00001 PADARIA SAO JOAO LTDA"}));
}

TEST(IncrementaPrefixo, OrderOfDigitsThenLetters) {
  const std::pair<std::string, std::string> casos[] = {{"G0", "G1"}, {"09", "0A"}, {"0Z", "10"},
                                                       {"9Z", "A0"}, {"ZZ", "00"}, {"AY", "AZ"}};
  for (const auto& [de, para] : casos) EXPECT_EQ(IncrementaPrefixo(de), para) << de;
}

// Every prefix of the registration taken: no new prefix is free and the
// establishment stays out (1506); the others are imported.
TEST_F(ImportacaoTest, NoFreePrefixLeavesTheEstablishmentOut) {
  declaracao();
  carrega(arquivo());
  {
    platform::table::Transaction tr(t.decl.banco(), {"bd8emp"});
    const std::string digitos = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char a : digitos)
      for (char b : digitos)
        tr.exec("insert into bd8emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoCgcVinculado) "
                "values ('2009', ?, ?, '00123456789012')",
                {kTerceira, std::string{a, b}});
    tr.commit();
  }
  importa();
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 2 0 0  ", "22333444000181/00 0 0 0  ",
                                                   "33444555000181/01 0 0 0 1506 1"}));
  EXPECT_EQ(vinculos().size(), 2u);
}

// The new prefixes end at "ZZ": with "G0" to "ZY" taken by others, the
// first establishment of the file whose prefix holds another one takes
// "ZZ" and the second stays out (1506) instead of taking a prefix that
// clerks type ("00" on), where no later import would find it. Importing
// the same file again finds the first under "ZZ" and stores nothing new.
TEST_F(ImportacaoTest, TheNewPrefixesEndAtZZ) {
  declaracao();
  t.decl.insere("Bd8emp", {estabelecimentoAscii(kTerceira, "02")});
  t.decl.insere("Bd8vinc", {vinculo("17033259504", "LUIS SOUZA", kTerceira, "02")});
  const fs::path caminho = arquivo();
  for (const char* prefixo : {"01", "02"}) t.decl.insere("Bd8emp", {outroCei(prefixo)});
  {
    platform::table::Transaction tr(t.decl.banco(), {"bd8emp"});
    for (std::string p = "G0"; p != "ZZ"; p = IncrementaPrefixo(p))
      tr.exec("insert into bd8emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoCgcVinculado, "
              "NoRazaoEstabelecimento) values ('2009', ?, ?, '00123456789012', 'OUTRO CEI')",
              {kTerceira, p});
    tr.commit();
  }
  carrega(caminho);
  const std::vector<EscolhaImportacao> terceira{{kTerceira, "01"}, {kTerceira, "02"}};
  // Bd8emp without the others' rows, and its size.
  auto doArquivo = [this] {
    std::vector<std::string> r;
    for (const std::string& e : estabelecimentos())
      if (e.find("OUTRO CEI") == std::string::npos) r.push_back(e);
    r.push_back(std::to_string(t.linhas("Bd8emp").size()) + " rows");
    return r;
  };
  const std::vector<std::string> esperados{"2009 33444555000181/ZZ 000001 00000 PADARIA SAO JOAO LTDA", "722 rows"};
  importa(2009, terceira);
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"33444555000181/ZZ 1 0 0 1505 1",
                                                   "33444555000181/02 0 0 0 1506 2"}));
  EXPECT_EQ(doArquivo(), esperados);
  importa(2009, terceira);
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"33444555000181/ZZ 0 1 0  ", "33444555000181/02 0 0 0 1506 1"}));
  EXPECT_EQ(doArquivo(), esperados);
  EXPECT_EQ(vinculos(), std::vector<std::string>{"2009 33444555000181/ZZ RUI COSTA"});
}

// A write that fails midway (the engine refuses a link) takes nothing of
// its establishment into the base and is reported; the others are imported.
TEST_F(ImportacaoTest, AFailedWriteRollsBackItsEstablishmentOnly) {
  declaracao();
  carrega(arquivo());
  // The engine refuses the second link of the first establishment: its
  // workers share a CPF that a unique index now forbids.
  platform::table::Connection c(t.decl.banco().tableFile("bd8vinc"), false);
  c.exec("create unique index recusa on bd8vinc (CoCpfEmpregado)");
  importa();
  c.exec("drop index recusa");
  EXPECT_EQ(relatorio(), (std::vector<std::string>{"12345678000195/00 0 0 0 1507 1", "22333444000181/00 0 0 0  ",
                                                   "33444555000181/01 1 0 0  "}));
  EXPECT_EQ(estabelecimentos(),
            (std::vector<std::string>{"2009 22333444000181/00 000000 00000 PADARIA SAO JOAO LTDA",
                                      "2009 33444555000181/01 000001 00000 PADARIA SAO JOAO LTDA"}));
  EXPECT_EQ(vinculos(), std::vector<std::string>{"2009 33444555000181/01 RUI COSTA"});
}

} // namespace
} // namespace gdlumo::teste
