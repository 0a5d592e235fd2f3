// The month grids of an item on a fixture declaration through the real
// engine: cell texts, typed values read back from the database after a save,
// navigation and wrap, the warnings on leaving a row, the code rules of 2002
// and 2003 behind the year seam, drops, and pictures of the grids.
#include "platform/text/Cp1252.h"
#include "vesk2010/db/ItensVesk.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItemGridValida.h"
#include "vesk2010/ui/edicao/VeskCustomEdit.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridMeses.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// A stored declaration of 2009 (rules from 2007 on) with its database.
struct Declaracao : DeclaracaoItens {
  Declaracao() : DeclaracaoItens("2009") {
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();
    vesk.ObtemResumoTotal().Zera();
  }
  // An item stored once, so that it has its key.
  std::unique_ptr<TVeskItem> Gravado(const char* codigo, const char* ni, const std::vector<Valor>& valores = {}) {
    auto item = Item(codigo, ni);
    item->DefineVeskItemDk({});
    Poe(*item, valores);
    EXPECT_EQ(ObtemItens(vesk).GravaItem(*item), TColecaoVeskItem::Novo);
    return item;
  }
  // Saves the item and reads it back from the database into a new one.
  std::unique_ptr<TVeskItem> GravaERele(TVeskItem& item) {
    EXPECT_TRUE(TColecaoVeskItem::Gravado(ObtemItens(vesk).GravaItem(item)));
    auto lido = Item(item.CodigoRetencao().Codigo().c_str(), kPessoa);
    if (item.Beneficiario().TipoNi() != TiposNi::Cpf) lido = Item(item.CodigoRetencao().Codigo().c_str(), kEmpresa);
    lido->DefineVeskItemDk(item.VeskItemDk());
    EXPECT_TRUE(ObtemItens(vesk).CarregaItem(*lido));
    return lido;
  }
  TColecaoVesk catalogo;
};

// The grid between two fields, so that the focus can leave it.
template <class Grade>
struct JanelaGrade : JanelaTeste {
  JanelaGrade() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(antes);
    layout->addWidget(grade);
    layout->addWidget(depois);
    resize(620, 360);
    grade->setFixedSize(590, 269);
    Mostra();
    Foca(grade);
  }
  QString Celula(int col, int row) const { return grade->ObtemTextoCelula(col, row); }
  // Types into the current cell and leaves it with Tab (unless the typed
  // text moved on by itself).
  void Digita(const QString& texto, bool tab = true) {
    testsupport::Digita(grade, texto);
    if (tab) testsupport::Tab();
  }
  std::pair<int, int> Cursor() const { return {grade->Col(), grade->Row()}; }

  TVeskEdit* antes = new TVeskEdit;
  Grade* grade = new Grade;
  TVeskEdit* depois = new TVeskEdit;
};

