// The income-proof grids on proofs built from the items of a fixture
// declaration through the real engine: cell texts, typed natures and
// compensable parts read back after a save, the clamp of a compensable part,
// grids without lines hidden with their label, and the column layout.
#include "platform/text/Cp1252.h"
#include "vesk2010/db/ItensVesk.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskGridComprPJ.h"
#include "vesk2010/ui/edicao/VeskGridRendParcial.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

struct Declaracao : DeclaracaoItens {
  Declaracao() : DeclaracaoItens("2009") {
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();
    vesk.ObtemResumoTotal().Zera();
  }
  void Grava(const char* codigo, const char* ni, const std::vector<Valor>& valores) {
    auto item = Item(codigo, ni);
    item->DefineVeskItemDk({});
    Poe(*item, valores);
    ASSERT_EQ(ObtemItens(vesk).GravaItem(*item), TColecaoVeskItem::Novo) << codigo;
  }
  TColecaoVesk catalogo;
};

struct Beneficiario {
  Beneficiario(TVesk& vesk, const char* ni) : b(&vesk) { b.AtribuiNi(ni); }
  TBeneficiarioVesk b;
};

template <class Grade>
struct JanelaGrade : JanelaTeste {
  JanelaGrade() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(grade);
    layout->addWidget(depois);
    resize(620, 360);
    grade->setFixedSize(590, 269);
    Mostra();
  }
  QString Celula(int col, int row) const { return grade->ObtemTextoCelula(col, row); }
  std::pair<int, int> Cursor() const { return {grade->Col(), grade->Row()}; }
  QLabel* rotulo = new QLabel(u("Informe a parcela compensável referente aos códigos abaixo:"));
  Grade* grade = new Grade;
  TVeskEdit* depois = new TVeskEdit;
};

TEST(VeskGridComprovanteBanco, CompanyLinesShowTheirValuesAndTakeTheTypedNature) {
  Declaracao d;
  d.Grava("1708", kEmpresa, {{"I", 1, 100000}, {"T", 1, 1500}, {"I", 2, 100000}, {"T", 2, 1500}});
  d.Grava("5952", kEmpresa, {{"I", 3, 200000}, {"T", 3, 9300}});
  Beneficiario b(d.vesk, kEmpresa);
  TComprovantePJ c(b.b);
  ObtemComprovantes(d.vesk).Carrega(c);
  ASSERT_EQ(c.QuantidadeRendimentosMensais(), 3);

  JanelaGrade<TVeskGridComprPJ> j;
  j.grade->DefineComprovante(&c);
  EXPECT_TRUE(j.grade->isVisible());
  EXPECT_EQ(j.grade->RowCount(), 4);
  const char* titulos[] = {"Mês", "Código", "Natureza do Rendimento", "Rendimento", "Imposto"};
  for (int col = 0; col < 5; ++col) EXPECT_EQ(j.Celula(col, 0), u(titulos[col]));
  EXPECT_EQ(j.Celula(0, 1), "Jan");
  EXPECT_EQ(j.Celula(1, 1), "1708");
  const QString resumo = platform::cp1252ToQString(c.RendimentoMensal(0).CodigoRetencao().Resumo());
  ASSERT_FALSE(resumo.isEmpty());
  EXPECT_EQ(j.Celula(2, 1), resumo);
  EXPECT_EQ(j.Celula(3, 1), "1.000,00");
  EXPECT_EQ(j.Celula(4, 1), "15,00");
  EXPECT_EQ(j.Celula(0, 3), "Mar");
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 1));
  for (int col : {0, 1, 3, 4}) EXPECT_FALSE(j.grade->CelulaEditavel(col, 1)) << col;

  // A typed nature; the code's own description (any case, blanks) stores none.
  Foca(j.grade);
  Digita(j.grade, "H");  // typing opens the editor
  ASSERT_TRUE(j.grade->Editor());
  j.grade->Editor()->setText(u("Honorários"));
  Tecla(Focado(), Qt::Key_Down);
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 2));
  EXPECT_EQ(j.Celula(2, 1), u("Honorários"));
  ASSERT_TRUE(j.grade->AbreEditor());
  j.grade->Editor()->setText("  " + resumo.toUpper() + " ");
  Tecla(Focado(), Qt::Key_Tab);
  EXPECT_TRUE(c.RendimentoMensal(1).DescricaoVazia());
  EXPECT_EQ(j.Celula(2, 2), resumo);
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 3));  // only column 2 is walked
  Tecla(j.grade, Qt::Key_Down);
  EXPECT_EQ(j.Cursor(), std::make_pair(2, 1));  // wraps

  ObtemComprovantes(d.vesk).Grava(c);
  TComprovantePJ lido(b.b);
  ObtemComprovantes(d.vesk).Carrega(lido);
  EXPECT_EQ(platform::cp1252ToQString(lido.RendimentoMensal(0).Descricao()), u("Honorários"));
  EXPECT_TRUE(lido.RendimentoMensal(1).DescricaoVazia());

  // No lines, no grid.
  j.grade->DefineComprovante(nullptr);
  EXPECT_FALSE(j.grade->isVisible());
  TComprovantePJ vazio(b.b);
  j.grade->DefineComprovante(&vazio);
  EXPECT_FALSE(j.grade->isVisible());
  j.grade->DefineComprovante(&c);
  EXPECT_TRUE(j.grade->isVisible());
  EXPECT_FALSE(j.grade->grab().isNull());
}

