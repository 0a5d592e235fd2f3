/*
 * Drives messages and file choices through ScriptedDialogs, which takes over the process's dialogs
 * while it lives and records each request. Queued answers are used first, in order; once they run
 * out, a message gets a default button and a file choice counts as cancelled. Captions and line
 * break folding are checked directly.
 */
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

using namespace platform;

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
  // inner is gone by now, so this message must reach outer, whose list holds no "a".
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
  // The caption outlives this test within the process, so it is put back for the tests that
  // follow.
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
  // The 1 scripted with a cancelled choice must not reach filtro, which keeps the 2 from before.
  d.answerFile(std::nullopt, 1);
  EXPECT_EQ(dialogs().chooseFile(r), QString("/tmp/y.dec"));
  EXPECT_EQ(filtro, 3);
  EXPECT_EQ(dialogs().chooseFile(r), QString("/tmp/z.txt"));
  EXPECT_EQ(filtro, 2);
  EXPECT_FALSE(dialogs().chooseFile(r).has_value());
  EXPECT_EQ(filtro, 2);
}

TEST(Dialogs, EveryOldLineBreakIsOneBreak) {
  EXPECT_EQ(normalizedLineBreaks("a\r\nb\n\rc\rd\ne"), "a\nb\nc\nd\ne");
  // Pairs are taken from the left: matching the inner \n\r first would leave a lone \r and \n,
  // three breaks.
  EXPECT_EQ(normalizedLineBreaks("a\r\n\r\nb"), "a\n\nb");
  EXPECT_EQ(normalizedLineBreaks("a\n\nb"), "a\n\nb");
}
