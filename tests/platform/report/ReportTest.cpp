// The band-report engine: page layout of the bands, events, groups, the
// end of data, cancelling, and its PDF, printer and plain-text outputs.
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportText.h"
#include "platform/printing/PrintJob.h"
#include "ReportTestSupport.h"
#include "support/PdfRedirection.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

namespace {

using namespace platform::report;
using reporttest::SampleReport;
using testsupport::PdfRedirection;

// Every text of the store, page by page, in drawing order.
std::vector<QStringList> textsByPage(const PageStore& store) {
  std::vector<QStringList> pages;
  for (int n = 1; n <= store.count(); ++n) {
    QStringList texts;
    for (const TextRun& run : store.page(n).texts) texts << run.text;
    pages.push_back(texts);
  }
  return pages;
}

QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }


TEST(Report, BandsFlowOverPagesInRecordOrderAboveTheFooter) {
  SampleReport sample(120);
  Report& r = *sample.report;
  std::vector<int> announced;
  QObject::connect(&r, &Report::pageAvailable, [&](int n) { announced.push_back(n); });
  ASSERT_TRUE(r.prepare());
  const PageStore& store = *r.pageStore();
  ASSERT_EQ(store.count(), 3);
  EXPECT_EQ(announced, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r.progress(), 100);

  QStringList body;
  const auto pages = textsByPage(store);
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    QStringList texts = pages[i];
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.first(), "Relatório de amostra");
    EXPECT_EQ(texts.last(), QString("Página %1").arg(i + 1));
    body << texts.mid(1, texts.size() - 2);
  }
  QStringList expected{"Abertura do relatório"};
  for (int g = 1; g <= 12; ++g) {
    expected << QString("Grupo %1").arg(g);
    for (int row = (g - 1) * 10 + 1; row <= g * 10; ++row)
      expected << QString("Linha %1").arg(row) << QString("%1,00").arg(row * 10);
    expected << QString("Fim do grupo %1").arg(g);
  }
  expected << "Fim do relatório";
  EXPECT_EQ(body, expected);

  // Nothing but the footer reaches below the footer's top; the footer sits
  // at the bottom margin.
  const double footerTop = store.pageSize().height() - 100 - 80;
  for (int n = 1; n <= store.count(); ++n) {
    const auto& runs = store.page(n).texts;
    for (size_t k = 0; k + 1 < runs.size(); ++k) EXPECT_LT(runs[k].baseline.y(), footerTop) << n;
    EXPECT_GT(runs.back().baseline.y(), footerTop);
    EXPECT_LT(runs.back().baseline.y(), store.pageSize().height() - 100);
  }
}

TEST(Report, NewPageFromNeedDataBreaksWithoutBlankPages) {
  using platform::report::BandType;
  SampleReport sample(12);
  Report& r = *sample.report;
  // The header shows a section name that needData changes with the break.
  QString section = "A";
  r.band(BandType::PageHeader)->addLabel("secao", {0, 100, 600, 40}, [&section] { return "Seção " + section; });
  r.needData = [&] {
    if (sample.current >= sample.total) return false;
    ++sample.current;
    if (sample.current == 1 || sample.current == 4) {
      // A break before the first page does nothing (the first page shows
      // the new section); two breaks in a row leave no page with nothing
      // but its header.
      section = sample.current == 1 ? "B" : "C";
      r.newPage();
      if (sample.current == 4) r.newPage();
    }
    return true;
  };
  ASSERT_TRUE(r.prepare());
  const auto pages = textsByPage(*r.pageStore());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].contains("Seção B"));
  EXPECT_TRUE(pages[0].contains("Linha 3"));
  EXPECT_FALSE(pages[0].contains("Linha 4"));
  EXPECT_EQ(pages[0].last(), "Página 1");  // the broken page keeps its footer
  EXPECT_TRUE(pages[1].contains("Seção C"));
  EXPECT_EQ(pages[1].indexOf("Linha 4"), pages[1].indexOf("Seção C") + 1);
  EXPECT_EQ(pages[1].last(), "Página 2");
}