TEST(VeskGridMesesBanco, IncomeGridTypedValuesRecomputeDeductionsAndComeBackFromTheDatabase) {
  Declaracao d;
  ASSERT_TRUE(d.vesk.Regras2007);
  auto item = d.Gravado("0561", kPessoa);
  JanelaGrade<TVeskGridRendimentosDeducoes> j;
  j.grade->DefineVeskItem(item.get());
  EXPECT_EQ(j.Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(j.grade->ColCount(), 8);
  EXPECT_EQ(j.grade->RowCount(), 15);

  // January: income (the second decimal moves on by itself), then the
  // deduction parts; "Deduções" becomes their sum.
  j.Digita("5000,00", false);
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 1));
  // "Deduções" is their sum: skipped. A Tab right after the grid's own
  // advance moves nothing more; the next one moves.
  testsupport::Tab();
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 1));
  testsupport::Tab();
  j.Digita("500,00", false);   // official pension
  j.Digita("100,00", false);   // private pension
  j.Digita("288,40", false);   // dependants: two of 144,20
  j.Digita(",5");              // alimony 0,50
  EXPECT_EQ(j.Celula(2, 1), "888,90");
  EXPECT_EQ(j.Celula(6, 1), "0,50");
  j.Digita("1a2,3");           // letters never reach a money cell
  EXPECT_EQ(j.Celula(7, 1), "12,30");
  EXPECT_EQ(j.Cursor(), std::make_pair(1, 2));  // wrapped to February
  EXPECT_TRUE(j.Mensagens().isEmpty());
  // The thirteenth salary, below the totals.
  j.grade->SelecionaCelula(1, 14);
  j.Digita("2500,00", false);
  EXPECT_EQ(j.Celula(0, 14), u("13º Salário"));
  EXPECT_EQ(j.Celula(1, 14), "2.500,00");
  // Totals: months 1 to 12 only.
  EXPECT_EQ(j.Celula(0, 13), "Totais");
  EXPECT_EQ(j.Celula(1, 13), "5.000,00");
  EXPECT_EQ(j.Celula(2, 13), "888,90");
  EXPECT_EQ(j.Celula(1, 0), u("Rendimento Tributável"));

  auto lido = d.GravaERele(*item);
  EXPECT_EQ(lido->Rendimentos().Rendimento(1).Valor(), 5000 * R);
  EXPECT_EQ(lido->Rendimentos().Deducoes(1).Valor(), 88890 * R / 100);
  EXPECT_EQ(lido->Rendimentos().Dependentes(1).Valor(), 28840 * R / 100);
  EXPECT_EQ(lido->Rendimentos().PensaoAlimenticia(1).Valor(), R / 2);
  EXPECT_EQ(lido->Rendimentos().ImpostoRetido(1).Valor(), 1230 * R / 100);
  EXPECT_EQ(lido->Rendimentos().Rendimento(13).Valor(), 2500 * R);
  // What the grid shows of the reloaded item.
  j.grade->DefineVeskItem(lido.get());
  EXPECT_EQ(j.Celula(4, 1), "100,00");
  j.grade->DefineVeskItem(nullptr);
  EXPECT_EQ(j.Celula(1, 1), "0,00");
  EXPECT_EQ(j.Celula(1, 13), "0,00");
}

TEST(VeskGridMesesBanco, LeavingARowShowsEachWarningAndMovesOn) {
  Declaracao d;
  auto item = d.Gravado("0561", kPessoa);
  JanelaGrade<TVeskGridRendimentosDeducoes> j;
  j.grade->DefineVeskItem(item.get());
  // March: tax above the income and dependants that are no multiple of the
  // year's amount per dependant.
  j.grade->SelecionaCelula(1, 3);
  j.Digita("100,00", false);
  j.grade->SelecionaCelula(5, 3);
  j.Digita("100,00", false);
  j.grade->SelecionaCelula(7, 3);
  j.Digita("200", false);
  EXPECT_TRUE(j.Mensagens().isEmpty());  // still in March
  QTest::keyClick(j.grade->Editor(), Qt::Key_Down);  // stores the tax and leaves March
  Processa();
  EXPECT_EQ(j.Cursor(), std::make_pair(7, 4));
  EXPECT_EQ(item->Rendimentos().ImpostoRetido(3).Valor(), 200 * R);
  TVeskItemGridValida v;
  v.ValidaMesRendimentos(*item, 3);
  QStringList esperadas;
  while (v.TemMensagem()) esperadas << platform::cp1252ToQString(TErro::FormataMensagem(v.RetiraMensagem(), ""));
  ASSERT_GE(esperadas.size(), 2);
  ASSERT_EQ(j.dialogos.shown().size(), static_cast<std::size_t>(esperadas.size()));
  for (const auto& m : j.dialogos.shown()) {
    EXPECT_EQ(m.type, platform::DialogType::Warning);
    EXPECT_EQ(m.buttons, platform::Button::Ok);
    EXPECT_EQ(m.helpContext, 0);
  }
  EXPECT_EQ(j.Mensagens(), esperadas);
  // Leaving the grid checks the current row once (April has nothing).
  Foca(j.depois);
  EXPECT_TRUE(j.Mensagens().isEmpty());
  EXPECT_EQ(j.Cursor(), std::make_pair(1, 1));
}

