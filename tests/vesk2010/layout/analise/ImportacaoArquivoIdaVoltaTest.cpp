// The round trip of a declaration through its text: a stored declaration
// is generated, its text analysed without findings, and imported into an
// empty declaration of the same declarant and year in a fresh program
// folder, the text travelling as the delivery file of the analysed text,
// unpacked; every item with all its series, every beneficiary name, every
// annex source and the totals come back equal. Once with every record type
// (2009, the court annex in the process form), once with the court annex in
// the lawyer form (2005), whose sources the import finds again by number
// after each totals line.

#include "tests/vesk2010/db/ItensVesk.h"

#include "platform/files/Drives.h"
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

#include "platform/files/Paths.h"

#include <gtest/gtest.h>

#include <array>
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
constexpr const char* kEscritorio = "11444777000161";
// Stored with accents and in mixed case; the text holds it folded.
const std::string kNome = testsupport::cp("Comercial Paçoca e Açaí Ltda");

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

// The stored declaration of a declarant that holds court deposits, of a
// nature that may administer funds (3) or not (0); what it holds is filled
// by each test.
class Origem {
public:
  Origem(const char* ano, std::uint8_t natureza) : d{ano} {
    platform::DriveTable::instance().set({{'C', platform::Drive{Programa(), platform::DriveType::Fixed, 0}}});
    TVesk& v = d.vesk;
    testsupport::Identifica(v, kNome.c_str());
    v.DefineAdministradorFundos(natureza == 3 ? 1 : 0);
    v.DefineDepositarioJudicial(1);
    v.AtribuiNatureza(v.ObtemNaturezas().BuscaNatureza(natureza));
    v.DefineVeskDk({});
    catalogo.IncluiDeclaracao(v);
  }
  ~Origem() { platform::DriveTable::instance().reset(); }

  fs::path Programa() const { return d.bancos.Dados().parent_path(); }

  void Grava(const char* codigo, const std::string& ni, const char* nome,
             const std::vector<testsupport::Valor>& valores, TVeskAnexo* fonte = nullptr,
             const std::array<const char*, 3>& processo = {}) {
    TColecaoVeskItem col(d.vesk, fonte ? *fonte : d.vesk);
    col.DefineModoLista(0);
    auto item = d.Item(codigo, ni.c_str(), fonte);
    item->Beneficiario().Nome.AtribuiTexto(nome);
    item->DefineVeskItemDk({});
    if (processo[0]) {
      item->Processo().AtribuiTexto(processo[0]);
      item->Vara().AtribuiTexto(processo[1]);
      item->Municipio().AtribuiTexto(processo[2]);
    }
    Poe(*item, valores);
    ASSERT_TRUE(TColecaoVeskItem::Gravado(col.GravaItem(*item))) << codigo << " " << ni;
  }

  // tipoJustica: the court kind of a process (1 labour court); 255 for a
  // lawyer, who has none.
  std::unique_ptr<TAnexoFC> Fonte(std::int16_t tipo, const std::string& ni, const char* nome,
                                  std::uint8_t tipoJustica = 1) {
    auto f = std::make_unique<TAnexoFC>(d.vesk, tipo);
    f->ObtemContribuinte().DefineTipoFonte(tipo);
    f->ObtemContribuinte().CarregaNi(ni);
    f->ObtemContribuinte().Nome.CarregaNome(nome);
    if (tipo == 1) f->TipoJustica = tipoJustica;
    d.vesk.TipoAnexo = tipo;
    ObtemAnexos(d.vesk).Grava(*f);
    LiberaAnexos(d.vesk);
    d.vesk.TipoAnexo = 0;
    return f;
  }

