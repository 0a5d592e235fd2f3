// The item collection on a real declaration database: saving and reading
// back every amount, both reading modes, deletion with the totals, the
// duplicate decisions of an import, the three bulk modes and their failures.

#include "ItensVesk.h"
#include "platform/text/Cp1252.h"
#include "platform/firebird/FbPrefetch.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/DecisaoItemImportado.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

using namespace vesk;
using testsupport::Cpf;
using testsupport::DeclaracaoItens;
using testsupport::R;

namespace {

// A stored declaration of 2009 with its database.
struct Declaracao : DeclaracaoItens {
  Declaracao() : DeclaracaoItens("2009") {
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();
    vesk.ObtemResumoTotal().Zera();
  }

  std::unique_ptr<TVeskItem> Novo(const char* codigo, const std::string& ni, std::int64_t rendimento = 100) {
    auto item = Item(codigo, ni.c_str());
    item->DefineVeskItemDk({});
    item->Rendimentos().Rendimento(1).AtribuiValor(rendimento * R);
    item->Rendimentos().ImpostoRetido(1).AtribuiValor(rendimento * R / 10);
    return item;
  }

  int Conta(const char* tabela) {
    auto l = testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                    std::string("SELECT COUNT(*) AS N FROM ") + tabela);
    return std::stoi(l["N"]);
  }

  TColecaoVesk catalogo;
};

void ExecutaNoBanco(const std::vector<std::string>& comandos) {
  platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
  for (const std::string& c : comandos) {
    platform::fb::Query q(&t);
    q.setSql(c);
    q.execute();
  }
  t.commit();
}

// Every amount an item can hold, in the four kinds of series.
std::vector<TMonetario*> Montantes(TVeskItem& item) {
  std::vector<TMonetario*> v;
  for (int m = 1; m <= 13; ++m) {
    for (TRendimentosTributaveis* r : {&item.Rendimentos(), static_cast<TRendimentosTributaveis*>(&item.SubJudice())}) {
      v.push_back(&r->Rendimento(m));
      v.push_back(&r->Deducoes(m));
      v.push_back(&r->PrevidenciaOficial(m));
      v.push_back(&r->PrevidenciaPrivada(m));
      v.push_back(&r->Dependentes(m));
      v.push_back(&r->PensaoAlimenticia(m));
      v.push_back(&r->ImpostoRetido(m));
    }
    v.push_back(&item.SubJudice().DepositoJudicial(m));
    v.push_back(&item.Compensacao().CompensadoAnoAtual(m));
    v.push_back(&item.Compensacao().CompensadoAnosAnteriores(m));
  }
  return v;
}

} // namespace

TEST(ColecaoVeskItem, SaveAndReloadEveryAmountCompensationSuspendedAndDeposit) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  auto item = d.Novo("0561", testsupport::kPessoa);
  ASSERT_TRUE(item->CodigoRetencao().PermiteSubJudice);
  ASSERT_TRUE(item->AdmiteDecimoTerceiro());
  auto valores = Montantes(*item);
  for (std::size_t i = 0; i < valores.size(); ++i) valores[i]->AtribuiValor(static_cast<std::int64_t>(i + 1) * 1234567);
  item->Processo().AtribuiTexto("0001");
  ASSERT_EQ(col.GravaItem(*item), TColecaoVeskItem::Novo);
  EXPECT_FALSE(item->VeskItemDk().empty());
  // Under the 2007 rules the deductions saved are the sum of the four series.
  EXPECT_EQ(item->Rendimentos().Deducoes(5).Valor(),
            item->Rendimentos().PrevidenciaOficial(5).Valor() + item->Rendimentos().PrevidenciaPrivada(5).Valor() +
                item->Rendimentos().Dependentes(5).Valor() + item->Rendimentos().PensaoAlimenticia(5).Valor());

  auto lido = d.Item("0561", testsupport::kPessoa);
  lido->DefineVeskItemDk(item->VeskItemDk());
  ASSERT_TRUE(col.CarregaItem(*lido));
  auto esperado = Montantes(*item), obtido = Montantes(*lido);
  int naoZerados = 0;
  for (std::size_t i = 0; i < esperado.size(); ++i) {
    EXPECT_EQ(obtido[i]->Valor(), esperado[i]->Valor()) << "amount " << i;
    naoZerados += esperado[i]->Valor() != 0;
  }
  EXPECT_GT(naoZerados, 200);  // the code admits almost every series
  EXPECT_EQ(lido->Processo().ObtemTexto(), "0001");
  EXPECT_EQ(lido->Beneficiario().ObtemNiFormatado(), testsupport::kPessoaFormatada);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

TEST(ColecaoVeskItem, CodeWithoutThirteenthMonthLosesItOnSaveAndLegalEntityLosesDeductions) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  auto item = d.Novo("1708", testsupport::kEmpresa);
  ASSERT_FALSE(item->AdmiteDecimoTerceiro());
  item->Rendimentos().Rendimento(13).AtribuiValor(9 * R);
  item->Rendimentos().PrevidenciaOficial(2).AtribuiValor(3 * R);
  ASSERT_EQ(col.GravaItem(*item), TColecaoVeskItem::Novo);
  EXPECT_EQ(item->Rendimentos().Rendimento(13).Valor(), 0);
  EXPECT_EQ(item->Rendimentos().PrevidenciaOficial(2).Valor(), 0);
  auto l = testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                  "SELECT REND_13, PREV_02, REND_01 FROM VESK_ITENS");
  EXPECT_EQ(std::stod(l["REND_13"]), 0);
  EXPECT_EQ(std::stod(l["PREV_02"]), 0);
  EXPECT_EQ(std::stod(l["REND_01"]), 100);
}

