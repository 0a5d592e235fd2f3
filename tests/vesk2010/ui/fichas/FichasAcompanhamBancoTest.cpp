// The editor's pages in the program's main window follow what another page
// stored while the declaration is open: an item typed on the beneficiaries
// page of a new declaration gives its beneficiary a proof on the proof page,
// with the option "Sincronizar" on or off; in a declaration opened with
// beneficiaries, one added and one removed elsewhere show on the proof page
// without reopening.

#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "BeneficiariosTeste.h"

#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/ui/FNovaDeclaracao.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/fichas/FComprovante.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
using P = TFrComprovante::Pagina;

class FichasAcompanham : public testsupport::PrincipalTeste {
protected:
  TVesk2010& Cria() {
    principal = std::make_unique<TVesk2010>();
    principal->FormCreate();
    principal->resize(800, 660);
    MostraAtiva(principal.get());
    return *principal;
  }

  // A new declaration of an individual for 2009, made by the command.
  TVesk2010& Nova(const std::string& ni) {
    TVesk2010& w = Cria();
    QuandoAbrir<TFoNovaDeclaracao>([ni](TFoNovaDeclaracao* d) {
      d->DeCpfCnpj()->setFocus();
      d->DeCpfCnpj()->setText(QString::fromStdString(ni));
      d->DeCpfCnpj()->setModified(true);
      Foca(d->DeNome());
      d->CbAnoRet()->setCurrentText(QStringLiteral("2009"));
      d->DeNome()->setText(QStringLiteral("FULANO DE TAL"));
      d->DeNome()->setModified(true);
      Foca(d->BbOk());
      d->BbOk()->click();
    });
    EXPECT_TRUE(w.ExecutaComando(Comando::MiNova));
    EXPECT_TRUE(w.DeclaracaoAberta());
    // Active again once the dialog has gone, as on screen.
    MostraAtiva(&w);
    return w;
  }

  // A company declaration of 2009 stored with one own item of 0561 for each
  // number, then opened.
  TVesk2010& Existente(const std::vector<std::string>& nis) {
    TVesk2010& w = Cria();
    TVesk& v = w.ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(kCnpj);
    v.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    v.AtribuiAnoCalendario("2009");
    v.CalculaRegras2007();
    v.AtribuiNatureza(v.EntradaNatureza(0));
    w.ObtemColecaoVesk().IncluiDeclaracao(v);
    for (const std::string& ni : nis) GravaItemDe(v, nullptr, "0561", ni, {{"I", 1, 100000}});
    w.ObtemColecaoVesk().Grava(v);
    v.CarregaTotais();
    EXPECT_TRUE(w.AbrirDeclaracao());
    Processa();
    return w;
  }

  void Clica(TFrDeclaracao::Pagina pagina) {
    TBarraFichas* fichas = principal->FrDeclaracao()->Fichas();
    QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(pagina).center());
    Processa();
    ASSERT_EQ(principal->FrDeclaracao()->PaginaAtiva(), pagina);
  }
  TFrBeneficiarios& Beneficiarios() {
    return *static_cast<TFrBeneficiarios*>(principal->FrDeclaracao()->Frame(TFrDeclaracao::TsBeneficiariosVesk));
  }
  TFrComprovante& Comprovante() {
    return *static_cast<TFrComprovante*>(principal->FrDeclaracao()->Frame(TFrDeclaracao::TsComprovante));
  }
  void Sincroniza(bool ligado) {
    QAction* a = principal->Acao(Comando::MiSincronizar);
    if (a->isChecked() != ligado) a->trigger();
    Processa();
    ASSERT_EQ(principal->FrDeclaracao()->Sincronizacao(), ligado);
  }

  // A 0561 item typed on the beneficiaries page, with a January income.
  void Digita0561(const std::string& ni, const char* nome, const char* valor) {
    Clica(TFrDeclaracao::TsBeneficiariosVesk);
    TFrBeneficiarios& b = Beneficiarios();
    if (!b.DblcCodRet()->Texto().isEmpty() || !b.DeCpfCnpjBenef()->text().isEmpty()) {
      testsupport::Clica(b.BbAdd());
      Processa();
    }
    FichaBeneficiarios::NovoItem(b, "0561", ni, nome);
    FichaBeneficiarios::Celula(b.DgrRendimentosDeducoes(), 1, 1, valor);
  }

  // What the proof page shows: the beneficiary and whether its proof shows.
  std::string NiNoComprovante() { return Comprovante().EdtNiBenef()->text().toStdString(); }
  bool MostraProva() {
    return Comprovante().FichaVisivel(P::RendTributaveis) && !Comprovante().FichaVisivel(P::ComprovanteVazio);
  }
};

