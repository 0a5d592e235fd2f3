// The managerial report over a catalogue of three declarations, printed to
// PDF (SUITE_PRINT_TO_PDF) and read back with pdftotext.
#include "BancosVesk.h"
#include "ReportTestSupport.h"
#include "platform/printing/PrintJob.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/reports/totais/FoRelatoGerencial.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vesk;
using testsupport::BancosVesk;
using testsupport::cp;
namespace fs = std::filesystem;

namespace {

// These numbers include their two check digits, while the database rows below hold them without:
// 11144477735 is stored there as 111444777, and 99988877000108 as 999888770001.
constexpr const char* kCnpjAlfa = "11222333000181";
constexpr const char* kCpfMaria = "52998224725";
constexpr const char* kCnpjBeta = "99988877000108";
constexpr const char* kCpfResponsavel = "11144477735";

// Runs statements on a declaration's own database file.
void Executa(const fs::path& arquivo, const std::vector<std::string>& comandos) {
  platform::fb::Database banco(arquivo.string());
  banco.addParam("user_name=sysdba");
  banco.addParam(std::string("password=") + TColecao::SenhaBanco);
  banco.connect();
  // The statements share one transaction, so they take effect together at the commit, before the
  // connection is closed.
  platform::fb::Transaction t(&banco);
  for (const std::string& sql : comandos) {
    platform::fb::Query q(&t);
    q.setSql(sql);
    q.execute();
  }
  t.commit();
  banco.disconnect(platform::fb::Database::EndAction::Commit);
}

// Sends print jobs to PDF files of a folder for the life of the object.
class SaidaPdf {
public:
  // The previous value is taken in the initializer list, before the body replaces it; read any
  // later, it would be lost and could not be restored.
  explicit SaidaPdf(const fs::path& pasta) : pasta_(QString::fromStdString(pasta.string())),
                                             antes_(qgetenv(platform::kPrintToPdfVariable)) {
    // The final slash marks the value as a folder, where each job leaves a PDF under its own name,
    // as Arquivo expects.
    qputenv(platform::kPrintToPdfVariable, (pasta_ + "/").toUtf8());
  }
  ~SaidaPdf() {
    // A null value means that the variable was not set, which differs from set but empty. It is
    // then removed, since putting back an empty value would leave it defined.
    if (antes_.isNull())
      qunsetenv(platform::kPrintToPdfVariable);
    else
      qputenv(platform::kPrintToPdfVariable, antes_);
  }
  QString Arquivo(const QString& job) const { return pasta_ + "/" + job + ".pdf"; }

private:
  QString pasta_;
  QByteArray antes_;
};

// Three declarations: a legal entity with figures, codes, annexes and a
// person responsible; an individual in the special situation, never
// recorded and without items; and a second legal entity with one code.
struct Catalogo {
  Catalogo() {
    TColecaoVesk colecao;
    {
      // The error list is declared before the declaration that is given its address, so it is
      // destroyed after it.
      TErros erros;
      TVesk v;
      v.DefineErros(&erros);
      v.ObtemContribuinte().AtribuiNi(kCnpjAlfa);
      v.ObtemContribuinte().Nome.CarregaNome("EMPRESA ALFA LTDA");
      v.AtribuiAnoCalendario("2009");
      v.AtribuiTipoDeclaracao("R");
      v.DefineNumeroDisquetes(2);
      v.ObtemResponsavelCnpj().AtribuiNi(kCpfMaria);
      v.ObtemResponsavel().AtribuiNi(kCpfResponsavel);
      // The two blanks and the accents are intentional: the report must print "Jose da Silva
      // Angelo".
      v.ObtemResponsavel().Nome.CarregaNome(cp("JOSÉ  DA SILVA ÂNGELO"));
      v.CarregaDataGeracao(QDateTime(QDate(2010, 2, 26), QTime(14, 30, 5)));
      colecao.IncluiDeclaracao(v);
      // Only this declaration is recorded again after it enters the catalogue; the next two are
      // just included.
      colecao.Grava(v);
      // The file name is taken once the declaration is in the catalogue, for use after the object
      // is gone: to open the database directly or to remove it.
      alfa = v.Arquivo;
    }
    {
      TErros erros;
      TVesk v;
      v.DefineErros(&erros);
      v.ObtemContribuinte().AtribuiNi(kCpfMaria);
      v.ObtemContribuinte().Nome.CarregaNome("MARIA PEREIRA");
      v.AtribuiAnoCalendario("2009");
      // The special situation makes the report print "Espólio/Saída definitiva do país: Sim" in
      // place of the line "Extinção".
      v.CarregaSituacaoEspecial(1);
      v.DefineDataEvento("15/03/2009");
      v.TipoEvento = 1;
      colecao.IncluiDeclaracao(v);
      maria = v.Arquivo;
    }
    {
      TErros erros;
      TVesk v;
      v.DefineErros(&erros);
      v.ObtemContribuinte().AtribuiNi(kCnpjBeta);
      v.ObtemContribuinte().Nome.CarregaNome("EMPRESA BETA SA");
      v.AtribuiAnoCalendario("2009");
      colecao.IncluiDeclaracao(v);
      beta = v.Arquivo;
    }
    // The collection's own connections are closed first, so that the statements below run on the
    // database files through a connection of their own.
    TColecao::FechaConexoes();
    // The rows are chosen for the counts the report must print: two beneficiaries; one source of
    // IN_TIPO 0 and two of IN_TIPO 1, for 1 fund or club and 2 processes; and three items with
    // code 0561 twice, which must be listed once.
    Executa(bancos.Dados() / alfa,
            {"update RESUMOS set TOT_REND = 1234567.89, TOT_DED = 100.5, TOT_IRRF = 33.33, TOT_ANO_ATU = 7, "
             "TOT_ANO_ANT = 3.25, TOT_REND_SUBJUD = 200, TOT_DED_SUBJUD = 20, TOT_IRRF_SUBJUD = 2, "
             "TOT_DEP_SUBJUD = 30 where E_FONTE_DK = 1",
             "insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) values ('1', '111444777', 'A')",
             "insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) values ('1', '529982247', 'B')",
             "insert into FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) values (2, 0, '2', '999888770001')",
             "insert into FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) values (3, 1, '2', '999888770001')",
             "insert into FONTES (FONTE_DK, IN_TIPO, IN_PF_PJ, NR_PF_PJ) values (4, 1, '2', '112223330001')",
             "insert into VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
             "values (1, 1, '0561', '1', '111444777')",
             "insert into VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
             "values (2, 1, '3208', '1', '529982247')",
             "insert into VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
             "values (3, 1, '0561', '1', '529982247')"});
    Executa(bancos.Dados() / beta, {"insert into VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, "
                                    "E_NR_PF_PJ) values (1, 1, '1708', '1', '111444777')"});
  }

