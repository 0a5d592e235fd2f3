// The round trip of a declaration through its text: a stored declaration
// with every record type is generated, its text analysed without findings,
// and imported into an empty declaration of the same declarant and year in
// a fresh program folder, the text travelling as the delivery file of the
// analysed text, unpacked; every item with all its series, every beneficiary
// name, every annex source and the totals come back equal.

#include "tests/vesk2010/db/ItensVesk.h"

#include "platform/Drives.h"
#include "vesk2010/layout/analise/AnaliseArquivo.h"
#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/ArquivosErro.h"
#include "vesk2010/layout/analise/ImportacaoArquivo.h"
#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesknet10/Vesknet10.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace vesk;
using testsupport::Cpf;
using testsupport::Poe;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFundo = "44556677000186";
constexpr const char* kProcesso = "20090012345670001";
constexpr const char* kNome = "EMPRESA GERADORA LTDA";

class Medidor : public TMedidor {
public:
  void DefineMinimo(std::int64_t) override {}
  void DefineMaximo(std::int64_t v) override { maximo = v; }
  void DefinePosicao(std::int64_t v) override { posicao = v; }
  std::int64_t Posicao() const override { return posicao; }
  std::int64_t Maximo() const override { return maximo; }
  std::int64_t maximo = 0, posicao = 0;
};

using Linha = std::map<std::string, std::string>;

// Every row of a select, keys (columns ending in _DK) left out: they are
// the database's own numbers.
std::vector<Linha> Linhas(const std::string& sql) {
  std::vector<Linha> linhas;
  platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
  platform::fb::Query q(&t);
  q.setSql(sql);
  q.open();
  while (!q.eof()) {
    Linha l;
    for (const std::string& c : q.columnNames()) {
      if (c.ends_with("_DK")) continue;
      const platform::fb::Value& v = q.field(c);
      std::string texto = v.isNull() ? "<null>" : v.asString();
      while (!texto.empty() && texto.back() == ' ') texto.pop_back();
      l[c] = texto;
    }
    linhas.push_back(std::move(l));
    q.next();
  }
  q.close();
  t.commit();
  return linhas;
}

// What a declaration holds: its items with their source, beneficiary name
// and judicial series; its sources; its totals.
struct Conteudo {
  std::vector<Linha> itens, fontes, resumos;
};

Conteudo Le() {
  Conteudo c;
  c.itens = Linhas(
      "SELECT F.IN_TIPO AS F_TIPO, F.NR_PF_PJ AS F_NR, B.NM_NM_EMPR AS B_NOME, I.*, J.* FROM VESK_ITENS I "
      "JOIN FONTES F ON F.FONTE_DK = I.E_FONTE_DK "
      "LEFT JOIN BENEFICIARIOS B ON B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ "
      "LEFT JOIN JUDICIAIS J ON J.E_VESK_ITEM_DK = I.VESK_ITEM_DK "
      "ORDER BY F.IN_TIPO, F.NR_PF_PJ, I.TRIB_TRIBU, I.E_IN_PF_PJ, I.E_NR_PF_PJ");
  c.fontes = Linhas("SELECT * FROM FONTES ORDER BY IN_TIPO, NR_PF_PJ");
  c.resumos = Linhas(
      "SELECT F.IN_TIPO AS F_TIPO, F.NR_PF_PJ AS F_NR, R.* FROM RESUMOS R JOIN FONTES F ON F.FONTE_DK = R.E_FONTE_DK "
      "ORDER BY F.IN_TIPO, F.NR_PF_PJ");
  return c;
}

