// The income-proof page over fixture declarations: which pages show for
// individuals and companies of the own source, of a fund only and with IN4
// lines, under natures 0, 2 and 7 and both rule sets; navigation and what
// is stored (COMPROV_PF, COMPROV_PJ_COMPL) on the way; the deductions check
// of the rules before 2007; undo; the memos' fourteen lines; no write while
// the mouse moves over an unchanged memo; and a company's lines shown whole.

#include "BeneficiariosTeste.h"

#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/edicao/VeskGridComprPJ.h"
#include "vesk2010/ui/edicao/VeskGridRendParcial.h"
#include "vesk2010/ui/edicao/VeskMemo.h"
#include "vesk2010/ui/fichas/FComprovante.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
using P = TFrComprovante::Pagina;

const std::string kEmpresaIN4 = Cnpj("556677880001");
const std::string kEmpresaAmbas = Cnpj("667788990001");

// The editor with the proof page on, over a company of the year whose
// nature, flags and items monta decides.
class FichaComprovante : public Ficha {
public:
  FichaComprovante(const char* ano, int natureza, bool fundos, const std::function<void(Ficha&)>& monta)
      : Ficha(kCnpj, ano, [&](Ficha& f) {
          TVesk& v = f.d.vesk;
          v.CalculaRegras2007();
          v.AtribuiNatureza(v.EntradaNatureza(natureza));
          v.DefineAdministradorFundos(fundos);
          v.DefineDepositarioJudicial(false);
          v.DefineScp(false);
          v.ObtemResumo().Zera();
          v.ObtemResumoTotal().Zera();
          monta(f);
        }) {
    comprovante = new TFrComprovante;
    editor->DefineFrame(TFrDeclaracao::TsComprovante, comprovante);
    janela->resize(700, 560);
    Abre();
    editor->HabilitaComprovante(true);
    editor->AtivaPagina(TFrDeclaracao::TsComprovante);
    Processa();
    comprovante->FocaInicial();
    Processa();
  }

  // The pages shown, by name.
  QStringList Fichas() const {
    QStringList r;
    for (int p = P::RendTributaveis; p <= P::ComprovanteVazio; ++p)
      if (comprovante->FichaVisivel(static_cast<P>(p))) r << comprovante->Ficha(static_cast<P>(p))->objectName();
    return r;
  }
  QString Ativa() const {
    return comprovante->PageControl1()->widget(comprovante->PageControl1()->currentIndex())->objectName();
  }
  // Goes to the beneficiary (as the go-to call-back) and shows its proof.
  void Mostra(const std::string& ni) {
    comprovante->PosicionaBeneficiario(ni);
    comprovante->FocaCampo(0);
    Processa();
  }

  TFrComprovante* comprovante = nullptr;
};

// One item of the own source (or of fonte) for that code and number.
void Item(Ficha& f, const char* codigo, const std::string& ni, TVeskAnexo* fonte = nullptr,
          const std::vector<Valor>& valores = {{"I", 1, 100000}, {"T", 1, 5000}}) {
  ASSERT_TRUE(TColecaoVeskItem::Gravado(GravaItemDe(f.d.vesk, fonte, codigo, ni, valores))) << codigo << " " << ni;
}

std::string Comprovante(const std::string& coluna, const std::string& ni) {
  return Ficha::Declaracao("SELECT " + coluna + " AS V FROM COMPROV_PF WHERE NR_PF = '" + Base(ni) + "'")["V"];
}

} // namespace

