// Beneficiary groups imported into a stored declaration, on the real engine:
// saved, and an item that already exists settled by the import wizard's
// decision.

#include "tests/vesk2010/layout/DeclaracoesTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/leitura/LeitorBeneficiario.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/DecisaoItemImportado.h"

#include <gtest/gtest.h>

#include <deque>

using namespace vesk;
using namespace textoteste;
using testsupport::cp;

namespace {

// Items are written by the program's own writer, read back by the group reader and checked in the
// database table. Importacao keeps the collection, counters, log and remembered decision from one
// import to the next, while the text, reader and item are new for each, so a second import of the
// same beneficiary meets the stored one. DecisaoRoteirizada then stands in for the wizard,
// answering from a queue that the test fills beforehand and noting the stored income it was shown.
// The last test builds its lines by hand to check that one bad line rejects the group.
class DecisaoRoteirizada : public IDecisaoItemImportado {
public:
  // Takes one queued answer per question, so the queue must not be empty when the reader asks.
  // Action 0 leaves the item read without an action, and a true second value also puts the action
  // in lembrada, which spares later duplicates the question.
  void DecideAcaoVeskItem(TVeskItem& armazenado, TVeskItem& lido, std::uint8_t& lembrada, TVeskItem&) override {
    rendimentosArmazenados.push_back(armazenado.Rendimentos().Rendimento(1).Valor());
    const auto [acao, todos] = respostas.front();
    respostas.pop_front();
    if (acao) lido.DefineAcao(acao);
    if (todos) lembrada = acao;
  }
  std::deque<std::pair<std::uint8_t, bool>> respostas;
  std::vector<std::int64_t> rendimentosArmazenados;
};

// A stored declaration of 2009 opened as the declarant line's import leaves
// it, with its item collection in bulk mode.
struct Importacao {
  // The item collection is made after the opening and receives the declaration twice, since here
  // the declaration is also the source its items belong to.
  Importacao() {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(kCnpj);
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute("2009");
    vesk.AtribuiNatureza(vesk.EntradaNatureza(1));
    catalogo.IncluiDeclaracao(vesk);
    EXPECT_TRUE(catalogo.AbreDeclaracao(vesk));
    itens = std::make_unique<TColecaoVeskItem>(vesk, vesk);
    itens->DefineImportacao(false);
    itens->DefineModoLista(1);
    itens->DefineInterativo(false);
  }

  // Writes one item with the writer and imports the text back.
  bool Importa(std::int64_t rendimento) {
    // Code, beneficiary and name are the same on each call, so from the second call on the group
    // read finds its item already stored.
    auto escrito = Item(vesk, vesk, "0561", kCpfBeneficiario, "JOSE DA SILVA");
    // The product comes before the division: with rendimento 1 the pension is R / 20, whereas 1 /
    // 20 in integers would give 0.
    escrito->Rendimentos().Rendimento(1).AtribuiValor(rendimento * R);
    escrito->Rendimentos().ImpostoRetido(1).AtribuiValor(rendimento * R / 10);
    escrito->Rendimentos().PrevidenciaOficial(1).AtribuiValor(rendimento * R / 20);
    // The text lives outside the program folder, which must stay the
    // databases' one.
    testsupport::TempDir pasta;
    ArquivoTexto texto;
    texto.Cria(pasta / "Declar.txt");
    std::uint32_t crc = LeiauteDeclaracao::CRCInicial;
    std::string anterior(34, '0'), atual;
    TEstadoGeracao estado;
    TRegistroTipo2 tipo2;
    EXPECT_EQ(tipo2.GravaLinha(*escrito, crc, anterior, atual, estado.Totais, estado.Acumuladores,
                               estado.ContadorLinhas, texto),
              0);
    // The writer's file is closed before the same path is opened for reading.
    texto.Fecha();
    ArquivoTexto entrada;
    entrada.Abre(pasta / "Declar.txt");
    std::string linha;
    LeLinha(entrada, linha);
    int numeroLinha = 2;
    bool pendente = true;
    auto item = TVeskItem::Create(vesk, vesk);
    // Thirty-four zeros serve as the previous key, for the writer above and for the reader, when
    // no group has come before.
    std::string chave = std::string(34, '0');
    TLeitorBeneficiario leitor('2', vesk, vesk, *item, TEntradaTexto{entrada, linha, numeroLinha, pendente},
                               &logs.mensagens, &logs.linhas, chave, contadores);
    TImportacaoBeneficiario imp{vesk.EntradaNatureza(1), base, lembrada, &decisao, catalogo,
                                [this]() -> TColecaoVeskItem& { return *itens; }, {}};
    const bool ok = leitor.ImportaLinha(imp);
    // The text holds a single group, so nothing may be left waiting after it, whatever the result.
    EXPECT_FALSE(pendente);
    return ok;
  }

  // Confirms the collection's writes before querying, so the answer comes from the table and not
  // from an object in memory.
  double RendimentoGravado() {
    itens->ConfirmaMantendo();
    auto l = testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                    "SELECT REND_01 FROM VESK_ITENS");
    return std::stod(l["REND_01"]);
  }

  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros;
  TVesk vesk;
  std::unique_ptr<TColecaoVeskItem> itens;
  DecisaoRoteirizada decisao;
  logsteste::Logs logs;
  // Kept across imports, so the expected counts below add up over the whole test.
  TContadoresLeitura contadores;
  std::uint8_t lembrada = 0;
  std::string base;
};

} // namespace