TEST(ColecaoVeskItem, WalksBothModesInEveryOrder) {
  Declaracao d;
  const int n = 230;  // three cursor windows of 100
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineModoLista(1);
    col.DefineInterativo(false);
    // Beneficiaries in descending number, codes alternating.
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(col.GravaItem(*d.Novo(i % 2 ? "0561" : "3208", Cpf(n - i), i + 1)), TColecaoVeskItem::Novo);
  }
  TColecaoVeskItem col(d.vesk, d.vesk);
  auto item = d.Item("0561", "");

  // Cursor mode forward from the first item, across the windows, and past the end.
  col.DefineModoLista(0);
  std::vector<int> chaves;
  EXPECT_FALSE(col.CarregaPrimeiro(*item));
  chaves.push_back(std::stoi(item->VeskItemDk()));
  while (!col.NoFim()) {
    col.CarregaProximo(*item);
    if (!col.NoFim() || chaves.back() != std::stoi(item->VeskItemDk())) chaves.push_back(std::stoi(item->VeskItemDk()));
  }
  ASSERT_EQ(chaves.size(), static_cast<std::size_t>(n));
  EXPECT_TRUE(std::is_sorted(chaves.begin(), chaves.end()));
  col.CarregaProximo(*item);  // past the real end the last row stays
  EXPECT_EQ(std::stoi(item->VeskItemDk()), chaves.back());
  EXPECT_TRUE(col.NoFim());

  // Backward from the last item.
  std::vector<int> voltando;
  col.CarregaUltimo(*item);
  voltando.push_back(std::stoi(item->VeskItemDk()));
  while (!col.NoInicio()) {
    col.CarregaAnterior(*item);
    // Stepping before the first row finds the beginning and keeps that row.
    if (!col.NoInicio() || voltando.back() != std::stoi(item->VeskItemDk()))
      voltando.push_back(std::stoi(item->VeskItemDk()));
  }
  std::reverse(voltando.begin(), voltando.end());
  EXPECT_EQ(voltando, chaves);

  // List mode in the three orders.
  struct Caso {
    std::uint8_t ordem;
    bool porBeneficiario;
  } casos[] = {{1, false}, {2, true}, {3, false}, {0, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(int(c.ordem));
    col.DefineOrdem(c.ordem);
    col.DefineModoLista(1);
    std::vector<int> lidas;
    std::vector<std::string> nis, codigos;
    for (bool vazia = col.CarregaPrimeiro(*item); !vazia && !col.NoFim(); col.CarregaProximo(*item)) {
      if (col.NoFim()) break;
      lidas.push_back(std::stoi(item->VeskItemDk()));
      nis.push_back(item->Beneficiario().ObtemNi());
      codigos.push_back(item->CodigoRetencao().Codigo());
    }
    ASSERT_EQ(lidas.size(), static_cast<std::size_t>(n));
    if (c.porBeneficiario) {
      EXPECT_TRUE(std::is_sorted(nis.begin(), nis.end()));
    } else {
      // By code, then beneficiary, though they were stored in neither order:
      // the order the declaration text's lines must ascend in.
      std::vector<std::pair<std::string, std::string>> chavesTexto;
      for (std::size_t i = 0; i < codigos.size(); ++i) chavesTexto.emplace_back(codigos[i], nis[i]);
      EXPECT_TRUE(std::is_sorted(chavesTexto.begin(), chavesTexto.end()));
    }
  }
  EXPECT_EQ(col.ObtemTotalItens(), n);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

// Ties the orders above leave open (kind of beneficiary, court process,
// court, municipality, key), with rows stored in none of the orders: the list
// reads them as the item searches of the database list them.
TEST(ColecaoVeskItem, ListOrdersBreakTiesAsTheSearchProcedures) {
  Declaracao d;
  const std::string pf = Cpf(4).substr(0, 9), outra = Cpf(2).substr(0, 9);
  const std::string pj = std::string(testsupport::kEmpresa).substr(0, 12);
  struct Linha {
    int chave;
    const char* codigo;
    const char* tipo;
    std::string ni;
    const char* processo;
    const char* vara;
    const char* municipio;
  } const linhas[] = {
      {7, "0561", "1", pf, "0002", "", ""},      {3, "0561", "1", pf, "0001", "V2", ""},
      {9, "0561", "1", pf, "0001", "V1", "M2"},  {2, "0561", "1", pf, "0001", "V1", "M1"},
      {5, "3208", "1", pf, "", "", ""},          {8, "0561", "2", pj, "", "", ""},
      {1, "3208", "1", outra, "", "", ""},       {6, "0561", "1", outra, "", "", ""},
      {4, "1708", "2", pj, "", "", ""},          {10, "0561", "1", pf, "", "", ""},
  };
  std::vector<std::string> comandos;
  for (const Linha& l : linhas)
    comandos.push_back("INSERT INTO VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, "
                       "E_PROCESSO, E_VARA, E_MUNICIPIO, REND_01) VALUES (" + std::to_string(l.chave) + ", 1, '" +
                       l.codigo + "', '" + l.tipo + "', '" + l.ni + "', '" + l.processo + "', '" + l.vara + "', '" +
                       l.municipio + "', 1)");
  ExecutaNoBanco(comandos);

  TColecaoVeskItem col(d.vesk, d.vesk);
  auto item = d.Item("0561", "");
  for (const auto& [ordem, procedimento] : {std::pair<std::uint8_t, const char*>{0, "BUSCA_VESK_ITENS"},
                                            {1, "BUSCA_VESK_ITENS_CHAVE"},
                                            {2, "BUSCA_VESK_ITENS_BENEF"},
                                            {3, "BUSCA_VESK_ITENS"}}) {
    SCOPED_TRACE(procedimento);
    std::vector<std::string> esperadas;
    {
      platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
      platform::fb::Query q(&t, platform::fb::Query::Mode::Forward);
      q.setSql(std::string("SELECT VESK_ITEM_DK FROM ") + procedimento + "(1)");
      for (q.open(); !q.eof(); q.next()) esperadas.push_back(std::to_string(q.field(0).asInt()));
      q.close();
      t.commit();
    }
    ASSERT_EQ(esperadas.size(), std::size(linhas));
    col.DefineOrdem(ordem);
    col.DefineModoLista(1);
    std::vector<std::string> lidas;
    for (bool vazia = col.CarregaPrimeiro(*item); !vazia && !col.NoFim(); col.CarregaProximo(*item))
      lidas.push_back(item->VeskItemDk());
    EXPECT_EQ(lidas, esperadas);
  }
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

// A walk that only reads loads every item as any walk does, but keeps no
// saved or loaded copy: they stay empty until it ends.
TEST(ColecaoVeskItem, ReadOnlyWalkLoadsTheSameItemsWithoutCopies) {
  Declaracao d;
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineModoLista(0);
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i), 10 * i)), TColecaoVeskItem::Novo);
  }
  TColecaoVeskItem col(d.vesk, d.vesk);
  auto item = d.Item("0561", "");
  auto percorre = [&](bool somenteLeitura) {
    col.DefineSomenteLeitura(somenteLeitura);
    col.DefineOrdem(2);
    col.DefineModoLista(1);
    std::vector<std::string> lidos;
    for (bool vazia = col.CarregaPrimeiro(*item); !vazia && !col.NoFim(); col.CarregaProximo(*item)) {
      lidos.push_back(item->VeskItemDk() + " " + item->Beneficiario().ObtemNi() + " " +
                      std::to_string(item->Rendimentos().Rendimento(1).Valor()));
      EXPECT_EQ(col.ItemGravado().VeskItemDk(), somenteLeitura ? "" : item->VeskItemDk());
      EXPECT_EQ(col.ItemCarregado().Rendimentos().Rendimento(1).Valor(),
                somenteLeitura ? 0 : item->Rendimentos().Rendimento(1).Valor());
    }
    return lidos;
  };
  const std::vector<std::string> comCopias = percorre(false);
  ASSERT_EQ(comCopias.size(), 3u);
  EXPECT_EQ(comCopias[2].substr(comCopias[2].find(' ') + 1), Cpf(3) + " " + std::to_string(30 * R));
  EXPECT_EQ(percorre(true), comCopias);
  EXPECT_EQ(percorre(false), comCopias);
}

// A read-only walk reads its rows ahead on a connection of its own only when
// the source's stored totals count enough items to win back making that
// connection; the items come the same either way, also when the engine
// refuses that connection (the walk then reads through its own).
TEST(ColecaoVeskItem, ReadOnlyWalkReadsAheadOnlyTheRowsOfALongSource) {
  Declaracao d;
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineModoLista(0);
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i), 10 * i)), TColecaoVeskItem::Novo);
  }
  ASSERT_EQ(d.vesk.ObtemResumo().TOT_BENEF.Valor(), 3 * TNumero::kEscala);
  struct Caso {
    bool somenteLeitura;
    std::int64_t minimo;
    bool recusada;  // a connect trigger refuses new connections
    bool adiante;
  } const casos[] = {{true, TColecaoVeskItem::MinimoLeituraAdiante, false, false},
                     {true, 4, false, false},
                     {true, 3, false, true},
                     {true, 3, true, false},
                     {false, 3, false, false}};
  ExecutaNoBanco({"CREATE EXCEPTION RECUSADA 'conexao recusada'"});
  std::vector<std::string> esperados;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.somenteLeitura) + " " + std::to_string(c.minimo) + " " + std::to_string(c.recusada));
    if (c.recusada) ExecutaNoBanco({"CREATE TRIGGER RECUSA ON CONNECT AS BEGIN EXCEPTION RECUSADA; END"});
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineMinimoLeituraAdiante(c.minimo);
    col.DefineSomenteLeitura(c.somenteLeitura);
    col.DefineOrdem(1);
    col.DefineModoLista(1);
    auto item = d.Item("0561", "");
    std::vector<std::string> lidos;
    const std::uint64_t adiante = platform::fb::Prefetch::rowsHandedOver();
    for (bool vazia = col.CarregaPrimeiro(*item); !vazia && !col.NoFim(); col.CarregaProximo(*item))
      lidos.push_back(item->Beneficiario().ObtemNi() + " " + std::to_string(item->Rendimentos().Rendimento(1).Valor()));
    // The rows that came through the second connection.
    EXPECT_EQ(platform::fb::Prefetch::rowsHandedOver() - adiante, c.adiante ? 3u : 0u);
    if (c.recusada) ExecutaNoBanco({"DROP TRIGGER RECUSA"});
    if (esperados.empty()) esperados = lidos;
    EXPECT_EQ(lidos, esperados);
  }
  ASSERT_EQ(esperados.size(), 3u);
  EXPECT_EQ(esperados[2], Cpf(3) + " " + std::to_string(30 * R));
}

