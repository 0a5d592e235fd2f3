// Pieces of the program shell that need no database: the command table, the
// accepted date formats, the credit lines of the about box and the tips
// window's stored choice, its rows under the mouse and the pop-up placement.
#include "support/JanelaTeste.h"
#include "support/ModalTeste.h"
#include "support/TestSupport.h"

#include "platform/files/Paths.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/ComandosVesk.h"
#include "vesk2010/ui/FNovidade.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/Sobre.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QApplication>
#include <gtest/gtest.h>

#include <set>

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

TEST(ComandosVeskTest, EveryCommandOnceWithTheRowsOfItsTable) {
  std::set<std::string> nomes;
  for (const auto& d : vesk::ComandosVesk()) EXPECT_TRUE(nomes.insert(d.nome).second) << d.nome;
  using C = vesk::Comando;
  struct Linha {
    C c;
    const char* legenda;
    const char* atalho;
    int icone, ajuda;
    bool guardado;
    const char* formulario;
  };
  const Linha linhas[] = {
      {C::MiNova, "&Nova...", "Ctrl+N", 0, 11005, true, "FoNovaDeclaracao"},
      {C::MiAbrir, "&Abrir...", "Ctrl+A", 1, 11010, true, "FoAbreDeclaracao"},
      {C::MiFecharDeclaracao, "&Fechar", "Ctrl+F", 2, 11086, false, "FoFechar"},
      {C::MiExcluir, "&Excluir...", "", 12, 11020, true, "FoExcluiDeclaracao"},
      {C::MiGravarWqh, "&Gravar declaração para entrega à OZT...", "Ctrl+G", 6, 11060, true, "FoAssistGeracao"},
      {C::MiTransmitirviaInternet, "&Transmitir via internet ...", "Ctrl+T", 7, 11040, false, "FoAssistTransmissao"},
      {C::MiCalculadora, "&Calculadora", "Ctrl+L", 9, 11080, true, "FoCalcula"},
      {C::MiGravarCopia, "&Gravar ...", "", 10, 11090, false, "FormAssistCopSeg"},
      {C::Ouehdenovo1, "&Dicas", "", 23, 102, true, "FoNovidade"},
      {C::MiSobre, "&Sobre a Vesk 2010", "", 24, 0, false, ""},
  };
  for (const Linha& l : linhas) {
    const auto& d = vesk::DefinicaoDe(l.c);
    EXPECT_EQ(d.legenda, u(l.legenda)) << d.nome;
    EXPECT_EQ(d.atalho.toString(), QString::fromLatin1(l.atalho)) << d.nome;
    EXPECT_EQ(d.icone, l.icone) << d.nome;
    EXPECT_EQ(d.contextoAjuda, l.ajuda) << d.nome;
    EXPECT_EQ(d.guardado, l.guardado) << d.nome;
    EXPECT_EQ(d.formulario, QString::fromLatin1(l.formulario)) << d.nome;
  }
  // Guarded commands that run without letting pending messages run first.
  for (C c : {C::MiCalculadora, C::MiPesquisar, C::MiResumo, C::MiIndexador, C::MiReparaBancodeDados,
              C::actAnalisarGravar, C::actGravarVesk})
    EXPECT_FALSE(vesk::DefinicaoDe(c).processaMensagens) << vesk::DefinicaoDe(c).nome;
  EXPECT_TRUE(vesk::DefinicaoDe(C::MiNova).processaMensagens);
  EXPECT_EQ(vesk::ItensImpressao().size(), 9u);
}

TEST(FormatosTest, OnlyDayMonthAndFourDigitYearFormatsAreAccepted) {
  for (const char* f : {"d/M/yyyy", "dd/MM/yyyy", "DD/MM/YYYY", "d/m/yyyy"}) EXPECT_TRUE(vesk::FormatoDataAceito(f)) << f;
  for (const char* f : {"dd/MM/yy", "yyyy-MM-dd", "MM/dd/yyyy ", "dd.MM.yyyy", ""})
    EXPECT_FALSE(vesk::FormatoDataAceito(f)) << f;
}

