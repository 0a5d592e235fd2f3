// The report of rejected income-statement lines: blocks in file order with
// the raw fields of each line (short and cut lines read no further than
// they go), the same pages on a second run, empty files, and the entry
// routine through the preview, which removes the pair when it closes.

#include "ErrosImportacaoTeste.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "support/PdfRedirection.h"
#include "vesk2010/reports/erros/FoErrosImportCompr.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace vesk;
using errosteste::PastaErros;
using testsupport::cp;

namespace {

// Pads with blanks on the right, or cuts, so the next field starts at a fixed column. The width
// counts bytes, so an accented text has to be in CP1252 already, one byte to a letter.
std::string Ajusta(std::string texto, std::size_t largura) {
  texto.resize(largura, ' ');
  return texto;
}

// A rejected line: the CPF, fields 5 to 10, the description, field 12 and
// the complementary information.
std::string Linha() {
  // The fields touch with no separator, so their widths alone fix the columns. The CPF takes 56,
  // the six values 15 each (up to 146), the description 60 (up to 206) and the last value 15 (up
  // to 221). The complementary information runs from column 222 to the end of the line.
  return Ajusta("11144477735", 56) + "00000000000012a" + "000000000002550" + "000000000000000" +
         "000000000300000" + "000000000000000" + "000000000012345" + Ajusta("BOLSA DE ESTUDO", 60) +
         "000000000050000" + cp("Informação complementar da linha");
}

// Three rejected lines: a whole one, one of 100 characters and one cut in
// the middle of the description.
void GravaTres() {
  // Descriptions and lines are paired by position, not by the number in the text, so "Linha: 4"
  // belongs to the third line. The cut at 150 leaves four characters of the description, as it
  // starts after 146.
  PastaErros::Grava("12345678",
                    {cp("Linha: 1 - Aposentadoria: Valor inválido"), cp("Linha: 2 - Tamanho de Linha Inválido: 100"),
                     cp("Linha: 4 - Tamanho de Linha Inválido: 150")},
                    {Linha(), std::string(100, '7'), Linha().substr(0, 150)});
}

const QStringList kCabecalho = {"Erros de importação do comprovante de rendimentos", "Vesk 2010"};
// The captions as the PDF text gives them. Those that wrap leave their second halves in a row of
// their own, which is kLegendas2.
const QString kLegendas = "Beneficiário Aposentadoria Diárias Invalidez Lucro de PJ Titular Indenizações Descrição "
                          "de outros rendimentos isentos Outros rend.";
const QString kLegendas2 = "microempr. isent.";
// Each item is one printed row, so the breaks follow the report's own wrapping. A change of its
// width or font moves them.
const QStringList kInstrucoes = {
    "Instruções:",
    "Acima estão apresentadas as linhas do arquivo com os dados para importação do comprovante de rendimentos que "
    "por algum motivo não puderam",
    "ser processadas. As demais linhas do arquivo já foram importadas. Você pode corrigir os dados diretamente no "
    "arquivo de erro, e importá-lo",
    "novamente. Alternativamente você pode corrigir as linhas no arquivo original e reimportar todos comprovantes de "
    "rendimentos."};

// The page number is fixed, so these expectations hold only while the whole report fits on one
// page.
QString Rodape() { return "Data: " + QDate::currentDate().toString("dd/MM/yyyy") + " Página 1"; }

QStringList Esperado(const PastaErros&) {
  QStringList e = kCabecalho;
  e << "Arquivo: " + PastaErros::Exibido("12345678.dsc");
  e << "Descrição do erro: Linha: 1 - Aposentadoria: Valor inválido" << kLegendas << kLegendas2
    << "11144477735 00000000000012a 000000000002550 000000000000000 000000000300000 000000000000000 000000000012345 "
       "BOLSA DE ESTUDO 000000000050000"
    << "Informações complementares: Informação complementar da linha";
  // Of the 100 sevens, 56 belong to the CPF field, of which 11 are printed. The other 44 fill two
  // values of 15 and leave 14 for the third. The caption of the complementary information is
  // printed even with nothing after it.
  e << "Descrição do erro: Linha: 2 - Tamanho de Linha Inválido: 100" << kLegendas << kLegendas2
    << "77777777777 777777777777777 777777777777777 77777777777777" << "Informações complementares:";
  // After the 146 columns of CPF and values, only "BOLS" is left of the description, and the value
  // after it is missing.
  e << "Descrição do erro: Linha: 4 - Tamanho de Linha Inválido: 150" << kLegendas << kLegendas2
    << "11144477735 00000000000012a 000000000002550 000000000000000 000000000300000 000000000000000 000000000012345 BOLS"
    << "Informações complementares:";
  e << kInstrucoes << Rodape();
  return e;
}

} // namespace

TEST(FoErrosImportCompr, BlocksInFileOrderWithRawFieldsAndTheSameOnASecondRun) {
  PastaErros pasta;
  GravaTres();
  // The number given is the total that progress is measured against: one of three lines gives 33,
  // two give 66, three give 100.
  TFoErrosImportCompr relato(3);
  ASSERT_TRUE(relato.AbreArquivos("12345678"));
  std::vector<int> progresso;
  QObject::connect(&relato.Relatorio, &platform::report::Report::progressChanged,
                   [&](int p) { progresso.push_back(p); });
  // Both runs use the same object with its files opened once, so prepare() has to read again from
  // the first line.
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    progresso.clear();
    ASSERT_TRUE(relato.Relatorio.prepare());
    const auto paginas = relato.Relatorio.pageStore();
    EXPECT_EQ(errosteste::Todas(errosteste::TextoPdf(*paginas, pasta.Caminho() / "relato.pdf")), Esperado(pasta));
    // The counter starts afresh with each run; carried over, it would reach 6 on the second.
    EXPECT_EQ(relato.Contador(), 3);
    EXPECT_EQ(progresso, (std::vector<int>{33, 66, 100}));
  }
}

