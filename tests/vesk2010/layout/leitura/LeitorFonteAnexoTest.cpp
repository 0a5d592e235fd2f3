// The lines that open an annex source, types 4 and 7, analysed from
// hand-edited texts.

#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"

#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/linha/ListaDeFundoClubes.h"
#include "vesk2010/layout/linha/ListaDeProcessos.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using namespace linhateste;
using testsupport::cp;

namespace {

constexpr const char* kDeclarante = "12345678000195";
constexpr const char* kFundo = "11444777000161";

std::string Tipo4(std::string_view cnpj = kFundo) {
  std::string l = Branca();
  // Nine columns at once: sequence 00000002 in 1 to 8 and record type 4 in column 9. The type 7
  // lines below pack sequence 3 and their type the same way.
  Poe(l, 1, "000000024");
  Poe(l, 10, cnpj);
  return Poe(l, 43, "FUNDO DE INVESTIMENTO");
}

// Process form of type 7: number in columns 10 to 26, court in 27, lawyer kind in 65, lawyer
// number in 66 to 79, name from 80. An empty argument writes nothing, so that field stays as
// Branca left it.
std::string Processo(std::string_view numero = "00000000000000123", std::string_view justica = "2",
                     std::string_view tipo = "2", std::string_view advogado = "11222333000181",
                     std::string_view nome = "ADVOGADOS ASSOCIADOS") {
  std::string l = Branca();
  Poe(l, 1, "000000037");
  Poe(l, 10, numero);
  Poe(l, 27, justica);
  Poe(l, 65, tipo);
  Poe(l, 66, advogado);
  return Poe(l, 80, nome);
}

// The other form of type 7, used by the cases of 2005: columns 10 to 23 hold the lawyer's number
// instead of a process number, the kind moves to 34 and the name to 43.
std::string Advogado(std::string_view cnpj = "11222333000181") {
  std::string l = Branca();
  Poe(l, 1, "000000037");
  Poe(l, 10, cnpj);
  Poe(l, 34, "2");
  return Poe(l, 43, "ADVOGADOS ASSOCIADOS");
}

struct Analise {
  explicit Analise(const char* ano) {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(kDeclarante);
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute(ano);
    vesk.AtribuiNatureza(vesk.ObtemNaturezas().Permitidas().at(0));
    // Both roles are on by default, so fund and process lines can be accepted; the cases for a
    // declarant without the role switch one off through ajuste.
    vesk.DepositarioJudicial = 1;
    vesk.AdministradorFundos = 1;
    // The second constructor argument is 0 for the annex that receives fund lines and 1 for the
    // one that receives process lines.
    fundo = std::make_unique<TAnexoFC>(vesk, 0);
    fundo->DefineErros(&errosFonte);
    judicial = std::make_unique<TAnexoFC>(vesk, 1);
    judicial->DefineErros(&errosFonte);
  }

  // TAnaliseFonte is rebuilt per call but works on the members of the fixture, so counters and
  // logs carry over from one line to the next. Inside this struct the name hides the free function
  // that builds the line.
  bool Tipo4(const std::string& linha) {
    TAnaliseFonte a{true, numeroLinha, aceitas, contadorErros, logs.mensagens, logs.linhas, &fundos};
    return AnalisaLinhaTipo4(registro4, a, linha, *fundo);
  }
  // processos and ultimos persist between calls, which is what lets a line be checked for order
  // against the earlier ones.
  bool Tipo7(const std::string& linha) {
    TAnaliseFonte a{true, numeroLinha, aceitas, contadorErros, logs.mensagens, logs.linhas, &fundos};
    return AnalisaLinhaTipo7(registro7, a, processos, ultimos, linha, *judicial);
  }

