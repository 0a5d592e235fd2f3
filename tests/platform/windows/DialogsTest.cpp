#include "platform/windows/Dialogs.h"
#include "platform/end/EvenAtEnd.h"
#include "platform/text/Translations.h"
#include "support/RetratoPasta.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace platform;
namespace fs = std::filesystem;

TEST(Dialogs, ScriptedAnswersInOrderThenTheNaturalDefault) {
  ScriptedDialogs d;
  d.answer(Result::No);
  EXPECT_EQ(showMessage("Sair?", DialogType::Confirmation, Button::Yes | Button::No), Result::No);
  EXPECT_EQ(showMessage("Ok", DialogType::Information), Result::Ok);
  EXPECT_EQ(showMessage("Sim?", DialogType::Confirmation, Button::Yes | Button::No), Result::Yes);
  ASSERT_EQ(d.shown().size(), 3u);
  EXPECT_EQ(d.shown()[0].text, "Sair?");
  EXPECT_EQ(d.shown()[0].type, DialogType::Confirmation);
}

TEST(Dialogs, InstallsAndRestoresItself) {
  ScriptedDialogs outer;
  {
    ScriptedDialogs inner;
    showMessage("a", DialogType::Error);
    EXPECT_EQ(inner.shown().size(), 1u);
  }
  showMessage("b", DialogType::Error);
  EXPECT_EQ(outer.texts(), QStringList{"b"});
}

TEST(Dialogs, PortugueseCaptions) {
  EXPECT_EQ(captionOf(DialogType::Warning), QString::fromUtf8("Atenção"));
  EXPECT_EQ(captionOf(DialogType::Error), "Erro");
  EXPECT_EQ(captionOf(DialogType::Information), QString::fromUtf8("Informação"));
  EXPECT_EQ(captionOf(DialogType::Confirmation), QString::fromUtf8("Confirmação"));
  setConfirmationCaption("Confirme");
  EXPECT_EQ(captionOf(DialogType::Confirmation), "Confirme");
  setConfirmationCaption(QString::fromUtf8("Confirmação"));
  EXPECT_EQ(captionOfButton(Button::Yes), "&Sim");
  EXPECT_EQ(captionOfButton(Button::No), QString::fromUtf8("&Não"));
  EXPECT_EQ(captionOfButton(Button::Help), "&Ajuda");
}

TEST(Dialogs, FileChoicesComeFromTheScript) {
  ScriptedDialogs d;
  d.answerFile(QString("/tmp/x.txt"));
  FileRequest r;
  r.title = "Abrir";
  EXPECT_EQ(dialogs().chooseFile(r), QString("/tmp/x.txt"));
  EXPECT_FALSE(dialogs().chooseFile(r).has_value());
  EXPECT_EQ(d.fileRequests().size(), 2u);

  // The filter in use comes back with a chosen file: the scripted one, else
  // the one the request showed first; a cancelled choice leaves it.
  int filtro = -1;
  r.filterIndex = 2;
  r.chosenFilter = &filtro;
  d.answerFile(QString("/tmp/y.dec"), 3);
  d.answerFile(QString("/tmp/z.txt"));
  d.answerFile(std::nullopt, 1);
  EXPECT_EQ(dialogs().chooseFile(r), QString("/tmp/y.dec"));
  EXPECT_EQ(filtro, 3);
  EXPECT_EQ(dialogs().chooseFile(r), QString("/tmp/z.txt"));
  EXPECT_EQ(filtro, 2);
  EXPECT_FALSE(dialogs().chooseFile(r).has_value());
  EXPECT_EQ(filtro, 2);
}

