/*
 * Checks the window helpers on widgets and declarations built inside each test: the main caption,
 * help context lookup, the choice of the button to focus and the filling of the nature combo. The
 * widgets need a running QApplication, which must exist before these tests start. The combo test
 * compares the list shown with the natures the declaration itself allows.
 */
#include "platform/text/Cp1252.h"
#include "support/TestSupport.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Janelas.h"

#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

using namespace vesk;
using testsupport::cp;

namespace {

constexpr const char* kCnpjMatriz = "11222333000181";
constexpr const char* kCpf = "52998224725";

struct Declaracao {
  explicit Declaracao(const char* ni, const char* ano) {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi(ni);
    vesk.AtribuiAnoCalendario(ano);
  }
  std::vector<int> Codigos() const {
    std::vector<int> r;
    for (const TNatureza* n : vesk.ObtemNaturezas().Permitidas()) r.push_back(n->Codigo());
    return r;
  }
  // Declared before vesk, which is given its address, so it is destroyed after vesk.
  TErros erros;
  TVesk vesk;
};

} // namespace

TEST(Janelas, MainWindowCaption) {
  QWidget principal;
  JanelasPrincipais::Principal = &principal;
  AtualizaTituloPrincipal(cp("JOSÉ   "));
  EXPECT_EQ(principal.windowTitle(), QString::fromUtf8("Vesk 2010 - JOSÉ - Versão 1.0"));
  // The global pointer must be cleared before the local window is destroyed, or later code would
  // reach a dead widget.
  JanelasPrincipais::Principal = nullptr;
}

TEST(Janelas, HelpContextAndFocus) {
  QWidget form;
  DefineContextoAjuda(&form, 250);
  auto* filho = new QWidget(&form);
  // The child has no context of its own yet, so the lookup climbs to its parent's 250; once set,
  // its own 7 wins. With none found, or a null widget, the answer is 10000.
  EXPECT_EQ(ObtemContextoAjuda(filho), 250);
  DefineContextoAjuda(filho, 7);
  EXPECT_EQ(ObtemContextoAjuda(filho), 7);
  EXPECT_EQ(ObtemContextoAjuda(nullptr), 10000);
  QWidget semAjuda;
  EXPECT_EQ(ObtemContextoAjuda(&semAjuda), 10000);

  auto* b1 = new QPushButton("1", &form);
  auto* b2 = new QPushButton("2", &form);
  form.show();
  b1->setEnabled(false);
  // The disabled first button is passed over for the second, and null places in the list are
  // allowed.
  FocaPrimeiroBotao(b1, b2, nullptr, nullptr);
  EXPECT_EQ(form.focusWidget(), b2);
}

TEST(Janelas, NatureComboShowsTheAllowedNatures) {
  Declaracao pessoa(kCpf, "2009");
  QComboBox combo;
  PreencheNaturezas(&combo, pessoa.vesk);
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0),
            platform::cp1252ToQString(pessoa.vesk.ObtemNaturezas().Permitidas().front()->Descricao()));
  EXPECT_TRUE(combo.isEnabled());

  // A nature the declaration holds but no longer allows: only the selection goes.
  Declaracao empresa(kCnpjMatriz, "2009");
  empresa.vesk.CarregaNatureza(pessoa.vesk.ObtemNaturezas().Permitidas().front());
  // Disabled beforehand to show that filling the list does not enable the combo again.
  combo.setEnabled(false);
  PreencheNaturezas(&combo, empresa.vesk);
  EXPECT_EQ(combo.count(), static_cast<int>(empresa.Codigos().size()));
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_FALSE(combo.isEnabled());

  empresa.vesk.ObtemNaturezas().LimpaPermitidas();
  // Enabled first, so the disabled state checked below can only come from filling with an empty
  // list.
  combo.setEnabled(true);
  PreencheNaturezas(&combo, empresa.vesk);
  EXPECT_EQ(combo.count(), 0);
  EXPECT_FALSE(combo.isEnabled());
}