// A read-only walk reads the judicial marks of the source once instead of
// with each row: it loads what the usual walk loads, two items of one
// beneficiary and a beneficiary whose row is gone (no name) included.
TEST(ColecaoVeskItem, ReadOnlyWalkLoadsWhatTheUsualWalkLoads) {
  Declaracao d;
  constexpr int n = 30;
  auto nome = [](int i) {
    std::string letras;
    for (; i > 0; i /= 26) letras += static_cast<char>('A' + i % 26);
    return "BENEFICIARIO " + letras;
  };
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineImportacao(true);
    col.DefineModoLista(1);
    col.DefineInterativo(false);
    // Beneficiaries 1 to 10 have two items, under two codes.
    for (int i = 1; i <= n; ++i) {
      auto item = d.Novo(i > 20 ? "3208" : "0561", Cpf(i > 20 ? i - 20 : i), i);
      item->Beneficiario().Nome.CarregaNome(nome(i > 20 ? i - 20 : i));
      ASSERT_EQ(col.GravaItem(*item), TColecaoVeskItem::Novo);
    }
    col.DefineImportacao(false);
    col.DefineInterativo(true);
    // Three with judicial values, among the others in the order.
    for (int i : {7, 25, 31}) {
      auto item = d.Novo("0561", Cpf(100 + i), i);
      item->Beneficiario().Nome.CarregaNome(nome(100 + i));
      item->SubJudice().DepositoJudicial(3).AtribuiValor(i * R);
      ASSERT_EQ(col.GravaItem(*item), TColecaoVeskItem::Novo);
    }
  }
  ExecutaNoBanco({"DELETE FROM BENEFICIARIOS WHERE NR_PF_PJ = '" + Cpf(5).substr(0, 9) + "'"});

  TColecaoVeskItem col(d.vesk, d.vesk);
  auto item = d.Item("0561", "");
  auto percorre = [&](bool somenteLeitura) {
    col.DefineSomenteLeitura(somenteLeitura);
    col.DefineOrdem(2);
    col.DefineModoLista(1);
    std::vector<std::string> lidos;
    for (bool vazia = col.CarregaPrimeiro(*item); !vazia && !col.NoFim(); col.CarregaProximo(*item))
      lidos.push_back(item->VeskItemDk() + " " + item->Beneficiario().ObtemNi() + " " +
                      item->Beneficiario().Nome.ObtemTexto() + " " + item->CodigoRetencao().Codigo() + " " +
                      std::to_string(item->SubJudice().DepositoJudicial(3).Valor()));
    return lidos;
  };
  const std::vector<std::string> usual = percorre(false);
  ASSERT_EQ(usual.size(), static_cast<std::size_t>(n + 3));
  const std::vector<std::string> enxuta = percorre(true);
  EXPECT_EQ(enxuta, usual);
  auto linhaDe = [&](const std::string& ni, const char* codigo) {
    for (const std::string& l : enxuta)
      if (l.find(" " + ni + " ") != std::string::npos && l.find(std::string(" ") + codigo + " ") != std::string::npos) return l;
    return std::string();
  };
  EXPECT_NE(linhaDe(Cpf(5), "0561").find(Cpf(5) + "  0561 0"), std::string::npos) << linhaDe(Cpf(5), "0561");
  EXPECT_NE(linhaDe(Cpf(8), "3208").find(nome(8) + " 3208 0"), std::string::npos);
  for (int i : {7, 25, 31})
    EXPECT_NE(linhaDe(Cpf(100 + i), "0561").find(nome(100 + i) + " 0561 " + std::to_string(i * R)), std::string::npos)
        << i;
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

// An annual walk loads months 1 to 12 of each series summed into month 1
// and month 13 as it is; a row with a negative month, or one too large to
// be summed safely, loads its months as stored.
TEST(ColecaoVeskItem, AnnualWalkSumsTheYearOrReadsTheMonthsItCannotSum) {
  Declaracao d;
  const std::int64_t grande = 99999999999999 * R;  // twelve of them pass 64 bits
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineModoLista(0);
    for (int i = 1; i <= 3; ++i) {
      auto item = d.Novo("0561", Cpf(i));
      for (int m = 1; m <= 13; ++m) item->Rendimentos().Rendimento(m).AtribuiValor(m * R + i);
      item->Rendimentos().ImpostoRetido(13).AtribuiValor(7 * R);
      ASSERT_EQ(col.GravaItem(*item), TColecaoVeskItem::Novo);
    }
  }
  ExecutaNoBanco({"UPDATE VESK_ITENS SET REND_04 = -5 WHERE E_NR_PF_PJ = '" + Cpf(2).substr(0, 9) + "'",
                  "UPDATE VESK_ITENS SET REND_02 = 99999999999999, REND_03 = 99999999999999 WHERE E_NR_PF_PJ = '" +
                      Cpf(3).substr(0, 9) + "'"});
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineSomenteLeitura(true);
  col.DefineSeriesLidas(TColecaoVeskItem::LeRendimento | TColecaoVeskItem::LeImposto);
  col.DefineSomenteAnual(true);
  col.DefineOrdem(2);
  col.DefineModoLista(1);
  auto item = d.Item("0561", "");
  std::vector<std::vector<std::int64_t>> rendimentos;
  for (bool vazia = col.CarregaPrimeiro(*item); !vazia && !col.NoFim(); col.CarregaProximo(*item)) {
    std::vector<std::int64_t> meses;
    for (int m = 1; m <= 13; ++m) meses.push_back(item->Rendimentos().Rendimento(m).ValorBruto());
    rendimentos.push_back(meses);
    EXPECT_EQ(item->Rendimentos().ImpostoRetido(1).Valor(), 100 * R / 10);
    EXPECT_EQ(item->Rendimentos().ImpostoRetido(13).Valor(), 7 * R);
  }
  EXPECT_EQ(rendimentos, (std::vector<std::vector<std::int64_t>>{
                             {78 * R + 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13 * R + 1},
                             {R + 2, 2 * R + 2, 3 * R + 2, -5 * R, 5 * R + 2, 6 * R + 2, 7 * R + 2, 8 * R + 2,
                              9 * R + 2, 10 * R + 2, 11 * R + 2, 12 * R + 2, 13 * R + 2},
                             {R + 3, grande, grande, 4 * R + 3, 5 * R + 3, 6 * R + 3, 7 * R + 3, 8 * R + 3,
                              9 * R + 3, 10 * R + 3, 11 * R + 3, 12 * R + 3, 13 * R + 3}}));
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