TEST(SobreTest, CreditTagsChooseTheFont) {
  struct Caso {
    const char* linha;
    int fonte;
    const char* texto;
  };
  const Caso casos[] = {{"<F1>Programa", 1, "Programa"}, {"<F2>A", 2, "A"}, {"<F3>B", 3, "B"},
                        {"<F5>C", 5, "C"},               {"<F4>D", 4, "D"}, {"<F9>E", 4, "E"},
                        {"<xyzF", 4, "F"},               {"Sem tag", 4, "Sem tag"}, {"", 4, ""}};
  for (const Caso& c : casos) {
    auto [fonte, texto] = vesk::TfmSobre::FonteDaLinha(u(c.linha));
    EXPECT_EQ(fonte, c.fonte) << c.linha;
    EXPECT_EQ(texto, u(c.texto)) << c.linha;
  }
  vesk::TfmSobre sobre(u("Versão 1.0"));
  EXPECT_EQ(sobre.LabVersao()->text(), u("Versão 1.0"));
  EXPECT_EQ(sobre.LabNomeEx()->text(), "Vesk 2010");
  EXPECT_EQ(sobre.LabNomePrograma()->text(), "Programa Vesk 2010");
  EXPECT_TRUE(sobre.Timer1()->isActive());
  sobre.PaintBox1Click();
  EXPECT_FALSE(sobre.PanFundoNomes()->isHidden());
  EXPECT_TRUE(sobre.Timer2()->isActive());
  for (int i = 0; i < 5; ++i) sobre.Timer2Timer();
  EXPECT_EQ(sobre.PanNomes()->y(), -4);
  sobre.PaintBox1Click();  // hides and rewinds
  EXPECT_TRUE(sobre.PanFundoNomes()->isHidden());
  EXPECT_EQ(sobre.PanNomes()->y(), 1);
  for (int i = 0; i < 400; ++i) sobre.Timer1Timer();  // the animation keeps looping
  EXPECT_FALSE(sobre.Quadro().isNull());
}

class NovidadeTest : public ::testing::Test {
protected:
  void SetUp() override { platform::setProgramFolder(pasta.path()); }
  void TearDown() override { platform::setProgramFolder(antes); }
  std::filesystem::path antes = platform::programFolder();
  testsupport::TempDir pasta;
  testsupport::JanelaTeste dono;
};

TEST_F(NovidadeTest, TheBoxStoresTheChoiceAtOnceAndTheCommandShowsIt) {
  vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
  bool marcado = false;
  testsupport::QuandoAbrir<vesk::TFoNovidade>([&](vesk::TFoNovidade* j) {
    marcado = j->cbxNaoMostrar()->isChecked();
    EXPECT_EQ(j->windowTitle(), "Dicas");
    j->cbxNaoMostrar()->click();  // unticked: written at once
    EXPECT_EQ(vesk::TArquivoIni::LeValor("Geral", "JahMostrou"), "0");
    // A row highlighted and clicked opens its note; the background closes it.
    j->Destaca(5);
    EXPECT_EQ(j->Rotulo(5)->font().underline(), true);
    j->AbreNota(QPoint(100, 100), true);
    ASSERT_NE(j->Dica(), nullptr);
    EXPECT_TRUE(j->Dica()->Memo1()->toPlainText().startsWith(u("O recibo de entrega da declaração gravada")));
    j->Destaca(0);
    j->AbreNota(QPoint(100, 100), false);
    EXPECT_EQ(j->Dica(), nullptr);
    j->reject();
  });
  vesk::ExecutaNovidade(&dono);
  EXPECT_TRUE(marcado);
}

// The notes by keys: Down and Up go over the rows, Enter opens the note of
// the row shown, Esc closes the note and then the window.
TEST_F(NovidadeTest, TheNotesOpenByKeys) {
  bool fechou = false;
  testsupport::QuandoAbrir<vesk::TFoNovidade>([&](vesk::TFoNovidade* j) {
    testsupport::MostraAtiva(j);
    QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : j;
    QTest::keyClick(foco, Qt::Key_Down);
    EXPECT_EQ(j->ItemAtivo(), vesk::TFoNovidade::Tags()[0]);
    QTest::keyClick(foco, Qt::Key_Down);
    EXPECT_EQ(j->ItemAtivo(), vesk::TFoNovidade::Tags()[1]);
    QTest::keyClick(foco, Qt::Key_Up);
    QTest::keyClick(foco, Qt::Key_Up);
    EXPECT_EQ(j->ItemAtivo(), vesk::TFoNovidade::Tags().back());
    QTest::keyClick(foco, Qt::Key_Return);
    ASSERT_NE(j->Dica(), nullptr);
    EXPECT_EQ(j->Dica()->Memo1()->toPlainText(),
              vesk::TFoNovidade::Texto(vesk::TFoNovidade::Tags().back()).join(QLatin1Char('\n')));
    QTest::keyClick(foco, Qt::Key_Escape);
    EXPECT_EQ(j->Dica(), nullptr);
    EXPECT_TRUE(j->isVisible());
    QTest::keyClick(foco, Qt::Key_Escape);
    fechou = !j->isVisible();
  });
  vesk::ExecutaNovidade(&dono);
  EXPECT_TRUE(fechou);
}