TEST(VeskGridMesesBanco, NavigationSkipsTheTotalsAndWraps) {
  Declaracao d;
  auto item = d.Gravado("0561", kPessoa);
  JanelaGrade<TVeskGridRendimentosDeducoes> j;
  j.grade->DefineVeskItem(item.get());
  auto tecla = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(j.grade, static_cast<Qt::Key>(k), m);
    Processa();
    return j.Cursor();
  };
  j.grade->SelecionaCelula(3, 12);
  EXPECT_EQ(tecla(Qt::Key_Down), std::make_pair(3, 14));   // over the totals
  EXPECT_EQ(tecla(Qt::Key_Down), std::make_pair(4, 1));    // next column
  EXPECT_EQ(tecla(Qt::Key_Up), std::make_pair(3, 14));
  j.grade->SelecionaCelula(1, 1);
  EXPECT_EQ(tecla(Qt::Key_Left), std::make_pair(7, 14));   // back to the end
  EXPECT_EQ(tecla(Qt::Key_Right), std::make_pair(1, 1));
  EXPECT_EQ(tecla(Qt::Key_Up), std::make_pair(7, 14));
  // The totals row cannot be clicked into.
  QTest::mouseClick(j.grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                    j.grade->visualRect(j.grade->model()->index(13, 2)).center());
  Processa();
  EXPECT_EQ(j.Cursor(), std::make_pair(7, 14));
  EXPECT_FALSE(j.grade->CelulaEditavel(2, 13));
  // Tab on the last cell leaves the grid; Shift+Tab on the first too.
  tecla(Qt::Key_Tab);
  EXPECT_EQ(Focado(), j.depois);

  // Without the thirteenth salary the grid ends at December.
  j.grade->DefineDecimoTerceiro(false);
  EXPECT_EQ(j.grade->RowCount(), 14);
  Foca(j.grade);
  j.grade->SelecionaCelula(2, 12);
  EXPECT_EQ(tecla(Qt::Key_Down), std::make_pair(3, 1));
  j.grade->SelecionaCelula(7, 12);
  EXPECT_EQ(tecla(Qt::Key_Right), std::make_pair(1, 1));
  EXPECT_EQ(j.Celula(0, 13), "Totais");
}

TEST(VeskGridMesesBanco, CompensationGridStoresOnlyItsTwoColumnsAndTotalsFollow) {
  Declaracao d;
  auto item = d.Gravado("0561", kPessoa, {{"T", 1, 30000}, {"T", 2, 10000}, {"T", 13, 5000}});
  JanelaGrade<TVeskGridCompensacao> j;
  EXPECT_EQ(j.grade->ColCount(), 5);
  EXPECT_EQ(j.Celula(1, 1), "0,00");  // no item: zeros
  EXPECT_EQ(j.Celula(4, 13), "0,00");
  j.grade->DefineItem(item.get());
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 1));
  const char* titulos[] = {"Mês", "Imposto Retido", "Ano Calendário", "Anos Anteriores", "Total"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(j.Celula(c, 0), u(titulos[c]));
  EXPECT_EQ(j.Celula(1, 1), "300,00");
  j.Digita("50,00", false);
  j.Digita("25,00", false);
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 2));  // wraps inside columns 2 and 3
  EXPECT_EQ(j.Celula(4, 1), "375,00");
  EXPECT_EQ(j.Celula(4, 13), "475,00");        // tax 400 + 75
  EXPECT_EQ(j.Celula(1, 13), "400,00");
  // The tax and the total are neither reachable nor editable.
  EXPECT_FALSE(j.grade->CelulaEditavel(1, 1));
  EXPECT_FALSE(j.grade->CelulaEditavel(4, 1));
  j.grade->AtribuiTextoCelula(1, 1, "999,00");
  EXPECT_EQ(j.Celula(1, 1), "300,00");
  j.grade->SelecionaCelula(3, 14);
  QTest::keyClick(j.grade, Qt::Key_Right);
  Processa();
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 1));
  EXPECT_EQ(j.Celula(4, 14), "50,00");

  auto lido = d.GravaERele(*item);
  EXPECT_EQ(lido->Compensacao().CompensadoAnoAtual(1).Valor(), 50 * R);
  EXPECT_EQ(lido->Compensacao().CompensadoAnosAnteriores(1).Valor(), 25 * R);
  EXPECT_EQ(lido->Rendimentos().ImpostoRetido(1).Valor(), 300 * R);
}

