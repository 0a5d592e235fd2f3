// Loading of declaration files into the work tables: the writer's files
// (also divided into several files) load into rows equal to the stored
// ones, the establishment rules field by field, the previous layout and the
// import of another year.
#include "AnaliseEstruturaTeste.h"

#include "platform/files/Drives.h"

#include <gtest/gtest.h>

#include <set>

namespace gdlumo::teste {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Overwrites bytes in place, counting records and columns from 1. The 552-byte step is two more
// than the 550 columns checked in LayoutsDifferWhereTheyShould. Record 2, column 295 is offset 552
// + 294 = 846. Text must end inside the file, because the file's length and the offsets of later
// records have to stay the same.
void poe(std::string& arquivo, int registro, int coluna, std::string_view texto) {
  arquivo.replace(static_cast<size_t>((registro - 1) * 552 + coluna - 1), texto.size(), texto);
}

// Removes trailing blanks only, so leading blanks and zero padding still count as differences.
std::string aparaDireita(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Fields the file does not carry, or that the loader fills from elsewhere.
const std::set<std::string> kNaoLevados = {"InOpcaoAberta", "NuVinculosEstabelecimento", "NuEstrangeirosEstabelec",
                                           "CoCnae",        "InAvisoCnae",      "TxtCnae",
                                           "TxtNatJur",     "NuSequencialRegistro", "CoMotivoAfastamento",
                                           "NoMunicipioTrabalho", "SgUfTrabalho", "TxtCBO", "TxtVinculo",
                                           "TxtAdmisao",    "TxtRaca", "TxtDesligamento", "TxtInstrucao",
                                           "TxtSalario",    "TxtNacionalidade"};

// Every stored field the file carries reads back as stored (a blank one is
// written as its default and is left out).
void confereLinha(const Linha& armazenada, const Linha& carregada, const std::string& onde) {
  // Walks the stored row only, so a column that exists just in the loaded row is not compared. A
  // failed ASSERT here leaves this function, not the calling test.
  for (const auto& [campo, valor] : armazenada) {
    if (kNaoLevados.count(campo) || aparaDireita(valor).empty()) continue;
    ASSERT_TRUE(carregada.count(campo)) << campo;
    // Both sides are trimmed because fixed-width fields may come back padded with blanks.
    EXPECT_EQ(aparaDireita(carregada.at(campo)), aparaDireita(valor)) << onde << " " << campo;
  }
}

// The name belongs in the key because several test links share one PIS within one establishment:
// in the divided declaration ANA LIMA and PESSOA 0 to 8 differ only by name.
std::string chaveVinculo(const Linha& l) {
  return l.at("AnBase") + l.at("CoCgcCeiEstabelecimento") + l.at("NuPrefixoEstabelecimento") +
         l.at("CoPisPasepEmpregado") + l.at("NoEmpregado");
}

class CargaArquivoLumoTest : public ::testing::Test {
protected:
  // Three establishments: two links (one foreign), negative, one link.
  void declaracao() {
    // No link is stored for this establishment, which is why the tests expect its link count to be
    // 000000.
    Linha negativo = estabelecimentoAscii("22333444000155");
    negativo["InLumoNegEstabelecimento"] = "1";
    Linha terceiro = estabelecimentoAscii("33444555000166", "01");
    terceiro["CoNaturezaJuridica"] = "1031";
    terceiro["CoCnae2"] = "9999999"; // no such activity
    t.decl.insere("bd8resp", {responsavelAscii()});
    t.decl.insere("Bd8emp", {estabelecimentoAscii(), negativo, terceiro});
    // Nationality 20 makes this link the one counted in NuEstrangeirosEstabelec of the first
    // establishment.
    Linha estrangeiro = vinculoAscii("10000000011", "JOHN SMITH");
    estrangeiro["CoNacionalidade"] = "20";
    // The same PIS appears under two establishments, so links can only be told apart with the
    // inscription and prefix included.
    t.decl.insere("Bd8vinc", {vinculoAscii("12056412547", "ANA LIMA"), estrangeiro,
                              vinculoAscii("12056412547", "RUI COSTA", "33444555000166", "01")});
  }

  // Establishments are compared by position, so emp must be in the order of Bd8emp. Links are
  // matched by key and may come in any order.
  void confereCarga(const std::vector<Linha>& emp, const std::vector<Linha>& vinc) {
    const auto fonteEmp = t.linhas("Bd8emp");
    const auto fonteVinc = t.linhas("Bd8vinc");
    ASSERT_EQ(emp.size(), fonteEmp.size());
    for (size_t i = 0; i < emp.size(); ++i) confereLinha(fonteEmp[i], emp[i], "emp " + std::to_string(i));
    ASSERT_EQ(vinc.size(), fonteVinc.size());
    // A duplicate key would collapse into one entry here. Since the sizes already match and the
    // stored keys differ, a repeated link shows up as a missing key in the loop below.
    std::map<std::string, Linha> porChave;
    for (const auto& l : vinc) porChave[chaveVinculo(l)] = l;
    for (const auto& l : fonteVinc) {
      // Must precede the operator[] lookup, which would otherwise insert an empty row for a
      // missing key.
      ASSERT_TRUE(porChave.count(chaveVinculo(l))) << chaveVinculo(l);
      confereLinha(l, porChave[chaveVinculo(l)], chaveVinculo(l));
    }
  }

  AnaliseTeste t;
};

TEST_F(CargaArquivoLumoTest, WritersFileLoadsAsStored) {
  declaracao();
  const auto arquivos = t.grava();
  ASSERT_EQ(arquivos.size(), 1u);
  const Execucao e = t.analisa(arquivos[0]);
  ASSERT_EQ(e.resultado, EstruturaValida);
  EXPECT_EQ(e.estabelecimentos, 3);
  EXPECT_EQ(e.vinculos, 3);
  const auto emp = t.linhas("Te8emp");
  const auto vinc = t.linhas("Te8vinc");
  confereCarga(emp, vinc);

  ASSERT_EQ(emp.size(), 3u);
  // The counts are in kNaoLevados and so skipped by confereLinha, which is why they are checked
  // here against the links inserted: two for the first establishment, none for the second, one for
  // the third.
  EXPECT_EQ(emp[0].at("NuVinculosEstabelecimento"), "000002");
  EXPECT_EQ(emp[0].at("NuEstrangeirosEstabelec"), "00001");
  EXPECT_EQ(emp[1].at("NuVinculosEstabelecimento"), "000000");
  EXPECT_EQ(emp[2].at("NuVinculosEstabelecimento"), "000001");
  // The header is record 1, so the first establishment is record 2, the same number the other
  // tests pass to poe.
  EXPECT_EQ(emp[0].at("NuSequencialRegistro"), "000002");
  EXPECT_EQ(emp[0].at("TxtCnae"),
            testsupport::cp("Fabricação de produtos de padaria e confeitaria com predominância de produção própria"));
  EXPECT_EQ(emp[2].at("TxtCnae"), ""); // a code missing from the table
  EXPECT_EQ(emp[0].at("TxtNatJur"), testsupport::cp("Sociedade Empresária Limitada"));
  EXPECT_EQ(emp[0].at("CoCNPJAssociativa"), std::string(14, '0'));
  EXPECT_EQ(emp[0].at("InCentralizada"), "2");
  for (const auto& l : vinc) {
    EXPECT_EQ(l.at("TxtVinculo").substr(0, 20), "Trabalhador urbano v");
    EXPECT_EQ(l.at("TxtInstrucao"), testsupport::cp("Ensino médio completo"));
    // The stored link gives only municipality code 3550308; name and state are filled in during
    // loading.
    EXPECT_EQ(l.at("NoMunicipioTrabalho"), testsupport::cp("São Paulo"));
    EXPECT_EQ(l.at("SgUfTrabalho"), "SP");
    EXPECT_EQ(l.at("CoCgcVinculado"), "00000000000000");
    EXPECT_EQ(l.at("InInscrEstabelecimento"), "1");
  }
  const auto resp = t.linhas("Te8resp");
  ASSERT_EQ(resp.size(), 1u);
  Linha responsavel = responsavelAscii();
  responsavel.erase("DaRetificacao"); // the header dates are the run's
  responsavel.erase("DaGeracao");
  confereLinha(responsavel, resp[0], "resp");
  EXPECT_EQ(resp[0].at("DaRetificacao"), "00000000");
  EXPECT_EQ(resp[0].at("InReciboParaRespArquivo"), "True");
  EXPECT_EQ(resp[0].at("InRetificacao"), "False");
  // This is the generation date that grava() passes to the writer, not the one in the stored row.
  EXPECT_EQ(resp[0].at("DaGeracao"), "10032010");
  EXPECT_EQ(resp[0].at("CoCrea"), "000000000000");
  EXPECT_EQ(ParametrosPrograma().CreaDeclaracao, "000000000000");
}

// A dialogs service that puts a fresh, empty diskette in drive A at every request.
class Disquetes : public platform::Dialogs {
public:
  Disquetes(fs::path raiz, std::uint64_t capacidade) : raiz_(std::move(raiz)), capacidade_(capacidade) {
    // The first diskette goes in before any request, so pastas[0] is the folder the writer starts
    // on.
    insere();
    anterior_ = &platform::dialogs();
    platform::setDialogs(this);
  }
  ~Disquetes() override {
    platform::setDialogs(nullptr);
    platform::DriveTable::instance().reset();
  }
  // The diskette is swapped before the answer is returned, so the writer finds an empty drive A as
  // soon as the request ends. The answer is Yes where that button is offered, otherwise Ok.
  int message(const platform::MessageRequest& pedido) override {
    if (pedido.text.startsWith("Insira o disquete")) insere();
    return pedido.buttons & platform::Button::Yes ? platform::Result::Yes : platform::Result::Ok;
  }
  std::optional<QString> chooseFile(const platform::FileRequest&) override { return std::nullopt; }
  std::vector<fs::path> pastas;

private:
  void insere() {
    // The number comes from the size before the push, giving disquete1, disquete2 and so on.
    // Earlier folders stay on disk and in pastas, so the test can collect their files afterwards.
    pastas.push_back(raiz_ / ("disquete" + std::to_string(pastas.size() + 1)));
    fs::create_directories(pastas.back());
    // Drive A is pointed at the new folder with the limited capacity, and both drives are given
    // again on each swap.
    platform::DriveTable::instance().set(
        {{'A', platform::Drive{pastas.back(), platform::DriveType::Removable, capacidade_}},
         {'C', platform::Drive{raiz_, platform::DriveType::Fixed, 0}}});
  }
  fs::path raiz_;
  std::uint64_t capacidade_;
  platform::Dialogs* anterior_ = nullptr;
};

TEST_F(CargaArquivoLumoTest, DividedDeclarationLoadsFileByFile) {
  declaracao();
  std::vector<Linha> vinculos;
  for (int i = 0; i < 9; ++i) vinculos.push_back(vinculoAscii("12056412547", "PESSOA " + std::to_string(i)));
  t.decl.insere("Bd8vinc", vinculos);
  std::vector<fs::path> arquivos;
  {
    // Eight records of 552 bytes are 4416 bytes per diskette. The 3 establishments and 12 links
    // alone need two diskettes, before any header or trailer is counted. The inner block ends the
    // diskette setup before the files are analysed.
    Disquetes disco(t.decl.raiz(), 8 * 552);
    ASSERT_EQ(GravaArquivoDeclaracao(nullptr, 'A', t.decl.dados(), nullptr, false, false, "10032010", "101010"),
              GravacaoConcluida);
    // Folders are visited in the order they were inserted, so the files are read in the order they
    // were written.
    for (const auto& pasta : disco.pastas)
      for (const auto& a : DeclaracaoTeste::arquivosDec(pasta)) arquivos.push_back(a);
  }
  ASSERT_GT(arquivos.size(), 2u);
  std::vector<Linha> emp, vinc;
  std::map<std::string, int> vinculosPorEstabelecimento;
  for (const auto& arquivo : arquivos) {
    const Execucao e = t.analisa(arquivo);
    ASSERT_EQ(e.resultado, EstruturaValida) << arquivo << " " << (t.falhas().empty() ? "" : t.falhas()[0]);
    EXPECT_TRUE(VerificaHashArquivo(arquivo));
    for (const auto& l : t.linhas("Te8emp")) {
      // Inscription and prefix joined, as in 12345678000195 + 00 = 1234567800019500.
      const std::string chave = l.at("CoCgcCeiEstabelecimento") + l.at("NuPrefixoEstabelecimento");
      // An establishment continued in the next file appears again there.
      if (vinculosPorEstabelecimento.count(chave) == 0) emp.push_back(l);
      // Each file states only the links it holds, so the counts are added up. The lookup above
      // must come first, since this line creates the key.
      vinculosPorEstabelecimento[chave] += std::stoi(l.at("NuVinculosEstabelecimento"));
    }
    for (const auto& l : t.linhas("Te8vinc")) vinc.push_back(l);
  }
  // confereCarga compares by position, and the stored establishments were inserted in ascending
  // inscription order.
  std::sort(emp.begin(), emp.end(), [](const Linha& a, const Linha& b) {
    return a.at("CoCgcCeiEstabelecimento") < b.at("CoCgcCeiEstabelecimento");
  });
  confereCarga(emp, vinc);
  // Two links from declaracao() plus the nine added here.
  EXPECT_EQ(vinculosPorEstabelecimento["1234567800019500"], 11);
  EXPECT_EQ(vinculosPorEstabelecimento["3344455500016601"], 1);
}

// The establishment's rules, each on one column of the writer's file.
TEST_F(CargaArquivoLumoTest, EstablishmentFieldRules) {
  t.decl.insere("bd8resp", {responsavelAscii()});
  t.decl.insere("Bd8emp", {estabelecimentoAscii()});
  t.decl.insere("Bd8vinc", {vinculoAscii("12056412547", "ANA LIMA")});
  // Kept unchanged; each case patches its own copy, so cases do not affect one another.
  const std::string original = readFile(t.grava().at(0));
  struct Caso {
    int coluna;
    std::string texto, campo, esperado;
  };
  // Some codes are normalised and others kept: column 301 turns x into 1 and blank into 2 but
  // keeps 3, while column 299 keeps 4 and blanks 5. The linked inscription has its leading 99
  // replaced by 00. The name case fills 18 + 34 = 52 columns and must come back without blanks on
  // either side.
  const Caso casos[] = {
      {301, "x", "InParticipaPAT", "1"},          {301, " ", "InParticipaPAT", "2"},
      {301, "3", "InParticipaPAT", "3"},          {299, "5", "InPorte", " "},
      {299, "4", "InPorte", "4"},                 {300, "x", "InOptanteSimples", "1"},
      {300, "Y", "InOptanteSimples", "2"},        {332, "X", "InEncerramentoAtividade", "1"},
      {332, "0", "InEncerramentoAtividade", "2"}, {281, "99123456789012", "CoCgcVinculado", "00123456789012"},
      {24, "  NOME COM BRANCOS" + std::string(34, ' '), "NoRazaoEstabelecimento", "NOME COM BRANCOS"},
  };
  const fs::path caminho = t.decl.raiz() / "regra.dec";
  for (const auto& c : casos) {
    std::string arquivo = original;
    poe(arquivo, 2, c.coluna, c.texto);
    writeFile(caminho, arquivo);
    ASSERT_EQ(t.analisa(caminho).resultado, EstruturaValida) << c.campo;
    EXPECT_EQ(t.linhas("Te8emp").at(0).at(c.campo), c.esperado) << c.campo << " '" << c.texto << "'";
  }
}

// Last year's file: establishment year 2008, the contribution block 8
// characters wide, no responsible birth date.
std::string leiauteAnterior(std::string arquivo) {
  // The previous layout has no column for this date, so a value is planted to show that it is not
  // loaded.
  poe(arquivo, 1, 384, "01011970");
  poe(arquivo, 2, 295, "2008");
  // Blanks columns 341 to 449. The writes below fall inside that range and must follow it.
  poe(arquivo, 2, 341, std::string(109, ' '));
  // Two pairs of a 14-digit inscription and an 8-digit value, starting at columns 341, 355, 363
  // and 377; the last is where item 44 of the previous layout is expected.
  poe(arquivo, 2, 341, "11222333000181" "00000555" "11222333000181" "00000666");
  poe(arquivo, 2, 429, "1");
  poe(arquivo, 2, 445, "1");
  return arquivo;
}

TEST_F(CargaArquivoLumoTest, PreviousLayoutAndImportOfAnotherYear) {
  t.decl.insere("bd8resp", {responsavelAscii()});
  t.decl.insere("Bd8emp", {estabelecimentoAscii()});
  Linha vinculo = vinculoAscii("12056412547", "ANA LIMA");
  // Given non-zero values so that their clearing in import mode can be seen.
  vinculo["Me13AdiantamentoEmpregado"] = "06";
  vinculo["VaGlobalSindical"] = "00000100";
  t.decl.insere("Bd8vinc", {vinculo});
  const std::string atual = readFile(t.grava().at(0));
  const fs::path caminho = t.decl.raiz() / "Lumo2008.dec";
  writeFile(caminho, leiauteAnterior(atual));

  // Each layout refuses the other year's file at its first establishment.
  EXPECT_EQ(t.analisa(caminho).resultado, EstruturaComFalha);
  EXPECT_EQ(t.falhas(), std::vector<std::string>{"1911 000002|1234567800019500|5|295|2008"});
  // The setting stays on the analyser between runs, so it holds until it is switched back near the
  // end of this test.
  t.analise.LeiauteAnterior = true;
  const fs::path caminhoAtual = t.decl.raiz() / "atual.dec";
  writeFile(caminhoAtual, atual);
  EXPECT_EQ(t.analisa(caminhoAtual).resultado, EstruturaComFalha);
  EXPECT_EQ(t.falhas(), std::vector<std::string>{"1911 000002|1234567800019500|5|295|2009"});

  ASSERT_EQ(t.analisa(caminho).resultado, EstruturaValida);
  EXPECT_TRUE(t.analise.LeiauteAnterior);
  const Linha emp = t.linhas("Te8emp").at(0);
  EXPECT_EQ(emp.at("AnBase"), "2008");
  EXPECT_EQ(emp.at("InSindicalizada"), "1");
  // The fill value depends on the field: zeros at full width, an empty text or a single blank.
  EXPECT_EQ(emp.at("CoCNPJAssociativa"), std::string(14, '0'));
  EXPECT_EQ(emp.at("VaGlobalAssociativa"), std::string(9, '0'));
  EXPECT_EQ(emp.at("CoCNPJCentralizada"), std::string(14, '0'));
  EXPECT_EQ(emp.at("NuVinculoPatMenor5"), "000000");
  EXPECT_EQ(emp.at("PoServicoProprio"), "000");
  EXPECT_EQ(emp.at("InAtividadeAnoBase"), "");
  EXPECT_EQ(emp.at("InCentralizada"), " ");
  EXPECT_EQ(t.linhas("Te8resp").at(0).at("DaNascimentoRespArquivo"), "");
  Linha vinc = t.linhas("Te8vinc").at(0);
  EXPECT_EQ(vinc.at("AnBase"), "2008");
  // Without import mode every value of the record stays.
  EXPECT_EQ(vinc.at("VaJaneiroEmpregado"), "000090000");
  EXPECT_EQ(vinc.at("Me13AdiantamentoEmpregado"), "06");
  EXPECT_EQ(vinc.at("CoMotivoPrimAfas"), "10");
  EXPECT_EQ(vinc.at("InSindicalizadoVinculo"), "1");

  // Same file and layout as the previous run; only the import flag differs. Amounts turn to zeros
  // and leave data to empty text, while identity, admission and free-use text stay.
  ASSERT_EQ(t.analisa(caminho, true).resultado, EstruturaValida);
  vinc = t.linhas("Te8vinc").at(0);
  EXPECT_EQ(vinc.at("VaJaneiroEmpregado"), "000000000");
  EXPECT_EQ(vinc.at("VaSalContratualEmpregado"), "000000000");
  EXPECT_EQ(vinc.at("Me13AdiantamentoEmpregado"), "00");
  EXPECT_EQ(vinc.at("VaGlobalFerias"), "00000000");
  EXPECT_EQ(vinc.at("VaGlobalSindical"), "00000000");
  EXPECT_EQ(vinc.at("CoMotivoPrimAfas"), "");
  EXPECT_EQ(vinc.at("DaInicioprimeiroAfas"), "");
  EXPECT_EQ(vinc.at("QtDiasAfas"), "");
  EXPECT_EQ(vinc.at("HoTrabalhadasJaneiro"), "");
  // Reset to 2 rather than emptied, although the record carries 1.
  EXPECT_EQ(vinc.at("InSindicalizadoVinculo"), "2");
  EXPECT_EQ(vinc.at("InDeficienteFisico"), "");
  EXPECT_EQ(vinc.at("CoPisPasepEmpregado"), "12056412547");
  EXPECT_EQ(vinc.at("NoEmpregado"), "ANA LIMA");
  EXPECT_EQ(vinc.at("DaAdmissaoEmpregado"), "01022005");
  EXPECT_EQ(vinc.at("CoVinculo"), "10");
  EXPECT_EQ(vinc.at("InAlvaraEmpregado"), "2");
  EXPECT_EQ(aparaDireita(vinc.at("TxUsoEmpregado")), "MATR 77");

  // A file of the current year keeps its values in import mode.
  t.analise.LeiauteAnterior = false;
  // The import flag alone clears nothing. LeiauteAnterior has to be off first, or this 2009 file
  // would be refused with fault 1911.
  ASSERT_EQ(t.analisa(caminhoAtual, true).resultado, EstruturaValida);
  EXPECT_EQ(t.linhas("Te8vinc").at(0).at("VaJaneiroEmpregado"), "000090000");
}

TEST(CamposArquivoLumo, LayoutsDifferWhereTheyShould) {
  TArquivoLumoTipoZero zero;
  TArquivoLumoTipoUm um;
  TArquivoLumoTipoDois dois;
  TArquivoLumoTipoNove nove;
  PreencheLeiaute(false, zero, um, dois, nove);
  EXPECT_EQ(zero.Item(26).Coluna, 384);
  EXPECT_EQ(um.Item(23).Rotulo, "2009");
  EXPECT_EQ(um.Item(42).Tamanho, 9);
  // Column 0 marks an item the layout does not have, like header item 26 after the second fill.
  EXPECT_EQ(um.Item(25).Coluna, 0);
  EXPECT_EQ(dois.Quantidade(), 87);
  EXPECT_EQ(nove.Item(7).Tamanho, 0);
  // Refills the same four objects, so the checks from here on, including the overlap scan, see the
  // previous layout.
  PreencheLeiaute(true, zero, um, dois, nove);
  EXPECT_EQ(zero.Item(26).Coluna, 0);
  EXPECT_EQ(um.Item(23).Rotulo, "2008");
  EXPECT_EQ(um.Item(51).Coluna, 445);
  EXPECT_EQ(um.Item(44).Coluna, 377);
  EXPECT_EQ(um.Item(44).Tamanho, 8);
  // Every item of the link record stays inside the record and none overlap.
  std::string ocupadas(550, '.');
  for (int i = 1; i <= dois.Quantidade(); ++i) {
    const TArquivo& a = dois.Item(i);
    // Item 4 is left out so that its place shows up as free at the end; an item of size 0 takes no
    // column.
    if (i == 4 || a.Tamanho == 0) continue;
    for (int c = a.Coluna; c < a.Coluna + a.Tamanho; ++c) {
      // Stops the test before the index below could run past the 550 characters.
      ASSERT_LE(c, 550) << i;
      EXPECT_EQ(ocupadas[static_cast<size_t>(c - 1)], '.') << "item " << i << " column " << c;
      ocupadas[static_cast<size_t>(c - 1)] = 'x';
    }
  }
  // Index 22 is column 23, the first one no scanned item covers.
  EXPECT_EQ(ocupadas.find('.'), 22u); // only the record type is left
}

} // namespace
} // namespace gdlumo::teste
