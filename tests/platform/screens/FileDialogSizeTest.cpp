// Qt's file dialogs of the dialogs service on the screens of the CTest
// entries (1024 x 768 and 1280 x 1024): each opens whole on the screen with
// its detail list wide enough for a long delivery-file name, its
// modification date and the columns' captions, and its places whole.
#include "platform/windows/Dialogs.h"
#include "platform/text/Translations.h"
#include "platform/windows/WindowFrame.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace platform;
namespace fs = std::filesystem;

namespace {

const char* const kNome = "12345678000195-VESK-2010-2009-ORIGI-NORMAL.dec";

TEST(FileDialogSize, NamesAndDatesShowWholeWithinTheScreen) {
  ASSERT_FALSE(platform::usePortuguese().isEmpty()); // "Data de modificação", as the programs show it
  const QSize tela = QGuiApplication::primaryScreen()->geometry().size();
  ASSERT_TRUE(tela == QSize(1024, 768) || tela == QSize(1280, 1024)) << tela.width() << " x " << tela.height();
  testsupport::TempDir dir;
  fs::create_directories(dir / "Declaracoes Gravadas" / "2009");
  const fs::path arquivo = dir / "Declaracoes Gravadas" / kNome;
  testsupport::writeFile(arquivo, std::string(2000, 'x'));
  {
    QFile f(QString::fromStdString(arquivo.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2009, 12, 13), QTime(16, 48)), QFileDevice::FileModificationTime));
  }
  const QString pasta = QString::fromStdString((dir / "Declaracoes Gravadas").string());

  for (const auto kind : {FileRequest::Kind::Open, FileRequest::Kind::Save, FileRequest::Kind::Folder}) {
    SCOPED_TRACE(static_cast<int>(kind));
    FileRequest r;
    r.kind = kind;
    r.title = "Arquivo";
    r.folder = pasta;
    r.filter = "Declarações (*.dec)";
    bool visto = false;
    std::function<void()> conduz = [&] {
      auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialogo) {
        QTimer::singleShot(20, conduz);
        return;
      }
      visto = true;
      auto* lista = dialogo->findChild<QTreeView*>("treeView");
      EXPECT_NE(lista, nullptr);
      if (!lista) {
        dialogo->reject();
        return;
      }
      QAbstractItemModel* m = lista->model();
      // The model reads the folder on a thread of its own.
      EXPECT_TRUE(QTest::qWaitFor([&] { return m->rowCount(lista->rootIndex()) >= 1; }, 60000));
      QApplication::processEvents();

      const QRect area = dialogo->screen()->availableGeometry();
      EXPECT_TRUE(area.contains(dialogo->frameGeometry()))
          << dialogo->width() << " x " << dialogo->height() << " at " << dialogo->x() << ", " << dialogo->y();
      EXPECT_TRUE(lista->isVisible());
      QHeaderView* cabecalho = lista->header();
      const auto* vista = static_cast<const QAbstractItemView*>(lista);
      // Every column, from the name to the date, inside the list's width.
      for (int c = 0; c < cabecalho->count(); ++c) {
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(titulo.toStdString());
        EXPECT_LE(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c), lista->viewport()->width());
        EXPECT_GE(cabecalho->sectionSize(c), cabecalho->sectionSizeHint(c)); // the caption whole
      }
      EXPECT_EQ(lista->horizontalScrollBar()->maximum(), 0);
      // The rows' texts whole: the long name and the date.
      EXPECT_GE(cabecalho->sectionSize(0), vista->sizeHintForColumn(0));
      EXPECT_GE(cabecalho->sectionSize(3), vista->sizeHintForColumn(3));
      // The places beside the list ("Computador") whole too.
      const auto* lugares = dialogo->findChild<QAbstractItemView*>("sidebar");
      EXPECT_NE(lugares, nullptr);
      if (lugares) {
        EXPECT_GE(lugares->viewport()->width(), lugares->sizeHintForColumn(0));
      }
      if (kind != FileRequest::Kind::Folder) {
        bool achado = false;
        for (int i = 0; i < m->rowCount(lista->rootIndex()); ++i) {
          const QModelIndex nome = m->index(i, 0, lista->rootIndex());
          if (nome.data().toString() != kNome) continue;
          achado = true;
          EXPECT_EQ(m->index(i, 3, lista->rootIndex()).data().toString(), "13/12/2009 16:48");
        }
        EXPECT_TRUE(achado);
      }
      dialogo->reject();
    };
    QTimer::singleShot(20, conduz);
    EXPECT_FALSE(dialogs().chooseFile(r).has_value());
    EXPECT_TRUE(visto);
  }
}

// A dialog whose side panel is not where the sizing looks for it (Qt lays
// the dialog out otherwise) still gets the width its list needs, and is
// placed again: one that came up whole in the screen's bottom right corner
// stays whole on the screen once it has grown.
TEST(FileDialogSize, WithoutItsSidePanelTheDialogStaysWholeOnTheScreen) {
  // Hides the panel's splitter from the sizing as the dialog comes up, and
  // puts the dialog in the corner.
  struct SemPainel : QObject {
    bool eventFilter(QObject* objeto, QEvent* evento) override {
      auto* dialogo = qobject_cast<QFileDialog*>(objeto);
      if (evento->type() != QEvent::Show || !dialogo) return false;
      if (auto* divisor = dialogo->findChild<QWidget*>(QStringLiteral("splitter")))
        divisor->setObjectName(QStringLiteral("divisor"));
      const QRect area = dialogo->screen()->availableGeometry();
      const QMargins moldura = platform::windowFrame(dialogo);
      dialogo->move(area.right() + 1 - dialogo->width() - moldura.right(),
                    area.bottom() + 1 - dialogo->height() - moldura.bottom());
      return false;
    }
  } semPainel;
  qApp->installEventFilter(&semPainel);
  testsupport::TempDir dir;
  FileRequest r;
  r.kind = FileRequest::Kind::Open;
  r.title = "Arquivo";
  r.folder = QString::fromStdString(dir.path().string());
  r.filter = "Declarações (*.dec)";
  bool visto = false;
  std::function<void()> conduz = [&] {
    auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialogo) {
      QTimer::singleShot(20, conduz);
      return;
    }
    visto = true;
    QApplication::processEvents();
    EXPECT_EQ(dialogo->findChild<QWidget*>(QStringLiteral("splitter")), nullptr);
    const QRect area = dialogo->screen()->availableGeometry();
    const QRect fora = dialogo->geometry().marginsAdded(platform::windowFrame(dialogo));
    EXPECT_TRUE(area.contains(fora)) << dialogo->width() << " x " << dialogo->height() << " at " << dialogo->x()
                                     << ", " << dialogo->y();
    auto* lista = dialogo->findChild<QTreeView*>("treeView");
    EXPECT_NE(lista, nullptr);
    if (lista) {
      EXPECT_GE(lista->header()->sectionSize(0), QFontMetrics(lista->font()).horizontalAdvance(
                                                     QString::fromLatin1(kNome)));
    }
    dialogo->reject();
  };
  QTimer::singleShot(20, conduz);
  EXPECT_FALSE(dialogs().chooseFile(r).has_value());
  qApp->removeEventFilter(&semPainel);
  EXPECT_TRUE(visto);
}

} // namespace
