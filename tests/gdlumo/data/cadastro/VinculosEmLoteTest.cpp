// The bulk wizards' writing on real table files, the ticked items taken from
// a real employee list: exactly the ticked links go or move, the counters
// are counted again, the pending mark is written and cleared inside the one
// transaction, and a failure at any point leaves both tables as they were.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/data/cadastro/PesquisaVinculos.h"
#include "gdlumo/data/cadastro/VinculosEmLote.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugListas.h"
#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Connection.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace cadastro_teste;
using gdlumo::TChaveEstabelecimento;
using gdlumo::TVinculoMarcado;

namespace {

class VinculosEmLoteTest : public ::testing::Test {
protected:
  void SetUp() override {
    GravaEstabelecimento(banco, "2009", origem.inscricao, "00", "OBRA DO PORTO", "3",
                         {{"NuVinculosEstabelecimento", "000005"}, {"NuEstrangeirosEstabelec", "00001"}});
    GravaEstabelecimento(banco, "2009", origem.inscricao, "01", "OBRA DO PORTO II", "3");
    // Two links of one worker, same admission, another occupation.
    GravaVinculo(banco, "2009", origem.inscricao, "00", Pis(1300000001), "ANA LIMA", "01022009",
                 {{"CoCbo", "411005"}, {"InInscrEstabelecimento", "3"}});
    GravaVinculo(banco, "2009", origem.inscricao, "00", Pis(1300000001), "ANA LIMA", "01022009",
                 {{"CoCbo", "717020"}, {"InInscrEstabelecimento", "3"}});
    GravaVinculo(banco, "2009", origem.inscricao, "00", Pis(1300000002), "BRUNO SOUZA", "03032009",
                 {{"CoNacionalidade", "20"}, {"InInscrEstabelecimento", "3"}});
    // Two links without PIS and with one admission, told apart by the name.
    GravaVinculo(banco, "2009", origem.inscricao, "00", "00000000000", "CARLOS SEM PIS", "04042009",
                 {{"InInscrEstabelecimento", "3"}});
    GravaVinculo(banco, "2009", origem.inscricao, "00", "00000000000", "DANIELA SEM PIS", "04042009",
                 {{"InInscrEstabelecimento", "3"}});
    GravaVinculo(banco, "2009", origem.inscricao, "01", Pis(1300000009), "DA OUTRA OBRA", "01012009",
                 {{"InInscrEstabelecimento", "3"}});
  }

  // The establishment's list in that order, the items whose text contains
  // one of the texts (and, for the pair, the occupation) ticked.
  std::vector<TVinculoMarcado> marca(char ordem, const std::vector<std::string>& textos, const std::string& cbo = "") {
    gdlumo::PreencheListaEmpregados(&lista, "2009", origem.inscricao, origem.prefixo, ordem);
    for (int i = 0; i < lista.count(); ++i) {
      QListWidgetItem* item = lista.item(i);
      for (const std::string& t : textos)
        if (item->text().contains(QString::fromStdString(t))) item->setCheckState(Qt::Checked);
    }
    std::vector<TVinculoMarcado> marcados;
    gdlumo::ObtemVinculosMarcados(&lista, marcados);
    if (!cbo.empty())
      std::erase_if(marcados, [&](const TVinculoMarcado& m) { return m.nome == "ANA LIMA" && m.cbo != cbo; });
    return marcados;
  }

  std::vector<std::string> vinculos(const TChaveEstabelecimento& e) {
    std::vector<std::string> r;
    platform::table::Table t(banco, "Bd8vinc");
    t.open();
    for (t.first(); !t.eof(); t.next())
      if (t.value("AnBase") == e.anoBase && t.value("CoCgcCeiEstabelecimento") == e.inscricao &&
          t.value("NuPrefixoEstabelecimento") == e.prefixo)
        r.push_back(t.value("NoEmpregado") + "/" + t.value("CoCbo"));
    return r;
  }