TEST(ColecaoVeskItem, ListModeLoadsEachRowWhole) {
  // One item object walks the list: judicial values come only with the rows
  // that have them, and every amount is read exactly, up to the largest.
  Declaracao d;
  const std::int64_t maximo = 99999999999 * R + 99 * R / 100;
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineModoLista(0);
    auto a = d.Novo("0561", Cpf(1));
    a->SubJudice().DepositoJudicial(3).AtribuiValor(30 * R);
    a->Rendimentos().Rendimento(13).AtribuiValor(maximo);
    ASSERT_EQ(col.GravaItem(*a), TColecaoVeskItem::Novo);
    auto b = d.Novo("0561", Cpf(2));
    b->Rendimentos().ImpostoRetido(12).AtribuiValor(1);  // one ten-thousandth of a real
    ASSERT_EQ(col.GravaItem(*b), TColecaoVeskItem::Novo);
    auto c = d.Novo("0561", Cpf(3));
    c->Compensacao().CompensadoAnosAnteriores(7).AtribuiValor(7 * R);
    ASSERT_EQ(col.GravaItem(*c), TColecaoVeskItem::Novo);
  }
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineOrdem(1);
  col.DefineModoLista(1);
  auto item = d.Item("0561", "");
  struct Esperado {
    std::int64_t deposito3, compensado7, rendimento13, imposto12;
  } const esperados[] = {{30 * R, 0, maximo, 0}, {0, 0, 0, 1}, {0, 7 * R, 0, 0}};
  ASSERT_FALSE(col.CarregaPrimeiro(*item));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(col.NoFim());
    const Esperado& e = esperados[i];
    EXPECT_EQ(item->Beneficiario().ObtemNi(), Cpf(i + 1));
    EXPECT_EQ(item->SubJudice().DepositoJudicial(3).Valor(), e.deposito3);
    EXPECT_EQ(item->Compensacao().CompensadoAnosAnteriores(7).Valor(), e.compensado7);
    EXPECT_EQ(item->Rendimentos().Rendimento(13).Valor(), e.rendimento13);
    EXPECT_EQ(item->Rendimentos().ImpostoRetido(12).Valor(), e.imposto12);
    EXPECT_EQ(item->Rendimentos().Rendimento(1).Valor(), 100 * R);
    EXPECT_EQ(item->Rendimentos().ImpostoRetido(1).Valor(), 10 * R);
    col.CarregaProximo(*item);
  }
  EXPECT_TRUE(col.NoFim());
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

TEST(ColecaoVeskItem, ListModeReadsOnlyTheSeriesAskedForAndLookupsStillEverySeries) {
  Declaracao d;
  using Serie = TMonetario& (TRendimentosTributaveis::*)(int);
  const Serie series[] = {&TRendimentosTributaveis::Rendimento,         &TRendimentosTributaveis::Deducoes,
                          &TRendimentosTributaveis::PrevidenciaOficial, &TRendimentosTributaveis::PrevidenciaPrivada,
                          &TRendimentosTributaveis::Dependentes,        &TRendimentosTributaveis::PensaoAlimenticia,
                          &TRendimentosTributaveis::ImpostoRetido};
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineModoLista(0);
    for (int i = 1; i <= 2; ++i) {
      auto item = d.Novo("0561", Cpf(i));
      for (int s = 0; s < 7; ++s)
        for (int m = 1; m <= 13; ++m) (item->Rendimentos().*series[s])(m).AtribuiValor((100 * i + 10 * s + m) * R);
      item->SubJudice().DepositoJudicial(3).AtribuiValor(30 * R);
      ASSERT_EQ(col.GravaItem(*item), TColecaoVeskItem::Novo);
    }
  }
  // What every read gives: the series in order, then the name and the deposit.
  auto valores = [&](TVeskItem& item) {
    std::vector<std::int64_t> v;
    for (const Serie serie : series)
      for (int m = 1; m <= 13; ++m) v.push_back((item.Rendimentos().*serie)(m).Valor());
    v.push_back(item.SubJudice().DepositoJudicial(3).Valor());
    return std::pair(v, item.Beneficiario().Nome.ObtemTexto());
  };
  auto percorre = [&](std::uint8_t lidas) {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineSomenteLeitura(true);
    col.DefineSeriesLidas(lidas);
    col.DefineOrdem(1);
    col.DefineModoLista(1);
    auto item = d.Item("0561", "");
    std::vector<decltype(valores(*item))> lidos;
    for (bool vazia = col.CarregaPrimeiro(*item); !vazia && !col.NoFim(); col.CarregaProximo(*item))
      lidos.push_back(valores(*item));
    // A lookup in the same collection reads the whole row.
    auto procurado = d.Item("0561", Cpf(2).c_str());
    EXPECT_TRUE(col.CarregaItem(*procurado));
    lidos.push_back(valores(*procurado));
    return lidos;
  };
  const auto todas = percorre(TColecaoVeskItem::LeTodas);
  ASSERT_EQ(todas.size(), 3u);
  EXPECT_EQ(todas[2], todas[1]);
  for (const std::int64_t v : todas[0].first) EXPECT_NE(v, 0);
  for (const std::uint8_t lidas : {std::uint8_t(TColecaoVeskItem::LeRendimento | TColecaoVeskItem::LeDeducoes |
                                                TColecaoVeskItem::LeImposto),
                                   std::uint8_t(TColecaoVeskItem::LePrevidenciaPrivada), std::uint8_t(0)}) {
    SCOPED_TRACE(int(lidas));
    const auto parte = percorre(lidas);
    ASSERT_EQ(parte.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
      auto esperado = todas[i];
      for (int s = 0; s < 7; ++s)
        if (!(lidas & (1 << s))) std::fill_n(esperado.first.begin() + 13 * s, 13, 0);
      EXPECT_EQ(parte[i], esperado);
    }
    EXPECT_EQ(parte[2], todas[2]);
  }
}

TEST(ColecaoVeskItem, EmptySourceEmptiesTheItem) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  auto item = d.Novo("0561", testsupport::kPessoa);
  EXPECT_TRUE(col.CarregaPrimeiro(*item));
  EXPECT_TRUE(item->VeskItemDk().empty());
  EXPECT_EQ(item->Rendimentos().Rendimento(1).Valor(), 0);
}

TEST(ColecaoVeskItem, DeleteKeepsTheTotalsRight) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i), i * 100)), TColecaoVeskItem::Novo);
  TResumo& resumo = d.vesk.ObtemResumo();
  EXPECT_EQ(resumo.TOT_REND.Valor(), 600 * R);
  EXPECT_EQ(resumo.TOT_IRRF.Valor(), 60 * R);

  auto item = d.Item("0561", "");
  col.CarregaPrimeiro(*item);
  col.CarregaProximo(*item);  // the second, 200
  ASSERT_EQ(item->Rendimentos().Rendimento(1).Valor(), 200 * R);
  col.ExcluiItem(*item);
  EXPECT_EQ(resumo.TOT_REND.Valor(), 400 * R);
  EXPECT_EQ(resumo.TOT_IRRF.Valor(), 40 * R);
  EXPECT_EQ(d.vesk.ObtemResumoTotal().TOT_REND.Valor(), 400 * R);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 2);
  EXPECT_EQ(col.ObtemQuantidade(), 2);
  EXPECT_FALSE(item->VeskItemDk().empty());  // moved to a neighbour

  // Deleting the rest empties the item.
  col.CarregaPrimeiro(*item);
  col.ExcluiItem(*item);
  col.CarregaPrimeiro(*item);
  col.ExcluiItem(*item);
  EXPECT_EQ(resumo.TOT_REND.Valor(), 0);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 0);
  EXPECT_TRUE(item->VeskItemDk().empty());
}

TEST(ColecaoVeskItem, ChangingToAnExistingBeneficiaryThrows93AndStoresNothing) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  ASSERT_EQ(col.GravaItem(*d.Novo("0561", Cpf(1))), TColecaoVeskItem::Novo);
  ASSERT_EQ(col.GravaItem(*d.Novo("0561", Cpf(2))), TColecaoVeskItem::Novo);
  auto item = d.Item("0561", "");
  col.CarregaPrimeiro(*item);
  item->Beneficiario().AtribuiNi(Cpf(2));
  try {
    col.GravaItem(*item);
    FAIL() << "no 93";
  } catch (const EColecaoError& e) {
    EXPECT_EQ(e.Numero(), 93);
  }
  // Changing only the values saves under the same key.
  col.CarregaPrimeiro(*item);
  const std::string chave = item->VeskItemDk();
  item->Rendimentos().Rendimento(2).AtribuiValor(5 * R);
  EXPECT_EQ(col.GravaItem(*item), TColecaoVeskItem::Substituido);
  EXPECT_EQ(item->VeskItemDk(), chave);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 2);
}