TEST(FoErrosImportCompr, EmptyFilesPrintTheHeaderTheInstructionsAndTheFooterOnly) {
  PastaErros pasta;
  PastaErros::Grava("12345678", {}, {});
  // The total promises two lines while the files hold none. Progress must still end at 100.
  TFoErrosImportCompr relato(2);
  ASSERT_TRUE(relato.AbreArquivos("12345678"));
  ASSERT_TRUE(relato.Relatorio.prepare());
  QStringList esperado = kCabecalho;
  esperado << "Arquivo: " + PastaErros::Exibido("12345678.dsc") << kInstrucoes
           << Rodape();
  const auto paginas = errosteste::TextoPdf(*relato.Relatorio.pageStore(), pasta.Caminho() / "vazio.pdf");
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(paginas[0], esperado);
  EXPECT_EQ(relato.Relatorio.progress(), 100);
}

// Shown in the preview, printed from it with the same blocks, the pair
// removed once the preview closed; a second call finds nothing to show.
TEST(FoErrosImportCompr, PreviewShowsAndPrintsTheBlocksAndThePairGoesWhenItCloses) {
  PastaErros pasta;
  platform::ScriptedDialogs dialogos;
  GravaTres();
  testsupport::PdfRedirection pdf(QString::fromStdString((pasta.Caminho() / "impresso.pdf").string()));
  QStringList vistas, impressas;
  bool reentrada = true;
  // The call returns only after the preview has closed, so whatever needs the window or the pair
  // on disk is checked inside the callback.
  errosteste::PelaPreview([] { EXPECT_TRUE(ImprimeErrosImportCompr("12345678", 3)); },
                          [&](platform::report::PreviewWindow& janela) {
                            EXPECT_TRUE(fs::exists(PastaErros::Pasta() / "12345678.dsc"));
                            // The flag starts as true, so the later check also fails if this call
                            // is never reached.
                            reentrada = ImprimeErrosImportCompr("12345678", 3);
                            vistas = errosteste::Todas(
                                errosteste::TextoPdf(*janela.view().pageStore(), pasta.Caminho() / "visto.pdf"));
                            // Accepts the proposed print settings unchanged, so print() waits for
                            // nobody.
                            janela.setPrintDialog([](const platform::report::PrintChoice& proposta, int) {
                              return std::optional(proposta);
                            });
                            janela.print();
                          });
  EXPECT_FALSE(reentrada) << "a second report while one is open";
  EXPECT_EQ(vistas, Esperado(pasta));
  QStringList impresso;
  // Blanks are reduced as TextoPdf does it, which lets the printed rows be compared with the same
  // expected list.
  for (const QString& p : reporttest::pdfPages(QString::fromStdString((pasta.Caminho() / "impresso.pdf").string())))
    for (const QString& l : p.split('\n'))
      if (!l.simplified().isEmpty()) impresso << l.simplified();
  EXPECT_EQ(impresso, Esperado(pasta));
  EXPECT_FALSE(fs::exists(PastaErros::Pasta() / "12345678.dsc"));
  EXPECT_FALSE(fs::exists(PastaErros::Pasta() / "12345678.txt"));
  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();

  // The pair is gone: the open routine asks, the answer is No, nothing shows.
  dialogos.answer(platform::Result::No);
  // The answer is set before the call because the question comes up while the call is running.
  EXPECT_FALSE(ImprimeErrosImportCompr("12345678", 3));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_TRUE(dialogos.texts()[0].startsWith("Não foi possível abrir o arquivo ")) << dialogos.texts()[0].toStdString();
  EXPECT_EQ(platform::report::PreviewWindow::current(), nullptr);
}

// No rejected line, no name, or half a pair: no report, and the files stay.
TEST(FoErrosImportCompr, NothingIsShownWithoutLinesOrNameOrWithHalfAPair) {
  PastaErros pasta;
  platform::ScriptedDialogs dialogos;
  GravaTres();
  // The pair is on disk here, so the count or the blank name alone causes the refusal. It comes
  // before any file is opened, as no question is shown.
  EXPECT_FALSE(ImprimeErrosImportCompr("12345678", 0));
  EXPECT_FALSE(ImprimeErrosImportCompr("12345678", -1));
  EXPECT_FALSE(ImprimeErrosImportCompr("   ", 3));
  EXPECT_TRUE(dialogos.shown().empty());
  fs::remove(PastaErros::Pasta() / "12345678.txt");
  dialogos.answer(platform::Result::No);
  // The blanks around the name are dropped before the path is built, as the path in the message
  // shows.
  EXPECT_FALSE(ImprimeErrosImportCompr(" 12345678 ", 3));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.texts()[0].toStdString(),
            "Não foi possível abrir o arquivo " + (PastaErros::Pasta() / "12345678.txt").string() +
                ". Tentar Novamente?");
  // The pair is removed only after a report was shown, so a failed opening leaves the remaining
  // file in place.
  EXPECT_TRUE(fs::exists(PastaErros::Pasta() / "12345678.dsc"));
}
