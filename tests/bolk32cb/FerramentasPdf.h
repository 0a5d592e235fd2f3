#pragma once
// Reading printed slips back with independent tools: poppler renders and
// extracts the text, zbar decodes the bar codes.

#include "platform/printing/PrintJob.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace bolktest {

// Sends the print jobs of one test to PDF files in a folder.
class SaidaPdf {
public:
  explicit SaidaPdf(const QString& pasta)
      : pasta_(pasta), tinha_(qEnvironmentVariableIsSet(platform::kPrintToPdfVariable)),
        antigo_(qgetenv(platform::kPrintToPdfVariable)) {
    qputenv(platform::kPrintToPdfVariable, (pasta + "/").toUtf8());
  }
  ~SaidaPdf() {
    if (tinha_)
      qputenv(platform::kPrintToPdfVariable, antigo_);
    else
      qunsetenv(platform::kPrintToPdfVariable);
  }
  QString arquivo(const QString& job) const { return pasta_ + "/" + job + ".pdf"; }
  QStringList arquivos() const { return QDir(pasta_).entryList({"*.pdf"}, QDir::Files); }

private:
  QString pasta_;
  bool tinha_;
  QByteArray antigo_;
};

inline QByteArray executa(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(60000);
  return p.readAllStandardOutput();
}

// Every Interleaved 2 of 5 symbol that zbar finds on each copy of the page
// (rendered at 300 dpi in grey; the copies are cut apart at 113 mm because
// zbar reports equal symbols of one image once).
inline QStringList simbolosPorCopia(const QString& pdf) {
  QStringList porCopia;
  const QString base = pdf.chopped(4);
  const struct {
    const char* nome;
    int y, altura;
  } metades[] = {{"-1", 0, 1334}, {"-2", 1334, 2174}};
  for (const auto& m : metades) {
    const QString png = base + m.nome;
    executa("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-x", "0", "-y", QString::number(m.y), "-W",
                         "2480", "-H", QString::number(m.altura), pdf, png});
    const QString saida = QString::fromUtf8(
        executa("zbarimg", {"-q", "--raw", "-Sdisable", "-Si25.enable", png + ".png"}));
    porCopia << saida.split('\n', Qt::SkipEmptyParts).join(" | ");
  }
  return porCopia;
}

// The page's text in drawing order, every run of blanks made one blank.
inline QString texto(const QString& pdf) {
  QString t = QString::fromUtf8(executa("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"}));
  return t.replace(QRegularExpression("\\s+"), " ");
}

// One word of the page with its box in units of 0.1 mm from the page's
// top-left corner.
struct Palavra {
  QString texto;
  double esquerda, direita, topo;
};

inline std::vector<Palavra> palavras(const QString& pdf) {
  const QString xml = QString::fromUtf8(executa("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"}));
  static const QRegularExpression re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  const double unidadesPorPonto = 254.0 / 72.0;
  std::vector<Palavra> lista;
  for (auto it = re.globalMatch(xml); it.hasNext();) {
    const auto m = it.next();
    lista.push_back({m.captured(4), m.captured(1).toDouble() * unidadesPorPonto,
                     m.captured(3).toDouble() * unidadesPorPonto, m.captured(2).toDouble() * unidadesPorPonto});
  }
  return lista;
}

inline QString semEspacosRepetidos(QString t) { return t.replace(QRegularExpression("\\s+"), " "); }

} // namespace bolktest
