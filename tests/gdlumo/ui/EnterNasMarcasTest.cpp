// Enter on a check box, in every window of the program that has one, as a
// clerk who types with Enter does: Return or the numeric pad's Enter given to
// the window as the window system gives it. The check box is left as Tab
// leaves it, nothing is ticked, pressed, stored or closed.
#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/ui/TfmInicioRegras.h"
#include "gdlumo/ui/assistentes/AssistenteVerificacao.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/estabelecimento/EstabTeste.h"
#include "gdlumo/ui/gravacao/TPaginaGravacao.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"
#include "platform/table/Table.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

using namespace estab_teste;

namespace {

// A window up with the focus on its check box.
struct Marca {
  QWidget* janela = nullptr;
  QCheckBox* caixa = nullptr;
  QWidget* seguinte = nullptr;     // where Tab goes from the check box
  std::function<void()> nadaMudou; // nothing pressed, stored or closed
};

class EnterNasMarcas : public ::testing::TestWithParam<std::tuple<std::string, Qt::Key>>, public FormularioEstab {
protected:
  long long linhasResp() const {
    platform::table::Table t(codigos.dbLumo(), "bd8resp");
    t.open();
    return t.recordCount();
  }

  template <class J>
  J* mostra(std::unique_ptr<J> j) {
    J* p = j.get();
    outra = std::move(j);
    Mostra(*p);
    return p;
  }

  Marca abre(const std::string& nome) {
    Marca m;
    if (nome == "EstablishmentForm") {
      Grava();
      Abre();
      m.janela = janela.get();
      m.caixa = controle<QCheckBox>("cbEncerramento");
      // The closing date is read-only, so no stop, until the box is ticked:
      // Tab goes on to the page tabs.
      m.seguinte = controle<QTabWidget>("pcInformacoes")->tabBar();
      ativaPaginaDe(m.caixa);
      const Campos antes = Linha();
      m.nadaMudou = [this, antes] {
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(Linha(), antes);
        EXPECT_TRUE(janelas.vinculos.empty());
        EXPECT_TRUE(mensagens.numeros.empty());
      };
    } else if (nome == "VerificationWizard") {
      auto* p = mostra(std::make_unique<gdlumo::TfmVerInco01>());
      m.janela = p;
      m.caixa = p->cbTodas();
      m.seguinte = p->btVoltar();
      m.nadaMudou = [this, p] {
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(p->PMarca()->isVisible());
        EXPECT_TRUE(mensagens.numeros.empty());
      };
    } else if (nome == "RecordingWizard") {
      resp = std::make_unique<gdlumo::TdmDadosResp>(programa.dados());
      gdlumo::ConsultaEmpresasAno(*resp);
      auto* p = mostra(std::make_unique<gdlumo::TfmGravaDecl02>(*resp, &oculta));
      m.janela = p;
      m.caixa = p->ckTodas();
      m.seguinte = p->bbVoltar();
      m.nadaMudou = [this, p] {
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(mensagens.numeros.empty());
      };
    } else if (nome == "StartUpNotice") {
      auto* p = mostra(std::make_unique<gdlumo::TfmInicioRegras>(codigos.dbLumo()));
      for (int tique = 0; tique < 6; ++tique) p->TimerTick();
      EXPECT_TRUE(p->btOk()->isEnabled());
      m.janela = p;
      m.caixa = p->cbNaoMostrar();
      m.seguinte = p->btOk();
      m.nadaMudou = [this, p] {
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(linhasResp(), 0);
      };
    } else if (nome == "NoEmployeesNotice") {
      auto* p = mostra(std::make_unique<gdlumo::TfmSemEmpregados>(codigos.dbLumo()));
      m.janela = p;
      m.caixa = p->cbNaoMostrar();
      m.seguinte = p->btOk();
      m.nadaMudou = [this, p] {
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(linhasResp(), 0);
      };
    } else if (nome == "TransmissionWindow") {
      auto* p = mostra(std::make_unique<gdlumo::TfmTransmite>());
      m.janela = p;
      m.caixa = p->chkCertif();
      m.seguinte = p->findChild<QTreeWidget*>();
      m.nadaMudou = [p] { EXPECT_TRUE(p->isVisible()); };
    }
    return m;
  }

  std::unique_ptr<gdlumo::TdmDadosResp> resp;
  QListWidget oculta;
  std::unique_ptr<QWidget> outra;
};

TEST_P(EnterNasMarcas, EnterLeavesTheCheckBoxAsTabAndPressesNothing) {
  const auto& [nome, enter] = GetParam();
  const Qt::KeyboardModifiers teclado = enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  Marca m = abre(nome);
  ASSERT_NE(m.caixa, nullptr);
  ASSERT_NE(m.seguinte, nullptr);
  Foca(m.caixa);
  ASSERT_EQ(foco(), m.caixa) << Foco();

  // A window that the key opens is closed again, and counted.
  int abertas = 0;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m.janela) {
      ++abertas;
      modal->close();
    }
  });
  vigia.start(0);
  testsupport::TeclaComoOSistema(m.janela, enter, teclado);
  vigia.stop();

  EXPECT_EQ(abertas, 0);
  EXPECT_EQ(foco(), m.seguinte) << Foco();
  EXPECT_FALSE(m.caixa->isChecked());
  m.nadaMudou();
}

INSTANTIATE_TEST_SUITE_P(Janelas, EnterNasMarcas,
                         ::testing::Combine(::testing::Values("EstablishmentForm", "VerificationWizard",
                                                              "RecordingWizard", "StartUpNotice",
                                                              "NoEmployeesNotice", "TransmissionWindow"),
                                            ::testing::Values(Qt::Key_Return, Qt::Key_Enter)),
                         [](const auto& parametro) {
                           return std::get<0>(parametro.param) +
                                  (std::get<1>(parametro.param) == Qt::Key_Enter ? "_KeypadEnter" : "_Return");
                         });

} // namespace