// A save dialog adds its extension to a bare name and asks before an
// existing file is taken; No offers the dialog again.
TEST(Dialogs, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  testsupport::TempDir dir;
  const QString existente = QString::fromStdString((dir / "Lumo2009_backup.BKP").string());
  testsupport::writeFile(dir / "Lumo2009_backup.BKP", "x");
  ScriptedDialogs d;
  FileRequest r;
  r.kind = FileRequest::Kind::Save;
  r.title = QString::fromUtf8("Cópia de Segurança");
  r.defaultSuffix = "BKP";
  r.confirmOverwrite = true;
  d.answerFile(QString::fromStdString((dir / "Lumo2009_backup").string()));
  d.answer(Result::No);
  d.answerFile(QString::fromStdString((dir / "novo").string()));
  EXPECT_EQ(dialogs().chooseFile(r), QString::fromStdString((dir / "novo.BKP").string()));
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text, existente + QString::fromUtf8(" já existe.\nDeseja substituí-lo?"));
  EXPECT_EQ(d.shown()[0].caption, r.title);
  EXPECT_EQ(d.shown()[0].buttons, Button::Yes | Button::No);
  d.answerFile(existente);
  d.answer(Result::Yes);
  EXPECT_EQ(dialogs().chooseFile(r), existente);
  // Without the option nothing is asked and the name stays as typed.
  FileRequest simples;
  simples.kind = FileRequest::Kind::Save;
  d.answerFile(existente);
  EXPECT_EQ(dialogs().chooseFile(simples), existente);
  EXPECT_EQ(d.shown().size(), 2u);
}

// The real dialog asks the same question in Portuguese instead of its own.
TEST(Dialogs, QtSaveDialogAsksInPortuguese) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "copia.BKP", "x");
  FileRequest r;
  r.kind = FileRequest::Kind::Save;
  r.title = "Salvar";
  r.folder = QString::fromStdString(dir.path().string());
  r.defaultSuffix = "BKP";
  r.confirmOverwrite = true;
  QStringList vistos;
  int dialogosDeArquivo = 0;
  std::function<void()> conduz = [&] {
    if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      vistos << caixa->text();
      for (QAbstractButton* b : caixa->buttons())
        if (b->text() == QString::fromUtf8("&Não")) b->click();
    } else if (auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      if (++dialogosDeArquivo == 1) {
        dialogo->selectFile(QString::fromStdString((dir / "copia").string()));
        static_cast<QDialog*>(dialogo)->accept();
      } else {
        dialogo->reject();
        return;
      }
    }
    QTimer::singleShot(20, conduz);
  };
  QTimer::singleShot(20, conduz);
  EXPECT_FALSE(dialogs().chooseFile(r).has_value());
  EXPECT_EQ(dialogosDeArquivo, 2);
  ASSERT_EQ(vistos.size(), 1);
  EXPECT_TRUE(vistos[0].endsWith(QString::fromUtf8("copia.BKP já existe.\nDeseja substituí-lo?"))) << vistos[0].toStdString();
}

TEST(Dialogs, EveryOldLineBreakIsOneBreak) {
  EXPECT_EQ(normalizedLineBreaks("a\r\nb\n\rc\rd\ne"), "a\nb\nc\nd\ne");
  EXPECT_EQ(normalizedLineBreaks("a\r\n\r\nb"), "a\n\nb");
  EXPECT_EQ(normalizedLineBreaks("a\n\nb"), "a\n\nb");
}

// A wait records its text and, when told, answers cancelled at its n-th
// question; by default it never is.
TEST(Dialogs, ScriptedWaitsAreRecordedAndCancelledWhenTold) {
  ScriptedDialogs d;
  {
    auto w = dialogs().beginWait("Verificando");
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(w->cancelled());
  }
  d.cancelWaitAfter(3);
  auto w = dialogs().beginWait("Outra");
  EXPECT_FALSE(w->cancelled());
  EXPECT_FALSE(w->cancelled());
  EXPECT_TRUE(w->cancelled());
  EXPECT_EQ(d.waits(), (QStringList{"Verificando", "Outra"}));
}

