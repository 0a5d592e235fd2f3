// The beneficiary groups of types 2 and 5 read from hand-edited texts: the
// analysis and the report reading on the shipped code table.

#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/leitura/LeitorBeneficiario.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using namespace linhateste;
using testsupport::cp;

namespace {

// Lines carry amounts in cents, while Valor() counts R per currency unit: the 700 put into a line
// below is expected back as 7 * R.
constexpr std::int64_t R = TMonetario::kEscala;
// Goes into columns 10 to 23 of the type 2 lines and into the declaration of Analise; a line that
// names another declarant is refused.
constexpr const char* kDeclarante = "12345678000195";

// A beneficiary line of the declarant's source: code 0561, the individual
// 111.444.777-35, every amount zero, line number n.
std::string Tipo2(int n, std::string_view marcador, std::string_view codigo = "0561",
                  std::string_view beneficiario = "100011144477735") {
  // Columns count from 1: 1-8 sequence, 9 record type, 10-23 declarant, 24-27 revenue code, 28
  // beneficiary kind, 29-42 number padded with zeros on the left, name from 43. The leading 1 of
  // the default beneficiario is therefore the kind, not part of the CPF.
  std::string l = Branca();
  Poe(l, 1, ZerosEsquerda(n, 8));
  Poe(l, 9, "2");
  Poe(l, 10, kDeclarante);
  Poe(l, 24, codigo);
  Poe(l, 28, beneficiario);
  Poe(l, 43, "JOSE DA SILVA");
  // 58 is the base of the amounts, not the first of them. Column c of month m starts at 58 + 45 *
  // m + 15 * (c - 1), so January begins at 103, the thirteenth month ends at 687 and the marker
  // follows at 688.
  ZeraValores(l, 58);
  // The marker also decides the income added below: "00", "07" and "09" get 1.000,00 in January
  // but "01" gets none, so a test that wants amounts on a deductions line must put them there
  // itself.
  Poe(l, 688, marcador);
  // Some income in January: a beneficiary without values is refused.
  if (marcador.size() && marcador[0] == '0' && (marcador.size() == 1 || marcador[1] != '1'))
    PoeValor(l, 58, 1, 1, 100000);
  return l;
}

// A text of lines, each with CR LF, as the driver would read it.
struct Texto {
  // The reader starts from a line that is already loaded, so the constructor writes the file,
  // opens it and reads one line; linha then agrees with pendente, which starts as true.
  explicit Texto(const std::vector<std::string>& linhas) {
    std::string conteudo;
    for (const std::string& l : linhas) conteudo += l + "\r\n";
    testsupport::writeFile(dir.path() / "Declar.txt", conteudo);
    arquivo.Abre(dir.path() / "Declar.txt");
    LeLinha(arquivo, linha);
  }
  testsupport::TempDir dir;
  ArquivoTexto arquivo;
  std::string linha;
  int numeroLinha = 2;
  bool pendente = true;
};

struct Analise {
  explicit Analise(const char* ano = "2009") {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(kDeclarante);
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute(ano);
    vesk.AtribuiNatureza(vesk.EntradaNatureza(1));
    // The declaration is passed twice because here it is also the source of the income;
    // FundoAnalise passes the fund as the second argument.
    item = TVeskItem::Create(vesk, vesk);
  }

  // Reads one group from the start of the text.
  bool Le(Texto& t, bool relatorio = false) {
    // The input refers to the fields of t itself, so after the call t shows the line where the
    // reader stopped and whether it is still pending.
    TLeitorBeneficiario leitor('2', vesk, vesk, *item,
                               TEntradaTexto{t.arquivo, t.linha, t.numeroLinha, t.pendente}, &logs.mensagens,
                               &logs.linhas, chave, contadores);
    TAnaliseBeneficiario a{true, crc, proprio};
    return relatorio ? leitor.LeParaRelatorio(a) : leitor.AnalisaLinha(a);
  }