// Saves of a batch (a process re-coded whole) are seen by nobody until the
// batch is committed, and undoing it leaves every item and the stored
// totals as they were, also after a save that failed half-way.
TEST(ColecaoVeskItem, ABatchOfSavesStandsOrFallsTogether) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i), 100 * i)), TColecaoVeskItem::Novo);
  // Cpf(3) has an item of 0588 already: re-coding its 0561 item fails.
  ASSERT_EQ(col.GravaItem(*d.Novo("0588", Cpf(3))), TColecaoVeskItem::Novo);
  auto com0588 = [&] {
    return std::stoi(testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                            "SELECT COUNT(*) AS N FROM VESK_ITENS WHERE "
                                                            "TRIB_TRIBU = '0588'")["N"]);
  };
  int gravados = 0;
  auto recodifica = [&] {
    gravados = 0;
    auto item = d.Item("0561", "");
    for (col.CarregaPrimeiro(*item); !col.NoFim(); col.CarregaProximo(*item)) {
      if (item->CodigoRetencao().Codigo() != "0561") continue;
      d.Recodifica(*item, "0588");
      if (!TColecaoVeskItem::Gravado(col.GravaItem(*item))) break;
      ++gravados;
    }
  };

  col.IniciaLote();
  EXPECT_TRUE(col.EmLote());
  EXPECT_THROW(recodifica(), EColecaoError);
  EXPECT_EQ(gravados, 2);
  EXPECT_EQ(com0588(), 1);  // nothing committed on the way
  col.DesfazLote();
  EXPECT_FALSE(col.EmLote());
  EXPECT_EQ(com0588(), 1);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 4);

  // Without the item that fails, the batch is committed whole.
  auto terceiro = d.Item("0561", "");
  col.CarregaPrimeiro(*terceiro);
  while (terceiro->Beneficiario().ObtemNi() != Cpf(3) || terceiro->CodigoRetencao().Codigo() != "0561")
    col.CarregaProximo(*terceiro);
  col.ExcluiItem(*terceiro);
  col.IniciaLote();
  recodifica();
  EXPECT_EQ(gravados, 2);
  EXPECT_EQ(com0588(), 1);
  col.ConfirmaLote();
  EXPECT_EQ(com0588(), 3);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

namespace {

// The import wizard, answering from a script.
struct DecisaoRoteirizada : IDecisaoItemImportado {
  void DecideAcaoVeskItem(TVeskItem& armazenado, TVeskItem& lido, std::uint8_t& lembrada, TVeskItem&) override {
    perguntas.push_back(armazenado.VeskItemDk());
    const auto [acao, todos] = respostas.front();
    respostas.pop_front();
    if (acao) lido.DefineAcao(acao);
    if (todos) lembrada = acao;
  }
  std::deque<std::pair<std::uint8_t, bool>> respostas;
  std::vector<std::string> perguntas;
};

} // namespace

TEST(ColecaoVeskItem, EveryDuplicateDecisionOfAnImportIntoAStoredDeclaration) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  ASSERT_EQ(col.GravaItem(*d.Novo("0561", Cpf(1), 100)), TColecaoVeskItem::Novo);
  col.DefineImportacao(false);
  col.DefineModoLista(1);
  col.DefineInterativo(false);
  ASSERT_EQ(col.ControlaDuplicatas(), 1);

  DecisaoRoteirizada wizard;
  // Nothing chosen, keep, replace, sum (remembered for what follows).
  wizard.respostas = {{0, false}, {1, false}, {2, false}, {3, true}};
  std::uint8_t lembrada = 0;
  auto armazenado = d.Item("0561", Cpf(1).c_str());
  auto soma = d.Item("0561", Cpf(1).c_str());
  auto importa = [&](std::int64_t valor) {
    auto lido = d.Novo("0561", Cpf(1), valor);
    lido->DefineAcao(lembrada);
    std::uint8_t r = col.GravaItem(*lido);
    if (r == TColecaoVeskItem::Mantido && lembrada == 0) {
      armazenado->DefineVeskItemDk({});
      col.CarregaItem(*armazenado);
      wizard.DecideAcaoVeskItem(*armazenado, *lido, lembrada, *soma);
      if (lido->Acao() != 0) r = col.GravaItem(*lido);
    }
    return r;
  };
  auto rendimento = [&] {
    col.ConfirmaMantendo();
    auto l = testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), "SELECT REND_01 FROM VESK_ITENS");
    return std::stod(l["REND_01"]);
  };
  EXPECT_EQ(importa(7), TColecaoVeskItem::Mantido);  // no choice: left as it is
  EXPECT_EQ(rendimento(), 100);
  EXPECT_EQ(importa(7), TColecaoVeskItem::Mantido);  // "Manter o atual"
  EXPECT_EQ(rendimento(), 100);
  EXPECT_EQ(importa(50), TColecaoVeskItem::Substituido);
  EXPECT_EQ(rendimento(), 50);
  EXPECT_EQ(importa(5), TColecaoVeskItem::Somado);
  EXPECT_EQ(rendimento(), 55);
  EXPECT_EQ(importa(5), TColecaoVeskItem::Somado);  // remembered, not asked
  EXPECT_EQ(rendimento(), 60);
  EXPECT_EQ(wizard.perguntas.size(), 4u);
  // A replacement leaves the totals to the recalculation.
  EXPECT_EQ(d.vesk.ObtemResumo().OK, 0);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 1);
}

TEST(ColecaoVeskItem, StagedImportMovesItemsAndRejectsRepeatedLines) {
  Declaracao d;
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineImportacao(true);
    col.DefineModoLista(1);
    col.DefineInterativo(false);
    EXPECT_EQ(col.ControlaDuplicatas(), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i), 10)), TColecaoVeskItem::Novo);
    EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(2), 10)), TColecaoVeskItem::DuplicadoArquivo);
    EXPECT_EQ(d.Conta("VESK_ITENS"), 0);
    col.DefineImportacao(false);  // end of the source's lines
    EXPECT_FALSE(col.ImportacaoFalhou());
    EXPECT_EQ(d.Conta("VESK_ITENS"), 3);
    EXPECT_EQ(d.Conta("IMPITENS"), 0);
    EXPECT_EQ(d.vesk.ObtemResumo().TOT_REND.Valor(), 30 * R);

    std::vector<int> progresso;
    col.AtualizaEstatisticas([&](int p) { progresso.push_back(p); });
    EXPECT_EQ(progresso, (std::vector<int>{1, 8, 14, 23, 34, 46, 58, 70, 84, 100}));
  }
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
  auto l = testsupport::BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(),
                                                  "SELECT TOT_REND FROM RESUMOS WHERE E_FONTE_DK = 1");
  EXPECT_EQ(std::stod(l["TOT_REND"]), 30);
}

namespace {

// The beneficiary's stored name and search name, and the transaction that
// wrote its row ("" when there is no row).
std::string Beneficiario(const std::string& cpf) {
  auto l = testsupport::BancosVesk::PrimeiraLinha(
      TColecao::ObtemBancoDeclaracao(),
      "SELECT NM_NM_EMPR, NM_NM_EMPR_CV, RDB$RECORD_VERSION AS V FROM BENEFICIARIOS "
      "WHERE IN_PF_PJ = '1' AND NR_PF_PJ = '" + cpf.substr(0, 9) + "'");
  return l.empty() ? "" : l["NM_NM_EMPR"] + "|" + l["NM_NM_EMPR_CV"] + "|" + l["V"];
}

std::string SemVersao(const std::string& b) { return b.substr(0, b.rfind('|')); }

} // namespace