// The stored declaration: items of four codes in the declarant's source,
// one with every series of its month grid, the suspended series, deposits
// and both compensations; a fund with two codes; a court process with two
// beneficiaries. Each beneficiary has a name of its own.
class Origem {
public:
  Origem() {
    platform::DriveTable::instance().set({{'C', platform::Drive{Programa(), platform::DriveType::Fixed, 0}}});
    TVesk& v = d.vesk;
    testsupport::Identifica(v, kNome);
    v.DefineAdministradorFundos(1);
    v.DefineDepositarioJudicial(1);
    // A nature that may administer funds and hold court deposits.
    v.AtribuiNatureza(v.ObtemNaturezas().BuscaNatureza(3));
    v.DefineVeskDk({});
    catalogo.IncluiDeclaracao(v);

    Grava("0561", Cpf(1), "ANA PAULA SOUZA",
          {{"I", 1, 500000}, {"T", 1, 40000}, {"O", 1, 55000}, {"P", 2, 12000}, {"E", 3, 18959}, {"A", 4, 30000},
           {"I", 2, 500000}, {"T", 2, 40000}, {"I", 13, 500000}, {"T", 13, 41000}, {"O", 13, 55000},
           {"si", 5, 200000}, {"so", 5, 22000}, {"sd", 5, 22000}, {"n", 5, 15000}, {"j", 6, 9000}, {"ca", 7, 3000},
           {"cp", 8, 2500}});
    Grava("0561", Cpf(2), "BRUNO COSTA", {{"I", 2, 250000}, {"T", 2, 10000}});
    Grava("0588", Cpf(3), "CARLOS LIMA", {{"I", 12, 80000}, {"T", 12, 12000}});
    Grava("3208", Cpf(2), "BRUNO COSTA", {{"I", 3, 300000}, {"T", 3, 9000}});
    Grava("1708", testsupport::kEmpresa, "SERVICOS TECNICOS LTDA", {{"I", 4, 800000}, {"T", 4, 12000}});
    auto fundo = Fonte(0, kFundo, "FUNDO DE ACOES");
    Grava("6800", Cpf(4), "DANIELA ROCHA", {{"I", 5, 400000}, {"T", 5, 60000}}, fundo.get());
    Grava("6813", Cpf(6), "FABIO MELO", {{"I", 9, 70000}, {"T", 9, 10500}}, fundo.get());
    auto processo = Fonte(1, kProcesso, "");
    Grava("5936", Cpf(5), "EDUARDO NUNES", {{"I", 6, 200000}, {"T", 6, 30000}, {"O", 6, 22000}}, processo.get());
    Grava("5936", Cpf(7), "GABRIELA REIS", {{"I", 10, 100000}, {"T", 10, 1500}}, processo.get());
  }
  ~Origem() { platform::DriveTable::instance().reset(); }

  fs::path Programa() const { return d.bancos.Dados().parent_path(); }

  void Grava(const char* codigo, const std::string& ni, const char* nome,
             const std::vector<testsupport::Valor>& valores, TVeskAnexo* fonte = nullptr) {
    TColecaoVeskItem col(d.vesk, fonte ? *fonte : d.vesk);
    col.DefineModoLista(0);
    auto item = d.Item(codigo, ni.c_str(), fonte);
    item->Beneficiario().Nome.AtribuiTexto(nome);
    item->DefineVeskItemDk({});
    Poe(*item, valores);
    ASSERT_TRUE(TColecaoVeskItem::Gravado(col.GravaItem(*item))) << codigo << " " << ni;
  }

  std::unique_ptr<TAnexoFC> Fonte(std::int16_t tipo, const char* ni, const char* nome) {
    auto f = std::make_unique<TAnexoFC>(d.vesk, tipo);
    f->ObtemContribuinte().DefineTipoFonte(tipo);
    f->ObtemContribuinte().CarregaNi(ni);
    f->ObtemContribuinte().Nome.CarregaNome(nome);
    if (tipo == 1) f->TipoJustica = 1;  // labour court, as code 5936 says
    d.vesk.TipoAnexo = tipo;
    ObtemAnexos(d.vesk).Grava(*f);
    LiberaAnexos(d.vesk);
    d.vesk.TipoAnexo = 0;
    return f;
  }

  // Generates the delivery file; the text stays in the data folder.
  std::uint16_t Gera() {
    TArquivoVesk driver;
    TArquivoVesk::ParametrosGeracao p;
    p.Chaves = {"2009" + std::string(TNi::SemDVCnpj(testsupport::kDeclarante))};
    p.Unidade = 'C';
    p.Pasta = "C:\\QUALQUER";
    p.Estado = "DF";
    p.QuantidadeEsperada = 9;
    Medidor linhas, compactacao, copia;
    bool cancelar = false;
    std::string resultado;
    return driver.GeraDeclaracao(resultado, cancelar, d.vesk, catalogo, &linhas, &compactacao, &copia, p);
  }

  testsupport::DeclaracaoItens d{"2009"};
  TColecaoVesk catalogo;
};

// The empty target in a fresh program folder, and the import of a text
// into it.
class Destino {
public:
  // catalogada: the target is in the catalogue before the import; else the
  // import creates it and stages its items.
  explicit Destino(bool catalogada) {
    platform::DriveTable::instance().set(
        {{'C', platform::Drive{bancos.Dados().parent_path(), platform::DriveType::Fixed, 0}}});
    alvo.DefineErros(&erros);
    alvo.ObtemContribuinte().AtribuiNi(testsupport::kDeclarante);
    alvo.ObtemContribuinte().Nome.CarregaNome(kNome);
    alvo.AtribuiAnoCalendario("2009");
    alvo.CalculaRegras2007();
    alvo.DefineAnoLeiaute("2009");
    alvo.AtribuiNatureza(alvo.ObtemNaturezas().BuscaNatureza(3));
    alvo.DefineAdministradorFundos(1);
    alvo.DefineDepositarioJudicial(1);
    if (!catalogada) return;
    catalogo.IncluiDeclaracao(alvo);
    EXPECT_TRUE(catalogo.AbreDeclaracao(alvo));
  }
  ~Destino() { platform::DriveTable::instance().reset(); }

