// Court annex beneficiaries (type 8) read from hand-edited texts, in the
// process form and the lawyer form, on the shipped code table.

#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"
#include "vesk2010/model/anexos/AnexoFC.h"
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

// The factor between whole units and the stored amount: 100000 cents in a line must come back as
// 1000 * R.
constexpr std::int64_t R = TMonetario::kEscala;
constexpr const char* kProcesso = "00000000000000123";
constexpr const char* kAdvogado = "11444777000161";

// Process form: code 5936, the individual 111.444.777-35, income in January.
std::string Processo(int n, std::string_view indicadores, std::string_view codigo = "5936",
                     std::string_view beneficiario = "100011144477735") {
  std::string l = Branca();
  Poe(l, 1, ZerosEsquerda(n, 8));
  Poe(l, 9, "8");
  Poe(l, 10, kProcesso);
  Poe(l, 27, codigo);
  Poe(l, 31, beneficiario);
  Poe(l, 46, "JOSE DA SILVA");
  ZeraValores(l, 61);
  if (indicadores.substr(0, 1) != "1" && indicadores.substr(0, 1) != "3" && indicadores != "01" &&
      indicadores != "21")
    PoeValor(l, 61, 1, 1, 100000);
  Poe(l, 691, indicadores);
  return l;
}

// Lawyer form of 2005.
std::string Advogado(int n, std::string_view marcador, std::string_view codigo = "5936", char justica = '2') {
  std::string l = Branca();
  Poe(l, 1, ZerosEsquerda(n, 8));
  Poe(l, 9, "8");
  Poe(l, 10, kAdvogado);
  Poe(l, 24, codigo);
  Poe(l, 28, "100011144477735");
  Poe(l, 43, "JOSE DA SILVA");
  ZeraValores(l, 58);
  if (marcador == "0") PoeValor(l, 58, 1, 1, 100000);
  Poe(l, 688, marcador);
  Poe(l, 689, std::string(1, justica));
  Poe(l, 690, "12345");
  Poe(l, 707, "1A");
  Poe(l, 710, "BRASILIA");
  return l;
}

// A text on disk with its first line already loaded, the state in which the driver hands a group
// to the reader. The sequence starts at 5, so the first line built for it must carry 5 as well.
// The directory is declared before the file, which is therefore closed first.
struct Texto {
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
  int numeroLinha = 5;
  bool pendente = true;
};

// Everything the reader needs around it, with nothing stored: the source lives in memory and no
// annex collection is given. The key, counters and last code are public members, so a test can
// preset them as if earlier groups had been read.
struct Judicial {
  explicit Judicial(const char* ano) {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi("12345678000195");
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute(ano);
    vesk.AtribuiNatureza(vesk.ObtemNaturezas().Permitidas().at(0));
    vesk.DepositarioJudicial = 1;
    fonte = std::make_unique<TAnexoFC>(vesk, 1);
    fonte->DefineErros(&errosFonte);
    // After 2005 the source is a process, and its kind of number is set before the number is
    // loaded. TipoJustica 1 is the labour court, which admits the default code 5936. Up to 2005
    // the source is the lawyer's CNPJ, and the court comes from each line.
    if (vesk.ObtemAnoApos2005()) {
      fonte->ObtemContribuinte().DefineTipoNi(TiposNi::Processo);
      fonte->ObtemContribuinte().CarregaNi(kProcesso);
      fonte->TipoJustica = 1;
    } else {
      fonte->ObtemContribuinte().CarregaNi(kAdvogado);
    }
    item = TVeskItem::Create(vesk, *fonte);
  }

  // Makes a new reader for the call but passes it the state kept in this object, so the key and
  // last code survive into a later call. Both paths read the same text; the report path does not
  // record the last code.
  bool Le(Texto& t, bool relatorio = false) {
    TLeitorBeneficiarioJudicial leitor(vesk, *fonte, *item,
                                       TEntradaTexto{t.arquivo, t.linha, t.numeroLinha, t.pendente},
                                       &logs.mensagens, &logs.linhas, chave, contadores, ultimoCodigo, nullptr);
    TAnaliseBeneficiario a{true, crc, proprio};
    return relatorio ? leitor.LeParaRelatorio(a) : leitor.AnalisaLinha(a);
  }

