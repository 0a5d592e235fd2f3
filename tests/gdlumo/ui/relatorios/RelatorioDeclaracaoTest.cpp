// The establishment reports over the print wizard's kind of statement:
// responsible, establishment and link in one row; the display of dates,
// money, counts and percentages, each row by its own type and closing date.
#include "RelatoriosTeste.h"

using namespace gdlumo_test;

namespace {

class RelatorioDeclaracao : public RelatoriosTeste {
protected:
  void SetUp() override {
    preencheDeclaracao();
    // A third establishment, closed within the base year, with a link
    // dismissed on 31 December; its meal programme and contributions as
    // the form stores them.
    Linha loja = gdlumo::teste::estabelecimentoPadrao("11222333000181", "00");
    loja["NoRazaoEstabelecimento"] = "LOJA DO CENTRO";
    loja["DaEncerramentoAtividade"] = "15122009";
    loja["PoServicoProprio"] = "050";
    loja["PoAdmCozinha"] = "000";
    loja["NuVinculoPatMenor5"] = "000012";
    loja["NuVinculoPatMaior5"] = "000000";
    loja["CoCNPJAssociativa"] = "00000000000000";
    loja["VaGlobalAssociativa"] = "000000000";
    insere("Bd8emp", {loja});
    Linha ana = gdlumo::teste::vinculoPadrao("17033259504", "ANA LIMA", "11222333000181", "00");
    ana["DaDesligamentoEmpregado"] = "3112";
    ana["VaGlobalFerias"] = "00000000";
    ana["VaGlobalMultas"] = "12345678";
    ana["DaInicioprimeiroAfas"] = "0503";
    ana["DaFinalPrimeiroAfas"] = "0000";
    ana["CoMotivoPrimAfas"] = "10";
    insere("Bd8vinc", {ana});

    modulo.qrConsulta().setSql(
        {"select * from BD8Resp Responsavel, BD8Emp Empresa LEFT JOIN BD8Vinc Vinculo",
         "ON Empresa.AnBase = Vinculo.AnBase and Empresa.CoCgcCeiEstabelecimento = Vinculo.CoCgcCeiEstabelecimento",
         "and Empresa.NuPrefixoEstabelecimento = Vinculo.NuPrefixoEstabelecimento",
         "where Empresa.AnBase = :sAnoBase",
         "order by Empresa.CoCgcCeiEstabelecimento, Empresa.NuPrefixoEstabelecimento, Vinculo.CoPisPasepEmpregado"});
    modulo.qrConsulta().setParam("sAnoBase", "2009");
  }

  std::vector<QStringList> relatorio(const char* nome, const std::string& titulo) {
    return emPdf("RvProject2", nome,
                 {{"Versao", "2009.01.00"},
                  {"AnoBase", "2009"},
                  {"Classificacao", testsupport::cp("código PIS/PASEP")},
                  {"TipoRelatorio", testsupport::cp(titulo)},
                  {"CoCrea", "5901234567"}});
  }
};

TEST_F(RelatorioDeclaracao, SummaryListsTheLinksOfEachEstablishment) {
  const auto paginas = relatorio("RelatorioResumido", "Relatório Resumido do Estabelecimento");
  ASSERT_EQ(paginas.size(), 3u);  // one establishment a page
  for (const QStringList& p : paginas) {
    EXPECT_EQ(p.at(1), "Relatório Resumido do Estabelecimento");
    EXPECT_EQ(p.at(2), "Empregados classificados por: código PIS/PASEP Recibo de entrega nº: 5901234567");
  }
  // The CEI of a type "3" row, the CNPJ of a type "1" row.
  EXPECT_EQ(paginas[0].at(4), "Inscrição: 11122.23334-44 Prefixo: 01");
  EXPECT_TRUE(paginas[0].contains("Nenhum empregado declarado neste estabelecimento."));
  EXPECT_EQ(paginas[1].at(4), "Inscrição: 11.222.333/0001-81 Prefixo: 00");
  EXPECT_TRUE(paginas[1].contains("Data do encerramento: 15/12/2009") ||
              paginas[1].join('\n').contains("Data do encerramento: 15/12/2009"));

  const QStringList lista = paginas[2].mid(paginas[2].indexOf("EMPREGADOS"));
  EXPECT_EQ(lista.mid(0, 4), (QStringList{
                                 "EMPREGADOS",
                                 "PIS/PASEP Nome Admissão Desligam. CBO Salário Uso empresa",
                                 // Closed in January of the next year: dismissed in that year.
                                 "120.56412.54.5 JOSE DA SILVA 01/02/2005 31/12/2010 848310 1.234.567,89 matr 77",
                                 "123.45678.90.1 MARIA SOUZA 01/02/2005 - 848310 900,00 matr 78",
                             }));
  const QStringList loja = paginas[1].mid(paginas[1].indexOf("EMPREGADOS"));
  ASSERT_GE(loja.size(), 3);
  // Closed within the base year: dismissed in the base year.
  EXPECT_EQ(loja.at(2), "170.33259.50.4 ANA LIMA 01/02/2005 31/12/2009 848310 900,00 matr 77");
  EXPECT_EQ(paginas[2].last(), "Versão 2009.01.00 Página 3");
}

TEST_F(RelatorioDeclaracao, CompleteReportShowsEveryFieldThroughItsDisplay) {
  const auto paginas = relatorio("RelatorioCompleto", "Relatório Completo do Estabelecimento");
  const QString texto = todas(paginas).join('\n');
  for (const char* esperado : {
           "PAT, % dos empregados: serviço próprio 50%, administração de cozinha 0%",
           "Vínculos PAT até/acima 5 SM: 12 / -",
           "Contribuição associativa: - valor 0,00",
           "Contribuição sindical: CNPJ 11.222.333/0001-81 valor 123,45",
           "PIS/PASEP 170.33259.50.4 ANA LIMA Uso da empresa: matr 77",
           "Desligamento: 31/12/2009",
           // Holidays, then the fine.
           "Valor 0,00 123.456,78",
           "1º afastamento: 10 05/03 a -",
           "Salário contratual: 1.234.567,89",
           "Remuneração 950,00",
       })
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
  // Every page numbered, the establishments' continuation named.
  for (size_t i = 0; i < paginas.size(); ++i)
    EXPECT_EQ(paginas[i].last(), QString("Versão 2009.01.00 Página %1").arg(i + 1));
  EXPECT_TRUE(texto.contains("Estabelecimento 12.345.678/0001-95 - 00 Padaria São João ltda (continuação)"));
}

} // namespace
