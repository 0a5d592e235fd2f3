#pragma once
// A program folder with every shipped table, the code-table module and the
// report module open over it, the declaration tables filled by each case,
// and the reports run to PDF files read back with pdftotext.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/windows/Dialogs.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/table/Table.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace gdlumo_test {

using gdlumo::teste::Linha;

// The lines of a PDF's pages as pdftotext lays them out, each with its runs
// of blanks made one and trimmed; empty lines dropped.
inline std::vector<QStringList> linhasPdf(const QString& pdf) {
  std::vector<QStringList> paginas;
  for (const QString& pagina : reporttest::pdfPages(pdf)) {
    QStringList linhas;
    for (QString l : pagina.split('\n')) {
      l = l.simplified();
      if (!l.isEmpty()) linhas << l;
    }
    paginas.push_back(linhas);
  }
  return paginas;
}

inline QStringList todas(const std::vector<QStringList>& paginas) {
  QStringList r;
  for (const QStringList& p : paginas) r << p;
  return r;
}

// Sets SUITE_PRINT_TO_PDF (a printer that writes PDF files into a folder)
// or clears it, and puts the old value back at the end.
class Impressora {
public:
  Impressora() : antigo_(qgetenv(platform::kPrintToPdfVariable)), tinha_(qEnvironmentVariableIsSet(platform::kPrintToPdfVariable)) {}
  ~Impressora() {
    if (tinha_)
      qputenv(platform::kPrintToPdfVariable, antigo_);
    else
      qunsetenv(platform::kPrintToPdfVariable);
  }
  void instala(const std::filesystem::path& pasta) {
    qputenv(platform::kPrintToPdfVariable, QByteArray::fromStdString(pasta.string() + "/"));
  }
  void remove() { qunsetenv(platform::kPrintToPdfVariable); }

private:
  QByteArray antigo_;
  bool tinha_;
};

class RelatoriosTeste : public ::testing::Test {
protected:
  RelatoriosTeste() { gdlumo::ParametrosPrograma() = gdlumo::TParametrosPrograma{}; }

  // Tables keep a reference to their database.
  const platform::table::Database& banco() const { return banco_; }

  void insere(const std::string& tabela, const std::vector<Linha>& linhas) {
    gdlumo::teste::insereLinhas(banco(), tabela, linhas);
  }

  // A declaration of two establishments: a CNPJ with a linked CEI, closed
  // in January of the year after the base year, with two links (one
  // dismissed on 31 December, one whose PIS is invalid); and a CEI that
  // declares no employees. Texts are CP1252.
  void preencheDeclaracao() {
    using namespace gdlumo::teste;
    Linha emp = estabelecimentoPadrao();
    emp["CoCgcVinculado"] = "00123456789012";
    emp["DaEncerramentoAtividade"] = "15012010";
    Linha obra = estabelecimentoPadrao("00111222333444", "01");
    obra["InInscrEstabelecimento"] = "3";
    obra["InLumoNegEstabelecimento"] = "1";
    obra["NoRazaoEstabelecimento"] = "OBRA DA AVENIDA";
    insere("Bd8emp", {emp, obra});
    Linha jose = vinculoPadrao("12056412545", "JOSE DA SILVA");
    jose["DaDesligamentoEmpregado"] = "3112";
    jose["CoCausaDesligamento"] = "11";
    jose["VaSalContratualEmpregado"] = "123456789";
    Linha maria = vinculoPadrao("12345678901", "MARIA SOUZA");
    maria["TxUsoEmpregado"] = "matr 78";
    insere("Bd8vinc", {jose, maria});
    insere("bd8resp", {responsavelPadrao()});
  }

  // Runs the report of the project to a PDF file with the parameters and
  // answers the file's lines page by page.
  std::vector<QStringList> emPdf(const char* projeto, const char* relatorio,
                                 const std::map<std::string, std::string>& parametros) {
    const auto arquivo = saida.path() / (std::string(relatorio) + ".pdf");
    std::filesystem::remove(arquivo);
    modulo.DefineDestino(gdlumo::DestinoRelatorio::ArquivoPdf, arquivo);
    gdlumo::TProjetoRelatorios* p = modulo.Projeto(projeto);
    EXPECT_NE(p, nullptr) << projeto;
    if (!p) return {};
    for (const auto& [nome, valor] : parametros) p->DefineParametro(nome, valor);
    EXPECT_TRUE(p->ExecutaRelatorio(relatorio)) << relatorio;
    p->Fecha();
    return linhasPdf(QString::fromStdString(arquivo.string()));
  }

  PastaPrograma programa;
  platform::table::Database banco_{"GDLUMO", programa.dados()};
  gdlumo::TdmGDLumo codigos{programa.dados()};
  platform::ScriptedDialogs dialogos;
  gdlumo::TdmRaveRelatorios modulo{programa.dados()};
  testsupport::TempDir saida;
};

} // namespace gdlumo_test
