// Hand-edited lines that open an annex source, types 4 and 7, imported into
// a stored declaration (one declaration database per suite): the exact
// messages of each finding, and whether the source was stored.

#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace linhateste;
using testsupport::cp;

namespace {

// The three CNPJs have different eight-digit roots because several findings compare the root
// alone. For example, 11444777000242 is not kFundo but shares its root 11444777, and
// 12345678000276 shares the declarant's 12345678. A new fixture number that reuses a root by
// accident can draw a finding its case does not expect.
constexpr const char* kDeclarante = "12345678000195";
constexpr const char* kFundo = "11444777000161";
constexpr const char* kAdvogado = "11222333000181";

// Columns count from 1. The nine digits written at column 1 hold the sequence 00000002 in columns
// 1 to 8 and the record type in 9. Here the "4" written at 9 repeats the digit already there,
// while in the type 7 builders the "7" replaces it. The CNPJ takes 10 to 23, and 24 to 42 are left
// as Branca made them.
std::string Tipo4(std::string_view cnpj) {
  std::string l = Branca();
  Poe(l, 1, "000000024");
  Poe(l, 9, "4");
  Poe(l, 10, cnpj);
  return Poe(l, 43, "FUNDO DE INVESTIMENTO");
}

// The process number takes columns 10 to 26, the court 27, the lawyer's kind 65, the lawyer's
// number 66 to 79 and the name starts at 80. A number shorter than 17 characters leaves the rest
// of its field untouched, so "" and "0000" give two different findings, absent and invalid. Kind
// "2" goes with a CNPJ and "1" with a CPF brought to 14 digits by three leading zeros.
std::string Processo(std::string_view numero, std::string_view tipo = "2", std::string_view advogado = kAdvogado,
                     std::string_view nome = "ADVOGADOS ASSOCIADOS", std::string_view justica = "1") {
  std::string l = Branca();
  Poe(l, 1, "000000024");
  Poe(l, 9, "7");
  Poe(l, 10, numero);
  Poe(l, 27, justica);
  Poe(l, 65, tipo);
  Poe(l, 66, advogado);
  return Poe(l, 80, nome);
}

// The lawyer's own number sits where the other form has the process number, with the kind at 34
// and the name at 43 instead of 65 and 80. Lines from one builder therefore do not fit the other
// year's suite.
std::string Advogado(std::string_view numero, std::string_view tipo = "2",
                     std::string_view nome = "ADVOGADOS ASSOCIADOS") {
  std::string l = Branca();
  Poe(l, 1, "000000024");
  Poe(l, 9, "7");
  Poe(l, 10, numero);
  Poe(l, 34, tipo);
  return Poe(l, 43, nome);
}

// Works on a copy of a finished line, so a case can put one wrong character in a column the
// builders leave alone, such as the X at column 30.
std::string Com(std::string l, int coluna, std::string_view texto) { return Poe(l, coluna, texto); }

// The messages and the stored flag are separate expectations: LawyerCpfWithoutLeadingZeros expects
// a message and a stored source, while LawyerAlreadyDeclared expects a mere AVISO and nothing
// stored. An empty list demands that no message is logged.
struct Caso {
  const char* nome;
  std::string linha;
  std::vector<const char*> mensagens;
  bool gravada = false;
  int natureza = -1;  // the code of the nature chosen for the import; -1: the declaration's
};

std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nome; }
// Google Test appends this to the test name, so each nome must be unique within its table and made
// of letters and digits.
std::string Nome(const testing::TestParamInfo<Caso>& info) { return info.param.nome; }

// The expected texts go through cp before the comparison, since they are written in this source's
// encoding and must match the logged strings byte for byte.
std::vector<std::string> Cp(const std::vector<const char*>& textos) {
  std::vector<std::string> s;
  for (const char* t : textos) s.push_back(cp(t));
  return s;
}

// Counts the whole table, including the sources stored by the set-up and by earlier accepted
// cases, so only the difference between two calls says anything about one import.
int Fontes() {
  return std::stoi(testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                          "SELECT COUNT(*) AS N FROM FONTES")["N"]);
}