TEST(VeskGridMesesBanco, SuspendedGridCaptionsDepositAndHiddenSeries) {
  Declaracao d;
  auto item = d.Gravado("0561", kPessoa);
  JanelaGrade<TVeskGridSubJudiceDeducoes> j;
  j.grade->DefineVeskItem(item.get());
  EXPECT_EQ(j.grade->ColCount(), 9);
  EXPECT_EQ(j.Celula(7, 0), "IRRF");
  EXPECT_EQ(j.Celula(8, 0), u("Depósito Judicial"));
  EXPECT_EQ(j.Celula(3, 0), u("Previdência Oficial"));
  j.grade->DefineMultiLinha(true);
  EXPECT_EQ(j.Celula(8, 0), u("Depósito\rJudicial"));
  EXPECT_EQ(j.Celula(1, 0), u("Rendimento\rTributável"));
  // A caption the frame sets stays through layouts and both forms.
  j.grade->DefineTituloColuna(7, u("Valor Retido"));
  j.grade->setFixedSize(600, 280);
  Processa();
  EXPECT_EQ(j.Celula(7, 0), u("Valor Retido"));
  j.grade->DefineMultiLinha(false);
  EXPECT_EQ(j.Celula(7, 0), u("Valor Retido"));

  j.grade->SelecionaCelula(8, 2);
  j.Digita("70,00", false);
  EXPECT_EQ(j.Celula(8, 13), "70,00");
  // Hidden deduction series: the columns after them move left.
  j.grade->DefineDeducao(false);
  EXPECT_EQ(j.grade->ColCount(), 8);
  EXPECT_EQ(j.Celula(2, 0), u("Previdência Oficial"));
  j.grade->AtribuiTextoCelula(2, 2, "40,00");
  EXPECT_EQ(item->SubJudice().PrevidenciaOficial(2).Valor(), 40 * R);
  EXPECT_EQ(item->SubJudice().Deducoes(2).Valor(), 40 * R);  // rules from 2007 on
  j.grade->DefineDeducaoPA(false);
  EXPECT_EQ(j.grade->ColCount(), 7);
  EXPECT_EQ(j.Celula(5, 0), u("Valor Retido"));
  EXPECT_EQ(j.Celula(6, 2), "70,00");

  auto lido = d.GravaERele(*item);
  EXPECT_EQ(lido->SubJudice().DepositoJudicial(2).Valor(), 70 * R);
  EXPECT_EQ(lido->SubJudice().PrevidenciaOficial(2).Valor(), 40 * R);
}

