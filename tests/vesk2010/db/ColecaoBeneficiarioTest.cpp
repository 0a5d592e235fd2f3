// The beneficiary collection on a real declaration database: the list mode
// in both orders, the paged cursor mode walked both ways across page
// boundaries, jumps, and walks that a hard commit interrupts.

#include "ItensVesk.h"
#include "vesk2010/model/beneficiarios/ColecaoBeneficiario.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vesk;
using testsupport::Cpf;
using testsupport::DeclaracaoItens;

namespace {

std::string Cnpj(int n) {
  std::string base = std::to_string(20000000 + n) + "0001";
  return base + TNi::CalculaDVCnpj(base);
}

// A key as the collection walks them: kind and number without check digits.
struct Chave {
  std::string tipo, numero, nome;
  bool operator<(const Chave& o) const { return std::tie(tipo, numero) < std::tie(o.tipo, o.numero); }
};

// A stored declaration whose beneficiaries are written straight into its
// tables: persons and companies, names in the reverse order of the numbers.
struct Declaracao : DeclaracaoItens {
  explicit Declaracao(int pessoas = 0, int empresas = 0, int contados = -1) : DeclaracaoItens("2009") {
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumos();  // connects the declaration's database
    std::vector<std::string> comandos;
    int ordem = pessoas + empresas;
    auto inclui = [&](const char* tipo, const std::string& numero) {
      const std::string nome = "NOME " + std::to_string(1000 + ordem--);
      chaves.push_back({tipo, numero, nome});
      comandos.push_back(std::string("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('") + tipo +
                         "', '" + numero + "', '" + nome + "')");
    };
    for (int i = 1; i <= pessoas; ++i) inclui("1", Cpf(i).substr(0, 9));
    for (int i = 1; i <= empresas; ++i) inclui("2", Cnpj(i).substr(0, 12));
    comandos.push_back("UPDATE OR INSERT INTO RESUMOS (E_FONTE_DK, OK, TOT_BENEF) VALUES (1, 1, " +
                       std::to_string(contados < 0 ? pessoas + empresas : contados) + ") MATCHING (E_FONTE_DK)");
    Executa(comandos);
    std::sort(chaves.begin(), chaves.end());
  }

  static void Executa(const std::vector<std::string>& comandos) {
    platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
    for (const std::string& c : comandos) {
      platform::fb::Query q(&t);
      q.setSql(c);
      q.execute();
    }
    t.commit();
  }

  // A hard commit of the transaction every collection of the declaration
  // shares, as the item collection's list mode makes when it is freed.
  void ConfirmaTudo() { vesk.TransacaoColecoes()->commit(); }

  TColecaoVesk catalogo;
  std::vector<Chave> chaves;  // in (kind, number) order
};

Chave Le(const TBeneficiarioVesk& b) {
  return {b.TipoNi() == TiposNi::Cpf ? "1" : "2", b.ObtemNiSemDV(), b.Nome.ObtemTexto()};
}

std::vector<std::string> Numeros(const std::vector<Chave>& v) {
  std::vector<std::string> r;
  for (const Chave& c : v) r.push_back(c.tipo + c.numero);
  return r;
}

// Every beneficiary of a forward walk; a hard commit after the given
// positions.
std::vector<Chave> Avanca(Declaracao& d, TColecaoBeneficiario& col, std::vector<std::size_t> commits = {}) {
  std::vector<Chave> lidos;
  TBeneficiarioVesk b(&d.vesk);
  col.CarregaPrimeiro(b);
  while (true) {
    lidos.push_back(Le(b));
    if (std::find(commits.begin(), commits.end(), lidos.size()) != commits.end()) d.ConfirmaTudo();
    if (col.NoFim() || lidos.size() > d.chaves.size() + 5) break;
    col.CarregaProximo(b);
    if (col.NoFim() && Le(b).numero == lidos.back().numero) break;  // stood on the last one
  }
  return lidos;
}

} // namespace

TEST(ColecaoBeneficiario, ListModeWalksEveryoneByNumberOrByName) {
  Declaracao d(130, 45);
  TColecaoBeneficiario col(d.vesk);
  col.DefineModoLista(true);
  EXPECT_EQ(Numeros(Avanca(d, col)), Numeros(d.chaves));
  EXPECT_TRUE(col.NoFim());

  // Anterior in list mode changes nothing.
  TBeneficiarioVesk b(&d.vesk);
  col.CarregaPrimeiro(b);
  col.CarregaProximo(b);
  const Chave segundo = Le(b);
  col.CarregaAnterior(b);
  EXPECT_EQ(Le(b).numero, segundo.numero);

  col.DefineOrdem(1);
  col.DefineModoLista(true);
  std::vector<Chave> porNome = d.chaves;
  std::sort(porNome.begin(), porNome.end(), [](const Chave& a, const Chave& c) { return a.nome < c.nome; });
  const std::vector<Chave> lidos = Avanca(d, col);
  EXPECT_EQ(Numeros(lidos), Numeros(porNome));
  EXPECT_EQ(lidos.front().nome, "NOME 1001");
}