// The staged import writes each beneficiary once, at the move, and leaves it
// as saving item after item did: the last saved item's name wins, a repeated
// line that was refused does not count, and a row already right is not rewritten.
TEST(ColecaoVeskItem, StagedImportStoresEachBeneficiaryAsItsLastSavedItem) {
  Declaracao d;
  {
    TColecaoVeskItem interativa(d.vesk, d.vesk);
    interativa.DefineModoLista(0);
    auto antigo = d.Novo("0561", Cpf(1));
    antigo->Beneficiario().Nome.AtribuiTexto("JOSE ANTIGO");
    ASSERT_EQ(interativa.GravaItem(*antigo), TColecaoVeskItem::Novo);
  }
  ExecutaNoBanco({"INSERT INTO BENEFICIARIOS VALUES ('1', '" + Cpf(5).substr(0, 9) + "', NULL, NULL)",
                  "INSERT INTO BENEFICIARIOS VALUES ('1', '" + Cpf(6).substr(0, 9) + "', 'CARLOS', 'CARLOS')",
                  "INSERT INTO BENEFICIARIOS VALUES ('1', '" + Cpf(7).substr(0, 9) + "', NULL, NULL)"});
  const std::string carlos = Beneficiario(Cpf(6));
  const std::string semNome = Beneficiario(Cpf(7));

  struct Linha {
    const char* codigo;
    int cpf;
    const char* nome;
    std::uint8_t resposta;
  };
  const Linha linhas[] = {
      {"1708", 1, "JOSE NOVO", TColecaoVeskItem::Novo},         // already in the declaration, renamed
      {"0561", 2, "MARIA", TColecaoVeskItem::Novo},
      {"1708", 2, "MARIA SOUZA", TColecaoVeskItem::Novo},       // a later item renames
      {"1708", 2, "OUTRA", TColecaoVeskItem::DuplicadoArquivo}, // refused: its name does not count
      {"0561", 3, "", TColecaoVeskItem::Novo},                  // no name
      {"0561", 4, "ANA", TColecaoVeskItem::Novo},
      {"1708", 4, "", TColecaoVeskItem::Novo},                  // the name taken away
      {"0561", 5, "PEDRO JOÃO", TColecaoVeskItem::Novo},        // stored without a name
      {"0561", 6, "CARLOS", TColecaoVeskItem::Novo},            // stored with this very name
      {"1708", 6, "CARLOS", TColecaoVeskItem::Novo},
      {"0561", 7, "", TColecaoVeskItem::Novo},                  // stored without a name, an empty one now
      {"3208", 1, "JOSE NOVO", TColecaoVeskItem::Novo},
  };
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineImportacao(true);
    col.DefineModoLista(1);
    col.DefineInterativo(false);
    for (const Linha& l : linhas) {
      auto item = d.Novo(l.codigo, Cpf(l.cpf));
      item->Beneficiario().Nome.AtribuiTexto(platform::utf8ToCp1252(l.nome));
      EXPECT_EQ(col.GravaItem(*item), l.resposta) << l.codigo << " " << l.cpf;
    }
    col.ConfirmaMantendo();
    EXPECT_EQ(Beneficiario(Cpf(2)), "");  // written by the move, not by the saves
    EXPECT_EQ(SemVersao(Beneficiario(Cpf(1))), "JOSE ANTIGO|JOSE ANTIGO");
    col.DefineImportacao(false);
    ASSERT_FALSE(col.ImportacaoFalhou());
  }
  EXPECT_EQ(SemVersao(Beneficiario(Cpf(1))), "JOSE NOVO|JOSE NOVO");
  EXPECT_EQ(SemVersao(Beneficiario(Cpf(2))), "MARIA SOUZA|MARIA SOUZA");
  EXPECT_EQ(SemVersao(Beneficiario(Cpf(3))), "|");
  EXPECT_EQ(SemVersao(Beneficiario(Cpf(4))), "|");
  EXPECT_EQ(SemVersao(Beneficiario(Cpf(5))), platform::utf8ToCp1252("PEDRO JOÃO|PEDRO JOAO"));
  EXPECT_EQ(Beneficiario(Cpf(6)), carlos);  // the same row version: not rewritten
  EXPECT_EQ(SemVersao(Beneficiario(Cpf(7))), "|");
  EXPECT_NE(Beneficiario(Cpf(7)), semNome);
  EXPECT_EQ(d.Conta("BENEFICIARIOS"), 7);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 12);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

// A save outside staging writes the beneficiary's row only when its name changes.
TEST(ColecaoVeskItem, SavingWithTheStoredNameLeavesTheBeneficiaryRowAlone) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  auto item = d.Novo("0561", Cpf(1));
  ASSERT_EQ(col.GravaItem(*item), TColecaoVeskItem::Novo);
  col.ConfirmaMantendo();
  const std::string gravado = Beneficiario(Cpf(1));
  EXPECT_EQ(SemVersao(gravado), "JOSE DA SILVA|JOSE DA SILVA");

  item->Rendimentos().Rendimento(2).AtribuiValor(5 * R);
  EXPECT_EQ(col.GravaItem(*item), TColecaoVeskItem::Substituido);
  col.ConfirmaMantendo();
  EXPECT_EQ(Beneficiario(Cpf(1)), gravado);

  col.DefineImportacao(false);
  col.DefineModoLista(1);
  col.DefineInterativo(false);
  EXPECT_EQ(col.GravaItem(*d.Novo("1708", Cpf(1))), TColecaoVeskItem::Novo);
  col.ConfirmaMantendo();
  EXPECT_EQ(Beneficiario(Cpf(1)), gravado);
  auto renomeado = d.Novo("3208", Cpf(1));
  renomeado->Beneficiario().Nome.AtribuiTexto("JOSE DA SILVA SOUZA");
  EXPECT_EQ(col.GravaItem(*renomeado), TColecaoVeskItem::Novo);
  col.ConfirmaMantendo();
  EXPECT_EQ(SemVersao(Beneficiario(Cpf(1))), "JOSE DA SILVA SOUZA|JOSE DA SILVA SOUZA");
}

TEST(ColecaoVeskItem, ModeSwitchesSetDuplicateControl) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineImportacao(true);
  col.DefineInterativo(false);
  EXPECT_EQ(col.ControlaDuplicatas(), 0);  // staging, then bulk
  TColecaoVeskItem outra(d.vesk, d.vesk);
  outra.DefineInterativo(false);
  EXPECT_EQ(outra.ControlaDuplicatas(), 1);  // interactive straight to bulk
}

TEST(ColecaoVeskItem, SavesThatStoreNothingNeverLookStored) {
  // Bulk mode, where the procedure stores, and staging, where one INSERT does.
  for (const bool staging : {false, true}) {
    SCOPED_TRACE(staging ? "staged" : "bulk");
    Declaracao d;
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineImportacao(staging);
    col.DefineModoLista(1);
    col.DefineInterativo(false);
    auto semBeneficiario = d.Novo("0561", "");
    EXPECT_EQ(col.GravaItem(*semBeneficiario), TColecaoVeskItem::SemChave);
    EXPECT_FALSE(TColecaoVeskItem::Gravado(TColecaoVeskItem::SemChave));

    // A failing save (a text longer than its column): one message, the database unusable, and every
    // later save answers the failure without a box.
    auto item = d.Novo("0561", Cpf(1));
    item->Processo().AtribuiTexto(std::string(200, 'X'));  // longer than the column
    EXPECT_EQ(col.GravaItem(*item), TColecaoVeskItem::Falhou);
    EXPECT_TRUE(TColecao::BancoDeclaracaoInutilizavel());
    EXPECT_EQ(d.bancos.dialogos.shown().size(), 1u);
    for (int i = 2; i < 50; ++i) EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i))), TColecaoVeskItem::Falhou);
    EXPECT_EQ(d.bancos.dialogos.shown().size(), 1u);
    EXPECT_FALSE(TColecaoVeskItem::Gravado(TColecaoVeskItem::Falhou));
    EXPECT_EQ(d.vesk.ObtemResumo().TOT_REND.Valor(), 0);
  }
}

