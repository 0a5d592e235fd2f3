// Income proofs on a real declaration database: proofs built from saved items
// (an individual with a thirteenth salary, suspended amounts and the box-4
// ceiling, a plain box 3, a company with several codes), what the three
// collections store, reload and delete, and the bulk mode of an import.

#include "ItensVesk.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::Cpf;
using testsupport::BancosVesk;
using testsupport::cp;
using testsupport::DeclaracaoItens;
using testsupport::R;
using testsupport::Valor;

namespace {

std::vector<Valor> TodoMes(const std::string& serie, std::int64_t centavos, int ate = 12) {
  std::vector<Valor> v;
  for (int m = 1; m <= ate; ++m) v.push_back({serie, m, centavos});
  return v;
}

// Appends without merging: two values for the same series and month both stay in the list.
std::vector<Valor> operator+(std::vector<Valor> a, const std::vector<Valor>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Whole reais, where R is the internal value of one real. The division drops the cents, so amounts
// with cents are compared through Valor() instead.
std::int64_t U(const TMonetario& m) { return m.Valor() / R; }

// A stored declaration with its database.
struct Declaracao : DeclaracaoItens {
  explicit Declaracao(const char* ano) : DeclaracaoItens(ano) {
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();
    vesk.ObtemResumoTotal().Zera();
  }

  // Saves a new item of the declaration itself, with amounts in cents. The key is emptied first
  // and the answer must be Novo, so a code and number pair can be used once per test. The ASSERT
  // leaves only this method when it fails: the calling test is marked as failed but runs on.
  void Grava(const char* codigo, const std::string& ni, const std::vector<Valor>& valores) {
    TColecaoVeskItem& itens = vesk.Colecoes().Obtem<TColecaoVeskItem>(vesk, static_cast<TVeskAnexo&>(vesk));
    auto item = Item(codigo, ni.c_str());
    item->DefineVeskItemDk({});
    testsupport::Poe(*item, valores);
    ASSERT_EQ(itens.GravaItem(*item), TColecaoVeskItem::Novo) << codigo << " " << ni;
  }

  // PrimeiraLinha reads in a transaction of its own, so only committed rows are seen. The bulk
  // test relies on this to tell pending rows from stored ones.
  std::map<std::string, std::string> Linha(const std::string& sql) {
    return BancosVesk::PrimeiraLinha(TColecao::ObtemBancoDeclaracao(), sql);
  }
  // The text goes straight after FROM, so it may carry a condition too, as in "COMPROV_PJ WHERE
  // MES = '02'".
  int Conta(const std::string& tabela) { return std::stoi(Linha("SELECT COUNT(*) AS N FROM " + tabela)["N"]); }
  // Commits at once and bypasses the collections, which lets a test change stored rows behind
  // their backs.
  void Executa(const std::string& sql) {
    platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
    platform::fb::Query q(&t);
    q.setSql(sql);
    q.execute();
    t.commit();
  }

  TColecaoVesk catalogo;
};

struct Beneficiario {
  Beneficiario(TVesk& vesk, const std::string& ni) : b(&vesk) { b.AtribuiNi(ni); }
  TBeneficiarioVesk b;
};

// The number of the error raised by a typed text, or 0 when the value is accepted. Other
// exceptions are not caught and fail the test.
int Lancado(TMonetario& m, const char* texto) {
  try {
    m.AtribuiTexto(texto);
  } catch (const EMonetarioInvalido& e) {
    return e.Numero();
  }
  return 0;
}

} // namespace

// Follows one proof through its life: computed from items, completed by typing, saved, read into
// new objects and partly cleared. DefineAlterado(false) before each group of edits makes the
// following save depend on those edits alone.
TEST(ColecaoComprovante, IndividualFromSavedItemsSavedReloadedAndCleared) {
  Declaracao d("2009");
  // A salary with itemised deductions, a thirteenth salary and amounts under
  // suspended enforceability; a pension; income taxed exclusively at source;
  // income taxed partly at source; and another person's salary.
  d.Grava("0561", testsupport::kPessoa,
          TodoMes("I", 500000, 13) + TodoMes("O", 55000, 13) + TodoMes("P", 10000) + TodoMes("E", 15000) +
              TodoMes("T", 30000, 13) +
              std::vector<Valor>{{"si", 2, 100000}, {"j", 2, 10000}, {"si", 13, 70000}, {"j", 13, 5000}});
  d.Grava("3533", testsupport::kPessoa, TodoMes("I", 200000));
  d.Grava("8053", testsupport::kPessoa, {{"I", 3, 100000}, {"T", 3, 15000}});
  d.Grava("5204", testsupport::kPessoa, {{"I", 5, 80000}, {"T", 5, 4000}});
  // Must not show up in the first person's figures: the proof below has four items, not five, and
  // none of these 9,000.00 a month.
  d.Grava("0561", testsupport::kOutraPessoa, TodoMes("I", 900000));

  TColecaoComprovante& colecao = ObtemComprovantes(d.vesk);
  EXPECT_EQ(&colecao, &ObtemComprovantes(d.vesk));
  Beneficiario pessoa(d.vesk, testsupport::kPessoa);
  TComprovantePF c(pessoa.b);
  ASSERT_TRUE(colecao.Carrega(c));
  EXPECT_EQ(c.QuantidadeItens(), 4);
  EXPECT_TRUE(c.TemItemDoDeclarante());
  EXPECT_EQ(c.NaturezaRendimento.ObtemTexto(), "Rendimento do trabalho assalariado");
  ASSERT_TRUE(c.Quadro3.Detalhado());
  // Twelve months of 5,000 from code 0561 and twelve of 2,000 from 3533. Month 13 stays out and
  // goes to box 5.
  EXPECT_EQ(U(c.Quadro3.TotalLinha01), 60000 + 24000);
  EXPECT_EQ(U(c.Quadro3.TotalLinha02), 6600);
  EXPECT_EQ(U(c.Quadro3.TotalLinha03), 1200);
  EXPECT_EQ(U(c.Quadro3.TotalLinha04), 0);
  EXPECT_EQ(U(c.Quadro3.TotalLinha05), 3600);
  // 12 x 550 + 12 x 100 + 12 x 150 = 6,600 + 1,200 + 1,800, from the series O, P and E. The 550 of
  // month 13 is not counted.
  EXPECT_EQ(U(c.Quadro3.DeducoesInformadas), 9600);  // the four series of months 1 to 12
  // The thirteenth salary net of its own deduction and tax, 4,150.
  EXPECT_EQ(U(c.Quadro5.Linha01), 5000 - 550 - 300);
  EXPECT_EQ(U(c.Quadro5.Linha02), 1000 - 150);
  // Box 5 holds net values: 850 from code 8053 plus 760 from code 5204, which stays here in full
  // as long as no part of it is typed as compensable.
  EXPECT_EQ(U(c.Quadro5.TotalLinha02), 850 + 800 - 40);
  ASSERT_EQ(c.QuantidadeRendimentosParciais(), 1);
  EXPECT_EQ(c.RendimentoParcial(0).Codigo(), "5204");
  EXPECT_EQ(c.Quadro4.Linha01.Valor(), 0);  // no stored row
  std::vector<std::string> linhas;
  c.MontaInformacoesSubJudice(linhas);
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[2], cp("    Rendimento Tributável: R$ 1.000,00   Depósito Judicial: R$ 100,00"));
  // The thirteenth salary is shown less its deposit, 700 - 50 = 650, while the monthly line above
  // shows the full 1,000 beside its deposit of 100.
  EXPECT_EQ(linhas[3], cp("    Décimo Terceiro Salário: R$ 650,00   Depósito Judicial: R$ 50,00"));

