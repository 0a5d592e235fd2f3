// Hand-edited beneficiary groups of record type 8 imported into one stored
// declaration per suite (2009 with a federal-court process; 2005 with a
// lawyer): the exact messages of each finding, and nothing stored for a
// rejected group.

#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"
#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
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

constexpr const char* kDeclarante = "12345678000195";
// Seventeen characters, the full width of columns 10 to 26. The source and the beneficiary lines
// must carry the same number, or the group is refused as belonging to another process.
constexpr const char* kProcesso = "00000000000000123";

// A process-form line under the 2007 rules: January income 1,000.00 on the
// "00" line.
std::string Tipo8(int n, std::string_view par, std::string_view beneficiario = "100011144477735",
                  std::string_view codigo = "5928") {
  // The beneficiary field at 31 is one digit for the kind followed by 14 for the number: "1" and
  // 00011144477735 for a CPF, "2" and 11444777000161 for a CNPJ. The name follows at 46.
  std::string l = Branca();
  Poe(l, 1, ZerosEsquerda(n, 8));
  Poe(l, 9, "8");
  Poe(l, 10, kProcesso);
  Poe(l, 27, codigo);
  Poe(l, 31, beneficiario);
  Poe(l, 46, "JOSE DA SILVA");
  // The amounts must be digits even where nothing is declared, so they are zeroed before one is
  // set. They lie between column 61 and the indicator pair at 691.
  ZeraValores(l, 61);
  // Amounts are given in cents, so 100000 is 1,000.00. Lines with another pair keep zeros, and a
  // case that needs deductions writes them itself.
  if (par == "00") PoeValor(l, 61, 1, 1, 100000);
  return Poe(l, 691, par);
}

std::string Com(std::string l, int coluna, std::string_view texto) { return Poe(l, coluna, texto); }

struct Caso {
  const char* nome;
  std::vector<std::string> linhas;
  std::vector<const char*> mensagens;
};

std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nome; }
std::string Nome(const testing::TestParamInfo<Caso>& info) { return info.param.nome; }

std::vector<std::string> Cp(const std::vector<const char*>& textos) {
  std::vector<std::string> s;
  for (const char* t : textos) s.push_back(cp(t));
  return s;
}

// Counts the items of the whole declaration database, so callers compare a count taken before the
// import with one taken after it.
int Itens() {
  return std::stoi(testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                          "SELECT COUNT(*) AS N FROM VESK_ITENS")["N"]);
}

// The stored declaration and its federal process, read from a type-7 line.
struct Banco {
  Banco() {
    // The declaration receives the address of erros, which is declared before it and so outlives
    // it.
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(kDeclarante);
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute("2009");
    vesk.AtribuiNatureza(vesk.ObtemNaturezas().Permitidas().at(0));
    vesk.DepositarioJudicial = 1;
    catalogo.IncluiDeclaracao(vesk);
    EXPECT_TRUE(catalogo.AbreDeclaracao(vesk));
    vesk.DepositarioJudicial = 1;
    anexos = std::make_unique<TColecaoAnexo>(vesk);
    fonte = std::make_unique<TAnexoFC>(vesk, 1);
    fonte->DefineErros(&errosFonte);
    std::string processo = Branca();
    // These nine digits are the sequence 00000001 and the record type 7. The lawyer's columns stay
    // blank, and the import is still expected to succeed, so a process needs no lawyer.
    Poe(processo, 1, "000000017");
    Poe(processo, 10, kProcesso);
    Poe(processo, 27, "1");
    TRegistroTipo7 tipo7;
    int avisos = 0, numero = 2, aceitas = 0, rejeitadas = 0, declaracoes = 0;
    TImportacaoFonte f{vesk.ObtemNatureza(), base, 0, avisos, numero, aceitas, rejeitadas, declaracoes,
                       logs.mensagens, logs.linhas, catalogo, *anexos};
    EXPECT_TRUE(ImportaLinhaTipo7(tipo7, f, processo, *fonte));
    // Court digit "1" in the file becomes 0 in the source, the federal court. That is why code
    // 5928 is admitted in this suite while 5936 is refused as a labour code.
    EXPECT_EQ(fonte->TipoJustica, 0);
    TColecaoVeskItem& itens = fonte->ObtemItens();
    itens.DefineImportacao(false);
    itens.DefineModoLista(1);
    itens.DefineInterativo(false);
  }