std::string Formatado(std::string ni) {
  TNi::FormataPorTamanho(ni);
  return ni;
}

} // namespace

TEST_F(FichasAcompanham, TheProofOfABeneficiaryTypedInANewDeclarationShows) {
  for (const bool sincroniza : {true, false}) {
    SCOPED_TRACE(sincroniza ? "synchronised" : "not synchronised");
    TVesk2010& w = Nova(sincroniza ? kCpfDeclarante : Cpf(60));
    Sincroniza(sincroniza);
    ASSERT_TRUE(w.FrDeclaracao()->PaginaLigada(TFrDeclaracao::TsComprovante));
    // The page seen first, empty: the declaration has no beneficiary yet.
    Clica(TFrDeclaracao::TsComprovante);
    EXPECT_TRUE(Comprovante().FichaVisivel(P::ComprovanteVazio));

    Digita0561(Cpf(5), "BENEFICIARIO NOVO", "1000,00");
    ASSERT_FALSE(FichaBeneficiarios::Item("0561", Base(Cpf(5)))["VESK_ITEM_DK"].empty());
    Clica(TFrDeclaracao::TsComprovante);
    EXPECT_EQ(NiNoComprovante(), Formatado(Cpf(5)));
    EXPECT_TRUE(MostraProva());
    EXPECT_EQ(Comprovante().Edit("edtTotRend")->text(), "1.000,00");
    EXPECT_EQ(Comprovante().LblVazio1()->isVisible(), false);
    EXPECT_TRUE(Comprovante().EdtNomeBenef()->text() == u("BENEFICIARIO NOVO"));
    EXPECT_EQ(Textos(bancos.dialogos.texts()), Textos({}));
    ASSERT_TRUE(w.FecharDeclaracao());
    principal.reset();
  }
}

TEST_F(FichasAcompanham, BeneficiariesAddedAndRemovedElsewhereShowOnTheProofPage) {
  TVesk2010& w = Existente({Cpf(1), Cpf(2)});
  Sincroniza(false);
  Clica(TFrDeclaracao::TsComprovante);
  ASSERT_EQ(NiNoComprovante(), Formatado(Cpf(1)));
  EXPECT_TRUE(MostraProva());

  // A third one typed, and the first one's only item removed.
  Digita0561(Cpf(3), "TERCEIRO", "500,00");
  TFrBeneficiarios& b = Beneficiarios();
  testsupport::Clica(b.BbFirst());
  Processa();
  ASSERT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(1));
  bancos.dialogos.answer(platform::Result::Yes);
  testsupport::Clica(b.BbDelete());
  Processa();
  ASSERT_TRUE(FichaBeneficiarios::Item("0561", Base(Cpf(1))).empty() ||
              FichaBeneficiarios::Item("0561", Base(Cpf(1)))["VESK_ITEM_DK"].empty());

  // The proof page stands on a beneficiary that is there, and reaches the
  // new one.
  Clica(TFrDeclaracao::TsComprovante);
  EXPECT_EQ(NiNoComprovante(), Formatado(Cpf(2)));
  EXPECT_TRUE(MostraProva());
  testsupport::Clica(Comprovante().BbLast());
  Processa();
  EXPECT_EQ(NiNoComprovante(), Formatado(Cpf(3)));
  EXPECT_TRUE(MostraProva());
  EXPECT_EQ(Comprovante().Edit("edtTotRend")->text(), "500,00");
  testsupport::Clica(Comprovante().BbFirst());
  Processa();
  EXPECT_EQ(NiNoComprovante(), Formatado(Cpf(2)));
  (void)w;
}