  // Generates the delivery file; the text stays in the data folder.
  std::uint16_t Gera(int beneficiarios) {
    TArquivoVesk driver;
    TArquivoVesk::ParametrosGeracao p;
    p.Chaves = {d.vesk.ObtemAnoCalendario() + std::string(TNi::SemDVCnpj(testsupport::kDeclarante))};
    p.Unidade = 'C';
    p.Pasta = "C:\\QUALQUER";
    p.Estado = "DF";
    p.QuantidadeEsperada = beneficiarios;
    Medidor linhas, compactacao, copia;
    bool cancelar = false;
    std::string resultado;
    const std::uint16_t r = driver.GeraDeclaracao(resultado, cancelar, d.vesk, catalogo, &linhas, &compactacao, &copia, p);
    // The text written, kept before the driver's work folder goes with it.
    std::error_code ec;
    fs::copy_file(driver.PastaTrabalho()->Pasta() / "Declar.txt", Texto(), fs::copy_options::overwrite_existing, ec);
    return r;
  }
  // Where Gera keeps the text it wrote.
  fs::path Texto() const { return d.bancos.Dados().parent_path() / "Gerado.txt"; }

  testsupport::DeclaracaoItens d;
  TColecaoVesk catalogo;
};

// The empty target in a fresh program folder, and the import of a text
// into it.
class Destino {
public:
  // catalogada: the target is in the catalogue before the import; else the
  // import creates it and stages its items.
  Destino(bool catalogada, const std::string& ano, std::uint8_t natureza) : ano(ano) {
    platform::DriveTable::instance().set(
        {{'C', platform::Drive{bancos.Dados().parent_path(), platform::DriveType::Fixed, 0}}});
    alvo.DefineErros(&erros);
    alvo.ObtemContribuinte().AtribuiNi(testsupport::kDeclarante);
    alvo.ObtemContribuinte().Nome.CarregaNome(kNome);
    alvo.AtribuiAnoCalendario(ano);
    alvo.CalculaRegras2007();
    alvo.DefineAnoLeiaute(ano);
    alvo.AtribuiNatureza(alvo.ObtemNaturezas().BuscaNatureza(natureza));
    alvo.DefineAdministradorFundos(natureza == 3 ? 1 : 0);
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
    p.anoAssistente = ano;
    const std::uint16_t n = importacao.ImportaArquivo(cancelar, catalogo, {}, nomeErro, texto, alvo, contadores, p);
    mensagens = testsupport::readFile(TArquivosErro::Pasta() / (nomeErro + ".dsc"));
    return n;
  }

  std::string ano;
  testsupport::BancosVesk bancos;
  TColecaoVesk catalogo;
  TErros erros;
  TVesk alvo;
  TContadoresImportacao contadores;
  std::string nomeErro;
  std::string mensagens;
};

// The text's analysis with driver: valid, with no error and no warning.
void Analisa(TArquivoVesk& driver, const fs::path& texto, const TVesk& origem, int beneficiarios) {
  TErros erros;
  TVesk assistente;
  assistente.DefineErros(&erros);
  assistente.ObtemContribuinte().AtribuiNi(testsupport::kDeclarante);
  assistente.AtribuiAnoCalendario(origem.ObtemAnoCalendario());
  assistente.CalculaRegras2007();
  assistente.DefineAdministradorFundos(origem.AdministradorFundos);
  TAnaliseArquivo analise(driver);
  platform::CancelFlag cancelar;
  std::string nome;
  TContadoresAnalise contadores;
  const bool valido = analise.AnalisaArquivo(cancelar, {}, nome, texto, assistente, contadores, true);
  const std::string mensagens = testsupport::readFile(TArquivosErro::Pasta() / (nome + ".dsc"));
  EXPECT_TRUE(valido) << mensagens;
  EXPECT_EQ(contadores.erros, 0) << mensagens;
  EXPECT_EQ(contadores.avisos, 0) << mensagens;
  EXPECT_EQ(contadores.beneficiariosAceitos, beneficiarios);
}