  // The declaration order sets the lifetimes: the source and the annexes are destroyed before the
  // declaration they were built on, and the databases last.
  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros, errosFonte;
  TVesk vesk;
  std::unique_ptr<TColecaoAnexo> anexos;
  std::unique_ptr<TAnexoFC> fonte;
  logsteste::Logs logs;
  std::string base;
};

// Plays the driver's part for one group: it holds the open text, the current line, and the key,
// counters and last code that a real run would carry from group to group. A new object per case
// keeps those from leaking between cases, while the declaration in Banco is shared.
struct Leitura {
  Leitura(Banco& b, const std::vector<std::string>& linhas) {
    std::string conteudo;
    for (const std::string& l : linhas) conteudo += l + "\r\n";
    testsupport::writeFile(pasta / "Declar.txt", conteudo);
    entrada.Abre(pasta / "Declar.txt");
    // The reader expects its first line already loaded, so it is read here while pendente is true
    // and numeroLinha is 2. The reader fetches the further lines of the group itself.
    LeLinha(entrada, linha);
    item = TVeskItem::Create(b.vesk, *b.fonte);
    leitor = std::make_unique<TLeitorBeneficiarioJudicial>(
        b.vesk, *b.fonte, *item, TEntradaTexto{entrada, linha, numeroLinha, pendente}, &logs.mensagens, &logs.linhas,
        chave, contadores, ultimoCodigo, b.anexos.get());
    // The aggregate is built with braces and then moved, because make_unique passes its arguments
    // in parentheses. The lambda captures a plain pointer to the source, which is valid because
    // Banco outlives the reading.
    imp = std::make_unique<TImportacaoBeneficiario>(TImportacaoBeneficiario{
        b.vesk.ObtemNatureza(), base, lembrada, nullptr, b.catalogo,
        [f = b.fonte.get()]() -> TColecaoVeskItem& { return f->ObtemItens(); }, "2009"});
  }
  bool Importa() {
    const int antes = Itens();
    const bool ok = leitor->ImportaLinha(*imp);
    // The confirmation runs for accepted and rejected groups alike and comes before the second
    // count, so anything it writes is included in gravados.
    imp->itens().ConfirmaMantendo();
    gravados = Itens() - antes;
    return ok;
  }

  // The directory is declared before the file opened inside it, so the file object is destroyed
  // first. The reader and the import data come after the strings and counters they are given, for
  // the same reason.
  testsupport::TempDir pasta;
  ArquivoTexto entrada;
  std::string linha;
  int numeroLinha = 2;
  bool pendente = true;
  std::unique_ptr<TVeskItem> item;
  std::string chave, ultimoCodigo, base;
  std::uint8_t lembrada = 0;
  TContadoresLeitura contadores;
  logsteste::Logs logs;
  std::unique_ptr<TLeitorBeneficiarioJudicial> leitor;
  std::unique_ptr<TImportacaoBeneficiario> imp;
  int gravados = 0;
};

// The declaration is expensive to prepare and rejected groups must store nothing, so one serves
// the whole table. The TEST_F on this fixture belongs to a suite with another name, without the
// Casos prefix, so the set-up runs again for it.
class ImportaTipo8Tabela : public testing::TestWithParam<Caso> {
protected:
  static void SetUpTestSuite() { banco_ = new Banco; }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  static Banco* banco_;
};
Banco* ImportaTipo8Tabela::banco_ = nullptr;