  // Every row of both files, to show that nothing changed.
  std::vector<std::string> tudo() {
    std::vector<std::string> r;
    for (const char* tabela : {"Bd8emp", "Bd8vinc"}) {
      platform::table::Table t(banco, tabela);
      t.open();
      for (t.first(); !t.eof(); t.next()) {
        std::string linha = tabela;
        for (int i = 0; i < t.fieldCount(); ++i) linha += "|" + t.field(i).asString();
        r.push_back(linha);
      }
    }
    return r;
  }

  // Someone reading the table holds it: a procedure writes everything and
  // then cannot commit.
  template <class F>
  void comLeitor(const char* tabela, F procedimento) {
    platform::table::Connection leitor(banco.tableFile(tabela), false);
    leitor.exec("BEGIN");
    auto consulta = leitor.prepare(std::string("select count(*) from ") + platform::table::Database::canonicalName(tabela));
    consulta.step();
    EXPECT_THROW(procedimento(), platform::table::TableBusy) << tabela;
    consulta = platform::table::Statement();
    leitor.exec("COMMIT");
  }

  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
  const platform::table::Database& banco = codigos.dbLumo();
  const TChaveEstabelecimento origem{"2009", Cei(12345678901), "00"};
  QListWidget lista;
};

TEST_F(VinculosEmLoteTest, DeletionTakesExactlyTheTickedLinksAndRecounts) {
  // By name: one of the pair (the second occupation) and one of the two
  // without PIS.
  auto marcados = marca('1', {"ANA LIMA", "DANIELA SEM PIS"}, "717020");
  ASSERT_EQ(marcados.size(), 2u);
  EXPECT_EQ(marcados[0].texto,
            gdlumo::CompletaComBrancos("ANA LIMA", 52) + "  " + gdlumo::FormataPis(Pis(1300000001)) + "  01/02/2009");
  EXPECT_EQ(gdlumo::ExcluiVinculosMarcados(banco, origem, marcados), 2);
  EXPECT_EQ(vinculos(origem), (std::vector<std::string>{"CARLOS SEM PIS/411005", "ANA LIMA/411005",
                                                         "BRUNO SOUZA/411005"}));
  Campos e = Estabelecimento(banco, "2009", origem.inscricao, "00");
  EXPECT_EQ(e["NuVinculosEstabelecimento"], "000003");
  EXPECT_EQ(e["NuEstrangeirosEstabelec"], "00001");
  EXPECT_EQ(e["InOpcaoAberta"], "");
  EXPECT_EQ(vinculos({"2009", origem.inscricao, "01"}).size(), 1u);

  // Ticked again from the list shown before: what is gone is skipped and not
  // counted; what is left goes.
  marcados = marca('0', {"BRUNO SOUZA"});
  std::vector<TVinculoMarcado> antigos = marcados;
  ASSERT_EQ(gdlumo::ExcluiVinculosMarcados(banco, origem, marcados), 1);
  EXPECT_EQ(gdlumo::ExcluiVinculosMarcados(banco, origem, antigos), 0);
  e = Estabelecimento(banco, "2009", origem.inscricao, "00");
  EXPECT_EQ(e["NuVinculosEstabelecimento"], "000002");
  EXPECT_EQ(e["NuEstrangeirosEstabelec"], "00000");
}

TEST_F(VinculosEmLoteTest, TransferToACeiShowsTheLinksInTheTargetsListAndRecountsBoth) {
  const gdlumo::TDestinoTransferencia destino{{"2009", Cei(98765432109), "03"}, "3"};
  auto marcados = marca('0', {"BRUNO SOUZA", "ANA LIMA"}, "411005");
  ASSERT_EQ(marcados.size(), 2u);
  long long movidos = -1;
  ASSERT_EQ(gdlumo::TransfereVinculos(banco, origem, destino, marcados, &movidos),
            gdlumo::ResultadoTransferencia::Concluida);
  EXPECT_EQ(movidos, 2);
  EXPECT_EQ(vinculos(origem), (std::vector<std::string>{"CARLOS SEM PIS/411005", "DANIELA SEM PIS/411005",
                                                         "ANA LIMA/717020"}));
  Campos fonte = Estabelecimento(banco, "2009", origem.inscricao, "00");
  EXPECT_EQ(fonte["NuVinculosEstabelecimento"], "000003");
  EXPECT_EQ(fonte["NuEstrangeirosEstabelec"], "00000");

  Campos alvo = Estabelecimento(banco, "2009", destino.chave.inscricao, "03");
  ASSERT_FALSE(alvo.empty());
  const Campos esperado{{"InInscrEstabelecimento", "3"},      {"InLumoNegEstabelecimento", "0"},
                        {"CoCgcVinculado", "00000000000000"}, {"NuEnderecoEstabelecimento", "000000"},
                        {"CoCepEstabelecimento", "00000000"}, {"CoMunicipio", "0000000"},
                        {"CoNaturezaJuridica", "0000"},       {"NuProprietEstabelecimento", "00"},
                        {"NuVinculosEstabelecimento", "000002"}, {"NuEstrangeirosEstabelec", "00001"},
                        {"NuVinculoPatMaior5", "000000"},     {"PoCestaAlimento", "000"},
                        {"InPorte", " "},                     {"InAtividadeAnoBase", "1"},
                        {"InOpcaoAberta", ""},                {"NoRazaoEstabelecimento", ""},
                        {"CoCnae2", ""}};
  for (const auto& [campo, valor] : esperado) EXPECT_EQ(alvo[campo], valor) << campo;

  // The target's employee list selects by registration, linked CEI, type and
  // prefix.
  gdlumo::TContextoEstabelecimento contexto{"2009", "03", "", "3", destino.chave.inscricao, "00000000000000"};
  auto linhas = gdlumo::PesquisaVinculos(banco, contexto, {});
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].nome, "ANA LIMA");
  EXPECT_EQ(linhas[0].cbo, "411005");
  EXPECT_EQ(linhas[1].nome, "BRUNO SOUZA");

  // A target already stored: nothing written.
  const auto antes = tudo();
  EXPECT_EQ(gdlumo::TransfereVinculos(banco, origem, destino, marca('0', {"CARLOS"}), &movidos),
            gdlumo::ResultadoTransferencia::DestinoExiste);
  EXPECT_EQ(movidos, 0);
  EXPECT_EQ(gdlumo::TransfereVinculos(banco, origem, {origem, "3"}, marca('0', {"CARLOS"})),
            gdlumo::ResultadoTransferencia::DestinoExiste);
  EXPECT_EQ(tudo(), antes);
}