// Individuals and companies of the own source, of a fund only and with IN4
// lines, under the rules of 2009.
TEST(FComprovanteBanco, PagesByKindSourceAndLines) {
  FichaComprovante f("2009", 0, false, [](Ficha& fi) {
    Item(fi, "0561", Cpf(1), nullptr, {{"I", 1, 100000}, {"O", 1, 11000}, {"T", 1, 5000}, {"I", 13, 50000}});
    Item(fi, "5204", Cpf(1), nullptr, {{"I", 2, 80000}, {"T", 2, 4000}});
    Item(fi, "1708", kEmpresa);
    Item(fi, "5952", kEmpresaIN4);
    Item(fi, "1708", kEmpresaAmbas);
    Item(fi, "5952", kEmpresaAmbas);
    TAnexoFC fundo(fi.d.vesk, 0);
    GravaFonteAnexo(fi.d.vesk, fundo, Cnpj("778899000001").c_str(), "FUNDO");
    Item(fi, "6800", Cpf(2), &fundo);
    Item(fi, "0561", Cpf(3), nullptr, {{"I", 1, 0}});
  });
  TFrComprovante& c = *f.comprovante;
  // The first beneficiary on entering: the first by number.
  ASSERT_TRUE(c.Beneficiario());
  const struct Caso {
    std::string ni;
    QStringList fichas;
    const char* ativa;
    const char* rotuloNi;
    const char* rotuloNome;
    int contexto;
  } casos[] = {
      {Cpf(1), {"RendTributaveis", "RendIsentos", "TribExclusiva", "InformacoesPF"}, "RendTributaveis", "CPF", "Nome",
       14000},
      {kEmpresa, {"NaturezaPJ", "InfComplementares"}, "NaturezaPJ", "CNPJ", "Nome empresarial", 14002},
      {kEmpresaIN4, {"NaturezaPJ", "InfComplementaresIN4"}, "NaturezaPJ", "CNPJ", "Nome empresarial", 14002},
      {kEmpresaAmbas, {"NaturezaPJ", "InfComplementares", "InfComplementaresIN4"}, "NaturezaPJ", "CNPJ",
       "Nome empresarial", 14002},
      {Cpf(2), {"ComprovanteVazio"}, "ComprovanteVazio", "CPF", "Nome", 14048},
      {Cpf(3), {"ComprovanteVazio"}, "ComprovanteVazio", "CPF", "Nome", 14048},
      {"123", {"ComprovanteVazio"}, "ComprovanteVazio", "CNPJ", "Nome empresarial", 14048},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ni);
    f.Mostra(k.ni);
    EXPECT_EQ(Textos(f.Fichas()), Textos(k.fichas));
    EXPECT_EQ(f.Ativa(), u(k.ativa));
    EXPECT_EQ(c.LblNi()->text(), u(k.rotuloNi));
    EXPECT_EQ(c.LblNome()->text(), u(k.rotuloNome));
    EXPECT_EQ(ObtemContextoAjuda(c.PageControl1()), k.contexto);
    for (int p = P::RendTributaveis; p <= P::ComprovanteVazio; ++p)
      EXPECT_EQ(c.Ficha(static_cast<P>(p))->isEnabled(), c.FichaVisivel(static_cast<P>(p))) << p;
  }
  // The individual: box 3 and 5 from the items, the partial income of 5204.
  f.Mostra(Cpf(1));
  EXPECT_EQ(c.Edit("edtTotRend")->text(), "1.000,00");
  EXPECT_EQ(c.Edit("edtPrevOficial")->text(), "110,00");
  EXPECT_EQ(c.Edit("edtImpostoRetido")->text(), "50,00");
  EXPECT_EQ(c.Edit("edtDecimoTerceiro")->text(), "500,00");
  EXPECT_FALSE(c.GrdRendimentosParciais()->isHidden());
  EXPECT_FALSE(c.LblParcial()->isHidden());
  // The company with both kinds of lines: the IN4 note, the captions of nature 0.
  f.Mostra(kEmpresaAmbas);
  EXPECT_FALSE(c.LblObsIN4()->isHidden());
  EXPECT_EQ(c.PageControl1()->tabText(P::InfComplementares), u("Informações Complementares - IRPJ"));
  EXPECT_EQ(c.PageControl1()->tabText(P::InfComplementaresIN4),
            u("Inf. comp&lementares - Retenções contribuições PJ para PJ"));
  f.Mostra(kEmpresa);
  EXPECT_TRUE(c.LblObsIN4()->isHidden());
  EXPECT_EQ(c.PageControl1()->tabText(P::InfComplementares),
            u("Infor&mações complementares - Retenções IR de PJ para PJ"));
  // The fund's beneficiary, in a declaration that administers none.
  f.Mostra(Cpf(2));
  EXPECT_EQ(c.LblVazio1()->text(), u("Este beneficiário pertence a um Fundo ou clube de investimento"));
  EXPECT_EQ(c.LblVazio2()->text(), u("que está indisponível em virtude da natureza do declarante."));
  f.Mostra(Cpf(3));
  EXPECT_EQ(c.LblVazio1()->text(), u("Não há emissão de comprovante para os rendimentos informados"));
  EXPECT_EQ(c.LblVazio2()->text(), u("ou somente existem rendimentos financeiros."));
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

