// The wizard engine through a five-state test wizard: the first state's work
// before the form shows, the pass-through of Concluir, Voltar to the state
// that led here, the busy flags during long work, Cancelar, the finish and
// cancel indexes, an index above the count, and a state with its error flag.
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"

#include "platform/windows/EventPump.h"
#include "vesk2010/wizards/FormAssist.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace testsupport;
using vesk::TEstado;
using vesk::TEstadoAssist;
namespace Botao = vesk::BotaoAssist;

namespace {

// A state of the test wizard: what Decide answers per button, whether its
// work is long (it pumps events while a test acts), and a log of its calls.
struct Roteiro {
  std::map<int, int> proximo;        // button -> successor
  std::map<int, bool> prossegue;     // button -> pass through
  bool limpaProsseguir = false;      // the work ends a pass-through
  std::function<void()> duranteTrabalho;  // runs inside the work (long work)
};

class AssistTeste;

class EstadoTeste : public TEstado {
public:
  EstadoTeste(AssistTeste* dono, int numero, Roteiro roteiro);
  bool Decide(int botao) override;
  void Entra() override;
  void AguardaErro() override;
  void MostraPagina() override;
  Roteiro roteiro;

private:
  AssistTeste* assistente_;
  int numero_;
};

class AssistTeste : public vesk::TFormAssist {
public:
  explicit AssistTeste(std::vector<Roteiro> roteiros, std::function<void(AssistTeste&)> antes = {})
      : TFormAssist(nullptr) {
    for (int i = 1; i <= static_cast<int>(roteiros.size()); ++i)
      AdicionaPainel(new QLabel(QStringLiteral("Página %1").arg(i)));
    for (int i = 1; i <= static_cast<int>(roteiros.size()); ++i)
      AdicionaEstado(std::make_unique<EstadoTeste>(this, i, roteiros[static_cast<std::size_t>(i - 1)]));
    if (antes) antes(*this);
    ExecutaEstadoAtual();
  }

  void MostraPagina(int n) override {
    TrocaPainel(n);
    if (n == 1) PaginaInicial();
    else if (n == QtdEstados) PaginaFinal();
    else for (QPushButton* b : {BtnRetornar(), BtnAvancar(), BtnOK(), CancelBtn()}) b->setEnabled(true);
    FocaBotoes();
  }
  bool ExecutaEstado(int) override { return true; }
  bool PodeSair(int indice) override {
    registro.push_back("PodeSair " + std::to_string(indice));
    return indice != recusaSair;
  }
  void CancelBtnClick() override {
    registro.push_back("cancelar");
    pararTrabalho = true;  // the wizard's own handler stops the work first
    TFormAssist::CancelBtnClick();
  }
  EstadoTeste& E(int i) { return *static_cast<EstadoTeste*>(Estado(i)); }

  std::vector<std::string> registro;
  std::vector<bool> trabalhoVisivel;  // whether the form was visible during each work
  int recusaSair = -99;
  bool pararTrabalho = false;
};

EstadoTeste::EstadoTeste(AssistTeste* dono, int numero, Roteiro r)
    : TEstado(dono, numero), roteiro(std::move(r)), assistente_(dono), numero_(numero) {}

bool EstadoTeste::Decide(int botao) {
  assistente_->registro.push_back("Decide " + std::to_string(numero_) + "/" + std::to_string(botao));
  if (auto it = roteiro.proximo.find(botao); it != roteiro.proximo.end()) Proximo = it->second;
  auto p = roteiro.prossegue.find(botao);
  return p != roteiro.prossegue.end() && p->second;
}

void EstadoTeste::Entra() {
  assistente_->registro.push_back("Entra " + std::to_string(numero_));
  assistente_->trabalhoVisivel.push_back(assistente_->isVisible());
  if (roteiro.duranteTrabalho) roteiro.duranteTrabalho();
  if (roteiro.limpaProsseguir) assistente_->Prosseguir = false;
}

void EstadoTeste::AguardaErro() { assistente_->registro.push_back("AguardaErro " + std::to_string(numero_)); }

void EstadoTeste::MostraPagina() {
  assistente_->registro.push_back("Pagina " + std::to_string(Pagina));
  TEstado::MostraPagina();
}

// Five states in a line: Avançar goes to the next, the last finishes.
std::vector<Roteiro> Linha() {
  std::vector<Roteiro> r(5);
  for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(i)].proximo = {{Botao::Avancar, i + 2}, {Botao::Concluir, i + 2}};
  r[4].proximo = {{Botao::Avancar, 0}, {Botao::Concluir, 0}};
  return r;
}

