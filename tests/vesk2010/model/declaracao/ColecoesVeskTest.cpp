#include "vesk2010/model/declaracao/ColecoesVesk.h"

#include <gtest/gtest.h>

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
