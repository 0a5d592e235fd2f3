// Annex sources and their beneficiaries imported into a stored declaration,
// on the real engine.

#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"
#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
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

// A stored declaration receives court and fund sources, and court beneficiaries, one line at a
// time. Importacao stores and opens the declaration; Fonte() then lends its counters, logs and
// annex collection to the type 4 and type 7 line imports, which fill a TAnexoFC. The beneficiary
// tests go on from such a source: a temporary text is opened, its first line is read ahead, and a
// TLeitorBeneficiarioJudicial sharing that line, its number and the pending flag imports one
// beneficiary per call. The source must be filled before its beneficiaries, since they are read
// against it.
constexpr const char* kDeclarante = "12345678000195";
constexpr const char* kProcesso = "00000000000000123";

// The columns follow from the widths: the 17-digit process starts at 10, so the code is at 27, the
// beneficiary at 31 (27 + 4) and the name at 46 (31 + 15). The amounts are zeroed before January's
// first one is written; the other order would wipe it out.
std::string Tipo8(int n, std::string_view codigo, std::string_view beneficiario) {
  std::string l = Branca();
  Poe(l, 1, ZerosEsquerda(n, 8));
  Poe(l, 9, "8");
  Poe(l, 10, kProcesso);
  Poe(l, 27, codigo);
  Poe(l, 31, beneficiario);
  Poe(l, 46, "JOSE DA SILVA");
  ZeraValores(l, 61);
  PoeValor(l, 61, 1, 1, 100000);
  return Poe(l, 691, "0 ");
}

// A stored declaration of the given year, depositary and fund administrator.
struct Importacao {
  // The year is assigned before the rules are calculated, and the declaration is included in the
  // catalogue before it is opened. A failed opening is reported with EXPECT_TRUE, because the
  // ASSERT macros return from the function and cannot be used in a constructor.
  explicit Importacao(const char* ano, const char* declarante = kDeclarante) {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(declarante);
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute(ano);
    vesk.AtribuiNatureza(vesk.ObtemNaturezas().Permitidas().at(0));
    vesk.DepositarioJudicial = 1;
    vesk.AdministradorFundos = 1;
    catalogo.IncluiDeclaracao(vesk);
    EXPECT_TRUE(catalogo.AbreDeclaracao(vesk));
    // Both indicators are set again after the opening, so the tests do not depend on what the
    // opening put in them.
    vesk.DepositarioJudicial = 1;
    vesk.AdministradorFundos = 1;
    anexos = std::make_unique<TColecaoAnexo>(vesk);
  }

  // The result refers to this fixture's counters instead of copying them: the tests read aceitas
  // and rejeitadas here after an import. It must not outlive the fixture.
  TImportacaoFonte Fonte() {
    return TImportacaoFonte{vesk.ObtemNatureza(), base, 0, avisos, numeroLinha, aceitas, rejeitadas, declaracoes,
                            logs.mensagens, logs.linhas, catalogo, *anexos};
  }

  // Members are built in this order and destroyed in reverse, so the databases exist before the
  // catalogue and the declaration and outlast them both.
  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros, errosFonte;
  TVesk vesk;
  std::unique_ptr<TColecaoAnexo> anexos;
  logsteste::Logs logs;
  std::string base;
  int avisos = 0, numeroLinha = 2, aceitas = 0, rejeitadas = 0, declaracoes = 0;
};

} // namespace