using Registro = std::vector<std::string>;

} // namespace

TEST(FormAssist, FirstStateIsShownAndWorkedBeforeTheFormIsVisible) {
  AssistTeste a(Linha());
  EXPECT_EQ(a.registro, (Registro{"Pagina 1", "Entra 1"}));
  EXPECT_EQ(a.trabalhoVisivel, std::vector<bool>{false});
  EXPECT_EQ(a.PaginaAtual, 1);
  EXPECT_EQ(a.IndiceAtual, 1);
  EXPECT_EQ(a.EstadoAtual, a.Estado(1));
  EXPECT_EQ(a.QtdEstados, 5);
  EXPECT_FALSE(a.BtnRetornar()->isEnabled());
  EXPECT_EQ(a.BtnOK()->text(), QString::fromUtf8("C&oncluir"));
  EXPECT_FALSE(a.Cancelado);
  MostraAtiva(&a);
  EXPECT_EQ(Focado(), a.BtnAvancar());
  EXPECT_EQ(a.trabalhoVisivel.size(), 1u);  // showing does not run the work again
}

TEST(FormAssist, ConcluirPassesThroughUntilAStateAnswersFalseOrItsWorkStopsIt) {
  struct Caso {
    const char* nome;
    bool limpaNoTerceiro;
    Registro esperado;
    int pagina;
  } casos[] = {
      {"the chain stops at the first false answer", false,
       {"PodeSair 1", "Decide 1/4", "Pagina 2", "Entra 2", "PodeSair 2", "Decide 2/4", "Pagina 3", "Entra 3",
        "PodeSair 3", "Decide 3/4", "Pagina 4", "Entra 4"},
       4},
      {"the third state's work ends the pass-through", true,
       {"PodeSair 1", "Decide 1/4", "Pagina 2", "Entra 2", "PodeSair 2", "Decide 2/4", "Pagina 3", "Entra 3"}, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<Roteiro> r = Linha();
    for (int i : {0, 1}) r[static_cast<std::size_t>(i)].prossegue = {{Botao::Concluir, true}};
    r[2].limpaProsseguir = c.limpaNoTerceiro;
    AssistTeste a(r);
    MostraAtiva(&a);
    a.registro.clear();
    Clica(a.BtnOK());
    EXPECT_EQ(a.registro, c.esperado);
    EXPECT_EQ(a.PaginaAtual, c.pagina);
    EXPECT_EQ(a.IndiceAtual, c.pagina);
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.OcupadoNavegacao);
    // Avançar asks only the current state: no pass-through for code 3.
    a.registro.clear();
    Clica(a.BtnAvancar());
    EXPECT_EQ(a.registro, (Registro{"PodeSair " + std::to_string(c.pagina), "Decide " + std::to_string(c.pagina) + "/3",
                                    "Pagina " + std::to_string(c.pagina + 1), "Entra " + std::to_string(c.pagina + 1)}));
  }
}

TEST(FormAssist, VoltarShowsTheStateThatLedHereWithoutDecidingOrWorking) {
  std::vector<Roteiro> r = Linha();
  r[0].proximo[Botao::Avancar] = 3;  // 1 -> 3 -> 5, skipping 2 and 4
  r[2].proximo[Botao::Avancar] = 5;
  r[4].proximo[Botao::Avancar] = 0;
  AssistTeste a(r);
  MostraAtiva(&a);
  Clica(a.BtnAvancar());
  Clica(a.BtnAvancar());
  ASSERT_EQ(a.IndiceAtual, 5);
  EXPECT_EQ(a.E(5).ObtemAnterior(), 3);
  a.registro.clear();
  a.BtnRetornarClick();  // the final page disables the button; the handler still follows the chain
  EXPECT_EQ(a.registro, Registro{"Pagina 3"});
  EXPECT_EQ(a.IndiceAtual, 3);
  EXPECT_EQ(a.PaginaAtual, 3);
  EXPECT_EQ(a.EstadoAtual, a.Estado(5));  // the state last executed
  Clica(a.BtnRetornar());
  EXPECT_EQ(a.registro, (Registro{"Pagina 3", "Pagina 1"}));
  EXPECT_EQ(a.IndiceAtual, 1);
  // State 1 has no predecessor: Voltar does nothing.
  a.BtnRetornarClick();
  EXPECT_EQ(a.IndiceAtual, 1);
  EXPECT_EQ(a.registro.size(), 2u);
  // Going forward again asks state 1 and runs state 3's work anew.
  a.registro.clear();
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.registro, (Registro{"PodeSair 1", "Decide 1/3", "Pagina 3", "Entra 3"}));
}