// The IN4 page's captions, label, note and help context follow the
// declarant's nature.
TEST(FComprovanteBanco, TheIN4PageFollowsTheNature) {
  const struct Caso {
    int natureza;
    const char* legenda;
    const char* artigo;
    const char* obs;
    int contexto;
  } casos[] = {
      {0, "Inf. comp&lementares - Retenções contribuições PJ para PJ",
       "Informações complementares referentes aos códigos de retenção na forma do art. 30, da Lei nº 10.833, de 2003.",
       "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 10.833/2003, Art. 30 devem ser "
       "informadas na ficha respectiva.",
       14039},
      {2, "Inf. comp&lementares - Retenções Orgãos Públicos Estaduais e Municipais",
       "Informações complementares referentes aos códigos de retenção na forma do art. 33, da Lei nº 10.833, de 2003.",
       "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 10.833/2003, Art. 33 devem ser "
       "informadas na ficha respectiva.",
       14037},
      {7, "Inf. comp&lementares - Retenções Órgãos Públicos e Estatais",
       "Informações complementares referentes aos códigos de retenção na forma do art. 64 da Lei nº 9.430/96",
       "Obs: Informações complementares referentes aos códigos constantes na Lei Nº 9.430/1996, Art. 64 devem ser "
       "informadas na ficha respectiva.",
       14036},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.natureza);
    FichaComprovante f("2009", k.natureza, false, [](Ficha& fi) {
      Item(fi, "1708", kEmpresaAmbas);
      Item(fi, "5952", kEmpresaAmbas);
    });
    TFrComprovante& c = *f.comprovante;
    f.Mostra(kEmpresaAmbas);
    EXPECT_EQ(c.PageControl1()->tabText(P::InfComplementaresIN4), u(k.legenda));
    EXPECT_EQ(c.LblInfComplementaresIN4()->text(), u(k.artigo));
    EXPECT_EQ(c.Memo("edtInfComplIN4")->toolTip(), u(k.artigo));
    EXPECT_EQ(c.LblObsIN4()->text(), u(k.obs));
    Clica(c.PageControl1()->Aba(P::InfComplementaresIN4));
    EXPECT_EQ(f.Ativa(), "InfComplementaresIN4");
    EXPECT_EQ(ObtemContextoAjuda(c.PageControl1()), k.contexto);
    EXPECT_EQ(ObtemContextoAjuda(c.Memo("edtInfComplIN4")), k.contexto);
    Clica(c.PageControl1()->Aba(P::NaturezaPJ));
    EXPECT_EQ(ObtemContextoAjuda(c.PageControl1()), 14002);
  }
}

