// The sweep's rules of Esc and of the first focus, each tried on a small
// window that breaks it (and on one that keeps them): the sweep names the
// fault, or finds none.
#include "support/teclado/VarreduraTeclado.h"

#include "platform/windows/Dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Saida {
  SemPerguntar,    // Esc closes, whatever was typed
  Pergunta,        // asks; after "Não" the keyboard is back in the field
  PerdeOCampo,     // asks; after "Não" the keyboard is left on the button
  GuardaAoSair,    // asks, and "Sim" keeps what was typed
};

// A field above a button; what it holds is kept in `guardado` when it is
// stored.
class Janela : public QDialog {
public:
  Janela(Saida saida, bool focoNoBotao, QString& guardado) : saida_(saida), guardado_(guardado) {
    auto* l = new QVBoxLayout(this);
    campo_ = new QLineEdit(guardado, this);
    botao_ = new QPushButton(QStringLiteral("&Ok"), this);
    l->addWidget(campo_);
    l->addWidget(botao_);
    connect(campo_, &QLineEdit::textEdited, this, [this] { digitado_ = true; });
    connect(botao_, &QPushButton::clicked, this, &QDialog::accept);
    (focoNoBotao ? static_cast<QWidget*>(botao_) : campo_)->setFocus();
  }

  void reject() override {
    if (saida_ != Saida::SemPerguntar && digitado_ &&
        platform::showMessage(QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair?"),
                              platform::DialogType::Confirmation,
                              platform::Button::Yes | platform::Button::No) != platform::Result::Yes) {
      (saida_ == Saida::PerdeOCampo ? static_cast<QWidget*>(botao_) : campo_)->setFocus();
      return;
    }
    if (saida_ == Saida::GuardaAoSair) guardado_ = campo_->text();
    QDialog::reject();
  }

private:
  Saida saida_;
  QString& guardado_;
  QLineEdit* campo_;
  QPushButton* botao_;
  bool digitado_ = false;
};

std::string Juntas(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& f : v) s += f + "\n";
  return s;
}

TEST(VarreduraRegras, EscEAPrimeiraParada) {
  struct Caso {
    const char* nome;
    Saida saida;
    bool focoNoBotao;
    const char* falha;  // a fault the sweep names; empty: none
  };
  const Caso casos[] = {
      {"asks, keyboard back", Saida::Pergunta, false, ""},
      {"no question", Saida::SemPerguntar, false, ": Esc: closed with \"7\" typed in"},
      {"keyboard lost after Não", Saida::PerdeOCampo, false, ": Esc: after \"Não\" the keyboard is on"},
      {"Sim stores", Saida::GuardaAoSair, false, "what was typed was kept"},
      {"opens on the button", Saida::Pergunta, true, ": first focus: on"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QString guardado = QStringLiteral("ANA");
    testsupport::teclado::Varredura v;
    v.Percorre(c.nome, [&] {
      Janela j(c.saida, c.focoNoBotao, guardado);
      j.exec();
    });
    const std::string falhas = Juntas(v.Falhas());
    if (*c.falha) EXPECT_NE(falhas.find(c.falha), std::string::npos) << falhas;
    else EXPECT_EQ(falhas, "");
  }
}

// A window named for a rule keeps it otherwise: its fault is not counted.
TEST(VarreduraRegras, AExcecaoNomeadaNaoConta) {
  QString guardado;
  testsupport::teclado::Varredura v;
  v.excecoes = {{"QDialog", "Esc", "its Esc is its own key"}};
  v.Percorre("excepted", [&] {
    Janela j(Saida::SemPerguntar, false, guardado);
    j.exec();
  });
  EXPECT_EQ(Juntas(v.Falhas()), "");
}

} // namespace