// The wait box comes up by itself after a moment, under keys typed for the
// window below: Return or keypad Enter, on the box or on its button, stops
// nothing; Escape, Space on the button and a click do.
TEST(Dialogs, AnEnterTypedIntoAWaitBoxStopsNothing) {
  enum class Tecla { Escape, Espaco, Clique };
  for (const Tecla final : {Tecla::Escape, Tecla::Espaco, Tecla::Clique}) {
    SCOPED_TRACE(static_cast<int>(final));
    auto espera = dialogs().beginWait("Verificando o banco de dados X.FDB. Aguarde...");
    QProgressDialog* caixa = nullptr;
    while (!caixa) {
      ASSERT_FALSE(espera->cancelled());
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) caixa = p;
      if (!caixa) QThread::msleep(20);
    }
    // Keys reach it as they do on screen: the box is the active window.
    caixa->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(caixa));
    auto* botao = caixa->findChild<QPushButton*>();
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->text(), QString::fromUtf8("Cancelar"));
    for (QWidget* alvo : {static_cast<QWidget*>(caixa), static_cast<QWidget*>(botao)}) {
      QTest::keyClick(alvo, Qt::Key_Return);
      QTest::keyClick(alvo, Qt::Key_Enter, Qt::KeypadModifier);
    }
    EXPECT_FALSE(espera->cancelled());
    switch (final) {
      case Tecla::Escape: QTest::keyClick(caixa, Qt::Key_Escape); break;
      case Tecla::Espaco: QTest::keyClick(botao, Qt::Key_Space); break;
      case Tecla::Clique: QTest::mouseClick(botao, Qt::LeftButton); break;
    }
    EXPECT_TRUE(espera->cancelled());
  }
}

// An end requested from outside answers no question: a box up gives way
// and returns no answer, whatever its buttons (not even the Cancel that
// closing a box stands for); a box asked afterwards is not shown; a wait
// counts as cancelled.
TEST(Dialogs, AnEndRequestedAnswersNoQuestion) {
  const std::uint16_t botoes[] = {Button::Yes | Button::No, Button::Ok | Button::Cancel,
                                  Button::Yes | Button::No | Button::Cancel, Button::Ok};
  for (const std::uint16_t b : botoes) {
    SCOPED_TRACE(b);
    int caixas = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) && !endRequested()) {
        ++caixas;
        requestEnd();
      }
    });
    vigia.start(5);
    EXPECT_EQ(showMessage("Deseja continuar?", DialogType::Confirmation, b), Result::None);
    EXPECT_EQ(caixas, 1);
    EXPECT_TRUE(endRequested());
    vigia.stop();
    // Asked after the end: nothing comes up.
    QTimer::singleShot(0, [&] {
      if (QApplication::activeModalWidget()) ++caixas;
    });
    EXPECT_EQ(showMessage("E agora?", DialogType::Confirmation, b), Result::None);
    QApplication::processEvents();
    EXPECT_EQ(caixas, 1);
    EXPECT_TRUE(dialogs().beginWait("Aguarde")->cancelled());
    forgetEndRequest();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
  }
}

// The box the end waits for is shown, and answered, after an end was
// requested from outside (every event loop begun later returns at once);
// Escape chooses none of its buttons. Outside it, the end answers for the
// clerk as before.
TEST(Dialogs, ABoxTheEndWaitsForIsAnsweredAfterTheEnd) {
  requestEnd();
  int escapes = 0;
  QString visto;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caixa || !caixa->isVisible()) return;
    if (escapes++ == 0) {
      QTest::keyClick(caixa, Qt::Key_Escape);
      return;
    }
    visto = caixa->text();
    for (QAbstractButton* b : caixa->buttons())
      if (b->text() == QString::fromUtf8("&Encerrar sem os dados")) b->click();
  });
  vigia.start(5);
  int resposta = -1;
  {
    const EvenAtEnd mesmoNoFim;
    MessageRequest r;
    r.text = QString::fromUtf8("Os dados só existem enquanto o programa estiver aberto.");
    r.buttons = Button::Retry | Button::Ignore;
    r.buttonCaptions = {QString::fromUtf8("&Tentar de novo"), QString::fromUtf8("&Encerrar sem os dados")};
    resposta = dialogs().message(r);
  }
  vigia.stop();
  EXPECT_EQ(resposta, Result::Ignore);
  EXPECT_GE(escapes, 2);
  EXPECT_EQ(visto, QString::fromUtf8("Os dados só existem enquanto o programa estiver aberto."));
  EXPECT_EQ(showMessage("E agora?", DialogType::Confirmation, Button::Yes | Button::No), Result::None);
  forgetEndRequest();
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QApplication::exec();
}

