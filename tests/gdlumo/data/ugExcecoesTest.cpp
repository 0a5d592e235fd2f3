/*
 * Checks how TrataExcecao turns an exception into a message box, a beep and the end of the
 * program. The fixture replaces the hooks for ending the program, for the lookup combo test and
 * for the engine's texts, so a test can count endings and choose the answers. Engine and database
 * errors beep and end the program, other errors end it without a beep, and file errors are shown
 * while the program goes on.
 */
#include "gdlumo/data/ugExcecoes.h"

#include "platform/windows/Dialogs.h"
#include "platform/table/Database.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace gdlumo;
using namespace platform;
using testsupport::cp;

namespace {

// The closing text of messages that end the program; file errors come without it. The breaks are
// \n\r here but \r\n between the lines of an engine error, and the comparisons are exact.
const QString kFecho =
    QString::fromUtf8("\n\r\n\rErro não previsto.\n\rContatar a CATLUMO comunicando todos os itens da mensagem.");

class ugExcecoes : public ::testing::Test {
protected:
  // The hooks are global and capture this, so TearDown must clear them before the fixture is
  // destroyed.
  void SetUp() override {
    DefineEncerramento([this] { ++encerramentos; });
    DefineTesteComboPesquisa([this] { return comboComFoco; });
    DefineTextoErroMotor([this](int codigo) {
      auto it = textos.find(codigo);
      return it == textos.end() ? std::string() : it->second;
    });
  }
  void TearDown() override {
    DefineEncerramento({});
    DefineTesteComboPesquisa({});
    DefineTextoErroMotor({});
  }
  // Expects exactly one message, yet returns an empty text when there was none, so that a failed
  // expectation doesn't index an empty list.
  QString unicoTexto() const {
    EXPECT_EQ(dialogos.shown().size(), 1u);
    return dialogos.shown().empty() ? QString() : dialogos.shown()[0].text;
  }

  ScriptedDialogs dialogos;
  int encerramentos = 0;
  bool comboComFoco = false;
  // Holds two kinds of key: whole error codes, and categories, which are the code's high byte.
  // 10756 is $2A04, so its category text is under 0x2A; 9729 is $2601 and goes with 0x26.
  std::map<int, std::string> textos{
      {10756, cp("Valor obrigatório.")}, {0x2A, cp("Validação")},
      {9729, "Chave duplicada."},         {0x26, "Integridade"},
  };
};

} // namespace

// The heading and category come from the last record, followed by its text and that of the record
// before it, unless both have the same code. The installed text wins over the record's own, which
// is used for codes without one, such as 0x3E01.
TEST_F(ugExcecoes, EngineErrorsShowTheirCodesAndTextsAndEndTheProgram) {
  const struct { std::vector<RegistroErroMotor> registros; QString texto; } casos[] = {
      {{{10756, "outro texto"}},
       QString::fromUtf8("Erro BDE  10756 : $2A04\r\nValidação\r\nValor obrigatório.")},
      {{{9729, ""}, {10756, ""}},  // the last one first
       QString::fromUtf8("Erro BDE  10756 : $2A04\r\nValidação\r\nValor obrigatório.\r\nChave duplicada.")},
      {{{10756, ""}, {10756, ""}}, QString::fromUtf8("Erro BDE  10756 : $2A04\r\nValidação\r\nValor obrigatório.")},
      {{{10756, ""}, {9729, ""}, {10756, ""}},  // only the two last records count
       QString::fromUtf8("Erro BDE  10756 : $2A04\r\nValidação\r\nValor obrigatório.\r\nChave duplicada.")},
      {{{0x3E01, "Texto do registro."}}, QString::fromUtf8("Erro BDE  15873 : $3E01\r\n\r\nTexto do registro.")},
      {{{7, ""}}, QString::fromUtf8("Erro BDE      7 : $0007\r\n\r\n")},
  };
  for (const auto& c : casos) {
    dialogos.clear();
    encerramentos = 0;
    // clear() empties the messages but not the beep count, so each row compares with the count
    // before it.
    int bipes = dialogos.beeps();
    TrataExcecao(ErroMotor(c.registros));
    EXPECT_EQ(unicoTexto(), c.texto + kFecho);
    // unicoTexto() only records a failure and goes on, so this must stop the test before
    // shown()[0] is read.
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_EQ(dialogos.shown()[0].type, DialogType::Error);
    EXPECT_EQ(dialogos.shown()[0].buttons, Button::Ok);
    EXPECT_EQ(dialogos.beeps(), bipes + 1);
    EXPECT_EQ(encerramentos, 1);
  }
}