// A stored declaration of the year, depositary and fund administrator, with
// a fund and (lawyer form) a lawyer already declared.
struct Banco {
  explicit Banco(const char* ano) {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(kDeclarante);
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute(ano);
    vesk.AtribuiNatureza(vesk.ObtemNaturezas().Permitidas().at(0));
    vesk.DepositarioJudicial = 1;
    vesk.AdministradorFundos = 1;
    catalogo.IncluiDeclaracao(vesk);
    EXPECT_TRUE(catalogo.AbreDeclaracao(vesk));
    // Both flags are set again on the opened declaration, so the imports run with them at 1
    // whatever opening left there.
    vesk.DepositarioJudicial = 1;
    vesk.AdministradorFundos = 1;
    anexos = std::make_unique<TColecaoAnexo>(vesk);
    TAnexoFC fundo(vesk, 0);
    fundo.DefineErros(&errosFonte);
    fundo.ObtemContribuinte().CarregaNi(kFundo);
    fundo.ObtemContribuinte().Nome.CarregaNome("FUNDO DE INVESTIMENTO");
    anexos->GravaFonte(fundo);
    // Comparing the years as text works because both have four digits: "2005" passes and "2009"
    // does not. LawyerAlreadyDeclared depends on the lawyer stored here.
    if (std::string(ano) <= "2005") {
      TAnexoFC advogado(vesk, 1);
      advogado.DefineErros(&errosFonte);
      advogado.ObtemContribuinte().DefineTipoFonte(1);
      advogado.ObtemContribuinte().CarregaNi(kAdvogado);
      advogado.ObtemContribuinte().Nome.CarregaNome("ADVOGADOS ASSOCIADOS");
      anexos->GravaFonte(advogado);
    }
  }

  // Imports the line into a fresh source; answers whether it was saved.
  bool Importa(const Caso& c, logsteste::Logs& logs, int& gravadas) {
    // Index 8 is column 9, the record type. A type 4 line gets annex 0 and the rest annex 1, the
    // same numbers the constructor uses for the fund and the lawyer; the choice of import function
    // below must follow the same test.
    TAnexoFC fonte(vesk, c.linha[8] == '4' ? 0 : 1);
    TErros errosLinha;
    fonte.DefineErros(&errosLinha);
    TImportacaoFonte f{c.natureza < 0 ? vesk.ObtemNatureza() : vesk.EntradaNatureza(static_cast<std::uint8_t>(c.natureza)),
                       base,
                       0,
                       avisos,
                       numeroLinha,
                       aceitas,
                       rejeitadas,
                       declaracoes,
                       logs.mensagens,
                       logs.linhas,
                       catalogo,
                       *anexos};
    // The count is taken before and after because accepted cases leave their source in the shared
    // database.
    const int antes = Fontes();
    const bool ok = c.linha[8] == '4' ? ImportaLinhaTipo4(tipo4, f, c.linha, fonte)
                                      : ImportaLinhaTipo7(tipo7, f, c.linha, fonte);
    gravadas = Fontes() - antes;
    return ok;
  }

  // Members are destroyed in reverse order, so the annexes go before the declaration they were
  // built on, the declaration before the error list whose address it was given, and the databases
  // last.
  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros, errosFonte;
  TVesk vesk;
  std::unique_ptr<TColecaoAnexo> anexos;
  TRegistroTipo4 tipo4;
  TRegistroTipo7 tipo7;
  std::string base;
  // Line number 2 agrees with the sequence 00000002 in the built lines and with the "Linha: 2" of
  // the expected messages.
  int avisos = 0, numeroLinha = 2, aceitas = 0, rejeitadas = 0, declaracoes = 0;
};

// Each year instantiates its own class with its own banco_, so the two suites do not share a
// declaration. Within a suite the cases do share one, which is why the accepted processes, 124 and
// 130, use numbers found in no other case.
template <const char* Ano>
class ImportaFonte : public testing::TestWithParam<Caso> {
protected:
  static void SetUpTestSuite() { banco_ = new Banco(Ano); }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  void Verifica() {
    const Caso& c = GetParam();
    logsteste::Logs logs;
    // Starts at -1, which matches neither expected value, so a count that was not filled in fails
    // the test.
    int gravadas = -1;
    EXPECT_EQ(banco_->Importa(c, logs, gravadas), c.gravada);
    EXPECT_EQ(logs.Mensagens(), Cp(c.mensagens));
    EXPECT_EQ(gravadas, c.gravada ? 1 : 0);
  }
  static Banco* banco_;
};
template <const char* Ano>
Banco* ImportaFonte<Ano>::banco_ = nullptr;

// A string literal cannot be a template argument, so the years are named arrays with static
// storage.
constexpr char k2009[] = "2009";
constexpr char k2005[] = "2005";
using ImportaTipo7Tabela = ImportaFonte<k2009>;
using ImportaTipo7AdvogadoTabela = ImportaFonte<k2005>;

const char* const kFiller = "Linha: 2 -  AVISO: As posições referentes ao filler, ou que são para uso da OZT, devem "
                            "ser preenchidas apenas com espaços em branco.";

