// Hand-edited beneficiary groups of record types 2 and 5 imported into one
// stored 2009 declaration (one declaration database per suite): the exact
// messages of each finding, and nothing stored for a rejected group.

#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/leitura/LeitorBeneficiario.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <gtest/gtest.h>


using namespace vesk;
using namespace linhateste;
using testsupport::cp;

namespace {

// Each rejected case is a small group of lines, edited from a valid one, that must give exact
// messages and store nothing. Linha and Com build the lines, Banco holds the stored declaration
// with its fund, and Leitura writes the lines to a text, sets up a reader for the declaration or
// the fund, and measures how many items the import added. The database is shared by the tests of a
// suite, so results are taken as differences and not as totals. A closing test imports accepted
// groups through the same helpers.
constexpr const char* kDeclarante = "11222333000181";
constexpr const char* kFundo = "11444777000161";

// One beneficiary line: the declarant (type 2) or the fund (type 5) in
// columns 10-23, January income 1,000.00 and tax 100.00 on the main line.
std::string Linha(char tipo, int n, std::string_view marcador, std::string_view beneficiario = "100011144477735",
                  std::string_view codigo = "0561") {
  std::string l = Branca();
  Poe(l, 1, ZerosEsquerda(n, 8));
  Poe(l, 9, std::string(1, tipo));
  Poe(l, 10, tipo == '2' ? kDeclarante : kFundo);
  Poe(l, 24, codigo);
  Poe(l, 28, beneficiario);
  Poe(l, 43, "JOSE DA SILVA");
  ZeraValores(l, 58);
  // Only the main line gets amounts: marker "00" in type 2 or the single "0" in type 5. Markers
  // such as "01", "1 " and "7 " leave the amounts at zero. The marker must not be empty, as its
  // first character is read here.
  if (marcador.front() == '0' && (marcador.size() == 1 || marcador[1] == '0')) {
    PoeValor(l, 58, 1, 1, 100000);
    PoeValor(l, 58, 1, 3, 10000);
  }
  return Poe(l, 688, marcador);
}

// Takes the line by value, so a line just built can be edited inside the table of cases.
std::string Com(std::string l, int coluna, std::string_view texto) { return Poe(l, coluna, texto); }

struct Caso {
  const char* nome;
  std::vector<std::string> linhas;
  std::vector<const char*> mensagens;
};

// Lets the test framework print a case by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nome; }
// Gives the suffix of the test's name, so each nome must be unique and made of letters, digits or
// underscores.
std::string Nome(const testing::TestParamInfo<Caso>& info) { return info.param.nome; }

// The stored declaration (and its fund) shared by every case of a suite.
struct Banco {
  // The declaration is stored and opened before its item collection is made, and the fund is saved
  // through the annex collection before its own items are prepared.
  Banco() {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(kDeclarante);
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute("2009");
    // A fund administrator: the fund codes need it.
    vesk.AtribuiNatureza(vesk.EntradaNatureza(3));
    vesk.AdministradorFundos = 1;
    catalogo.IncluiDeclaracao(vesk);
    EXPECT_TRUE(catalogo.AbreDeclaracao(vesk));
    itens = std::make_unique<TColecaoVeskItem>(vesk, vesk);
    Prepara(*itens);
    anexos = std::make_unique<TColecaoAnexo>(vesk);
    fundo = std::make_unique<TAnexoFC>(vesk, 0);
    fundo->DefineErros(&errosFundo);
    fundo->ObtemContribuinte().CarregaNi(kFundo);
    fundo->ObtemContribuinte().Nome.CarregaNome("FUNDO DE INVESTIMENTO");
    anexos->GravaFonte(*fundo);
    Prepara(fundo->ObtemItens());
  }
  // Applied to the declaration's collection and to the fund's, so both sources import under the
  // same settings.
  static void Prepara(TColecaoVeskItem& c) {
    c.DefineImportacao(false);
    c.DefineModoLista(1);
    c.DefineInterativo(false);
  }
  // Counts the rows of the whole table, the declaration's items and the fund's together, so a
  // single value says nothing about one import.
  static int Itens() {
    return std::stoi(testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                            "SELECT COUNT(*) AS N FROM VESK_ITENS")["N"]);
  }

  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros, errosFundo;
  TVesk vesk;
  std::unique_ptr<TColecaoVeskItem> itens;
  std::unique_ptr<TColecaoAnexo> anexos;
  // Declared after the declaration it was built from, so it is destroyed first.
  std::unique_ptr<TAnexoFC> fundo;
};