TEST(Report, SpaceLeftIsTheRoomAboveTheFooterAndABandThatPassesItBreaks) {
  using platform::report::BandType;
  SampleReport sample(120);
  Report& r = *sample.report;
  Band& detail = *r.band(BandType::Detail);
  const double footerTop = PageStore(r.paper(), r.orientation()).pageSize().height() - r.margins().bottom() -
                           r.band(BandType::PageFooter)->height();
  std::vector<std::pair<double, double>> seen;  // room left, position reached
  std::vector<int> pages;
  detail.beforePrint = [&](Band&, bool&) {
    seen.emplace_back(r.spaceLeft(), r.currentY());
    pages.push_back(r.pageNumber());
  };
  ASSERT_TRUE(r.prepare());
  ASSERT_EQ(seen.size(), 120u);
  int breaks = 0;
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
    EXPECT_DOUBLE_EQ(seen[i].first, footerTop - seen[i].second) << i;
    // A row without room for itself went to the next page.
    if (seen[i].first < detail.height()) {
      EXPECT_EQ(pages[i + 1], pages[i] + 1) << i;
      ++breaks;
    }
  }
  EXPECT_GT(breaks, 0);
}

TEST(Report, SubDetailAsksOnceBeforeItsHeaderAndPrintsNothingForARecordWithoutRows) {
  using platform::report::BandType;
  Report r("Sub");
  int mestre = 0, linha = 0, perguntas = 0;
  r.addBand(BandType::Detail, 40).addLabel("m", {0, 0, 500, 30}, [&] { return QString("Mestre %1").arg(mestre); });
  Band& cab = r.addBand(BandType::SubDetailHeader, 40);
  // The header shows what the first answer loaded.
  cab.addLabel("c", {0, 0, 500, 30}, [&] { return QString("Cabeçalho %1.%2").arg(mestre).arg(linha); });
  Band& det = r.addBand(BandType::SubDetail, 40);
  det.addLabel("d", {0, 0, 500, 30}, [&] { return QString("Linha %1.%2").arg(mestre).arg(linha); });
  Band& rod = r.addBand(BandType::SubDetailFooter, 40);
  rod.addLabel("r", {0, 0, 500, 30}, [&] { return QString("Rodapé %1").arg(mestre); });
  r.needData = [&] {
    linha = 0;
    return ++mestre <= 3;
  };
  // Record 2 has no rows; records 1 and 3 have as many as their number.
  r.setSubDetail({&cab, &det, &rod, [&] {
                    ++perguntas;
                    if (mestre == 2 || linha >= mestre) return false;
                    ++linha;
                    return true;
                  }});
  ASSERT_TRUE(r.prepare());
  QStringList textos;
  for (const auto& t : r.pageStore()->page(1).texts) textos << t.text;
  EXPECT_EQ(textos, (QStringList{"Mestre 1", "Cabeçalho 1.1", "Linha 1.1", "Rodapé 1", "Mestre 2", "Mestre 3",
                                 "Cabeçalho 3.1", "Linha 3.1", "Linha 3.2", "Linha 3.3", "Rodapé 3"}));
  EXPECT_EQ(perguntas, 2 + 1 + 4);
}

TEST(Report, HeaderOnFirstAndFooterOnLastPageAreOptions) {
  SampleReport sample(120);
  Report& r = *sample.report;
  r.firstPageHeader = false;
  r.lastPageFooter = false;
  ASSERT_TRUE(r.prepare());
  const auto pages = textsByPage(*r.pageStore());
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].first(), "Abertura do relatório");
  EXPECT_EQ(pages[0].last(), "Página 1");
  EXPECT_EQ(pages[1].first(), "Relatório de amostra");
  EXPECT_EQ(pages[2].last(), "Fim do relatório");
}

TEST(Report, BeforePrintSkipsABandAndItsChildAndAfterPrintHearsIt) {
  SampleReport sample(4);
  Report& r = *sample.report;
  Band& detail = *r.band(BandType::Detail);
  Band& child = r.addChild(detail, 50);
  child.addLabel("filho", {100, 5, 800, 45}, [&] { return QString("Filho %1").arg(sample.current); });
  detail.beforePrint = [&](Band&, bool& print) { print = sample.current != 3; };
  std::vector<std::pair<int, bool>> after;
  detail.afterPrint = [&](Band&, bool printed) { after.emplace_back(sample.current, printed); };
  ASSERT_TRUE(r.prepare());
  const QStringList texts = textsByPage(*r.pageStore()).at(0);
  EXPECT_EQ(texts.mid(2, 11), (QStringList{"Grupo 1", "Linha 1", "10,00", "Filho 1", "Linha 2", "20,00", "Filho 2",
                                          "Linha 4", "40,00", "Filho 4", "Fim do grupo 1"}));
  EXPECT_EQ(after, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, false}, {4, true}}));
}