// Box 3's deductions: under the rules of 2009 the observed totals, read-only
// in the button-face colour, never checked; under the earlier rules typed,
// kept in their fields, and checked once per change before box 3 is left
// (190 keeps the user there, 339 informs).
TEST(FComprovanteBanco, DeductionsByTheRulesOfTheYear) {
  {
    FichaComprovante f("2009", 0, false, [](Ficha& fi) {
      Item(fi, "0561", Cpf(1), nullptr, {{"I", 1, 100000}, {"O", 1, 11000}});
    });
    TFrComprovante& c = *f.comprovante;
    TVeskEdit* po = c.Edit("edtPrevOficial");
    EXPECT_TRUE(po->isReadOnly());
    EXPECT_EQ(po->palette().color(QPalette::Base), po->palette().color(QPalette::Button));
    EXPECT_EQ(po->text(), "110,00");
    Foca(po);
    EXPECT_EQ(Focado(), c.EdtNomeBenef());
    Clica(c.PageControl1()->Aba(P::RendIsentos));
    EXPECT_EQ(f.Ativa(), "RendIsentos");
    EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
  }
  FichaComprovante f("2006", 0, false, [](Ficha& fi) {
    for (int i = 1; i <= 2; ++i) Item(fi, "0561", Cpf(i), nullptr, {{"I", 1, 100000}, {"D", 1, 11000}});
  });
  TFrComprovante& c = *f.comprovante;
  TVeskEdit* po = c.Edit("edtPrevOficial");
  EXPECT_FALSE(po->isReadOnly());
  EXPECT_NE(po->palette().color(QPalette::Base), po->palette().color(QPalette::Button));
  EXPECT_EQ(f.Ativa(), "RendTributaveis");
  Foca(po);
  EXPECT_EQ(Focado(), po);  // typed deductions keep the focus
  FichaBeneficiarios::Texto(po, "200");
  Tab();
  EXPECT_EQ(Focado(), c.Edit("edtPrevPrivada"));
  EXPECT_TRUE(c.DeducoesAlteradas());

  // 190: the page stays, the buttons do nothing, the box has OK only.
  Clica(c.PageControl1()->Aba(P::RendIsentos));
  ASSERT_EQ(f.Dialogos().shown().size(), 1u);
  const platform::MessageRequest pedido = f.Dialogos().shown().front();
  EXPECT_EQ(pedido.type, platform::DialogType::Error);
  EXPECT_EQ(pedido.buttons, platform::Button::Ok);
  EXPECT_EQ(pedido.helpContext, 30000);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(190)}));
  EXPECT_EQ(f.Ativa(), "RendTributaveis");
  Clica(c.BbNext());
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(190)}));
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(1));
  EXPECT_TRUE(c.SaiDoComprovante() == false);
  EXPECT_EQ(Focado(), po);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(190)}));

  // 339 informs and lets the user go; once checked, nothing is asked again.
  FichaBeneficiarios::Texto(po, "100");
  Tab();
  Clica(c.PageControl1()->Aba(P::RendIsentos));
  ASSERT_EQ(f.Dialogos().shown().size(), 1u);
  EXPECT_EQ(f.Dialogos().shown().front().type, platform::DialogType::Information);
  EXPECT_EQ(f.Dialogos().shown().front().helpContext, 30000);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(339)}));
  EXPECT_EQ(f.Ativa(), "RendIsentos");
  Clica(c.PageControl1()->Aba(P::RendTributaveis));
  Clica(c.PageControl1()->Aba(P::InformacoesPF));
  EXPECT_EQ(f.Ativa(), "InformacoesPF");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
  Clica(c.BbNext());
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(2));
  EXPECT_EQ(Comprovante("CAST(Q3L2 * 100 AS BIGINT)", Cpf(1)), "10000");

  // Enter on line 04 goes on to box 4.
  Foca(c.Edit("edtPensaoAlim"));
  Tecla(c.Edit("edtPensaoAlim"), Qt::Key_Return);
  EXPECT_EQ(f.Ativa(), "RendIsentos");
  EXPECT_EQ(Focado(), c.Edit("edt65anos"));
}