// Generates the stored declaration, analyses its text and packs it as a
// delivery file; answers the unpacked text (header record first), and what
// the declaration held in antes.
fs::path Entrega(Origem& origem, const fs::path& guarda, int beneficiarios, Conteudo& antes) {
  const fs::path entregue = guarda / "Entregue.txt";
  const std::string ano = origem.d.vesk.ObtemAnoCalendario();
  EXPECT_EQ(origem.Gera(beneficiarios), 0) << origem.d.bancos.dialogos.texts().join("|").toStdString();
  const fs::path dados = origem.d.bancos.Dados();
  // The generated text, analysed as an outside text would be.
  const fs::path texto = dados / "Analisado.txt";
  fs::rename(origem.Texto(), texto);
  fs::remove_all(origem.Programa() / "Declaracoes Gravadas OZT");
  TArquivoVesk driver;
  Analisa(driver, texto, origem.d.vesk, beneficiarios);
  // Its delivery file, unpacked: the header record, then the text.
  std::string resultado, nome = texto.string();
  Medidor compactacao;
  const bool cancelar = false;
  EXPECT_EQ(
      driver.GeraDeclaracaoAnalisada(resultado, nome, false, 'C', "C:\\QUALQUER", cancelar, &compactacao, "DF"), 0)
      << origem.d.bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(DescomprimirVesk(resultado.c_str(), "C:\\SAIDA", nullptr), 1);
  fs::copy_file(platform::resolveNoCase(origem.Programa() / "SAIDA" / "Declar.txt"), entregue);
  const std::string conteudo = testsupport::readFile(entregue);
  EXPECT_TRUE(conteudo.starts_with("VESK    2010" + ano));
  EXPECT_TRUE(conteudo.ends_with(testsupport::readFile(texto)));
  antes = Le();
  return entregue;
}

// Imports the delivered text into the catalogued target and into one the
// import creates: no message, the counters expected, everything equal.
void ImportaDeVolta(const fs::path& entregue, const std::string& ano, std::uint8_t natureza, const Conteudo& antes,
                    const TContadoresImportacao& esperado) {
  for (const bool catalogada : {true, false}) {
    SCOPED_TRACE(catalogada ? "into the catalogued declaration" : "creating the declaration (staged items)");
    Destino destino(catalogada, ano, natureza);
    ASSERT_EQ(destino.Importa(entregue, true), 0) << destino.mensagens;
    EXPECT_EQ(destino.mensagens, "");
    EXPECT_EQ(destino.contadores, esperado);
    const Conteudo depois = Le();
    ASSERT_EQ(depois.itens.size(), antes.itens.size());
    for (std::size_t i = 0; i < antes.itens.size(); ++i) EXPECT_EQ(depois.itens[i], antes.itens[i]) << "item " << i;
    EXPECT_EQ(depois.fontes, antes.fontes);
    EXPECT_EQ(depois.resumos, antes.resumos);
  }
}

} // namespace

// Items of four codes in the declarant's source, one with every series of
// its month grid, the suspended series, deposits and both compensations; a
// fund with two codes; a court process with two beneficiaries. Each
// beneficiary has a name of its own.
TEST(ImportacaoArquivoIdaVolta, EveryItemBeneficiarySourceAndAmountComesBackThroughTheDeliveryFile) {
  testsupport::TempDir guarda;
  fs::path entregue;
  Conteudo antes;
  {
    Origem origem("2009", 3);
    origem.Grava("0561", Cpf(1), "ANA PAULA SOUZA",
                 {{"I", 1, 500000}, {"T", 1, 40000}, {"O", 1, 55000}, {"P", 2, 12000}, {"E", 3, 18959},
                  {"A", 4, 30000}, {"I", 2, 500000}, {"T", 2, 40000}, {"I", 13, 500000}, {"T", 13, 41000},
                  {"O", 13, 55000}, {"si", 5, 200000}, {"so", 5, 22000}, {"sd", 5, 22000}, {"n", 5, 15000},
                  {"j", 6, 9000}, {"ca", 7, 3000}, {"cp", 8, 2500}});
    origem.Grava("0561", Cpf(2), "BRUNO COSTA", {{"I", 2, 250000}, {"T", 2, 10000}});
    origem.Grava("0588", Cpf(3), "CARLOS LIMA", {{"I", 12, 80000}, {"T", 12, 12000}});
    origem.Grava("3208", Cpf(2), "BRUNO COSTA", {{"I", 3, 300000}, {"T", 3, 9000}});
    origem.Grava("1708", testsupport::kEmpresa, "SERVICOS TECNICOS LTDA", {{"I", 4, 800000}, {"T", 4, 12000}});
    auto fundo = origem.Fonte(0, kFundo, "FUNDO DE ACOES");
    origem.Grava("6800", Cpf(4), "DANIELA ROCHA", {{"I", 5, 400000}, {"T", 5, 60000}}, fundo.get());
    origem.Grava("6813", Cpf(6), "FABIO MELO", {{"I", 9, 70000}, {"T", 9, 10500}}, fundo.get());
    auto processo = origem.Fonte(1, kProcesso, "");
    origem.Grava("5936", Cpf(5), "EDUARDO NUNES", {{"I", 6, 200000}, {"T", 6, 30000}, {"O", 6, 22000}},
                 processo.get());
    origem.Grava("5936", Cpf(7), "GABRIELA REIS", {{"I", 10, 100000}, {"T", 10, 1500}}, processo.get());
    entregue = Entrega(origem, guarda.path(), 9, antes);
  }
  ASSERT_EQ(antes.itens.size(), 9u);
  TContadoresImportacao esperado;
  esperado.declaracoes = 1;
  esperado.beneficiariosIncluidos = 9;
  esperado.fontesIncluidas = 1;
  esperado.advogadosIncluidos = 1;
  ImportaDeVolta(entregue, "2009", 3, antes, esperado);
}

