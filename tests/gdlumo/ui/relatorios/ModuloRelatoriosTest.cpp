// The report module as its callers use it: projects and report names,
// parameters by name until the project is closed, the destination, the
// severity of the error list bound as a value, and what a failed output or
// a stored value that does not fit its field gives.
#include "RelatoriosTeste.h"

#include "gdlumo/data/EstruturasTrabalho.h"
#include "platform/report/PreviewWindow.h"

#include <QCoreApplication>
#include <QTimer>

using namespace gdlumo_test;

namespace {

const std::map<std::string, std::string> kTransmissao{
    {"AnoBase", "2009"},          {"CREA", "5901234567"},         {"CNPJ", "12.345.678/0001-95"},
    {"QtdVinc", "1.234"},         {"QtdEstab", "2"},              {"CRCArqLumo", "0123456789"},
    {"Data", "05/03/2010 \xE0s "}, {"Hora", "10:20"},              {"Hash", "0A1B.2C3D.4E5F.6071.8293.A4B5.C6D7.E8F9"},
    {"CRCRecibo", "9876543210"}};

TEST_F(RelatoriosTeste, ProjectsRunOnlyTheirOwnReports) {
  EXPECT_EQ(modulo.Projeto("rvprjerro"), &modulo.rvprjErro());
  EXPECT_EQ(modulo.Projeto("RVPROTOCOLO"), &modulo.RvProtocolo());
  EXPECT_EQ(modulo.Projeto("RvProject2"), &modulo.RvProject2());
  EXPECT_EQ(modulo.Projeto("RvProject3"), nullptr);

  // A name the project lacks runs nothing and says nothing, whatever the
  // destination; another project's report is such a name.
  const auto arquivo = saida / "nada.pdf";
  for (auto destino : {gdlumo::DestinoRelatorio::ArquivoPdf, gdlumo::DestinoRelatorio::Visualizacao}) {
    modulo.DefineDestino(destino, arquivo);
    bool previa = false;
    QTimer::singleShot(0, [&] { previa = platform::report::PreviewWindow::current() != nullptr; });
    EXPECT_FALSE(modulo.RvProtocolo().ExecutaRelatorio("Cartela"));
    EXPECT_FALSE(modulo.rvprjErro().ExecutaRelatorio("rptErro"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(previa);
  }
  EXPECT_FALSE(std::filesystem::exists(arquivo));
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_TRUE(modulo.RvProject2().TemRelatorio("cartela"));
}

TEST_F(RelatoriosTeste, ParametersPrintByNameUntilTheProjectCloses) {
  gdlumo::TProjetoRelatorios& p = modulo.RvProject2();
  p.DefineParametro("hash", "sera trocado");
  EXPECT_EQ(p.Parametro("HASH"), "sera trocado");
  const auto paginas = emPdf("RvProject2", "Transmissao", kTransmissao);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(paginas[0], (QStringList{
                            "GDLUMO - Gerador de Declaração LUMO Ano-base: 2009",
                            "PROTOCOLO DE TRANSMISSÃO DA DECLARAÇÃO LUMO",
                            "Número do recibo: 5901234567",
                            "Inscrição do estabelecimento: 12.345.678/0001-95",
                            "Estabelecimentos declarados: 2",
                            "Vínculos declarados: 1.234",
                            "Recebida em: 05/03/2010 às 10:20",
                            "Código de controle do arquivo: 0123456789",
                            "Código hash do arquivo: 0A1B.2C3D.4E5F.6071.8293.A4B5.C6D7.E8F9",
                            "Código de controle do recibo: 9876543210",
                            "Guarde este protocolo junto com o recibo e a cópia de segurança do arquivo",
                            "transmitido.",
                            "Página 1",
                        }));
  // emPdf closed the project: nothing of this run is left for the next.
  EXPECT_FALSE(p.Aberto());
  EXPECT_EQ(p.Parametro("Hash"), "");
  const auto vazio = emPdf("RvProject2", "Transmissao", {});
  EXPECT_TRUE(vazio.at(0).contains("Número do recibo:"));
  EXPECT_FALSE(vazio.at(0).join('\n').contains("5901234567"));
}

TEST_F(RelatoriosTeste, AFailedPdfIsReportedAndAnswersFalse) {
  const auto arquivo = saida / "falta" / "cartela.pdf";
  modulo.DefineDestino(gdlumo::DestinoRelatorio::ArquivoPdf, arquivo);
  EXPECT_FALSE(modulo.RvProject2().ExecutaRelatorio("Cartela"));
  EXPECT_EQ(dialogos.texts(), QStringList{"Não foi possível gravar o arquivo " +
                                          QString::fromStdString(arquivo.string()) + "."});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
}

// Rows written by hand where the run would not: values that do not fit
// their fields print as stored, never as another number; the severity is a
// bound value, so a row whose severity holds a quote is just not selected.
TEST_F(RelatoriosTeste, ErrorRowsBySeverityAndValuesThatDoNotFit) {
  gdlumo::CriaTabelaTrabalho(banco(), "Te8ErrWa", gdlumo::EstruturaTe8ErrWa());
  auto linha = [](const char* severidade, const char* sequencial, const char* inscricao, const char* tipo) {
    return Linha{{"errwar", severidade}, {"tiporegistro", "1"}, {"retorno", "0053"}, {"lbl", "1600"},
                 {"inscricao", inscricao}, {"tipoinscricao", tipo}, {"prefixo", "00"},
                 {"razaosocial", "EMPRESA"}, {"Conteudo", inscricao}, {"Sequencial", sequencial}};
  };
  insere("Te8ErrWa", {linha("err", "000001", "1234567890123A", "1"), linha("war", "000002", "11222333000181", "3"),
                      linha("e'r", "000003", "11222333000181", "1"), linha("err", "000004", "123456789012", "3")});
  modulo.SelecionaErros(gdlumo::SeveridadeErros::Erros);
  QStringList linhas = todas(emPdf("rvprjErro", "rptErros", {{"AnoBase1", "2009"}}));
  EXPECT_TRUE(linhas.contains("Estabelecimento: 1234567890123A (00) EMPRESA"));
  EXPECT_TRUE(linhas.contains("Estabelecimento: 12345.67890-12 (00) EMPRESA"));
  EXPECT_TRUE(linhas.contains("Total de ocorrências: 2"));
  EXPECT_FALSE(linhas.join('\n').contains("000003"));

  // All rows: a warning says so; a CNPJ's digits under a CEI type are not
  // cut to a CEI.
  modulo.SelecionaErros(gdlumo::SeveridadeErros::Todas);
  linhas = todas(emPdf("rvprjErro", "rptErros", {{"AnoBase1", "2009"}}));
  EXPECT_EQ(linhas.at(1), "RELATÓRIO DE ERROS E AVISOS");
  EXPECT_TRUE(linhas.contains("Estabelecimento: 11222333000181 (00) EMPRESA"));
  EXPECT_TRUE(linhas.join('\n').contains("000002 0053 (Aviso) Número de inscrição inválido"));
  EXPECT_TRUE(linhas.contains("Total de ocorrências: 4"));
}

} // namespace