// One group read from a text of the given lines, starting at line 2.
struct Leitura {
  // Writes the lines with CR LF and reads the first one ahead, as the reader expects. The defaults
  // of the members below are already in place when this body runs, so the line number and pending
  // flag can be handed over here.
  Leitura(Banco& b, char tipo, const std::vector<std::string>& linhas) : banco(b) {
    std::string conteudo;
    for (const std::string& l : linhas) conteudo += l + "\r\n";
    testsupport::writeFile(pasta / "Declar.txt", conteudo);
    entrada.Abre(pasta / "Declar.txt");
    LeLinha(entrada, linha);
    // The cast gives both branches a common base type, so the reference binds to the declaration
    // or the fund itself and not to a copy.
    TVeskAnexo& fonte = tipo == '2' ? static_cast<TVeskAnexo&>(b.vesk) : *b.fundo;
    item = TVeskItem::Create(b.vesk, fonte);
    leitor = std::make_unique<TLeitorBeneficiario>(tipo, b.vesk, fonte, *item,
                                                   TEntradaTexto{entrada, linha, numeroLinha, pendente},
                                                   &logs.mensagens, &logs.linhas, chave, contadores);
    // The decision is null: these groups are not meant to meet an item already stored. The lambda
    // hands over the collection of the source chosen above, which belongs to Banco and outlives
    // this object.
    imp = std::make_unique<TImportacaoBeneficiario>(TImportacaoBeneficiario{
        b.vesk.EntradaNatureza(1), base, lembrada, nullptr, b.catalogo,
        [&itens = tipo == '2' ? *b.itens : b.fundo->ObtemItens()]() -> TColecaoVeskItem& { return itens; }, {}});
  }
  bool Importa() {
    const int antes = Banco::Itens();
    const bool ok = leitor->ImportaLinha(*imp);
    // Confirmed after a refusal too, so that anything a rejected group had written would be
    // counted.
    imp->itens().ConfirmaMantendo();
    gravados = Banco::Itens() - antes;
    return ok;
  }

  Banco& banco;
  testsupport::TempDir pasta;
  ArquivoTexto entrada;
  std::string linha;
  int numeroLinha = 2;
  bool pendente = true;
  std::unique_ptr<TVeskItem> item;
  std::string chave = std::string(34, '0');
  std::string base;
  std::uint8_t lembrada = 0;
  TContadoresLeitura contadores;
  logsteste::Logs logs;
  // Refers to the line, counters and logs above. It is declared after them, so it is destroyed
  // before they are.
  std::unique_ptr<TLeitorBeneficiario> leitor;
  std::unique_ptr<TImportacaoBeneficiario> imp;
  int gravados = 0;
};

class ImportaTipo2Tabela : public testing::TestWithParam<Caso> {
protected:
  // Runs once per suite, not per test. The cases instantiated with a prefix and the TEST_F at the
  // end are separate suites to the framework, so each gets its own Banco.
  static void SetUpTestSuite() { banco_ = new Banco; }
  static void TearDownTestSuite() {
    delete banco_;
    // Cleared so that no pointer to the deleted object remains before the next suite creates its
    // own.
    banco_ = nullptr;
  }
  static Banco* banco_;
};
Banco* ImportaTipo2Tabela::banco_ = nullptr;

// Converts the expected texts when a test runs, which lets the table hold plain literals.
std::vector<std::string> Cp(const std::vector<const char*>& textos) {
  std::vector<std::string> s;
  for (const char* t : textos) s.push_back(cp(t));
  return s;
}

} // namespace