  testsupport::BancosVesk bancos;
  TErros erros, errosFonte;
  TVesk vesk;
  std::unique_ptr<TAnexoFC> fonte;
  std::unique_ptr<TVeskItem> item;
  logsteste::Logs logs;
  std::string chave;
  std::string ultimoCodigo;
  TContadoresLeitura contadores;
  std::uint32_t crc = 0xFFFFFFFFu;
  bool proprio = false;
};

// The lines are held as a function so that they are built when the case runs. An ajuste that is
// left out is an empty function, which must be tested before the call because calling it would
// throw.
struct Caso {
  const char* nome;
  const char* ano;
  std::function<std::vector<std::string>()> linhas;
  std::vector<const char*> esperadas;  // UTF-8; empty for an accepted group
  std::function<void(Judicial&)> ajuste = {};
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class AnalisaTipo8 : public testing::TestWithParam<Caso> {};

TEST_P(AnalisaTipo8, Messages) {
  const Caso& c = GetParam();
  Judicial j(c.ano);
  // The adjustment comes after the usual set-up and before the reading, so it can undo a default
  // such as the depositary flag.
  if (c.ajuste) c.ajuste(j);
  Texto t(c.linhas());
  const bool aceito = j.Le(t);
  std::vector<std::string> esperadas;
  for (const char* e : c.esperadas) esperadas.push_back(cp(e));
  // In this table a message means rejection, so acceptance is derived from the empty list and
  // needs no field of its own.
  EXPECT_EQ(aceito, esperadas.empty());
  EXPECT_EQ(j.logs.Mensagens(), esperadas);
}

std::string Com(std::string l, int coluna, std::string_view texto) { return Poe(l, coluna, texto); }

// Years after 2005 differ in their indicators: "0 " is accepted for 2006, while 2009 also demands
// column 692. The preset key "9999" makes code 5936 arrive out of order, and the preset last code
// 5928 is enough to refuse 5936 although the source's court is 1. Messages here end in a point
// where the import path leaves some without one, so the texts of the two paths are not
// interchangeable.
INSTANTIATE_TEST_SUITE_P(
    Tabela, AnalisaTipo8,
    testing::Values(
        Caso{"Process2009", "2009", [] { return std::vector{Processo(5, "00")}; }, {}},
        Caso{"Process2006", "2006", [] { return std::vector{Processo(5, "0 ")}; }, {}},
        Caso{"NotADepositary", "2009", [] { return std::vector{Processo(5, "00")}; },
             {"Linha: 5 - Informação de justiça do trabalho/federal para declarante que não é depositário de crédito "
              "decorrente de decisão judicial, conforme posição 41 do registro tipo 1."},
             [](Judicial& j) { j.vesk.DepositarioJudicial = 0; }},
        Caso{"IndicatorPairMissing", "2009", [] { return std::vector{Processo(5, "0 ")}; },
             {"Linha: 5 - Identificador da dedução (posição 692) registro tipo 8 inválido."}},
        Caso{"ShortProcessNumber", "2009", [] { return std::vector{Com(Processo(5, "00"), 10, "  123            ")}; },
             {"Linha: 5 - O número do processo deve ser preenchido com zeros à esquerda."}},
        Caso{"DeductionsOfLegalEntity", "2009",
             [] {
               return std::vector{Processo(5, "00", "5936", "211222333000181"),
                                  Processo(6, "02", "5936", "211222333000181")};
             },
             {"Linha: 5 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 6,  deste arquivo.",
              "Linha: 6 - Deduções não são permitidas para beneficiário PJ: 00000000000000."}},
        Caso{"BeneficiaryCpf", "2009", [] { return std::vector{Processo(5, "00", "5936", "100011144477736")}; },
             {"Linha: 5 - Número de inscrição no CPF inválido: 11144477736."}},
        Caso{"SituationIndicatorWithPoint", "2006", [] { return std::vector{Processo(5, "7 ")}; },
             {"Linha: 5 - Identificador de situação do rendimento / imposto (posição 691) inválido."}},
        Caso{"OtherCodeWithoutTotals", "2006", [] { return std::vector{Processo(5, "0 ")}; },
             {"Linha: 5 - Código de receita inválido para processo pertencente à justiça federal."},
             [](Judicial& j) { j.ultimoCodigo = "5928"; }},
        Caso{"OtherProcess", "2009", [] { return std::vector{Com(Processo(5, "00"), 10, "00000000000000124")}; },
             {"Linha: 5 - Beneficiário não pertence a justiça do trabalho/federal."}},
        Caso{"OutOfOrder", "2009", [] { return std::vector{Processo(5, "00")}; },
             {"Linha: 5 - Registro com código de receita / beneficiário fora de ordem."},
             [](Judicial& j) { j.chave = "9999"; }},
        Caso{"Filler", "2009", [] { return std::vector{Processo(5, "00"), Com(Processo(6, "01"), 695, "X")}; },
             {"Linha: 5 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 6,  deste arquivo.",
              "Linha: 6 - As posições referentes ao filler, ou que são para uso da OZT, devem ser preenchidas "
              "apenas com espaços em branco: Posição 693 à 699."}},
        Caso{"LawyerForm", "2005", [] { return std::vector{Advogado(5, "0")}; }, {}},
        Caso{"LawyerFormOtherSource", "2005", [] { return std::vector{Com(Advogado(5, "0"), 10, "11222333000181")}; },
             {"Linha: 5 - Beneficiário não pertence ao advogado/esc. advocacia de justiça do trabalho/federal."}},
        Caso{"LawyerFormSequence", "2005", [] { return std::vector{Com(Advogado(5, "0"), 1, "00000001")}; },
             {"Linha: 5 - Número de sequência fora de ordem."}}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace

TEST(AnalisaTipo8, SkippedLineLeavesTheNextForTheDriver) {
  Judicial j("2009");
  j.vesk.DepositarioJudicial = 0;
  Texto t({Processo(5, "00"), Processo(6, "00", "5936", "100098765432100")});
  EXPECT_FALSE(j.Le(t));
  EXPECT_TRUE(t.pendente);
  EXPECT_EQ(t.numeroLinha, 6);
  // The source is cleared.
  EXPECT_TRUE(j.fonte->ObtemContribuinte().ObtemNi().empty());
}

TEST(AnalisaTipo8, GroupReadIntoTheItem) {
  Judicial j("2009");
  // The "01" line carries deductions alone: 12.00 of official pension in March's first column and
  // 8.00 of alimony in the third, which the item must add up to 20.00. January's income comes from
  // the "00" line and must survive the merge.
  std::string d = Processo(6, "01");
  PoeValor(d, 61, 3, 1, 1200);
  PoeValor(d, 61, 3, 3, 800);
  Texto t({Processo(5, "00"), d});
  // The streamed text is evaluated when the assertion fails, so front() is not called on the empty
  // list of an accepted group.
  ASSERT_TRUE(j.Le(t)) << j.logs.Mensagens().front();
  EXPECT_EQ(j.item->Rendimentos().Rendimento(1).Valor(), 1000 * R);
  EXPECT_EQ(j.item->Rendimentos().PrevidenciaOficial(3).Valor(), 12 * R);
  EXPECT_EQ(j.item->Rendimentos().PensaoAlimenticia(3).Valor(), 8 * R);
  EXPECT_EQ(j.item->Rendimentos().Deducoes(3).Valor(), 20 * R);
  EXPECT_EQ(j.item->Processo().ObtemTexto(), kProcesso);
  EXPECT_EQ(j.ultimoCodigo, "5936");
  // Both lines belong to the group and the text ends there, so nothing is pending.
  EXPECT_FALSE(t.pendente);
}

TEST(AnalisaTipo8, LawyerFormKeepsProcessCourtAndMunicipality) {
  Judicial j("2005");
  Texto t({Advogado(5, "0")});
  // Takes the report path. The default code 5936 is read, yet the last code must stay empty,
  // unlike in the analysis of the previous test.
  ASSERT_TRUE(j.Le(t, true));
  EXPECT_EQ(j.item->Processo().ObtemTexto(), "12345");
  EXPECT_EQ(j.item->Vara().ObtemTexto(), "1A");
  EXPECT_EQ(j.item->Municipio().ObtemTexto(), "BRASILIA");
  EXPECT_TRUE(j.ultimoCodigo.empty());
}