TEST(Report, NoRecordGivesNoPageAndCancelKeepsThePagesMadeSoFar) {
  SampleReport empty(0);
  EXPECT_TRUE(empty.report->prepare());
  EXPECT_EQ(empty.report->pageStore()->count(), 0);

  SampleReport sample(1000);
  Report& r = *sample.report;
  const auto plain = r.needData;
  r.needData = [&] {
    if (sample.current == 150) r.cancel();
    return plain();
  };
  EXPECT_FALSE(r.prepare());
  EXPECT_TRUE(r.cancelled());
  ASSERT_EQ(r.pageStore()->count(), 4);  // 40 rows a page
  const QStringList last = textsByPage(*r.pageStore()).back();
  EXPECT_TRUE(last.contains("Linha 150"));
  EXPECT_FALSE(last.contains("Linha 151"));
  EXPECT_FALSE(last.contains("Fim do relatório"));
  EXPECT_EQ(last.last(), "Página 4");

  // The next generation starts over.
  r.needData = plain;
  EXPECT_TRUE(r.prepare());
  EXPECT_FALSE(r.cancelled());
  EXPECT_GT(r.pageStore()->count(), 3);
}

TEST(Report, WrappedLabelShowsItsLinesAndWithStretchGrowsItsBandAndItsRules) {
  Report r("Quebra");
  const QFont font = sansFont(8);
  const double w = 600;
  const double lh = lineHeight(font);
  // The last text: 80 lines, higher than what page 1 has left.
  QStringList oitenta;
  for (int i = 1; i <= 80; ++i) oitenta << QString("linha %1").arg(i);
  const QStringList textos{"Curto", "Um texto longo que ocupa tres linhas quando quebrado em seiscentas unidades "
                                    "de largura, pois sim",
                           "Fim", oitenta.join('\n')};
  int n = -1;
  Band& linha = r.addBand(BandType::Detail, 60);
  Label& texto = linha.addLabel("texto", {100, 10, w, 40}, [&] { return textos[n]; });
  texto.wordWrap = texto.stretch = true;
  // Without stretch the label shows the lines its rect holds.
  Label& fixo = linha.addLabel("fixo", {1000, 10, w, 40}, [&] { return n == 1 ? textos[1] : QString(); });
  fixo.wordWrap = true;
  linha.addRectangle({0, 0, 0, 60}, 10).stretch = true;
  linha.addRectangle({1800, 0, 0, 60}, 10);  // keeps its height
  std::vector<double> alturas;
  linha.paint = [&](QPainter&, const QRectF& rect) { alturas.push_back(rect.height()); };
  r.needData = [&] { return ++n < textos.size(); };
  ASSERT_TRUE(r.prepare());
  const PageStore& store = *r.pageStore();
  ASSERT_EQ(store.count(), 2);
  const QStringList tres = wrapText(textos[1], font, w);
  ASSERT_EQ(tres.size(), 3);
  EXPECT_DOUBLE_EQ(wrappedHeight(textos[1], font, w), 3 * lh);
  ASSERT_EQ(alturas.size(), 4u);
  EXPECT_DOUBLE_EQ(alturas[0], 60);
  // The label grows from its 40 units to three lines, the band as much.
  const double crescimento = 3 * lh - 40;
  EXPECT_DOUBLE_EQ(alturas[1], 60 + crescimento);
  EXPECT_DOUBLE_EQ(alturas[2], 60);

  const auto& runs = store.page(1).texts;
  auto y = [&](const QString& t) {
    for (const TextRun& run : runs)
      if (run.text == t) return run.baseline.y();
    return -1.0;
  };
  EXPECT_DOUBLE_EQ(y(tres[1]) - y(tres[0]), lh);
  EXPECT_DOUBLE_EQ(y(tres[2]) - y(tres[1]), lh);
  EXPECT_DOUBLE_EQ(y("Fim") - y("Curto"), 60 + 60 + crescimento);
  int fixos = 0;
  for (const TextRun& run : runs) fixos += run.anchor == 1100 && run.text == tres[0];
  EXPECT_EQ(fixos, 1);
  for (const QString& t : tres.mid(1))
    EXPECT_EQ(std::count_if(runs.begin(), runs.end(), [&](const TextRun& run) { return run.text == t; }), 1);
  // The last record is higher than what is left of the page: it goes to the
  // next page whole.
  const auto& longo = store.page(2).texts;
  ASSERT_FALSE(longo.empty());
  EXPECT_EQ(longo.front().text, "linha 1");
  EXPECT_EQ(longo.back().text, "linha 80");
  EXPECT_NEAR(longo.front().baseline.y(), 100 + 10 + QFontMetricsF(font).ascent(), 0.01);

  // The stretching rule reaches the bottom of the grown line; the other
  // keeps its 60 units.
  const double scale = 0.5;
  QImage image((store.pageSize() * scale).toSize(), QImage::Format_Grayscale8);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    paintPage(painter, store, 1, scale);
  }
  auto tinta = [&](double x, double yy) { return qGray(image.pixel(int(x * scale), int(yy * scale))) < 160; };
  const double topo = 100 + 60;  // the second line's top
  EXPECT_TRUE(tinta(100, topo + 60 + crescimento - 5));
  EXPECT_FALSE(tinta(1900, topo + 60 + crescimento - 5));
  EXPECT_TRUE(tinta(1900, topo + 30));
}