// Both conditions are needed: this error code and a lookup combo with the focus. If either is
// missing, the error is shown and ends the program.
TEST_F(ugExcecoes, LookupComboErrorIsIgnoredOnlyOnALookupCombo) {
  comboComFoco = true;
  TrataExcecao(ErroMotor({{kErroMotorComboPesquisa, ""}}));
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_EQ(dialogos.beeps(), 0);
  EXPECT_EQ(encerramentos, 0);

  TrataExcecao(ErroMotor({{9729, ""}}));  // another error on the combo is not ignored
  EXPECT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(encerramentos, 1);

  comboComFoco = false;
  dialogos.clear();
  MostraErroBDE(ErroMotor({{kErroMotorComboPesquisa, ""}}));
  EXPECT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(encerramentos, 2);
}

TEST_F(ugExcecoes, DefaultLookupComboTestLooksAtTheFocusedControl) {
  // An empty function brings back the built-in test, which the fixture had replaced.
  DefineTesteComboPesquisa({});
  QWidget janela;
  // The window takes ownership of both controls through the layout, so they are destroyed with it.
  auto* layout = new QVBoxLayout(&janela);
  auto* combo = new QComboBox;
  auto* edicao = new QLineEdit;
  layout->addWidget(combo);
  layout->addWidget(edicao);
  // This property is what marks a combo as a lookup combo for the built-in test.
  combo->setProperty("comboPesquisa", true);
  janela.show();
  janela.activateWindow();
  combo->setFocus();
  QApplication::processEvents();
  // Without real focus the built-in test has nothing to look at, and the expectations below would
  // fail for no fault of the handler.
  if (QApplication::focusWidget() != combo) GTEST_SKIP() << "no focus on this platform";

  TrataExcecao(ErroMotor({{kErroMotorComboPesquisa, ""}}));
  EXPECT_TRUE(dialogos.shown().empty());
  edicao->setFocus();
  QApplication::processEvents();
  TrataExcecao(ErroMotor({{kErroMotorComboPesquisa, ""}}));
  EXPECT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(encerramentos, 1);
}

// encerramentos is never reset here, so the expected counts run on from one error to the next: 1,
// 2 and, after two more, 4.
TEST_F(ugExcecoes, DatabaseAndOtherErrors) {
  TrataExcecao(ErroBancoDados("Tabela Bd8emp fechada."));
  EXPECT_EQ(unicoTexto(), "Erro DataBase.\n\r\n\rTabela Bd8emp fechada." + kFecho);
  EXPECT_EQ(dialogos.beeps(), 1);
  EXPECT_EQ(encerramentos, 1);

  dialogos.clear();
  TrataExcecao(std::invalid_argument(cp("'12a' não é um inteiro válido")));
  EXPECT_EQ(unicoTexto(), QString::fromUtf8("Erro fatal.\n\r\n\r'12a' não é um inteiro válido") + kFecho);
  EXPECT_EQ(dialogos.beeps(), 1) << "no beep for a fatal error";
  EXPECT_EQ(encerramentos, 2);

  dialogos.clear();
  // An exception pointer must be sorted by what it holds, just like the exception itself.
  TrataExcecao(std::make_exception_ptr(ErroMotor({{9729, ""}})));
  EXPECT_TRUE(unicoTexto().startsWith("Erro BDE   9729 : $2601\r\nIntegridade\r\nChave duplicada."));
  dialogos.clear();
  try {
    // An int has no what(), so the message has a heading and closing text with nothing between
    // them.
    throw 42;
  } catch (...) {
    TrataExcecao(std::current_exception());
  }
  EXPECT_EQ(unicoTexto(), "Erro fatal.\n\r\n\r" + kFecho);
  EXPECT_EQ(encerramentos, 4);

  dialogos.clear();
  // A null pointer means there is no error: no message, and the count stays at 4.
  TrataExcecao(std::exception_ptr());
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_EQ(encerramentos, 4);
}

