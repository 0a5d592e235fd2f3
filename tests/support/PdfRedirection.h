#pragma once
// Sets SUITE_PRINT_TO_PDF for one test (a null target unsets it) and puts the
// variable back as it was afterwards.

#include "platform/printing/PrintJob.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

class PdfRedirection {
public:
  explicit PdfRedirection(const QString& target)
      : had_(qEnvironmentVariableIsSet(platform::kPrintToPdfVariable)), old_(qgetenv(platform::kPrintToPdfVariable)) {
    if (target.isNull())
      qunsetenv(platform::kPrintToPdfVariable);
    else
      qputenv(platform::kPrintToPdfVariable, target.toUtf8());
  }
  ~PdfRedirection() {
    if (had_)
      qputenv(platform::kPrintToPdfVariable, old_);
    else
      qunsetenv(platform::kPrintToPdfVariable);
  }
  PdfRedirection(const PdfRedirection&) = delete;
  PdfRedirection& operator=(const PdfRedirection&) = delete;

private:
  bool had_;
  QByteArray old_;
};

} // namespace testsupport
