// Enter on a choice of the employee form, as a clerk who types with Enter
// does: Tab into the choice, an arrow to the other item, Space, then Return
// or the numeric pad's Enter, each key given to the window as the window
// system gives it. The choice is left as Tab leaves it, its exit handling
// runs, and "&Ok" stores the item chosen.
#include "EmpregTeste.h"

#include "gdlumo/ui/campos/ugControles.h"

#include <cctype>
#include <string>
#include <tuple>

using namespace empreg_teste;
using testsupport::TeclaComoOSistema;

namespace {

const std::string kPis = Pis(1800000001);

struct Caso {
  const char* nome;
  Campos guardado;     // the stored link differs so
  const char* entrada; // the control left with Tab into the choice (null: the clerk goes straight to it)
  const char* grupo;
  Qt::Key seta;        // goes to the other item
  const char* foco;    // where the clerk is once the choice is left
  const char* caixa;   // then typed there (or null)
  std::string texto;
  Campos esperado;     // stored by "&Ok"
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// A worker of 14 admitted at 13: a permit is asked for.
const Campos kMenor{{"DaNascimentoEmpregado", "15031994"}, {"InAlvaraEmpregado", "2"}};
// The union tax paid, so that its value box is left without a notice.
const Campos kSindical{{"CoCNPJSindical", "11222333004250"}, {"VaGlobalSindical", "00001234"}};

const Caso kCasos[] = {
    {"disability dropped",
     {{"InDeficienteFisico", "1"}, {"CoDeficienteFisico", "1"}},
     "sbRaca",
     "dgDeficiencia",
     Qt::Key_Right,
     "cbSexo",
     nullptr,
     {},
     {{"InDeficienteFisico", "2"}, {"CoDeficienteFisico", "0"}}},
    {"disability given",
     {},
     "sbRaca",
     "dgDeficiencia",
     Qt::Key_Left,
     "deDeficiente",
     "deDeficiente",
     "3",
     {{"InDeficienteFisico", "1"}, {"CoDeficienteFisico", "3"}}},
    {"union membership dropped",
     Com(kSindical, {{"InSindicalizadoVinculo", "1"},
                     {"CoCNPJPrimAssociativa", Cnpj(33444555)},
                     {"VaGlobalPrimAssociativa", "00001000"}}),
     "deValorSindical",
     "dbrSindicalizado",
     Qt::Key_Right,
     "deCNPJAssistencial",
     nullptr,
     {},
     {{"InSindicalizadoVinculo", "2"}, {"CoCNPJPrimAssociativa", ""}, {"VaGlobalPrimAssociativa", "00000000"}}},
    {"union membership given",
     kSindical,
     "deValorSindical",
     "dbrSindicalizado",
     Qt::Key_Left,
     "deCNPJPrimeiroAssociativa",
     "deCNPJPrimeiroAssociativa",
     Cnpj(33444555),
     {{"InSindicalizadoVinculo", "1"}, {"CoCNPJPrimAssociativa", Cnpj(33444555)}}},
    {"permit of a minor given",
     kMenor,
     nullptr,
     "dgAlvara",
     Qt::Key_Left,
     "deCodDeslig",
     nullptr,
     {},
     {{"InAlvaraEmpregado", "1"}}},
};

class EnterEscolhasEmpreg : public ::testing::TestWithParam<std::tuple<Caso, Qt::Key>> {};

TEST_P(EnterEscolhasEmpreg, EnterLeavesTheChoiceWithItsExitHandling) {
  const auto& [c, enter] = GetParam();
  const Qt::KeyboardModifiers teclado = enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}}), c.guardado),
              "01062008");
  ASSERT_TRUE(f.AbreVinculo(kPis));
  gdlumo::TGrupoEscolha* grupo = f.grupo(c.grupo);
  if (c.entrada) {
    f.Sai(c.entrada);
    TeclaComoOSistema(f.janela.get(), Qt::Key_Tab);
  } else {
    f.Sai(c.grupo);
  }
  ASSERT_TRUE(grupo->ContemFoco()) << f.Foco();
  const int escolhido = grupo->Indice() == 0 ? 1 : 0;
  TeclaComoOSistema(f.janela.get(), c.seta);
  TeclaComoOSistema(f.janela.get(), Qt::Key_Space);
  ASSERT_EQ(grupo->Indice(), escolhido);
  ASSERT_EQ(f.foco(), grupo->Botao(escolhido));

  TeclaComoOSistema(f.janela.get(), enter, teclado);
  EXPECT_EQ(f.Foco(), c.foco);
  EXPECT_TRUE(f.mensagens.numeros.empty());
  if (c.caixa) {
    EXPECT_EQ(gdlumo::EstadoDe(f.controle(c.caixa)), gdlumo::EstadoCaixa::Editavel);
    f.Digita(c.caixa, QString::fromStdString(c.texto));
  }
  f.janela->Ok();
  QApplication::processEvents();
  EXPECT_TRUE(f.mensagens.numeros.empty()) << f.mensagens.numeros.front();
  EXPECT_FALSE(f.janela->isVisible());
  Campos v = f.Linha(kPis);
  for (const auto& [campo, valor] : c.esperado) EXPECT_EQ(v[campo], valor) << campo;
}

INSTANTIATE_TEST_SUITE_P(Escolhas, EnterEscolhasEmpreg,
                         ::testing::Combine(::testing::ValuesIn(kCasos),
                                            ::testing::Values(Qt::Key_Return, Qt::Key_Enter)),
                         [](const auto& parametro) {
                           std::string nome = std::get<0>(parametro.param).nome;
                           for (char& ch : nome)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return nome + (std::get<1>(parametro.param) == Qt::Key_Enter ? "_KeypadEnter" : "_Return");
                         });

} // namespace
