// Print jobs redirected to PDF files, read back with poppler's pdfinfo.
#include "platform/printing/PrintJob.h"
#include "support/ArquivosAlheios.h"
#include "support/PdfRedirection.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <QPrinterInfo>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using platform::PrintJob;

using testsupport::PdfRedirection;

// Runs the external tool and hands back its standard output. If the program can't be started, or
// prints nothing within 30 seconds, the text is empty, so the callers' contains() checks fail
// instead of hanging.
QString pdfinfo(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {file});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints one page with a line of text; false when the job failed.
bool printOnePage(const QString& jobName, QPageLayout::Orientation orientation, QString* destination = nullptr) {
  auto job = PrintJob::openDefaultPrinter(jobName, orientation);
  if (!job) return false;
  // Stored before anything is painted, so the caller has the destination even when painting fails
  // later; with no job it stays untouched.
  if (destination) *destination = job->destination();
  QPainter painter;
  if (!painter.begin(&job->device())) return false;
  painter.drawText(QPointF(job->resolution(), job->resolution()), jobName);
  // The painter has to end before the job is finished, and finish() is not reached when end()
  // fails.
  return painter.end() && job->finish();
}

QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// The slash in "Recibo A/B" can't stand in a file name, so the file has "_" there while the PDF
// title keeps the slash. Both jobs share one name, so the second gets " (2)" instead of replacing
// the first.
TEST(PrintJob, FolderGetsOneFilePerJobNamedAfterTheJob) {
  testsupport::TempDir dir;
  // The final slash is what marks this path as a folder, since nothing exists there to tell it
  // from a file.
  const QString folder = q(dir / "saida") + "/";  // not there yet: made on the first job
  PdfRedirection redirect(folder);

  struct Case {
    QPageLayout::Orientation orientation;
    const char* pageSize;
  } cases[] = {{QPageLayout::Portrait, "595 x 842 pts (A4)"},
               {QPageLayout::Landscape, "842 x 595 pts (A4)"}};
  const QString expected[] = {folder + "Recibo A_B.pdf", folder + "Recibo A_B (2).pdf"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    QString destination;
    ASSERT_TRUE(printOnePage("Recibo A/B", cases[i].orientation, &destination));
    // Compared as absolute paths, so a different spelling of the same path still matches.
    EXPECT_EQ(QFileInfo(destination).absoluteFilePath(), QFileInfo(expected[i]).absoluteFilePath());
    const QString info = pdfinfo(expected[i]);
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Recibo A/B"))) << info.toStdString();
    EXPECT_TRUE(info.contains(cases[i].pageSize)) << info.toStdString();
    // The word boundary keeps a count such as 10 from passing as 1.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\\b"))) << info.toStdString();
  }
}

TEST(PrintJob, FilePathIsRewrittenByEveryJob) {
  testsupport::TempDir dir;
  const QString file = q(dir / "unico.pdf");
  PdfRedirection redirect(file);
  ASSERT_TRUE(printOnePage("Primeiro", QPageLayout::Portrait));
  ASSERT_TRUE(printOnePage("Segundo", QPageLayout::Portrait));
  EXPECT_TRUE(pdfinfo(file).contains(QRegularExpression("Title: +Segundo")));
  // Just the one name is listed: the second job made no numbered sibling, as it would in a folder.
  EXPECT_EQ(QDir(q(dir.path())).entryList(QDir::Files), QStringList{"unico.pdf"});
}

TEST(PrintJob, UnwritableDestinationGivesNoJob) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "arquivo", "x");
  // The parent of "sub" is a regular file, so the folder can't be created whatever permissions the
  // user running the test has.
  PdfRedirection redirect(q(dir / "arquivo" / "sub") + "/");
  EXPECT_EQ(PrintJob::openDefaultPrinter("Teste", QPageLayout::Portrait), nullptr);
}

TEST(PrintJob, WithoutRedirectionUsesTheDefaultPrinterOrNone) {
  PdfRedirection redirect(QString{});
  EXPECT_TRUE(platform::pdfPathForJob("Teste").isEmpty());
  // Checked before a job is opened, so the test never opens one on a real printer; the empty path
  // above is tested either way.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
  EXPECT_EQ(PrintJob::openDefaultPrinter("Teste", QPageLayout::Portrait), nullptr);
}

} // namespace

namespace {

// Here the folder is already on disk, so it is recognised without the slash that a folder still to
// be made needs.
TEST(PrintJob, ExistingFolderNeedsNoTrailingSlash) {
  testsupport::TempDir dir;
  PdfRedirection redirect(q(dir.path()));
  QString destination;
  ASSERT_TRUE(printOnePage("Lista", QPageLayout::Portrait, &destination));
  EXPECT_EQ(QFileInfo(destination).fileName(), "Lista.pdf");
  EXPECT_EQ(QDir(q(dir.path())).entryList(QDir::Files), QStringList{"Lista.pdf"});
}

} // namespace

namespace {

// The PDF file the print setting names is replaced only whole, when the job
// is finished, and keeps what it was: its permissions, and a link to it
// stays a link. A read-only one is refused; a job given up leaves it as it
// was; the clerk's files around it stay.
TEST(PrintJob, ThePdfFileNamedIsReplacedWholeAndKeepsWhatItWas) {
  testsupport::TempDir dir;
  const testsupport::ArquivosAlheios alheios(dir.path(), "unico.pdf");
  // Given up: painted, never finished.
  {
    // Leaving this block destroys the job without finish() having been called, which is how it is
    // given up.
    PdfRedirection redirect(q(alheios.Privado()));
    auto job = PrintJob::openDefaultPrinter("Desistido", QPageLayout::Portrait);
    ASSERT_NE(job, nullptr);
    QPainter painter;
    ASSERT_TRUE(painter.begin(&job->device()));
    painter.drawText(QPointF(100, 100), "x");
    ASSERT_TRUE(painter.end());
  }
  EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
  // Written first by its own name, then through the link, so the second round changes the file the
  // link points to.
  for (const std::filesystem::path& destino : {alheios.Privado(), alheios.Ligacao()}) {
    SCOPED_TRACE(destino.filename().string());
    PdfRedirection redirect(q(destino));
    ASSERT_TRUE(printOnePage("Resumo", QPageLayout::Portrait));
    EXPECT_TRUE(pdfinfo(q(destino)).contains(QRegularExpression("Title: +Resumo")));
  }
  {
    PdfRedirection redirect(q(alheios.SomenteLeitura()));
    // Refused on opening, before anything could be painted.
    EXPECT_EQ(PrintJob::openDefaultPrinter("Recusado", QPageLayout::Portrait), nullptr);
  }
  // The two files just rewritten are named as expected changes; everything else must be as it was.
  EXPECT_EQ(alheios.Mudancas({alheios.Privado(), alheios.Ligado()}), std::vector<std::string>{});
  // Needs its own check, as pdfinfo would read a plain file put in the link's place just as well.
  EXPECT_TRUE(std::filesystem::is_symlink(alheios.Ligacao()));
}

} // namespace