// Navigation stores what was typed, the buttons at either end are off, undo
// brings back what was stored, and entering the page again shows items
// changed elsewhere.
TEST(FComprovanteBanco, NavigationStoresAndUndoDrops) {
  FichaComprovante f("2009", 0, false, [](Ficha& fi) {
    for (int i = 1; i <= 3; ++i) Item(fi, "0561", Cpf(i));
  });
  TFrComprovante& c = *f.comprovante;
  ASSERT_EQ(c.Beneficiario()->ObtemNi(), Cpf(1));
  EXPECT_EQ(c.EdtNiBenef()->text(), QString::fromStdString(Mascara(Cpf(1))));
  EXPECT_EQ(c.EdtNomeBenef()->text(), u("JOSE DA SILVA"));
  EXPECT_FALSE(c.BbFirst()->isEnabled());
  EXPECT_FALSE(c.BbPrior()->isEnabled());
  EXPECT_TRUE(c.BbNext()->isEnabled());
  EXPECT_TRUE(c.BbLast()->isEnabled());

  Clica(c.PageControl1()->Aba(P::RendIsentos));
  FichaBeneficiarios::Texto(c.Edit("edtDiarias"), "50");
  FichaBeneficiarios::Texto(c.Edit("edtIsentoTextoOutros"), u("BOLSA DE ESTUDOS"));
  Tab();
  Clica(c.PageControl1()->Aba(P::InformacoesPF));
  Foca(c.Memo("EdtInfComplPF"));
  Digita(c.Memo("EdtInfComplPF"), u("PENSÃO PAGA A MARIA"));
  Foca(c.Edit("edtNatureza"));
  Clica(c.BbNext());
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(2));
  EXPECT_EQ(Comprovante("CAST(Q4L2 * 100 AS BIGINT)", Cpf(1)), "5000");
  EXPECT_EQ(Comprovante("Q4L8DESCR", Cpf(1)), "BOLSA DE ESTUDOS");
  EXPECT_EQ(platform::cp1252ToQString(Comprovante("INFO_COMPL", Cpf(1))), u("PENSÃO PAGA A MARIA"));
  EXPECT_TRUE(c.BbFirst()->isEnabled());

  Clica(c.BbLast());
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(3));
  EXPECT_FALSE(c.BbNext()->isEnabled());
  EXPECT_FALSE(c.BbLast()->isEnabled());
  EXPECT_EQ(Focado(), c.BbPrior());  // the button clicked is off: the focus moves on
  Clica(c.BbFirst());
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(1));
  EXPECT_EQ(Focado(), c.BbNext());
  Clica(c.PageControl1()->Aba(P::RendIsentos));
  EXPECT_EQ(c.Edit("edtDiarias")->text(), "50,00");

  // Typed and undone: the stored values come back, nothing is written.
  FichaBeneficiarios::Texto(c.Edit("edtDiarias"), "70");
  Tab();
  Clica(c.BbCancel());
  EXPECT_EQ(c.Edit("edtDiarias")->text(), "50,00");
  EXPECT_EQ(Comprovante("CAST(Q4L2 * 100 AS BIGINT)", Cpf(1)), "5000");

  // An item added while the page was left shows on coming back.
  f.editor->AtivaPagina(TFrDeclaracao::TsInformacoes);
  Processa();
  Foca(f.pagina->findChild<QLineEdit*>());
  Item(f, "0588", Cpf(1), nullptr, {{"I", 3, 40000}});
  f.editor->AtivaPagina(TFrDeclaracao::TsComprovante);
  Processa();
  c.FocaInicial();
  Processa();
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(1));
  EXPECT_EQ(c.Edit("edtTotRend")->text(), "1.400,00");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