TEST(Report, AlignedTextsStandByTheirOwnWidthInTheFontOfTheMoment) {
  // Amounts and words, more than a label keeps widths for, each printed
  // twice, and the font changed halfway: every text ends at the right edge
  // (or is centred) as measured whole in the font it printed with.
  Report r("Larguras");
  QStringList textos;
  for (int i = 0; i < 600; ++i)
    textos << (i % 3 ? QString("%1.%2,%3").arg(i).arg(i * 37 % 1000, 3, 10, QChar('0')).arg(i % 100, 2, 10, QChar('0'))
                     : QString("Total do código %1: (%2%)").arg(i).arg(i % 7));
  int n = -1;
  const auto texto = [&] { return textos[n % textos.size()]; };
  Band& linha = r.addBand(BandType::Detail, 50);
  Label& direita = linha.addLabel("direita", {0, 5, 600, 45}, texto, Align::Right);
  Label& centro = linha.addLabel("centro", {700, 5, 600, 45}, texto, Align::Center);
  const QFont grande = sansFont(12, true);
  linha.beforePrint = [&](Band&, bool&) {
    if (n == 2 * textos.size()) direita.font = centro.font = grande;
  };
  r.needData = [&] { return ++n < 4 * textos.size(); };
  ASSERT_TRUE(r.prepare());
  const PageStore& store = *r.pageStore();
  int vistos = 0;
  for (int p = 1; p <= store.count(); ++p)
    for (const TextRun& run : store.page(p).texts) {
      const double largura = QFontMetricsF(run.font).horizontalAdvance(run.text);
      // Right edge at 700, centre at 1100 (the left margin is 100).
      const double esperado = run.anchor == 700 ? 700 - largura : 800 + (600 - largura) / 2;
      ASSERT_DOUBLE_EQ(run.baseline.x(), esperado) << run.text.toStdString() << " page " << p;
      vistos += run.font == grande;
    }
  EXPECT_EQ(vistos, 4 * textos.size());
}

TEST(Report, BandThatBeginsANewPageBreaksUnlessThePageHoldsOnlyItsHeader) {
  SampleReport sample(25);
  Report& r = *sample.report;
  r.band(BandType::Title)->setEnabled(false);
  Band* groupHeader = r.band(BandType::GroupHeader);
  ASSERT_NE(groupHeader, nullptr);
  groupHeader->setStartsNewPage(true);
  ASSERT_TRUE(r.prepare());
  const auto pages = textsByPage(*r.pageStore());
  ASSERT_EQ(pages.size(), 3u);
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(pages[g].value(1), QString("Grupo %1").arg(g + 1));
    EXPECT_EQ(pages[g].last(), QString("Página %1").arg(g + 1));
  }
  EXPECT_TRUE(pages[0].contains("Fim do grupo 1"));
  EXPECT_TRUE(pages[2].contains("Fim do relatório"));
}