TEST(VeskGridMesesBanco, TypedTextIsCutAfterTwoDecimalsAndRefusedAboveTheMaximum) {
  Declaracao d;
  auto item = d.Gravado("0561", kPessoa, {{"I", 4, 12300}});
  JanelaGrade<TVeskGridRendimentosDeducoes> j;
  j.grade->DefineVeskItem(item.get());
  j.grade->AtribuiTextoCelula(1, 1, "1,239");
  EXPECT_EQ(item->Rendimentos().Rendimento(1).Valor(), 123 * R / 100);
  j.grade->AtribuiTextoCelula(1, 2, ",5");
  EXPECT_EQ(j.Celula(1, 2), "0,50");
  // Above the maximum: message 188, the cursor stays, the old value too.
  j.grade->SelecionaCelula(1, 4);
  ASSERT_TRUE(j.grade->AbreEditor());
  j.grade->Editor()->setText("100000000000,00");
  testsupport::Tab();
  EXPECT_EQ(j.Mensagens().join('|').toStdString(), platform::cp1252ToQString(TErro::FormataMensagem(188, "")).toStdString());
  EXPECT_EQ(j.Cursor(), std::make_pair(1, 4));
  EXPECT_EQ(j.Celula(1, 4), "123,00");
}

TEST(VeskGridMesesBanco, DropsOnlyOnAStoredItem) {
  Declaracao d;
  auto item = d.Item("0561", kPessoa);
  item->DefineVeskItemDk({});
  JanelaGrade<TVeskGridRendimentosDeducoes> j;
  j.grade->DefineVeskItem(item.get());
  std::unique_ptr<QMimeData> valor(CriaDragMonetario("12,34"));
  const QPoint ponto = j.grade->visualRect(j.grade->model()->index(2, 1)).center();
  EXPECT_FALSE(platform::forms::deliverDrop(j.grade->viewport(), valor.get(), ponto));
  EXPECT_EQ(item->Rendimentos().Rendimento(2).Valor(), 0);
  ASSERT_EQ(ObtemItens(d.vesk).GravaItem(*item), TColecaoVeskItem::Novo);
  EXPECT_TRUE(platform::forms::deliverDrop(j.grade->viewport(), valor.get(), ponto));
  EXPECT_EQ(j.Celula(1, 2), "12,34");
  EXPECT_EQ(j.Celula(1, 13), "12,34");
  // Not on the totals.
  const QPoint totais = j.grade->visualRect(j.grade->model()->index(13, 1)).center();
  EXPECT_FALSE(platform::forms::deliverDrop(j.grade->viewport(), valor.get(), totais));
}

// ------------------------------------------------------- years 2002, 2003

// The calendar year the code rules see, which the year setters never reach.
template <class Grade>
struct ComAno : Grade {
  std::string ano;
  std::string AnoCalendario() const override { return ano; }
};

