#pragma once
// Output of generated pages: onto any painter, to a PDF file, to a printer
// (or wherever SUITE_PRINT_TO_PDF sends print jobs), and as plain text on a
// fixed character grid.

#include "platform/report/PageStore.h"

#include <QString>
#include <functional>
#include <system_error>

class QPainter;

namespace platform::report {

// Draws page `number` so that one report unit is `scale` device pixels,
// with the paper's top-left corner at the painter's origin.
void paintPage(QPainter& painter, const PageStore& store, int number, double scale);

// Pages first..last (from 1, inclusive) of the store; a range outside the
// store is cut to it. False when nothing could be written; error, when
// given, then says why the file was not (0: nothing to write).
bool writePdf(const PageStore& store, const QString& path, const QString& title, int first, int last,
              std::error_code* error = nullptr);
// Prints on the named printer (empty: the default printer) without a
// dialog. False when there is no printer or the job failed.
bool printPages(const PageStore& store, const QString& jobName, int first, int last,
                const QString& printerName = QString());

class Report;

// Prints a report without a dialog: generates it and prints its pages as one
// job; then, for as long as `again` answers true, generates it once more and
// prints that pass as a job of its own (a report that ends a pass at a page
// limit and goes on from there in the next). A pass without pages prints
// no job; the pages of a pass are let go once printed. False when a job
// failed or a pass was cancelled: no pass follows then.
bool printReport(Report& report, const QString& jobName, const std::function<bool()>& again = {},
                 const QString& printerName = QString());

// The texts of the pages on a grid of `cpi` characters per inch and `lpi`
// lines per inch, each text on the line of its baseline, its left end,
// centre or right end (as the label is aligned) kept in its column; lines
// without text are empty, trailing blanks are cut, pages end with a form
// feed, lines with CR LF.
QString renderText(const PageStore& store, int first, int last, int cpi = 10, int lpi = 6);
// The same text written in CP1252. False when the file cannot be written
// (error, when given, says why).
bool writeText(const PageStore& store, const QString& path, int first, int last, int cpi = 10, int lpi = 6,
               std::error_code* error = nullptr);

} // namespace platform::report