TEST(Report, PrintReportPrintsEachPassAsAJobOfItsOwn) {
  testsupport::TempDir dir;
  PdfRedirection target(q(dir / "PDF") + "/");
  SampleReport sample(100);
  Report& r = *sample.report;
  // Each pass takes up to 40 rows and goes on where the last one ended.
  int inicio = 0, passes = 0;
  r.beforePrint = [&] {
    inicio = sample.current;
    ++passes;
  };
  const auto plain = r.needData;
  r.needData = [&] { return sample.current - inicio < 40 && plain(); };
  // One pass more than there are rows: it has no page and prints no job.
  ASSERT_TRUE(printReport(r, "Amostra", [&] { return passes < 4; }));
  EXPECT_EQ(passes, 4);
  EXPECT_FALSE(r.pageStore());
  const QStringList pdfs = QDir(q(dir / "PDF")).entryList({"*.pdf"}, QDir::Files, QDir::Name);
  EXPECT_EQ(pdfs, (QStringList{"Amostra (2).pdf", "Amostra (3).pdf", "Amostra.pdf"}));
  const QString primeiro = reporttest::pdfPages(q(dir / "PDF" / "Amostra.pdf")).join('\n');
  EXPECT_TRUE(primeiro.contains("Linha 40 "));
  EXPECT_FALSE(primeiro.contains("Linha 41 "));
  const QString terceiro = reporttest::pdfPages(q(dir / "PDF" / "Amostra (3).pdf")).join('\n');
  EXPECT_TRUE(terceiro.contains("Linha 81 "));
  EXPECT_TRUE(terceiro.contains("Linha 100 "));

  // A job that fails ends the passes.
  PdfRedirection none{QString()};
  if (platform::printingAvailable()) GTEST_SKIP() << "this machine has a printer";
  sample.current = 0;
  passes = 0;
  EXPECT_FALSE(printReport(r, "Amostra", [] { return true; }));
  EXPECT_EQ(passes, 1);
}

TEST(Report, PdfHoldsTheRangeWithTextsWhereTheyWereLaidOut) {
  testsupport::TempDir dir;
  SampleReport sample(120);
  ASSERT_TRUE(sample.report->prepare());
  const PageStore& store = *sample.report->pageStore();
  const QString pdf = q(dir / "amostra.pdf");
  ASSERT_TRUE(writePdf(store, pdf, "Amostra", 2, 9));  // cut to the 3 pages there are
  EXPECT_EQ(reporttest::pdfPageCount(pdf), 2);
  const QStringList pages = reporttest::pdfPages(pdf);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("Página 2"));
  EXPECT_TRUE(pages[1].contains("Página 3"));
  EXPECT_TRUE(pages[1].contains("Fim do relatório"));
  EXPECT_TRUE(pages[0].contains(QRegularExpression("Linha 60 +600,00")));
  EXPECT_FALSE(writePdf(store, pdf, "Amostra", 4, 9));

  // Right-aligned "Página 3" ends at 200 mm from the paper's left edge.
  const QString bbox = reporttest::run("pdftotext", {"-bbox", "-f", "2", "-l", "2", pdf, "-"});
  const auto m = QRegularExpression(R"re(xMax="([\d.]+)"[^>]*>3</word>)re").match(bbox);
  ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
  EXPECT_NEAR(m.captured(1).toDouble(), 200.0 / 25.4 * 72.0, 1.0);

  // The rules drawn on the page reach the PDF where they were laid out:
  // the header's rule 24 mm from the paper's top, across the band.
  reporttest::run("pdftoppm", {"-r", "72", "-gray", "-f", "2", "-l", "2", "-singlefile", pdf, q(dir / "pagina")});
  const QImage pagina(q(dir / "pagina.pgm"));
  ASSERT_FALSE(pagina.isNull());
  auto tinta = [&pagina](int y) {
    int n = 0;
    for (int x = 0; x < pagina.width(); ++x) n += qGray(pagina.pixel(x, y)) < 128;
    return n;
  };
  int maisEscura = 0;
  const int regua = static_cast<int>(24.0 / 25.4 * 72.0);
  for (int y = regua - 2; y <= regua + 2; ++y) maisEscura = std::max(maisEscura, tinta(y));
  EXPECT_GT(maisEscura, pagina.width() * 6 / 10);
}

