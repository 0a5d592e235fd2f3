// The widest values of the shipped code tables in the windows that show
// them, on the screens of the CTest entries (1024 x 768 and 1280 x 1024):
// nothing is cut. The values are read from the tables the build ships, so
// that a longer one later is tested too.
#include "ProgramaNaTela.h"

#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"
#include "platform/table/Table.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gdlumo_test::limpa::Linha;

namespace {

// A code and its title. The code stays in the table's own bytes so that it can be written into a
// record, while the title is a QString so that it can be measured and compared with what a box
// shows.
struct Valor {
  std::string codigo;
  QString texto;
};

// The widest title of a code table at the font, read through the table
// engine from the table the build ships (its code when `campoCodigo`).
Valor MaisLargo(const platform::table::Database& banco, const char* tabela, const char* campoCodigo,
                const char* campoTexto, const QFont& fonte) {
  // Width is measured in pixels at the given font, not in characters, so another font can pick
  // another title. An empty table gives an empty Valor, which the tests refuse before they use it.
  platform::table::Table t(banco, tabela);
  t.open();
  Valor maior;
  const QFontMetrics medida(fonte);
  for (t.first(); !t.eof(); t.next()) {
    // Trimmed before it is measured, or the blanks that pad a field could make a short title win.
    const QString texto = platform::cp1252ToQString(t.value(campoTexto)).trimmed();
    // The first title is taken without a comparison. After that a strictly wider one is needed, so
    // of two equally wide titles the earlier row stays.
    if (maior.texto.isEmpty() || medida.horizontalAdvance(texto) > medida.horizontalAdvance(maior.texto))
      maior = {campoCodigo ? t.value(campoCodigo) : std::string(), texto};
  }
  return maior;
}

// The control lies wholly inside the client area of its window.
void DentroDaJanela(const QWidget* controle) {
  const QWidget* janela = controle->window();
  // mapTo carries the corner through every parent up to the window, so a box nested in a tab page
  // is compared in the same coordinates as the window's own rectangle.
  const QRect onde(controle->mapTo(janela, QPoint(0, 0)), controle->size());
  EXPECT_TRUE(janela->rect().contains(onde))
      << controle->objectName().toStdString() << ": " << onde.width() << " x " << onde.height() << " at "
      << onde.x() << ", " << onde.y() << " in " << janela->width() << " x " << janela->height();
}

// Every line of a memo shows: nothing above, below or beside its viewport.
void MemoInteiro(QPlainTextEdit* memo) {
  SCOPED_TRACE(memo->objectName().toStdString());
  // cursorRect answers in viewport coordinates, so a first line scrolled away has a negative top
  // and a last line cut below has a bottom past the viewport's height.
  QTextCursor inicio(memo->document());
  QTextCursor fim(memo->document());
  fim.movePosition(QTextCursor::End);
  EXPECT_GE(memo->cursorRect(inicio).top(), 0);
  EXPECT_LE(memo->cursorRect(fim).bottom(), memo->viewport()->height())
      << memo->document()->lineCount() << " lines in " << memo->viewport()->height() << " pixels";
  // A maximum of zero means there is nowhere to scroll. The vertical bar of a QPlainTextEdit
  // counts lines, not pixels, so the pixel tests above are needed as well.
  EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
  DentroDaJanela(memo);
}

void Mostra(QWidget* janela) {
  janela->show();
  janela->raise();
  janela->activateWindow();
  // Showing a window posts events whose handling can post others, such as a resize followed by a
  // new layout. Several rounds let the sizes settle before they are measured.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The database is filled with one establishment and one employee that carry the codes of the
// widest titles. The forms must therefore find those titles themselves, and the tests compare what
// the boxes show with the two values kept here.
class TextosLongosTest : public gdlumo_test::ProgramaNaTela {
protected:
  // The order matters: the base set-up comes before the tables are read, the widest codes are
  // known before the records are built, and the records are inserted before Inicia().
  void SetUp() override {
    ProgramaNaTela::SetUp();
    instrucao = MaisLargo(banco, "tb8INSTR.DB", "CoInstrucao", "NoInstrucao", QApplication::font());
    cnae = MaisLargo(banco, "tb8Cnae.db", "CoCnae", "NoCnae", QApplication::font());
    Linha estabelecimento = gdlumo_test::limpa::estabelecimento();
    // The record gets the code alone. The title that the form later shows has to come from its own
    // lookup in the table.
    estabelecimento["CoCnae2"] = cnae.codigo;
    Linha vinculo = gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA");
    vinculo["CoInstrucao"] = instrucao.codigo;
    insere("Bd8emp", {estabelecimento});
    insere("Bd8vinc", {vinculo});
    Linha resp = gdlumo_test::limpa::responsavel();
    resp["InDicas"] = "True";
    insere("bd8resp", {resp});
    Inicia();
  }

  Valor instrucao;
  Valor cnae;
};

TEST_F(TextosLongosTest, WidestSchoolingLevelShowsWholeInTheEmployeeForm) {
  // An empty title would fit in any box, so the test stops here instead of passing for nothing.
  ASSERT_FALSE(instrucao.texto.isEmpty());
  // Declared before the form, so it is destroyed after it.
  gdlumo::TFormulariosDoComando comando;
  // Built with the same number and name as the record of SetUp, since the key must lead to that
  // row. It has to be in ChaveVinculo() before Abre is called.
  const Linha maria = gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA");
  gdlumo::ChaveVinculo() = gdlumo_test::limpa::chave(maria);
  gdlumo::TfmDadosEmpreg empregado;
  bool semVinculos = false;
  ASSERT_TRUE(empregado.Abre(semVinculos)) << dialogos.texts().join(" / ").toStdString();
  Mostra(&empregado);
  // A page that is not current may not have its final layout yet, so the page is chosen and the
  // events handled before any width is read.
  empregado.pcEmpregados()->setCurrentIndex(0);
  QApplication::processEvents();
  QLineEdit* descricao = empregado.Caixa("edTxInstrucao");
  ASSERT_NE(descricao, nullptr);
  // The comparison of texts comes with the one of widths: a box that showed another, shorter title
  // would pass the second alone.
  EXPECT_EQ(descricao->text(), instrucao.texto);
  EXPECT_LE(gdlumo::LarguraParaTexto(descricao, descricao->text()), descricao->width())
      << "\"" << descricao->text().toStdString() << "\" at " << descricao->font().pointSizeF() << " points";
  DentroDaJanela(descricao);
  empregado.hide();
}

TEST_F(TextosLongosTest, WidestActivityShowsWholeInTheEstablishmentForm) {
  ASSERT_FALSE(cnae.texto.isEmpty());
  gdlumo::TFormulariosDoComando comando;
  gdlumo::TfmDadosEstab estabelecimento;
  // This form takes its key from three fields, which are filled before it is shown.
  estabelecimento.AnoBaseEstab = "2009";
  estabelecimento.InscricaoEstab = gdlumo_test::limpa::kInscricao;
  estabelecimento.PrefixoEstab = "00";
  Mostra(&estabelecimento);
  estabelecimento.pcInformacoes()->setCurrentIndex(1);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  // Found by object name and type together, so a box that became a QLineEdit gives null here just
  // as a renamed one does.
  auto* descricao = estabelecimento.findChild<QPlainTextEdit*>(QStringLiteral("edTxCNAE"));
  ASSERT_NE(descricao, nullptr);
  EXPECT_EQ(descricao->toPlainText(), cnae.texto);
  MemoInteiro(descricao);
  estabelecimento.hide();
}

// Every description of a code in the two forms, with the widest title of
// its table, shows whole in its box: on one line, or wrapped over as many
// lines as it needs.
TEST_F(TextosLongosTest, EveryDescriptionShowsTheWidestTitleOfItsTable) {
  struct Descricao {
    const char* caixa;
    const char* tabela;
    const char* campo;
  };
  // A failed ASSERT leaves this lambda, not the test: the remaining boxes of that form are skipped
  // and the next form is still checked.
  const auto confere = [&](QWidget* janela, QTabWidget* paginas, const std::vector<Descricao>& descricoes) {
    for (const Descricao& d : descricoes) {
      SCOPED_TRACE(d.caixa);
      QWidget* caixa = janela->findChild<QWidget*>(QString::fromLatin1(d.caixa));
      ASSERT_NE(caixa, nullptr);
      // Brings forward the page that holds the box, so that the box is laid out when it is
      // measured.
      for (int p = 0; p < paginas->count(); ++p)
        if (paginas->widget(p)->isAncestorOf(caixa)) paginas->setCurrentIndex(p);
      // Measured at the font of the box itself, since boxes may differ in font and the widest
      // title may change with it. No code is asked for because the title is put straight into the
      // box.
      const QString titulo = MaisLargo(banco, d.tabela, nullptr, d.campo, caixa->font()).texto;
      ASSERT_FALSE(titulo.isEmpty());
      if (auto* linha = qobject_cast<QLineEdit*>(caixa)) {
        linha->setText(titulo);
        // setText leaves the cursor at the end, and a long text would then be scrolled to its
        // tail. From position 0 the start of the title is in view.
        linha->setCursorPosition(0);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_FALSE(gdlumo::TextoCortado(linha)) << "\"" << titulo.toStdString() << "\" in " << linha->width();
        DentroDaJanela(linha);
      } else {
        auto* memo = qobject_cast<QPlainTextEdit*>(caixa);
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(titulo);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        MemoInteiro(memo);
      }
    }
  };
  gdlumo::TFormulariosDoComando comando;
  {
    // The block destroys the employee form before the establishment form is created.
    const Linha maria = gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA");
    gdlumo::ChaveVinculo() = gdlumo_test::limpa::chave(maria);
    gdlumo::TfmDadosEmpreg empregado;
    bool semVinculos = false;
    ASSERT_TRUE(empregado.Abre(semVinculos)) << dialogos.texts().join(" / ").toStdString();
    Mostra(&empregado);
    // The three leave boxes read the same table but are separate controls, so a narrow one among
    // them would still be caught.
    confere(&empregado, empregado.pcEmpregados(),
            {{"edTxRaca", "Tb8raca.DB", "NoRaca"},
             {"edTxDeficiente", "tbDefi.db", "NoTipoDeficiencia"},
             {"edTxNacionalidade", "tb8NACIO.DB", "NoNacionalidade"},
             {"edTxInstrucao", "tb8INSTR.DB", "NoInstrucao"},
             {"edTxAdmissao", "tb8TPADM.DB", "NoTipoAdmissao"},
             {"edTxSalContratual", "tb8TPSAL.DB", "NoTipoSalarioContratual"},
             {"edTxCBO", "tb8cbo.DB", "NoCbo"},
             {"edTxVinculo", "tb8vinc.DB", "NoVinculo"},
             {"edTxDesligamento", "tb8DESL.DB", "NoCausaDesligamento"},
             {"edTxPrimAfast", "tb8Afast.DB", "NoAfastamento"},
             {"edTxSegAfas", "tb8Afast.DB", "NoAfastamento"},
             {"EdTxTerAfas", "tb8Afast.DB", "NoAfastamento"}});
    empregado.hide();
  }
  {
    gdlumo::TfmDadosEstab estabelecimento;
    estabelecimento.AnoBaseEstab = "2009";
    estabelecimento.InscricaoEstab = gdlumo_test::limpa::kInscricao;
    estabelecimento.PrefixoEstab = "00";
    Mostra(&estabelecimento);
    confere(&estabelecimento, estabelecimento.pcInformacoes(),
            {{"edTxCNAE", "tb8Cnae.db", "NoCnae"}, {"edTxNatJuridica", "tb8NATJU.DB", "NoNaturezaJuridica"}});
    estabelecimento.hide();
  }
  // Covers both forms: a message box raised while either was opened or filled fails the test.
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" / ").toStdString();
}

} // namespace