  // Declared ahead of vesk and the annexes, these outlive the objects that were given their
  // addresses.
  TErros erros, errosFonte;
  TVesk vesk;
  std::unique_ptr<TAnexoFC> fundo, judicial;
  TRegistroTipo4 registro4;
  TRegistroTipo7 registro7;
  TListaDeProcessos processos;
  TListaDeFundoClubes fundos;
  TUltimosProcessos ultimos;
  logsteste::Logs logs;
  int numeroLinha = 3, aceitas = 0, contadorErros = 0;
};

struct Caso {
  const char* nome;
  const char* ano;
  char tipo;
  std::function<std::string()> linha;
  const char* esperado;  // UTF-8; "" for an accepted line
  std::function<void(Analise&)> ajuste = {};
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class AnalisaFonte : public testing::TestWithParam<Caso> {};

TEST_P(AnalisaFonte, Finding) {
  const Caso& c = GetParam();
  Analise a(c.ano);
  // An empty std::function throws when called, hence the condition. The adjustment must come
  // before the analysis because it changes the flags or the fund list that the line is checked
  // against.
  if (c.ajuste) c.ajuste(a);
  const bool ok = c.tipo == '4' ? a.Tipo4(c.linha()) : a.Tipo7(c.linha());
  const auto mensagens = a.logs.Mensagens();
  if (std::string(c.esperado).empty()) {
    EXPECT_TRUE(ok);
    // front() is evaluated only if the expectation fails, that is, when there is at least one
    // message.
    EXPECT_TRUE(mensagens.empty()) << mensagens.front();
    EXPECT_EQ(a.aceitas, 1);
    return;
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensagens, std::vector<std::string>{cp(c.esperado)});
}

std::string Com(std::string l, int coluna, std::string_view texto) { return Poe(l, coluna, texto); }

// In LawyerRootOfAFund the fund is 11222333000181 and the lawyer 11222333000262: the branches
// differ, but the shared first eight digits are enough for a refusal. A blank court kind is
// refused for 2009 and accepted for 2006, and the 2005 cases use the lawyer form of type 7.
INSTANTIATE_TEST_SUITE_P(
    Tabela, AnalisaFonte,
    testing::Values(
        Caso{"Fund", "2009", '4', [] { return Tipo4(); }, ""},
        Caso{"FundOfADeclarantNotAdministrator", "2009", '4', [] { return Tipo4(); },
             "Linha: 3 - Fundo para declarante que não é administrador de fundo ou clube de investimentos.",
             [](Analise& a) { a.vesk.AdministradorFundos = 0; }},
        Caso{"FundFiller", "2009", '4', [] { return Com(Tipo4(), 500, "X"); },
             "Linha: 3 - As posições referentes ao filler, ou que são para uso da OZT, devem ser preenchidas "
             "apenas com espaços em branco."},
        Caso{"FundNameNotLeftAligned", "2009", '4', [] { return Com(Tipo4(), 43, " "); },
             "Linha: 3 - O nome empresarial do fundo ou clube de investimentos deve estar alinhado à esquerda. "
             "Verifique o leiaute especificado pela OZT."},
        Caso{"Process", "2009", '7', [] { return Processo(); }, ""},
        Caso{"ProcessWithoutLawyer", "2009", '7', [] { return Processo("00000000000000123", "1", " ", "", ""); }, ""},
        Caso{"ProcessNumberMissing", "2009", '7', [] { return Processo("                 "); },
             "Linha: 3 - Número de processo ausente."},
        Caso{"CourtKindBlankUnder2007Rules", "2009", '7', [] { return Processo("00000000000000123", " "); },
             "Linha: 3 - Identificação da justiça do trabalho ou federal Inválido."},
        Caso{"CourtKindBlankBefore2007", "2006", '7', [] { return Processo("00000000000000123", " "); }, ""},
        Caso{"LawyerKind", "2009", '7', [] { return Processo("00000000000000123", "2", "X"); },
             "Linha: 3 - Indicador de tipo de advogado/esc. advocacia inválido:  X ."},
        Caso{"LawyerWithoutName", "2009", '7', [] { return Processo("00000000000000123", "2", "2", "11222333000181", ""); },
             "Linha: 3 - Tipo de advogado/esc. de advocacia preenchido e cpf/cnpj sem preencher e/ou Nome/Nome "
             "empresarial sem preencher."},
        Caso{"LawyerIsTheDeclarant", "2009", '7', [] { return Processo("00000000000000123", "2", "2", kDeclarante); },
             "Linha: 3 - O CNPJ do escritório de advocacia não pode ser o mesmo do declarante: 12.345.678/0001-95."},
        Caso{"LawyerRootOfAFund", "2009", '7', [] { return Processo("00000000000000123", "2", "2", "11222333000262"); },
             "Linha: 3 - O CNPJ ( 11.222.333 ) já utilizado por fundo ou clube de investimentos.",
             [](Analise& a) { a.fundos.Adiciona("11222333000181"); }},
        Caso{"NotADepositary", "2009", '7', [] { return Processo(); },
             "Linha: 3 - Informação de justiça do trabalho/federal para declarante que não é depositário de crédito "
             "decorrente de decisão judicial, conforme posição 41 do registro tipo 1.",
             [](Analise& a) { a.vesk.DepositarioJudicial = 0; }},
        Caso{"LawyerForm", "2005", '7', [] { return Advogado(); }, ""},
        Caso{"LawyerFormDeclarant", "2005", '7', [] { return Advogado(kDeclarante); },
             "Linha: 3 - Advogado/esc. advocacia não pode ser declarante."},
        Caso{"LawyerFormKind", "2005", '7', [] { return Com(Advogado(), 34, "3"); },
             "Linha: 3 - Indicador de tipo de advogado/esc. advocacia inválido:  3 ."}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace

// Order is kept per court: 100 in court 2 passes after 500 in court 1, 400 in court 1 fails
// against 500, and 600 passes.
TEST(AnalisaFonte, ProcessesOfEachCourtAscend) {
  Analise a("2009");
  EXPECT_TRUE(a.Tipo7(Processo("00000000000000500", "1")));
  EXPECT_TRUE(a.Tipo7(Processo("00000000000000100", "2")));
  // A federal process lower than the last federal one.
  EXPECT_FALSE(a.Tipo7(Processo("00000000000000400", "1")));
  // A third one greater than the first is accepted.
  EXPECT_TRUE(a.Tipo7(Processo("00000000000000600", "1")));
  EXPECT_EQ(a.logs.Mensagens(),
            std::vector<std::string>{cp("Linha: 3 - Número de processo da justiça federal duplicado ou fora de "
                                        "ordem: 00000000000000400.")});
  // The source is the process of the last line, with its court.
  EXPECT_EQ(a.judicial->ObtemContribuinte().ObtemNi(), "00000000000000600");
  // The court is stored counting from 0, so the character 1 in column 27 gives 0 here.
  EXPECT_EQ(a.judicial->TipoJustica, 0);
  EXPECT_EQ(a.judicial->Advogado().ObtemNi(), "11222333000181");
}

TEST(AnalisaFonte, FundLoadedForReports) {
  Analise a("2009");
  int aceitas = 0, rejeitadas = 0;
  EXPECT_TRUE(LeParaRelatorioTipo4(a.registro4, Tipo4(), *a.fundo, aceitas, rejeitadas));
  // Checked before the second call, which works on the same annex.
  EXPECT_EQ(a.fundo->ObtemContribuinte().ObtemNi(), kFundo);
  EXPECT_EQ(a.fundo->ObtemContribuinte().Nome.ObtemTexto(), "FUNDO DE INVESTIMENTO");
  EXPECT_FALSE(LeParaRelatorioTipo4(a.registro4, Tipo4("11444777000162"), *a.fundo, aceitas, rejeitadas));
  EXPECT_EQ(aceitas, 1);
  EXPECT_EQ(rejeitadas, 1);
  // One valid line and one with a wrong check digit were given; the record counts the valid one
  // alone.
  EXPECT_EQ(a.registro4.Contagem, 1);
}