TEST_F(VinculosEmLoteTest, BondChangeSetsEveryLinkOfTheEstablishmentOnly) {
  ASSERT_EQ(gdlumo::AlteraCodigoVinculo(banco, origem, "25"), gdlumo::ResultadoAlteracaoVinculo::Concluida);
  platform::table::Table t(banco, "Bd8vinc");
  t.open();
  for (t.first(); !t.eof(); t.next())
    EXPECT_EQ(t.value("CoVinculo"), t.value("NuPrefixoEstabelecimento") == "00" ? "25" : "") << t.value("NoEmpregado");
  t.close();
  EXPECT_EQ(Estabelecimento(banco, "2009", origem.inscricao, "00")["InOpcaoAberta"], "");

  // No link left: nothing written, no mark.
  const TChaveEstabelecimento vazio{"2009", Cnpj(55555555), "00"};
  GravaEstabelecimento(banco, "2009", vazio.inscricao, "00", "SEM NINGUEM");
  const auto antes = tudo();
  EXPECT_EQ(gdlumo::AlteraCodigoVinculo(banco, vazio, "10"), gdlumo::ResultadoAlteracaoVinculo::SemVinculos);
  EXPECT_EQ(tudo(), antes);
}

// Each procedure writes and then cannot finish: both tables stay as they
// were, the pending mark included.
TEST_F(VinculosEmLoteTest, AProcedureFailingMidwayChangesNothing) {
  GravaEstabelecimento(banco, "2009", Cnpj(13579246), "00", "MARCA ANTIGA", "1", {{"InOpcaoAberta", "0"}});
  const auto antes = tudo();
  const gdlumo::TDestinoTransferencia destino{{"2009", Cnpj(24681357), "00"}, "1"};
  const auto todos = marca('0', {"ANA", "BRUNO", "CARLOS", "DANIELA"});
  ASSERT_EQ(todos.size(), 5u);

  comLeitor("Bd8vinc", [&] { gdlumo::ExcluiVinculosMarcados(banco, origem, todos); });
  EXPECT_EQ(tudo(), antes);
  comLeitor("Bd8emp", [&] { gdlumo::TransfereVinculos(banco, origem, destino, todos); });
  EXPECT_EQ(tudo(), antes);
  comLeitor("Bd8vinc", [&] { gdlumo::AlteraCodigoVinculo(banco, origem, "25"); });
  EXPECT_EQ(tudo(), antes);

  // The engine refuses a link half-way through the move: once the target's
  // linked CEI is set, two links of the source differing only in theirs
  // would have one key. The target's row and the first link were written.
  GravaVinculo(banco, "2009", origem.inscricao, "00", Pis(1300000005), "EDUARDO", "01012009",
               {{"InInscrEstabelecimento", "3"}});
  GravaVinculo(banco, "2009", origem.inscricao, "00", Pis(1300000005), "EDUARDO", "01012009",
               {{"InInscrEstabelecimento", "3"}, {"CoCgcVinculado", "00123456789012"}});
  const auto comEduardo = tudo();
  EXPECT_ANY_THROW(gdlumo::TransfereVinculos(banco, origem, destino, marca('0', {"EDUARDO"})));
  EXPECT_EQ(tudo(), comEduardo);
}