// A finding on a later line of a group also rejects its first line, and this summary is logged
// ahead of the finding itself. The comma and the two blanks after the line number are part of the
// exact text.
const char* const kRejeitada2 =
    "Linha: 2 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 3,  deste arquivo.";

const Caso kCasos[] = {
    {"AnotherProcess", {Com(Tipo8(2, "00"), 10, "00000000000000124")},
     {"Linha: 2 - Beneficiário não pertence a justiça do trabalho/federal."}},
    {"ProcessNumberNotZeroFilled", {Com(Tipo8(2, "00"), 10, "123              ")},
     {"Linha: 2 - O número do processo deve ser preenchido com zeros à esquerda."}},
    {"LabourCodeOnAFederalProcess", {Tipo8(2, "00", "100011144477735", "5936")},
     {"Linha: 2 - Código de receita inválido para processo pertencente à justiça federal."}},
    {"KindOfBeneficiary", {Com(Tipo8(2, "00"), 31, "X")},
     {"Linha: 2 - Identificador de tipo de beneficiário inválido."}},
    {"SituationIndicator", {Tipo8(2, "70")},
     {"Linha: 2 - Identificador de situação do rendimento / imposto (posição 691) inválido"}},
    {"DeductionIndicator", {Tipo8(2, "0X")},
     {"Linha: 2 - Identificador da dedução (posição 692) registro tipo 8 inválido"}},
    {"LegalEntityWithDeductions", {Tipo8(2, "00", "211444777000161"), Tipo8(3, "01", "211444777000161")},
     {kRejeitada2, "Linha: 3 - Deduções não são permitidas para beneficiário PJ: 00000000000000."}},
    {"SecondColumnOfTheMainLine", {[] {
       std::string l = Tipo8(2, "00");
       // Puts 50.00 in January's second column, which must be zero on a "00" line.
       PoeValor(l, 61, 1, 2, 5000);
       return l;
     }()},
     {"Linha: 2 -  Registro Tipo 8 (2ª Coluna) /Jan esta coluna deve ser preenchida com zeros."}},
    {"VariantTwice", {Tipo8(2, "00"), Tipo8(3, "00")},
     {kRejeitada2, "Linha: 3 - Código/beneficiário duplicado no arquivo"}},
    {"LetterInAnAmount", {Tipo8(2, "00"), Com(Tipo8(3, "01"), 107, "X")},
     {kRejeitada2, "Linha: 3 -  Deduções de Previdência Oficial (1ª Coluna) /Jan inválido ou excede o máximo "
                   "permitido de R$ 99.999.999.999,99."}},
    {"DeductionsTheCodeDoesNotAdmit", {Tipo8(2, "00"), [] {
       std::string l = Tipo8(3, "01");
       // January gets 100.00 of official pension in the first column and 20.00 of alimony in the
       // third. Code 5928 admits neither, and both findings are expected joined in one message.
       PoeValor(l, 61, 1, 1, 10000);
       PoeValor(l, 61, 1, 3, 2000);
       return l;
     }()},
     {kRejeitada2, "Linha: 3 - Dedução de previdência oficial indevida para código/beneficiário: 5928;(Jan); "
                   "Dedução de pensão alimentícia indevida para código/beneficiário: 5928;(Jan)."}},
    {"CutLine", {Tipo8(2, "00"), Tipo8(3, "01").substr(0, 500)},
     {kRejeitada2, "Linha: 3 - Tamanho inválido do registro. Verifique o leiaute especificado pela OZT."}},
};

} // namespace

TEST_P(ImportaTipo8Tabela, RejectedGroup) {
  const Caso& c = GetParam();
  Leitura l(*banco_, c.linhas);
  EXPECT_FALSE(l.Importa());
  EXPECT_EQ(l.logs.Mensagens(), Cp(c.mensagens));
  EXPECT_EQ(l.gravados, 0);
  // The counter goes up once per group, not per line: the two lines of VariantTwice still give 1.
  EXPECT_EQ(l.contadores.beneficiariosRejeitados, 1);
  // A refused group must not leave its code behind, since the last code is used to judge the
  // groups that follow.
  EXPECT_TRUE(l.ultimoCodigo.empty());
}