  // Typed values; the year's ceiling holds for box 4 line 01.
  c.DefineAlterado(false);
  // One cent above the ceiling is refused with error 196; the ceiling itself is accepted.
  EXPECT_EQ(Lancado(c.Quadro4.Linha01, "18.649,68"), 196);
  EXPECT_EQ(Lancado(c.Quadro4.Linha01, "18.649,67"), 0);
  c.Quadro4.Linha02.AtribuiTexto("1.000,00");
  c.Quadro4.Linha08.AtribuiTexto("10,00");
  c.Quadro4.DescricaoLinha08.AtribuiTexto(cp("Indenização"));
  c.InformacoesComplementares.AtribuiTexto("Texto livre");
  c.RendimentoParcial(0).RendimentoCompensavel.AtribuiValor(300 * R);
  c.RendimentoParcial(0).ImpostoCompensavel.AtribuiValor(20 * R);
  // 1 means the row is new. Later saves of the same proof answer 2.
  EXPECT_EQ(colecao.Grava(c), 1);
  c.DefineAlterado(false);
  const std::string nr = pessoa.b.ObtemNiSemDV();
  auto linha = d.Linha("SELECT * FROM COMPROV_PF WHERE NR_PF = '" + nr + "'");
  EXPECT_EQ(linha["Q2NT"], "<null>");  // the items' own nature is not stored
  EXPECT_EQ(std::stod(linha["Q3L2"]), 6600);  // written from the items
  EXPECT_EQ(std::stod(linha["Q4L1"]), 18649.67);
  EXPECT_EQ(linha["Q4L8DESCR"], cp("Indenização"));
  linha = d.Linha("SELECT * FROM COMPENSAVEL WHERE NR_PF = '" + nr + "'");
  EXPECT_EQ(std::stod(linha["REND_COMPENSAVEL"]), 300);
  EXPECT_EQ(std::stod(linha["IRRF_COMPENSAVEL"]), 20);