// Two lawyers, a law firm (CNPJ) and a lawyer in person (CPF), each with
// beneficiaries under both court codes: each code closes with its totals
// line, which leaves no source current, so the next code's beneficiaries
// find their lawyer again by the number on their lines.
TEST(ImportacaoArquivoIdaVolta, LawyerFormCourtAnnexComesBackWithItsSourcesAndTotals) {
  testsupport::TempDir guarda;
  fs::path entregue;
  Conteudo antes;
  {
    Origem origem("2005", 0);
    auto escritorio = origem.Fonte(1, kEscritorio, "ADVOGADOS ASSOCIADOS", 255);
    origem.Grava("5928", Cpf(11), "HELENA PRADO", {{"I", 3, 150000}, {"T", 3, 4500}}, escritorio.get(),
                 {"0001234", "2", "RECIFE"});
    origem.Grava("5928", testsupport::kEmpresa, "SERVICOS TECNICOS LTDA", {{"I", 4, 90000}, {"T", 4, 1350}},
                 escritorio.get(), {"0001235", "2", "RECIFE"});
    origem.Grava("5936", Cpf(12), "IGOR MATOS", {{"I", 5, 210000}, {"T", 5, 6300}, {"D", 5, 12000}},
                 escritorio.get(), {"0009876", "14", "OLINDA"});
    auto advogado = origem.Fonte(1, Cpf(20), "JULIA ADVOGADA", 255);
    origem.Grava("5928", Cpf(13), "KARINA LOPES", {{"I", 6, 120000}, {"T", 6, 3600}}, advogado.get(),
                 {"0004444", "1", "NATAL"});
    origem.Grava("5936", Cpf(14), "LUCAS MOURA", {{"I", 7, 330000}, {"T", 7, 9900}}, advogado.get(),
                 {"0005555", "3", "NATAL"});
    origem.Grava("5936", Cpf(15), "MARIA NEVES", {{"I", 8, 80000}, {"T", 8, 2400}}, advogado.get(),
                 {"0005556", "3", "NATAL"});
    entregue = Entrega(origem, guarda.path(), 6, antes);
  }
  ASSERT_EQ(antes.itens.size(), 6u);
  ASSERT_EQ(antes.resumos.size(), 3u);  // the declarant's own source and the two lawyers
  // Each lawyer's totals are the sums of its items (and come back equal).
  auto totais = [&](const char* numero) {
    for (const Linha& r : antes.resumos)
      if (r.at("F_NR") == numero)
        return std::vector<std::string>{r.at("TOT_BENEF"), r.at("TOT_REND"), r.at("TOT_DED"), r.at("TOT_IRRF")};
    return std::vector<std::string>{};
  };
  EXPECT_EQ(totais("114447770001"), (std::vector<std::string>{"3", "4500.0000", "120.0000", "121.5000"}));
  EXPECT_EQ(totais("100000020"), (std::vector<std::string>{"3", "5300.0000", "0.0000", "159.0000"}));
  TContadoresImportacao esperado;
  esperado.declaracoes = 1;
  esperado.beneficiariosIncluidos = 6;
  esperado.advogadosIncluidos = 2;
  ImportaDeVolta(entregue, "2005", 0, antes, esperado);
}