TEST(ImportaAnexo, CourtKindBoundFromTheFirstCodeThenTheOtherCourtsCodeRefused) {
  Importacao i("2006");
  TAnexoFC fonte(i.vesk, 1);
  fonte.DefineErros(&i.errosFonte);
  // The process line left the court kind blank.
  std::string processo = Branca();
  Poe(processo, 1, "000000017");
  Poe(processo, 10, kProcesso);
  TRegistroTipo7 tipo7;
  TImportacaoFonte f = i.Fonte();
  // The streamed message is evaluated only when the assertion fails, so front() is not reached on
  // the empty log of a passing run.
  ASSERT_TRUE(ImportaLinhaTipo7(tipo7, f, processo, fonte)) << i.logs.Mensagens().front();
  // 255 is what a blank court kind leaves in the source; the first beneficiary below replaces it.
  ASSERT_EQ(fonte.TipoJustica, 255);

  TColecaoVeskItem& itens = fonte.ObtemItens();
  itens.DefineImportacao(false);
  itens.DefineModoLista(1);
  itens.DefineInterativo(false);

  testsupport::TempDir pasta;
  // Same process on both lines, but a different revenue code and beneficiary, so the code alone
  // sets the second line against the court kind fixed by the first.
  std::string conteudo = Tipo8(3, "5928", "100011144477735") + "\r\n" + Tipo8(4, "5936", "100098765432100") + "\r\n";
  testsupport::writeFile(pasta / "Declar.txt", conteudo);
  ArquivoTexto entrada;
  entrada.Abre(pasta / "Declar.txt");
  std::string linha;
  LeLinha(entrada, linha);
  int numeroLinha = 3;
  bool pendente = true;
  auto item = TVeskItem::Create(i.vesk, fonte);
  std::string chave, ultimoCodigo;
  TContadoresLeitura contadores;
  std::uint8_t lembrada = 0;
  TLeitorBeneficiarioJudicial leitor(i.vesk, fonte, *item, TEntradaTexto{entrada, linha, numeroLinha, pendente},
                                     &i.logs.mensagens, &i.logs.linhas, chave, contadores, ultimoCodigo,
                                     i.anexos.get());
  // There is no decision object here, as neither beneficiary is in the database yet. The year
  // repeats the one given to the fixture.
  TImportacaoBeneficiario imp{i.vesk.ObtemNatureza(), i.base, lembrada, nullptr, i.catalogo,
                              [&itens]() -> TColecaoVeskItem& { return itens; }, "2006"};
  ASSERT_TRUE(leitor.ImportaLinha(imp)) << i.logs.Mensagens().front();
  // The federal code made the process a federal one, saved before the line.
  EXPECT_EQ(fonte.TipoJustica, 0);
  EXPECT_EQ(fonte.ObtemContribuinte().TipoNi(), TiposNi::Processo);
  EXPECT_EQ(ultimoCodigo, "5928");
  EXPECT_EQ(contadores.respostas[0], 1);
  ASSERT_TRUE(pendente);

  // Code 5936 meets a source already bound to court kind 0 and is refused. The number in the
  // message is the first line's 3 plus one.
  EXPECT_FALSE(leitor.ImportaLinha(imp));
  EXPECT_EQ(i.logs.Mensagens(),
            std::vector<std::string>{
                cp("Linha: 4 - Código de receita inválido para processo pertencente à justiça federal.")});
  // The text has ended, so no line is left waiting even though the last one was refused.
  EXPECT_FALSE(pendente);
}

TEST(ImportaAnexo, FundSavedOnceItsRootAnotherTimeRefused) {
  Importacao i("2009");
  TAnexoFC fundo(i.vesk, 0);
  fundo.DefineErros(&i.errosFonte);
  std::string l = Branca();
  Poe(l, 1, "000000024");
  Poe(l, 10, "11444777000161");
  Poe(l, 43, "FUNDO DE INVESTIMENTO");
  TRegistroTipo4 tipo4;
  TImportacaoFonte f = i.Fonte();
  ASSERT_TRUE(ImportaLinhaTipo4(tipo4, f, l, fundo)) << i.logs.Mensagens().front();
  EXPECT_EQ(i.aceitas, 1);

  // Another fund with the same root.
  TAnexoFC outro(i.vesk, 0);
  outro.DefineErros(&i.errosFonte);
  // Only columns 10-23 change. The check digits are calculated for establishment 0002, so the
  // number itself is valid and the refusal comes from the shared root 11444777.
  Poe(l, 10, "114447770002" + TNi::CalculaDVCnpj("114447770002"));
  EXPECT_FALSE(ImportaLinhaTipo4(tipo4, f, l, outro));
  EXPECT_EQ(i.logs.Mensagens(),
            std::vector<std::string>{
                cp("Linha: 2 - O CNPJ deste fundo ou clube de investimentos já foi adicionado anteriormente.")});
  // The first fund stays counted in aceitas; the second adds to rejeitadas alone.
  EXPECT_EQ(i.rejeitadas, 1);
}