INSTANTIATE_TEST_SUITE_P(Casos, ImportaTipo8Tabela, testing::ValuesIn(kCasos), Nome);

// An accepted group is stored and its code becomes the source's last code.
TEST_F(ImportaTipo8Tabela, AcceptedGroupStoredAndItsCodeKept) {
  // Uses a beneficiary that appears in no rejected case. GetParam must not be called here, as a
  // TEST_F has no parameter.
  Leitura l(*banco_, {Tipo8(2, "00", "100052998224725")});
  ASSERT_TRUE(l.Importa()) << testing::PrintToString(l.logs.Mensagens());
  EXPECT_EQ(l.gravados, 1);
  EXPECT_EQ(l.ultimoCodigo, "5928");
  EXPECT_EQ(l.contadores.respostas[0], 1);
  // The text holds a single group, so no line is left waiting for the driver.
  EXPECT_FALSE(l.pendente);
}

namespace {

constexpr const char* kAdvogado = "11444777000161";

// A lawyer-form line of 2005: the court of column 689, process, court and
// municipality at 690-729.
std::string Tipo8Advogado(int n, std::string_view justica, std::string_view beneficiario = "100011144477735",
                          std::string_view codigo = "5936") {
  // The lawyer's CNPJ takes 10 to 23 where the process form has 17 characters, so the code,
  // beneficiary, name and amounts all start three columns earlier: 24, 28, 43 and 58.
  std::string l = Branca();
  Poe(l, 1, ZerosEsquerda(n, 8));
  Poe(l, 9, "8");
  Poe(l, 10, kAdvogado);
  Poe(l, 24, codigo);
  Poe(l, 28, beneficiario);
  Poe(l, 43, "JOSE DA SILVA");
  ZeraValores(l, 58);
  PoeValor(l, 58, 1, 1, 100000);
  // Column 688 gets the marker "0" and 689 the court, "1" for federal and "2" for labour, so the
  // court is told line by line here and not by the source.
  Poe(l, 688, std::string("0") + std::string(justica));
  Poe(l, 690, "0001234");
  Poe(l, 707, "2");
  return Poe(l, 710, "RECIFE");
}

// A stored 2005 declaration with one lawyer source.
struct BancoAdvogado {
  BancoAdvogado() {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(kDeclarante);
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    vesk.AtribuiAnoCalendario("2005");
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute("2005");
    vesk.AtribuiNatureza(vesk.ObtemNaturezas().Permitidas().at(0));
    vesk.DepositarioJudicial = 1;
    catalogo.IncluiDeclaracao(vesk);
    EXPECT_TRUE(catalogo.AbreDeclaracao(vesk));
    vesk.DepositarioJudicial = 1;
    anexos = std::make_unique<TColecaoAnexo>(vesk);
    // The source is built and stored directly instead of through a type 7 line. It stays alive as
    // a member because the readers work on it.
    fonte = std::make_unique<TAnexoFC>(vesk, 1);
    fonte->DefineErros(&errosFonte);
    fonte->ObtemContribuinte().DefineTipoFonte(1);
    fonte->ObtemContribuinte().CarregaNi(kAdvogado);
    fonte->ObtemContribuinte().Nome.CarregaNome("ADVOGADOS ASSOCIADOS");
    anexos->GravaFonte(*fonte);
    TColecaoVeskItem& itens = fonte->ObtemItens();
    itens.DefineImportacao(false);
    itens.DefineModoLista(1);
    itens.DefineInterativo(false);
  }

  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros, errosFonte;
  TVesk vesk;
  std::unique_ptr<TColecaoAnexo> anexos;
  std::unique_ptr<TAnexoFC> fonte;
};

class ImportaTipo8AdvogadoTabela : public testing::TestWithParam<Caso> {
protected:
  static void SetUpTestSuite() { banco_ = new BancoAdvogado; }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  static BancoAdvogado* banco_;
};
BancoAdvogado* ImportaTipo8AdvogadoTabela::banco_ = nullptr;

// The court and code must agree: 5936 goes with court "2" and 5928 does not, while court "1"
// refuses 5936. A CPF with 123 in place of its leading zeros rejects the group here, whereas the
// type 7 import logs a similar finding and still stores the source.
const Caso kCasosAdvogado[] = {
    {"FederalCodeWithTheLabourCourt", {Tipo8Advogado(2, "2", "100011144477735", "5928")},
     {"Linha: 2 - Código de receita para tipo tribunal incompatível com justiça do trabalho para o seguinte código "
      "de receita: 5928."}},
    {"LabourCodeWithTheFederalCourt", {Tipo8Advogado(2, "1")},
     {"Linha: 2 - Código de receita para tipo tribunal incompatível com justiça federal para o seguinte código de "
      "receita: 5936."}},
    {"AnotherLawyer", {Com(Tipo8Advogado(2, "2"), 10, "11222333000181")},
     {"Linha: 2 - Beneficiário não pertence ao advogado/esc. advocacia de justiça do trabalho/federal."}},
    {"KindOfBeneficiary", {Com(Tipo8Advogado(2, "2"), 28, "X")},
     {"Linha: 2 - Identificador de tipo de beneficiário inválido."}},
    {"CpfWithoutLeadingZeros", {Tipo8Advogado(2, "2", "112311144477735")},
     {"Linha: 2 - O CPF do beneficiário deve ser preenchido com zeros à esquerda."}},
    {"VariantTwice", {Tipo8Advogado(2, "2"), Tipo8Advogado(3, "2")},
     {kRejeitada2, "Linha: 3 - Código/beneficiário duplicado no arquivo"}},
};

} // namespace