// Every case is a rejected group: its messages in line order, each rejected
// line counted, nothing stored and the previous key left alone.
TEST_P(ImportaTipo2Tabela, RejectedGroup) {
  const Caso& c = GetParam();
  // Position 8 is column 9, the record type, so the case itself chooses between the declaration
  // and the fund.
  const char tipo = c.linhas.front()[8];
  Leitura l(*banco_, tipo, c.linhas);
  EXPECT_FALSE(l.Importa());
  EXPECT_EQ(l.logs.Mensagens(), Cp(c.mensagens));
  // A difference of zero shows that nothing was stored, whatever other tests left in the table.
  EXPECT_EQ(l.gravados, 0);
  EXPECT_EQ(l.contadores.beneficiariosRejeitados, 1);
  EXPECT_EQ(l.chave, std::string(34, '0'));
}

namespace {

const char* const kRejeitada2 = "Linha: 2 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 3,  deste arquivo.";

// Some rows turn on a detail. "112311144477735" has 123 where the zeros before the CPF belong.
// 11222333000262 shares the declarant's root and is refused all the same, while 211444777000242
// counts as the fund itself by its root alone. In FundDeductionPair the marker of type 5 is one
// character, so "01" reads as "0" again, a duplicate, and the 1 left in column 689 gives the
// filler warning.
const Caso kCasos[] = {
    {"KindOfBeneficiary", {Com(Linha('2', 2, "00"), 28, "X")},
     {"Linha: 2 - Identificador de tipo de beneficiário inválido."}},
    {"CpfWithoutLeadingZeros", {Linha('2', 2, "00", "112311144477735")},
     {"Linha: 2 - O CPF do beneficiário deve ser preenchido com zeros à esquerda."}},
    {"BadCpf", {Linha('2', 2, "00", "100011144477736")}, {"Linha: 2 - Número de inscrição no CPF inválido: 11144477736."}},
    {"BadName", {Com(Linha('2', 2, "00"), 43, std::string(60, ' '))},
     {"Linha: 2 - O nome deve ter no mínimo uma letra."}},
    {"AnotherDeclarantOnALaterLine", {Linha('2', 2, "00"), Com(Linha('2', 3, "01"), 10, "11222333000262")},
     {kRejeitada2, "Linha: 3 - Declarante informado divergente do informado no registro tipo 1 (dados do "
                   "declarante)."}},
    {"DeductionMarker", {Com(Linha('2', 2, "00"), 689, "X")},
     {"Linha: 2 - Identificador de dedução (posição 689) registro tipo 2 inválido."}},
    {"SituationMarker", {Linha('2', 2, "7 ")},
     {"Linha: 2 - Identificador de situação do rendimento / imposto (posição 688) inválido"}},
    {"LegalEntityWithDeductions", {Linha('2', 2, "00", "211444777000161", "0924"), Linha('2', 3, "01", "211444777000161", "0924")},
     {kRejeitada2, "Linha: 3 - Deduções não são permitidas para beneficiário PJ."}},
    {"SecondColumnOfTheMainLine", {[] {
       // Puts 50.00 in January's second column of a main line, where zeros are required. The
       // lambda is called on the spot because the amount takes a statement of its own.
       std::string l = Linha('2', 2, "00");
       PoeValor(l, 58, 1, 2, 5000);
       return l;
     }()},
     {"Linha: 2 -  Registro Tipo 2 (2ª Coluna) /Jan esta coluna deve ser preenchida com zeros."}},
    {"VariantTwice", {Linha('2', 2, "00"), Linha('2', 3, "00")},
     {kRejeitada2, "Linha: 3 - Código/beneficiário duplicado no arquivo"}},
    {"LetterInAnAmount", {Linha('2', 2, "00"), Com(Linha('2', 3, "01"), 111, "X")},
     {kRejeitada2, "Linha: 3 -  Deduções de Previdência Oficial (1ª Coluna) /Jan inválido ou excede o máximo "
                   "permitido de R$ 99.999.999.999,99."}},
    {"CourtValuesNotAdmitted", {Linha('2', 2, "00", "100011144477735", "0924"), Linha('2', 3, "1 ", "100011144477735", "0924")},
     {kRejeitada2, "Linha: 3 - 00000003  O código de receita 0924 não admite valores de compensação de imposto por "
                   "decisão judicial."}},
    {"CutLine", {Linha('2', 2, "00"), Linha('2', 3, "01").substr(0, 400)},
     {kRejeitada2, "Linha: 3 - Tamanho inválido do registro. Verifique o leiaute especificado pela OZT."}},
    // Type 5: the fund's own rules, every line through the one-character reader.
    {"FundBeneficiaryOfAnotherFund", {Com(Linha('5', 2, "0"), 10, "11222333000181")},
     {"Linha: 2 - Beneficiário não pertence ao fundo ou clube de investimentos."}},
    {"FundItsOwnBeneficiary", {Linha('5', 2, "0", "211444777000242")},
     {"Linha: 2 - O fundo ou clube de investimentos não pode ser beneficiário dele mesmo."}},
    {"FundCutLine", {Linha('5', 2, "0").substr(0, 700)},
     {"Linha: 2 - Tamanho inválido do registro. Verifique o leiaute especificado pela OZT."}},
    {"FundDeductionPair", {Linha('5', 2, "0", "100011144477735", "5232"), Linha('5', 3, "01", "100011144477735", "5232")},
     {"Linha: 3 -  AVISO: As posições referentes ao filler, ou que são para uso da OZT, devem ser preenchidas "
      "apenas com espaços em branco.",
      kRejeitada2, "Linha: 3 - Código/beneficiário duplicado no arquivo"}},
};

} // namespace