TEST(ImportaAnexo, CourtSourceOfAnIndividualDeclarantRefused) {
  Importacao i("2009", "11144477735");
  TAnexoFC fonte(i.vesk, 1);
  fonte.DefineErros(&i.errosFonte);
  std::string l = Branca();
  Poe(l, 1, "000000037");
  Poe(l, 10, kProcesso);
  Poe(l, 27, "2");
  TRegistroTipo7 tipo7;
  TImportacaoFonte f = i.Fonte();
  f.natureza = i.vesk.EntradaNatureza(0);  // a nature that admits the annex
  EXPECT_FALSE(ImportaLinhaTipo7(tipo7, f, l, fonte));
  EXPECT_EQ(i.logs.Mensagens(), std::vector<std::string>{cp("Linha: 2 - Número de inscrição no CNPJ inválido.")});
}

TEST(ImportaAnexo, LawyerFormCodeMustMatchTheCourtOfColumn689) {
  Importacao i("2005");
  TAnexoFC fonte(i.vesk, 1);
  fonte.DefineErros(&i.errosFonte);
  // Source type 1 identifies the payer by a CNPJ instead of a process number. It is saved before
  // its items are imported, since no type 7 line does it here.
  fonte.ObtemContribuinte().DefineTipoFonte(1);
  fonte.ObtemContribuinte().CarregaNi("11444777000161");
  fonte.ObtemContribuinte().Nome.CarregaNome("ADVOGADOS ASSOCIADOS");
  i.anexos->GravaFonte(fonte);
  TColecaoVeskItem& itens = fonte.ObtemItens();
  itens.DefineImportacao(false);
  itens.DefineModoLista(1);
  itens.DefineInterativo(false);

  // With a 14-digit CNPJ in place of the 17-digit process, the fields sit three columns earlier
  // than in Tipo8: code at 24 instead of 27, name at 43 instead of 46, marker at 688 instead of
  // 691. The process, court and town of the lawsuit follow from column 690.
  auto linha8 = [](int n, char justica, std::string_view beneficiario) {
    std::string l = Branca();
    Poe(l, 1, ZerosEsquerda(n, 8));
    Poe(l, 9, "8");
    Poe(l, 10, "11444777000161");
    Poe(l, 24, "5936");
    Poe(l, 28, beneficiario);
    Poe(l, 43, "JOSE DA SILVA");
    ZeraValores(l, 58);
    PoeValor(l, 58, 1, 1, 100000);
    Poe(l, 688, std::string("0") + justica);
    Poe(l, 690, "0001234");
    Poe(l, 707, "2");
    return Poe(l, 710, "RECIFE");
  };
  testsupport::TempDir pasta;
  testsupport::writeFile(pasta / "Declar.txt",
                         linha8(3, '1', "100011144477735") + "\r\n" + linha8(4, '2', "100098765432100") + "\r\n");
  ArquivoTexto entrada;
  entrada.Abre(pasta / "Declar.txt");
  std::string linha;
  LeLinha(entrada, linha);
  int numeroLinha = 3;
  bool pendente = true;
  auto item = TVeskItem::Create(i.vesk, fonte);
  std::string chave, ultimoCodigo;
  TContadoresLeitura contadores;
  std::uint8_t lembrada = 0;
  TLeitorBeneficiarioJudicial leitor(i.vesk, fonte, *item, TEntradaTexto{entrada, linha, numeroLinha, pendente},
                                     &i.logs.mensagens, &i.logs.linhas, chave, contadores, ultimoCodigo,
                                     i.anexos.get());
  TImportacaoBeneficiario imp{i.vesk.ObtemNatureza(), i.base, lembrada, nullptr, i.catalogo,
                              [&itens]() -> TColecaoVeskItem& { return itens; }, "2005"};
  // Kind '1' in column 689 does not go with code 5936, so the line is refused by its own columns
  // rather than by a kind kept in the source.
  EXPECT_FALSE(leitor.ImportaLinha(imp));
  EXPECT_EQ(i.logs.Mensagens(),
            std::vector<std::string>{cp("Linha: 3 - Código de receita para tipo tribunal incompatível com justiça "
                                        "federal para o seguinte código de receita: 5936.")});
  ASSERT_TRUE(pendente);
  ASSERT_TRUE(leitor.ImportaLinha(imp));
  EXPECT_EQ(item->Processo().ObtemTexto(), "0001234");
  EXPECT_EQ(item->Vara().ObtemTexto(), "2");
  EXPECT_EQ(item->Municipio().ObtemTexto(), "RECIFE");
  EXPECT_EQ(contadores.respostas[0], 1);
  // The lawyer form keeps no last code.
  EXPECT_TRUE(ultimoCodigo.empty());
}