template <class Grade>
void VerificaVigencia(int coluna) {
  Declaracao d;
  auto pessoa = d.Item("3249", kPessoa);
  auto empresa = d.Item("8045", kEmpresa);
  auto outra = d.Item("8045", kPessoa);
  JanelaGrade<ComAno<Grade>> j;
  auto& g = *j.grade;
  auto grava = [&](TVeskItem& item, const std::string& codigo, const char* ano, int row, const QString& texto) {
    item.CodigoRetencao().DefineCodigo(codigo);
    g.ano = ano;
    g.DefineItem(&item);
    g.AtribuiTextoCelula(coluna, row, texto);
    return g.ObtemTextoCelula(coluna, row);
  };
  const std::string nome = typeid(Grade).name();
  // 2002: 3249 only in January; 8045 only for companies after January (the
  // thirteenth salary counts as after).
  EXPECT_EQ(grava(*pessoa, "3249", "2002", 2, "10,00"), "0,00") << nome;
  auto m = j.dialogos.shown();
  ASSERT_EQ(m.size(), 1u) << nome;
  EXPECT_EQ(m[0].text, platform::cp1252ToQString(TErro::FormataMensagem(199, "3249")));
  EXPECT_EQ(m[0].type, platform::DialogType::Error);
  EXPECT_EQ(m[0].helpContext, 50600);
  EXPECT_TRUE(m[0].buttons & platform::Button::Help);
  j.dialogos.clear();
  EXPECT_EQ(grava(*pessoa, "3249", "2002", 1, "10,00"), "10,00") << nome;
  EXPECT_EQ(grava(*pessoa, "3249", "2002", 3, "0,00"), "0,00") << nome;
  EXPECT_EQ(grava(*pessoa, "3249", "2002", 3, ""), "0,00") << nome;
  EXPECT_TRUE(j.Mensagens().isEmpty()) << nome;
  EXPECT_EQ(grava(*empresa, "8045", "2002", 3, "10,00"), "10,00") << nome;
  EXPECT_EQ(grava(*outra, "8045", "2002", 14, "10,00"), "0,00") << nome;
  EXPECT_EQ(j.Mensagens(), QStringList{platform::cp1252ToQString(TErro::FormataMensagem(198, "8045"))}) << nome;
  // 2003: 9060 from March, 6891 from February; no help there.
  EXPECT_EQ(grava(*pessoa, "9060", "2003", 2, "5,00"), "0,00") << nome;
  m = j.dialogos.shown();
  ASSERT_EQ(m.size(), 1u) << nome;
  EXPECT_EQ(m[0].text, platform::cp1252ToQString(TErro::FormataMensagem(201, "9060")));
  EXPECT_EQ(m[0].buttons, platform::Button::Ok);
  EXPECT_EQ(m[0].helpContext, 0);
  j.dialogos.clear();
  EXPECT_EQ(grava(*pessoa, "9060", "2003", 3, "5,00"), "5,00") << nome;
  EXPECT_EQ(grava(*pessoa, "6891", "2003", 1, ",5"), "0,00") << nome;
  EXPECT_EQ(j.Mensagens(), QStringList{platform::cp1252ToQString(TErro::FormataMensagem(200, "6891"))}) << nome;
  EXPECT_EQ(grava(*pessoa, "6891", "2003", 2, "5,00"), "5,00") << nome;
  // Other years: nothing.
  EXPECT_EQ(grava(*pessoa, "3249", "2009", 5, "10,00"), "10,00") << nome;
  EXPECT_TRUE(j.Mensagens().isEmpty()) << nome;
}

TEST(VeskGridMesesBanco, CodeRulesOf2002And2003InAllThreeGrids) {
  VerificaVigencia<TVeskGridRendimentosDeducoes>(1);
  VerificaVigencia<TVeskGridSubJudiceDeducoes>(8);
  VerificaVigencia<TVeskGridCompensacao>(2);
}

// ------------------------------------------------------------- pictures

TEST(VeskGridMesesBanco, PicturesOfTheGrids) {
  Declaracao d;
  auto item = d.Gravado("0561", kPessoa,
                        {{"I", 1, 500000}, {"O", 1, 55000}, {"E", 1, 28840}, {"T", 1, 30000}, {"I", 2, 500000},
                         {"T", 2, 30000}, {"I", 13, 500000}, {"ca", 1, 5000}, {"j", 2, 10000}, {"si", 2, 100000}});
  JanelaGrade<TVeskGridRendimentosDeducoes> r;
  r.grade->DefineVeskItem(item.get());
  EXPECT_FALSE(r.grade->grab().isNull());
  r.grade->DefineMultiLinha(true);
  EXPECT_FALSE(r.grade->grab().isNull());
  JanelaGrade<TVeskGridSubJudiceDeducoes> s;
  s.grade->DefineMultiLinha(true);
  s.grade->DefineVeskItem(item.get());
  EXPECT_FALSE(s.grade->grab().isNull());
  JanelaGrade<TVeskGridCompensacao> c;
  c.grade->DefineItem(item.get());
  EXPECT_FALSE(c.grade->grab().isNull());
  // Every row fits in the grid's height.
  for (TVeskCustomGrid* g : std::initializer_list<TVeskCustomGrid*>{r.grade, s.grade, c.grade})
    EXPECT_LE(g->rowViewportPosition(14) + g->rowHeight(14), g->viewport()->height() + 1);
}

} // namespace