// Repeats by hand the steps of Leitura, which is tied to Banco and to the year 2009: write the
// text, load the first line, read the group, confirm, then compare the counts.
TEST_P(ImportaTipo8AdvogadoTabela, RejectedGroup) {
  const Caso& c = GetParam();
  testsupport::TempDir pasta;
  std::string conteudo;
  for (const std::string& l : c.linhas) conteudo += l + "\r\n";
  testsupport::writeFile(pasta / "Declar.txt", conteudo);
  ArquivoTexto entrada;
  entrada.Abre(pasta / "Declar.txt");
  std::string linha, chave, ultimoCodigo, base;
  LeLinha(entrada, linha);
  int numeroLinha = 2;
  bool pendente = true;
  std::uint8_t lembrada = 0;
  TContadoresLeitura contadores;
  logsteste::Logs logs;
  auto item = TVeskItem::Create(banco_->vesk, *banco_->fonte);
  TLeitorBeneficiarioJudicial leitor(banco_->vesk, *banco_->fonte, *item,
                                     TEntradaTexto{entrada, linha, numeroLinha, pendente}, &logs.mensagens,
                                     &logs.linhas, chave, contadores, ultimoCodigo, banco_->anexos.get());
  TImportacaoBeneficiario imp{banco_->vesk.ObtemNatureza(), base, lembrada, nullptr, banco_->catalogo,
                              [f = banco_->fonte.get()]() -> TColecaoVeskItem& { return f->ObtemItens(); }, "2005"};
  const int antes = Itens();
  EXPECT_FALSE(leitor.ImportaLinha(imp));
  imp.itens().ConfirmaMantendo();
  EXPECT_EQ(Itens(), antes);
  EXPECT_EQ(logs.Mensagens(), Cp(c.mensagens));
  EXPECT_EQ(contadores.beneficiariosRejeitados, 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, ImportaTipo8AdvogadoTabela, testing::ValuesIn(kCasosAdvogado), Nome);