TEST(ColecaoBeneficiario, CursorModePagesBothWaysAcrossPageBoundaries) {
  Declaracao d(130, 120);  // 250: three pages forward
  TColecaoBeneficiario col(d.vesk);
  col.DefineModoLista(false);
  EXPECT_EQ(Numeros(Avanca(d, col)), Numeros(d.chaves));
  EXPECT_TRUE(col.NoFim());

  // Back from the last one to the first.
  TBeneficiarioVesk b(&d.vesk);
  col.CarregaUltimo(b);
  std::vector<Chave> atras{Le(b)};
  while (!col.NoInicio() && atras.size() <= d.chaves.size()) {
    col.CarregaAnterior(b);
    if (col.NoInicio() && Le(b).numero == atras.back().numero) break;  // stood on the first one
    atras.push_back(Le(b));
  }
  std::reverse(atras.begin(), atras.end());
  EXPECT_EQ(Numeros(atras), Numeros(d.chaves));
  EXPECT_EQ(atras.front().nome, d.chaves.front().nome);

  // Proximo with no current beneficiary starts at the first one; Anterior
  // goes to the last one.
  TColecaoBeneficiario primeira(d.vesk);
  primeira.DefineModoLista(false);
  TBeneficiarioVesk p(&d.vesk);
  primeira.CarregaProximo(p);
  EXPECT_EQ(Le(p).numero, d.chaves.front().numero);
  TColecaoBeneficiario outra(d.vesk);
  outra.DefineModoLista(false);
  TBeneficiarioVesk c(&d.vesk);
  outra.CarregaAnterior(c);
  EXPECT_EQ(Le(c).numero, d.chaves.back().numero);
}

TEST(ColecaoBeneficiario, AHardCommitNeverSendsAWalkBackToTheStart) {
  Declaracao d(130, 120);
  {
    SCOPED_TRACE("list mode");
    TColecaoBeneficiario col(d.vesk);
    col.DefineModoLista(true);
    EXPECT_EQ(Numeros(Avanca(d, col, {1, 99, 100, 180})), Numeros(d.chaves));
  }
  {
    SCOPED_TRACE("cursor mode, forward");
    TColecaoBeneficiario col(d.vesk);
    col.DefineModoLista(false);
    EXPECT_EQ(Numeros(Avanca(d, col, {50, 100, 101, 200})), Numeros(d.chaves));
  }
  {
    SCOPED_TRACE("cursor mode, backward and current");
    TColecaoBeneficiario col(d.vesk);
    col.DefineModoLista(false);
    TBeneficiarioVesk b(&d.vesk);
    col.CarregaUltimo(b);
    for (int i = 0; i < 120; ++i) col.CarregaAnterior(b);
    ASSERT_EQ(Le(b).numero, d.chaves[129].numero);
    d.ConfirmaTudo();
    col.CarregaAnterior(b);
    EXPECT_EQ(Le(b).numero, d.chaves[128].numero);
    d.ConfirmaTudo();
    TBeneficiarioVesk atual(&d.vesk);
    col.CarregaAtual(atual);
    EXPECT_EQ(Le(atual).numero, d.chaves[128].numero);
    col.CarregaProximo(b);
    EXPECT_EQ(Le(b).numero, d.chaves[129].numero);
  }
}

TEST(ColecaoBeneficiario, LocateLoadsOrEmptiesTheName) {
  Declaracao d(3, 2);
  TColecaoBeneficiario col(d.vesk);
  col.DefineModoLista(false);
  TBeneficiarioVesk b(&d.vesk);
  b.AtribuiNi(Cpf(2));
  EXPECT_TRUE(col.Localiza(b));
  EXPECT_EQ(b.Nome.ObtemTexto(), d.chaves[1].nome);
  // The walk goes on from the located one.
  col.CarregaProximo(b);
  EXPECT_EQ(Le(b).numero, d.chaves[2].numero);

  TBeneficiarioVesk x(&d.vesk);
  x.AtribuiNi(Cpf(77));
  x.Nome.AtribuiTexto("JOSE DA SILVA");
  EXPECT_FALSE(col.Localiza(x));
  EXPECT_TRUE(x.Nome.ObtemTexto().empty());
  EXPECT_EQ(x.ObtemNi(), Cpf(77));
}

TEST(ColecaoBeneficiario, EmptyDeclarationAndRowsTheTotalsDoNotCount) {
  for (bool lista : {true, false}) {
    SCOPED_TRACE(lista ? "list mode" : "cursor mode");
    Declaracao vazia;
    TColecaoBeneficiario col(vazia.vesk);
    col.DefineModoLista(lista);
    TBeneficiarioVesk b(&vazia.vesk);
    b.AtribuiNi(Cpf(5));
    col.CarregaPrimeiro(b);
    EXPECT_EQ(b.ObtemNi(), Cpf(5));  // untouched
    EXPECT_TRUE(col.NoInicio());
    EXPECT_TRUE(col.NoFim());
  }
  Declaracao semContagem(2, 0, 0);
  TColecaoBeneficiario col(semContagem.vesk);
  col.DefineModoLista(false);
  TBeneficiarioVesk b(&semContagem.vesk);
  b.AtribuiNi(Cpf(5));
  col.CarregaPrimeiro(b);
  EXPECT_TRUE(b.ObtemNi().empty());  // cleared, not loaded
}