TEST_F(ugExcecoes, FileErrorsAreReportedAndTheProgramGoesOn) {
  testsupport::TempDir tmp;
  try {
    std::filesystem::copy_file(tmp / "falta.dec", tmp / "copia.dec");
    FAIL() << "copy of a missing file";
  } catch (const std::exception& e) {
    // The static type is std::exception, so the file error has to be recognised by its dynamic
    // type.
    TrataExcecao(e);
  }
  // The files, then the cause in the clerk's words, never the system's
  // English.
  EXPECT_EQ(unicoTexto(), QString::fromStdString("Erro de arquivo.\n\r\n\r\"" + (tmp / "falta.dec").string() + "\" \"" +
                                                 (tmp / "copia.dec").string() + "\": ") +
                              QString::fromUtf8("o arquivo ou a pasta não foi encontrado: foi apagado ou movido, ou o "
                                                "disco em que estava foi desconectado."));

  dialogos.clear();
  // The standard library may add its own words after the given text in what(), so just the start
  // is compared.
  TrataExcecao(std::ios_base::failure("falha de leitura"));
  EXPECT_TRUE(unicoTexto().startsWith("Erro de arquivo.\n\r\n\rfalha de leitura")) << unicoTexto().toStdString();
  EXPECT_EQ(encerramentos, 0);
  EXPECT_EQ(dialogos.beeps(), 0);
}

// Without an installed text, or with no hook at all, the answer is empty.
TEST_F(ugExcecoes, EngineTextsByCodeAndCategory) {
  EXPECT_EQ(ObtemTextoErroBDE(10756), cp("Valor obrigatório."));
  EXPECT_EQ(ObtemTextoCategoriaBDE(10756), cp("Validação"));
  EXPECT_EQ(ObtemTextoCategoriaBDE(9729), "Integridade");
  EXPECT_EQ(ObtemTextoErroBDE(1), "");
  DefineTextoErroMotor({});
  EXPECT_EQ(ObtemTextoErroBDE(10756), "");
}

// A table error with an engine code is reported like an engine error; one made from a message
// alone is reported as a database error.
TEST_F(ugExcecoes, TableLayerFailuresAreEngineOrDatabaseErrors) {
  testsupport::TempDir tmp;
  testsupport::writeFile(tmp / "lixo.db", "isto nao e uma tabela, apenas texto qualquer para o motor recusar");
  platform::table::Database banco("GDLUMO", tmp.path());
  int codigo = 0;
  try {
    (void)banco.structure("lixo");
    FAIL() << "a file that is no table";
  } catch (const platform::table::TableError& e) {
    codigo = e.code();
    TrataExcecao(e);
  }
  // The exact code is left to the table layer, but it can't be zero if the heading below is to
  // name an engine error.
  ASSERT_NE(codigo, 0);
  char linha[40];
  // Six places for the decimal code and at least four hex digits: code 7 would read "     7 :
  // $0007".
  std::snprintf(linha, sizeof linha, "Erro BDE %6d : $%.4X\r\n", codigo, static_cast<unsigned>(codigo));
  QString texto = unicoTexto();
  EXPECT_TRUE(texto.startsWith(linha)) << texto.toStdString();
  EXPECT_TRUE(texto.endsWith(kFecho));
  EXPECT_EQ(encerramentos, 1);

  dialogos.clear();
  TrataExcecao(platform::table::TableError("Tabela sem campo chave."));
  EXPECT_EQ(unicoTexto(), "Erro DataBase.\n\r\n\rTabela sem campo chave." + kFecho);
  EXPECT_EQ(encerramentos, 2);
}