TEST(ColecaoVeskItem, FailedMoveOfStagedItemsIsNoImport) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  {
    // The move is made to fail.
    platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
    for (const char* c : {"CREATE EXCEPTION FALHA_TESTE 'falha'",
                          "ALTER PROCEDURE INSERE_IMPITENS AS BEGIN EXCEPTION FALHA_TESTE; END"}) {
      platform::fb::Query q(&t);
      q.setSql(c);
      q.execute();
      t.commitRetaining();
    }
    t.commit();
  }
  {
    // Leaving staging while still interactive moves nothing, and the
    // saves that follow are stored as usual.
    TColecaoVeskItem interativa(d.vesk, d.vesk);
    interativa.DefineImportacao(true);
    interativa.DefineImportacao(false);
    EXPECT_FALSE(interativa.ImportacaoFalhou());
    EXPECT_TRUE(d.bancos.dialogos.shown().empty());
    interativa.DefineModoLista(0);
    EXPECT_EQ(interativa.GravaItem(*d.Novo("0561", Cpf(9), 10)), TColecaoVeskItem::Novo);
    EXPECT_EQ(d.Conta("VESK_ITENS"), 1);
  }
  col.DefineImportacao(true);
  col.DefineModoLista(1);
  col.DefineInterativo(false);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i), 10)), TColecaoVeskItem::Novo);
  col.DefineImportacao(false);
  EXPECT_TRUE(col.ImportacaoFalhou());
  EXPECT_EQ(d.bancos.dialogos.shown().size(), 1u);
  EXPECT_EQ(d.vesk.ObtemResumo().TOT_REND.Valor(), 0);
  EXPECT_EQ(d.vesk.ObtemResumo().OK, 0);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 1);  // no part of the import reached the declaration
  EXPECT_EQ(d.Conta("BENEFICIARIOS"), 1);
}

// The move writes the beneficiaries before the items: when the items then
// fail, the beneficiaries go with them.
TEST(ColecaoVeskItem, MoveFailingAfterTheBeneficiariesLeavesNoneOfThem) {
  Declaracao d;
  ExecutaNoBanco({"CREATE EXCEPTION FALHA_TESTE 'falha'"});
  ExecutaNoBanco({"CREATE TRIGGER FALHA_ITENS FOR VESK_ITENS BEFORE INSERT AS BEGIN EXCEPTION FALHA_TESTE; END"});
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineImportacao(true);
  col.DefineModoLista(1);
  col.DefineInterativo(false);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i), 10)), TColecaoVeskItem::Novo);
  col.DefineImportacao(false);
  EXPECT_TRUE(col.ImportacaoFalhou());
  EXPECT_EQ(d.bancos.dialogos.shown().size(), 1u);
  col.ConfirmaMantendo();
  EXPECT_EQ(d.Conta("BENEFICIARIOS"), 0);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 0);
}

namespace {

// Secondary indexes of the tables a large move fills that are switched off.
int IndicesInativos() {
  auto l = testsupport::BancosVesk::PrimeiraLinha(
      TColecao::ObtemBancoDeclaracao(),
      "SELECT COUNT(*) AS N FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1 AND RDB$RELATION_NAME IN "
      "('VESK_ITENS', 'BENEFICIARIOS', 'IMPITENS')");
  return std::stoi(l["N"]);
}

} // namespace

// A large move builds the indexes of VESK_ITENS and BENEFICIARIOS afresh:
// afterwards they are all active, and the collection finds, lists and saves
// through them as before.
TEST(ColecaoVeskItem, LargeStagedMoveLeavesEveryIndexActiveAndInUse) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineMinimoReconstrucao(2);
  col.DefineImportacao(true);
  col.DefineModoLista(1);
  col.DefineInterativo(false);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(col.GravaItem(*d.Novo(i % 2 ? "0561" : "3208", Cpf(i), 10 * i)), TColecaoVeskItem::Novo);
  EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(3))), TColecaoVeskItem::DuplicadoArquivo);
  col.DefineImportacao(false);
  ASSERT_FALSE(col.ImportacaoFalhou());
  EXPECT_EQ(IndicesInativos(), 0);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 5);
  EXPECT_EQ(d.Conta("BENEFICIARIOS"), 5);
  EXPECT_EQ(d.vesk.ObtemResumo().TOT_REND.Valor(), 150 * R);

  auto procurado = d.Novo("3208", Cpf(4));
  ASSERT_TRUE(col.LocalizaItem(*procurado));
  auto lido = d.Item("0561", "");
  ASSERT_TRUE(col.CarregaItem(*procurado));
  EXPECT_EQ(procurado->Rendimentos().Rendimento(1).Valor(), 40 * R);
  col.DefineOrdem(2);
  col.DefineModoLista(1);
  std::vector<std::string> ordem;
  for (bool vazia = col.CarregaPrimeiro(*lido); !vazia && !col.NoFim(); col.CarregaProximo(*lido)) {
    if (col.NoFim()) break;
    ordem.push_back(lido->Beneficiario().ObtemNi());
  }
  EXPECT_EQ(ordem, (std::vector<std::string>{Cpf(1), Cpf(2), Cpf(3), Cpf(4), Cpf(5)}));

  col.DefineInterativo(true);
  EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(6))), TColecaoVeskItem::Novo);
  col.ConfirmaMantendo();
  EXPECT_EQ(d.Conta("VESK_ITENS"), 6);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

// A large move that fails still gets its indexes back, and nothing of it
// is stored.
TEST(ColecaoVeskItem, FailedLargeMoveRebuildsTheIndexesAndStoresNothing) {
  Declaracao d;
  ExecutaNoBanco({"CREATE EXCEPTION FALHA_TESTE 'falha'"});
  ExecutaNoBanco({"CREATE TRIGGER FALHA_ITENS FOR VESK_ITENS BEFORE INSERT AS BEGIN EXCEPTION FALHA_TESTE; END"});
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineMinimoReconstrucao(2);
  col.DefineImportacao(true);
  col.DefineModoLista(1);
  col.DefineInterativo(false);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i), 10)), TColecaoVeskItem::Novo);
  col.DefineImportacao(false);
  EXPECT_TRUE(col.ImportacaoFalhou());
  EXPECT_EQ(d.bancos.dialogos.shown().size(), 1u);
  EXPECT_EQ(IndicesInativos(), 0);
  col.ConfirmaMantendo();
  EXPECT_EQ(d.Conta("VESK_ITENS"), 0);
  EXPECT_EQ(d.Conta("BENEFICIARIOS"), 0);
}

// Staged rows belong to the importing connection alone: another connection
// to the same file never sees them, so an import that dies before its move
// leaves nothing behind in the declaration.
TEST(ColecaoVeskItem, StagedItemsLiveOnlyInTheImportingConnection) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineLoteConfirmacao(1);
  col.DefineImportacao(true);
  col.DefineModoLista(1);
  col.DefineInterativo(false);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i))), TColecaoVeskItem::Novo);
  col.ConfirmaMantendo();
  EXPECT_EQ(d.Conta("IMPITENS"), 4);
  platform::fb::Database outra(TColecao::ObtemBancoDeclaracao()->fileName());
  outra.connect();
  auto l = testsupport::BancosVesk::PrimeiraLinha(&outra, "SELECT COUNT(*) AS N FROM IMPITENS");
  EXPECT_EQ(l["N"], "0");
  outra.disconnect(platform::fb::Database::EndAction::Commit);
  col.DefineImportacao(false);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 4);
  EXPECT_EQ(d.Conta("IMPITENS"), 0);
}

TEST(ColecaoVeskItem, InteractiveNewItemJoinsTheLastWindowAsStored) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  for (int i = 1; i <= 2; ++i) ASSERT_EQ(col.GravaItem(*d.Novo("0561", Cpf(i))), TColecaoVeskItem::Novo);
  auto item = d.Item("0561", "");
  col.CarregaUltimo(*item);
  auto novo = d.Novo("3208", Cpf(3), 321);
  novo->Rendimentos().PrevidenciaOficial(13).AtribuiValor(4 * R);  // 3208 has no month 13
  novo->Rendimentos().Dependentes(12).AtribuiValor(7 * R);
  ASSERT_EQ(col.GravaItem(*novo), TColecaoVeskItem::Novo);
  EXPECT_EQ(col.ObtemQuantidade(), 3);

  // The cursor's cache holds the row as the procedure stored it.
  auto lido = d.Item("0561", "");
  col.CarregaAtual(*lido);
  EXPECT_EQ(lido->VeskItemDk(), novo->VeskItemDk());
  EXPECT_EQ(lido->CodigoRetencao().Codigo(), "3208");
  EXPECT_EQ(lido->Rendimentos().Rendimento(1).Valor(), 321 * R);
  EXPECT_EQ(lido->Rendimentos().Dependentes(12).Valor(), 7 * R);
  EXPECT_EQ(lido->Rendimentos().Deducoes(12).Valor(), 7 * R);
  EXPECT_EQ(lido->Rendimentos().PrevidenciaOficial(13).Valor(), 0);
  EXPECT_EQ(lido->Beneficiario().ObtemNi(), Cpf(3));
  col.CarregaAnterior(*lido);
  EXPECT_EQ(lido->Beneficiario().ObtemNi(), Cpf(2));
}