// Some pairs show which check speaks first. The number 11444777000242 with nature 1 yields just
// the nature message, although its root is already declared; with the declaration's nature it
// yields the root message, and the X at column 30 adds the filler warning without replacing it. In
// the lawyer kind message the offending character is printed between blanks, so a blank kind gives
// four spaces before the point.
const Caso kProcessos[] = {
    // Type 4, the fund or club.
    {"FundForANatureThatIsNoAdministrator", Tipo4("11444777000242"),
     {"Linha: 2 - Fundo para declarante que não é administrador de fundo ou clube de investimentos."}, false, 1},
    {"FundRootAlreadyDeclared", Com(Tipo4("11444777000242"), 30, "X"),
     {kFiller, "Linha: 2 - O CNPJ deste fundo ou clube de investimentos já foi adicionado anteriormente."}},
    {"FundWithABadCnpj", Tipo4("11222333000100"),
     {"Linha: 2 - Número de inscrição no CNPJ inválido: 11222333000100."}},
    // Type 7, process form.
    {"ProcessForANatureWithoutCourtAnnex", Processo("00000000000000123"),
     {"Linha: 2 - O advogado/esc. advocacia não é permitido para a natureza do declarante."}, false, 1},
    {"ProcessMissing", Processo(""), {"Linha: 2 - Número de processo ausente."}},
    {"ProcessOfZeros", Processo("0000"), {"Linha: 2 - Número de processo inválido."}},
    {"ProcessWithLetters", Processo("0000000000ABC-123"), {"Linha: 2 - Caracteres inválidos no código do processo."}},
    {"CourtKind", Processo("00000000000000123", "2", kAdvogado, "ADVOGADOS ASSOCIADOS", "9"),
     {"Linha: 2 - Identificação da justiça do trabalho ou federal Inválido."}},
    {"LawyerKind", Processo("00000000000000123", "X"),
     {"Linha: 2 - Indicador de tipo de advogado/esc. advocacia inválido:  X ."}},
    {"LawyerNumberWithoutKind", Processo("00000000000000123", " "),
     {"Linha: 2 - Indicador de tipo de advogado/esc. advocacia inválido:    ."}},
    {"LawyerCpfWithoutLeadingZeros", Processo("00000000000000124", "1", "12311144477735", "FULANO DE TAL"),
     {"Linha: 2 - O CPF do Advogado deve ser preenchido com zeros à esquerda."}, true},
    {"LawyerBadCpf", Processo("00000000000000125", "1", "00011144477736", "FULANO DE TAL"),
     {"Linha: 2 - Número de inscrição no CPF inválido."}},
    {"LawyerBadCnpj", Processo("00000000000000126", "2", "11222333000182"),
     {"Linha: 2 - Número de inscrição no CNPJ inválido."}},
    {"LawyerWithTheFundsRoot", Processo("00000000000000127", "2", "11444777000242"),
     {"Linha: 2 - O CNPJ ( 11.444.777 ) já utilizado por fundo ou clube de investimentos."}},
    {"LawyerWithTheDeclarantsRoot", Processo("00000000000000128", "2", "12345678000276"),
     {"Linha: 2 - O CNPJ do escritório de advocacia não pode ser o mesmo do declarante: 12.345.678/0002-76."}},
    {"LawyerName", Processo("00000000000000129", "2", kAdvogado, "12345"),
     {"Linha: 2 - Nome empresarial incompleto ou inválido: 12345."}},
    {"ProcessAccepted", Processo("00000000000000130"), {}, true},
};

// CPF 11144477735 has correct check digits and is accepted; changing the last digit to 6 makes it
// invalid, and the message prints it without the three padding zeros.
const Caso kAdvogados[] = {
    {"LawyerForANatureWithoutCourtAnnex", Advogado("11444777000242"),
     {"Linha: 2 - O advogado/esc. advocacia não é permitido para a natureza do declarante."}, false, 1},
    {"LawyerIsTheFund", Advogado(kFundo),
     {"Linha: 2 - O CNPJ ( 11.444.777/0001-61 ) já utilizado por fundo ou clube de investimentos."}},
    {"LawyerIsTheDeclarant", Advogado("12345678000276"),
     {"Linha: 2 - Advogado/esc. advocacia não pode ser declarante."}},
    {"LawyerAlreadyDeclared", Advogado(kAdvogado),
     {"Linha: 2 - AVISO: O CNPJ deste advogado/esc. advocacia já foi adicionado anteriormente: 11.222.333."}},
    {"LawyerWithABadCpf", Advogado("00011144477736", "1", "FULANO DE TAL"),
     {"Linha: 2 - Número de inscrição no CPF inválido: 11144477736."}},
    {"LawyerAccepted", Advogado("00011144477735", "1", "FULANO DE TAL"), {}, true},
};

} // namespace

TEST_P(ImportaTipo7Tabela, Line) { Verifica(); }
INSTANTIATE_TEST_SUITE_P(Casos, ImportaTipo7Tabela, testing::ValuesIn(kProcessos), Nome);

TEST_P(ImportaTipo7AdvogadoTabela, Line) { Verifica(); }
INSTANTIATE_TEST_SUITE_P(Casos, ImportaTipo7AdvogadoTabela, testing::ValuesIn(kAdvogados), Nome);
