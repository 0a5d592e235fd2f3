// The whole-declaration check on small declarations stored in real
// databases: the rows it lists, the counters and its answer, for a clean
// declaration, each rule of a declaration without items, an item error after
// a hidden warning, fund and court annexes with errors, the SCP indication
// and an interruption mid-run.

#include "ItensVesk.h"
#include "platform/text/Cp1252.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/verificacao/VerificaDeclaracao.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using testsupport::Cpf;
using testsupport::DeclaracaoItens;
using testsupport::R;

namespace {

constexpr const char* kFundo = "44556677000186";
constexpr const char* kRaizFundoFilial = "44556677000267";
constexpr const char* kEscritorio = "11222333000181";

std::string u(const std::string& cp1252) { return platform::cp1252ToQString(cp1252).toStdString(); }

// The pending-issues list as the frame uses it, recording the counter
// refreshes; a hook may stop the run when a row comes in.
class Quadro : public ListaPendencias {
public:
  Quadro() { SetaModoJanela(true); }
  void MostraVerificados(int n) override {
    verificados.push_back(n);
    ListaPendencias::MostraVerificados(n);
  }
  std::vector<std::string> Textos() const {
    std::vector<std::string> r;
    for (const LinhaPendencia& l : Linhas()) r.push_back(u(l.descricao));
    return r;
  }
  std::vector<int> verificados;
  std::function<void(Quadro&)> aoAtualizar;

protected:
  void Atualiza() override {
    if (aoAtualizar) aoAtualizar(*this);
  }
};

// A listed message row: kind ("01" error, "00" warning) and its text.
std::string Msg(const char* tipo, std::uint16_t numero, const std::string& argumentos = {}) {
  return tipo + u(TErro::FormataMensagem(numero, argumentos));
}

// Rows compare exactly, except "01*" and "00*", which stand for any error or
// warning row (the item checks' own messages).
void ComparaLinhas(const std::vector<std::string>& obtidas, const std::vector<std::string>& esperadas) {
  bool iguais = obtidas.size() == esperadas.size();
  for (std::size_t i = 0; iguais && i < obtidas.size(); ++i) {
    const std::string& e = esperadas[i];
    iguais = (e == "01*" || e == "00*") ? obtidas[i].rfind(e.substr(0, 2), 0) == 0 : obtidas[i] == e;
  }
  if (!iguais) {
    std::string texto = "rows:\n";
    for (const std::string& l : obtidas) texto += "  [" + l + "]\n";
    texto += "expected:\n";
    for (const std::string& l : esperadas) texto += "  [" + l + "]\n";
    ADD_FAILURE() << texto;
  }
}

// The first rows only.
void ComparaInicio(std::vector<std::string> obtidas, const std::vector<std::string>& esperadas) {
  obtidas.resize(std::min(obtidas.size(), esperadas.size()));
  ComparaLinhas(obtidas, esperadas);
}

const std::vector<std::string> kCabecalhoLimpo = {
    "20Identificação do declarante", "", "20Responsável pelo preenchimento da declaração", "",
    "20Responsável perante o CNPJ", ""};

// A stored legal-entity declaration with a clean header.
struct Declaracao : DeclaracaoItens {
  explicit Declaracao(const char* ano = "2009", const char* tipo = "O") : DeclaracaoItens(ano) {
    testsupport::Identifica(vesk, "EMPRESA", tipo);
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();
    vesk.ObtemResumoTotal().Zera();
  }

  // An item of the declarant (or of an annex source) with income and tax in
  // January; no values at all when renda is 0.
  void Item(const char* codigo, const std::string& ni, std::int64_t renda = 100, TVeskAnexo* fonte = nullptr) {
    TColecaoVeskItem col(vesk, fonte ? *fonte : vesk);
    col.DefineModoLista(0);
    // Loaded as a file would bring it: a number the annex refuses is kept.
    auto item = TVeskItem::Create(vesk, fonte ? *fonte : vesk);
    item->Beneficiario().CarregaNi(ni);
    item->Beneficiario().Nome.CarregaNome(ni.size() == 11 ? "JOSE DA SILVA" : "EMPRESA LTDA");
    Recodifica(*item, codigo);
    item->Rendimentos().Rendimento(1).AtribuiValor(renda * R);
    item->Rendimentos().ImpostoRetido(1).AtribuiValor(renda * R / 10);
    ASSERT_TRUE(TColecaoVeskItem::Gravado(col.GravaItem(*item))) << codigo << " " << ni;
  }