TEST(FormAssist, PodeSairKeepsThePage) {
  AssistTeste a(Linha());
  a.recusaSair = 1;
  a.registro.clear();
  a.BtnAvancarClick();
  EXPECT_EQ(a.registro, Registro{"PodeSair 1"});
  EXPECT_EQ(a.IndiceAtual, 1);
}

TEST(FormAssist, ClicksDuringLongWorkAreDroppedWhileCancelarStillActs) {
  std::vector<Roteiro> r = Linha();
  AssistTeste* assistente = nullptr;
  int voltas = 0;
  // State 2's work runs until the wizard's cancel handler stops it; while it
  // pumps events the user presses Avançar, Concluir, Voltar, then Cancelar.
  r[1].duranteTrabalho = [&] {
    assistente->BtnAvancarClick();
    assistente->BtnOKClick();
    assistente->BtnRetornarClick();
    assistente->CancelBtnClick();
    while (!assistente->pararTrabalho && ++voltas < 1000) platform::pumpEvents(true);
  };
  AssistTeste a(r, [&](AssistTeste& eu) { assistente = &eu; });
  MostraAtiva(&a);
  a.registro.clear();
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.registro, (Registro{"PodeSair 1", "Decide 1/3", "Pagina 2", "Entra 2", "cancelar"}));
  EXPECT_LT(voltas, 1000);
  EXPECT_TRUE(a.Cancelado);
  EXPECT_EQ(a.result(), QDialog::Rejected);
  EXPECT_FALSE(a.isVisible());
  EXPECT_FALSE(a.OcupadoNavegacao);
  EXPECT_FALSE(a.OcupadoCancelamento);
}

TEST(FormAssist, FinishCancelAndAnIndexAboveTheCount) {
  struct Caso {
    const char* nome;
    int proximo;
    int resultado;  // -1: still open
  } casos[] = {{"0 finishes with OK", 0, QDialog::Accepted},
               {"-1 cancels", -1, QDialog::Rejected},
               {"above the count nothing happens", 9, -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<Roteiro> r = Linha();
    r[1].proximo[Botao::Avancar] = c.proximo;
    r[1].prossegue[Botao::Avancar] = c.proximo > 0;  // a finish or cancel never passes through
    AssistTeste a(r);
    a.setResult(-1);
    MostraAtiva(&a);
    Clica(a.BtnAvancar());
    a.registro.clear();
    Clica(a.BtnAvancar());
    EXPECT_EQ(a.IndiceAtual, c.proximo);
    if (c.resultado < 0) {
      EXPECT_TRUE(a.isVisible());
      EXPECT_EQ(a.PaginaAtual, 2);
      EXPECT_EQ(a.EstadoAtual, a.Estado(2));
      // Buttons have no state to ask there and leave everything as it is.
      a.registro.clear();
      a.BtnAvancarClick();
      a.BtnOKClick();
      a.BtnRetornarClick();
      EXPECT_TRUE(a.registro.empty());
      EXPECT_EQ(a.IndiceAtual, 9);
      EXPECT_TRUE(a.isVisible());
    } else {
      EXPECT_FALSE(a.isVisible());
      EXPECT_EQ(a.result(), c.resultado);
    }
  }
}

TEST(FormAssist, AFinalPageClosesWithOkWhateverItReports) {
  AssistTeste a(Linha());
  a.setWindowTitle(QStringLiteral("falhou"));
  bool fechou = false;
  QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* w) {
    for (int i = 0; i < 4; ++i) w->BtnAvancarClick();
    EXPECT_EQ(w->PaginaAtual, 5);
    EXPECT_EQ(w->BtnOK()->text(), QStringLiteral("&Fechar"));
    EXPECT_FALSE(w->CancelBtn()->isEnabled());
    EXPECT_FALSE(w->BtnAvancar()->isEnabled());
    fechou = true;
    w->BtnOK()->click();
  });
  EXPECT_EQ(vesk::ExecutaModal(a), QDialog::Accepted);
  EXPECT_TRUE(fechou);
}

