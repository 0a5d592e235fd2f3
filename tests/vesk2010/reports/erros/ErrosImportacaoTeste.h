#pragma once
// What the tests of the two error-file reports share: a program folder of
// their own with the pair of error files of a name, the text of generated
// pages read back from PDF, and a run through the preview.

#include "ReportTestSupport.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportOutput.h"
#include "support/TestSupport.h"
#include "vesk2010/layout/linha/ArquivosErro.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace errosteste {

namespace fs = std::filesystem;

class PastaErros {
public:
  // The program folder is drive D:, as the program makes it at its start.
  PastaErros() : antes_(platform::programFolder()) {
    fs::create_directories(dir_ / "DADOS" / "ErroImp");
    platform::setProgramFolder(dir_.path());
    platform::DriveTable::instance().setDrive('D', platform::Drive{dir_.path(), platform::DriveType::Fixed, 0});
  }
  ~PastaErros() {
    platform::DriveTable::instance().reset();
    platform::setProgramFolder(antes_);
  }

  static fs::path Pasta() { return vesk::TArquivosErro::Pasta(); }
  // A file of the folder as the reports' headings name it.
  static QString Exibido(const std::string& nome) { return QString::fromStdString("D:\\DADOS\\ErroImp\\" + nome); }
  // The pair of `nome`: descriptions and lines, each line ended by CR LF.
  static void Grava(const std::string& nome, const std::vector<std::string>& descricoes,
                    const std::vector<std::string>& linhas) {
    testsupport::writeFile(Pasta() / (nome + ".dsc"), Junta(descricoes));
    testsupport::writeFile(Pasta() / (nome + ".txt"), Junta(linhas));
  }
  static std::string Junta(const std::vector<std::string>& linhas) {
    std::string s;
    for (const std::string& l : linhas) s += l + "\r\n";
    return s;
  }
  fs::path Caminho() const { return dir_.path(); }

private:
  testsupport::TempDir dir_;
  fs::path antes_;
};

// The pages written to a PDF of the folder and read back with pdftotext,
// each page's lines with runs of blanks made one.
inline std::vector<QStringList> TextoPdf(const platform::report::PageStore& paginas, const fs::path& pdf) {
  const QString arquivo = QString::fromStdString(pdf.string());
  EXPECT_TRUE(platform::report::writePdf(paginas, arquivo, QStringLiteral("Teste"), 1, paginas.count()));
  std::vector<QStringList> texto;
  for (const QString& pagina : reporttest::pdfPages(arquivo)) {
    QStringList linhas;
    for (const QString& l : pagina.split('\n'))
      if (!l.simplified().isEmpty()) linhas << l.simplified();
    texto.push_back(linhas);
  }
  return texto;
}

inline QStringList Todas(const std::vector<QStringList>& paginas) {
  QStringList todas;
  for (const QStringList& p : paginas) todas << p;
  return todas;
}

// Runs `abre` (which shows a preview) and calls `naJanela` with the preview
// once its pages are all there; the preview is then closed.
inline void PelaPreview(const std::function<void()>& abre,
                        const std::function<void(platform::report::PreviewWindow&)>& naJanela) {
  QTimer vigia;
  bool visto = false;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto* janela = platform::report::PreviewWindow::current();
    if (!janela || !janela->generationEnded() || visto) return;
    visto = true;
    naJanela(*janela);
    janela->closeButton();
  });
  vigia.start(10);
  abre();
  EXPECT_TRUE(visto);
}

} // namespace errosteste