  // Lines 02 to 04 are never read back under these rules.
  d.Executa("UPDATE COMPROV_PF SET Q3L2 = 1");
  // A new object, so the values checked below come from the tables and the items, not from what
  // was typed above.
  TComprovantePF lido(pessoa.b);
  colecao.Carrega(lido);
  EXPECT_EQ(U(lido.Quadro3.TotalLinha02), 6600);
  // Compared in cents, R / 100 each, because U would hide the 67 cents.
  EXPECT_EQ(lido.Quadro4.Linha01.Valor(), 1864967 * (R / 100));
  EXPECT_EQ(U(lido.Quadro4.Linha02), 1000);
  EXPECT_EQ(U(lido.Quadro4.Linha08), 10);
  EXPECT_EQ(lido.Quadro4.DescricaoLinha08.ObtemTexto(), cp("Indenização"));
  EXPECT_EQ(lido.InformacoesComplementares.ObtemTexto(), "Texto livre");
  // The compensable part moves from box 5 to box 3: 84,000 + 300 = 84,300 of income and 3,600 + 20
  // = 3,620 of tax. Box 5 keeps the remaining 500 less 20 of tax, besides the 850.
  EXPECT_EQ(U(lido.Quadro3.TotalLinha01), 84300);
  EXPECT_EQ(U(lido.Quadro3.TotalLinha05), 3620);
  EXPECT_EQ(U(lido.Quadro5.TotalLinha02), 850 + 500 - 20);