TEST_F(VinculosEmLoteTest, QuestionsBeforeWriting) {
  EXPECT_EQ(gdlumo::ContaVinculosEstabelecimento(banco, origem), 5);
  EXPECT_EQ(gdlumo::ContaVinculosEstabelecimento(banco, {"2010", origem.inscricao, "00"}), 0);
  EXPECT_TRUE(gdlumo::ExisteEstabelecimento(banco, origem));
  EXPECT_FALSE(gdlumo::ExisteEstabelecimento(banco, {"2009", origem.inscricao, "02"}));
  EXPECT_EQ(gdlumo::TipoInscricaoEstabelecimento(banco, origem), "3");
  EXPECT_EQ(gdlumo::CeiVinculadoEstabelecimento(banco, origem), "00000000000000");
  EXPECT_EQ(gdlumo::CeiVinculadoEstabelecimento(banco, {"2009", origem.inscricao, "02"}), std::nullopt);
  // The last row of the registration in key order that has a name.
  GravaEstabelecimento(banco, "2009", origem.inscricao, "02", "");
  EXPECT_EQ(gdlumo::NomeEstabelecimentoInscricao(banco, origem.inscricao), "OBRA DO PORTO II");
  EXPECT_EQ(gdlumo::NomeEstabelecimentoInscricao(banco, Cnpj(1)), "");
}

TEST(ItemEstabelecimentoTest, ReadBackOfTheComboItems) {
  struct Caso {
    std::string item;
    bool aceitaCpf;
    gdlumo::TItemEstabelecimento esperado;
  };
  const std::vector<Caso> casos = {
      {"11.222.333/0001-81  01  ALFA INDUSTRIA", false,
       {"11222333000181", "11.222.333/0001-81", "01", "ALFA INDUSTRIA"}},
      {"12345.67890-12      00  OBRA", false, {"00123456789012", "12345.67890-12", "00", "OBRA"}},
      {"123.456.789-09      00  PESSOA", true, {"00012345678909", "123.456.789-09", "00", "PESSOA"}},
      {"123.456.789-09      00  PESSOA", false, {"12345678909", "123.456.789-09", "00", "PESSOA"}},
      {"", false, {"", "", "", ""}},
  };
  for (const Caso& c : casos) {
    auto e = gdlumo::LeItemEstabelecimento(c.item, c.aceitaCpf);
    EXPECT_EQ(e.inscricao, c.esperado.inscricao) << c.item;
    EXPECT_EQ(e.inscricaoExibida, c.esperado.inscricaoExibida) << c.item;
    EXPECT_EQ(e.prefixo, c.esperado.prefixo) << c.item;
    EXPECT_EQ(e.nome, c.esperado.nome) << c.item;
  }
}

} // namespace