TEST(FormAssist, EscAndTheTitleBarCloseGoThroughCancelar) {
  {
    AssistTeste a(Linha());
    MostraAtiva(&a);
    Tecla(&a, Qt::Key_Escape);
    EXPECT_EQ(a.registro.back(), "cancelar");
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(a.result(), QDialog::Rejected);
  }
  {
    // On the final page Cancelar is off: Esc closes the wizard as
    // cancelled, as the close box does.
    for (const bool porEsc : {true, false}) {
      AssistTeste a(Linha());
      MostraAtiva(&a);
      for (int i = 0; i < 4; ++i) a.BtnAvancarClick();
      if (porEsc) Tecla(&a, Qt::Key_Escape);
      else a.close();
      EXPECT_FALSE(a.isVisible()) << porEsc;
      EXPECT_EQ(a.result(), QDialog::Rejected) << porEsc;
      EXPECT_NE(a.registro.back(), "cancelar") << porEsc;
    }
  }
}

// A state whose error flag is set shows its page once and waits: control
// goes back to the event loop instead of showing the page forever.
TEST(FormAssist, AStateWithItsErrorFlagShowsItsPageOnceAndNeverWorks) {
  AssistTeste a(Linha());
  MostraAtiva(&a);
  a.E(2).SetaErro(true);
  a.registro.clear();
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.registro, (Registro{"PodeSair 1", "Decide 1/3", "Pagina 2", "AguardaErro 2"}));
  EXPECT_EQ(a.PaginaAtual, 2);
  // SetaErroEstadoAtual marks the state last executed.
  a.SetaErroEstadoAtual(false);
  EXPECT_TRUE(a.E(2).SemErro());
  a.SetaErroEstadoAtual(true);
  EXPECT_TRUE(a.E(2).ObtemErro());
  Processa();
  EXPECT_TRUE(a.isVisible());
}

TEST(FormAssist, AtMostFifteenStatesAndPages) {
  std::vector<Roteiro> r(15);
  AssistTeste a(r);
  EXPECT_EQ(a.QtdEstados, 15);
  EXPECT_THROW(a.AdicionaEstado(std::make_unique<EstadoTeste>(&a, 16, Roteiro{})), std::length_error);
  auto* pagina = new QLabel;
  EXPECT_THROW(a.AdicionaPainel(pagina), std::length_error);
  delete pagina;
  EXPECT_EQ(a.QtdEstados, 15);
  EXPECT_EQ(a.Estado(16), nullptr);
  EXPECT_EQ(a.Painel(0), nullptr);
}

TEST(FormAssist, StatesBuiltFromFunctions) {
  // TEstadoAssist: the work is the form's ExecutaEstado with its number.
  struct Assist : vesk::TFormAssist {
    Assist() : TFormAssist(nullptr) {
      AdicionaPainel(new QLabel);
      AdicionaPainel(new QLabel);
      AdicionaEstado(std::make_unique<TEstadoAssist>(this, 1, 1, TEstadoAssist::Vai(2, true)));
      AdicionaEstado(std::make_unique<TEstadoAssist>(this, 2, 7, [](TEstadoAssist& e, int botao) {
        e.DefineProximo(botao == Botao::Concluir ? 0 : 1);
        return false;
      }));
      ExecutaEstadoAtual();
    }
    void MostraPagina(int n) override { TrocaPainel(n); }
    bool ExecutaEstado(int n) override {
      executados.push_back(n);
      return true;
    }
    std::vector<int> executados;
  } a;
  EXPECT_EQ(a.executados, std::vector<int>{1});
  a.BtnOKClick();  // 1 passes through to 2, which finishes on Concluir
  EXPECT_EQ(a.executados, (std::vector<int>{1, 7}));
  EXPECT_EQ(a.IndiceAtual, 0);
  EXPECT_EQ(a.result(), QDialog::Accepted);
}