TEST(Report, PrintedPagesFollowTheRedirectionAndNeedAPrinter) {
  testsupport::TempDir dir;
  SampleReport sample(120);
  ASSERT_TRUE(sample.report->prepare());
  {
    PdfRedirection target(q(dir / "impresso.pdf"));
    EXPECT_TRUE(platform::printingAvailable());
    ASSERT_TRUE(printPages(*sample.report->pageStore(), "Amostra", 2, 3));
    EXPECT_EQ(reporttest::pdfPageCount(q(dir / "impresso.pdf")), 2);
    EXPECT_TRUE(reporttest::pdfPages(q(dir / "impresso.pdf")).at(0).contains("Página 2"));
  }
  PdfRedirection none{QString()};
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  EXPECT_FALSE(platform::printingAvailable());
  EXPECT_FALSE(printPages(*sample.report->pageStore(), "Amostra", 1, 3));
}

TEST(Report, PlainTextPutsEveryTextOnItsCellOfTheGrid) {
  testsupport::TempDir dir;
  SampleReport sample(120);
  ASSERT_TRUE(sample.report->prepare());
  const PageStore& store = *sample.report->pageStore();
  const QString text = renderText(store, 1, 3);
  const QStringList pages = text.split(QChar('\f'));
  ASSERT_EQ(pages.size(), 4);  // three pages, each ended by a form feed
  EXPECT_TRUE(pages[3].isEmpty());
  const QStringList lines = pages[0].split("\r\n");
  // 10 characters and 6 lines per inch: the left margin of 10 mm is 4
  // columns; A4 is 70 lines high.
  const auto row = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("Linha 1 "); });
  ASSERT_NE(row, lines.end());
  EXPECT_EQ(row->indexOf("Linha 1"), 4);
  EXPECT_EQ(row->size(), 59);  // "10,00" ends 150 mm from the paper's edge
  EXPECT_TRUE(row->endsWith("10,00"));
  EXPECT_LE(lines.size(), 71);
  EXPECT_TRUE(lines[lines.size() - 2].trimmed() == "Página 1" || lines[lines.size() - 3].trimmed() == "Página 1");
  for (const QString& l : lines) EXPECT_FALSE(l.endsWith(' '));

  ASSERT_TRUE(writeText(store, q(dir / "amostra.txt"), 1, 1));
  const std::string bytes = testsupport::readFile(dir / "amostra.txt");
  EXPECT_NE(bytes.find(testsupport::cp("Relatório de amostra")), std::string::npos);
  EXPECT_EQ(bytes.back(), '\f');
}

// The first page drawn at 60 dpi matches the committed picture: at most
// 0.5 % of the pixels differ by more than a quarter of the grey scale (font
// smoothing may move edges).
TEST(Report, RenderedPageMatchesTheReferencePicture) {
  SampleReport sample(120);
  ASSERT_TRUE(sample.report->prepare());
  const PageStore& store = *sample.report->pageStore();
  const double scale = 60.0 / kUnitsPerInch;
  QImage image((store.pageSize() * scale).toSize(), QImage::Format_Grayscale8);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPage(painter, store, 1, scale);
  }
  const std::filesystem::path reference =
      testsupport::sourceDir() / "tests/platform/report/fixtures/amostra-pagina1.png";
  const QImage expected = QImage(q(reference)).convertToFormat(QImage::Format_Grayscale8);
  const QString actualPath = QDir::temp().filePath("amostra-pagina1-obtida.png");
  ASSERT_FALSE(expected.isNull()) << "no reference; this run drew " << (image.save(actualPath), actualPath.toStdString());
  ASSERT_EQ(image.size(), expected.size());
  long differing = 0;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* a = image.constScanLine(y);
    const uchar* b = expected.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) differing += std::abs(int(a[x]) - int(b[x])) > 64;
  }
  const long total = long(image.width()) * image.height();
  EXPECT_LE(differing * 200, total) << differing << " pixels differ; drawn: "
                                    << (image.save(actualPath), actualPath.toStdString());
  // The picture is not blank: the reference holds ink where the texts are.
  long ink = 0;
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x) ink += expected.constScanLine(y)[x] < 128;
  EXPECT_GT(ink * 100, total);
}

} // namespace
