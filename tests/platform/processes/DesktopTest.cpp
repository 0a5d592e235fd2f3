// Documents and addresses handed to the desktop, with the desktop's tools
// replaced by small stand-ins on a PATH of the test's own: what opens goes
// to the program, what cannot is said in a message box.
#include "platform/processes/Desktop.h"
#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"

#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Members are initialised before SetUp runs, so path_, temBrowser_ and browser_ hold the
// environment as it was before the test changes it, and TearDown can put it back.
class DesktopTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(pasta / "bin");
    qputenv("PATH", QByteArray::fromStdString((pasta / "bin").string()));
    qunsetenv("BROWSER");
  }
  void TearDown() override {
    qputenv("PATH", path_);
    // qgetenv gives an empty array for an unset variable as for an empty one, so the flag decides
    // whether to restore or unset.
    if (temBrowser_) qputenv("BROWSER", browser_);
    else qunsetenv("BROWSER");
  }

  void ferramenta(const char* nome, const std::string& corpo) {
    const fs::path f = pasta / "bin" / nome;
    testsupport::writeFile(f, "#!/bin/sh\n" + corpo + "\n");
    fs::permissions(f, fs::perms::owner_all);
  }
  // xdg-mime knows a program for these kinds; xdg-open notes what it is given.
  void desktop(const std::string& tipos) {
    // tipos is a shell pattern, with | between alternatives, matched against the third argument. A
    // kind outside it prints nothing but still exits with 0, so the empty output is the only sign
    // of no program.
    ferramenta("xdg-mime", "case \"$3\" in " + tipos + ") echo programa.desktop;; esac");
    ferramenta("xdg-open", "echo \"$1\" >> '" + (pasta / "abertos").string() + "'");
  }
  std::string abertos() {
    // The opener may still be running when openWithDesktop returns. This waits up to 5 seconds
    // (250 times 20 ms) for its file, then 20 ms more, because the redirection creates the file
    // before echo writes to it.
    for (int i = 0; i < 250 && !fs::exists(pasta / "abertos"); ++i) QThread::msleep(20);
    QThread::msleep(20);
    return testsupport::readFile(pasta / "abertos");
  }

  testsupport::TempDir pasta;
  platform::ScriptedDialogs dialogos;

private:
  QByteArray path_ = qgetenv("PATH");
  bool temBrowser_ = qEnvironmentVariableIsSet("BROWSER");
  QByteArray browser_ = qgetenv("BROWSER");
};

TEST_F(DesktopTest, WithoutAProgramTheUserIsToldWhatCouldNotBeOpened) {
  const QString ajuda = QString::fromStdString((pasta / "Ajuda.chm").string());
  testsupport::writeFile(pasta / "Ajuda.chm", "x");
  struct Caso {
    QUrl url;
    QString mensagem;
  };
  const Caso casos[] = {
      {QUrl(QStringLiteral("http://www.ozt.gov.br/extrato")),
       u("Não foi possível abrir o endereço http://www.ozt.gov.br/extrato: nenhum navegador de internet pôde ser "
         "aberto neste computador.")},
      {QUrl::fromLocalFile(ajuda),
       u("Não foi possível abrir o arquivo %1: nenhum programa deste computador pôde abri-lo.").arg(ajuda)},
      {QUrl::fromLocalFile(ajuda + "x"), u("Não foi possível abrir o arquivo %1x: o arquivo não existe.").arg(ajuda)},
  };
  // No desktop tools at all, then tools that know no program for these.
  for (bool ferramentas : {false, true}) {
    // image/png fits none of the cases, so this pass must give the same messages as the one
    // without tools.
    if (ferramentas) desktop("image/png");
    EXPECT_FALSE(platform::webBrowserAvailable());
    for (const Caso& c : casos) {
      dialogos.clear();
      EXPECT_FALSE(platform::openWithDesktop(c.url)) << c.url.toString().toStdString();
      ASSERT_EQ(dialogos.shown().size(), 1u);
      EXPECT_EQ(dialogos.shown()[0].text, c.mensagem);
      EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);
    }
  }
  EXPECT_FALSE(fs::exists(pasta / "abertos"));
}

TEST_F(DesktopTest, WhatTheDesktopCanOpenGoesToItsProgramWithoutAMessage) {
  desktop("x-scheme-handler/http|application/pdf");
  testsupport::writeFile(pasta / "recibo.pdf", "%PDF-1.4\n");
  EXPECT_TRUE(platform::webBrowserAvailable());
  EXPECT_TRUE(platform::openWithDesktop(QUrl(QStringLiteral("http://www.lumo.gov.br"))));
  EXPECT_EQ(abertos(), "http://www.lumo.gov.br\n");
  // abertos() waits only for the file to exist and xdg-open appends to it, so without this the
  // second read could return the first address.
  fs::remove(pasta / "abertos");
  EXPECT_TRUE(platform::openWithDesktop(QUrl::fromLocalFile(QString::fromStdString((pasta / "recibo.pdf").string()))));
  EXPECT_EQ(abertos(), (pasta / "recibo.pdf").string() + "\n");
  EXPECT_TRUE(dialogos.shown().empty());

  // A browser named in the environment serves too.
  desktop("application/pdf");
  EXPECT_FALSE(platform::webBrowserAvailable());
  qputenv("BROWSER", "navegador");
  EXPECT_TRUE(platform::webBrowserAvailable());
}

TEST_F(DesktopTest, AReplacedOpenerStandsForTheDesktop) {
  std::vector<QUrl> pedidos;
  bool abre = true;
  platform::setDesktopOpener([&](const QUrl& url) {
    pedidos.push_back(url);
    return abre;
  });
  EXPECT_TRUE(platform::openWithDesktop(QUrl(QStringLiteral("https://a.gov.br"))));
  abre = false;
  EXPECT_FALSE(platform::openWithDesktop(QUrl(QStringLiteral("https://b.gov.br"))));
  // The opener refers to pedidos and abre, which end with this test, so it is taken out before
  // they go.
  platform::setDesktopOpener({});
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].host(), "b.gov.br");
  // Two requests but one box: only the one for which the opener returned false is reported.
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_TRUE(dialogos.shown()[0].text.contains("https://b.gov.br"));
}

} // namespace