// Qt's own file dialog, with Qt's Portuguese catalogue installed as the
// programs do at start: its labels and buttons, the kinds, sizes and dates
// of its list in Portuguese, and the folder asked for (or, while that one is
// not there yet, the nearest folder above it that is).
TEST(Dialogs, QtFileDialogsSpeakPortugueseInTheFolderAskedFor) {
  ASSERT_FALSE(platform::usePortuguese().isEmpty());
  testsupport::TempDir dir;
  fs::create_directories(dir / "Copias");
  testsupport::writeFile(dir / "Copias" / "Lumo2009.BKP", std::string(100, 'x'));
  {
    QFile arquivo(QString::fromStdString((dir / "Copias" / "Lumo2009.BKP").string()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    const QDateTime quando(QDate(2009, 3, 15), QTime(10, 20));
    ASSERT_TRUE(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
  }
  fs::create_directories(dir / "Copias" / "Antigas");
  const QString copias = QString::fromStdString((dir / "Copias").string());

  struct Caso {
    FileRequest::Kind kind;
    QString folder;
    QString accept;
    QString fileNameLabel;
  } casos[] = {
      {FileRequest::Kind::Open, copias, "&Abrir", "&Nome do arquivo:"},
      {FileRequest::Kind::Save, copias + "/Nova/Mais", "&Salvar", "&Nome do arquivo:"},
      {FileRequest::Kind::Folder, copias, "Es&colher", "Pasta:"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FileRequest r;
    r.kind = c.kind;
    r.title = "Cópia";
    r.folder = c.folder;
    r.filter = "Backup GDLUMO (BKP) (*.BKP *.bkp)";
    struct Visto {
      QString folder, lookIn, fileName, types, accept, cancel, size, date, folderKind;
    } visto;
    bool aberto = false;
    std::function<void()> conduz = [&] {
      auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialogo) {
        QTimer::singleShot(20, conduz);
        return;
      }
      aberto = true;
      visto.folder = dialogo->directory().absolutePath();
      auto label = [&](const char* nome) {
        auto* l = dialogo->findChild<QLabel*>(nome);
        return l ? l->text() : QString();
      };
      visto.lookIn = label("lookInLabel");
      visto.fileName = label("fileNameLabel");
      visto.types = label("fileTypeLabel");
      if (auto* caixa = dialogo->findChild<QDialogButtonBox*>("buttonBox")) {
        if (auto* b = caixa->button(QDialogButtonBox::Open)) visto.accept = b->text();
        if (auto* b = caixa->button(QDialogButtonBox::Save)) visto.accept = b->text();
        if (auto* b = caixa->button(QDialogButtonBox::Cancel)) visto.cancel = b->text();
      }
      // The list fills from a thread of its own.
      auto* lista = dialogo->findChild<QTreeView*>("treeView");
      if (lista) {
        QAbstractItemModel* m = lista->model();
        const QModelIndex raiz = lista->rootIndex();
        const int esperadas = c.kind == FileRequest::Kind::Folder ? 1 : 2;
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->rowCount(raiz) >= esperadas; }, 5000));
        for (int i = 0; i < m->rowCount(raiz); ++i) {
          const QString nome = m->index(i, 0, raiz).data().toString();
          if (nome == "Lumo2009.BKP") {
            visto.size = m->index(i, 1, raiz).data().toString();
            visto.date = m->index(i, 3, raiz).data().toString();
          } else if (nome == "Antigas") {
            visto.folderKind = m->index(i, 2, raiz).data().toString();
          }
        }
      }
      dialogo->reject();
    };
    QTimer::singleShot(20, conduz);
    EXPECT_FALSE(dialogs().chooseFile(r).has_value());
    ASSERT_TRUE(aberto);
    EXPECT_EQ(visto.folder, copias);
    EXPECT_EQ(visto.lookIn, "Procurar em:");
    EXPECT_EQ(visto.fileName, c.fileNameLabel);
    EXPECT_EQ(visto.types, "Arquivos do tipo:");
    EXPECT_EQ(visto.accept, c.accept);
    EXPECT_EQ(visto.cancel, "Cancelar");
    EXPECT_EQ(visto.folderKind, "Pasta");
    if (c.kind != FileRequest::Kind::Folder) {
      EXPECT_EQ(visto.size, "100 bytes");
      EXPECT_EQ(visto.date, "15/03/2009 10:20");
    }
  }
}