  // A stored annex source (the number loaded leniently, so that a faulty
  // process number can be stored as a file would bring it).
  std::unique_ptr<TAnexoFC> Fonte(std::int16_t tipo, const char* ni, const char* nome) {
    auto f = std::make_unique<TAnexoFC>(vesk, tipo);
    f->ObtemContribuinte().DefineTipoFonte(tipo);
    f->ObtemContribuinte().CarregaNi(ni);
    f->ObtemContribuinte().Nome.CarregaNome(nome);
    ObtemAnexos(vesk).Grava(*f);
    LiberaAnexos(vesk);
    return f;
  }

  bool Verifica(Quadro& q) {
    int contador = 0;
    const bool r = VerificaDeclaracao(vesk, q, contador);
    EXPECT_TRUE(q.Concluida());
    EXPECT_EQ(vesk.TipoAnexo, 1);
    return r;
  }

  TColecaoVesk catalogo;
};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

} // namespace

TEST(VerificaDeclaracao, CleanDeclarationListsOnlyEmptySectionsAndAnswersTrue) {
  Declaracao d;
  d.Item("0561", Cpf(1));
  Quadro q;
  EXPECT_TRUE(d.Verifica(q));
  ComparaLinhas(q.Textos(), kCabecalhoLimpo + std::vector<std::string>{"20Beneficiários", ""});
  EXPECT_EQ(q.QtdErros(), 0);
  EXPECT_EQ(q.QtdAvisos(), 0);
  EXPECT_EQ(q.verificados, std::vector<int>{1});
}

TEST(VerificaDeclaracao, DeclarationsWithoutItems) {
  struct Caso {
    const char* nome;
    const char* ano;
    const char* tipo;
    std::uint8_t fundos, judicial;
    bool comFundo, comProcesso;
    std::vector<std::string> declarante;     // messages of the declarant's section
    std::vector<std::string> beneficiarios;  // rows of the beneficiaries' section, before its empty row
    bool resposta;
  };
  const std::string s152 = Msg("01", 152), a152 = Msg("00", 152);
  const Caso casos[] = {
      {"original, no flags", "2009", "O", 0, 0, false, false, {}, {"10Beneficiários", s152}, false},
      {"rectifying, no flags", "2009", "R", 0, 0, false, false, {}, {"10Beneficiários", a152}, true},
      {"fund administrator without fund annexes (a court annex exists)", "2009", "O", 1, 0, false, true,
       {Msg("00", 70)}, {"10Beneficiários", Msg("00", 154)}, true},
      {"fund administrator without any annex", "2009", "O", 1, 0, false, false, {Msg("00", 70)},
       {"10Beneficiários", s152}, false},
      {"fund administrator with a fund, rectifying", "2009", "R", 1, 0, true, false, {},
       {"10Beneficiários", Msg("00", 154)}, false /* the fund has no items */},
      {"court depositary without court annexes, 2009", "2009", "O", 0, 1, false, false, {Msg("01", 323)},
       {"10Beneficiários", s152}, false},
      {"court depositary without court annexes, 2005", "2005", "O", 0, 1, false, false, {Msg("01", 242)},
       {"10Beneficiários", s152}, false},
      {"only court annexes: no beneficiaries title at all", "2009", "O", 0, 1, false, true, {}, {},
       false /* the process has no items */},
      {"a year before 2004 (loaded from a file)", "2003", "O", 0, 0, false, false, {"01*" /* the year's own check */},
       {"10Beneficiários", Msg("01", 153)}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const bool anoAntigo = std::string(c.ano) < "2004";
    Declaracao d(anoAntigo ? "2009" : c.ano, c.tipo);
    if (anoAntigo) d.vesk.CarregaAnoCalendario(c.ano);
    d.vesk.DefineAdministradorFundos(c.fundos);
    d.vesk.DefineDepositarioJudicial(c.judicial);
    if (c.comFundo) d.Fonte(0, kFundo, "FUNDO DE ACOES");
    if (c.comProcesso) d.Fonte(1, "20090012345670001", "");
    Quadro q;
    const bool resposta = d.Verifica(q);
    std::vector<std::string> esperadas;
    if (c.declarante.empty())
      esperadas = {"20Identificação do declarante", ""};
    else
      esperadas = std::vector<std::string>{"10Identificação do declarante"} + c.declarante + std::vector<std::string>{""};
    esperadas = esperadas + std::vector<std::string>(kCabecalhoLimpo.begin() + 2, kCabecalhoLimpo.end()) +
                c.beneficiarios + std::vector<std::string>{""};
    // The annex passes that follow are checked elsewhere.
    ComparaInicio(q.Textos(), esperadas);
    EXPECT_EQ(resposta, c.resposta);
  }
}

TEST(VerificaDeclaracao, AnItemErrorAfterAHiddenWarningIsListedAndCounted) {
  Declaracao d;
  d.Item("0561", Cpf(1), 150000);  // warning 102 only: income above 100,000 in a month
  d.Item("0561", Cpf(2), 0);       // an item without values: an error
  Quadro q;
  q.SetaMostraAvisos(false);
  EXPECT_FALSE(d.Verifica(q));
  ComparaLinhas(q.Textos(), kCabecalhoLimpo + std::vector<std::string>{"10Beneficiários", "01*", ""});
  EXPECT_EQ(q.QtdAvisos(), 1);
  EXPECT_EQ(q.QtdErros(), 1);
  EXPECT_EQ(q.verificados, (std::vector<int>{1, 2, 2}));

  // The same declaration with the warnings shown.
  Quadro todos;
  EXPECT_FALSE(d.Verifica(todos));
  ComparaLinhas(todos.Textos(), kCabecalhoLimpo + std::vector<std::string>{"10Beneficiários", "00*", "01*", ""});
}

TEST(VerificaDeclaracao, FundAnnexesWithErrors) {
  Declaracao d;
  d.Item("0561", Cpf(1));
  d.vesk.DefineAdministradorFundos(1);
  d.Fonte(0, kEscritorio, "FUNDO SEM COTISTAS");
  auto fundo = d.Fonte(0, kFundo, "FUNDO DE ACOES");
  d.Item("0561", Cpf(3), 100, fundo.get());
  d.Item("6800", kRaizFundoFilial, 100, fundo.get());  // paid to the fund's own root
  Quadro q;
  EXPECT_FALSE(d.Verifica(q));
  const std::string fundoId = "Identificação do Fundo ou Clube de Investimento";
  ComparaInicio(q.Textos(), kCabecalhoLimpo + std::vector<std::string>{
                                                  "20Beneficiários", "",
                                                  // ordered by kind and number: the second fund first
                                                  "0911.222.333/0001-81     FUNDO SEM COTISTAS     Fundos ou Clubes de Investimentos",
                                                  "20" + fundoId, "", "10Beneficiários", Msg("01", 151), "",
                                                  "0944.556.677/0001-86     FUNDO DE ACOES     Fundos ou Clubes de Investimentos",
                                                  "20" + fundoId, "", "10Beneficiários do Fundo ou Clube de Investimento"});
  const std::vector<std::string> linhas = q.Textos();
  ASSERT_FALSE(linhas.empty());
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), Msg("01", 251, "44.556.677/0002-67")), linhas.end());
  EXPECT_EQ(linhas.back(), "");
  EXPECT_EQ(q.verificados.back(), 3);  // items of every source count
}

