// The message boxes of the dialogs service on the screens of the CTest
// entries (1024 x 768 and 1280 x 1024): a box is wide enough for its frame
// to show its title whole, however short its text, and stays on the screen.
// Offscreen windows have no frame: the title is measured with the font and
// the title bar's room that the frame is taken to have.
#include "platform/windows/Dialogs.h"
#include "platform/windows/WindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

TEST(MessageBoxSize, ABoxIsWideEnoughForItsTitle) {
  struct Caso {
    const char* nome;
    DialogType tipo;
    std::uint16_t botoes;
    QString titulo;  // empty: the caption of the kind
  };
  const Caso casos[] = {
      {"information", DialogType::Information, Button::Ok, {}},
      {"warning", DialogType::Warning, Button::Ok, {}},
      {"error", DialogType::Error, Button::Ok, {}},
      {"question", DialogType::Confirmation, Button::Yes | Button::No, {}},
      {"own caption", DialogType::Information, Button::Ok,
       QStringLiteral("Verificação de pendências da declaração de estabelecimentos")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    MessageRequest r;
    r.text = QStringLiteral("Fim da Pesquisa");
    r.type = c.tipo;
    r.buttons = c.botoes;
    r.caption = c.titulo;
    bool visto = false;
    std::function<void()> confere = [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa) {
        QTimer::singleShot(0, confere);
        return;
      }
      visto = true;
      const QString titulo = caixa->windowTitle();
      EXPECT_EQ(titulo, c.titulo.isEmpty() ? captionOf(c.tipo) : c.titulo);
      const QRect area = caixa->screen()->availableGeometry();
      const QMargins moldura = windowFrame(caixa);
      const int precisa = QFontMetrics(titleFont()).horizontalAdvance(titulo) + titleBarRoom(caixa);
      EXPECT_GE(caixa->width(), precisa) << titulo.toStdString();
      EXPECT_TRUE(area.contains(caixa->geometry().marginsAdded(moldura)));
      caixa->reject();
    };
    QTimer::singleShot(0, confere);
    dialogs().message(r);
    EXPECT_TRUE(visto);
  }
}

// A path in drive-letter form is shown whole on one line, its drive with
// it, wherever the box wraps the text before it: the text is laid out as
// the box's label lays it out, at the label's width. Its blanks, where it
// has some, are no-break ones.
TEST(MessageBoxSize, APathStaysWholeOnOneLine) {
  for (const QString& caminho : {QString::fromUtf8("D:\\prog-vesk\\DADOS\\Cópias-2010"),
                                 QString::fromUtf8("D:\\prog\\DADOS\\Restauração\u00A0interrompida\u00A02026-12-15\u00A014.11")})
  for (int palavras = 0; palavras < 30; ++palavras) {
    SCOPED_TRACE(palavras);
    SCOPED_TRACE(caminho.toStdString());
    MessageRequest r;
    r.text = QString::fromUtf8("A cópia de segurança automática falhou.\r") + QStringLiteral("ab ").repeated(palavras) +
             QString::fromUtf8("Não foi possível gravar na pasta ") + caminho + QStringLiteral(".");
    r.type = DialogType::Error;
    bool visto = false;
    std::function<void()> confere = [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa) {
        QTimer::singleShot(0, confere);
        return;
      }
      visto = true;
      const auto* rotulo = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_TRUE(rotulo);
      const QString texto = rotulo->text();
      const qsizetype inicio = texto.lastIndexOf(QStringLiteral("pasta ")) + 6;  // the path's drive
      ASSERT_GE(inicio, 6);
      const qsizetype fim = texto.size() - 1;  // the final stop
      QTextLayout layout(texto, rotulo->font());
      QTextOption opcao;
      opcao.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(opcao);
      layout.beginLayout();
      for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine())
        linha.setLineWidth(rotulo->contentsRect().width());
      layout.endLayout();
      const QTextLine primeira = layout.lineForTextPosition(static_cast<int>(inicio));
      const QTextLine ultima = layout.lineForTextPosition(static_cast<int>(fim - 1));
      EXPECT_EQ(primeira.lineNumber(), ultima.lineNumber()) << texto.toStdString();
      caixa->reject();
    };
    QTimer::singleShot(0, confere);
    dialogs().message(r);
    EXPECT_TRUE(visto);
  }
}

} // namespace

namespace {

// A path a box names, selected and copied by the clerk: what the clipboard
// takes is the path itself, whatever kept it whole on the box (no invisible
// characters, blanks as blanks), so that it finds the folder when pasted.
TEST(MessageBoxSize, APathCopiedOutOfABoxIsThePathItself) {
  const QString caminho = QString::fromUtf8("D:\\prog\\DADOS\\Restauração interrompida 2026-12-15 14.11");
  QString mostrado = caminho;
  mostrado.replace(QLatin1Char(' '), QChar(0x00A0));
  MessageRequest r;
  r.text = QString::fromUtf8("O arquivo abaixo não foi apagado: está guardado na pasta ") + mostrado +
           QStringLiteral(".\r  - x.FDB");
  r.type = DialogType::Warning;
  QString copiado;
  bool selecionavel = false;
  std::function<void()> copia = [&] {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caixa) {
      QTimer::singleShot(0, copia);
      return;
    }
    auto* rotulo = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (rotulo) {
      selecionavel = rotulo->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
      // From the drive to the blank before the final stop, as a mouse
      // selects it.
      const QString texto = rotulo->text();
      const qsizetype inicio = texto.indexOf(QLatin1Char('D'));
      const qsizetype fim = texto.indexOf(QStringLiteral(".\n"));
      QGuiApplication::clipboard()->clear();
      rotulo->setSelection(static_cast<int>(inicio), static_cast<int>(fim - inicio));
      rotulo->setFocus();
      QKeyEvent tecla(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
      QApplication::sendEvent(rotulo, &tecla);
      QApplication::processEvents();
      copiado = QGuiApplication::clipboard()->text();
    }
    caixa->reject();
  };
  QTimer::singleShot(0, copia);
  dialogs().message(r);
  EXPECT_TRUE(selecionavel);
  EXPECT_EQ(copiado, caminho);
}

} // namespace
