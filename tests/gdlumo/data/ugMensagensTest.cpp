/*
 * Checks how numbered messages become dialog boxes and how the button pressed becomes a result
 * name. The fixture installs a small in-memory message source in place of the current one and
 * scripts the answers the boxes will give. Each test queues an answer, calls a message function
 * and then reads the recorded box: text, kind, buttons and caption. The message source is shared
 * by the whole process, so it is put back after each test.
 */
#include "gdlumo/data/ugMensagens.h"

#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>

using namespace gdlumo;
using namespace platform;
using testsupport::cp;

namespace {

// A small message table of the test.
class TabelaFalsa : public FonteMensagens {
public:
  // An absent number gives nullopt, which the message functions must turn into a "não encontrada"
  // text instead of failing.
  std::optional<Mensagem> busca(std::string_view numero) override {
    ++buscas;
    auto it = linhas.find(std::string(numero));
    if (it == linhas.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, Mensagem> linhas;
  int buscas = 0;
};

class ugMensagens : public ::testing::Test {
protected:
  // Rows 3005 to 3008 probe the kind column. Trailing blanks are tolerated ("CNF  " is a
  // confirmation), while an unknown, an empty and a lower-case kind are each treated as invalid.
  void SetUp() override {
    tabela.linhas = {
        {"0500", {"INF", cp("Operação pendente neste estabelecimento.")}},
        {"0010", {"ERR", "Texto deve ter mais de 2 caracteres."}},
        {"0020", {"ERR", cp("Texto contém caracteres inválidos.")}},
        {"3001", {"CNF", cp("Confirma a gravação?")}},
        {"3002", {"WAR", "Aviso."}},
        {"3003", {"INF", cp("Informação.")}},
        {"3004", {"ERR", "Erro."}},
        {"3005", {"CNF  ", "Pergunta com tipo preenchido."}},
        {"3006", {"XYZ", "Tipo desconhecido."}},
        {"3007", {"", "Sem tipo."}},
        {"3008", {"cnf", cp("Tipo em minúsculas.")}},
    };
    // The current source is kept before it is replaced, so that TearDown can restore it.
    anterior = ObtemFonteMensagens();
    DefineFonteMensagens(&tabela);
  }
  // tabela dies with the fixture; without this the shared pointer would go on pointing at a
  // destroyed object.
  void TearDown() override { DefineFonteMensagens(anterior); }

  TabelaFalsa tabela;
  FonteMensagens* anterior = nullptr;
  ScriptedDialogs dialogos;
};

// The table holds CP1252 and the boxes show QString, so expected texts are converted before the
// comparison.
QString q(std::string_view cp1252) { return cp1252ToQString(cp1252); }

} // namespace

// Closing a confirmation or cancelling it counts as "mrNo", so only an explicit Yes consents. A
// box with a lone OK that closes without an answer gives "Erro de Memoria", the name of result 0.
TEST_F(ugMensagens, EachKindShowsItsBoxAndAnswersTheButtonName) {
  const struct {
    const char* numero;
    int resposta;
    DialogType tipo;
    std::uint16_t botoes;
    const char* nome;
  } casos[] = {
      {"3001", Result::Yes, DialogType::Confirmation, Button::Yes | Button::No, "mrYes"},
      {"3001", Result::No, DialogType::Confirmation, Button::Yes | Button::No, "mrNo"},
      {"3001", Result::None, DialogType::Confirmation, Button::Yes | Button::No, "mrNo"},   // closed, Escape
      {"3001", Result::Cancel, DialogType::Confirmation, Button::Yes | Button::No, "mrNo"},
      {"3005", Result::Yes, DialogType::Confirmation, Button::Yes | Button::No, "mrYes"},   // padded kind
      {"3002", Result::Ok, DialogType::Warning, Button::Ok, "mrOk"},
      {"3003", Result::Ok, DialogType::Information, Button::Ok, "mrOk"},
      {"3004", Result::Ok, DialogType::Error, Button::Ok, "mrOk"},
      {"3002", Result::None, DialogType::Warning, Button::Ok, "Erro de Memoria"},
  };
  for (const auto& c : casos) {
    dialogos.clear();
    // The answer has to be queued before the call, because the box opens and is answered inside
    // it.
    dialogos.answer(c.resposta);
    EXPECT_EQ(MostraMensagemCodigo(c.numero), c.nome) << c.numero;
    ASSERT_EQ(dialogos.shown().size(), 1u) << c.numero;
    const auto& r = dialogos.shown()[0];
    EXPECT_EQ(r.text, q(tabela.linhas[c.numero].texto)) << c.numero;
    EXPECT_EQ(r.type, c.tipo) << c.numero;
    EXPECT_EQ(r.buttons, c.botoes) << c.numero;
    EXPECT_EQ(r.helpContext, 0);
    // Only confirmations carry a caption; the other kinds leave it empty.
    EXPECT_EQ(r.caption, c.tipo == DialogType::Confirmation ? QString("Confirme") : QString()) << c.numero;
  }
}

TEST_F(ugMensagens, MissingOrGarbledNumbersNeverShowAnotherTextNorConsent) {
  MostraMensagemCodigo("3002");  // the message shown before must not come back
  // The number is quoted as it was passed, so an empty one leaves two blanks in a row. For an
  // invalid kind the stored text is still shown, followed by a blank line and the complaint: "Sem
  // tipo.", CR LF twice, then "Mensagem 3007 com tipo inválido...".
  const struct { const char* numero; QString texto; } casos[] = {
      {"9999", QString::fromUtf8("Mensagem 9999 não encontrada na tabela de mensagens.")},
      {"X", QString::fromUtf8("Mensagem X não encontrada na tabela de mensagens.")},
      {"", QString::fromUtf8("Mensagem  não encontrada na tabela de mensagens.")},
      {"3006", QString::fromUtf8("Tipo desconhecido.\r\n\r\nMensagem 3006 com tipo inválido na tabela de mensagens.")},
      {"3007", QString::fromUtf8("Sem tipo.\r\n\r\nMensagem 3007 com tipo inválido na tabela de mensagens.")},
      {"3008", QString::fromUtf8("Tipo em minúsculas.\r\n\r\nMensagem 3008 com tipo inválido na tabela de mensagens.")},
  };
  for (const auto& c : casos) {
    dialogos.clear();
    dialogos.answer(Result::Yes);  // whatever the box answers, it is no consent
    EXPECT_EQ(MostraMensagemCodigo(c.numero), "mrNo") << c.numero;
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, c.texto);
    EXPECT_EQ(dialogos.shown()[0].type, DialogType::Error);
    EXPECT_EQ(dialogos.shown()[0].buttons, Button::Ok);
  }