TEST(ImportaBeneficiario, SavedThenDuplicatesSettledByTheWizard) {
  Importacao i;
  // The first import finds no stored item, so no answer is queued and the decision is not asked.
  ASSERT_TRUE(i.Importa(100));
  EXPECT_EQ(i.contadores.respostas, (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(i.RendimentoGravado(), 100);

  // Nothing chosen: the stored item stays.
  i.decisao.respostas = {{0, false}};
  // Keeping the stored item still counts as a successful import. The decision saw the stored 100,
  // not the 200 just read.
  ASSERT_TRUE(i.Importa(200));
  EXPECT_EQ(i.decisao.rendimentosArmazenados, std::vector<std::int64_t>{100 * R});
  EXPECT_EQ(i.RendimentoGravado(), 100);

  // Replace, for this one only.
  i.decisao.respostas = {{2, false}};
  // Action 2 overwrites: 300 takes the place of 100, and the second counter rises.
  ASSERT_TRUE(i.Importa(300));
  EXPECT_EQ(i.contadores.respostas, (std::array<int, 3>{1, 1, 0}));
  EXPECT_EQ(i.RendimentoGravado(), 300);

  // Sum, for every record that follows: asked once, then applied.
  i.decisao.respostas = {{3, true}};
  // Action 3 adds to what is stored, 300 + 10 = 310, and the true flag leaves 3 in lembrada.
  ASSERT_TRUE(i.Importa(10));
  EXPECT_EQ(i.lembrada, 3);
  EXPECT_EQ(i.RendimentoGravado(), 310);
  // The queue is empty now, so this import relies on lembrada: 310 + 1 = 311, and the decision
  // still has the three questions asked before.
  ASSERT_TRUE(i.Importa(1));
  EXPECT_EQ(i.decisao.rendimentosArmazenados.size(), 3u);
  EXPECT_EQ(i.RendimentoGravado(), 311);
  // One new item, one replaced and two added together. The duplicate left as it was appears in
  // none of the three.
  EXPECT_EQ(i.contadores.respostas, (std::array<int, 3>{1, 1, 2}));
  EXPECT_TRUE(i.logs.Mensagens().empty());
}

TEST(ImportaBeneficiario, RejectedGroupSavesNothing) {
  Importacao i;
  testsupport::TempDir pasta;
  ArquivoTexto texto;
  texto.Cria(pasta / "Declar.txt");
  // Positions here count from 0, so position 9 is column 10. Each text is as long as the stretch
  // it replaces, which keeps the line at 730 characters.
  std::string l(730, ' ');
  l.replace(0, 9, "000000022");
  l.replace(9, 14, kCnpj);
  l.replace(23, 4, "0561");
  l.replace(27, 15, "100011144477735");
  l.replace(42, 13, "JOSE DA SILVA");
  // Zeroes columns 103 to 687, 585 in number, right up to the marker in column 688.
  for (int c = 102; c < 687; ++c) l[static_cast<std::size_t>(c)] = '0';
  l.replace(687, 2, "00");
  // The second line copies the first and changes its sequence and marker, which makes it the
  // official pension line of the same beneficiary.
  std::string d = l;
  d.replace(0, 8, "00000003");
  d.replace(687, 2, "01");
  d[110] = 'X';  // a letter inside January's official pension
  texto.GravaLinha(l);
  texto.GravaLinha(d);
  texto.Fecha();
  ArquivoTexto entrada;
  entrada.Abre(pasta / "Declar.txt");
  std::string linha;
  LeLinha(entrada, linha);
  int numeroLinha = 2;
  bool pendente = true;
  auto item = TVeskItem::Create(i.vesk, i.vesk);
  std::string chave = std::string(34, '0');
  TLeitorBeneficiario leitor('2', i.vesk, i.vesk, *item, TEntradaTexto{entrada, linha, numeroLinha, pendente},
                             &i.logs.mensagens, &i.logs.linhas, chave, i.contadores);
  TImportacaoBeneficiario imp{i.vesk.EntradaNatureza(1), i.base, i.lembrada, &i.decisao, i.catalogo,
                              [&i]() -> TColecaoVeskItem& { return *i.itens; }, {}};
  EXPECT_FALSE(leitor.ImportaLinha(imp));
  EXPECT_EQ(i.logs.Mensagens(),
            (std::vector<std::string>{
                cp("Linha: 2 - Registro rejeitado por erro(s) nos registro(s) da(s) linha(s): 3,  deste arquivo."),
                cp("Linha: 3 -  Deduções de Previdência Oficial (1ª Coluna) /Jan inválido ou excede o máximo "
                   "permitido de R$ 99.999.999.999,99.")}));
  // Both lines count as rejected, but they form one beneficiary.
  EXPECT_EQ(i.contadores.linhasRejeitadas, 2);
  EXPECT_EQ(i.contadores.beneficiariosRejeitados, 1);
  // A rejected group does not become the previous key for the group after it.
  EXPECT_EQ(chave, std::string(34, '0'));
  // Confirming first makes the empty result meaningful: a write still held back would show up in
  // the query.
  i.itens->ConfirmaMantendo();
  EXPECT_TRUE(testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), "SELECT * FROM VESK_ITENS")
                  .empty());
}