TEST(VerificaDeclaracao, CourtAnnexWithErrors) {
  Declaracao d;
  d.Item("0561", Cpf(1));
  d.vesk.DefineDepositarioJudicial(1);
  // A process number with a forbidden character and more letters than
  // digits, no lawyer, and items under both courts' codes.
  auto processo = d.Fonte(1, "ABCDEFGHIJ*12345", "");
  d.Item("5928", Cpf(4), 100, processo.get());
  d.Item("5936", Cpf(5), 100, processo.get());
  Quadro q;
  EXPECT_FALSE(d.Verifica(q));
  const std::vector<std::string> linhas = q.Textos();
  ComparaInicio(linhas, kCabecalhoLimpo + std::vector<std::string>{
                                              "20Beneficiários", "", "11ABCDEFGHIJ*12345     Processo",
                                              // the number's own check, then the process rules
                                              "10Identificação do Processo", Msg("01", 337, "ABCDEFGHIJ*12345"), Msg("00", 336),
                                              Msg("01", 337), Msg("01", 338, "ABCDEFGHIJ*12345"), "",
                                              "10Beneficiários do Processo"});
  // The second code differs from the first one, a federal court's.
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), Msg("01", 343)), linhas.end());
  EXPECT_EQ(std::find(linhas.begin(), linhas.end(), Msg("01", 344)), linhas.end());
  EXPECT_EQ(linhas.back(), "");
}

