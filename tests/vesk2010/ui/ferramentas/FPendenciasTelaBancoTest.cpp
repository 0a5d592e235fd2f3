// The pending-issues window opened from the month grid (Ctrl+E in a cell),
// on the screen sizes a clerk has: whole on the screen wherever the main
// window stands (maximized, its default place, pushed past the foot of the
// screen), at the foot of the main window when there is room.

#include "FerramentasTeste.h"

#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/ferramentas/FPendencias.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QScreen>
#include <QTabBar>

using namespace vesk;
using namespace testsupport;
using namespace ferramentasteste;

namespace {

using P = TFrDeclaracao;

enum class Lugar { Maximizada, Centro, AbaixoDaTela };
const char* const kLugares[] = {"Maximizada", "Centro", "AbaixoDaTela"};
void PrintTo(Lugar lugar, std::ostream* saida) { *saida << kLugares[static_cast<int>(lugar)]; }

class PendenciasNaTela : public Principal, public ::testing::WithParamInterface<Lugar> {
protected:
  // Ctrl+E from a cell of the month grid, and the events until the check has
  // run; the window.
  TFoPendencias* VerificaDaGrade() {
    TVesk2010& w = *principal;
    TBarraFichas* fichas = w.FrDeclaracao()->Fichas();
    QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(P::TsBeneficiariosVesk).center());
    Processa();
    auto& b = *static_cast<TFrBeneficiarios*>(w.FrDeclaracao()->Frame(P::TsBeneficiariosVesk));
    b.PosicionaItem(Declaracao("SELECT VESK_ITEM_DK FROM VESK_ITENS WHERE TRIB_TRIBU = '0561' AND E_NR_PF_PJ = '" +
                               Cpf(1).substr(0, 9) + "'")["VESK_ITEM_DK"]);
    Processa();
    TVeskCustomGrid* grade = b.DgrRendimentosDeducoes();
    Foca(grade);
    grade->SelecionaCelula(1, 2);
    Digita(grade, "5");
    Tecla(grade->Editor(), Qt::Key_E, Qt::ControlModifier);
    TFoPendencias* j = FoPendencias();
    if (!j) return nullptr;
    EXPECT_TRUE(AguardaVerificacao(j)) << "the check did not end";
    return j;
  }
};

} // namespace

TEST_P(PendenciasNaTela, TheWindowIsWholeOnTheScreen) {
  TVesk2010& w = Abre("2009");
  const QRect area = w.screen()->availableGeometry();
  switch (GetParam()) {
    case Lugar::Maximizada: w.showMaximized(); break;
    case Lugar::Centro: w.move(area.center() - w.rect().center()); break;
    case Lugar::AbaixoDaTela: w.move(area.left() + 40, area.bottom() - 300); break;
  }
  Processa();
  TFoPendencias* j = VerificaDaGrade();
  ASSERT_TRUE(j);
  const QRect janela = j->frameGeometry();
  EXPECT_TRUE(area.contains(janela)) << "window " << janela.x() << "," << janela.y() << " " << janela.width() << "x"
                                     << janela.height() << " screen " << area.width() << "x" << area.height();
  // Centred across the main window; at its foot when the screen has room.
  const QRect p = w.frameGeometry();
  EXPECT_EQ(janela.left(), p.left() + (p.width() - janela.width()) / 2);
  if (p.bottom() <= area.bottom())
    EXPECT_EQ(janela.bottom(), p.bottom() - 12);
  else
    EXPECT_EQ(janela.bottom(), area.bottom());
}

std::string NomeDoLugar(const ::testing::TestParamInfo<Lugar>& lugar) { return kLugares[static_cast<int>(lugar.param)]; }

INSTANTIATE_TEST_SUITE_P(Lugares, PendenciasNaTela,
                         ::testing::Values(Lugar::Maximizada, Lugar::Centro, Lugar::AbaixoDaTela), NomeDoLugar);