// ValuesIn turns each row into a test of its own, so one failing case does not hide the others.
INSTANTIATE_TEST_SUITE_P(Casos, ImportaTipo2Tabela, testing::ValuesIn(kCasos), Nome);

// Accepted groups on the same stored declaration: the item is stored once,
// and under the 2007 rules each month's deductions are the sum of the four
// deduction series read.
TEST_F(ImportaTipo2Tabela, AcceptedGroupsStoredWithDeductionsRecomputed) {
  // Official pension 100.00, the second column 50.00 and the third 20.00, plus 30.00 on the "02"
  // line, give the 200 expected for January below.
  std::string oficial = Linha('2', 3, "01", "100052998224725");
  PoeValor(oficial, 58, 1, 1, 10000);
  PoeValor(oficial, 58, 1, 2, 5000);
  PoeValor(oficial, 58, 1, 3, 2000);
  std::string privada = Linha('2', 4, "02", "100052998224725");
  PoeValor(privada, 58, 1, 1, 3000);
  // Three lines with markers "00", "01" and "02" and one beneficiary form a single group, hence
  // one item stored and nothing left pending.
  Leitura l(*banco_, '2', {Linha('2', 2, "00", "100052998224725"), oficial, privada});
  ASSERT_TRUE(l.Importa()) << testing::PrintToString(l.logs.Mensagens());
  EXPECT_EQ(l.gravados, 1);
  // The income of 1,000.00 and the tax of 100.00 on the main line take no part in this sum.
  EXPECT_EQ(l.item->Rendimentos().Deducoes(1).Valor(), 200 * TMonetario::kEscala);
  EXPECT_EQ(l.contadores.respostas[0], 1);
  EXPECT_FALSE(l.pendente);

  // A fund refused as its own beneficiary leaves nothing behind for the
  // next group; a fund beneficiary whose columns 689-697 carry something
  // gets a warning, and the group is stored.
  Leitura proprio(*banco_, '5', {Linha('5', 2, "0", "211444777000242", "5232")});
  EXPECT_FALSE(proprio.Importa());
  // The main marker "0" stays in column 688; just the column after it is filled, which is enough
  // for the warning.
  Leitura f(*banco_, '5', {Com(Linha('5', 2, "0", "100052998224725", "5232"), 689, "1")});
  ASSERT_TRUE(f.Importa()) << testing::PrintToString(f.logs.Mensagens());
  EXPECT_EQ(f.gravados, 1);
  // The count and log belong to this Leitura, so the refusal of proprio does not show in them.
  EXPECT_EQ(f.contadores.avisos, 1);
  EXPECT_EQ(f.logs.Mensagens(),
            Cp({"Linha: 2 -  AVISO: As posições referentes ao filler, ou que são para uso da OZT, devem ser "
                "preenchidas apenas com espaços em branco."}));
}