// Every text of a line shows whole, the code's long description, a long
// typed nature and a large amount, at the window's font and at a larger one
// (a screen of more pixels per inch); what passes the grid's width is
// reached with the horizontal scroll bar.
TEST(VeskGridComprovanteBanco, CompanyLinesShowTheirTextsWhole) {
  Declaracao d;
  d.Grava("1708", kEmpresa, {{"I", 1, 1234567890123}, {"T", 1, 1500}});
  d.Grava("5952", kEmpresa, {{"I", 3, 200000}, {"T", 3, 9300}});
  Beneficiario b(d.vesk, kEmpresa);
  TComprovantePJ c(b.b);
  ObtemComprovantes(d.vesk).Carrega(c);
  ASSERT_EQ(c.QuantidadeRendimentosMensais(), 2);
  const int minimas[] = {34, 44, 320, 100, 80};
  for (double escala : {1.0, 1.5}) {
    SCOPED_TRACE(escala);
    JanelaGrade<TVeskGridComprPJ> j;
    QFont fonte = j.font();
    fonte.setPointSizeF(fonte.pointSizeF() * escala);
    j.setFont(fonte);
    j.grade->DefineComprovante(&c);
    Processa();
    EXPECT_EQ(j.Celula(2, 1), u("Remuneração de serviços profissionais prestados por pessoa jurídica"));
    EXPECT_EQ(j.Celula(3, 1), u("12.345.678.901,23"));
    auto inteiras = [&] {
      const QFontMetrics m(j.grade->font());
      for (int col = 0; col < 5; ++col) {
        EXPECT_GE(j.grade->ColWidth(col), minimas[col]) << col;
        for (int row = 1; row < j.grade->RowCount(); ++row)
          EXPECT_GE(j.grade->ColWidth(col), m.horizontalAdvance(j.Celula(col, row)) + 6)
              << j.Celula(col, row).toStdString();
      }
    };
    inteiras();
    EXPECT_GT(j.grade->horizontalScrollBar()->maximum(), 0);

    // A long nature typed in its place.
    Foca(j.grade);
    j.grade->SelecionaCelula(2, 2);
    ASSERT_TRUE(j.grade->AbreEditor());
    j.grade->Editor()->setText(u("Serviços de limpeza, conservação, segurança, vigilância e locação de mão de obra "
                                 "prestados à empresa"));
    Tecla(Focado(), Qt::Key_Return);
    EXPECT_EQ(j.Celula(2, 2).size(), 100);
    inteiras();
  }
}