  // 3001 is in tabela, yet with no source installed it is reported as missing, and the answer is
  // again "mrNo". TearDown still restores the earlier source.
  DefineFonteMensagens(nullptr);  // no table yet: every number is missing
  dialogos.clear();
  EXPECT_EQ(MostraMensagemCodigo("3001"), "mrNo");
  EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Mensagem 3001 não encontrada na tabela de mensagens.")});
}

TEST_F(ugMensagens, ResultNames) {
  const char* nomes[] = {"Erro de Memoria", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes", "mrNo"};
  // The result value is the position in the list: 1 is mrOk, 6 is mrYes, 7 is mrNo. Values outside
  // 0 to 7 take the name of 0.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(NomeResultado(i), nomes[i]);
  EXPECT_EQ(NomeResultado(8), "Erro de Memoria");
  EXPECT_EQ(NomeResultado(-1), "Erro de Memoria");
}

TEST_F(ugMensagens, EstablishmentMessagesAreHeadedByTheEstablishment) {
  // The fields are registration, name, registration type and prefix. Type "3" masks only the last
  // 12 of the 14 digits: 00123456789012 becomes 12345.67890-12. Type "1" uses all 14. Three blanks
  // and a lone CR separate the heading from the message.
  const struct { EstabelecimentoMensagem e; const char* numero; QString texto; } casos[] = {
      {{"00123456789012", "OBRA CENTRO", "3", "01"}, "0500",
       QString::fromUtf8("12345.67890-12  - 01  - OBRA CENTRO   \rOperação pendente neste estabelecimento.")},
      {{"11222333000181", cp("CONSTRUÇÕES LTDA"), "1", "A1"}, "0500",
       QString::fromUtf8("11.222.333/0001-81  - A1  - CONSTRUÇÕES LTDA   \rOperação pendente neste estabelecimento.")},
      {{"11222333000181", "X", "1", "01"}, "0599",
       QString::fromUtf8("11.222.333/0001-81  - 01  - X   \rMensagem 0599 não encontrada na tabela de mensagens.")},
  };
  for (const auto& c : casos) {
    dialogos.clear();
    MostraMensagemEstabelecimento(c.numero, c.e);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, c.texto);
    // The kind is Information even for the missing number 0599, unlike MostraMensagemCodigo, which
    // reports a missing number as an Error.
    EXPECT_EQ(dialogos.shown()[0].type, DialogType::Information);
    EXPECT_EQ(dialogos.shown()[0].buttons, Button::Ok);
  }
}

TEST_F(ugMensagens, ConfirmInterruption) {
  // Answers are taken in the order queued, one per box. Only Yes interrupts; No and a box closed
  // without an answer both mean carry on.
  dialogos.answer(Result::Yes);
  dialogos.answer(Result::No);
  dialogos.answer(Result::None);
  EXPECT_TRUE(ConfirmaInterrupcao());
  EXPECT_FALSE(ConfirmaInterrupcao());
  EXPECT_FALSE(ConfirmaInterrupcao());
  ASSERT_EQ(dialogos.shown().size(), 3u);
  EXPECT_EQ(dialogos.shown()[0].text, "Deseja interromper?");
  EXPECT_EQ(dialogos.shown()[0].type, DialogType::Information);
  EXPECT_EQ(dialogos.shown()[0].buttons, Button::Yes | Button::No);
}

TEST_F(ugMensagens, SearchTextIsRefusedWithItsMessageAndKeepsTheFocus) {
  // The edits and the layout are children of the window, which deletes them when it goes out of
  // scope.
  QWidget janela;
  auto* outra = new QLineEdit(&janela);
  auto* caixa = new QLineEdit(&janela);
  auto* layout = new QVBoxLayout(&janela);
  layout->addWidget(outra);
  layout->addWidget(caixa);
  janela.show();

  // The length is judged after trimming: "  AB  " has six characters but counts as two, so it gets
  // 0010. An apostrophe or an accented letter gets 0020.
  const struct { QString texto; bool aceito; const char* numero; } casos[] = {
      {"AB", false, "0010"},
      {"  AB  ", false, "0010"},
      {"D'AVILA", false, "0020"},
      {QString::fromUtf8("SÃO PAULO"), false, "0020"},
      {"CAMPINAS", true, nullptr},
  };
  for (const auto& c : casos) {
    dialogos.clear();
    // The focus starts on the other box, so a refusal must move it to caixa and an accepted text
    // must leave it where it was.
    outra->setFocus();
    caixa->setText(c.texto);
    EXPECT_EQ(ValidaTextoPesquisa(caixa), c.aceito) << c.texto.toStdString();
    if (c.aceito) {
      EXPECT_TRUE(dialogos.shown().empty());
      // focusWidget gives the child last given the focus within this window, so the check does not
      // depend on the window being the active one.
      EXPECT_EQ(janela.focusWidget(), outra);
    } else {
      EXPECT_EQ(dialogos.texts(), QStringList{q(tabela.linhas[c.numero].texto)});
      EXPECT_EQ(janela.focusWidget(), caixa);
    }
  }
}