// Qt's own file chooser, driven by keys as a clerk does: neither the Delete
// key nor its context menu deletes, renames or makes anything in the folder
// it shows (the catalogue among its files), and a name typed is still the
// one chosen for saving.
TEST(Dialogs, TheFileChooserDeletesRenamesAndMakesNothing) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "Vesk.FDB", "catálogo");
  testsupport::writeFile(dir / "copia.BKP", "cópia");
  const testsupport::RetratoPasta antes(dir.path());
  for (const auto kind : {FileRequest::Kind::Open, FileRequest::Kind::Save}) {
    SCOPED_TRACE(static_cast<int>(kind));
    FileRequest r;
    r.kind = kind;
    r.title = "Arquivo";
    r.folder = QString::fromStdString(dir.path().string());
    std::map<QString, bool> noMenu;
    bool aberto = false;
    // Qt's own questions ("delete it?") are answered yes; the context menu
    // is read and closed.
    QTimer atento;
    QObject::connect(&atento, &QTimer::timeout, [&] {
      if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (QAbstractButton* sim = caixa->button(QMessageBox::Yes)) sim->click();
      } else if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
          if (!a->objectName().isEmpty()) noMenu[a->objectName()] = a->isEnabled();
        menu->close();
      }
    });
    atento.start(20);
    std::function<void()> conduz = [&] {
      auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialogo) {
        QTimer::singleShot(20, conduz);
        return;
      }
      aberto = true;
      QAbstractItemView* vista = dialogo->findChild<QTreeView*>("treeView");
      if (!vista || !vista->isVisible()) vista = dialogo->findChild<QAbstractItemView*>("listView");
      QAbstractItemModel* m = vista->model();
      QModelIndex catalogo;
      EXPECT_TRUE(QTest::qWaitFor([&] {
        for (int i = 0; i < m->rowCount(vista->rootIndex()); ++i)
          if (m->index(i, 0, vista->rootIndex()).data().toString() == "Vesk.FDB")
            catalogo = m->index(i, 0, vista->rootIndex());
        return catalogo.isValid();
      }, 5000));
      dialogo->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo));
      vista->setFocus();
      vista->setCurrentIndex(catalogo);
      QWindow* janela = dialogo->windowHandle();
      QTest::keyClick(janela, Qt::Key_Delete);
      // The menu key asks the list for its context menu, as the window
      // system does on a screen.
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, vista->visualRect(catalogo).center(),
                             vista->viewport()->mapToGlobal(vista->visualRect(catalogo).center()));
      QApplication::sendEvent(vista->viewport(), &menu);
      QTest::keyClick(janela, Qt::Key_F2);
      // A name typed and Enter into the editor F2 would open; with none, an
      // Enter in the list would choose the file under it.
      QWidget* editor = QApplication::focusWidget();
      if (editor && editor != vista && vista->isAncestorOf(editor)) {
        QTest::keyClicks(editor, "renomeado");
        QTest::keyClick(editor, Qt::Key_Return);
      }
      QApplication::processEvents();
      if (kind == FileRequest::Kind::Save) {
        // Typed into the name's field itself: the list may take the
        // keyboard back as it finishes reading the folder.
        auto* nome = dialogo->findChild<QLineEdit*>("fileNameEdit");
        // As a clerk's typing, into the field that has the keyboard: the
        // chooser lets go of a file chosen in the list only then, and the
        // window may still be getting the keyboard back from the menu.
        dialogo->activateWindow();
        nome->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return nome->hasFocus(); }, 5000));
        nome->selectAll();
        QTest::keyClicks(nome, "nova.BKP");
        EXPECT_EQ(nome->text(), "nova.BKP");
        QTest::keyClick(nome, Qt::Key_Return);
      } else {
        dialogo->reject();
      }
    };
    QTimer::singleShot(20, conduz);
    const std::optional<QString> escolhido = dialogs().chooseFile(r);
    atento.stop();
    ASSERT_TRUE(aberto);
    if (kind == FileRequest::Kind::Save) EXPECT_EQ(escolhido, QString::fromStdString((dir / "nova.BKP").string()));
    else EXPECT_FALSE(escolhido.has_value());
    EXPECT_FALSE(noMenu.empty());
    for (const char* acao : {"qt_delete_action", "qt_rename_action", "qt_new_folder_action"})
      EXPECT_FALSE(noMenu[acao]) << acao;
    EXPECT_EQ(testsupport::RetratoPasta(dir.path()).Diferencas(antes), "");
  }
}