namespace {

// Records written by this connection so far.
long long Gravacoes() {
  return std::stoll(Ficha::Declaracao("SELECT r.MON$RECORD_INSERTS + r.MON$RECORD_UPDATES AS N FROM MON$ATTACHMENTS a "
                                      "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = a.MON$STAT_ID "
                                      "WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION")["N"]);
}

void MoveMouse(QWidget* w, int vezes) {
  for (int i = 0; i < vezes; ++i) {
    const QPointF ponto(10 + i, 10 + i);
    QMouseEvent e(QEvent::MouseMove, ponto, w->mapToGlobal(ponto), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  Processa();
}

int Linhas(QPlainTextEdit* memo) { return memo->document()->blockCount(); }

} // namespace

// The mouse over the complementary memo stores a proof that changed, once;
// over an unchanged one it writes nothing.
TEST(FComprovanteBanco, TheMouseOverTheMemoStoresOnlyAChange) {
  FichaComprovante f("2009", 0, false, [](Ficha& fi) { Item(fi, "0561", Cpf(1)); });
  TFrComprovante& c = *f.comprovante;
  Clica(c.PageControl1()->Aba(P::InformacoesPF));
  TVeskMemo* memo = c.Memo("EdtInfComplPF");
  const long long antes = Gravacoes();
  MoveMouse(memo->viewport(), 5);
  EXPECT_EQ(Gravacoes(), antes);
  Foca(memo);
  Digita(memo, u("OBSERVAÇÃO"));
  Foca(c.Edit("edtNatureza"));
  MoveMouse(memo->viewport(), 1);
  const long long depois = Gravacoes();
  EXPECT_GT(depois, antes);
  EXPECT_EQ(platform::cp1252ToQString(Comprovante("INFO_COMPL", Cpf(1))), u("OBSERVAÇÃO"));
  MoveMouse(memo->viewport(), 5);
  EXPECT_EQ(Gravacoes(), depois);
}

// A fifteenth line typed into a complementary memo goes, with the warning,
// and the key that found it is dropped; each memo of the page.
TEST(FComprovanteBanco, MemosHoldFourteenLines) {
  FichaComprovante f("2009", 0, false, [](Ficha& fi) {
    Item(fi, "0561", Cpf(1));
    Item(fi, "1708", kEmpresaAmbas);
    Item(fi, "5952", kEmpresaAmbas);
  });
  TFrComprovante& c = *f.comprovante;
  auto preenche = [&](TVeskMemo* memo) {
    Foca(memo);
    for (int i = 1; i <= 14; ++i) {
      Digita(memo, QStringLiteral("L%1").arg(i));
      Tecla(memo, Qt::Key_Return);
    }
    EXPECT_EQ(Linhas(memo), 15);
    EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
    Digita(memo, "X");
    ASSERT_EQ(f.Dialogos().shown().size(), 1u);
    EXPECT_EQ(f.Dialogos().shown().front().type, platform::DialogType::Warning);
    EXPECT_EQ(f.Dialogos().shown().front().buttons, platform::Button::Ok);
    EXPECT_EQ(f.Dialogos().shown().front().helpContext, 0);
    EXPECT_EQ(Textos(f.Mensagens()), Textos({u("Limite de caracteres ultapassado !!!")}));
    EXPECT_EQ(Linhas(memo), 14);
    EXPECT_EQ(memo->document()->lastBlock().text(), "L14");
    EXPECT_FALSE(memo->toPlainText().contains('X'));
    EXPECT_EQ(memo->textCursor().position(), 0);
  };
  Clica(c.PageControl1()->Aba(P::InformacoesPF));
  preenche(c.Memo("EdtInfComplPF"));
  f.Mostra(kEmpresaAmbas);
  Clica(c.PageControl1()->Aba(P::InfComplementares));
  preenche(c.Memo("edtInfComplPJ"));
  Clica(c.PageControl1()->Aba(P::InfComplementaresIN4));
  preenche(c.Memo("edtInfComplIN4"));
  // Both texts are stored with the company's proof.
  Clica(c.PageControl1()->Aba(P::NaturezaPJ));
  c.GravaComprovante();
  const auto linha = Ficha::Declaracao("SELECT INFO_COMPL, INFO_COMPL_IN4 FROM COMPROV_PJ_COMPL WHERE NR_PJ = '" +
                                       kEmpresaAmbas.substr(0, 12) + "'");
  EXPECT_EQ(linha.at("INFO_COMPL").substr(0, 2), "L1");
  EXPECT_EQ(linha.at("INFO_COMPL_IN4").substr(0, 2), "L1");
}

// A company's lines: the nature grid takes the page's width, so in a wide
// window the code's long description and the amounts all show whole side by
// side; in a narrow one the nature still shows whole and the amounts are
// reached with the scroll bar.
TEST(FComprovanteBanco, TheCompanyLinesShowWholeAsTheWindowAllows) {
  FichaComprovante f("2009", 0, false, [](Ficha& fi) {
    Item(fi, "1708", kEmpresa, nullptr, {{"I", 1, 1234567890123}, {"T", 1, 1500}});
  });
  TFrComprovante& c = *f.comprovante;
  ASSERT_EQ(c.Beneficiario()->ObtemNi(), kEmpresa);
  ASSERT_EQ(f.Ativa(), "NaturezaPJ");
  TVeskGridComprPJ* g = c.GrdNatRendPJ();
  const QString natureza = u("Remuneração de serviços profissionais prestados por pessoa jurídica");
  ASSERT_EQ(g->ObtemTextoCelula(2, 1), natureza);
  for (int largura : {700, 1000}) {
    SCOPED_TRACE(largura);
    f.janela->resize(largura, 560);
    Processa();
    EXPECT_GE(g->width(), 590);
    const QFontMetrics m(g->font());
    for (int col = 0; col < 5; ++col)
      EXPECT_GE(g->ColWidth(col), m.horizontalAdvance(g->ObtemTextoCelula(col, 1)) + 6) << col;
  }
  EXPECT_GT(g->width(), 590);
  EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
}