  std::uint16_t Importa(const fs::path& texto, bool entrega) {
    TArquivoVesk driver;
    TImportacaoArquivo importacao(driver);
    platform::CancelFlag cancelar;
    TParametrosImportacao p;
    p.entrega = entrega;
    p.anoAssistente = "2009";
    const std::uint16_t n = importacao.ImportaArquivo(cancelar, catalogo, {}, nomeErro, texto, alvo, contadores, p);
    mensagens = testsupport::readFile(TArquivosErro::Pasta() / (nomeErro + ".dsc"));
    return n;
  }

  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros;
  TVesk alvo;
  TContadoresImportacao contadores;
  std::string nomeErro;
  std::string mensagens;
};

// The text's analysis with driver: valid, with no error and no warning.
void Analisa(TArquivoVesk& driver, const fs::path& texto) {
  TErros erros;
  TVesk assistente;
  assistente.DefineErros(&erros);
  assistente.ObtemContribuinte().AtribuiNi(testsupport::kDeclarante);
  assistente.AtribuiAnoCalendario("2009");
  assistente.CalculaRegras2007();
  assistente.DefineAdministradorFundos(1);
  TAnaliseArquivo analise(driver);
  platform::CancelFlag cancelar;
  std::string nome;
  TContadoresAnalise contadores;
  const bool valido = analise.AnalisaArquivo(cancelar, {}, nome, texto, assistente, contadores, true);
  const std::string mensagens = testsupport::readFile(TArquivosErro::Pasta() / (nome + ".dsc"));
  EXPECT_TRUE(valido) << mensagens;
  EXPECT_EQ(contadores.erros, 0) << mensagens;
  EXPECT_EQ(contadores.avisos, 0) << mensagens;
  EXPECT_EQ(contadores.beneficiariosAceitos, 9);
}

} // namespace

TEST(ImportacaoArquivoIdaVolta, EveryItemBeneficiarySourceAndAmountComesBackThroughTheDeliveryFile) {
  testsupport::TempDir guarda;
  const fs::path entregue = guarda / "Entregue.txt";
  Conteudo antes;
  {
    Origem origem;
    ASSERT_EQ(origem.Gera(), 0) << origem.d.bancos.dialogos.texts().join("|").toStdString();
    const fs::path dados = origem.d.bancos.Dados();
    // The generated text, analysed as an outside text would be.
    const fs::path texto = dados / "Analisado.txt";
    fs::rename(dados / "Declar.txt", texto);
    fs::remove_all(origem.Programa() / "Declaracoes Gravadas OZT");
    TArquivoVesk driver;
    Analisa(driver, texto);
    // Its delivery file, unpacked: the header record, then the text.
    std::string resultado, nome = texto.string();
    Medidor compactacao;
    const bool cancelar = false;
    ASSERT_EQ(driver.GeraDeclaracaoAnalisada(resultado, nome, false, 'C', "C:\\QUALQUER", cancelar, &compactacao,
                                             "DF"),
              0)
        << origem.d.bancos.dialogos.texts().join("|").toStdString();
    ASSERT_EQ(DescomprimirVesk(resultado.c_str(), "C:\\SAIDA", nullptr), 1);
    fs::copy_file(platform::resolveNoCase(origem.Programa() / "SAIDA" / "Declar.txt"), entregue);
    const std::string conteudo = testsupport::readFile(entregue);
    EXPECT_TRUE(conteudo.starts_with("VESK    20102009"));
    EXPECT_TRUE(conteudo.ends_with(testsupport::readFile(texto)));
    antes = Le();
  }
  ASSERT_EQ(antes.itens.size(), 9u);

  for (const bool catalogada : {true, false}) {
    SCOPED_TRACE(catalogada ? "into the catalogued declaration" : "creating the declaration (staged items)");
    Destino destino(catalogada);
    ASSERT_EQ(destino.Importa(entregue, true), 0) << destino.mensagens;
    EXPECT_EQ(destino.mensagens, "");
    TContadoresImportacao esperado;
    esperado.declaracoes = 1;
    esperado.beneficiariosIncluidos = 9;
    esperado.fontesIncluidas = 1;
    esperado.advogadosIncluidos = 1;
    EXPECT_EQ(destino.contadores, esperado);
    const Conteudo depois = Le();
    ASSERT_EQ(depois.itens.size(), antes.itens.size());
    for (std::size_t i = 0; i < antes.itens.size(); ++i) EXPECT_EQ(depois.itens[i], antes.itens[i]) << "item " << i;
    EXPECT_EQ(depois.fontes, antes.fontes);
    EXPECT_EQ(depois.resumos, antes.resumos);
  }
}