  // Declaration order matters: bancos is built first and destroyed last, erros outlives vesk,
  // which was given its address, and item goes before the declaration it was created from.
  testsupport::BancosVesk bancos;
  TErros erros;
  TVesk vesk;
  std::unique_ptr<TVeskItem> item;
  logsteste::Logs logs;
  // Key of the previous line, updated by the reader. After a 01 line for the default beneficiary
  // it is 0561, 1, 00011144477735 and 01 joined: revenue code, kind, number and marker, 21
  // characters.
  std::string chave = std::string(34, '0');
  TContadoresLeitura contadores;
  std::uint32_t crc = 0xFFFFFFFFu;
  bool proprio = false;
};

struct Caso {
  const char* nome;
  const char* ano;
  std::function<std::vector<std::string>()> linhas;
  std::vector<const char*> esperadas;  // UTF-8; empty for an accepted group
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class AnalisaTipo2 : public testing::TestWithParam<Caso> {};

// A case is accepted exactly when it expects no messages. The whole list is compared in order, so
// a missing, additional or misplaced message fails the case too.
TEST_P(AnalisaTipo2, Messages) {
  const Caso& c = GetParam();
  Analise a(c.ano);
  Texto t(c.linhas());
  const bool aceito = a.Le(t);
  std::vector<std::string> esperadas;
  for (const char* e : c.esperadas) esperadas.push_back(cp(e));
  EXPECT_EQ(aceito, esperadas.empty());
  EXPECT_EQ(a.logs.Mensagens(), esperadas);
  // A group counts once, however many lines it has: the three lines of SameVariantTwice give one
  // rejected beneficiary.
  EXPECT_EQ(a.contadores.beneficiariosAceitos + a.contadores.beneficiariosRejeitados, 1);
}

std::string Com(std::string l, int coluna, std::string_view texto) { return Poe(l, coluna, texto); }

INSTANTIATE_TEST_SUITE_P(
    Tabela, AnalisaTipo2,
    testing::Values(
        Caso{"MainLine", "2009", [] { return std::vector{Tipo2(2, "00")}; }, {}},
        Caso{"MainAndDeductionLines", "2009",
             [] {
               std::string d = Tipo2(3, "01");
               PoeValor(d, 58, 1, 1, 500);
               return std::vector{Tipo2(2, "00"), d};
             },
             {}},
        Caso{"Sequence", "2009", [] { return std::vector{Com(Tipo2(2, "00"), 1, "00000009")}; },
             {"Linha: 2 - Número de sequência fora de ordem."}},
        Caso{"Filler", "2009", [] { return std::vector{Com(Tipo2(2, "00"), 695, "X")}; },
             {"Linha: 2 - As posições referentes ao filler, ou que são para uso da OZT, devem ser preenchidas "
              "apenas com espaços em branco."}},
        Caso{"BeneficiaryCpf", "2009",
             [] { return std::vector{Tipo2(2, "00", "0561", "100011144477736")}; },
             {"Linha: 2 - Número de inscrição no CPF inválido: 11144477736."}},
        Caso{"CpfWithoutZeros", "2009",
             [] { return std::vector{Tipo2(2, "00", "0561", "112311144477735")}; },
             {"Linha: 2 - O CPF do beneficiário deve ser preenchido com zeros à esquerda."}},
        Caso{"BeneficiaryKind", "2009", [] { return std::vector{Com(Tipo2(2, "00"), 28, "3")}; },
             {"Linha: 2 - Identificador de tipo de beneficiário inválido."}},
        Caso{"OtherDeclarant", "2009", [] { return std::vector{Com(Tipo2(2, "00"), 10, "11222333000181")}; },
             {"Linha: 2 - Declarante informado divergente do informado no registro tipo 1 (dados do "
              "declarante)."}},
        Caso{"NameNotLeftAligned", "2009", [] { return std::vector{Com(Tipo2(2, "00"), 43, " JOSE")}; },
             {"Linha: 2 - O nome do beneficiário deve estar alinhado à esquerda. Verifique o leiaute especificado "
              "pela OZT."}},
        Caso{"DeductionPosition", "2009", [] { return std::vector{Tipo2(2, "07")}; },
             {"Linha: 2 - Identificador de dedução (posição 689) registro tipo 2 inválido."}},
        Caso{"Marker689Before2007", "2006", [] { return std::vector{Tipo2(2, "00")}; },
             {"Linha: 2 - O identificador da especialização das deduções (posição 689 ), deve ser preenchido "
              "somente para os anos-calendário 2007 a 2009 e 2010 situação especial."}},
        Caso{"MarkersOutOfOrder", "2009", [] { return std::vector{Tipo2(2, "01"), Tipo2(3, "00")}; },
             {"Linha: 2 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 3,  deste arquivo.",
              "Linha: 3 - Número da identificação da situação do rendimento/imposto fora de ordem."}},
        Caso{"DeductionsOfLegalEntity", "2009",
             [] {
               return std::vector{Tipo2(2, "00", "0924", "211222333000181"),
                                  Tipo2(3, "01", "0924", "211222333000181")};
             },
             {"Linha: 2 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 3,  deste arquivo.",
              "Linha: 3 - Deduções não são permitidas para beneficiário PJ."}},
        Caso{"DeductionsInMainLine2009", "2009",
             [] {
               std::string l = Tipo2(2, "00");
               PoeValor(l, 58, 1, 2, 100);
               return std::vector{l};
             },
             {"Linha: 2 -  Registro Tipo 2 (2ª Coluna) /Jan esta coluna deve ser preenchida com zeros."}},
        Caso{"CutLine", "2009", [] { return std::vector{Tipo2(2, "00").substr(0, 400)}; },
             {"Linha: 2 - Tamanho inválido do registro. Verifique o leiaute especificado pela OZT."}},
        Caso{"SameVariantTwice", "2009",
             [] {
               return std::vector{Tipo2(2, "00"), Tipo2(3, "01"), Tipo2(4, "01")};
             },
             {"Linha: 2 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 4,  deste arquivo.",
              "Linha: 3 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 4,  deste arquivo.",
              "Linha: 4 - Beneficiário duplicado ou fora de ordem."}},
        Caso{"CodeOfAnotherKind", "2009", [] { return std::vector{Tipo2(2, "00", "1708")}; },
             {"Linha: 2 - O código de receita 1708 é exclusivo para beneficiário pessoa jurídica."}}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace

// The name does not clash with the parameterized suite, which GoogleTest registers as
// Tabela/AnalisaTipo2, with the instantiation prefix.
TEST(AnalisaTipo2, BlankLineInsideAGroupIsCountedAndSkipped) {
  Analise a;
  std::string d = Tipo2(4, "01");
  PoeValor(d, 58, 2, 1, 700);
  // The blank line takes number 3, so the deductions line carries 4 and the next beneficiary 5.
  // The change of revenue code from 0561 to 0588 ends the group.
  Texto t({Tipo2(2, "00"), "", d, Tipo2(5, "00", "0588")});
  ASSERT_TRUE(a.Le(t)) << (a.logs.Mensagens().empty() ? "" : a.logs.Mensagens().front());
  // The group left the next beneficiary as the current line.
  EXPECT_TRUE(t.pendente);
  EXPECT_EQ(t.numeroLinha, 5);
  EXPECT_EQ(t.linha.substr(23, 4), "0588");
  // The 01 line sets 7,00 in February and leaves the other deductions at zero, so the sum checked
  // next is also 7 * R.
  EXPECT_EQ(a.item->Rendimentos().PrevidenciaOficial(2).Valor(), 7 * R);
  // Deductions of the 2007 rules are the sum of the four series.
  EXPECT_EQ(a.item->Rendimentos().Deducoes(2).Valor(), 7 * R);
  // The previous key now carries the last marker.
  EXPECT_EQ(a.chave, "05611000111444777350" "1");
}

TEST(AnalisaTipo2, EndOfInputEndsTheGroup) {
  Analise a;
  Texto t({Tipo2(2, "00")});
  EXPECT_TRUE(a.Le(t));
  EXPECT_FALSE(t.pendente);
}

TEST(AnalisaTipo2, ReportReadingWritesNothing) {
  Analise a;
  Texto t({Com(Tipo2(2, "00"), 1, "00000009"), Tipo2(3, "09")});
  // Sequence and marker checks are not made; the values are.
  EXPECT_FALSE(a.Le(t, true));
  EXPECT_TRUE(a.logs.Mensagens().empty());
  EXPECT_EQ(a.contadores.beneficiariosRejeitados, 1);
}

namespace {

constexpr const char* kFundo = "11444777000161";

// A fund beneficiary line: code 6800, the individual 111.444.777-35,
// income in January.
std::string Tipo5(int n, std::string_view marcador = "0", std::string_view fundo = kFundo,
                  std::string_view beneficiario = "100011144477735") {
  std::string l = Branca();
  Poe(l, 1, ZerosEsquerda(n, 8));
  Poe(l, 9, "5");
  Poe(l, 10, fundo);
  Poe(l, 24, "6800");
  Poe(l, 28, beneficiario);
  Poe(l, 43, "JOSE DA SILVA");
  ZeraValores(l, 58);
  PoeValor(l, 58, 1, 1, 100000);
  return Poe(l, 688, marcador);
}

struct FundoAnalise : Analise {
  FundoAnalise() {
    vesk.DefineIndicadorGeracao(4);  // administrator of funds
    fundo.DefineErros(&errosFundo);
    fundo.ObtemContribuinte().CarregaNi(kFundo);
    // The item belongs to the fund, not to the declarant: a type 5 line must name this source in
    // columns 10 to 23.
    itemFundo = TVeskItem::Create(vesk, fundo);
  }
  // Same reading as Le, but as record type 5 and with the fund as source; logs, previous key and
  // counters stay those of the base.
  bool LeFundo(Texto& t) {
    TLeitorBeneficiario leitor('5', vesk, fundo, *itemFundo,
                               TEntradaTexto{t.arquivo, t.linha, t.numeroLinha, t.pendente}, &logs.mensagens,
                               &logs.linhas, chave, contadores);
    TAnaliseBeneficiario a{true, crc, proprio};
    return leitor.AnalisaLinha(a);
  }
  struct Fundo : TVeskAnexo {
    void DefineErros(TErros* erros) override { erros_ = erros; }
  } fundo;
  TErros errosFundo;
  std::unique_ptr<TVeskItem> itemFundo;
};

class AnalisaTipo5 : public testing::TestWithParam<Caso> {};

TEST_P(AnalisaTipo5, Messages) {
  const Caso& c = GetParam();
  FundoAnalise a;
  Texto t(c.linhas());
  const bool aceito = a.LeFundo(t);
  std::vector<std::string> esperadas;
  for (const char* e : c.esperadas) esperadas.push_back(cp(e));
  EXPECT_EQ(aceito, esperadas.empty());
  EXPECT_EQ(a.logs.Mensagens(), esperadas);
}

// FundIsItsOwnBeneficiary gives branch 0002 of the fund 11444777000161, so sharing the first eight
// digits is enough for a refusal. The marker of this type is one column wide: in "00" the second
// zero falls on column 689, which must be blank. The 00000003 in the deposit message is the
// sequence field of the line.
INSTANTIATE_TEST_SUITE_P(
    Tabela, AnalisaTipo5,
    testing::Values(
        Caso{"Valid", "2009", [] { return std::vector{Tipo5(2)}; }, {}},
        Caso{"ValidWithDeposit", "2009", [] { return std::vector{Tipo5(2), Tipo5(3, "3")}; },
             {"Linha: 2 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 3,  deste arquivo.",
              "Linha: 3 - 00000003  O código de receita 6800 não admite valores com depósito judicial."}},
        Caso{"OtherFund", "2009", [] { return std::vector{Tipo5(2, "0", "11222333000181")}; },
             {"Linha: 2 - Beneficiário não pertence ao fundo ou clube de investimentos."}},
        Caso{"BadFundCnpj", "2009", [] { return std::vector{Tipo5(2, "0", "11444777000162")}; },
             {"Linha: 2 - Número de inscrição no CNPJ inválido."}},
        Caso{"FundIsItsOwnBeneficiary", "2009",
             [] { return std::vector{Tipo5(2, "0", kFundo, "211444777000242")}; },
             {"Linha: 2 - O fundo ou clube de investimentos não pode ser beneficiário dele mesmo."}},
        Caso{"BeneficiaryNumber", "2009", [] { return std::vector{Tipo5(2, "0", kFundo, "100011144477736")}; },
             {"Linha: 2 - Número de inscrição no CPF/CNPJ inválido: 11144477736."}},
        Caso{"Filler", "2009", [] { return std::vector{Com(Tipo5(2), 690, "X")}; },
             {"Linha: 2 - As posições referentes ao filler, ou que são para uso da OZT, devem ser preenchidas "
              "apenas com espaços em branco."}},
        Caso{"OneColumnMarkerOnly", "2009", [] { return std::vector{Tipo5(2, "00")}; },
             {"Linha: 2 - As posições referentes ao filler, ou que são para uso da OZT, devem ser preenchidas "
              "apenas com espaços em branco."}}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