TEST(VeskGridComprovanteBanco, PartialIncomeTypedPartIsClampedShownAndStored) {
  Declaracao d;
  d.Grava("5204", kPessoa, {{"I", 5, 80000}, {"T", 5, 4000}});
  d.Grava("0561", kOutraPessoa, {{"I", 1, 90000}});
  Beneficiario b(d.vesk, kPessoa);
  TComprovantePF c(b.b);
  ObtemComprovantes(d.vesk).Carrega(c);
  ASSERT_EQ(c.QuantidadeRendimentosParciais(), 1);

  JanelaGrade<TVeskGridRendParcial> j;
  j.grade->DefineRotulo(j.rotulo);
  j.grade->DefineComprovante(&c);
  EXPECT_TRUE(j.grade->isVisible());
  EXPECT_TRUE(j.rotulo->isVisible());
  EXPECT_EQ(j.grade->RowCount(), 3);
  EXPECT_EQ(j.Celula(1, 0), u("Parcela de Tributação Exclusiva"));
  EXPECT_EQ(j.Celula(4, 0), u("Parcela Compensável"));
  EXPECT_EQ(j.Celula(0, 1), u("Código"));
  EXPECT_EQ(j.Celula(2, 1), "Imposto Retido");
  EXPECT_EQ(j.grade->columnSpan(0, 1), 2);
  EXPECT_EQ(j.grade->rowSpan(0, 0), 2);
  EXPECT_EQ(j.Celula(0, 2), "5204");
  EXPECT_EQ(j.Celula(1, 2), "800,00");
  EXPECT_EQ(j.Celula(2, 2), "40,00");
  EXPECT_EQ(j.Celula(3, 2), "0,00");
  EXPECT_EQ(j.Cursor(), std::make_pair(3, 2));
  for (int col : {0, 1, 2}) EXPECT_FALSE(j.grade->CelulaEditavel(col, 2)) << col;

  // Above the item's income: cut back to it, the exclusive part shows zero.
  Foca(j.grade);
  Digita(j.grade, "900,00");
  EXPECT_EQ(j.Cursor(), std::make_pair(4, 2));
  EXPECT_EQ(j.Celula(3, 2), "800,00");
  EXPECT_EQ(j.Celula(1, 2), "0,00");
  // The exclusive tax may not pass the exclusive income: the compensable
  // tax grows to keep it so.
  Digita(j.grade, "10,00");
  EXPECT_EQ(j.Celula(4, 2), "40,00");
  EXPECT_EQ(j.Celula(2, 2), "0,00");
  EXPECT_EQ(Focado(), j.depois);  // the last cell moved the focus on
  Foca(j.grade);
  EXPECT_EQ(j.Cursor(), std::make_pair(3, 2));
  Digita(j.grade, "500,00");
  Digita(j.grade, "10,00");
  EXPECT_EQ(j.Celula(1, 2), "300,00");
  EXPECT_EQ(j.Celula(4, 2), "10,00");
  EXPECT_EQ(j.Celula(2, 2), "30,00");

  ObtemComprovantes(d.vesk).Grava(c);
  TComprovantePF lido(b.b);
  ObtemComprovantes(d.vesk).Carrega(lido);
  ASSERT_EQ(lido.QuantidadeRendimentosParciais(), 1);
  EXPECT_EQ(lido.RendimentoParcial(0).RendimentoCompensavel.Valor(), 500 * R);
  EXPECT_EQ(lido.RendimentoParcial(0).ImpostoCompensavel.Valor(), 10 * R);
  EXPECT_FALSE(j.grade->grab().isNull());

  // A proof without partial lines hides the grid and its label.
  Beneficiario outra(d.vesk, kOutraPessoa);
  TComprovantePF semParciais(outra.b);
  ObtemComprovantes(d.vesk).Carrega(semParciais);
  j.grade->DefineComprovante(&semParciais);
  EXPECT_FALSE(j.grade->isVisible());
  EXPECT_FALSE(j.rotulo->isVisible());
}

} // namespace