  // As a member it is ready before the constructor's body runs, so the collection created there
  // already finds the test's databases.
  BancosVesk bancos;
  std::string alfa, maria, beta;
};

// The lines of one declarant's block (runs of blanks made one blank),
// without the page headers and footers between them.
QStringList Bloco(const QStringList& linhas, const QString& declarante) {
  QStringList bloco;
  bool dentro = false;
  for (QString l : linhas) {
    l = l.simplified();
    // Each "Declarante:" line opens or closes the block: it is inside only while the last one seen
    // is the wanted one. A block may therefore go on over a page break, and a declarant that was
    // not printed gives an empty list.
    if (l.startsWith("Declarante:")) dentro = l == "Declarante: " + declarante;
    const bool margem = l.startsWith("Gerencial") || l.startsWith("Versão 1.0");
    if (dentro && !l.isEmpty() && !margem) bloco << l;
  }
  return bloco;
}

// Joins the lines of the pages into one list, so that Bloco can follow a declarant from one page
// to the next.
QStringList Linhas(const QString& pdf) {
  QStringList linhas;
  for (const QString& pagina : reporttest::pdfPages(pdf)) linhas << pagina.split('\n');
  return linhas;
}

TEST(FoRelatoGerencial, ThreeDeclarationsPrintThreeBlocksInCatalogueOrder) {
  Catalogo catalogo;
  testsupport::TempDir saida;
  // Created after the temporary folder, so the variable is restored before the folder it names is
  // deleted.
  SaidaPdf pdf(saida.path());
  // A new collection, separate from the one that filled the catalogue, so the report works from
  // what was stored and not from objects left in memory.
  TColecaoVesk colecao;
  ImprimeRelatoGerencial(colecao, false);
  const QString arquivo = pdf.Arquivo("Gerencial");
  ASSERT_TRUE(QFileInfo::exists(arquivo));
  // The report closes without a message of its own, so a dialog here would mean that a declaration
  // could not be read.
  EXPECT_TRUE(catalogo.bancos.dialogos.shown().empty()) << catalogo.bancos.dialogos.texts().join('|').toStdString();

  const QStringList paginas = reporttest::pdfPages(arquivo);
  ASSERT_EQ(paginas.size(), 2);  // two blocks on a page
  for (int i = 0; i < paginas.size(); ++i) {
    SCOPED_TRACE(i);
    // Empty lines are skipped so that the first one left is the page header.
    const QStringList linhas = paginas[i].split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(linhas.first().simplified().startsWith("Gerencial")) << linhas.first().toStdString();
    // The page number must be the last text on the page; the pattern allows for blanks and line
    // ends after it.
    EXPECT_TRUE(paginas[i].contains(QRegularExpression(QString("Página %1\\s*$").arg(i + 1))));
    EXPECT_TRUE(paginas[i].contains("Versão 1.0"));
    EXPECT_TRUE(paginas[i].contains("Data: " + QDate::currentDate().toString("dd/MM/yyyy")));
  }
  const QStringList linhas = Linhas(arquivo);
  QStringList ordem;
  for (const QString& l : linhas)
    if (l.simplified().startsWith("Declarante:")) ordem << l.simplified();
  EXPECT_EQ(ordem, (QStringList{"Declarante: 11.222.333/0001-81", "Declarante: 529.982.247-25",
                                "Declarante: 99.988.877/0001-08"}));

  // The whole block is compared, so a line added, lost or out of order fails the test. The amounts
  // follow the update in Catalogo: 1234567.89 becomes "R$ 1.234.567,89", and 7 becomes "7,00"
  // under the compensation caption, which prints no currency sign.
  EXPECT_EQ(Bloco(linhas, "11.222.333/0001-81"),
            (QStringList{"Declarante: 11.222.333/0001-81",
                         "Nome empresarial: EMPRESA ALFA LTDA",
                         "Ano-calendário: 2009",
                         "Data de gravação: 26/02/2010 14:30:05",
                         "Extinção: Não",
                         "Nº de volumes: 2",
                         "Tipo: Retificadora",
                         "CPF do responsável perante CNPJ: 529.982.247-25",
                         "Responsável pelo preenchimento: 111.444.777-35 Jose da Silva Angelo",
                         "Qtde. beneficiários: 2",
                         "Qtde. fundos/clubes: 1",
                         "Qtde. processos: 2",
                         "Rendimentos tributáveis: R$ 1.234.567,89",
                         "Deduções: R$ 100,50",
                         "Imposto retido na fonte: R$ 33,33",
                         "Compensação de imposto por decisão judicial",
                         "Ano-calendário: 7,00",
                         "Anos anteriores: 3,25",
                         "Totais referentes à exigibilidade suspensa",
                         "Rendimentos tributáveis: R$ 200,00",
                         "Deduções: R$ 20,00",
                         "Imposto retido na fonte: R$ 2,00",
                         "Depósito judicial: R$ 30,00",
                         "Códigos constantes da declaração",
                         "0561 3208"}));

  // The individual: "Nome:", the special situation caption, no person
  // responsible before the CNPJ nor annex counts; never recorded and
  // without items, it prints an empty date, zero totals and no codes.
  const QStringList maria = Bloco(linhas, "529.982.247-25");
  // Only the first ten lines are compared, up to the first total. They are enough to show that the
  // lines about the person responsible for the CNPJ, the funds and the processes are left out for
  // an individual.
  EXPECT_EQ(maria.mid(0, 10), (QStringList{"Declarante: 529.982.247-25",
                                           "Nome: MARIA PEREIRA",
                                           "Ano-calendário: 2009",
                                           "Data de gravação:",
                                           "Espólio/Saída definitiva do país: Sim",
                                           "Nº de volumes: 0",
                                           "Tipo: Original",
                                           "Responsável pelo preenchimento:",
                                           "Qtde. beneficiários: 0",
                                           "Rendimentos tributáveis: R$ 0,00"}));
  // With no items, the caption of the codes is the last line of the block.
  EXPECT_EQ(maria.last(), "Códigos constantes da declaração");
  EXPECT_EQ(Bloco(linhas, "99.988.877/0001-08").last(), "1708");
}

TEST(FoRelatoGerencial, ProgressReachesAHundredAfterTheThirdDeclaration) {
  Catalogo catalogo;
  testsupport::TempDir saida;
  SaidaPdf pdf(saida.path());
  TColecaoVesk colecao;
  TFoRelatoGerencial relato(colecao);
  // The total is set by hand because the report object is used directly here; the percentages are
  // worked out from it.
  relato.TotalDados = colecao.ObtemQuantidade();
  std::vector<int> progresso;
  QObject::connect(&relato.Relatorio, &platform::report::Report::progressChanged,
                   [&](int p) { progresso.push_back(p); });
  relato.Executa(false);
  EXPECT_EQ(relato.TotalDados, 3);
  // The percentage is cut and not rounded: 1 of 3 gives 33 and 2 of 3 gives 66, and the last
  // declaration brings it to exactly 100.
  EXPECT_EQ(progresso, (std::vector<int>{33, 66, 100}));
  // The counter ends one past the three declarations, so it must not be read as the number
  // printed.
  EXPECT_EQ(relato.ContadorDados, 4);
}

TEST(FoRelatoGerencial, DeclarationWhoseDatabaseIsMissingIsReportedAndTheOthersPrint) {
  Catalogo catalogo;
  // Only the database file goes; the declaration stays in the catalogue, so the report still comes
  // to it. It is the second of three, which also shows that the printing carries on afterwards.
  fs::remove(catalogo.bancos.Dados() / catalogo.maria);
  testsupport::TempDir saida;
  SaidaPdf pdf(saida.path());
  TColecaoVesk colecao;
  ImprimeRelatoGerencial(colecao, false);
  const QStringList textos = catalogo.bancos.dialogos.texts();
  ASSERT_EQ(textos.size(), 1);
  EXPECT_TRUE(textos[0].startsWith("O arquivo da declaração não foi encontrado: ")) << textos[0].toStdString();
  // The message ends with the file's name and a full stop. Its start and end are checked apart
  // because the folder between them changes with each run.
  EXPECT_TRUE(textos[0].endsWith(QString::fromStdString(catalogo.maria) + ".")) << textos[0].toStdString();
  // The report's own connection: the declaration's is not made unusable.
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  // Opening a connection must not leave a new, empty database in place of the one that is gone.
  EXPECT_FALSE(fs::exists(catalogo.bancos.Dados() / catalogo.maria));  // the report makes no file
  const QStringList linhas = Linhas(pdf.Arquivo("Gerencial"));
  // The name still prints without the database, so it comes from the catalogue.
  EXPECT_EQ(Bloco(linhas, "529.982.247-25").at(1), "Nome: MARIA PEREIRA");
  EXPECT_EQ(Bloco(linhas, "99.988.877/0001-08").last(), "1708");
  EXPECT_TRUE(Bloco(linhas, "11.222.333/0001-81").contains("Rendimentos tributáveis: R$ 1.234.567,89"));
}

TEST(FoRelatoGerencial, ResponsibleNameInCapitalisedWords) {
  // Each word is followed by a blank, the last one too. Accents are dropped, an apostrophe
  // separates words as a blank does, and extra blanks vanish. "DA" becomes "da" but "DOS" becomes
  // "Dos", and an empty name gives an empty text. The blank at the end is not seen in the block
  // tests, because Bloco trims its lines.
  struct Caso {
    const char* nome;
    const char* impresso;
  } casos[] = {{"JOSÉ  DA SILVA ÂNGELO", "Jose da Silva Angelo "},
               {"  MARIA D'ÁVILA DOS SANTOS", "Maria D Avila Dos Santos "},
               {"", ""}};
  for (const Caso& c : casos)
    EXPECT_EQ(TFoRelatoGerencial::NomeCapitalizado(cp(c.nome)).toStdString(), c.impresso) << c.nome;
}

} // namespace