TEST(ColecaoVeskItem, JudicialRowFollowsTheCodeAndTheAnswer) {
  Declaracao d;
  TColecaoVeskItem col(d.vesk, d.vesk);
  col.DefineModoLista(0);
  auto item = d.Novo("0561", Cpf(1));
  item->SubJudice().DepositoJudicial(3).AtribuiValor(30 * R);
  item->Compensacao().CompensadoAnoAtual(2).AtribuiValor(5 * R);
  ASSERT_EQ(col.GravaItem(*item), TColecaoVeskItem::Novo);
  EXPECT_EQ(d.Conta("JUDICIAIS"), 1);

  // A code without suspended values drops them and the row.
  d.Recodifica(*item, "0924");
  ASSERT_FALSE(item->CodigoRetencao().PermiteSubJudice);
  EXPECT_EQ(col.GravaItem(*item), TColecaoVeskItem::Substituido);
  EXPECT_EQ(d.Conta("JUDICIAIS"), 0);
  EXPECT_EQ(item->SubJudice().DepositoJudicial(3).Valor(), 0);
  EXPECT_EQ(item->Compensacao().CompensadoAnoAtual(2).Valor(), 0);
}

TEST(ColecaoVeskItem, RepeatedLineOfAStagedImportWritesNoJudicialRowAndFreeingEmptiesStaging) {
  Declaracao d;
  {
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineImportacao(true);
    col.DefineModoLista(1);
    col.DefineInterativo(false);
    auto primeiro = d.Novo("0561", Cpf(1));
    ASSERT_EQ(col.GravaItem(*primeiro), TColecaoVeskItem::Novo);
    auto repetido = d.Novo("0561", Cpf(1));
    repetido->SubJudice().DepositoJudicial(3).AtribuiValor(30 * R);
    EXPECT_EQ(col.GravaItem(*repetido), TColecaoVeskItem::DuplicadoArquivo);
    col.ConfirmaMantendo();
    EXPECT_EQ(d.Conta("JUDICIAIS"), 0);
    EXPECT_EQ(d.Conta("IMPITENS"), 1);
    // Freed without leaving staging.
  }
  EXPECT_EQ(d.Conta("IMPITENS"), 0);
  EXPECT_EQ(d.Conta("VESK_ITENS"), 0);
}

namespace {

// Another source of the same declaration, as an annex is.
struct OutraFonte : TVeskAnexo {
  void DefineErros(TErros* erros) override { erros_ = erros; }
};

} // namespace

TEST(ColecaoVeskItem, EachSourceHasItsOwnCollectionThatGoesWithIt) {
  Declaracao d;
  auto anexo = std::make_unique<OutraFonte>();
  anexo->DefineFonteDk("2");
  TColecaoVeskItem& doDeclarante = ObtemItens(d.vesk);
  TColecaoVeskItem& doAnexo = ObtemItens(d.vesk, *anexo);
  ASSERT_NE(&doDeclarante, &doAnexo);
  EXPECT_EQ(&ObtemItens(d.vesk), &doDeclarante);
  EXPECT_EQ(&ObtemItens(d.vesk, *anexo), &doAnexo);

  doDeclarante.DefineModoLista(1);
  EXPECT_EQ(doDeclarante.GravaItem(*d.Novo("0561", Cpf(1))), TColecaoVeskItem::Novo);
  EXPECT_EQ(doDeclarante.ObtemQuantidade(), 1);
  EXPECT_EQ(doAnexo.ObtemQuantidade(), 0);  // each counts its own source's items

  TColecoesVesk& colecoes = d.vesk.Colecoes();
  anexo->LiberaItens();
  EXPECT_EQ(colecoes.ExistenteDe<TColecaoVeskItem>(anexo->ColecoesProprias()), nullptr);
  EXPECT_EQ(colecoes.ExistenteDe<TColecaoVeskItem>(d.vesk.ColecoesProprias()), &doDeclarante);
  TColecaoVeskItem* denovo = &ObtemItens(d.vesk, *anexo);  // made again on next use
  EXPECT_EQ(colecoes.ExistenteDe<TColecaoVeskItem>(anexo->ColecoesProprias()), denovo);
  anexo.reset();  // goes with its source
  EXPECT_EQ(colecoes.ExistenteDe<TColecaoVeskItem>(d.vesk.ColecoesProprias()), &doDeclarante);
  d.vesk.LiberaItens();
  EXPECT_EQ(colecoes.ExistenteDe<TColecaoVeskItem>(d.vesk.ColecoesProprias()), nullptr);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

// The batch is 50,000 in the program; three here, with the same rule: a
// commit once more than a batch is pending.
TEST(ColecaoVeskItem, BulkModesCommitOnceMoreThanABatchIsPending) {
  Declaracao d;
  int n = 0;
  auto grava = [&](TColecaoVeskItem& col) { return col.GravaItem(*d.Novo("0561", Cpf(++n))); };
  {
    // Into the stored declaration: others see the items once their batch is committed.
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineLoteConfirmacao(3);
    col.DefineModoLista(1);
    col.DefineInterativo(false);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(grava(col), TColecaoVeskItem::Novo);
      EXPECT_EQ(col.Contador(), i);
    }
    EXPECT_EQ(d.Conta("VESK_ITENS"), 0);
    EXPECT_EQ(grava(col), TColecaoVeskItem::Novo);
    EXPECT_EQ(col.Contador(), 0);
    EXPECT_EQ(d.Conta("VESK_ITENS"), 4);
    for (int i = 1; i <= 3; ++i) grava(col);
    EXPECT_EQ(d.Conta("VESK_ITENS"), 4);
    grava(col);
    EXPECT_EQ(d.Conta("VESK_ITENS"), 8);

    // Reading in list mode counts the same way: the fifth step commits.
    col.DefineOrdem(1);
    col.DefineModoLista(1);
    col.Primeiro();
    EXPECT_EQ(grava(col), TColecaoVeskItem::Novo);  // pending, then read past
    EXPECT_EQ(col.Contador(), 1);
    for (int i = 2; i <= 4; ++i) {
      col.Proximo();
      EXPECT_EQ(col.Contador(), i);
    }
    EXPECT_EQ(d.Conta("VESK_ITENS"), 8);
    col.Proximo();
    EXPECT_EQ(col.Contador(), 0);
    EXPECT_EQ(d.Conta("VESK_ITENS"), 9);
  }
  {
    // Staged: the batches are committed while the items wait to be moved.
    TColecaoVeskItem col(d.vesk, d.vesk);
    col.DefineLoteConfirmacao(3);
    col.DefineImportacao(true);
    col.DefineModoLista(1);
    col.DefineInterativo(false);
    for (int i = 1; i <= 3; ++i) grava(col);
    EXPECT_EQ(col.Contador(), 3);
    EXPECT_EQ(grava(col), TColecaoVeskItem::Novo);
    EXPECT_EQ(col.Contador(), 0);
    for (int i = 1; i <= 4; ++i) grava(col);
    EXPECT_EQ(d.Conta("VESK_ITENS"), 9);
    col.DefineImportacao(false);
    EXPECT_FALSE(col.ImportacaoFalhou());
    EXPECT_EQ(d.Conta("VESK_ITENS"), 17);
  }
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}