// The mouse as the user moves it: over each part of a row (marker, frame,
// caption) the row lights up, a click there opens its note, the background
// takes the highlight away and a click on it closes the note.
TEST_F(NovidadeTest, PointingAtARowHighlightsItAndAClickOpensItsNote) {
  vesk::TFoNovidade j(&dono);
  testsupport::MostraAtiva(&j);
  const QColor verde(Qt::green), azulPetroleo(0, 128, 128);
  auto corMarcador = [&](int tag) { return j.Marcador(tag)->palette().color(QPalette::Window); };
  auto centro = [&](QWidget* w) { return j.mapFromGlobal(w->mapToGlobal(w->rect().center())); };
  for (int tag : vesk::TFoNovidade::Tags()) {
    SCOPED_TRACE(tag);
    QWidget* rotulo = j.Rotulo(tag);
    QTest::mouseMove(&j, centro(j.Marcador(tag)));
    testsupport::Processa();
    EXPECT_EQ(j.ItemAtivo(), tag);
    EXPECT_EQ(corMarcador(tag), verde);
    EXPECT_TRUE(rotulo->font().underline());
    QTest::mouseMove(&j, QPoint(5, centro(rotulo).y()));  // left of the markers
    testsupport::Processa();
    EXPECT_EQ(j.ItemAtivo(), 0);
    EXPECT_EQ(corMarcador(tag), azulPetroleo);
    EXPECT_FALSE(rotulo->font().underline());
    QTest::mouseMove(&j, centro(rotulo));
    testsupport::Processa();
    EXPECT_EQ(j.ItemAtivo(), tag);
    // A press goes to the control under the pointer, as the window system
    // sends it.
    QTest::mouseClick(rotulo, Qt::LeftButton, Qt::NoModifier, QPoint(10, rotulo->height() / 2));
    testsupport::Processa();
    ASSERT_NE(j.Dica(), nullptr);
    EXPECT_TRUE(j.Dica()->isVisible());
    EXPECT_EQ(j.Dica()->Memo1()->toPlainText(), vesk::TFoNovidade::Texto(tag).join('\n'));
    // Tall enough for the whole note, and no more than that.
    const int alturaTexto = static_cast<int>(j.Dica()->Memo1()->document()->size().height());
    EXPECT_GE(j.Dica()->Memo1()->height(), alturaTexto);
    EXPECT_LE(j.Dica()->height(), alturaTexto + 40);
  }
  QTest::mouseMove(&j, QPoint(5, 5));
  testsupport::Processa();
  ASSERT_NE(j.childAt(5, 5), nullptr);
  QTest::mouseClick(j.childAt(5, 5), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  testsupport::Processa();
  EXPECT_EQ(j.Dica(), nullptr);
  EXPECT_EQ(j.ItemAtivo(), 0);
}

// With a note open, the window's close button stays free: the pop-up never
// reaches above the window's own area, where the window system draws the
// title bar with the close button, whichever row is clicked; one close
// request then closes the window.
TEST_F(NovidadeTest, ANoteNeverCoversTheWindowsCloseButton) {
  vesk::TFoNovidade j(&dono);
  testsupport::MostraAtiva(&j);
  j.move(j.x(), 150);
  testsupport::Processa();
  for (int tag : vesk::TFoNovidade::Tags()) {
    SCOPED_TRACE(tag);
    QWidget* rotulo = j.Rotulo(tag);
    QTest::mouseMove(&j, j.mapFromGlobal(rotulo->mapToGlobal(rotulo->rect().center())));
    testsupport::Processa();
    QTest::mouseClick(rotulo, Qt::LeftButton, Qt::NoModifier, QPoint(10, rotulo->height() / 2));
    testsupport::Processa();
    ASSERT_NE(j.Dica(), nullptr);
    EXPECT_GE(j.Dica()->geometry().top(), j.geometry().top());
  }
  EXPECT_TRUE(j.close());
  EXPECT_FALSE(j.isVisible());
}

TEST(NovidadePosicaoTest, ThePopUpOpensAboveThePointerWhenThereIsRoomAndLeftNearTheEdge) {
  EXPECT_EQ(vesk::TFoNovidade::CalculaTopo(300, 100), 200);
  EXPECT_EQ(vesk::TFoNovidade::CalculaTopo(50, 100), 50);
  // Not above the window's own area: below the pointer there.
  EXPECT_EQ(vesk::TFoNovidade::CalculaTopo(300, 100, 195), 200);
  EXPECT_EQ(vesk::TFoNovidade::CalculaTopo(300, 100, 196), 300);
  EXPECT_EQ(vesk::TFoNovidade::CalculaTopo(100, 100, 150), 150);
  EXPECT_EQ(vesk::TFoNovidade::CalculaEsquerda(100, 360, 1280), 100);
  EXPECT_EQ(vesk::TFoNovidade::CalculaEsquerda(1100, 360, 1280), 740);
  EXPECT_EQ(vesk::TFoNovidade::CalculaEsquerda(200, 360, 300), 0);
  EXPECT_EQ(vesk::TFoNovidade::Tags(), (std::vector<int>{7, 1, 6, 5, 2}));
}

} // namespace