TEST(VerificaDeclaracao, LawyerSourceBefore2006HasNoProcessChecks) {
  Declaracao d("2005");
  d.Item("0561", Cpf(1));
  d.vesk.DefineDepositarioJudicial(1);
  d.Fonte(1, kEscritorio, "ESCRITORIO DE ADVOCACIA");
  Quadro q;
  EXPECT_FALSE(d.Verifica(q));
  ComparaLinhas(q.Textos(), kCabecalhoLimpo + std::vector<std::string>{
                                                  "20Beneficiários", "",
                                                  "1111.222.333/0001-81     ESCRITORIO DE ADVOCACIA     Advogado",
                                                  "20Identificação do Advogado", "", "10Beneficiários",
                                                  Msg("01", 234), ""});
}

TEST(VerificaDeclaracao, ScpIndicationWithoutAnItemPaidToTheDeclarant) {
  {
    SCOPED_TRACE("generation wizard");
    Declaracao d;
    d.Item("0561", Cpf(1));
    d.vesk.DefineScp(true);
    Quadro q;
    q.SetaModoJanela(false);
    EXPECT_TRUE(d.Verifica(q));
    ComparaLinhas(q.Textos(), kCabecalhoLimpo + std::vector<std::string>{"20Beneficiários", "", Msg("00", 352)});
    EXPECT_FALSE(d.vesk.ObtemScp());
  }
  {
    SCOPED_TRACE("pending-issues window");
    Declaracao d;
    d.Item("0561", Cpf(1));
    d.vesk.DefineScp(true);
    Quadro q;
    EXPECT_TRUE(d.Verifica(q));
    ComparaLinhas(q.Textos(), kCabecalhoLimpo + std::vector<std::string>{"20Beneficiários", ""});
    EXPECT_TRUE(d.vesk.ObtemScp());
    d.vesk.DefineScp(false);
  }
}

TEST(VerificaDeclaracao, ScpIndicationConfirmedByAnItemPaidToTheDeclarant) {
  Declaracao d;
  d.vesk.AtribuiNatureza(d.vesk.EntradaNatureza(0));
  d.Item("0561", Cpf(1));
  d.Item("0924", testsupport::kDeclarante);
  d.vesk.DefineScp(true);
  Quadro q;
  q.SetaModoJanela(false);
  EXPECT_TRUE(d.Verifica(q));
  // That item's 345 is not listed, and the indication stays.
  ComparaLinhas(q.Textos(), kCabecalhoLimpo + std::vector<std::string>{"20Beneficiários", ""});
  EXPECT_TRUE(d.vesk.ObtemScp());
  d.vesk.DefineScp(false);
}

TEST(VerificaDeclaracao, StopMidRunEndsTheLoopsAndAddsNoEmptyDeclarationMessages) {
  Declaracao d;
  d.Item("0561", Cpf(1), 0);
  d.Item("0561", Cpf(2), 0);
  d.Item("0561", Cpf(3), 0);
  d.vesk.DefineAdministradorFundos(1);
  d.Fonte(0, kFundo, "FUNDO DE ACOES");
  Quadro q;
  // The Stop button pressed while the first error row is shown.
  q.aoAtualizar = [](Quadro& quadro) {
    if (!quadro.Linhas().empty() && quadro.Linhas().back().descricao.rfind("01", 0) == 0)
      quadro.SetaInterrompida(true);
  };
  int contador = 0;
  EXPECT_FALSE(VerificaDeclaracao(d.vesk, q, contador));
  EXPECT_EQ(contador, 1);
  ComparaLinhas(q.Textos(), kCabecalhoLimpo + std::vector<std::string>{"10Beneficiários", "01*", ""});
  EXPECT_TRUE(q.Concluida());
}

TEST(VerificaDeclaracao, CheckedCounterRefreshesEveryHundredItemsAndOnMessages) {
  Declaracao d;
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineModoLista(0);
    for (int i = 1; i <= 250; ++i) {
      auto item = d.DeclaracaoItens::Item("0561", Cpf(i).c_str());
      item->DefineVeskItemDk({});
      // One item without values: a message after item 150.
      if (i != 150) item->Rendimentos().Rendimento(1).AtribuiValor(100 * R);
      ASSERT_TRUE(TColecaoVeskItem::Gravado(col.GravaItem(*item)));
    }
  }
  Quadro q;
  int contador = 7;  // items checked before, in the same run
  EXPECT_FALSE(VerificaDeclaracao(d.vesk, q, contador));
  EXPECT_EQ(contador, 257);
  EXPECT_EQ(q.verificados, (std::vector<int>{107, 157, 207, 257}));

  // Checked again in the same run: the errors of the first pass keep the
  // answer false.
  const int erros = q.QtdErros();
  EXPECT_FALSE(VerificaDeclaracao(d.vesk, q, contador));
  EXPECT_EQ(q.QtdErros(), 2 * erros);
}