  // A nature of its own is stored; typed back as the default, it is null again.
  lido.DefineAlterado(false);
  lido.NaturezaRendimento.AtribuiTexto("Outra natureza");
  EXPECT_EQ(colecao.Grava(lido), 2);
  EXPECT_EQ(d.Linha("SELECT Q2NT FROM COMPROV_PF")["Q2NT"], "Outra natureza");
  TComprovantePF outra(pessoa.b);
  colecao.Carrega(outra);
  EXPECT_EQ(outra.NaturezaRendimento.ObtemTexto(), "Outra natureza");
  outra.DefineAlterado(false);
  // Differs from the default only in case and outer spaces, which the comparison ignores, so the
  // column goes back to null.
  outra.NaturezaRendimento.AtribuiTexto(" rendimento do TRABALHO assalariado ");
  // The compensable values back to 0 remove their row.
  outra.RendimentoParcial(0).RendimentoCompensavel.AtribuiValor(0);
  outra.RendimentoParcial(0).ImpostoCompensavel.AtribuiValor(0);
  EXPECT_EQ(colecao.Grava(outra), 2);
  EXPECT_EQ(d.Linha("SELECT Q2NT FROM COMPROV_PF")["Q2NT"], "<null>");
  EXPECT_EQ(d.Conta("COMPENSAVEL"), 0);
  // Nothing changed: no call, the answer is 2.
  outra.DefineAlterado(false);
  EXPECT_EQ(colecao.Grava(outra), 2);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

TEST(ColecaoComprovante, PlainBoxKeepsTypedLinesAndStoredCompensableIsCutOnLoad) {
  Declaracao d("2006");
  // Under the 2006 rules the item brings its deductions as one sum, series D, instead of one
  // series per kind. Box 3 is then not detailed, and the user has to spread the sum over its
  // lines.
  d.Grava("0561", testsupport::kPessoa, {{"I", 1, 500000}, {"D", 1, 100000}});
  d.Grava("5204", testsupport::kPessoa, {{"I", 5, 80000}, {"T", 5, 4000}});
  TColecaoComprovante& colecao = ObtemComprovantes(d.vesk);
  Beneficiario pessoa(d.vesk, testsupport::kPessoa);
  TComprovantePF c(pessoa.b);
  colecao.Carrega(c);
  ASSERT_FALSE(c.Quadro3.Detalhado());
  EXPECT_EQ(U(c.Quadro3.DeducoesInformadas), 1000);
  // 339 reports that the typed lines, still 0, do not add up to the 1,000 of the items. Once 600,
  // 300 and 100 are typed the check passes.
  EXPECT_EQ(c.ValidaDeducoes(), 339);
  c.DefineAlterado(false);
  // A partial line with nothing typed and no row is not written (the
  // proof's own row is, since the line changed).
  c.RendimentoParcial(0).RendimentoCompensavel.AtribuiValor(R);
  // Back to the old value, yet the proof now counts as changed, so the save below does write its
  // own row.
  c.RendimentoParcial(0).RendimentoCompensavel.AtribuiValor(0);
  EXPECT_EQ(colecao.Grava(c), 1);
  EXPECT_EQ(d.Conta("COMPENSAVEL"), 0);
  EXPECT_EQ(d.Conta("COMPROV_PF"), 1);

  c.Quadro3.PrevidenciaOficial.AtribuiTexto("600,00");
  c.Quadro3.PrevidenciaPrivada.AtribuiTexto("300,00");
  c.Quadro3.PensaoAlimenticia.AtribuiTexto("100,00");
  EXPECT_EQ(c.ValidaDeducoes(), 0);
  // More than the 800 of the item. The save keeps the 5,000 as typed, and the cut happens only
  // when the proof is loaded.
  c.RendimentoParcial(0).RendimentoCompensavel.AtribuiValor(5000 * R);
  c.RendimentoParcial(0).ImpostoCompensavel.AtribuiValor(10 * R);
  EXPECT_EQ(colecao.Grava(c), 2);
  EXPECT_EQ(std::stod(d.Linha("SELECT REND_COMPENSAVEL FROM COMPENSAVEL")["REND_COMPENSAVEL"]), 5000);

  TComprovantePF lido(pessoa.b);
  colecao.Carrega(lido);
  EXPECT_EQ(U(lido.Quadro3.PrevidenciaOficial), 600);
  EXPECT_EQ(U(lido.Quadro3.PrevidenciaPrivada), 300);
  EXPECT_EQ(U(lido.Quadro3.PensaoAlimenticia), 100);
  // Cut to the item's income; the tax left over follows it.
  EXPECT_EQ(U(lido.RendimentoParcial(0).RendimentoCompensavel), 800);
  // With the whole 800 compensable no income is left for the remaining 30 of tax, so it joins the
  // 10 typed.
  EXPECT_EQ(U(lido.RendimentoParcial(0).ImpostoCompensavel), 40);

  // Another beneficiary without a row reads zeros, whatever the proof held.
  Beneficiario outra(d.vesk, testsupport::kOutraPessoa);
  TComprovantePF vazio(outra.b);
  vazio.Quadro3.PrevidenciaOficial.AtribuiValor(R);
  vazio.Quadro4.Linha05.AtribuiValor(R);
  vazio.InformacoesComplementares.AtribuiTexto("x");
  colecao.Carrega(vazio);
  EXPECT_EQ(vazio.Quadro3.PrevidenciaOficial.Valor(), 0);
  EXPECT_EQ(vazio.Quadro4.Linha05.Valor(), 0);
  EXPECT_EQ(vazio.InformacoesComplementares.ObtemTexto(), "");
  // Decided by the items, and this person has none in the declaration.
  EXPECT_FALSE(vazio.TemRendimentos());
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

TEST(ColecaoComprovante, CompanyWithSeveralCodesDescriptionsSavedReloadedAndRemoved) {
  Declaracao d("2009");
  const std::string empresa = testsupport::kEmpresa;
  d.Grava("1708", empresa, {{"I", 1, 100000}, {"T", 1, 1500}, {"I", 2, 100000}, {"T", 2, 1500}});
  d.Grava("5952", empresa, {{"I", 3, 200000}, {"T", 3, 9300}});
  d.Grava("3426", empresa, {{"I", 12, 50000}, {"T", 12, 10000}});
  TColecaoComprovante& colecao = ObtemComprovantes(d.vesk);
  Beneficiario b(d.vesk, empresa);
  TComprovantePJ c(b.b);
  colecao.Carrega(c);
  EXPECT_EQ(c.QuantidadeCodigos(), 3);
  // One line for each code and month: two for 1708 and one for each of the other codes.
  ASSERT_EQ(c.QuantidadeRendimentosMensais(), 4);
  struct Esperada {
    const char* codigo;
    int mes;
    std::int64_t renda, imposto;
  };
  // Sorted by code, then month, not in the order saved: month 12 of 3426 comes before month 3 of
  // 5952. The indexes used below follow this order.
  const Esperada esperadas[] = {{"1708", 1, 1000, 15}, {"1708", 2, 1000, 15}, {"3426", 12, 500, 100}, {"5952", 3, 2000, 93}};
  for (int i = 0; i < 4; ++i) {
    const TRendimentoMensalPJ& l = c.RendimentoMensal(i);
    EXPECT_EQ(l.Codigo(), esperadas[i].codigo) << i;
    EXPECT_EQ(l.Mes(), esperadas[i].mes) << i;
    EXPECT_EQ(U(l.Rendimento), esperadas[i].renda) << i;
    EXPECT_EQ(U(l.Imposto), esperadas[i].imposto) << i;
    EXPECT_EQ(l.CodigoIN4(), std::string(esperadas[i].codigo) == "5952") << i;
  }
  EXPECT_TRUE(c.TemParteIN4());
  EXPECT_TRUE(c.TemParteComum());

  c.DefineAlterado(false);
  c.RendimentoMensal(1).DefineDescricao(cp("Honorários de consultoria"));
  c.RendimentoMensal(2).DefineDescricao(platform::cp1252UpperText(c.RendimentoMensal(2).Descricao()));
  // Longer than the column: the save cuts it to 100 characters.
  const std::string longa(120, 'X');
  c.RendimentoMensal(3).DefineDescricao(longa);
  c.InformacoesComplementares.AtribuiTexto("Comum");
  c.InformacoesComplementaresIN4.AtribuiTexto("Da IN4");
  // For a company even this first save answers 2, unlike the 1 of an individual.
  EXPECT_EQ(colecao.Grava(c), 2);
  const std::string nr = b.b.ObtemNiSemDV();
  EXPECT_EQ(d.Conta("COMPROV_PJ"), 2);
  EXPECT_EQ(d.Linha("SELECT NAT_RENDIMENTO FROM COMPROV_PJ WHERE COD_RETENCAO = '1708' AND MES = '02' AND NR_PJ = '" +
                    nr + "'")["NAT_RENDIMENTO"],
            cp("Honorários de consultoria"));
  EXPECT_EQ(d.Linha("SELECT NAT_RENDIMENTO FROM COMPROV_PJ WHERE MES = '03'")["NAT_RENDIMENTO"], std::string(100, 'X'));
  auto complemento = d.Linha("SELECT * FROM COMPROV_PJ_COMPL");
  EXPECT_EQ(complemento["INFO_COMPL"], "Comum");
  EXPECT_EQ(complemento["INFO_COMPL_IN4"], "Da IN4");

  // A stored row of a month the items no longer have is ignored.
  d.Executa("INSERT INTO COMPROV_PJ (NR_PJ, COD_RETENCAO, MES, NAT_RENDIMENTO) VALUES ('" + nr + "', '1708', '07', 'Velha')");
  // Stored descriptions are matched to lines by code and month, so the row of month 07 finds no
  // line and leaves the others as they are.
  TComprovantePJ lido(b.b);
  colecao.Carrega(lido);
  EXPECT_EQ(lido.RendimentoMensal(1).Descricao(), cp("Honorários de consultoria"));
  EXPECT_TRUE(lido.RendimentoMensal(2).DescricaoVazia());
  EXPECT_EQ(lido.RendimentoMensal(3).Descricao(), std::string(100, 'X'));
  EXPECT_TRUE(lido.RendimentoMensal(0).DescricaoVazia());
  EXPECT_EQ(lido.InformacoesComplementaresIN4.ObtemTexto(), "Da IN4");

  // Removing a description deletes its row; empty texts delete theirs.
  lido.DefineAlterado(false);
  // The code's own summary is the default text, so setting it amounts to removing the description.
  lido.RendimentoMensal(1).DefineDescricao(lido.RendimentoMensal(1).CodigoRetencao().Resumo());
  lido.InformacoesComplementares.AtribuiTexto("");
  lido.InformacoesComplementaresIN4.AtribuiTexto("");
  colecao.Grava(lido);
  EXPECT_EQ(d.Conta("COMPROV_PJ WHERE MES = '02'"), 0);
  EXPECT_EQ(d.Conta("COMPROV_PJ"), 2);  // month 03 and the stale month 07
  EXPECT_EQ(d.Conta("COMPROV_PJ_COMPL"), 0);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

// Runs the collection as an import does: rows pile up in an open transaction, each individual may
// be saved once, and going back to interactive mode commits the rest.
TEST(ColecaoComprovante, BulkModeSettlesRepeatedBeneficiariesAndCommitsInBatches) {
  Declaracao d("2009");
  // 299 individuals and, as the last one, a company.
  constexpr int n = 300;
  {
    // The block frees this collection before the proofs are opened.
    TColecaoVeskItem itens(d.vesk, d.vesk);
    itens.DefineModoLista(1);
    itens.DefineInterativo(false);
    for (int i = 1; i <= n; ++i) {
      auto item = d.Item(i == n ? "1708" : "0561", (i == n ? std::string(testsupport::kEmpresa) : Cpf(i)).c_str());
      item->DefineVeskItemDk({});
      // Person i earns i reais in January, so the total of a loaded proof shows whether the right
      // items were read.
      item->Rendimentos().Rendimento(1).AtribuiValor(i * R);
      ASSERT_EQ(itens.GravaItem(*item), TColecaoVeskItem::Novo);
    }
    // Gives the first person a partly taxed income, the only one here, which accounts for the
    // single COMPENSAVEL row counted at the end.
    auto parcial = d.Item("5204", Cpf(1).c_str());
    parcial->DefineVeskItemDk({});
    parcial->Rendimentos().Rendimento(2).AtribuiValor(100 * R);
    ASSERT_EQ(itens.GravaItem(*parcial), TColecaoVeskItem::Novo);
  }
  d.Executa("INSERT INTO IMPCOMPS (NR_PF) VALUES ('" + Cpf(1).substr(0, 9) + "')");  // left by an earlier import
  TColecaoComprovante& colecao = ObtemComprovantes(d.vesk);
  TColecaoComprovantePF& pf = colecao.ComprovantesPF();
  EXPECT_EQ(pf.ControlaDuplicatas(), 0);
  // Entering bulk mode turns on the duplicate control and empties IMPCOMPS. If the old row stayed,
  // the first person would be taken for a repeated one.
  colecao.DefineInterativo(false);
  EXPECT_EQ(pf.ControlaDuplicatas(), 1);
  EXPECT_EQ(d.Conta("IMPCOMPS"), 0);
  for (int i = 1; i < n; ++i) {
    Beneficiario b(d.vesk, Cpf(i));
    TComprovantePF c(b.b);
    colecao.Carrega(c);
    ASSERT_EQ(U(c.Quadro3.TotalLinha01), i);
    c.Quadro4.Linha02.AtribuiValor(i * R);
    if (c.QuantidadeRendimentosParciais()) c.RendimentoParcial(0).RendimentoCompensavel.AtribuiValor(10 * R);
    ASSERT_EQ(colecao.Grava(c), 1) << i;
  }
  Beneficiario empresa(d.vesk, testsupport::kEmpresa);
  TComprovantePJ pj(empresa.b);
  colecao.Carrega(pj);
  // A description other than the default is needed here, as a line without one stores no row.
  pj.RendimentoMensal(0).DefineDescricao("Importada");
  EXPECT_EQ(colecao.Grava(pj), 2);
  Beneficiario repetido(d.vesk, Cpf(7));
  TComprovantePF c(repetido.b);
  colecao.Carrega(c);
  c.Quadro4.Linha02.AtribuiValor(R);
  // 3 marks an individual already saved in this import. The new value is dropped and the first one
  // wins, as the last query shows: Q4L2 is 7, not 1.
  EXPECT_EQ(colecao.Grava(c), 3);
  EXPECT_EQ(pf.Contador(), n);
  // Nothing is committed below the batch size, in any of the three tables.
  EXPECT_EQ(d.Conta("COMPROV_PF"), 0);
  EXPECT_EQ(d.Conta("COMPENSAVEL"), 0);
  EXPECT_EQ(d.Conta("COMPROV_PJ"), 0);
  // Commits what is pending in all the tables. IMPCOMPS then holds one number per individual,
  // without a second row for the repeated one.
  colecao.DefineInterativo(true);
  EXPECT_EQ(d.Conta("COMPROV_PF"), n - 1);
  EXPECT_EQ(d.Conta("IMPCOMPS"), n - 1);
  EXPECT_EQ(d.Conta("COMPENSAVEL"), 1);
  EXPECT_EQ(d.Conta("COMPROV_PJ"), 1);
  EXPECT_EQ(std::stod(d.Linha("SELECT Q4L2 FROM COMPROV_PF WHERE NR_PF = '" + Cpf(7).substr(0, 9) + "'")["Q4L2"]), 7);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
}

TEST(ColecaoComprovante, LongTextsAreCutToTheirColumnsAndAnUnusableDatabaseIsLeftAlone) {
  Declaracao d("2009");
  d.Grava("0561", testsupport::kPessoa, {{"I", 1, 100000}});
  d.Grava("1708", testsupport::kEmpresa, {{"I", 1, 100000}});
  TColecaoComprovante& colecao = ObtemComprovantes(d.vesk);
  Beneficiario pessoa(d.vesk, testsupport::kPessoa), empresa(d.vesk, testsupport::kEmpresa);
  TComprovantePF pf(pessoa.b);
  colecao.Carrega(pf);
  pf.NaturezaRendimento.AtribuiTexto(std::string(150, 'N'));
  // One character over the limit, like the 4,001 further down, to catch a cut that is off by one.
  pf.Quadro4.DescricaoLinha08.AtribuiTexto(std::string(101, 'D'));
  pf.InformacoesComplementares.AtribuiTexto(std::string(4100, 'I'));
  EXPECT_EQ(colecao.Grava(pf), 1);
  auto linha = d.Linha("SELECT * FROM COMPROV_PF");
  EXPECT_EQ(linha["Q2NT"], std::string(100, 'N'));
  EXPECT_EQ(linha["Q4L8DESCR"], std::string(100, 'D'));
  EXPECT_EQ(linha["INFO_COMPL"], std::string(4000, 'I'));
  TComprovantePJ pj(empresa.b);
  colecao.Carrega(pj);
  pj.InformacoesComplementaresIN4.AtribuiTexto(std::string(4001, 'J'));
  colecao.Grava(pj);
  EXPECT_EQ(d.Linha("SELECT INFO_COMPL_IN4 FROM COMPROV_PJ_COMPL")["INFO_COMPL_IN4"], std::string(4000, 'J'));
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();

  // Once the database is unusable nothing is read or written, silently.
  TColecao::DefineBancoDeclaracaoInutilizavel(true);
  TComprovantePF outro(pessoa.b);
  // Typed before the load to show that nothing is touched: with a usable database a person without
  // a row would read 0 here, as the plain box test checks.
  outro.Quadro4.Linha03.AtribuiValor(5 * R);
  // The load still answers true, so the result alone does not tell that the database was left out;
  // the save does, with 0.
  EXPECT_TRUE(colecao.Carrega(outro));
  EXPECT_FALSE(outro.TemRendimentos());
  EXPECT_EQ(U(outro.Quadro4.Linha03), 5);
  EXPECT_EQ(colecao.Grava(outro), 0);
  EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join("|").toStdString();
  // The flag is shared by all collections and has to be lifted before the stored row can be read.
  // The column starts with 0, so the 5 never reached it.
  TColecao::DefineBancoDeclaracaoInutilizavel(false);
  EXPECT_EQ(d.Linha("SELECT Q4L3 FROM COMPROV_PF")["Q4L3"].substr(0, 1), "0");
}
