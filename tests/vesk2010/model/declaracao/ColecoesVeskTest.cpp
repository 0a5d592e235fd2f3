#include "vesk2010/model/declaracao/ColecoesVesk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using vesk::TColecoesVesk;

namespace {

std::vector<std::string> liberadas;

template <int N>
struct Colecao {
  explicit Colecao(int v) : valor(v) {}
  ~Colecao() { liberadas.push_back("C" + std::to_string(N)); }
  int valor;
};

} // namespace

TEST(ColecoesVesk, OneCollectionPerTypeMadeOnFirstUseAndFreedNewestFirst) {
  liberadas.clear();
  {
    TColecoesVesk colecoes;
    EXPECT_EQ(colecoes.Existente<Colecao<1>>(), nullptr);
    auto& a = colecoes.Obtem<Colecao<1>>(10);
    auto& b = colecoes.Obtem<Colecao<2>>(20);
    EXPECT_EQ(&colecoes.Obtem<Colecao<1>>(99), &a);  // made once; later arguments are not used
    EXPECT_EQ(a.valor, 10);
    EXPECT_EQ(colecoes.Existente<Colecao<2>>(), &b);
    colecoes.Obtem<Colecao<3>>(30);

    colecoes.LiberaUma<Colecao<2>>();
    EXPECT_EQ(liberadas, std::vector<std::string>{"C2"});
    EXPECT_EQ(colecoes.Existente<Colecao<2>>(), nullptr);
    EXPECT_EQ(colecoes.Obtem<Colecao<2>>(21).valor, 21);  // made again on next use
    liberadas.clear();
  }
  EXPECT_EQ(liberadas, (std::vector<std::string>{"C2", "C3", "C1"}));
}

TEST(ColecoesVesk, OwnCollectionsAreOnePerOwnerAndGoWithTheOwnerOrWithAll) {
  using vesk::TVinculoColecoes;
  liberadas.clear();
  {
    TColecoesVesk colecoes;
    auto primeira = std::make_unique<TVinculoColecoes>();
    TVinculoColecoes segunda;
    auto& da1 = colecoes.ObtemDe<Colecao<1>>(*primeira, 1);
    auto& da2 = colecoes.ObtemDe<Colecao<1>>(segunda, 2);
    auto& geral = colecoes.Obtem<Colecao<1>>(3);
    EXPECT_NE(&da1, &da2);
    EXPECT_NE(&geral, &da1);
    EXPECT_EQ(&colecoes.ObtemDe<Colecao<1>>(*primeira, 99), &da1);
    EXPECT_EQ(colecoes.Existente<Colecao<1>>(), &geral);  // the by-type one is apart
    EXPECT_EQ(colecoes.ExistenteDe<Colecao<1>>(segunda), &da2);
    colecoes.ObtemDe<Colecao<2>>(*primeira, 4);

    primeira.reset();  // an owner takes its own collections along, newest first
    EXPECT_EQ(liberadas, (std::vector<std::string>{"C2", "C1"}));
    EXPECT_EQ(colecoes.ExistenteDe<Colecao<1>>(segunda), &da2);
    EXPECT_EQ(colecoes.Existente<Colecao<1>>(), &geral);

    segunda.Libera();
    EXPECT_EQ(colecoes.ExistenteDe<Colecao<1>>(segunda), nullptr);
    EXPECT_EQ(colecoes.ObtemDe<Colecao<1>>(segunda, 5).valor, 5);  // made again on next use
    liberadas.clear();
    colecoes.Libera();
    EXPECT_EQ(liberadas, (std::vector<std::string>{"C1", "C1"}));
    liberadas.clear();
    segunda.Libera();  // nothing left of it
    EXPECT_TRUE(liberadas.empty());
  }
}

namespace {

// A collection that owns a source with items of its own, as the annexes do.
struct ComFonte {
  explicit ComFonte(TColecoesVesk& colecoes) : fonte(std::make_unique<vesk::TVinculoColecoes>()) {
    colecoes.ObtemDe<Colecao<7>>(*fonte, 7);
  }
  std::unique_ptr<vesk::TVinculoColecoes> fonte;
};

} // namespace

TEST(ColecoesVesk, FreeingEverythingWhileAFreedCollectionFreesItsSources) {
  liberadas.clear();
  {
    TColecoesVesk colecoes;
    colecoes.Obtem<ComFonte>(colecoes);
    colecoes.Obtem<Colecao<8>>(8);
    colecoes.Libera();
    EXPECT_EQ(liberadas, (std::vector<std::string>{"C8", "C7"}));
  }
  // An owner that outlives the collections forgets them.
  liberadas.clear();
  auto dono = std::make_unique<vesk::TVinculoColecoes>();
  {
    TColecoesVesk colecoes;
    colecoes.ObtemDe<Colecao<9>>(*dono, 9);
  }
  EXPECT_EQ(liberadas, std::vector<std::string>{"C9"});
  dono.reset();
}
